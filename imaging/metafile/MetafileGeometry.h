// Geometry shared by the metafile device's parts: finite checks, mapping of vectors,
// bounding of figures far larger than the target, regions, and ternary raster operations.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <optional>
#include <utility>
#include <vector>

namespace img::meta {

constexpr double kCoordLimit = 4.0e6;  // target units; farther points are pulled in

bool Finite(double v);
bool FiniteTransform(const QTransform& t);
double Len(double x, double y);
QPointF Linear(const QTransform& t, QPointF v);
QPainterPath Clamped(const QPainterPath& path);
QPainterPath BoundedCurves(const QPainterPath& path, double diag);
QPolygonF ClipPolygon(QPolygonF poly, const QRectF& r);
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF& r);
QPainterPath ClipFigure(const QPainterPath& path, const QRectF& area, bool forStroke);
int ClampInt(double v);
// The region a polygon covers within the window (which RegionWindow gives), by the fill rule.
QRegion RegionOfPolygon(const QPolygonF& poly, const QRectF& window, Qt::FillRule rule = Qt::OddEvenFill);
// Where a region matters: the target and a margin, no more than kRegionReach a side.
constexpr double kRegionReach = 65536;
QRectF RegionWindow(const QRectF& target);
QRegion UniteAll(std::vector<QRegion>& parts);

struct Rop3 {
    bool skip = false;
    bool useSource = true;
    std::optional<QColor> solid;  // BLACKNESS, WHITENESS
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    bool patternOnly = false;
};

Rop3 DecodeRop3(uint32_t rop);

} // namespace img::meta
