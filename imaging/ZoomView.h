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

// A reduced level taken away from its picture, to be given back to the same pixels later:
// its depth (1 the half, 2 the quarter...), its pixels, and the cacheKey of the picture it
// was made of (which changes whenever the picture's pixels may have).
struct SavedLevel {
    int depth = 0;
    QImage image;
    qint64 pictureKey = 0;
    explicit operator bool() const { return depth > 0 && !image.isNull(); }
};

// Halved copies of a picture (1/2, 1/4, ...) built on demand, so that a reduced view is
// drawn from a level at most twice its size and smoothing stays a local filter.
class ReducedLevels {
public:
    void reset();
    // The level to draw from at this zoom (the picture itself above 50 %). Levels are built
    // the first time they are needed.
    const QImage& levelFor(const QImage& picture, double zoom);
    // Which level levelFor draws a picture of this size from at this zoom: 0 the picture
    // itself, 1 the half, 2 the quarter...
    static int IndexFor(QSize picture, double zoom);
    // The built levels of picture (its size before and after: the operation keeps it) made
    // those of the picture mirrored left to right (mirror) or flipped top to bottom, turned
    // into new images instead of built again, so that the levels before stay whole for
    // whoever still holds them. That is exact when each level's blocks tile the picture
    // along the axis turned (the side a multiple of the deepest level's factor); otherwise
    // the levels are dropped, to be built when next needed. pictureKey is the turned
    // picture's cacheKey. True when kept.
    bool turn(QSize picture, bool mirror, qint64 pictureKey = 0);
    // The level last drawn from, shared, when it was made in one pass from the picture (or
    // turned from such a level): the level levelFor builds first for a picture without
    // levels at that depth. Empty otherwise.
    SavedLevel lastDrawn() const;
    // A level made from pixels equal to the picture's (an undo state's level, made when it was
    // last shown; the level a picture was shown from while it was decoded), for the next
    // levelFor: taken instead
    // of building it when that first level needed is of its depth and size (so it is the very
    // level that would be built); dropped otherwise, and by discardOffer and reset.
    void offer(SavedLevel level);
    void discardOffer() { offered_ = SavedLevel(); }
    // The level of that depth as built so far (null when it is not), building nothing.
    QImage built(int depth) const;
    // Bytes held by the built levels and an offered one.
    qsizetype bytes() const;

private:
    struct Level {
        QImage image;           // null: not built yet
        bool straight = false;  // made in one pass from the picture, or turned from such
        qint64 pictureKey = 0;  // the picture's cacheKey when it was made
    };
    std::vector<Level> levels_;  // levels_[0] is 1/2
    size_t lastDrawn_ = 0;       // the depth last returned, 0 for the picture itself
    SavedLevel offered_;
};

// The average of each factor x factor block (a side shorter than the factor folds into its
// one pixel; an odd pixel left over at the right or bottom is dropped).
QImage ReduceImage(const QImage& source, int factor);
// One 2x2 box-averaged halving.
QImage HalveImage(const QImage& source);

} // namespace img
