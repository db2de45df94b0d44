/*
 * Lays out the status bar from left to right as a list of panels and separator positions.
 * ComputeStatusBar chooses the panels from the file mode, the view and the image state, and passes
 * each text to Builder, which places it after the previous panel and cuts it to its width. The
 * text functions turn twips and counts into the wording shown. Panel order is the order of the add
 * calls, since each position depends on the panel before it.
 */
#include "shell/StatusBarLayout.h"

#include "toolkit/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

// Twips to whole pixels as the status bar counts them; a scale that rounds to no pixel at
// all gives 0 instead of a division by zero.
int32_t pixels(float twips, float twipsPorPixel)
{
    return tk::IntDiv(twips, twipsPorPixel).value_or(0);
}

// Keeps references to the inputs and the measuring function, so both must outlive it. Call take
// last: it moves the finished layout out.
class Builder
{
public:
    Builder(const StatusInputs &in, const TextMeasure &medida) : in_(in), medida_(medida)
    {
        out_.yIcono = tk::SngMul(3, in.twipsPorPixelY);
        out_.yTexto = tk::SngMul(4, in.twipsPorPixelY);
        x_ = px(3);
    }

    // A panel whose texts have a known longest form (numbers, fixed words) is at least as
    // wide as that form in the font the bar really has, which may be wider than the one its
    // widths were drawn for; names are cut as they come.
    void add(int32_t icono, const QString &texto, int32_t anchoPixels, const QString &masLargo = QString())
    {
        if (!out_.paneles.empty()) {
            // The separator is added only when another panel follows, so the last panel has none
            // after it: three panels give two separators.
            const float sep = sepAfter_;
            out_.separadores.push_back(sep);
            x_ = tk::SngAdd(sep, px(7));
        }
        StatusPanel p;
        p.icono = icono;
        p.texto = texto;
        p.ancho = px(anchoPixels);
        if (!masLargo.isEmpty() && in_.twipsPorPixelX > 0) {
            const float medido = medida_(masLargo);
            // Rounding up keeps a fraction of a pixel from cutting the text: 1510 twips at 15 per
            // pixel is 100.67, so a 100-pixel panel grows to 101 pixels, or 1515 twips. The upper
            // limit keeps a huge measurement within what int32_t can hold, and one that is not
            // finite leaves the fixed width.
            if (std::isfinite(medido))
                p.ancho = std::max(p.ancho, px(int32_t(std::min(std::ceil(medido / in_.twipsPorPixelX), 1e5f))));
        }
        if (icono != StatusIconNone) {
            p.xIcono = x_;
            // With a 16-pixel icon at 15 twips per pixel, a first panel at 45 prints its text at
            // 360. A width of 150 pixels ends it at 2610, its separator falls at 2655 and the next
            // panel starts at 2760.
            p.xTexto = tk::SngAdd(x_, px(in_.anchoIcono + 5));
            sepAfter_ = tk::SngAdd(tk::SngAdd(p.xTexto, p.ancho), px(3));
        } else {
            p.xTexto = x_;
            sepAfter_ = tk::SngAdd(tk::SngAdd(p.xTexto, p.ancho), px(2));
        }
        // Cut only now, against the width as widened above; a cut to the fixed width could shorten
        // a text the panel has room for.
        p.textoCortado = RecortaTexto(medida_, texto, p.ancho);
        out_.paneles.push_back(std::move(p));
    }

    StatusLayout take() { return std::move(out_); }

private:
    float px(int32_t n) const { return tk::SngMul(static_cast<float>(n), in_.twipsPorPixelX); }

    const StatusInputs &in_;
    const TextMeasure &medida_;
    StatusLayout out_;
    float x_ = 0;
    float sepAfter_ = 0;
};

QString itemText(const StatusInputs &in, int32_t index)
{
    // A stale index (the list changed under it) shows an empty text rather than reading
    // past the list.
    if (index < 1 || index > in.numItems || !in.textoItem)
        return QString();
    return in.textoItem(index);
}

} // namespace

QString CountText(bool abriendo, int64_t numItems)
{
    if (abriendo)
        return QStringLiteral("Opening...");
    return tk::FormatGrouped(numItems) + (numItems == 1 ? QStringLiteral(" image") : QStringLiteral(" images"));
}

QString SizeText(float anchoTwips, float altoTwips, float twipsPorPixelX, float twipsPorPixelY)
{
    // An image of 9600 by 7200 twips at 15 twips per pixel reads 640 x 480.
    return tk::FormatGrouped(pixels(anchoTwips, twipsPorPixelX)) + QStringLiteral(" x ")
           + tk::FormatGrouped(pixels(altoTwips, twipsPorPixelY));
}

QString ZoomPanelText(int32_t zoom)
{
    if (zoom == 100)
        return QStringLiteral("Original Size");
    return QString::number(zoom) + QLatin1Char('%');
}

QString SelectionText(float x, float y, float ancho, float alto, float twipsPorPixelX, float twipsPorPixelY)
{
    return tk::FormatGrouped(pixels(x, twipsPorPixelX)) + QStringLiteral(", ")
           + tk::FormatGrouped(pixels(y, twipsPorPixelY)) + QStringLiteral("  ")
           + tk::FormatGrouped(pixels(ancho, twipsPorPixelX)) + QStringLiteral(" x ")
           + tk::FormatGrouped(pixels(alto, twipsPorPixelY));
}

// Five-digit sides cover every picture the loader accepts.
const LongestPanelTexts &LongestTexts()
{
    static const LongestPanelTexts t{QStringLiteral("00,000 images"), QStringLiteral("00,000 x 00,000"),
                                     QStringLiteral("Original Size"), QStringLiteral("00,000, 00,000  00,000 x 00,000")};
    return t;
}

StatusLayout ComputeStatusBar(const StatusInputs &in, const TextMeasure &medida)
{
    Builder b(in, medida);
    const LongestPanelTexts &longest = LongestTexts();
    auto imagePanels = [&] {
        // The selection panel depends on this test too: without an image it is left out even when
        // haySeleccion is set.
        if (!in.hayImagen)
            return;
        b.add(StatusIconSize,
              SizeText(in.anchoImagen, in.altoImagen, in.twipsPorPixelX, in.twipsPorPixelY),
              kShortPanelWidth, longest.size);
        b.add(StatusIconZoom, ZoomPanelText(in.zoom), kShortPanelWidth, longest.zoom);
        if (in.haySeleccion)
            b.add(StatusIconSelection,
                  SelectionText(in.selX, in.selY, in.selAncho, in.selAlto, in.twipsPorPixelX,
                                 in.twipsPorPixelY),
                  kSelectionPanelWidth, longest.selection);
    };

    switch (in.modoArchivo) {
    case 1:
        b.add(StatusIconFile, in.nombreArchivo, kNamePanelWidth);
        imagePanels();
        break;
    case 2:
        b.add(StatusIconFolder, in.nombreCarpeta, kNamePanelWidth);
        b.add(StatusIconNone, CountText(in.abriendo, in.numItems), kShortPanelWidth, longest.count);
        // In this view the size, zoom and selection panels are left out, and the item comes from
        // indiceActual instead of the list's selection. A non-empty texto replaces the item's own
        // text, but without a current item it is not shown at all.
        if (in.modoVista == 2) {
            if (in.indiceActual > 0)
                b.add(StatusIconNone,
                      in.texto.isEmpty() ? itemText(in, in.indiceActual) : in.texto, kShortPanelWidth);
        } else if (in.itemSeleccionado > 0) {
            b.add(StatusIconNone,
                  in.texto.isEmpty() ? itemText(in, in.itemSeleccionado) : in.texto, kShortPanelWidth);
            imagePanels();
        }
        break;
    // Other modes give no panels or separators, though yIcono and yTexto are still set.
    default:
        break;
    }
    return b.take();
}
