// WordPerfect Graphics: the first bitmap of a WPG1 file (records 0x0B and 0x14) or a WPG2 file
// (record 0x0E), with their run-length encodings and colour maps. Written as WPG1 up to 8 bits and
// as WPG2 for true colour.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <algorithm>

namespace img::codec {

namespace {

bool Sniff(const QByteArray& head) { return head.startsWith("\xFFWPC"); }

// Record lengths: a byte, or 0xFF and a word, or 0xFF, a word with its top bit set and another word.
quint32 ReadLength(ByteReader& r)
{
    const quint32 b = r.u8();
    // A first byte below 0xFF is the whole length. 0xFF itself only announces a word, so a length
    // of 255 needs the longer form.
    if (b != 0xFF)
        return b;
    const quint32 w = r.u16le();
    if (!(w & 0x8000))
        return w;
    // The first word carries the upper 15 bits: 0x8001 followed by 0x0002 gives 0x10002, or 65538
    // bytes.
    return ((w & 0x7FFF) << 16) | r.u16le();
}

// One bit gets black and white; other depths get 256 entries, of which 2-bit and 4-bit pictures
// reach just the first few. ReadPalette relies on the full 256 when it overwrites single entries.
std::vector<QRgb> DefaultPalette(int bits)
{
    std::vector<QRgb> pal;
    if (bits == 1)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    static const QRgb kEga[16] = {
        qRgb(0, 0, 0),    qRgb(0, 0, 170),   qRgb(0, 170, 0),   qRgb(0, 170, 170),
        qRgb(170, 0, 0),  qRgb(170, 0, 170), qRgb(170, 85, 0),  qRgb(170, 170, 170),
        qRgb(85, 85, 85), qRgb(85, 85, 255), qRgb(85, 255, 85), qRgb(85, 255, 255),
        qRgb(255, 85, 85), qRgb(255, 85, 255), qRgb(255, 255, 85), qRgb(255, 255, 255)};
    pal.assign(kEga, kEga + 16);
    for (int i = 16; i < 256; ++i) {            // a colour cube for the rest of an 8-bit map
        const int k = i - 16;
        // Index 16 is black and index 231 (k = 215) is white. From 232 on, the outer % 6 wraps and
        // the cube starts again at black.
        pal.push_back(qRgb((k / 36) % 6 * 51, (k / 6) % 6 * 51, k % 6 * 51));
    }
    return pal;
}

// Collects decoded bytes into rows and turns each finished row into pixels.
class RowSink {
public:
    // The row size is rounded up to whole bytes: 10 pixels at 1 bit take 2. pal_ is kept by
    // reference, so the caller's palette must outlive the sink.
    RowSink(QImage& im, int bits, const std::vector<QRgb>& pal)
        : im_(im), bits_(bits), pal_(pal), row_(size_t((qint64(im.width()) * bits + 7) / 8)), last_(row_.size()) {}
    bool done() const { return y_ >= im_.height(); }
    bool hasRow() const { return y_ > 0; }
    bool midRow() const { return x_ != 0; }
    // Runs may cross from one row into the next, since a full row is flushed here and not by the
    // unpackers. Bytes beyond the last row are dropped, so a run that overshoots the picture does
    // no harm.
    void put(uchar b)
    {
        if (done())
            return;
        row_[x_++] = b;
        if (x_ == row_.size())
            finishRow();
    }
    // Overwrites row_ whole, which would lose a row in progress; the unpackers therefore refuse
    // this token while midRow() is true.
    void repeatLastRow()
    {
        if (done() || !hasRow())
            return;
        row_ = last_;
        finishRow();
    }
private:
    // Needs y_ below the image height; put and repeatLastRow both test done() before they get
    // here.
    void finishRow()
    {
        QRgb* out = reinterpret_cast<QRgb*>(im_.scanLine(y_));
        for (int x = 0; x < im_.width(); ++x) {
            if (bits_ == 24)
                out[x] = qRgb(row_[size_t(3 * x)], row_[size_t(3 * x + 1)], row_[size_t(3 * x + 2)]);
            else
                out[x] = PaletteAt(pal_, PackedIndex(row_.data(), x, bits_));
        }
        // Kept after the pixels are written, as repeatLastRow copies packed bytes and not finished
        // pixels.
        last_ = row_;
        x_ = 0;
        ++y_;
    }
    QImage& im_;
    int bits_;
    const std::vector<QRgb>& pal_;
    std::vector<uchar> row_, last_;
    size_t x_ = 0;
    int y_ = 0;
};

// The top bit of a token tells a repeat from a literal, and a count of zero gives each a second
// meaning. 0x85 0xAA puts five bytes of 0xAA, 0x80 0x05 five bytes of 0xFF, 0x03 copies the next
// three bytes, and 0x00 0x02 repeats the row above twice.
bool UnpackWpg1(ByteReader& r, RowSink& sink)
{
    while (!sink.done()) {
        const int b = r.u8();
        if (!r.ok())
            return false;
        const int count = b & 0x7F;
        if (b & 0x80) {
            // With a zero count the value is fixed at 0xFF and the next byte is the run length, so
            // exactly one byte is read here or in the line below, not both.
            const int v = count ? r.u8() : 0xFF;
            const int n = count ? count : r.u8();
            for (int i = 0; i < n; ++i)
                sink.put(uchar(v));
        } else if (count) {
            for (int i = 0; i < count; ++i)
                sink.put(r.u8());
        } else {
            const int n = r.u8();
            // Whole rows can be repeated only from a row boundary and once a row exists to copy.
            if (sink.midRow() || !sink.hasRow())
                return false;
            for (int i = 0; i < n; ++i)
                sink.repeatLastRow();
        }
        // Catches a run whose operands ran past the data, even when its bytes happened to complete
        // the last row.
        if (!r.ok())
            return false;
    }
    return true;
}

// Works in samples of one to eight bytes. The sample size and the last sample read live across
// tokens, so the meaning of a run depends on the tokens before it.
bool UnpackWpg2(ByteReader& r, RowSink& sink)
{
    int sample = 1;
    uchar buf[8] = {};
    while (!sink.done()) {
        const int b = r.u8();
        if (!r.ok())
            return false;
        switch (b) {
        case 0x7D:                                  // sample size for the runs that follow
            sample = r.u8();
            // buf has eight bytes, so a larger sample would write past it; a size of zero would
            // also break i % sample below.
            if (sample < 1 || sample > 8)
                return false;
            break;
        case 0x7E:                                  // XOR with the row above: not written by anyone we know
            return false;
        case 0x7F:
        case 0xFF: {                                // runs of black or white samples
            // The stored count is one less than the real one: a byte of 4 with sample size 3 puts
            // 15 bytes.
            const int n = (r.u8() + 1) * sample;
            for (int i = 0; i < n; ++i)
                sink.put(b == 0x7F ? 0x00 : 0xFF);
            break;
        }
        case 0xFD: {                                // the last sample again
            const int n = r.u8() + 1;
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < sample; ++k)
                    sink.put(buf[k]);
            break;
        }
        case 0xFE: {                                // the row above again
            const int n = r.u8() + 1;
            if (sink.midRow() || !sink.hasRow())
                return false;
            for (int i = 0; i < n; ++i)
                sink.repeatLastRow();
            break;
        }
        default: {
            // The special tokens are taken out above, so b is 0x00-0x7C or 0x80-0xFC here and a
            // run has 1 to 125 samples.
            const int n = (b & 0x7F) + 1;
            if (b & 0x80) {
                for (int k = 0; k < sample; ++k)
                    buf[k] = r.u8();
                for (int i = 0; i < n; ++i)
                    for (int k = 0; k < sample; ++k)
                        sink.put(buf[k]);
            } else {
                for (int i = 0; i < n * sample; ++i) {
                    const uchar v = r.u8();
                    sink.put(v);
                    // Leaves the final sample of the literal in buf for a later 0xFD. Two samples
                    // of three bytes end with bytes four to six in it.
                    buf[i % sample] = v;
                }
            }
        }
        }
        if (!r.ok())
            return false;
    }
    return true;
}

// What a bitmap header says, plus the range of its pixel data as offsets into the whole file,
// filled in by Parse for Decode.
struct Bitmap {
    qint64 width = 0, height = 0;
    int bits = 0;
    // 0 is raw and 1 is run-length. WPG1 headers have no such field and keep the default.
    int compression = 1;
    qsizetype dataStart = 0, dataEnd = 0;
};

LoadResult Decode(const QByteArray& data, const Bitmap& bm, const std::vector<QRgb>& palette, bool wpg2)
{
    if (!SizeAllowed(bm.width, bm.height))
        return Fail(bm.width <= 0 || bm.height <= 0 ? LoadError::Corrupt : LoadError::TooLarge);
    auto im = NewImage(bm.width, bm.height);
    if (!im)
        return Fail(LoadError::TooLarge);
    // A local copy that lives as long as the sink, which holds a reference to it.
    const std::vector<QRgb> pal = palette.empty() ? DefaultPalette(bm.bits) : palette;
    RowSink sink(*im, bm.bits, pal);
    ByteReader r(reinterpret_cast<const uchar*>(data.constData()) + bm.dataStart, bm.dataEnd - bm.dataStart);
    bool ok;
    if (bm.compression == 0) {
        // The same rounding as RowSink uses, so raw rows and sink rows end on the same byte.
        const qint64 rowBytes = (bm.width * bm.bits + 7) / 8;
        for (qint64 i = 0; i < rowBytes * bm.height && r.ok(); ++i)
            sink.put(r.u8());
        ok = r.ok();
    } else {
        ok = wpg2 ? UnpackWpg2(r, sink) : UnpackWpg1(r, sink);
    }
    // Data that stops before the last row is an error, while bytes left over after it are ignored.
    if (!ok || !sink.done())
        return Fail(LoadError::Corrupt);
    LoadResult res;
    res.loaded.image = std::move(*im);
    res.loaded.bitsPerPixel = bm.bits;
    return res;
}

// Changes part of the palette in place: with start 250 and count 10, entries 250 to 255 are set
// and the last four colours are read but dropped. Entries outside the range keep their earlier or
// default colour.
void ReadPalette(ByteReader& r, std::vector<QRgb>& pal, bool wpg2)
{
    const int start = r.u16le(), count = r.u16le();
    if (pal.empty())
        pal = DefaultPalette(8);
    for (int i = 0; i < count && r.ok(); ++i) {
        const int red = r.u8(), green = r.u8(), blue = r.u8();
        // WPG2 colours have a fourth byte, which must be consumed to stay in step.
        if (wpg2)
            r.u8();
        if (start + i < 256)
            pal[size_t(start + i)] = qRgb(red, green, blue);
    }
}

// Finds the first bitmap record; sizeOnly stops at its header.
LoadResult Parse(const QByteArray& data, QSize* sizeOnly)
{
    ByteReader r(data);
    r.skip(4);
    const quint32 offset = r.u32le();
    r.skip(2);
    const int major = r.u8();
    r.skip(5);
    // The fields read so far make up the 16-byte header, so the records cannot begin before byte
    // 16.
    if (!r.ok() || offset < 16 || offset >= quint32(data.size()) || (major != 1 && major != 2))
        return Fail(LoadError::Corrupt);
    const bool wpg2 = major == 2;
    r.seek(qsizetype(offset));
    std::vector<QRgb> pal;
    // Every record moves the position forward by at least its header, so the loop ends with the data.
    while (r.ok() && !r.atEnd()) {
        if (wpg2)
            r.u8();                                 // record class
        const int type = r.u8();
        // The extension count is read to get past it; records are walked as a flat list.
        if (wpg2)
            ReadLength(r);                          // extension
        const quint32 length = ReadLength(r);
        // Tested before end is computed, so end never lies beyond the data.
        if (!r.ok() || length > quint32(r.remaining()))
            return Fail(LoadError::Corrupt);
        const qsizetype body = r.pos(), end = body + qsizetype(length);
        // Starts at the beginning of the file and not of the record, so rec.pos() can serve
        // directly as a file offset for dataStart, while the record's end still bounds it.
        ByteReader rec(reinterpret_cast<const uchar*>(data.constData()), end);
        rec.seek(body);
        Bitmap bm;
        bool isBitmap = false;
        if (!wpg2) {
            if (type == 0x10)
                break;
            if (type == 0x0E) {
                // Colour maps apply to the bitmap that follows them, and several maps add up in
                // pal.
                ReadPalette(rec, pal, false);
            } else if (type == 0x0B || type == 0x14) {
                if (type == 0x14)
                    rec.skip(10);                   // rotation and placement
                bm.width = rec.u16le();
                bm.height = rec.u16le();
                bm.bits = rec.u16le();
                rec.skip(4);
                isBitmap = true;
            }
        } else {
            if (type == 0x02)
                break;
            if (type == 0x0C) {
                ReadPalette(rec, pal, true);
            } else if (type == 0x0E) {
                bm.width = rec.u16le();
                bm.height = rec.u16le();
                const int depth = rec.u8();
                bm.compression = rec.u8();
                bm.bits = depth == 1 ? 1 : depth == 2 ? 2 : depth == 3 ? 4 : depth == 4 ? 8 : depth == 8 ? 24 : 0;
                // A depth or compression not known here leaves isBitmap false, and the search goes
                // on to the next record. In WPG1 an odd depth ends the load instead.
                isBitmap = bm.bits != 0 && bm.compression <= 1;
            }
        }
        if (isBitmap && rec.ok()) {
            if (!wpg2 && bm.bits != 1 && bm.bits != 2 && bm.bits != 4 && bm.bits != 8)
                return Fail(LoadError::Unsupported);
            if (sizeOnly) {
                *sizeOnly = QSize(int(std::min<qint64>(bm.width, 0x7FFFFFFF)), int(std::min<qint64>(bm.height, 0x7FFFFFFF)));
                return LoadResult{};
            }
            bm.dataStart = rec.pos();
            bm.dataEnd = end;
            return Decode(data, bm, pal, wpg2);
        }
        // Goes to the end given by the length, however much of the record was read.
        r.seek(end);
    }
    return Fail(LoadError::Unsupported);
}

LoadResult Load(const QByteArray& data, QSize) { return Parse(data, nullptr); }

// Uses the walk that loading uses, so both agree on which bitmap counts. A header with a zero side
// gives no size.
std::optional<QSize> ReadSize(const QByteArray& head)
{
    QSize s;
    if (!Parse(head, &s).ok() || !s.isValid() || s.isEmpty())
        return std::nullopt;
    return s;
}

// The inverse of ReadLength. 300 becomes 0xFF and the word 300; 70000 (0x11170) becomes 0xFF and
// the words 0x8001 and 0x1170.
void PutLength(QByteArray& a, qsizetype n)
{
    if (n < 0xFF) {
        Put8(a, int(n));
    } else if (n < 0x8000) {
        Put8(a, 0xFF);
        Put16(a, int(n));
    } else {
        Put8(a, 0xFF);
        Put16(a, int(0x8000 | (n >> 16)));
        Put16(a, int(n & 0xFFFF));
    }
}

QByteArray FileHeader(int major)
{
    QByteArray h("\xFFWPC", 4);
    // The header is 16 bytes long and the records follow it at once.
    Put32(h, 16);
    Put8(h, 1);                                      // WordPerfect
    Put8(h, 0x16);                                   // graphics file
    Put8(h, major);
    Put8(h, 0);
    Put16(h, 0);                                     // not encrypted
    Put16(h, 0);
    return h;
}

void Record1(QByteArray& out, int type, const QByteArray& body)
{
    Put8(out, type);
    PutLength(out, body.size());
    out.append(body);
}

// extension: how many of the following records belong to this one.
void Record2(QByteArray& out, int type, const QByteArray& body, int extension = 0)
{
    Put8(out, 0x0F);
    Put8(out, type);
    Put8(out, extension);
    PutLength(out, body.size());
    out.append(body);
}

// WPG1 runs within one row: repeats of 2 to 127 bytes, literals of 1 to 127.
void EncodeRow1(const uchar* p, int n, QByteArray& out)
{
    int i = 0;
    while (i < n) {
        int k = 1;
        // Stops at 127 because the count shares its byte with the repeat flag.
        while (i + k < n && k < 127 && p[i + k] == p[i])
            ++k;
        if (k >= 2) {
            Put8(out, 0x80 | k);
            Put8(out, p[i]);
            i += k;
            continue;
        }
        int j = i + 1;
        // The literal ends just before two equal bytes, leaving them to a repeat. A A B C C is
        // written as 0x82 A, 0x01 B, 0x82 C. As j starts at i + 1, the count is never 0, which
        // would be read as a row repeat.
        while (j < n && j - i < 127 && !(j + 1 < n && p[j] == p[j + 1]))
            ++j;
        Put8(out, j - i);
        out.append(reinterpret_cast<const char*>(p + i), j - i);
        i = j;
    }
}

// WPG2 runs of whole pixels (sample size 3): counts up to 125 keep clear of the token bytes 0x7D-0x7F, 0xFD-0xFF.
void EncodeRow2(const std::vector<quint32>& px, QByteArray& out)
{
    EncodePixelRuns(px, 125, out, [&](quint32 c) { Put8(out, qRed(c)); Put8(out, qGreen(c)); Put8(out, qBlue(c)); });
}

bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    const int w = argb.width(), h = argb.height();
    // Both sides are stored as 16-bit words.
    if (w > 65535 || h > 65535)
        return false;
    // 2 bits is not written: such a request is stored with 4.
    const int bits = o.bitsPerPixel <= 1 ? 1 : o.bitsPerPixel <= 4 ? 4 : o.bitsPerPixel <= 8 ? 8 : 24;
    // The picture is placed at 96 dots per inch, in the units each version speaks; where its
    // size would not fit the format's 16-bit coordinates, at a coarser unit or resolution.
    const int longest = std::max(w, h);
    QByteArray file;
    if (bits == 24) {
        file = FileHeader(2);
        // WPG2 declares its own units per inch: one unit a pixel, as long as 16 bits hold it.
        const int units = longest <= 32767 ? 96 : std::max(1, 96 * 32767 / longest);
        const int uw = int(qint64(w) * units / 96), uh = int(qint64(h) * units / 96);
        QByteArray start;
        Put16(start, units); Put16(start, units); Put8(start, 0);
        for (int rect = 0; rect < 2; ++rect) {           // the viewport, then the image
            Put16(start, 0); Put16(start, 0); Put16(start, uw); Put16(start, uh);
        }
        Record2(file, 0x01, start);
        // The bitmap object: no transformation, its rectangle, its resolution; the data follows.
        QByteArray place;
        Put16(place, 0);
        Put16(place, 0); Put16(place, 0); Put16(place, uw); Put16(place, uh);
        Put16(place, 96); Put16(place, 96);
        Record2(file, 0x1B, place, 1);
        QByteArray bm;
        // 8 is the depth code for 24 bits, and 1 selects run-length data.
        Put16(bm, w); Put16(bm, h); Put8(bm, 8); Put8(bm, 1);
        // Sets the sample size to three bytes ahead of the first run; it holds for the rows that
        // follow.
        Put8(bm, 0x7D); Put8(bm, 3);
        std::vector<quint32> px(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x)
                px[size_t(x)] = s[x];
            EncodeRow2(px, bm);
        }
        Record2(file, 0x0E, bm);
        Record2(file, 0x02, QByteArray());
        return WriteAll(out, file);
    }
    const QImage indexed = bits == 1 ? ToMono(argb) : ToIndexed(argb, bits == 4 ? 16 : 256);
    if (indexed.isNull())
        return false;
    file = FileHeader(1);
    // WPG1 speaks 1200ths of an inch in 16 bits: a large picture gets a higher resolution.
    const int dpi = std::max(96, int((qint64(longest) * 1200 + 65534) / 65535));
    QByteArray start;
    Put8(start, 1); Put8(start, 0);
    Put16(start, int(qint64(w) * 1200 / dpi)); Put16(start, int(qint64(h) * 1200 / dpi));
    Record1(file, 0x0F, start);
    const QList<QRgb> table = indexed.colorTable();
    QByteArray map;
    Put16(map, 0); Put16(map, int(table.size()));
    for (QRgb c : table) {
        Put8(map, qRed(c)); Put8(map, qGreen(c)); Put8(map, qBlue(c));
    }
    // The colour map has to precede the bitmap, as Parse uses just the maps it has met by then.
    Record1(file, 0x0E, map);
    QByteArray bm;
    Put16(bm, w); Put16(bm, h); Put16(bm, bits); Put16(bm, dpi); Put16(bm, dpi);
    const int rowBytes = (w * bits + 7) / 8;
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < h; ++y) {
        // The 4-bit and 1-bit cases OR their pixels in, so bits of the previous row must be
        // cleared first.
        std::fill(row.begin(), row.end(), 0);
        const uchar* s = indexed.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (bits == 8) row[size_t(x)] = s[x];
            else if (bits == 4) row[size_t(x >> 1)] |= uchar((s[x] & 15) << (4 - 4 * (x & 1)));
            else row[size_t(x >> 3)] |= uchar((s[x] & 1) << (7 - (x & 7)));
        }
        EncodeRow1(row.data(), rowBytes, bm);
    }
    // The longest length form holds 31 bits, so a larger body could not be described.
    if (bm.size() > 0x7FFFFFFF - 16)
        return false;
    Record1(file, 0x0B, bm);
    Record1(file, 0x10, QByteArray());
    return WriteAll(out, file);
}

} // namespace

// The codec is built on the first call, and later calls return the same object.
const Codec& WpgCodec()
{
    static const Codec c{"wpg", {"wpg"}, Sniff, Load, ReadSize, Save, {SaveFormat::Wpg}};
    return c;
}

} // namespace img::codec
