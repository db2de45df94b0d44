/*
 * Works out which whole pixels of a picture to draw for an exposed rectangle, and keeps
 * box-averaged reductions for drawing it small. levelFor turns the zoom into a depth through
 * IndexFor, takes an offered level if it fits, and otherwise builds one with ReduceImage from the
 * nearest larger level. The built levels, the depth last drawn and the pending offer are the state
 * its methods share; reset clears all three. levelFor does not compare stored picture keys with
 * the picture it is given, so after a change of pixels the caller has to call reset or turn before
 * drawing again.
 */
#include "imaging/ZoomView.h"

#include "imaging/MirrorRow.h"
#include "imaging/RowBands.h"
#include "imaging/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace img {

std::optional<ZoomedPiece> PieceForExposed(const QRect& exposed, QSize picture, double zoomX, double zoomY)
{
    // isfinite comes first because a NaN zoom would pass the test for zero and below, and the
    // divisions further down need a positive zoom.
    if (!std::isfinite(zoomX) || !std::isfinite(zoomY) || zoomX <= 0 || zoomY <= 0 || picture.isEmpty()
        || exposed.isEmpty())
        return std::nullopt;
    const double shownW = picture.width() * zoomX;
    const double shownH = picture.height() * zoomY;
    // The exposed rectangle is cut to the shown picture in doubles, so that left + width cannot
    // overflow an int. Width is added to left because QRect::right() is one less than the true
    // edge.
    const double left = std::max(0.0, static_cast<double>(exposed.left()));
    const double top = std::max(0.0, static_cast<double>(exposed.top()));
    const double right = std::min(shownW, static_cast<double>(exposed.left()) + exposed.width());
    const double bottom = std::min(shownH, static_cast<double>(exposed.top()) + exposed.height());
    if (right <= left || bottom <= top)
        return std::nullopt;
    // Rounding outward keeps partly exposed pixels whole. At zoom 10, an exposed span from 105 to
    // 205 covers source 10.5 to 20.5, so columns 10 to 20 are taken and the target runs from 100
    // to 210.
    const int sx0 = std::clamp(static_cast<int>(std::floor(left / zoomX)), 0, picture.width() - 1);
    const int sy0 = std::clamp(static_cast<int>(std::floor(top / zoomY)), 0, picture.height() - 1);
    // The lower bound sx0 + 1 guarantees at least one column, and the upper bound stops a quotient
    // rounded up past the last column from reaching outside the picture.
    const int sx1 = std::clamp(static_cast<int>(std::ceil(right / zoomX)), sx0 + 1, picture.width());
    const int sy1 = std::clamp(static_cast<int>(std::ceil(bottom / zoomY)), sy0 + 1, picture.height());
    ZoomedPiece piece;
    piece.source = QRect(sx0, sy0, sx1 - sx0, sy1 - sy0);
    piece.target = QRectF(sx0 * zoomX, sy0 * zoomY, (sx1 - sx0) * zoomX, (sy1 - sy0) * zoomY);
    return piece;
}

QImage HalveImage(const QImage& source)
{
    // A single pixel cannot be halved and comes back in its own format; other results are ARGB32.
    // With just one side at 1, that side stays 1 and the other is halved: 1 x 6 becomes 1 x 3.
    if (source.width() < 2 && source.height() < 2)
        return source;
    const QImage src = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int sw = src.width(), sh = src.height();
    const int w = std::max(1, sw / 2);
    const int h = std::max(1, sh / 2);
    // Memory that may be backed by huge pages: a level of a big picture is tens of MB.
    QImage out = codec::AllocateArgb32(w, h);
    if (out.isNull())
        return {};
    // Taken once before the bands start: bits() may detach the image, which must not happen while
    // several bands write to it.
    uchar* const outBase = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    const uchar* const srcBase = src.constBits();
    const qsizetype srcStride = src.bytesPerLine();
    // Two channels at a time, each in its own 16 bits: four values and the rounding add
    // up to at most 1022, so the lanes never run into each other.
    auto mean = [](QRgb p, QRgb q, QRgb r, QRgb s) {
        // 0x20002 adds 2, half of the four values, to both lanes, so the shift by 2 rounds to
        // nearest: 10, 20, 30 and 41 give 101 + 2 = 103, and 103 >> 2 is 25.
        const quint32 rb = (p & 0xFF00FFu) + (q & 0xFF00FFu) + (r & 0xFF00FFu) + (s & 0xFF00FFu) + 0x20002u;
        const quint32 ag = ((p >> 8) & 0xFF00FFu) + ((q >> 8) & 0xFF00FFu) + ((r >> 8) & 0xFF00FFu) +
                           ((s >> 8) & 0xFF00FFu) + 0x20002u;
        return QRgb(((rb >> 2) & 0xFF00FFu) | (((ag >> 2) & 0xFF00FFu) << 8));
    };
    ForEachRowBand(QRect(0, 0, w, h), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int y0 = std::min(2 * y, sh - 1);
            // The clamp matters for a picture one row high: both row pointers then name row 0,
            // which counts twice, and the mean still divides by four.
            const int y1 = std::min(2 * y + 1, sh - 1);
            const QRgb* a = reinterpret_cast<const QRgb*>(srcBase + srcStride * y0);
            const QRgb* b = reinterpret_cast<const QRgb*>(srcBase + srcStride * y1);
            QRgb* o = reinterpret_cast<QRgb*>(outBase + outStride * y);
            // Pairs that lie wholly inside the row, then an odd last column folded in.
            const int whole = std::min(w, sw / 2);
            for (int x = 0; x < whole; ++x)
                o[x] = mean(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
            for (int x = whole; x < w; ++x) {
                const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                o[x] = mean(a[x0], a[x1], b[x0], b[x1]);
            }
        }
    });
    return out;
}

namespace {

// Rows [from, to) of out, each pixel the rounded mean of a kFactor x kFactor block of src wholly
// inside its rows (the last row repeated below the picture): two channels at a time in 16-bit
// lanes, where 256 values of 255 and the rounding stay below 65536.
template <int kFactor>
void ReduceBlocks(const QImage& src, uchar* outBase, qsizetype outStride, int w, int from, int to)
{
    // Log2 of the pixels in a block: 4, 6 and 8 for factors 4, 8 and 16. The assertion refuses
    // other factors, for which the shift would not divide by the block's area.
    constexpr int kShift = kFactor == 4 ? 4 : kFactor == 8 ? 6 : 8;
    static_assert(kFactor * kFactor == 1 << kShift);
    constexpr quint32 kHalf = quint32(kFactor * kFactor / 2) * 0x10001u;
    std::vector<quint32> rb(static_cast<size_t>(w)), ag(static_cast<size_t>(w));
    for (int y = from; y < to; ++y) {
        // Starting the lanes at half a block's count makes the final shift round to nearest. For
        // factor 4 that is 8: a sum of 1609 becomes 1617, and 1617 >> 4 is 101.
        std::fill(rb.begin(), rb.end(), kHalf);
        std::fill(ag.begin(), ag.end(), kHalf);
        for (int k = 0; k < kFactor; ++k) {
            const int sy = std::min(y * kFactor + k, src.height() - 1);
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            for (int x = 0; x < w; ++x) {
                // Reads kFactor pixels with no check against the row's end, so the caller must
                // ensure that w * kFactor does not exceed the source width.
                const QRgb* p = row + x * kFactor;
                quint32 a = 0, b = 0;
                for (int j = 0; j < kFactor; ++j) {
                    a += p[j] & 0xFF00FFu;
                    b += (p[j] >> 8) & 0xFF00FFu;
                }
                rb[static_cast<size_t>(x)] += a;
                ag[static_cast<size_t>(x)] += b;
            }
        }
        QRgb* o = reinterpret_cast<QRgb*>(outBase + outStride * y);
        for (int x = 0; x < w; ++x)
            o[x] = QRgb(((rb[static_cast<size_t>(x)] >> kShift) & 0xFF00FFu) |
                        (((ag[static_cast<size_t>(x)] >> kShift) & 0xFF00FFu) << 8));
    }
}

} // namespace

QImage ReduceImage(const QImage& source, int factor)
{
    if (factor == 2)
        return HalveImage(source);
    if (factor < 2 || (source.width() < 2 && source.height() < 2))
        return source;
    const QImage src = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    const int w = std::max(1, src.width() / factor);
    const int h = std::max(1, src.height() / factor);
    QImage out = codec::AllocateArgb32(w, h);
    if (out.isNull())
        return {};
    uchar* const outBase = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    const uint64_t area = uint64_t(factor) * uint64_t(factor);
    // Stays -1 when the area is no power of two, and mean then divides. Factor 4 has area 16 and
    // shift 4; factor 3 has area 9 and is divided.
    int shift = -1; // powers of two divide by shifting
    if ((area & (area - 1)) == 0)
        for (shift = 0; (uint64_t(1) << shift) < area; ++shift) {
        }
    auto mean = [area, shift](uint64_t sum) {
        return int(shift >= 0 ? (sum + area / 2) >> shift : (sum + area / 2) / area);
    };
    // The work is the source's pixels, however few the output rows.
    const long long work = static_cast<long long>(w) * factor * h * factor;
    // The 16-bit lanes overflow beyond factor 16, and ReduceBlocks needs a full block in the row,
    // so larger factors and narrower pictures take the general path below. Factor 2 has already
    // left, which leaves 4, 8 and 16 here.
    if (shift >= 0 && factor <= 16 && src.width() >= factor) {
        ForEachRowBand(QRect(0, 0, w, h), work, [&](int from, int to) {
            switch (factor) {
            case 4: ReduceBlocks<4>(src, outBase, outStride, w, from, to); break;
            case 8: ReduceBlocks<8>(src, outBase, outStride, w, from, to); break;
            default: ReduceBlocks<16>(src, outBase, outStride, w, from, to); break;
            }
        });
        return out;
    }
    ForEachRowBand(QRect(0, 0, w, h), work, [&](int from, int to) {
        std::vector<uint64_t> sums(size_t(w) * 4);
        for (int y = from; y < to; ++y) {
            std::fill(sums.begin(), sums.end(), 0);
            for (int k = 0; k < factor; ++k) {
                const int sy = std::min(y * factor + k, src.height() - 1);
                const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
                uint64_t* sum = sums.data();
                for (int x = 0; x < w; ++x, sum += 4) {
                    // A block inside the row is summed straight; one past its end (a row
                    // shorter than the factor) repeats the last pixel.
                    const int first = x * factor;
                    // Below factor only when the picture is narrower than one block. With width 5
                    // and factor 8, inside is 5 and rest is 3, so the last pixel counts four times
                    // in each row of the block.
                    const int inside = std::clamp(src.width() - first, 0, factor);
                    const QRgb* p = row + first;
                    uint32_t r = 0, g = 0, b = 0, a = 0;
                    for (int j = 0; j < inside; ++j) {
                        const QRgb c = p[j];
                        r += (c >> 16) & 0xFF;
                        g += (c >> 8) & 0xFF;
                        b += c & 0xFF;
                        a += c >> 24;
                    }
                    const QRgb last = row[src.width() - 1];
                    const uint32_t rest = uint32_t(factor - inside);
                    sum[0] += r + rest * uint32_t(qRed(last));
                    sum[1] += g + rest * uint32_t(qGreen(last));
                    sum[2] += b + rest * uint32_t(qBlue(last));
                    sum[3] += a + rest * uint32_t(qAlpha(last));
                }
            }
            QRgb* o = reinterpret_cast<QRgb*>(outBase + outStride * y);
            const uint64_t* sum = sums.data();
            for (int x = 0; x < w; ++x, sum += 4)
                o[x] = qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3]));
        }
    });
    return out;
}

void ReducedLevels::reset()
{
    levels_.clear();
    lastDrawn_ = 0;
    offered_ = SavedLevel();
}

int ReducedLevels::IndexFor(QSize picture, double zoom)
{
    // A level is used while the zoom is at most half of the one above it.
    double scale = 1.0;
    QSize size = picture;
    int index = 0;
    // Zoom 0.2 passes 0.5 and 0.25 but not 0.125, so the answer is 2 and the quarter is drawn at
    // 0.8 of its size. Halving stops once a side reaches 1, which also ends the loop for a zoom of
    // zero.
    while (zoom <= scale / 2.0 && size.width() > 1 && size.height() > 1) {
        size = QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
        scale /= 2.0;
        ++index;
    }
    return index;
}

// The reference returned is to picture itself or to an element of levels_, so it must not be kept
// across a later call that grows or clears the levels.
const QImage& ReducedLevels::levelFor(const QImage& picture, double zoom)
{
    const size_t wanted = size_t(IndexFor(picture.size(), zoom));
    QSize size = picture.size();
    for (size_t i = 0; i < wanted; ++i)
        size = QSize(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
    lastDrawn_ = wanted;
    // Returning here leaves a pending offer untouched, to be judged at the first zoom that needs a
    // level.
    if (wanted == 0)
        return picture;
    if (offered_) {
        // Only as the first level: one built before it would have been the source of this one.
        const bool fits = levels_.empty() && size_t(offered_.depth) == wanted && offered_.image.size() == size;
        if (fits) {
            levels_.resize(wanted);
            levels_[wanted - 1] = {std::move(offered_.image), true, picture.cacheKey()};
        }
        offered_ = SavedLevel();
    }
    if (levels_.size() < wanted)
        levels_.resize(wanted);
    if (levels_[wanted - 1].image.isNull()) {
        // Straight from the nearest larger level built so far, in one pass: a first view at
        // a small zoom reads the picture once instead of halving it level by level.
        size_t from = wanted - 1;
        while (from > 0 && levels_[from - 1].image.isNull())
            --from;
        const QImage& larger = from == 0 ? picture : levels_[from - 1].image;
        // With wanted 3 and just the half built, from stops at 1 and the half is reduced by 1 << 2
        // = 4. Such a level has been rounded twice, so straight is set only when from is 0.
        QImage level = ReduceImage(larger, 1 << (wanted - from));
        // Without memory for the level, drawing goes on from the larger image and the slot stays
        // null, so the next call tries again.
        if (level.isNull())
            return larger;
        levels_[wanted - 1] = {std::move(level), from == 0, picture.cacheKey()};
    }
    return levels_[wanted - 1].image;
}

bool ReducedLevels::turn(QSize picture, bool mirror, qint64 pictureKey)
{
    // An offer made for the picture as it was before would not match the turned pixels.
    offered_ = SavedLevel();
    const int side = mirror ? picture.width() : picture.height();
    for (size_t i = 0; i < levels_.size(); ++i) {
        const long long factor = 2LL << i;
        // All levels are checked before one is changed. A height of 100 suits factor 4, but factor
        // 8 leaves 4 rows out at the bottom; after a flip those rows would be at the top and the
        // blocks would fall elsewhere.
        if (!levels_[i].image.isNull() && (side < factor || side % factor != 0)) {
            reset();
            return false;
        }
    }
    for (Level& level : levels_) {
        if (level.image.isNull())
            continue;
        const QImage& from = level.image;
        const int w = from.width(), h = from.height();
        QImage to(w, h, QImage::Format_ARGB32);
        if (to.isNull()) {
            // Levels handled earlier in the loop are already turned and the rest are not, so the
            // whole set is dropped.
            reset();
            return false;
        }
        const uchar* const src = from.constBits();
        uchar* const dst = to.bits();
        const qsizetype srcStride = from.bytesPerLine();
        const qsizetype dstStride = to.bytesPerLine();
        const size_t bytes = static_cast<size_t>(w) * sizeof(QRgb);
        ForEachRowBand(from.rect(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                if (mirror)
                    MirrorRow(reinterpret_cast<const QRgb*>(src + srcStride * y),
                              reinterpret_cast<QRgb*>(dst + dstStride * y), w);
                else
                    std::memcpy(dst + dstStride * (h - 1 - y), src + srcStride * y, bytes);
            }
        });
        // from refers to this same image, so it may be replaced only after the bands have finished
        // reading.
        level.image = std::move(to);
        level.pictureKey = pictureKey;
    }
    return true;
}

SavedLevel ReducedLevels::lastDrawn() const
{
    if (lastDrawn_ == 0 || lastDrawn_ > levels_.size())
        return {};
    const Level& l = levels_[lastDrawn_ - 1];
    // A null image here means levelFor failed to build the level and drew from a larger one.
    if (!l.straight || l.image.isNull())
        return {};
    return {int(lastDrawn_), l.image, l.pictureKey};
}

QImage ReducedLevels::built(int depth) const
{
    // Testing depth first keeps size_t(depth) - 1 from wrapping for zero or negative depths.
    return depth >= 1 && size_t(depth) <= levels_.size() ? levels_[size_t(depth) - 1].image : QImage();
}

void ReducedLevels::offer(SavedLevel level)
{
    offered_ = std::move(level);
}

qsizetype ReducedLevels::bytes() const
{
    // Pixels shared with other QImage holders are counted in full; unbuilt levels add 0.
    qsizetype total = 0;
    for (const Level& l : levels_)
        total += l.image.sizeInBytes();
    return total + offered_.image.sizeInBytes();
}

} // namespace img
