/*
 * Stateless helpers that keep geometry from metafile records within what Qt can draw at reasonable
 * cost. Clamped and BoundedCurves reshape a whole path, while ClipFigure flattens it and cuts each
 * subpath with ClipPolygon or ClipSegment. RegionOfPolygon takes the window that RegionWindow
 * computes, cuts the polygon to it and rounds through ClampInt before Qt scan-converts it, and
 * UniteAll merges such regions. DecodeRop3 stands apart: it turns a raster operation code into a
 * QPainter composition mode plus flags saying whether the source, a solid colour or the pattern is
 * painted.
 */
#include "imaging/metafile/MetafileGeometry.h"

#include <algorithm>
#include <cmath>

namespace img::meta {

bool Finite(double v) { return std::isfinite(v); }

// All nine entries count, the projective column included, since one NaN or infinity there spoils
// every point mapped.
bool FiniteTransform(const QTransform& t)
{
    return Finite(t.m11()) && Finite(t.m12()) && Finite(t.m13()) && Finite(t.m21()) && Finite(t.m22())
        && Finite(t.m23()) && Finite(t.m31()) && Finite(t.m32()) && Finite(t.m33());
}

double Len(double x, double y) { return std::sqrt(x * x + y * y); }

// Maps a direction or extent, not a position: the translation m31, m32 is left out, so a zero
// vector stays zero under any transform.
QPointF Linear(const QTransform& t, QPointF v) { return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y()); }

QPainterPath Clamped(const QPainterPath& path)
{
    // The control point rectangle is cheap and encloses the curves as well, so a path that passes
    // the test below has no point beyond the limit.
    QRectF b = path.controlPointRect();
    if (!Finite(b.left()) || !Finite(b.top()) || !Finite(b.right()) || !Finite(b.bottom()))
        return {};
    if (b.left() >= -kCoordLimit && b.right() <= kCoordLimit && b.top() >= -kCoordLimit && b.bottom() <= kCoordLimit)
        return path;
    // Working on a copy keeps the fill rule and element types; only positions move. An x of 5.0e6
    // becomes 4.0e6 while its y stays, so the shape is distorted beyond the limit but not inside
    // out.
    QPainterPath out = path;
    for (int i = 0; i < out.elementCount(); ++i) {
        auto e = out.elementAt(i);
        out.setElementPositionAt(i, std::clamp(e.x, -kCoordLimit, kCoordLimit), std::clamp(e.y, -kCoordLimit, kCoordLimit));
    }
    return out;
}

// Qt flattens curves finer the larger they are; a figure many times the target's size
// would cost millions of segments, so its curves get a fixed number instead.
QPainterPath BoundedCurves(const QPainterPath& path, double diag)
{
    const QRectF b = path.controlPointRect();
    // With a diag of 1000 the limit is 16000: bounds of 12000 by 5000 sum to 17000 and go on to
    // the curve check, 9000 by 5000 return unchanged.
    if (b.width() + b.height() <= 16 * diag)
        return path;
    bool curves = false;
    for (int i = 0; i < path.elementCount() && !curves; ++i)
        curves = path.elementAt(i).type == QPainterPath::CurveToElement;
    if (!curves)
        return path;
    QPainterPath out;
    out.setFillRule(path.fillRule());
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            out.moveTo(e);
        } else if (e.type == QPainterPath::LineToElement) {
            out.lineTo(e);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            // A cubic occupies three consecutive elements: this one holds the first control point,
            // the next two the second control point and the end. The bound on i above keeps both
            // reads inside the path.
            const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            // Bernstein form of the cubic from `last`, the point where the previous element ended.
            // At k = 64, u is exactly 0, so the final line lands on `end` and the next element
            // joins without a gap.
            for (int k = 1; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                out.lineTo(u * u * u * last + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end);
            }
            // Steps over the two data elements; the loop's own increment then moves to the next
            // real one. `last` must be set here because the continue skips the assignment below.
            i += 2;
            last = end;
            continue;
        }
        last = e;
    }
    return out;
}

// One edge of Sutherland-Hodgman: keeps the side where inside() holds. Every point on the
// kept side keeps its winding number, so fills are unchanged there.
namespace {

template <typename Inside, typename Cross>
QPolygonF ClipEdge(const QPolygonF& in, Inside inside, Cross cross)
{
    QPolygonF out;
    if (in.isEmpty())
        return out;
    out.reserve(in.size() + 4);
    // Starting from the last point makes the closing edge the first one tested, so an open list of
    // points is treated as closed.
    QPointF prev = in.back();
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
        const bool curIn = inside(cur);
        // The crossing goes in before the current point, which keeps the outline in order both
        // when it enters and when it leaves.
        if (curIn != prevIn)
            out.append(cross(prev, cur));
        if (curIn)
            out.append(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

} // namespace

QPolygonF ClipPolygon(QPolygonF poly, const QRectF& r)
{
    // cross() is called only for edges whose ends lie on different sides, so the divisor is never
    // zero. From (0,0) to (10,20) at x = 5 this gives y = 0 + 20 * 5 / 10 = 10.
    auto atX = [](QPointF a, QPointF b, double x) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    auto atY = [](QPointF a, QPointF b, double y) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    poly = ClipEdge(poly, [&](QPointF p) { return p.x() >= r.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.left()); });
    poly = ClipEdge(poly, [&](QPointF p) { return p.x() <= r.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, r.right()); });
    poly = ClipEdge(poly, [&](QPointF p) { return p.y() >= r.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.top()); });
    poly = ClipEdge(poly, [&](QPointF p) { return p.y() <= r.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, r.bottom()); });
    return poly;
}

// Liang-Barsky: the part of segment a-b inside r, if any.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF& r)
{
    // t0 and t1 bound the visible part as fractions of a-b. Take (-10,5) to (10,5) in a 10 by 10
    // square at the origin: the left side raises t0 to -10 / -20 = 0.5, the right side leaves t1
    // at 20 / 20 = 1, and the result runs from (0,5) to (10,5).
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so there is no crossing to compute; a negative q
        // means it lies wholly outside. A segment of zero length takes this branch for all four
        // sides.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return std::make_pair(a + t0 * QPointF(dx, dy), a + t1 * QPointF(dx, dy));
}

// A figure far larger than the target, cut down to `area` around it.
QPainterPath ClipFigure(const QPainterPath& path, const QRectF& area, bool forStroke)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        if (poly.size() < 2)
            continue;
        const bool closed = poly.front() == poly.back();
        // Fills close every subpath implicitly, so polygon clipping suits them even when open. An
        // open line to be stroked must not gain edges along the border of `area`, so it is cut
        // segment by segment instead.
        if (!forStroke || closed) {
            QPolygonF c = ClipPolygon(poly, area);
            if (c.size() >= 2) {
                out.addPolygon(c);
                out.closeSubpath();
            }
            continue;
        }
        for (qsizetype i = 0; i + 1 < poly.size(); ++i)
            if (auto seg = ClipSegment(poly[i], poly[i + 1], area)) {
                // A new subpath starts only where the line was interrupted, so consecutive visible
                // segments stay connected and keep their joins.
                if (out.elementCount() == 0 || out.currentPosition() != seg->first)
                    out.moveTo(seg->first);
                out.lineTo(seg->second);
            }
    }
    return out;
}

int ClampInt(double v)
{
    // std::clamp passes NaN through and lround has no defined result for it, so non-finite input
    // is settled first. The range of 2^28 leaves room for later integer sums and differences.
    if (!Finite(v))
        return 0;
    return int(std::lround(std::clamp(v, -double(1 << 28), double(1 << 28))));
}

QRegion RegionOfPolygon(const QPolygonF& poly, const QRectF& window, Qt::FillRule rule)
{
    // Qt's scan converter refuses a polygon taller than 100000 rows and then leaks its edge
    // table; cut down to the window, none comes near that. Clipping keeps the winding inside.
    const QPolygonF inside = ClipPolygon(poly, window);
    QPolygon ip;
    ip.reserve(inside.size());
    for (const QPointF& p : inside)
        ip.append(QPoint(ClampInt(p.x()), ClampInt(p.y())));
    return QRegion(ip, rule);
}

QRectF RegionWindow(const QRectF& target)
{
    // The limit shortens the right and bottom sides only; left and top stay four units outside the
    // target.
    QRectF w = target.adjusted(-4, -4, 4, 4);
    w.setWidth(std::min(w.width(), kRegionReach));
    w.setHeight(std::min(w.height(), kRegionReach));
    return w;
}

QRegion UniteAll(std::vector<QRegion>& parts)
{
    // Pairwise merging keeps a region of many rectangles near n log n.
    if (parts.empty())
        return {};
    // Each round halves the list, 5 parts becoming 3, 2 and then 1, with an odd one carried over
    // unmerged. The caller's vector is used as working space and ends up holding just the result.
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve((parts.size() + 1) / 2);
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2)
            next.push_back(parts.back());
        parts.swap(next);
    }
    return parts.front();
}

Rop3 DecodeRop3(uint32_t rop)
{
    Rop3 r;
    // Bits 16 to 23 are the truth table over pattern, source and destination, so 0x00CC0020
    // selects 0xCC. The remaining bits are ignored.
    switch ((rop >> 16) & 0xFF) {
    case 0xCC: break;  // SRCCOPY
    case 0xEE: r.mode = QPainter::RasterOp_SourceOrDestination; break;      // SRCPAINT
    case 0x88: r.mode = QPainter::RasterOp_SourceAndDestination; break;     // SRCAND
    case 0x66: r.mode = QPainter::RasterOp_SourceXorDestination; break;     // SRCINVERT
    case 0x44: r.mode = QPainter::RasterOp_SourceAndNotDestination; break;  // SRCERASE
    case 0x33: r.mode = QPainter::RasterOp_NotSource; break;                // NOTSRCCOPY
    case 0x11: r.mode = QPainter::RasterOp_NotSourceAndNotDestination; break;  // NOTSRCERASE
    case 0xBB: r.mode = QPainter::RasterOp_NotSourceOrDestination; break;   // MERGEPAINT
    case 0xAA: r.skip = true; break;                                        // D: nothing
    case 0x55: r.useSource = false; r.mode = QPainter::RasterOp_NotDestination; break;  // DSTINVERT
    case 0x00: r.useSource = false; r.solid = QColor(Qt::black); break;
    case 0xFF: r.useSource = false; r.solid = QColor(Qt::white); break;
    case 0xF0: r.useSource = false; r.patternOnly = true; break;  // PATCOPY
    // Pattern XOR destination: with patternOnly set, the pattern stands in as the source of the
    // composition mode.
    case 0x5A: r.useSource = false; r.patternOnly = true; r.mode = QPainter::RasterOp_SourceXorDestination; break;
    default: {
        uint32_t b = (rop >> 16) & 0xFF;
        // Table entries whose index differs only in the source bit are two apart, so comparing
        // them tells whether the source matters. 0xB8 leaves 0x12 after the mask and uses the
        // source; 0xA5 leaves 0 and is pattern only. The mode stays SourceOver.
        r.useSource = (((b >> 2) ^ b) & 0x33) != 0;
        r.patternOnly = !r.useSource;
        break;
    }
    }
    return r;
}

} // namespace img::meta
