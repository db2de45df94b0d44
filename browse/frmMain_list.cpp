// The file list: filling it from the open folder, sizing its column, loading the picked
// item's image, and File > Close.
#include "browse/CargaImagen.h"
#include "browse/FolderScan.h"
#include "edit/modDeshacer.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "shell/modMenus.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

// An item keeps the file's real name in its Tag; its Text is the name as shown.
QString nombreReal(const tk::ListItem &item) { return item.Tag().isEmpty() ? item.Text() : item.Tag(); }

bool esLatin1(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x100; });
}

} // namespace

void FrmMain::LlenaLista()
{
    LeeTwipsPorPixel();
    const float w = std::max(0.0f, AnchoLista - 30 * TwipsPorPixelX);

    lisLista.ListItems().Clear();
    lisLista.ColumnHeaders().Clear();
    lisLista.ColumnHeaders().Add(-1, QString(), QStringLiteral("File"), w);
    lisLista.setHideColumnHeaders(true);

    const QStringList reales = ArchivosDeCarpeta(CarpetaActual, SoloImagenes);
    QStringList textos;
    textos.reserve(reales.size());
    for (const QString &n : reales)
        textos.append(SacaNombre(n));
    lisLista.ListItems().AddBulk(textos, reales);

    AjustaColumna(QString());
    lisLista.setSortKey(0);
    lisLista.setSorted(true);

    if (tk::ListItem *sel = lisLista.SelectedItem()) {
        sel->setSelected(false);
        lisLista.setSelectedItem(nullptr);
    }
    ItemCargado = 0;
}

void FrmMain::AjustaColumna(const QString &sNuevoNombre)
{
    LeeTwipsPorPixel();
    const QFontMetricsF fm(Font());
    const tk::ListItemCollection &items = lisLista.ListItems();
    int s = 0;
    qreal widest = 0;
    if (!sNuevoNombre.isEmpty()) {
        if (const tk::ListItem *sel = lisLista.SelectedItem()) {
            s = sel->Index();
            widest = fm.horizontalAdvance(sNuevoNombre);
        }
    }
    // A text in the font's own characters is at most its length times the font's widest
    // glyph, so only texts that could beat the widest so far are measured: a folder of
    // 100,000 names costs a few hundred measurements, not one per name.
    const qreal maxChar = fm.maxWidth();
    for (int i = 1; i <= items.Count(); ++i) {
        if (i == s)
            continue;
        const QString t = items(i).Text();
        if (maxChar > 0 && qreal(t.size()) * maxChar <= widest && esLatin1(t))
            continue;
        widest = std::max(widest, fm.horizontalAdvance(t));
    }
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
    if (!PreguntaGuardar()) {
        if (tk::ListItem *cargado = lisLista.ListItems().Item(ItemCargado)) {
            lisLista.setSelectedItem(cargado);
            cargado->EnsureVisible();
        }
        return;
    }
    // The prompt may have saved and refilled the list: work from what is selected now.
    sel = lisLista.SelectedItem();
    if (!sel)
        return;

    const bool ocupado = EstaOcupado();
    if (!ocupado)
        PunteroEspera();

    HayImagen = false;
    QuitaSeleccion();
    VaciaDeshacer();

    ItemCargado = sel->Index();
    Zoom = 100;
    imaImagen.setVisible(false);

    const QString ruta = UneRuta(CarpetaActual, nombreReal(*sel));
    imaImagen.ZoomFactor(1.0f);
    if (CargaImagen(imaImagen, ruta)) {
        Zoom = AjustarSiempre ? CalculaZoomAjuste() : 100;
        MuestraSeleccion();
        PonArea();
        imaImagen.ZoomFactor(float(Zoom) / 100.0f);
        imaImagen.setWidth(SacaAnchoImagen(imaImagen) * float(Zoom) / 100.0f);
        imaImagen.setHeight(SacaAltoImagen(imaImagen) * float(Zoom) / 100.0f);
        imaImagen.Refresh();
        RedibujaMetarchivo(imaImagen, ruta);
        HayImagen = true;
    }

    if (!ClicDesdeCodigo)
        ColocaControles();
    if (HayImagen)
        AnadeDeshacer(imaImagen, QString());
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
    CarpetaActual.clear();
    ModoArchivo = AbiertoNada;
    ModoVista = VistaImagen;

    ActualizaMenus();
    imaImagen.setVisible(false);
    ColocaControles();

    if (!ocupado)
        PunteroNormal();
}
