// The device context both players draw through: GDI's state (mapping, objects, colours,
// clipping, paths, the save stack) kept here and turned into QPainter calls. Coordinates
// given to it are logical units; it maps them to the target itself.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace img::meta {

constexpr int kMaxObjects = 65536;
constexpr int kMaxSaveDepth = 256;

enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };

struct PenObject {
    uint32_t style = 0;   // PS_* including end cap, join and type bits
    double width = 0;     // logical units; 0 = one pixel
    QColor color = Qt::black;
    std::vector<double> dashes;  // PS_USERSTYLE
};

struct BrushObject {
    uint32_t style = 0;  // BS_*
    QColor color = Qt::white;
    uint32_t hatch = 0;
    QImage pattern;       // BS_PATTERN / BS_DIBPATTERN
    bool monochrome = false;  // drawn in the text and background colours
};

// A brush record's LOGBRUSH; the pattern styles need a bitmap these records do not carry, so they
// paint solid.
inline BrushObject LogBrush(uint32_t style, QColor color, uint32_t hatch)
{
    BrushObject brush;
    brush.style = (style == 3 || style == 5 || style == 6) ? 0 : style;
    brush.color = color;
    brush.hatch = hatch;
    return brush;
}

// A pattern brush (BS_PATTERN when monochrome, else BS_DIBPATTERN) from its decoded bitmap; a bitmap
// that could not be read paints grey.
inline BrushObject PatternBrush(std::optional<QImage> pattern, bool monochrome)
{
    BrushObject brush;
    if (pattern) {
        brush.style = monochrome ? 3 : 5;
        brush.pattern = std::move(*pattern);
        brush.monochrome = monochrome;
    } else {
        brush.color = Qt::gray;
    }
    return brush;
}

struct FontObject {
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

struct PaletteObject {
    QList<QRgb> colors;
};

struct RegionObject {
    QList<QRectF> rects;  // logical units
};

using GdiObject = std::variant<std::monostate, PenObject, BrushObject, FontObject, PaletteObject, RegionObject>;

enum class RegionSpace { Logical, Reference };

// 8-bit text in a font's character set (ANSI_CHARSET and the other Windows code pages).
QString DecodeAnsi(const QByteArray& bytes, int charset);

class Device {
public:
    // reference: the frame, in reference-device units, that covers target.
    // cosmeticWidth: the width of a one-pixel pen on the target (the zoom against 96 DPI).
    Device(QPainter& painter, const QRectF& reference, const QRectF& target, double refDpiX, double refDpiY,
           double cosmeticWidth, bool clipToTarget);
    ~Device();

    QPainter& painter() { return p_; }

    // Mapping.
    void setMapMode(int mode);
    void setWindowOrg(double x, double y);
    void setWindowExt(double x, double y);
    void setViewportOrg(double x, double y);
    void setViewportExt(double x, double y);
    void offsetWindowOrg(double dx, double dy);
    void offsetViewportOrg(double dx, double dy);
    void scaleWindowExt(double xn, double xd, double yn, double yd);
    void scaleViewportExt(double xn, double xd, double yn, double yd);
    void setWorldTransform(const QTransform& t);
    void modifyWorldTransform(const QTransform& t, int mode);
    QTransform logicalToTarget() const;
    QTransform referenceToTarget() const { return refToTarget_; }

    // State.
    void setBkMode(int mode) { s_.bkMode = mode; }
    void setBkColor(QColor c) { s_.bkColor = c; }
    void setTextColor(QColor c) { s_.textColor = c; }
    void setTextAlign(uint32_t a) { s_.textAlign = a; }
    void setPolyFillMode(int m) { s_.polyFillMode = m; }
    void setRop2(int r) { s_.rop2 = r; }
    void setStretchMode(int m) { s_.stretchMode = m; }
    void setArcDirection(int d) { s_.arcClockwise = d == 2; }
    void setMiterLimit(double m) { s_.miterLimit = m; }
    void setBrushOrg(double x, double y) { s_.brushOrg = QPointF(x, y); }
    void setTextCharExtra(double e) { s_.charExtra = e; }
    void saveDC();
    void restoreDC(int which);
    QColor colorRef(uint32_t ref) const;

    // Objects. WMF objects take the lowest free slot; EMF ones name their slot.
    int addObject(GdiObject obj);
    void setObject(uint32_t index, GdiObject obj);
    void selectObject(uint32_t index);
    void selectStock(uint32_t stock);
    void deleteObject(uint32_t index);
    const GdiObject* object(uint32_t index) const;
    // The object at index when it is a T; nullptr for an empty slot or another kind of object.
    template <class T> const T* objectAs(uint32_t index) const
    {
        const GdiObject* obj = object(index);
        return obj ? std::get_if<T>(obj) : nullptr;
    }
    const BrushObject& brush() const { return s_.brush; }
    const QList<QRgb>& palette() const { return s_.palette; }
    int fontCharset() const { return s_.font.charset; }
    QPointF currentPosition() const { return s_.cur; }

    // Drawing (logical units).
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF& pts);
    void polylineTo(const QPolygonF& pts);
    void polyBezier(const QPolygonF& pts);
    void polyBezierTo(const QPolygonF& pts);
    void polygon(const QPolygonF& pts);
    void polyPolygon(const std::vector<QPolygonF>& polys);
    void polyPolyline(const std::vector<QPolygonF>& polys);
    void polyDraw(const QPolygonF& pts, const std::vector<uint8_t>& types);
    void rectangle(const QRectF& r);
    void roundRect(const QRectF& r, double cornerW, double cornerH);
    void ellipse(const QRectF& r);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDeg, double sweepDeg);
    void setPixel(QPointF p, QColor c);
    void textOut(QPointF ref, const QString& text, const std::vector<QPointF>& advances, uint32_t options,
                 const std::optional<QRectF>& rect);
    // Fills rect with the brush under a ternary raster operation (PatBlt and bitmap-less blits).
    void patBlt(const QRectF& rect, uint32_t rop);
    // source: pixels of image (top-down), dest: logical; negative sizes mirror.
    void drawBitmap(const QRectF& dest, const QRectF& source, const QImage& image, uint32_t rop);
    void alphaBlend(const QRectF& dest, const QRectF& source, const QImage& image, int constantAlpha);
    void gradientRect(const QRectF& rect, QColor a, QColor b, bool vertical);
    void gradientTriangle(const QPointF pts[3], const QColor colors[3]);

    // Paths.
    void beginPath();
    void endPath();
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void flattenPath();
    void widenPath();
    void selectClipPath(int mode);

    // Clipping (RGN_AND 1, OR 2, XOR 3, DIFF 4, COPY 5).
    void intersectClipRect(const QRectF& r);
    void excludeClipRect(const QRectF& r);
    void offsetClip(double dx, double dy);
    void combineClip(const QList<QRectF>& rects, RegionSpace space, int mode);
    void resetClip();

    // Regions drawn with a brush (logical units).
    void fillRegion(const QList<QRectF>& rects, const BrushObject& b);
    void frameRegion(const QList<QRectF>& rects, const BrushObject& b, double w, double h);
    void invertRegion(const QList<QRectF>& rects);

    // Guards the work a hostile file can cause.
    bool budgetLeft() const { return budget_ > 0; }
    void spend(int64_t units) { budget_ -= std::max<int64_t>(units, 1); }

private:
    struct State {
        int mapMode = MmText;
        QPointF winOrg, vpOrg;
        QPointF winExt{1, 1}, vpExt{1, 1};
        QTransform world;
        PenObject pen;
        BrushObject brush;
        FontObject font;
        QList<QRgb> palette;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        int bkMode = 2;  // OPAQUE
        uint32_t textAlign = 0;
        int polyFillMode = 1;
        int rop2 = 13;  // R2_COPYPEN
        int stretchMode = 1;
        bool arcClockwise = false;
        double miterLimit = 10;
        double charExtra = 0;
        QPointF brushOrg;
        QPointF cur;
        std::optional<QRegion> clip;  // target space; none = the whole target
    };

    QPainterPath toTarget(const QPainterPath& logical) const;
    QPen targetPen() const;
    double penWidthOnTarget() const;
    QBrush targetBrush(const BrushObject& b) const;
    bool beginRop(bool forPen, QColor& color);
    void applyClip();
    void drawTargetPath(const QPainterPath& path, bool fill, bool stroke);
    void addToPath(const QPainterPath& logical, bool connect);
    void drawFigure(const QPainterPath& logical, bool fill, bool stroke);
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, ArcKind kind) const;
    QFont makeFont(double& scale, double& emHeightLogical) const;
    void combineTargetRegion(const QRegion& region, int mode);
    QRegion regionFromRects(const QList<QRectF>& rects, RegionSpace space) const;
    QRegion regionFromRectsUnbounded(const QList<QRectF>& rects, RegionSpace space) const;
    void blit(const QRectF& targetDest, const QImage& image, uint32_t rop, const QTransform& xf);

    QPainter& p_;
    QTransform base_;
    std::optional<QPainterPath> callerClip_;
    QRectF target_;
    QTransform refToTarget_;
    double refDpiX_, refDpiY_;
    double cosmetic_;
    double zoom_;
    bool clipToTarget_;
    bool raster_;
    State s_;
    std::vector<State> stack_;
    std::vector<GdiObject> objects_;
    bool inPath_ = false;
    QPainterPath path_;  // target space
    std::optional<QPainterPath> finishedPath_;
    int64_t budget_ = 20'000'000;
};

} // namespace img::meta
