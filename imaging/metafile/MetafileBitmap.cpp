// Bitmaps, pattern blits and gradients of the metafile device.
#include "imaging/metafile/MetafileDevice.h"

#include "imaging/metafile/MetafileGeometry.h"

#include <QLinearGradient>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace img::meta {

// ---------------------------------------------------------------- bitmaps

void Device::patBlt(const QRectF& rect, uint32_t rop)
{
    Rop3 r = DecodeRop3(rop);
    if (r.skip)
        return;
    QPainterPath l;
    l.addRect(rect.normalized());
    // The path is already in target units, so it is filled under base_ rather than the logical
    // transform.
    QPainterPath t = toTarget(l);
    if (t.isEmpty())
        return;
    spend(4);
    p_.setWorldTransform(base_);
    p_.setRenderHint(QPainter::Antialiasing, false);
    // Qt supports raster operations only on some paint engines; where raster_ is false the fill
    // stays a plain SourceOver.
    if (r.mode != QPainter::CompositionMode_SourceOver && raster_)
        p_.setCompositionMode(r.mode);
    // A fixed colour in the decoded operation wins over the brush. Inverting needs a fill only for
    // its shape, and a brush of style 1 leaves the area untouched.
    if (r.solid)
        p_.fillPath(t, *r.solid);
    else if (r.mode == QPainter::RasterOp_NotDestination)
        p_.fillPath(t, Qt::black);
    else if (s_.brush.style != 1)
        p_.fillPath(t, targetBrush(s_.brush));
    // The painter is shared by all drawing methods, so the mode and the antialiasing hint are put
    // back for the next one.
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setRenderHint(QPainter::Antialiasing, true);
}

// xf maps image pixels to target units. The unnamed rectangle plays no part; the placement comes
// from xf and the image size alone.
void Device::blit(const QRectF&, const QImage& image, uint32_t rop, const QTransform& xf)
{
    Rop3 r = DecodeRop3(rop);
    if (r.skip || image.isNull())
        return;
    const double w = image.width(), h = image.height();
    const bool axisAligned = xf.m12() == 0 && xf.m21() == 0;
    QImage picture = image;
    QTransform t = xf;
    if (axisAligned && (xf.m11() < 0 || xf.m22() < 0)) {
        // Mirrored here: Qt's raster engine has faulted on negatively scaled images.
        picture = image.mirrored(xf.m11() < 0, xf.m22() < 0);
        // The mirrored copy needs a positive scale and its origin at the other edge: 10 pixels at
        // scale -2 from x = 100 cover 80 to 100, so the new offset is 100 - 20 = 80.
        t = QTransform(std::abs(xf.m11()), 0, 0, std::abs(xf.m22()), xf.dx() + (xf.m11() < 0 ? xf.m11() * w : 0),
                       xf.dy() + (xf.m22() < 0 ? xf.m22() * h : 0));
    }
    const QRectF placed = t.mapRect(QRectF(0, 0, w, h));
    // Also keeps the divisions by the placed width and height below away from zero.
    if (!Finite(placed.left()) || !Finite(placed.top()) || !Finite(placed.width()) || !Finite(placed.height())
        || placed.width() < 1e-3 || placed.height() < 1e-3)
        return;
    // A rotated or sheared image is drawn whole, without trimming to the target, so a huge one is
    // refused here.
    if (!axisAligned && (std::abs(placed.left()) > kCoordLimit || std::abs(placed.top()) > kCoordLimit
                         || placed.width() > kCoordLimit || placed.height() > kCoordLimit))
        return;

    if (r.mode != QPainter::CompositionMode_SourceOver && raster_)
        p_.setCompositionMode(r.mode);
    // The 0.999 keeps rounding errors in the transform from counting as shrinking.
    const bool down = placed.width() < w * 0.999 || placed.height() < h * 0.999;
    p_.setRenderHint(QPainter::SmoothPixmapTransform, r.mode == QPainter::CompositionMode_SourceOver && (down || s_.stretchMode == 4));
    if (axisAligned) {
        // Only the part near the target is drawn, in target units: no huge scaled spans.
        const QRectF area = clipToTarget_ ? target_.adjusted(-2, -2, 2, 2) : placed;
        const QRectF visible = placed.intersected(area);
        if (!visible.isEmpty()) {
            // Image pixels per target unit, used to cut out the matching source: 100 pixels placed
            // over 0 to 1000 give 0.1, so a visible 200 to 500 reads pixels 20 to 50.
            const double sx = w / placed.width(), sy = h / placed.height();
            const QRectF source((visible.left() - placed.left()) * sx, (visible.top() - placed.top()) * sy,
                                visible.width() * sx, visible.height() * sy);
            p_.setWorldTransform(base_);
            p_.drawImage(visible, picture, source);
        }
    } else {
        // Qt applies the left factor first: image pixels to target units, then base_.
        p_.setWorldTransform(t * base_);
        p_.drawImage(QRectF(0, 0, w, h), picture);
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p_.setWorldTransform(base_);
}

namespace {

// Returns the used part of the image with the transform from its pixels to target units, or
// nullopt when there is nothing to draw.
std::optional<std::pair<QImage, QTransform>> PlaceImage(const QTransform& m, const QRectF& dest, const QRectF& source,
                                                        const QImage& image)
{
    if (image.isNull() || dest.width() == 0 || dest.height() == 0)
        return std::nullopt;
    // A negative source size means mirroring. The crop works on the normalized rectangle, and the
    // signs are read again from source below.
    QRectF src = source.normalized().intersected(QRectF(image.rect()));
    if (src.isEmpty())
        return std::nullopt;
    // The crop is widened to whole pixels, and no copy is made when it covers the full image.
    QImage part = src.toAlignedRect() == image.rect() ? image : image.copy(src.toAlignedRect());
    const bool flipX = source.width() < 0, flipY = source.height() < 0;
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    QPointF origin = m.map(dest.topLeft());
    // The destination's two edges as vectors. Divided by the pixel counts they give the step per
    // pixel: an edge of 200 over 50 pixels is 4. A negative destination size gives a negative
    // step, which blit turns into mirroring.
    QPointF ax = Linear(m, QPointF(dest.width(), 0)), ay = Linear(m, QPointF(0, dest.height()));
    const double pw = part.width(), ph = part.height();
    QTransform xf(ax.x() / pw, ax.y() / pw, ay.x() / ph, ay.y() / ph, origin.x(), origin.y());
    if (!FiniteTransform(xf) || std::abs(origin.x()) > kCoordLimit || std::abs(origin.y()) > kCoordLimit)
        return std::nullopt;
    return std::make_pair(part, xf);
}

} // namespace

void Device::drawBitmap(const QRectF& dest, const QRectF& source, const QImage& image, uint32_t rop)
{
    Rop3 r = DecodeRop3(rop);
    // An operation that ignores the source needs no image, so it is filled as a pattern even when
    // the image is null.
    if (!r.useSource) {
        patBlt(dest, rop);
        return;
    }
    auto placed = PlaceImage(logicalToTarget(), dest, source, image);
    if (!placed)
        return;
    // One per 256 pixels. The cast comes before the product, which could overflow an int for a
    // large image.
    spend(int64_t(placed->first.width()) * placed->first.height() / 256);
    blit(QRectF(0, 0, placed->first.width(), placed->first.height()), placed->first, rop, placed->second);
}

void Device::alphaBlend(const QRectF& dest, const QRectF& source, const QImage& image, int constantAlpha)
{
    auto placed = PlaceImage(logicalToTarget(), dest, source, image);
    if (!placed)
        return;
    spend(int64_t(placed->first.width()) * placed->first.height() / 256);
    // Set only once placement has succeeded, so the early return leaves the painter opaque. blit
    // does not touch opacity, so it is reset here afterwards.
    p_.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    blit(QRectF(0, 0, placed->first.width(), placed->first.height()), placed->first, 0x00CC0020, placed->second);
    p_.setOpacity(1.0);
}

void Device::gradientRect(const QRectF& rect, QColor a, QColor b, bool vertical)
{
    QRectF n = rect.normalized();
    QPainterPath l;
    l.addRect(n);
    QPainterPath t = toTarget(l);
    if (t.isEmpty())
        return;
    QTransform m = logicalToTarget();
    // The end points go through the same transform as the path, so the gradient turns with the
    // rectangle. They come from the normalized one, so a is at the logical left or top even if the
    // corners were given reversed.
    QPointF p0 = m.map(n.topLeft()), p1 = m.map(vertical ? n.bottomLeft() : n.topRight());
    QLinearGradient g(p0, p1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p_.setWorldTransform(base_);
    spend(4);
    p_.fillPath(t, g);
}

void Device::gradientTriangle(const QPointF pts[3], const QColor colors[3])
{
    // A flat fill in the mean colour: a close likeness of Gouraud shading, at no risk.
    QPainterPath l;
    l.moveTo(pts[0]);
    l.lineTo(pts[1]);
    l.lineTo(pts[2]);
    l.closeSubpath();
    QPainterPath t = toTarget(l);
    // Averaged per channel: pure red, green and blue corners give (85, 85, 85). Alpha is left out,
    // so the fill is opaque.
    QColor mean((colors[0].red() + colors[1].red() + colors[2].red()) / 3,
                (colors[0].green() + colors[1].green() + colors[2].green()) / 3,
                (colors[0].blue() + colors[1].blue() + colors[2].blue()) / 3);
    p_.setWorldTransform(base_);
    spend(3);
    p_.fillPath(t, mean);
}

} // namespace img::meta
