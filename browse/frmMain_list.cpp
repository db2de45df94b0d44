// The file list: filling it from the open folder, sizing its column, loading the picked
// item's image, and File > Close.
#include "browse/CargaImagen.h"
#include "browse/FolderListing.h"
#include "browse/FolderScan.h"
#include "browse/ZoomMath.h"
#include "edit/modDeshacer.h"
#include "files/FileListItems.h"
#include "imaging/DecodeAhead.h"
#include "imaging/ZoomView.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "shell/modMenus.h"
#include "toolkit/Runtime.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>

namespace {

// Text widths the way the original measured them: the sum of the characters' advances,
// without kerning. Characters of scripts that need shaping, combining marks and those
// outside the basic plane are measured with the whole text instead. A table of advances
// keeps a folder of 100,000 names from costing 100,000 shapings.
class TextMeter {
public:
    explicit TextMeter(const QFont &font) : fm_(font) { avance_.fill(-1); }
    qreal ancho(const QString &s)
    {
        qreal w = 0;
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u >= avance_.size() || (u >= 0x300 && u < 0x370))
                return fm_.horizontalAdvance(s);
            qreal &a = avance_[u];
            if (a < 0)
                a = fm_.horizontalAdvance(c);
            w += a;
        }
        return w;
    }

private:
    QFontMetricsF fm_;
    std::array<qreal, 0x590> avance_{};
};

// The item loaded before the present one, to tell which way the user is going.
int32_t previousItem = 0;
} // namespace

// After item `cargado` of the list is loaded: its neighbours are decoded ahead, the one in
// the direction the user is going first, so that the next Down or Up finds its picture; in
// the thumbnails view the first item of the next page comes before them (Page Down).
void FrmMain::DecodeNeighboursAhead(int32_t cargado)
{
    const tk::ListItemCollection &items = lisLista.ListItems();
    const int32_t paso = cargado >= previousItem ? 1 : -1;
    previousItem = cargado;
    std::vector<int32_t> wanted;
    if (ModoVista == VistaThumbnails)
        wanted.push_back((cargado - 1) / 12 * 12 + 13);
    wanted.insert(wanted.end(), {cargado + paso, cargado - paso});
    QStringList rutas;
    for (const int32_t i : wanted)
        if (i >= 1 && i <= items.Count())
            rutas << UneRuta(CarpetaActual, RealName(items(i)));
    // Beside the list, a neighbour is held as the reduced level it will be shown from at the
    // zoom LoadAndShowImage gives it, far smaller than its picture.
    img::DecodeAhead::LevelChooser chooser;
    if (ModoVista == VistaListaImagen) {
        const float paneW = picFondo.ScaleWidth(), paneH = picFondo.ScaleHeight();
        const double tppX = tk::Control::twipsPerPixelX(), tppY = tk::Control::twipsPerPixelY();
        const bool fit = AjustarSiempre;
        chooser = [=](QSize size) {
            const float w = static_cast<float>(tk::CLng(size.width() * tppX));
            const float h = static_cast<float>(tk::CLng(size.height() * tppY));
            const int32_t zoom = fit ? FitZoom(paneW, paneH, w, h) : 100;
            return img::ReducedLevels::IndexFor(size, static_cast<float>(zoom) / 100.0f);
        };
    }
    img::DecodeAhead::Want(rutas, std::move(chooser));
}

void FrmMain::EndFailedLoad(const QString &ruta)
{
    if (imaImagen.LoadFileName() != ruta || imaImagen.PicturePending() || imaImagen.WaitForPicture())
        return;
    HayImagen = false;
    QuitaSeleccion();
    VaciaDeshacer();
    Modificado = 0;
    Zoom = 100;
    imaImagen.setVisible(false);
    imaImagen.ZoomFactor(1.0f);
    WriteSizeTag(imaImagen);
    imaImagen.setPicture(QImage());
    ColocaControles();
}

void FrmMain::LlenaLista()
{
    LeeTwipsPorPixel();
    const float w = std::max(0.0f, AnchoLista - 30 * TwipsPorPixelX);

    // Pictures decoded ahead belong to the folder listed before.
    img::DecodeAhead::Clear();
    DropPageDecodes();
    previousItem = 0;
    lisLista.ListItems().Clear();
    lisLista.ColumnHeaders().Clear();
    lisLista.ColumnHeaders().Add(-1, QString(), QStringLiteral("File"), w);
    lisLista.setHideColumnHeaders(true);

    lisLista.ListItems().AddBlock(ListFolder(CarpetaActual, SoloImagenes));

    AjustaColumna(QString());
    lisLista.setSortKey(0);
    lisLista.setSortedAsAdded();

    if (tk::ListItem *sel = lisLista.SelectedItem()) {
        sel->setSelected(false);
        lisLista.setSelectedItem(nullptr);
    }
    ItemCargado = 0;
}

void FrmMain::AjustaColumna(const QString &sNuevoNombre)
{
    LeeTwipsPorPixel();
    TextMeter medidor(Font());
    const tk::ListItemCollection &items = lisLista.ListItems();
    int s = 0;
    qreal widest = 0;
    if (!sNuevoNombre.isEmpty()) {
        if (const tk::ListItem *sel = lisLista.SelectedItem()) {
            s = sel->Index();
            widest = medidor.ancho(sNuevoNombre);
        }
    }
    for (int i = 1; i <= items.Count(); ++i)
        if (i != s)
            widest = std::max(widest, medidor.ancho(items(i).Text()));
    lisLista.ColumnHeaders().setWidth(1, float(widest) * TwipsPorPixelX + 20 * TwipsPorPixelX);
}

void FrmMain::lisLista_ItemClick(tk::ListItem &)
{
    tk::ListItem *sel = lisLista.SelectedItem();
    if (!sel) {
        ItemCargado = 0;
        PintaEstado(QString());
        return;
    }
    if (sel->Index() == ItemCargado)
        return;
    const QString elegido = RealName(*sel);
    if (!PreguntaGuardar()) {
        if (tk::ListItem *cargado = lisLista.ListItems().Item(ItemCargado)) {
            lisLista.setSelectedItem(cargado);
            cargado->EnsureVisible();
        }
        return;
    }
    // A save that became Save As refilled the list and selected the file it wrote: the
    // item the user picked is found again by its name.
    sel = lisLista.SelectedItem();
    if (!sel || RealName(*sel) != elegido) {
        sel = nullptr;
        const tk::ListItemCollection &items = lisLista.ListItems();
        for (int i = 1; i <= items.Count() && !sel; ++i)
            if (RealName(items(i)) == elegido)
                sel = lisLista.ListItems().Item(i);
        if (!sel)
            return;
        lisLista.setSelectedItem(sel);
        sel->EnsureVisible();
    }

    const bool ocupado = EstaOcupado();
    if (!ocupado)
        PunteroEspera();

    HayImagen = false;
    QuitaSeleccion();
    VaciaDeshacer();

    ItemCargado = sel->Index();
    Zoom = 100;
    imaImagen.setVisible(false);

    const QString ruta = UneRuta(CarpetaActual, RealName(*sel));
    imaImagen.ZoomFactor(1.0f);
    LoadAndShowImage(ruta);

    if (!ClicDesdeCodigo)
        ColocaControles();
    if (HayImagen)
        AnadeDeshacer(imaImagen, QString());
    DecodeNeighboursAhead(ItemCargado);
    if (!ocupado)
        PunteroNormal();
}

void FrmMain::mnuFileClose_Click()
{
    if (ModoArchivo == AbiertoNada)
        return;
    if (!PreguntaGuardar())
        return;
    const bool ocupado = EstaOcupado();
    if (!ocupado)
        PunteroEspera();

    ArchivoActual.clear();
    HayImagen = false;
    QuitaSeleccion();
    VaciaDeshacer();
    img::DecodeAhead::Clear();
    CarpetaActual.clear();
    ModoArchivo = AbiertoNada;
    ModoVista = VistaImagen;

    ActualizaMenus();
    imaImagen.setVisible(false);
    ColocaControles();

    if (!ocupado)
        PunteroNormal();
}
