// The print run: copies x images, one image a page, each placed by the page layout rule.
#include "imaging/metafile/Metafile.h"
#include "platform/Printer.h"
#include "print/PageLayout.h"
#include "print/frmImprimir.h"
#include "print/modImprimir.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain_paths.h"

#include <QPainter>

bool FrmImprimir::ImprimeImagenes()
{
    plat::Printer &impresora = plat::printer();
    // Nothing goes out without a printer; Qt would quietly make a PDF nobody asked for.
    if (!impresora.Available())
        return false;
    // A printer that fails once takes no more pages: the document is dropped whole.
    const auto falla = [&impresora] {
        impresora.KillDoc();
        return false;
    };
    FrmMain &f = *frmMain;
    const int32_t copias = CopiesFromText(txtCopias.Text());
    for (int32_t copia = 1; copia <= copias; ++copia) {
        if (ModoArchivo == AbiertoArchivo) {
            if (!ImprimeImagen(ArchivoActual, HayImagen))
                return falla();
        } else if (ModoArchivo == AbiertoCarpeta && optRango[0].Value()) {
            if (ModoVista == VistaThumbnails) {
                if (IndiceActual != 0 && !ImprimeImagen(f.ItemPath(IndiceActual), false))
                    return falla();
            } else if (const tk::ListItem *sel = f.lisLista.SelectedItem()) {
                if (!ImprimeImagen(f.ItemPath(sel->Index()), true))
                    return falla();
            }
        } else if (ModoArchivo == AbiertoCarpeta) {
            const int32_t cuenta = f.lisLista.ListItems().Count();
            for (int32_t j = 1; j <= cuenta; ++j) {
                const tk::ListItem *sel = f.lisLista.SelectedItem();
                if (!ImprimeImagen(f.ItemPath(j), sel && sel->Index() == j))
                    return falla();
                if (j < f.lisLista.ListItems().Count() && !impresora.NewPage())
                    return falla();
            }
        }
        if (copia < copias && !impresora.NewPage())
            return falla();
    }
    return impresora.EndDoc();
}

bool FrmImprimir::ImprimeImagen(const QString &sRuta, bool bVisor)
{
    FrmMain &f = *frmMain;
    const bool metarchivo = EsMetarchivo(sRuta);
    if (!LoadWorkImage(sRuta, bVisor && !metarchivo))
        return true;
    f.imaMain.setWidth(float(f.imaMain.ImageWidth()));
    f.imaMain.setHeight(float(f.imaMain.ImageHeight()));
    const float w = float(f.imaMain.ImageWidth());
    const float h = float(f.imaMain.ImageHeight());
    if (w <= 0 || h <= 0)
        return true;
    plat::Printer &impresora = plat::printer();
    const Placement p = PlaceOnPage(w, h, impresora.Width(), impresora.Height(), Margenes, Opciones());
    if (metarchivo) {
        // Printed from its vectors at the printer's resolution, not from the bitmap on screen.
        if (const auto meta = img::Metafile::Load(sRuta)) {
            return impresora.PaintPicture([&m = *meta](QPainter &painter, const QRectF &target) { m.Draw(painter, target); },
                                          p.x, p.y, p.width, p.height);
        }
        return impresora.PaintPicture(f.imaMain.Picture(), p.x, p.y, p.width, p.height);
    }
    return impresora.PaintPicture(f.imaMain.Picture(), p.x, p.y, p.width, p.height);
}
