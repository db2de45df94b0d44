#pragma once
// Sample images and hand-built files for the codec tests and the fuzzing seeds.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include <tiffio.h>

namespace zt::samples {

// Opaque, every pixel different enough that a lost channel or a shifted row shows.
inline QImage Pattern(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 29) & 255, (x * y + 3 * x) & 255));
    return im;
}

// Smooth gradients, what a photograph gives a lossy coder.
inline QImage Smooth(int w, int h)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), (x + y) * 127 / std::max(1, w + h - 2)));
    return im;
}

// At most n colours, in blocks and stripes.
inline QImage FewColours(int w, int h, int n)
{
    QImage im(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = ((x / 3) + (y / 2) * 5) % n;
            im.setPixel(x, y, qRgb((i * 97) & 255, (i * 53 + 20) & 255, (i * 199 + 7) & 255));
        }
    return im;
}

inline QImage BlackWhite(int w, int h, unsigned seed = 1)
{
    QImage im(w, h, QImage::Format_ARGB32);
    unsigned s = seed;
    bool black = false;
    int left = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (left-- <= 0) {
                s = s * 1103515245u + 12345u;
                black = !black;
                // Mostly short runs, sometimes a very long one to reach the make-up codes.
                left = (s >> 16) % 7 == 0 ? int((s >> 8) % 2700) : int((s >> 12) % 70);
            }
            im.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return im;
}

// The raw CCITT group 4 bytes of a bilevel image, encoded by libtiff as one strip.
inline QByteArray G4Strip(const QImage& bw)
{
    QTemporaryDir dir;
    const QByteArray path = QDir(dir.path()).filePath("g4.tif").toLocal8Bit();
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(path.constData(), "w");
    if (!t)
        return {};
    const int w = bw.width(), h = bw.height();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    std::vector<uint8_t> row(size_t((w + 7) / 8));
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < w; ++x)
            if (qRed(bw.pixel(x, y)) < 128)
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    }
    TIFFClose(t);
    t = TIFFOpen(path.constData(), "r");
    if (!t)
        return {};
    const tmsize_t n = TIFFRawStripSize(t, 0);
    QByteArray raw(qsizetype(n), '\0');
    TIFFReadRawStrip(t, 0, raw.data(), n);
    TIFFClose(t);
    return raw;
}

inline QByteArray CalsRecord(const QByteArray& text)
{
    QByteArray r = text;
    r.append(QByteArray(128 - r.size(), ' '));
    return r;
}

// A CALS type 1 file around a group 4 stream.
inline QByteArray CalsFile(int w, int h, const QByteArray& g4, const QByteArray& orient = "000,270")
{
    QByteArray f;
    f += CalsRecord("srcdocid: zindora test");
    f += CalsRecord("dstdocid: NONE");
    f += CalsRecord("txtfilid: NONE");
    f += CalsRecord("figid: NONE");
    f += CalsRecord("srcgph: NONE");
    f += CalsRecord("docls: NONE");
    f += CalsRecord("rtype: 1");
    f += CalsRecord("rorient: " + orient);
    f += CalsRecord("rpelcnt: " + QByteArray::number(w).rightJustified(6, '0') + "," + QByteArray::number(h).rightJustified(6, '0'));
    f += CalsRecord("rdensty: 0200");
    f += CalsRecord("notes: NONE");
    while (f.size() < 2048)
        f += CalsRecord("");
    return f + g4;
}

} // namespace zt::samples
