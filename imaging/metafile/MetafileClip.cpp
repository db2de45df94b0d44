// Clipping and region drawing of the metafile device.
#include "imaging/metafile/MetafileDevice.h"

#include "imaging/metafile/MetafileGeometry.h"

#include <QLinearGradient>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace img::meta {

// ---------------------------------------------------------------- clipping

QRegion Device::regionFromRects(const QList<QRectF>& rects, RegionSpace space) const
{
    QRegion r = regionFromRectsUnbounded(rects, space);
    if (clipToTarget_)
        r = r.intersected(target_.toAlignedRect().adjusted(-4, -4, 4, 4));
    return r;
}

QRegion Device::regionFromRectsUnbounded(const QList<QRectF>& rects, RegionSpace space) const
{
    const QTransform m = space == RegionSpace::Logical ? logicalToTarget() : refToTarget_;
    // Without rotation or shear a rectangle stays a rectangle and can be built exactly; otherwise
    // it has to be scanned as a polygon.
    const bool axisAligned = m.m12() == 0 && m.m21() == 0;
    std::vector<QRegion> parts;
    parts.reserve(size_t(rects.size()));
    for (const QRectF& r : rects) {
        if (axisAligned) {
            QRectF t = m.mapRect(r.normalized());
            // QRect takes its bottom right corner as the last pixel inside, hence the - 1: edges
            // 10 and 20 give columns 10 to 19. A rectangle that shrinks to nothing is invalid and
            // is skipped.
            QRect ir(QPoint(ClampInt(t.left()), ClampInt(t.top())), QPoint(ClampInt(t.right()) - 1, ClampInt(t.bottom()) - 1));
            if (ir.isValid())
                parts.emplace_back(ir);
        } else {
            parts.push_back(RegionOfPolygon(m.map(QPolygonF(r.normalized())), RegionWindow(target_)));
        }
    }
    return UniteAll(parts);
}

// The clip is held in target coordinates, so a later change of mapping does not move it. The modes
// are GDI's region modes: and, or, xor, diff and copy.
void Device::combineTargetRegion(const QRegion& region, int mode)
{
    // An unset clip means everything, but the modes need a real region to work on: excluding a
    // rectangle from it must leave all the rest.
    QRect everything = clipToTarget_ ? target_.toAlignedRect().adjusted(-2, -2, 2, 2)
                                     : QRect(QPoint(-(1 << 28), -(1 << 28)), QPoint(1 << 28, 1 << 28));
    QRegion cur = s_.clip ? *s_.clip : QRegion(everything);
    switch (mode) {
    case 1: cur = cur.intersected(region); break;
    case 2: cur = cur.united(region); break;
    case 3: cur = cur.xored(region); break;
    case 4: cur = cur.subtracted(region); break;
    case 5: cur = region; break;
    default: return;
    }
    s_.clip = cur;
    applyClip();
}

void Device::intersectClipRect(const QRectF& r) { combineTargetRegion(regionFromRects({r}, RegionSpace::Logical), 1); }
void Device::excludeClipRect(const QRectF& r) { combineTargetRegion(regionFromRects({r}, RegionSpace::Logical), 4); }

void Device::offsetClip(double dx, double dy)
{
    if (!s_.clip)
        return;
    // The offset comes in logical units and is converted first, since the stored region is in
    // target pixels.
    QPointF v = Linear(logicalToTarget(), QPointF(dx, dy));
    s_.clip = s_.clip->translated(ClampInt(v.x()), ClampInt(v.y()));
    applyClip();
}

void Device::combineClip(const QList<QRectF>& rects, RegionSpace space, int mode)
{
    // Copying no rectangles drops the clip; an empty region set as the clip would hide all later
    // drawing.
    if (mode == 5 && rects.isEmpty()) {
        resetClip();
        return;
    }
    combineTargetRegion(regionFromRects(rects, space), mode);
}

void Device::resetClip()
{
    s_.clip.reset();
    applyClip();
}

// ---------------------------------------------------------------- regions

void Device::fillRegion(const QList<QRectF>& rects, const BrushObject& b)
{
    QRegion r = regionFromRects(rects, RegionSpace::Logical);
    QPainterPath path;
    path.addRegion(r);
    // The region is already in target coordinates, so the painter must not map it again.
    p_.setWorldTransform(base_);
    spend(rects.size());
    p_.fillPath(path, targetBrush(b));
}

void Device::frameRegion(const QList<QRectF>& rects, const BrushObject& b, double w, double h)
{
    QRegion r = regionFromRects(rects, RegionSpace::Logical);
    QPointF v = Linear(logicalToTarget(), QPointF(w, h));
    // A frame thinner than a pixel is raised to one; at zero, inner would equal the region and
    // nothing would be drawn.
    int fx = std::max(1, std::abs(ClampInt(v.x()))), fy = std::max(1, std::abs(ClampInt(v.y())));
    // Keeps the pixels that have region on all four sides at the frame's distance. For columns 0
    // to 9 and fx 2 the shifted copies share columns 2 to 7, which leaves 0, 1, 8 and 9 as the
    // frame.
    QRegion inner = r.translated(fx, 0).intersected(r.translated(-fx, 0)).intersected(r.translated(0, fy)).intersected(r.translated(0, -fy));
    QPainterPath path;
    path.addRegion(r.subtracted(inner));
    p_.setWorldTransform(base_);
    spend(rects.size());
    p_.fillPath(path, targetBrush(b));
}

void Device::invertRegion(const QList<QRectF>& rects)
{
    QRegion r = regionFromRects(rects, RegionSpace::Logical);
    QPainterPath path;
    path.addRegion(r);
    p_.setWorldTransform(base_);
    // This mode ignores the source colour, so the black below shows only on engines without raster
    // operations.
    if (raster_)
        p_.setCompositionMode(QPainter::RasterOp_NotDestination);
    p_.fillPath(path, Qt::black);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace img::meta
