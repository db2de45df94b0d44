// The imaging component's picture: one 32-bit working image, the depth it was loaded at,
// and the processing area that limits the operations. No widgets here.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "imaging/RowBands.h"
#include "imaging/codecs/Codecs.h"

namespace img {

// Colours cross the component's boundary as longs with red in the low byte.
constexpr int32_t RgbToLong(QRgb c)
{
    return static_cast<int32_t>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}
constexpr QRgb LongToRgb(int32_t colour, int alpha = 255)
{
    return qRgba(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, alpha);
}

// lo <= v <= hi: the ranges of values the operations accept.
template <class T>
constexpr bool Within(T v, T lo, T hi)
{
    return v >= lo && v <= hi;
}

// Sizes the engine refuses to make (a 16-bit argument can ask for 32767 x 32767): the same
// limit as for loading.
constexpr long long kMaxWorkingPixels = kMaxPixels;

class Engine {
public:
    static constexpr QImage::Format kFormat = QImage::Format_ARGB32;

    bool isNull() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QRect bounds() const { return image_.rect(); }

    // The depth of the file the picture came from (1, 4, 8, 16, 24, 32): saving and the
    // properties use it; the working image is always 32-bit.
    int bitsPerPixel() const { return bitsPerPixel_; }
    void setBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
    bool hasAlpha() const { return hasAlpha_; }

    // Replaces the picture (converted to the working format) and resets the processing area.
    // A null image empties the engine.
    void setImage(const QImage& image, int bitsPerPixel, bool hasAlpha);
    // The same as setImage for a picture in the working format, but written over this
    // engine's own pixels when they are the same size and shared with nobody: no memory is
    // taken or given back, and the rows are copied on all cores.
    void copyImage(const QImage& image, int bitsPerPixel, bool hasAlpha);
    // Empties the engine, metadata included.
    void clear();

    // What the photo carried besides its pixels (EXIF, colour profile, XMP, texts). It belongs
    // to the photo, not to a state of its pixels: setImage and copyImage leave it, so every
    // edit and every undo state keeps it; whoever puts a different picture sets its own.
    const PhotoMetadata& metadata() const { return metadata_; }
    void setMetadata(PhotoMetadata metadata) { metadata_ = std::move(metadata); }

    // The requested area is kept as given and clipped to the picture whenever it is used,
    // so an area set before a load still makes sense afterwards.
    void setProcessArea(const QRect& area) { requestedArea_ = area; hasArea_ = true; }
    void clearProcessArea() { hasArea_ = false; }
    bool hasProcessArea() const { return hasArea_; }
    // The rectangle the operations may change: never outside the picture, empty when the
    // requested area misses it.
    QRect processArea() const;

    // Geometry. Each returns false, leaving the picture unchanged, on an empty or
    // out-of-range request; the ones that change the size reset the processing area.
    // (EngineGeometry.cpp.)
    bool crop(const QRect& rect);
    // Lanczos-3 when reducing, cubic when enlarging (Resample.h).
    bool resize(int newWidth, int newHeight);
    // Degrees, counter-clockwise as seen on screen: quarter turns exactly, other angles by
    // bilinear sampling. With a processing area smaller than the picture, only its content
    // turns, inside it; otherwise the whole picture turns and grows to hold the result.
    // Uncovered corners take fill, made opaque.
    bool rotate(double degrees, QRgb fill);
    bool flip();    // upside down, inside the processing area
    bool mirror();  // left to right, inside the processing area

    std::optional<QRgb> pixel(int x, int y) const;
    bool setPixel(int x, int y, QRgb colour);

    // fn(QRgb* row, int y): row points at the processing area's left pixel of line y and
    // holds processArea().width() pixels. Bands of rows run on all cores. False (nothing
    // visited) for an empty area or when shared pixels cannot be given their own memory.
    template <class Fn>
    bool forEachAreaRow(Fn&& fn);

    // The point and colour operations (EngineColor.cpp), inside the processing area, alpha
    // kept. Each checks its arguments before it touches a pixel, so a refused call (false)
    // leaves the picture as it was; an empty area is refused too.
    // Channel offset of value % of full scale (-100 black .. 100 white), through a table.
    bool brightness(int value);
    // Linear stretch about mid-grey 128, factor 259(C+255)/(255(259-C)) with C = 2.55 value
    // (value clamped to -100 .. 100: -100 flat grey, 100 nearly a threshold).
    bool contrast(int value);
    // Power curve out = 255 (in/255)^(1/value): above 1 brightens; refused for <= 0, NaN, inf.
    bool gamma(double value);
    // HSL: hue turned by 1.8 x hue degrees, saturation scaled by (1 + saturation/100)
    // (greys stay grey), lightness moved towards white (> 0) or black (< 0) by luminance %.
    bool adjustHsl(int hue, int saturation, int luminance);
    // Mode 0 (the only one): each channel offset by its value % of full scale, like brightness.
    bool adjustRgb(int mode, int red, int green, int blue);
    // Every channel c becomes 255 - c.
    bool negate();
    // Histogram equalisation of the luma (Rec. 601), the same shift added to each channel so
    // the chroma (Cb, Cr) stays; an area of one luma level is left as it is.
    bool equalize();
    // Each channel above threshold is inverted (255 - c); 255 and above changes nothing.
    bool solarize(int threshold);
    // Parabolic tone curves through black and white: concave (non-zero)
    // out = 255 - (255 - in)^2 / 255 lightens, convex (0) out = in^2 / 255 darkens.
    bool parabolic(int concave);
    // bits 1, 4, 8 or 24; palette 5 made for the image, 2 grey scale; dither 1
    // Floyd-Steinberg error diffusion (serpentine, in bands of 256 rows that each first
    // run over the 16 rows above them), 0 nearest colour.
    // 8 and 4 bits: median cut on a 15-bit histogram refined by k-means, unchanged when
    // the area already has that few colours; 1 bit: black and white (luma threshold 128
    // or diffusion); grey: Rec. 601 luma in 2^bits levels (24: 256). Over the whole
    // picture it also sets the depth kept for saving (32 with transparency).
    bool colorDepth(int bits, int palette, int dither);

    // The neighbourhood filters (EngineFilters.cpp) and distortions (EngineDistort.cpp) read
    // their neighbours clamped to the processing area, keep every pixel's alpha, refuse values
    // outside the ranges below and either complete or leave the picture as it was. The first
    // value of each range changes nothing.
    bool blend(int value);          // 0..100: value % of the way to the 3 x 3 mean (a 3 x 3 convolution)
    bool blur();                    // 5 x 5 binomial (Gaussian, sigma 1), separable
    bool diffuse();                 // each pixel from a pseudo-random place within 2 pixels, fixed by position
    bool dilate();                  // 3 x 3 maximum of each colour, separable
    bool erode();                   // 3 x 3 minimum of each colour, separable
    bool median();                  // 3 x 3 median of each colour: sorted columns, then a median of three
    bool mosaic(int size);          // 1..: size x size blocks from the area's top left, each its mean colour
    bool motionBlur(int intensity, int speedX, int speedY);  // 1..25, -10..10, -10..10: box average of the
                                    // line from each pixel to intensity x (speedX, speedY) pixels behind it
    bool addNoise(int frequency, int intensity);  // 1..20, 1..128: frequency / 20 of the pixels, chosen
                                    // by position, each colour moved uniformly by up to intensity - 1
    bool sharpen(int value);        // 1..9: unsharp mask over the 5 x 5 binomial, amount (value - 1) / 4
    bool soften(int value);         // 1..9: separable Gaussian, sigma (value - 1) / 2
    bool perspective(int direction, int value);  // 0 top, 1 bottom, 2 right, 3 left edge far; 100..0: the
                                    // far edge's length in %; a trapezoid (lines keep their place), white outside
    bool pinch(int value);          // -100..100: inside the inscribed ellipse r shows r / sin(pi r / 2R)^(value / 100)
    bool ripple(int frequency, int intensity, int direction);  // 1..100, 1..100, 0 horizontal or 1 vertical:
                                    // columns (rows) move by a sine of frequency waves, up to (intensity - 1) %
                                    // of a tenth of the area's height (width); never more than
                                    // one wave per two columns (rows), so it cannot alias to nothing
    bool swirl(double angle);       // -1000..1000 degrees at the centre of the inscribed ellipse, falling
                                    // as (1 - r / R)^2 to none at its rim

private:
    // Before an operation writes: false without a picture or with an empty area, and when
    // pixels shared with a copy (the undo store) cannot be given their own memory, so a
    // failed allocation refuses the operation instead of emptying the picture.
    bool readyToWrite();
    // The pixels made the engine's own, whatever the area (copied on all cores when shared):
    // false without a picture or when the memory cannot be had.
    bool ownPixels();
    // A blank picture of the same size, format and properties, for a copy made row by row.
    QImage blankCopy() const;
    // fn(from, to) writes the processing area's part of one row into to from from. On pixels
    // already the engine's own from is to (the row changed in place); on pixels shared with
    // the undo store the copy is made in the same pass (the rows outside the area copied as
    // they are), so the picture is read once. Rows on all cores; false without a picture,
    // with an empty area or when the memory cannot be had.
    template <class Fn>
    bool mapAreaRows(Fn&& fn);
    // The start of a filter or distortion: false (refused) for a value out of its range,
    // without a picture or with an empty area; true for a value that changes nothing; empty
    // when the operation is to go on and readyToWrite has made the pixels its own.
    std::optional<bool> settledBeforeWriting(bool inRange, bool changesNothing);

    QImage image_;
    int bitsPerPixel_ = 24;
    bool hasAlpha_ = false;
    PhotoMetadata metadata_;
    QRect requestedArea_;
    bool hasArea_ = false;
};

template <class Fn>
bool Engine::mapAreaRows(Fn&& fn)
{
    const QRect area = processArea();
    if (image_.isNull() || area.isEmpty())
        return false;
    if (image_.isDetached())
        return forEachAreaRow([&fn](QRgb* row, int) { fn(const_cast<const QRgb*>(row), row); });
    QImage own = blankCopy();
    if (own.isNull())
        return false;
    uchar* const to = own.bits();
    const qsizetype toStride = own.bytesPerLine();
    const QImage& from = image_;
    const size_t rowBytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
    const size_t leftBytes = static_cast<size_t>(area.left()) * sizeof(QRgb);
    const size_t rightFrom = static_cast<size_t>(area.right() + 1) * sizeof(QRgb);
    ForEachRowBand(from.rect(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar* s = from.constScanLine(y);
            uchar* d = to + toStride * y;
            if (y < area.top() || y > area.bottom()) {
                std::memcpy(d, s, rowBytes);
                continue;
            }
            std::memcpy(d, s, leftBytes);
            fn(reinterpret_cast<const QRgb*>(s + leftBytes), reinterpret_cast<QRgb*>(d + leftBytes));
            std::memcpy(d + rightFrom, s + rightFrom, rowBytes - rightFrom);
        }
    });
    image_ = std::move(own);
    return true;
}

template <class Fn>
bool Engine::forEachAreaRow(Fn&& fn)
{
    const QRect area = processArea();
    if (area.isEmpty())
        return false;
    // Detach once here, refusing when the copy cannot be had; the worker threads only compute
    // row addresses.
    if (!ownPixels())
        return false;
    uchar* const base = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    ForEachRowBand(area, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            fn(reinterpret_cast<QRgb*>(base + stride * y) + area.left(), y);
    });
    return true;
}

} // namespace img
