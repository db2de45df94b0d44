/*
 * Keeps a GDI device context of its own and draws with it through a QPainter. Shapes arrive in
 * logical coordinates as a QPainterPath, which either joins the open path bracket or is mapped to
 * the target and painted with the current pen, brush, raster operation and clip. saveDC copies s_
 * whole; the object table and the paths lie outside it and are not restored. The mapping is worked
 * out afresh for each shape, so a change affects only what comes later, even within one bracket.
 * endPath hands the collected path to the one call that then fills, strokes or clips with it.
 */
#include "imaging/metafile/MetafileDevice.h"

#include "imaging/metafile/MetafileGeometry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace img::meta {

// Saves the painter, which the destructor restores, so the painter must outlive the device and
// saves made in between must be paired. cosmetic_ is the width of a hairline and does not go below
// 1: a zoom of 0.5 gives cosmetic_ 1 and zoom_ 0.5.
Device::Device(QPainter& painter, const QRectF& reference, const QRectF& target, double refDpiX, double refDpiY,
               double zoom, bool clipToTarget)
    : p_(painter), target_(target), refDpiX_(refDpiX > 0 ? refDpiX : 96), refDpiY_(refDpiY > 0 ? refDpiY : 96),
      cosmetic_(std::max(1.0, Finite(zoom) ? zoom : 1.0)), zoom_(Finite(zoom) && zoom > 0 ? zoom : 1.0),
      clipToTarget_(clipToTarget)
{
    p_.save();
    base_ = p_.worldTransform();
    // Must be read before applyClip replaces the painter's clip. The path is expressed under
    // base_, the transform applyClip sets before putting it back.
    if (p_.hasClipping())
        callerClip_ = p_.clipPath();
    raster_ = p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
    // A frame without width or height counts as one unit, to keep the divisions below valid. A
    // frame from 100 to 300 on a target from 0 to 50 gets scale 0.25 and offset -25, so 100 lands
    // on 0 and 300 on 50.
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
            // Logical units per inch of the mode being left. From MmLoMetric at 96 DPI the window
            // becomes 254 and the viewport 96 by -96, the scale logicalToTarget gave that mode,
            // with y still pointing up.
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

// A zero extent is ignored and the old one stays, because logicalToTarget divides by it.
// scaleWindowExt checks only its divisors and leaves a zero product to this test.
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
    // QTransform applies the left factor first. With a current scale of 2 and a new shift of 10,
    // mode 2 takes 1 to 22 and mode 3 takes it to 12.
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
    // The metric modes count units per inch of the reference device and have y pointing up, hence
    // the negative sy.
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
            // Both axes take the smaller scale but keep their own direction: 2 and -0.5 become 0.5
            // and -0.5.
            double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    // Puts the window origin on the viewport origin. With winOrg 100, vpOrg 10 and scale 0.5 the
    // offset is -40, and 100 maps to 10.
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
    // With three saves, -1 gives index 2, the latest, and 1 gives index 0, the first. A which of 0
    // gives -1 and is ignored, as is a level that does not exist.
    if (keep < 0 || keep >= int64_t(stack_.size()))
        return;
    s_ = stack_[size_t(keep)];
    // Drops the restored level and those saved after it. The painter holds its own copy of the
    // clip, so that has to be set again from the restored state.
    stack_.resize(size_t(keep));
    applyClip();
}

QColor Device::colorRef(uint32_t ref) const
{
    // A high byte of 1 marks a palette index in the low 16 bits. Otherwise red is the lowest byte,
    // so 0x000000FF is pure red and not blue as in a QRgb.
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
    // Takes the lowest free slot, because WMF records refer to objects by the number this rule
    // gives. With slots 0 to 2 filled and 1 deleted, the next object becomes 1.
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
    // Checked before the resize, so that an index read from a file cannot grow the table past its
    // limit.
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

// Copies the object into the state, so deleting or replacing its slot afterwards does not change
// what is selected. A region is not kept as an object: it replaces the clip, mapped as it is at
// this moment.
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

// Takes GDI's stock object numbers, 5 being the empty brush and 8 the empty pen. Each choice
// starts from a default object, so no hatch, dash or width of the previous one lingers.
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
    // The slot is emptied and not erased, since erasing would renumber the objects behind it.
    if (index < objects_.size())
        objects_[index] = std::monostate{};
}

// ---------------------------------------------------------------- painting helpers

QPainterPath Device::toTarget(const QPainterPath& logical) const
{
    return Clamped(logicalToTarget().map(logical));
}

// The width is measured along the logical x axis, also where x and y scale differently. A pen of 5
// units at scale 0.1 would be 0.5 wide and is raised to 1; the upper limit is about four target
// diagonals.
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
    // The low four bits hold the line style, 0x0F00 the cap and 0xF000 the join, as in GDI's
    // extended pens.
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
        // Qt wants dashes and gaps in pairs, so an odd list repeats its last length: 5, 2, 4
        // becomes 5, 2, 4, 4.
        if (gdi.size() % 2)
            gdi.append(gdi.back());
        break;
    default: break;
    }
    // A pattern of nothing but zeros has no dashes to show, and the pen stays solid.
    bool anyLength = false;
    for (qreal d : gdi)
        anyLength = anyLength || d > 0;
    if (!gdi.isEmpty() && anyLength) {
        // Thin pens dash in device pixels (as GDI's cosmetic pens), wide ones relative to their width.
        const bool userStyle = style == 7;
        // Qt multiplies dash lengths by the pen width, so they are divided by it here. With
        // cosmetic_ 1 and w 2, 18 and 6 become 9 and 3 and come out as 18 and 6 pixels; from w 3
        // on they become 6 and 2 pen widths. User dashes are in logical units and go by the
        // logical width.
        double unit = userStyle ? 1.0 / std::max(1e-6, s_.pen.width > 0 ? s_.pen.width : 1.0) : cosmetic_ / w;
        if (!userStyle && w >= 3 * cosmetic_)
            unit = 1.0 / 3;
        for (qreal& d : gdi)
            d = std::max(d * unit, 0.01);
        // Round or square caps would lengthen every dash and close the short gaps.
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
        // The gaps stay transparent to show what lies beneath, or the background colour that
        // drawTargetPath lays first when bkMode is 2.
        tile.fill(Qt::transparent);
        {
            // The inner block ends this painter before the tile is handed to the brush.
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
            // A monochrome pattern has no colours of its own. Dark pixels take the text colour and
            // light ones the background colour in force when the brush is used, so the conversion
            // cannot be done once at creation.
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
            // The brush origin is in device units, so it goes through refToTarget_ alone and
            // window or viewport changes do not shift the pattern.
            QPointF org = refToTarget_.map(s_.brushOrg);
            brush.setTransform(QTransform::fromScale(cosmetic_, cosmetic_) * QTransform::fromTranslate(org.x(), org.y()));
            return brush;
        }
        return QBrush(b.color);
    default:
        return QBrush(b.color);
    }
}

// Sets the painter up for the current raster operation; false means the operation leaves the
// picture as it is and the caller skips drawing. Operations 1, 4 and 16 need only another colour
// and work on every engine. The bitwise ones need the raster engine and are painted plainly
// elsewhere. After true, the caller must set SourceOver and antialiasing back.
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
        // Bitwise modes work on whole pixels; with soft edges a shape drawn twice by xor would not
        // vanish cleanly.
        p_.setRenderHint(QPainter::Antialiasing, false);
    }
    return true;
}

void Device::applyClip()
{
    // Clip and target are in target coordinates, which hold only under base_. Each branch below
    // replaces the painter's whole clip, so the caller's clip must come last or it would be lost.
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
    // The caller's own clip still bounds everything we draw.
    if (callerClip_)
        p_.setClipPath(*callerClip_, Qt::IntersectClip);
}

// Takes a path already in target coordinates. Fill comes before stroke, so the outline lies on
// top, and each sets its raster operation separately because pen and brush colours differ.
void Device::drawTargetPath(const QPainterPath& pathIn, bool fill, bool stroke)
{
    if (pathIn.isEmpty())
        return;
    spend(pathIn.elementCount());
    QPainterPath path = pathIn;
    path.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    const double diag = Len(target_.width(), target_.height()) + 1;
    path = BoundedCurves(path, diag);
    QPainterPath fillShape = path, strokeShape = path;
    const QRectF bounds = path.controlPointRect();
    // Only paths far larger than the target are cut. A target of 300 by 400 has diag 501, so
    // cutting starts where width plus height exceed 8016.
    if (clipToTarget_ && bounds.width() + bounds.height() > 16 * diag) {
        // The margin keeps the cut edges, and a pen's width around them, out of the visible
        // target.
        const double margin = diag + 2 * penWidthOnTarget() + 2;
        const QRectF area = target_.adjusted(-margin, -margin, margin, margin);
        if (!area.contains(bounds)) {
            fillShape = ClipFigure(path, area, false);
            strokeShape = ClipFigure(path, area, true);
        }
    }
    p_.setWorldTransform(base_);

    if (fill && s_.brush.style != 1) {
        QColor c = s_.brush.color;
        if (beginRop(false, c)) {
            if (s_.brush.style == 2 && s_.bkMode == 2)
                p_.fillPath(fillShape, s_.bkColor);
            BrushObject b = s_.brush;
            b.color = c;
            p_.fillPath(fillShape, targetBrush(b));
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
                QRectF b = strokeShape.controlPointRect();
                if (b.width() + b.height() > 64 * diag)
                    pen.setStyle(Qt::SolidLine);
            }
            p_.strokePath(strokeShape, pen);
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p_.setRenderHint(QPainter::Antialiasing, true);
        }
    }
}

void Device::addToPath(const QPainterPath& logical, bool connect)
{
    QPainterPath t = toTarget(logical);
    // connectPath joins the new piece to the last point with a line, so it continues the open
    // figure; addPath would start another.
    if (connect && path_.elementCount() > 0)
        path_.connectPath(t);
    else
        path_.addPath(t);
}

// Inside a bracket fill and stroke are ignored: the call that later consumes the path decides
// between them.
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
        // beginPath empties the path but leaves s_.cur, so a bracket that opens with a line starts
        // from the position set before it.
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
    // After the start point each curve takes three points, and an incomplete rest is ignored: of 8
    // points, 1 to 3 and 4 to 6 make curves and 7 is unused.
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
    // i stands just past the last point used, so with 7 points the position becomes pts[5]. The
    // size check above guarantees one curve, which keeps i - 1 in range.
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
    // All polygons share one path so that the fill rule sees them together; an inner ring drawn on
    // its own would be filled instead of leaving a hole.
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
    const qsizetype n = std::min<qsizetype>(pts.size(), qsizetype(types.size()));
    for (qsizetype i = 0; i < n; ++i) {
        uint8_t t = types[size_t(i)];
        // 6 moves, 2 draws a line, 4 a Bezier curve, and the lowest bit closes the figure. A curve
        // uses three points and the bit of its third counts, which is why t is read again: types
        // 6, 4, 4, 5 give one closed curve.
        switch (t & ~1) {
        case 6: l.moveTo(pts[i]); start = pts[i]; break;
        case 2: l.lineTo(pts[i]); break;
        case 4:
            if (i + 2 < n) {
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
        s_.cur = pts[i];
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
    // cw and ch are the full size of the corner ellipse, so they are halved, and held to half the
    // rectangle. Corners of 30 by 30 on a 100 by 20 rectangle get radii 15 and 10.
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
        // Qt measures arc angles on the ellipse stretched to a circle, hence the division by the
        // radii; y is negated because it points down. In a 200 by 100 box the offset (100, -50)
        // gives 45 degrees.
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
    // Brought to above 0 and up to 360, or the same range below zero when clockwise, so equal
    // start and end give the whole ellipse. From 90 to 0 the sweep is 270 counterclockwise and -90
    // clockwise.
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
        // ArcTo starts at the current position, and arcTo then adds the line to the arc's
        // beginning; the other kinds move there without drawing.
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
    // A box without width or height gives an empty path, and the current position then stays put.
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
    // The arc is built in logical coordinates and mirrored by a flipped mapping, so the angles are
    // negated beforehand to keep its direction on the target.
    if (m.m11() * m.m22() - m.m12() * m.m21() < 0) {
        startDeg = -startDeg;
        sweepDeg = -sweepDeg;
    }
    // Ten full turns at most, to bound the number of curve segments a huge sweep would create.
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
    // The square is sized in target units, not by the mapping: at zoom 3 a pixel covers 3 by 3,
    // and it does not shrink below 1.
    p_.fillRect(QRectF(t.x(), t.y(), cosmetic_, cosmetic_), c);
}

// ---------------------------------------------------------------- paths

void Device::beginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
    // A finished path that was not used yet is dropped as soon as a new bracket opens.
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

// Brush, fill mode and raster operation are those in force now, not those of the time when the
// path was built. The path is used up, so a strokePath after this finds nothing; strokeAndFillPath
// does both.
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
    // The path is already in target coordinates, so the curves are broken up finely enough for the
    // size shown.
    for (const QPolygonF& poly : finishedPath_->toSubpathPolygons())
        flat.addPolygon(poly);
    finishedPath_ = flat;
}

void Device::widenPath()
{
    if (!finishedPath_)
        return;
    // Pen and path are both in target units, so the width needs no further mapping. The outline
    // replaces the path and can then be filled or used as a clip.
    QPainterPathStroker stroker(targetPen());
    finishedPath_ = stroker.createStroke(*finishedPath_);
}

void Device::selectClipPath(int mode)
{
    if (!finishedPath_)
        return;
    // All the figures as one polygon, each joined to the next through their first points and
    // back again at the end: the joins run both ways and cancel, so one scan of the polygon by
    // the path's fill rule gives the region of the whole path.
    const QList<QPolygonF> figures = finishedPath_->toSubpathPolygons();
    finishedPath_.reset();
    QPolygonF joined;
    for (const QPolygonF& figure : figures)
        if (!figure.isEmpty())
            joined << figure << figure.first();
    for (auto it = figures.rbegin(); it != figures.rend(); ++it)
        if (!it->isEmpty())
            joined << it->first();
    const Qt::FillRule rule = s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill;
    // The path was mapped when it was collected, so its region combines with the clip directly.
    combineTargetRegion(RegionOfPolygon(joined, RegionWindow(target_), rule), mode);
}

} // namespace img::meta
