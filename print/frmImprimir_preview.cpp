// The page preview: a white sheet with the printer page's proportions, as large as fits in
// picFondo, carrying the current image laid out as the print run would lay it out.
#include "browse/CargaImagen.h"
#include "imaging/metafile/Metafile.h"
#include "platform/Printer.h"
#include "print/PageLayout.h"
#include "print/frmImprimir.h"
#include "print/modImprimir.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Constants.h"

#include <cmath>

namespace {

// A metafile drawn from its vectors at the size it takes on the sheet (pixels).
QImage MetafileAtSize(const QString &path, float widthTwips, float heightTwips)
{
    // A file that cannot be loaded gives a null image, and so does a size that rounds to less than
    // one pixel.
    const auto meta = img::Metafile::Load(path);
    if (!meta)
        return {};
    // At 15 twips to the pixel, 1500 twips make 100 pixels.
    const int w = int(std::lround(widthTwips / TwipsPorPixelX));
    const int h = int(std::lround(heightTwips / TwipsPorPixelY));
    if (w < 1 || h < 1)
        return {};
    // The transparent ground lets the white of the sheet show through.
    return meta->Render(QSize(w, h), Qt::transparent);
}

} // namespace

void FrmImprimir::PintaHoja()
{
    // SheetSize and MetafileAtSize divide by these values, so they are read before anything is
    // measured.
    LeeTwipsPorPixel();
    picHoja.setVisible(false);
    picHoja.Refresh();

    plat::Printer &impresora = plat::printer();
    const int32_t pw = impresora.Width();
    const int32_t ph = impresora.Height();
    // Guards the divisions by the page size in SheetSize and PlaceOnSheet; the sheet stays hidden.
    if (pw <= 0 || ph <= 0)
        return;

    const float fondoW = picFondo.ScaleWidth();
    const float fondoH = picFondo.ScaleHeight();
    const ImageSize hoja = SheetSize(pw, ph, fondoW, fondoH, TwipsPorPixelX, TwipsPorPixelY);
    picHoja.Move((fondoW - hoja.width) / 2, (fondoH - hoja.height) / 2, hoja.width, hoja.height);
    // Wipes the previous preview, since the same picture box is drawn on again each time.
    picHoja.Line(0, 0, picHoja.ScaleWidth(), picHoja.ScaleHeight(), picHoja.BackColor(), tk::PictureBox::BoxFilled);

    // The image goes through the main window's imaMain, as in the print run. Without an image the
    // sheet is still shown, blank with its border.
    if (const std::optional<ChosenImage> imagen = PreviewImage(); imagen && LoadWorkImage(imagen->path, imagen->fromViewer)) {
        FrmMain &f = *frmMain;
        f.imaMain.setWidth(SacaAnchoImagen(f.imaMain));
        f.imaMain.setHeight(SacaAltoImagen(f.imaMain));
        const float w = float(f.imaMain.ImageWidth());
        const float h = float(f.imaMain.ImageHeight());
        if (w > 0 && h > 0) {
            const Placement p = PlaceOnSheet(w, h, impresora.Width(), impresora.Height(), picHoja.ScaleWidth(),
                                             picHoja.ScaleHeight(), Margenes, Opciones());
            // A metafile read from its file is rendered for this size instead of stretching a
            // bitmap; an image taken from the viewer is used as it stands.
            const QImage dibujo = !imagen->fromViewer && EsMetarchivo(imagen->path)
                                          ? MetafileAtSize(imagen->path, p.width, p.height)
                                          : f.imaMain.Picture();
            picHoja.PaintPicture(dibujo, p.x, p.y, p.width, p.height);
        }
    }

    // Drawn last, so that the image cannot cover the border, and one pixel short of the full size,
    // so that the right and bottom edges fall inside the sheet.
    picHoja.Line(0, 0, picHoja.ScaleWidth() - TwipsPorPixelX, picHoja.ScaleHeight() - TwipsPorPixelY,
                 tk::RGB(0, 0, 0), tk::PictureBox::Box);
    picHoja.setVisible(true);
    picHoja.Refresh();
}
