#include "imaging/metafile/MetafileDevice.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace img::meta {
namespace {

constexpr double kCoordLimit = 4.0e6;  // target units; farther points are pulled in

bool Finite(double v) { return std::isfinite(v); }

bool FiniteTransform(const QTransform& t)
{
    return Finite(t.m11()) && Finite(t.m12()) && Finite(t.m13()) && Finite(t.m21()) && Finite(t.m22())
        && Finite(t.m23()) && Finite(t.m31()) && Finite(t.m32()) && Finite(t.m33());
}

double Len(double x, double y) { return std::sqrt(x * x + y * y); }

QPointF Linear(const QTransform& t, QPointF v) { return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y()); }

QPainterPath Clamped(const QPainterPath& path)
{
    QRectF b = path.controlPointRect();
    if (!Finite(b.left()) || !Finite(b.top()) || !Finite(b.right()) || !Finite(b.bottom()))
        return {};
    if (b.left() >= -kCoordLimit && b.right() <= kCoordLimit && b.top() >= -kCoordLimit && b.bottom() <= kCoordLimit)
        return path;
    QPainterPath out = path;
    for (int i = 0; i < out.elementCount(); ++i) {
        auto e = out.elementAt(i);
        out.setElementPositionAt(i, std::clamp(e.x, -kCoordLimit, kCoordLimit), std::clamp(e.y, -kCoordLimit, kCoordLimit));
    }
    return out;
}

int ClampInt(double v)
{
    if (!Finite(v))
        return 0;
    return int(std::lround(std::clamp(v, -double(1 << 28), double(1 << 28))));
}

QRegion RegionOfPolygon(const QPolygonF& poly)
{
    QPolygon ip;
    ip.reserve(poly.size());
    for (const QPointF& p : poly)
        ip.append(QPoint(ClampInt(p.x()), ClampInt(p.y())));
    return QRegion(ip, Qt::OddEvenFill);
}

QRegion UniteAll(std::vector<QRegion>& parts)
{
    // Pairwise merging keeps a region of many rectangles near n log n.
    if (parts.empty())
        return {};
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

struct Rop3 {
    bool skip = false;
    bool useSource = true;
    std::optional<QColor> solid;  // BLACKNESS, WHITENESS
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    bool patternOnly = false;
};

Rop3 DecodeRop3(uint32_t rop)
{
    Rop3 r;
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
    case 0x5A: r.useSource = false; r.patternOnly = true; r.mode = QPainter::RasterOp_SourceXorDestination; break;
    default: {
        uint32_t b = (rop >> 16) & 0xFF;
        r.useSource = (((b >> 2) ^ b) & 0x33) != 0;
        r.patternOnly = !r.useSource;
        break;
    }
    }
    return r;
}

} // namespace

Device::Device(QPainter& painter, const QRectF& reference, const QRectF& target, double refDpiX, double refDpiY,
               double zoom, bool clipToTarget)
    : p_(painter), target_(target), refDpiX_(refDpiX > 0 ? refDpiX : 96), refDpiY_(refDpiY > 0 ? refDpiY : 96),
      cosmetic_(std::max(1.0, Finite(zoom) ? zoom : 1.0)), zoom_(Finite(zoom) && zoom > 0 ? zoom : 1.0),
      clipToTarget_(clipToTarget)
{
    p_.save();
    base_ = p_.worldTransform();
    raster_ = p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
    double rw = reference.width() != 0 ? reference.width() : 1;
    double rh = reference.height() != 0 ? reference.height() : 1;
    double sx = target.width() / rw;
    double sy = target.height() / rh;
    refToTarget_ = QTransform(sx, 0, 0, sy, target.left() - reference.left() * sx, target.top() - reference.top() * sy);
    if (!FiniteTransform(refToTarget_))
        refToTarget_ = QTransform();
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setBackgroundMode(Qt::TransparentMode);
    s_.font.face = QString();
    applyClip();
}

Device::~Device() { p_.restore(); }

// ---------------------------------------------------------------- mapping

void Device::setMapMode(int mode)
{
    if (mode < MmText || mode > MmAnisotropic)
        return;
    const bool toScalable = mode == MmIsotropic || mode == MmAnisotropic;
    const bool fromScalable = s_.mapMode == MmIsotropic || s_.mapMode == MmAnisotropic;
    if (toScalable && !fromScalable) {
        // The extents carry over the scale of the fixed mode left, as GDI does.
        static const double units[] = {0, 0, 254, 2540, 100, 1000, 1440};
        if (s_.mapMode == MmText) {
            s_.winExt = QPointF(1, 1);
            s_.vpExt = QPointF(1, 1);
        } else {
            double u = units[s_.mapMode];
            s_.winExt = QPointF(u, u);
            s_.vpExt = QPointF(refDpiX_, -refDpiY_);
        }
    }
    s_.mapMode = mode;
}

void Device::setWindowOrg(double x, double y) { s_.winOrg = QPointF(x, y); }
void Device::setViewportOrg(double x, double y) { s_.vpOrg = QPointF(x, y); }
void Device::offsetWindowOrg(double dx, double dy) { s_.winOrg += QPointF(dx, dy); }
void Device::offsetViewportOrg(double dx, double dy) { s_.vpOrg += QPointF(dx, dy); }

void Device::setWindowExt(double x, double y)
{
    if (x != 0 && y != 0 && Finite(x) && Finite(y))
        s_.winExt = QPointF(x, y);
}

void Device::setViewportExt(double x, double y)
{
    if (x != 0 && y != 0 && Finite(x) && Finite(y))
        s_.vpExt = QPointF(x, y);
}

void Device::scaleWindowExt(double xn, double xd, double yn, double yd)
{
    if (xd != 0 && yd != 0)
        setWindowExt(s_.winExt.x() * xn / xd, s_.winExt.y() * yn / yd);
}

void Device::scaleViewportExt(double xn, double xd, double yn, double yd)
{
    if (xd != 0 && yd != 0)
        setViewportExt(s_.vpExt.x() * xn / xd, s_.vpExt.y() * yn / yd);
}

void Device::setWorldTransform(const QTransform& t)
{
    if (FiniteTransform(t))
        s_.world = t;
}

void Device::modifyWorldTransform(const QTransform& t, int mode)
{
    QTransform next = s_.world;
    switch (mode) {
    case 1: next = QTransform(); break;
    case 2: next = t * s_.world; break;
    case 3: next = s_.world * t; break;
    case 4: next = t; break;
    default: return;
    }
    setWorldTransform(next);
}

QTransform Device::logicalToTarget() const
{
    double sx = 1, sy = 1;
    switch (s_.mapMode) {
    case MmLoMetric: sx = refDpiX_ / 254; sy = -refDpiY_ / 254; break;
    case MmHiMetric: sx = refDpiX_ / 2540; sy = -refDpiY_ / 2540; break;
    case MmLoEnglish: sx = refDpiX_ / 100; sy = -refDpiY_ / 100; break;
    case MmHiEnglish: sx = refDpiX_ / 1000; sy = -refDpiY_ / 1000; break;
    case MmTwips: sx = refDpiX_ / 1440; sy = -refDpiY_ / 1440; break;
    case MmIsotropic:
    case MmAnisotropic:
        sx = s_.vpExt.x() / s_.winExt.x();
        sy = s_.vpExt.y() / s_.winExt.y();
        if (s_.mapMode == MmIsotropic) {
            double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    QTransform page(sx, 0, 0, sy, s_.vpOrg.x() - s_.winOrg.x() * sx, s_.vpOrg.y() - s_.winOrg.y() * sy);
    QTransform m = s_.world * page * refToTarget_;
    return FiniteTransform(m) ? m : refToTarget_;
}

// ---------------------------------------------------------------- state

void Device::saveDC()
{
    if (stack_.size() < size_t(kMaxSaveDepth))
        stack_.push_back(s_);
}

void Device::restoreDC(int which)
{
    if (stack_.empty())
        return;
    // Negative: relative to the current level; positive: an absolute level (1 = first save).
    int64_t keep = which < 0 ? int64_t(stack_.size()) + which : int64_t(which) - 1;
    if (keep < 0 || keep >= int64_t(stack_.size()))
        return;
    s_ = stack_[size_t(keep)];
    stack_.resize(size_t(keep));
    applyClip();
}

QColor Device::colorRef(uint32_t ref) const
{
    if (((ref >> 24) & 0xFF) == 0x01) {
        int index = int(ref & 0xFFFF);
        if (index < s_.palette.size())
            return QColor::fromRgb(s_.palette[index]);
        return Qt::black;
    }
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// ---------------------------------------------------------------- objects

int Device::addObject(GdiObject obj)
{
    for (size_t i = 0; i < objects_.size(); ++i)
        if (std::holds_alternative<std::monostate>(objects_[i])) {
            objects_[i] = std::move(obj);
            return int(i);
        }
    if (objects_.size() >= size_t(kMaxObjects))
        return -1;
    objects_.push_back(std::move(obj));
    return int(objects_.size() - 1);
}

void Device::setObject(uint32_t index, GdiObject obj)
{
    if (index >= uint32_t(kMaxObjects))
        return;
    if (index >= objects_.size())
        objects_.resize(index + 1);
    objects_[index] = std::move(obj);
}

const GdiObject* Device::object(uint32_t index) const
{
    if (index >= objects_.size() || std::holds_alternative<std::monostate>(objects_[index]))
        return nullptr;
    return &objects_[index];
}

void Device::selectObject(uint32_t index)
{
    const GdiObject* obj = object(index);
    if (!obj)
        return;
    if (auto* pen = std::get_if<PenObject>(obj))
        s_.pen = *pen;
    else if (auto* brush = std::get_if<BrushObject>(obj))
        s_.brush = *brush;
    else if (auto* font = std::get_if<FontObject>(obj))
        s_.font = *font;
    else if (auto* pal = std::get_if<PaletteObject>(obj))
        s_.palette = pal->colors;
    else if (auto* rgn = std::get_if<RegionObject>(obj))
        combineClip(rgn->rects, RegionSpace::Logical, 5);
}

void Device::selectStock(uint32_t stock)
{
    auto solid = [&](QColor c) {
        s_.brush = BrushObject{};
        s_.brush.style = 0;
        s_.brush.color = c;
    };
    switch (stock) {
    case 0: solid(Qt::white); break;
    case 1: solid(QColor(0xC0, 0xC0, 0xC0)); break;
    case 2: solid(QColor(0x80, 0x80, 0x80)); break;
    case 3: solid(QColor(0x40, 0x40, 0x40)); break;
    case 4: solid(Qt::black); break;
    case 5: s_.brush = BrushObject{}; s_.brush.style = 1; break;
    case 6: s_.pen = PenObject{}; s_.pen.color = Qt::white; break;
    case 7: s_.pen = PenObject{}; break;
    case 8: s_.pen = PenObject{}; s_.pen.style = 5; break;
    case 10: case 11: case 16:
        s_.font = FontObject{};
        s_.font.face = QStringLiteral("Monospace");
        break;
    case 12: case 13: case 14: case 17:
        s_.font = FontObject{};
        break;
    case 18: solid(Qt::white); break;
    case 19: s_.pen = PenObject{}; break;
    default: break;
    }
}

void Device::deleteObject(uint32_t index)
{
    if (index < objects_.size())
        objects_[index] = std::monostate{};
}

// ---------------------------------------------------------------- painting helpers

QPainterPath Device::toTarget(const QPainterPath& logical) const
{
    return Clamped(logicalToTarget().map(logical));
}

double Device::penWidthOnTarget() const
{
    double w;
    if (s_.pen.width <= 0) {
        w = cosmetic_;
    } else {
        QTransform m = logicalToTarget();
        QPointF v = Linear(m, QPointF(s_.pen.width, 0));
        w = std::max(Len(v.x(), v.y()), 1.0);
    }
    double limit = 4 * Len(target_.width(), target_.height()) + 4;
    return std::min(Finite(w) ? w : 1.0, limit);
}

QPen Device::targetPen() const
{
    const uint32_t style = s_.pen.style & 0x0F;
    if (style == 5)
        return Qt::NoPen;
    double w = penWidthOnTarget();
    QPen pen(s_.pen.color, w);
    switch (s_.pen.style & 0x0F00) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (s_.pen.style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); pen.setMiterLimit(s_.miterLimit); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    QList<qreal> gdi;
    switch (style) {
    case 1: gdi = {18, 6}; break;
    case 2: case 8: gdi = {3, 3}; break;
    case 3: gdi = {9, 6, 3, 6}; break;
    case 4: gdi = {9, 3, 3, 3, 3, 3}; break;
    case 7:
        for (double d : s_.pen.dashes)
            gdi.append(std::clamp(d, 0.0, 1e4));
        if (gdi.size() % 2)
            gdi.append(gdi.back());
        break;
    default: break;
    }
    bool anyLength = false;
    for (qreal d : gdi)
        anyLength = anyLength || d > 0;
    if (!gdi.isEmpty() && anyLength) {
        // Thin pens dash in device pixels (as GDI's cosmetic pens), wide ones relative to their width.
        const bool userStyle = style == 7;
        double unit = userStyle ? 1.0 / std::max(1e-6, s_.pen.width > 0 ? s_.pen.width : 1.0) : cosmetic_ / w;
        if (!userStyle && w >= 3 * cosmetic_)
            unit = 1.0 / 3;
        for (qreal& d : gdi)
            d = std::max(d * unit, 0.01);
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(gdi);
    }
    return pen;
}

QBrush Device::targetBrush(const BrushObject& b) const
{
    switch (b.style) {
    case 1:
        return Qt::NoBrush;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        if (b.hatch >= 6)
            return QBrush(b.color);
        // Drawn as a texture: unlike pattern brushes it follows the zoom.
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter tp(&tile);
            tp.fillRect(tile.rect(), QBrush(b.color, hatches[b.hatch]));
        }
        QBrush brush(tile);
        brush.setTransform(QTransform::fromScale(cosmetic_, cosmetic_));
        return brush;
    }
    case 3: case 5: case 6:
        if (!b.pattern.isNull()) {
            QImage pattern = b.pattern;
            if (b.monochrome) {
                pattern = pattern.convertToFormat(QImage::Format_RGB32);
                const QRgb fg = s_.textColor.rgb(), bg = s_.bkColor.rgb();
                for (int y = 0; y < pattern.height(); ++y) {
                    QRgb* line = reinterpret_cast<QRgb*>(pattern.scanLine(y));
                    for (int x = 0; x < pattern.width(); ++x)
                        line[x] = qGray(line[x]) < 128 ? fg : bg;
                }
            }
            QBrush brush(pattern);
            QPointF org = refToTarget_.map(s_.brushOrg);
            brush.setTransform(QTransform::fromScale(cosmetic_, cosmetic_) * QTransform::fromTranslate(org.x(), org.y()));
            return brush;
        }
        return QBrush(b.color);
    default:
        return QBrush(b.color);
    }
}

bool Device::beginRop(bool, QColor& color)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (s_.rop2) {
    case 1: color = Qt::black; break;
    case 16: color = Qt::white; break;
    case 11: return false;
    case 4: color = QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()); break;
    case 2: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case 3: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case 5: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case 6: mode = QPainter::RasterOp_NotDestination; break;
    case 7: mode = QPainter::RasterOp_SourceXorDestination; break;
    case 8: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case 9: mode = QPainter::RasterOp_SourceAndDestination; break;
    case 10: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case 12: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case 14: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case 15: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: break;
    }
    if (mode != QPainter::CompositionMode_SourceOver && raster_) {
        p_.setCompositionMode(mode);
        p_.setRenderHint(QPainter::Antialiasing, false);
    }
    return true;
}

void Device::applyClip()
{
    p_.setWorldTransform(base_);
    if (s_.clip) {
        QRegion r = *s_.clip;
        if (clipToTarget_)
            r = r.intersected(target_.toAlignedRect());
        p_.setClipRegion(r);
    } else if (clipToTarget_) {
        p_.setClipRect(target_);
    } else {
        p_.setClipping(false);
    }
}

void Device::drawTargetPath(const QPainterPath& pathIn, bool fill, bool stroke)
{
    if (pathIn.isEmpty())
        return;
    spend(pathIn.elementCount());
    QPainterPath path = pathIn;
    path.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    p_.setWorldTransform(base_);

    if (fill && s_.brush.style != 1) {
        QColor c = s_.brush.color;
        if (beginRop(false, c)) {
            if (s_.brush.style == 2 && s_.bkMode == 2)
                p_.fillPath(path, s_.bkColor);
            BrushObject b = s_.brush;
            b.color = c;
            p_.fillPath(path, targetBrush(b));
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p_.setRenderHint(QPainter::Antialiasing, true);
        }
    }
    if (stroke && (s_.pen.style & 0x0F) != 5) {
        QPen pen = targetPen();
        QColor c = pen.color();
        if (beginRop(true, c)) {
            pen.setColor(c);
            if (pen.style() == Qt::CustomDashLine) {
                // A dash pattern over a huge path would cost millions of dashes.
                QRectF b = path.controlPointRect();
                double diag = Len(target_.width(), target_.height()) + 1;
                if (b.width() + b.height() > 64 * diag)
                    pen.setStyle(Qt::SolidLine);
            }
            p_.strokePath(path, pen);
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p_.setRenderHint(QPainter::Antialiasing, true);
        }
    }
}

void Device::addToPath(const QPainterPath& logical, bool connect)
{
    QPainterPath t = toTarget(logical);
    if (connect && path_.elementCount() > 0)
        path_.connectPath(t);
    else
        path_.addPath(t);
}

void Device::drawFigure(const QPainterPath& logical, bool fill, bool stroke)
{
    if (inPath_)
        addToPath(logical, false);
    else
        drawTargetPath(toTarget(logical), fill, stroke);
}

// ---------------------------------------------------------------- lines and shapes

void Device::moveTo(QPointF p)
{
    s_.cur = p;
    if (inPath_)
        path_.moveTo(logicalToTarget().map(p));
}

void Device::lineTo(QPointF p)
{
    if (inPath_) {
        if (path_.elementCount() == 0)
            path_.moveTo(logicalToTarget().map(s_.cur));
        path_.lineTo(logicalToTarget().map(p));
    } else {
        QPainterPath l(s_.cur);
        l.lineTo(p);
        drawTargetPath(toTarget(l), false, true);
    }
    s_.cur = p;
}

void Device::polyline(const QPolygonF& pts)
{
    if (pts.size() < 2)
        return;
    QPainterPath l;
    l.addPolygon(pts);
    drawFigure(l, false, true);
}

void Device::polylineTo(const QPolygonF& pts)
{
    if (pts.isEmpty())
        return;
    if (inPath_) {
        for (const QPointF& p : pts)
            lineTo(p);
        return;
    }
    QPainterPath l(s_.cur);
    for (const QPointF& p : pts)
        l.lineTo(p);
    drawTargetPath(toTarget(l), false, true);
    s_.cur = pts.back();
}

void Device::polyBezier(const QPolygonF& pts)
{
    if (pts.size() < 4)
        return;
    QPainterPath l(pts[0]);
    for (qsizetype i = 1; i + 2 < pts.size(); i += 3)
        l.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    drawFigure(l, false, true);
}

void Device::polyBezierTo(const QPolygonF& pts)
{
    if (pts.size() < 3)
        return;
    QPainterPath l(s_.cur);
    qsizetype i = 0;
    for (; i + 2 < pts.size(); i += 3)
        l.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    if (inPath_) {
        if (path_.elementCount() == 0)
            addToPath(l, false);
        else
            addToPath(l, true);
    } else {
        drawTargetPath(toTarget(l), false, true);
    }
    s_.cur = pts[i - 1];
}

void Device::polygon(const QPolygonF& pts)
{
    if (pts.size() < 2)
        return;
    QPainterPath l;
    l.addPolygon(pts);
    l.closeSubpath();
    drawFigure(l, true, true);
}

void Device::polyPolygon(const std::vector<QPolygonF>& polys)
{
    QPainterPath l;
    for (const QPolygonF& poly : polys) {
        if (poly.size() < 2)
            continue;
        l.addPolygon(poly);
        l.closeSubpath();
    }
    drawFigure(l, true, true);
}

void Device::polyPolyline(const std::vector<QPolygonF>& polys)
{
    QPainterPath l;
    for (const QPolygonF& poly : polys)
        if (poly.size() >= 2)
            l.addPolygon(poly);
    drawFigure(l, false, true);
}

void Device::polyDraw(const QPolygonF& pts, const std::vector<uint8_t>& types)
{
    QPainterPath l(s_.cur);
    QPointF start = s_.cur;
    for (qsizetype i = 0; i < pts.size() && size_t(i) < types.size(); ++i) {
        uint8_t t = types[size_t(i)];
        switch (t & ~1) {
        case 6: l.moveTo(pts[i]); start = pts[i]; break;
        case 2: l.lineTo(pts[i]); break;
        case 4:
            if (i + 2 < pts.size()) {
                l.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                i += 2;
                t = types[size_t(i)];
            }
            break;
        default: break;
        }
        if (t & 1) {
            l.closeSubpath();
            l.moveTo(start);
        }
        s_.cur = pts[std::min(i, pts.size() - 1)];
    }
    drawFigure(l, false, true);
}

void Device::rectangle(const QRectF& r)
{
    QPainterPath l;
    l.addRect(r.normalized());
    drawFigure(l, true, true);
}

void Device::roundRect(const QRectF& r, double cw, double ch)
{
    QPainterPath l;
    QRectF n = r.normalized();
    double rx = std::min(std::abs(cw) / 2, n.width() / 2), ry = std::min(std::abs(ch) / 2, n.height() / 2);
    l.addRoundedRect(n, rx, ry);
    drawFigure(l, true, true);
}

void Device::ellipse(const QRectF& r)
{
    QPainterPath l;
    l.addEllipse(r.normalized());
    drawFigure(l, true, true);
}

QPainterPath Device::arcPath(const QRectF& boxIn, QPointF start, QPointF end, ArcKind kind) const
{
    QRectF box = boxIn.normalized();
    QPointF c = box.center();
    double rx = box.width() / 2, ry = box.height() / 2;
    QPainterPath l;
    if (rx <= 0 || ry <= 0)
        return l;
    auto angleOf = [&](QPointF p) {
        double dx = (p.x() - c.x()) / rx, dy = (p.y() - c.y()) / ry;
        if (dx == 0 && dy == 0)
            return 0.0;
        return std::atan2(-dy, dx) * 180 / M_PI;
    };
    double a0 = angleOf(start), a1 = angleOf(end);
    bool ccw = !s_.arcClockwise;
    QTransform m = logicalToTarget();
    if (m.m11() * m.m22() - m.m12() * m.m21() < 0)
        ccw = !ccw;  // a flipped mapping turns the visual direction round
    double sweep = a1 - a0;
    if (ccw) {
        while (sweep <= 0) sweep += 360;
        while (sweep > 360) sweep -= 360;
    } else {
        while (sweep >= 0) sweep -= 360;
        while (sweep < -360) sweep += 360;
    }
    if (kind == ArcKind::Pie) {
        l.moveTo(c);
        l.arcTo(box, a0, sweep);
        l.closeSubpath();
    } else {
        if (kind == ArcKind::ArcTo)
            l.moveTo(s_.cur);
        else
            l.arcMoveTo(box, a0);
        l.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            l.closeSubpath();
    }
    return l;
}

void Device::arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind)
{
    QPainterPath l = arcPath(box, start, end, kind);
    if (l.isEmpty())
        return;
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    if (inPath_)
        addToPath(l, kind == ArcKind::ArcTo);
    else
        drawTargetPath(toTarget(l), closed, true);
    if (kind == ArcKind::ArcTo)
        s_.cur = l.currentPosition();
}

void Device::angleArc(QPointF center, double radius, double startDeg, double sweepDeg)
{
    if (!Finite(startDeg) || !Finite(sweepDeg))
        return;
    QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QTransform m = logicalToTarget();
    if (m.m11() * m.m22() - m.m12() * m.m21() < 0) {
        startDeg = -startDeg;
        sweepDeg = -sweepDeg;
    }
    sweepDeg = std::clamp(sweepDeg, -3600.0, 3600.0);
    QPainterPath l(s_.cur);
    l.arcTo(box, std::fmod(startDeg, 360.0), sweepDeg);
    if (inPath_)
        addToPath(l, true);
    else
        drawTargetPath(toTarget(l), false, true);
    s_.cur = l.currentPosition();
}

void Device::setPixel(QPointF p, QColor c)
{
    QPointF t = logicalToTarget().map(p);
    if (!Finite(t.x()) || !Finite(t.y()))
        return;
    spend(1);
    p_.setWorldTransform(base_);
    p_.fillRect(QRectF(t.x(), t.y(), cosmetic_, cosmetic_), c);
}

// ---------------------------------------------------------------- paths

void Device::beginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
    finishedPath_.reset();
}

void Device::endPath()
{
    if (!inPath_)
        return;
    inPath_ = false;
    finishedPath_ = path_;
    path_ = QPainterPath();
}

void Device::abortPath()
{
    inPath_ = false;
    path_ = QPainterPath();
    finishedPath_.reset();
}

void Device::closeFigure()
{
    if (inPath_)
        path_.closeSubpath();
}

void Device::fillPath()
{
    if (finishedPath_)
        drawTargetPath(*finishedPath_, true, false);
    finishedPath_.reset();
}

void Device::strokePath()
{
    if (finishedPath_)
        drawTargetPath(*finishedPath_, false, true);
    finishedPath_.reset();
}

void Device::strokeAndFillPath()
{
    if (finishedPath_)
        drawTargetPath(*finishedPath_, true, true);
    finishedPath_.reset();
}

void Device::flattenPath()
{
    if (!finishedPath_)
        return;
    QPainterPath flat;
    for (const QPolygonF& poly : finishedPath_->toSubpathPolygons())
        flat.addPolygon(poly);
    finishedPath_ = flat;
}

void Device::widenPath()
{
    if (!finishedPath_)
        return;
    QPainterPathStroker stroker(targetPen());
    finishedPath_ = stroker.createStroke(*finishedPath_);
}

void Device::selectClipPath(int mode)
{
    if (!finishedPath_)
        return;
    QPainterPath path = *finishedPath_;
    path.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    QRegion r;
    for (const QPolygonF& poly : path.toFillPolygons())
        r = r.xored(RegionOfPolygon(poly));
    finishedPath_.reset();
    combineTargetRegion(r, mode);
}

// ---------------------------------------------------------------- clipping

QRegion Device::regionFromRects(const QList<QRectF>& rects, RegionSpace space) const
{
    const QTransform m = space == RegionSpace::Logical ? logicalToTarget() : refToTarget_;
    const bool axisAligned = m.m12() == 0 && m.m21() == 0;
    std::vector<QRegion> parts;
    parts.reserve(size_t(rects.size()));
    for (const QRectF& r : rects) {
        if (axisAligned) {
            QRectF t = m.mapRect(r.normalized());
            QRect ir(QPoint(ClampInt(t.left()), ClampInt(t.top())), QPoint(ClampInt(t.right()) - 1, ClampInt(t.bottom()) - 1));
            if (ir.isValid())
                parts.emplace_back(ir);
        } else {
            parts.push_back(RegionOfPolygon(m.map(QPolygonF(r.normalized()))));
        }
    }
    return UniteAll(parts);
}

void Device::combineTargetRegion(const QRegion& region, int mode)
{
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
    QPointF v = Linear(logicalToTarget(), QPointF(dx, dy));
    s_.clip = s_.clip->translated(ClampInt(v.x()), ClampInt(v.y()));
    applyClip();
}

void Device::combineClip(const QList<QRectF>& rects, RegionSpace space, int mode)
{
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
    p_.setWorldTransform(base_);
    spend(rects.size());
    p_.fillPath(path, targetBrush(b));
}

void Device::frameRegion(const QList<QRectF>& rects, const BrushObject& b, double w, double h)
{
    QRegion r = regionFromRects(rects, RegionSpace::Logical);
    QPointF v = Linear(logicalToTarget(), QPointF(w, h));
    int fx = std::max(1, std::abs(ClampInt(v.x()))), fy = std::max(1, std::abs(ClampInt(v.y())));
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
    if (raster_)
        p_.setCompositionMode(QPainter::RasterOp_NotDestination);
    p_.fillPath(path, Qt::black);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---------------------------------------------------------------- bitmaps

void Device::patBlt(const QRectF& rect, uint32_t rop)
{
    Rop3 r = DecodeRop3(rop);
    if (r.skip)
        return;
    QPainterPath l;
    l.addRect(rect.normalized());
    QPainterPath t = toTarget(l);
    if (t.isEmpty())
        return;
    spend(4);
    p_.setWorldTransform(base_);
    p_.setRenderHint(QPainter::Antialiasing, false);
    if (r.mode != QPainter::CompositionMode_SourceOver && raster_)
        p_.setCompositionMode(r.mode);
    if (r.solid)
        p_.fillPath(t, *r.solid);
    else if (r.mode == QPainter::RasterOp_NotDestination)
        p_.fillPath(t, Qt::black);
    else if (s_.brush.style != 1)
        p_.fillPath(t, targetBrush(s_.brush));
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setRenderHint(QPainter::Antialiasing, true);
}

void Device::blit(const QRectF& dest, const QImage& image, uint32_t rop, const QTransform& xf)
{
    Rop3 r = DecodeRop3(rop);
    if (r.skip)
        return;
    p_.setWorldTransform(xf * base_);
    if (r.mode != QPainter::CompositionMode_SourceOver && raster_)
        p_.setCompositionMode(r.mode);
    const bool down = std::abs(xf.m11()) < 0.999 || std::abs(xf.m22()) < 0.999;
    p_.setRenderHint(QPainter::SmoothPixmapTransform, r.mode == QPainter::CompositionMode_SourceOver && (down || s_.stretchMode == 4));
    p_.drawImage(dest, image);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p_.setWorldTransform(base_);
}

namespace {

std::optional<std::pair<QImage, QTransform>> PlaceImage(const QTransform& m, const QRectF& dest, const QRectF& source,
                                                        const QImage& image)
{
    if (image.isNull() || dest.width() == 0 || dest.height() == 0)
        return std::nullopt;
    QRectF src = source.normalized().intersected(QRectF(image.rect()));
    if (src.isEmpty())
        return std::nullopt;
    QImage part = src.toAlignedRect() == image.rect() ? image : image.copy(src.toAlignedRect());
    const bool flipX = source.width() < 0, flipY = source.height() < 0;
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    QPointF origin = m.map(dest.topLeft());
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
    if (!r.useSource) {
        patBlt(dest, rop);
        return;
    }
    auto placed = PlaceImage(logicalToTarget(), dest, source, image);
    if (!placed)
        return;
    spend(int64_t(placed->first.width()) * placed->first.height() / 256);
    blit(QRectF(0, 0, placed->first.width(), placed->first.height()), placed->first, rop, placed->second);
}

void Device::alphaBlend(const QRectF& dest, const QRectF& source, const QImage& image, int constantAlpha)
{
    auto placed = PlaceImage(logicalToTarget(), dest, source, image);
    if (!placed)
        return;
    spend(int64_t(placed->first.width()) * placed->first.height() / 256);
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
    QColor mean((colors[0].red() + colors[1].red() + colors[2].red()) / 3,
                (colors[0].green() + colors[1].green() + colors[2].green()) / 3,
                (colors[0].blue() + colors[1].blue() + colors[2].blue()) / 3);
    p_.setWorldTransform(base_);
    spend(3);
    p_.fillPath(t, mean);
}

} // namespace img::meta
