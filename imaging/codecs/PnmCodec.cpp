// Portable bitmap, graymap and pixmap (P1 to P6): Qt's reader, our own reader of plain bitmaps
// (P1), our own binary writer.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

namespace img::codec {

namespace {

// Three bytes are needed: "P6\n" matches, while "P7\n" and "P65" do not. The size test comes first
// so that the indexing stays in range.
bool Sniff(const QByteArray& head)
{
    return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6'
        && QByteArrayView(" \t\r\n#").contains(head[2]);
}

// Skips blanks and "#" comments (to the end of the line); false at the end of the data.
bool SkipBlanks(const QByteArray& d, qsizetype& p)
{
    // On true, p rests on the first character that is neither blank nor comment, so the caller may
    // read d[p] without a bounds check.
    while (p < d.size()) {
        const char c = d[p];
        if (c == '#') {
            // Stops on the line end itself, which the outer loop then skips as a blank.
            while (p < d.size() && d[p] != '\n' && d[p] != '\r')
                ++p;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            ++p;
        } else {
            return true;
        }
    }
    return false;
}

// Leaves p just past the last digit, ready for the next number or the first pixel.
std::optional<qint64> HeaderNumber(const QByteArray& d, qsizetype& p)
{
    if (!SkipBlanks(d, p) || d[p] < '0' || d[p] > '9')
        return std::nullopt;
    qint64 v = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
        v = v * 10 + (d[p++] - '0');
        // Tested after each digit, so a long run of digits is refused early instead of growing
        // until v overflows.
        if (v > kMaxPixels)
            return std::nullopt;
    }
    return v;
}

// A plain bitmap: each pixel is one "0" or "1", and blanks between them are optional (netpbm
// writes none), which Qt's reader does not allow.
LoadResult LoadPlainBitmap(const QByteArray& d)
{
    qsizetype p = 2;
    // The two declarators are evaluated in order, so the width is read before the height, as the
    // file stores them.
    const auto w = HeaderNumber(d, p), h = HeaderNumber(d, p);
    if (!w || !h)
        return Fail(LoadError::Corrupt);
    // A zero side is a broken header, not an oversized picture.
    if (!SizeAllowed(*w, *h))
        return Fail(*w > 0 && *h > 0 ? LoadError::TooLarge : LoadError::Corrupt);
    // Refuse before allocating when the data cannot hold one character per pixel.
    if (d.size() - p < *w * *h)
        return Fail(LoadError::Corrupt);
    auto image = NewImage(*w, *h);
    if (!image)
        return Fail(LoadError::TooLarge);
    for (int y = 0; y < int(*h); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < int(*w); ++x) {
            // Skipping blanks before each pixel makes "101" and "1 0 1" read alike. Anything after
            // the last pixel is ignored.
            if (!SkipBlanks(d, p) || (d[p] != '0' && d[p] != '1'))
                return Fail(LoadError::Corrupt);
            row[x] = d[p++] == '1' ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    LoadResult r;
    r.loaded.image = std::move(*image);
    r.loaded.bitsPerPixel = 1;
    return r;
}

LoadResult Load(const QByteArray& data, QSize)
{
    if (data.size() >= 2 && data[1] == '1')
        return LoadPlainBitmap(data);
    LoadResult r = LoadWithQt(data, nullptr);
    if (r.ok()) {
        const char kind = data[1];
        // The depth follows the magic number alone: P4 gives 1, P2 and P5 give 8, P3 and P6 give
        // 24, whatever maximum value the header states.
        r.loaded.bitsPerPixel = (kind == '1' || kind == '4') ? 1 : (kind == '2' || kind == '5') ? 8 : 24;
        r.loaded.hasAlpha = false;
    }
    return r;
}

std::optional<QSize> ReadSize(const QByteArray& head) { return SizeWithQt(head, nullptr); }

// Writes row by row, so a failure part way leaves the header and earlier rows in the device.
bool Save(const QImage& argb, QIODevice& out, SaveFormat format, const SaveOptions&)
{
    const int w = argb.width(), h = argb.height();
    const char* magic = format == SaveFormat::Pbm ? "P4" : format == SaveFormat::Pgm ? "P5" : "P6";
    QByteArray hdr = QByteArray(magic) + '\n' + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    // A bitmap header has no maximum value; the other two formats require one.
    if (format != SaveFormat::Pbm)
        hdr += "255\n";
    if (!WriteAll(out, hdr))
        return false;
    // Bitmap rows are padded to whole bytes. For a width of 10 a row takes 2 bytes as PBM, 10 as
    // PGM and 30 as PPM.
    const qsizetype rowBytes = format == SaveFormat::Pbm ? (w + 7) / 8 : format == SaveFormat::Pgm ? w : qsizetype(w) * 3;
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < h; ++y) {
        // Bitmap pixels are only ORed in, so without this the black pixels of the previous row
        // would remain.
        row.fill('\0');
        uchar* d = reinterpret_cast<uchar*>(row.data());
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (format == SaveFormat::Pbm) {
                // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1. Grey 127 becomes
                // black and 128 white.
                if (Gray(s[x]) < 128)            // 1 is black in a bitmap
                    d[x >> 3] |= uchar(0x80 >> (x & 7));
            } else if (format == SaveFormat::Pgm) {
                d[x] = uchar(Gray(s[x]));
            } else {
                d[3 * x] = uchar(qRed(s[x])); d[3 * x + 1] = uchar(qGreen(s[x])); d[3 * x + 2] = uchar(qBlue(s[x]));
            }
        }
        if (!WriteAll(out, row))
            return false;
    }
    return true;
}

} // namespace

const Codec& PnmCodec()
{
    // Built once, on the first call; later calls return the same object.
    static const Codec c = [] {
        Codec k{"pnm", {"pbm", "pgm", "ppm", "pnm"}, Sniff, Load, ReadSize, Save,
                {SaveFormat::Pbm, SaveFormat::Pgm, SaveFormat::Ppm}};
        k.unlistedExtensions = {"pnm"};
        return k;
    }();
    return c;
}

} // namespace img::codec
