#include "imaging/ZoomView.h"

#include "imaging/RowBands.h"

#include <algorithm>
#include <cmath>

namespace img {

std::optional<ZoomedPiece> PieceForExposed(const QRect& exposed, QSize picture, double zoomX, double zoomY)
{
    if (!std::isfinite(zoomX) || !std::isfinite(zoomY) || zoomX <= 0 || zoomY <= 0 || picture.isEmpty()
        || exposed.isEmpty())
        return std::nullopt;
    const double shownW = picture.width() * zoomX;
    const double shownH = picture.height() * zoomY;
    const double left = std::max(0.0, static_cast<double>(exposed.left()));
    const double top = std::max(0.0, static_cast<double>(exposed.top()));
    const double right = std::min(shownW, static_cast<double>(exposed.left()) + exposed.width());
    const double bottom = std::min(shownH, static_cast<double>(exposed.top()) + exposed.height());
    if (right <= left || bottom <= top)
        return std::nullopt;
    const int sx0 = std::clamp(static_cast<int>(std::floor(left / zoomX)), 0, picture.width() - 1);
    const int sy0 = std::clamp(static_cast<int>(std::floor(top / zoomY)), 0, picture.height() - 1);
    const int sx1 = std::clamp(static_cast<int>(std::ceil(right / zoomX)), sx0 + 1, picture.width());
    const int sy1 = std::clamp(static_cast<int>(std::ceil(bottom / zoomY)), sy0 + 1, picture.height());
    ZoomedPiece piece;
    piece.source = QRect(sx0, sy0, sx1 - sx0, sy1 - sy0);
    piece.target = QRectF(sx0 * zoomX, sy0 * zoomY, (sx1 - sx0) * zoomX, (sy1 - sy0) * zoomY);
    return piece;
}

QImage HalveImage(const QImage& source)
{
    if (source.width() < 2 && source.height() < 2)
        return source;
    const QImage src = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = std::max(1, src.width() / 2);
    const int h = std::max(1, src.height() / 2);
    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull())
        return {};
    uchar* const outBase = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    ForEachRowBand(QRect(0, 0, w, h), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int y0 = std::min(2 * y, src.height() - 1);
            const int y1 = std::min(2 * y + 1, src.height() - 1);
            const QRgb* a = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
            const QRgb* b = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
            QRgb* o = reinterpret_cast<QRgb*>(outBase + outStride * y);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, src.width() - 1);
                const int x1 = std::min(2 * x + 1, src.width() - 1);
                const QRgb p[4] = {a[x0], a[x1], b[x0], b[x1]};
                int r = 2, g = 2, bl = 2, al = 2;
                for (QRgb c : p) {
                    r += qRed(c);
                    g += qGreen(c);
                    bl += qBlue(c);
                    al += qAlpha(c);
                }
                o[x] = qRgba(r >> 2, g >> 2, bl >> 2, al >> 2);
            }
        }
    });
    return out;
}

const QImage& ReducedLevels::levelFor(const QImage& picture, double zoom)
{
    double scale = 1.0;
    const QImage* level = &picture;
    size_t index = 0;
    // A level is used while the zoom is at most half of the one above it.
    while (zoom <= scale / 2.0 && level->width() > 1 && level->height() > 1) {
        if (index >= levels_.size()) {
            QImage next = HalveImage(*level);
            if (next.isNull())
                break;
            levels_.push_back(std::move(next));
        }
        level = &levels_[index];
        scale /= 2.0;
        ++index;
    }
    return *level;
}

qsizetype ReducedLevels::bytes() const
{
    qsizetype total = 0;
    for (const QImage& l : levels_)
        total += l.sizeInBytes();
    return total;
}

} // namespace img
