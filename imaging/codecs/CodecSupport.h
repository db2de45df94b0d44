#pragma once
// Helpers shared by the codecs: bounded byte reading, the pixel limit, depth reduction for writers.

#include "imaging/codecs/Codecs.h"

#include <QIODevice>
#include <QList>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace img::codec {

inline LoadResult Fail(LoadError e) { LoadResult r; r.error = e; return r; }

inline bool SizeAllowed(qint64 w, qint64 h)
{
    return w > 0 && h > 0 && w <= kMaxPixels && h <= kMaxPixels && w * h <= kMaxPixels &&
           w * h * 4 <= MaxDecodedBytes();
}

// An ARGB32 image of that size, or nothing when the size is outside the limit or memory is short.
// Large pictures get memory that the kernel may back with huge pages while a large picture's
// memory was given back moments ago (browsing, thumbnails): a decoder filling 100 MB otherwise
// spends a good part of its time in page faults. The first large picture of a process gets
// small pages, which a virtual machine has at hand.
std::optional<QImage> NewImage(qint64 w, qint64 h);
QImage AllocateArgb32(int w, int h);

// Little- and big-endian reads that never step outside the buffer; a read past the end sets ok = false
// and yields 0, so decoders check ok once per record or row instead of before every byte.
class ByteReader {
public:
    ByteReader(const uchar* data, qsizetype size) : d_(data), n_(size) {}
    explicit ByteReader(const QByteArray& a) : d_(reinterpret_cast<const uchar*>(a.constData())), n_(a.size()) {}
    bool ok() const { return ok_; }
    qsizetype pos() const { return p_; }
    qsizetype size() const { return n_; }
    qsizetype remaining() const { return n_ - p_; }
    bool atEnd() const { return p_ >= n_; }
    void seek(qsizetype p) { if (p < 0 || p > n_) { ok_ = false; p_ = n_; } else p_ = p; }
    void skip(qsizetype k) { if (k < 0 || k > n_ - p_) { ok_ = false; p_ = n_; } else p_ += k; }
    const uchar* take(qsizetype k)
    {
        if (k < 0 || k > n_ - p_) { ok_ = false; p_ = n_; return nullptr; }
        const uchar* r = d_ + p_; p_ += k; return r;
    }
    quint8 u8() { if (p_ >= n_) { ok_ = false; return 0; } return d_[p_++]; }
    quint16 u16le() { quint16 a = u8(); return quint16(a | (u8() << 8)); }
    quint16 u16be() { quint16 a = u8(); return quint16((a << 8) | u8()); }
    quint32 u32le() { quint32 a = u16le(); return a | (quint32(u16le()) << 16); }
    quint32 u32be() { quint32 a = u16be(); return (a << 16) | u16be(); }
private:
    const uchar* d_;
    qsizetype n_;
    qsizetype p_ = 0;
    bool ok_ = true;
};

// Little-endian writers into a byte array, for the headers of our own formats.
inline void Put8(QByteArray& a, int v) { a.append(char(v & 0xFF)); }
inline void Put16(QByteArray& a, int v) { Put8(a, v); Put8(a, v >> 8); }
inline void Put32(QByteArray& a, quint32 v) { Put16(a, int(v & 0xFFFF)); Put16(a, int(v >> 16)); }

inline bool WriteAll(QIODevice& dev, const QByteArray& a) { return dev.write(a) == a.size(); }

// Run-length packets of whole pixels, the scheme TGA and WPG2 share: a header byte 0x80 | (n - 1) before
// one pixel standing for n equal ones, or n - 1 before n pixels as they are; n is at most maxRun.
// putPixel writes one pixel's bytes.
template <class PutPixel>
void EncodePixelRuns(const std::vector<quint32>& px, qsizetype maxRun, QByteArray& out, PutPixel putPixel)
{
    const qsizetype n = qsizetype(px.size());
    qsizetype i = 0;
    while (i < n) {
        qsizetype k = 1;
        while (i + k < n && k < maxRun && px[size_t(i + k)] == px[size_t(i)])
            ++k;
        if (k >= 2) {
            Put8(out, 0x80 | int(k - 1));
            putPixel(px[size_t(i)]);
            i += k;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && j - i < maxRun && !(j + 1 < n && px[size_t(j)] == px[size_t(j + 1)]))
            ++j;
        Put8(out, int(j - i - 1));
        for (qsizetype m = i; m < j; ++m)
            putPixel(px[size_t(m)]);
        i = j;
    }
}

// The image as opaque or translucent ARGB32 (never premultiplied), the working form of every writer.
QImage ToArgb32(const QImage& image);

// A palette image (Format_Indexed8) with at most maxColors entries: exact when the image has that few
// colours, otherwise Qt's dithered reduction (maxColors 256) or the nearest of the 16 VGA colours.
QImage ToIndexed(const QImage& argb, int maxColors);

// Black and white (index 0 black, 1 white), by luminance at the half-way point.
QImage ToMono(const QImage& argb);

// Luminance 0..255 (ITU-R 601 weights, the ones JPEG and PGM readers assume).
inline int Gray(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 + 500) / 1000; }

// Whether every pixel is opaque.
bool IsOpaque(const QImage& argb);
// The picture turned upright from the way it is stored, by the TIFF/EXIF Orientation value:
// 1 as stored, 2 mirrored, 3 turned half way, 4 flipped, 5 transposed, 6 turned a quarter
// clockwise, 7 transversed, 8 turned a quarter counter-clockwise; other values as stored.
QImage ApplyOrientation(QImage image, int orientation);
// Whether the orientation swaps width and height (5 to 8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Whether every pixel has equal red, green and blue.
bool IsGrey(const QImage& argb);
// The image composited over white, opaque: what the viewer shows of a transparent picture.
QImage OverWhite(const QImage& argb);

// Palette for an index, black for indexes outside it (hostile files name colours they never define).
inline QRgb PaletteAt(const std::vector<QRgb>& pal, unsigned i) { return i < pal.size() ? pal[i] : qRgb(0, 0, 0); }

// Decodes with Qt's own reader for that format (bmp, ico, cur, pbm/pgm/ppm), refusing a header size over
// the limit before any pixel is allocated. The depth is the caller's to fill in.
LoadResult LoadWithQt(const QByteArray& data, const char* format);
std::optional<QSize> SizeWithQt(const QByteArray& head, const char* format);

// Unpacks index i of a row packed MSB-first at 1, 2, 4 or 8 bits.
inline unsigned PackedIndex(const uchar* row, int x, int bits)
{
    switch (bits) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2: return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4: return (row[x >> 1] >> (4 - 4 * (x & 1))) & 15;
    default: return row[x];
    }
}

} // namespace img::codec
