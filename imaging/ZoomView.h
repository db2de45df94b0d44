// What the control draws for one exposed rectangle at a zoom factor: the part of the
// picture under it and where it lands. Only that part is ever drawn, so painting costs the
// same at 10 % and at 1000 %.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <optional>
#include <vector>

namespace img {

struct ZoomedPiece {
    QRect source;   // whole pixels of the picture (or of a reduced level)
    QRectF target;  // widget pixels; may reach slightly past the exposed rectangle
};

// The picture sits at the widget's top left, drawn scaled by zoom. nullopt when the exposed
// rectangle holds none of the picture or the zoom is not a positive finite number.
// The source is widened to whole pixels so that big zooms show whole, exact pixels.
std::optional<ZoomedPiece> PieceForExposed(const QRect& exposed, QSize picture, double zoomX, double zoomY);
inline std::optional<ZoomedPiece> PieceForExposed(const QRect& exposed, QSize picture, double zoom)
{
    return PieceForExposed(exposed, picture, zoom, zoom);
}

// Halved copies of a picture (1/2, 1/4, ...) built on demand, so that a reduced view is
// drawn from a level at most twice its size and smoothing stays a local filter.
class ReducedLevels {
public:
    void reset() { levels_.clear(); }
    // The level to draw from at this zoom (the picture itself above 50 %). Levels are built
    // the first time they are needed.
    const QImage& levelFor(const QImage& picture, double zoom);
    // Which level levelFor draws a picture of this size from at this zoom: 0 the picture
    // itself, 1 the half, 2 the quarter...
    static int IndexFor(QSize picture, double zoom);
    // Takes level `index` of the picture made elsewhere (the same pixels levelFor would build;
    // a picture shown from its level while the picture itself is decoded).
    void adopt(int index, const QImage& level);
    // The built levels of picture (its size before and after: the operation keeps it) made
    // those of the picture mirrored left to right (mirror) or flipped top to bottom, turned
    // themselves instead of built again. That is exact when each level's blocks tile the
    // picture along the axis turned (the side a multiple of the deepest level's factor);
    // otherwise the levels are dropped, to be built when next needed. True when kept.
    bool turn(QSize picture, bool mirror);
    // Bytes held by the built levels.
    qsizetype bytes() const;

private:
    std::vector<QImage> levels_;  // levels_[0] is 1/2; a level not built yet is null
};

// The average of each factor x factor block (a side shorter than the factor folds into its
// one pixel; an odd pixel left over at the right or bottom is dropped).
QImage ReduceImage(const QImage& source, int factor);
// One 2x2 box-averaged halving.
QImage HalveImage(const QImage& source);

} // namespace img
