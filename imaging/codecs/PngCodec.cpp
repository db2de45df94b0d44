// PNG through libpng, read and written straight from and into the image's rows.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"
#include "imaging/codecs/PngMetadata.h"

#include <csetjmp>
#include <memory>

#include <png.h>

namespace img::codec {

namespace {

// png_sig_cmp returns 0 on a match and reads all 8 bytes, so the length is tested first.
bool Sniff(const QByteArray& head)
{
    return head.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
}

// libpng requires that an error handler never returns; this one lands in the setjmp of Decode or
// Encode, whichever is running.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct MemorySource {
    const uchar* data;
    size_t size;
    size_t pos;
};

// Delivers exactly n bytes or raises an error, as libpng has no notion of a short read. pos never
// passes size, so the subtraction cannot wrap.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t n)
{
    auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (n > src->size - src->pos)
        png_error(png, "truncated");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// What survives a longjmp out of libpng lives here, not in automatics of the function with setjmp.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemorySource src{};
    QImage image;
    std::vector<png_bytep> rows;
    int bits = 24;
    bool alpha = false;
    PhotoMetadata metadata;
    // Runs on every way out of Load, after a longjmp too, which is why Decode returns early
    // without cleaning up.
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Sets error only when the size is the reason; for other failures the caller's initial value
// stands.
bool Decode(Reader& r, LoadError& error)
{
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!r.png)
        return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return false;
    // Errors raised by the libpng calls below arrive here, even one after the last row, and the
    // partly filled image is dropped.
    if (setjmp(png_jmpbuf(r.png))) {
        r.image = QImage();
        return false;
    }
    png_set_read_fn(r.png, &r.src, ReadFromMemory);
    // Text and other ancillary chunks are bounded so a hostile file cannot make libpng hoard memory.
    png_set_chunk_malloc_max(r.png, 8 * 1024 * 1024);
    // Lifts libpng's own default limit on width and height to the format's maximum, leaving the
    // decision to SizeAllowed.
    png_set_user_limits(r.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(r.png, r.info);
    const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (!SizeAllowed(w, h)) {
        error = LoadError::TooLarge;
        return false;
    }
    const int depth = png_get_bit_depth(r.png, r.info);
    const int type = png_get_color_type(r.png, r.info);
    const int channels = png_get_channels(r.png, r.info);
    const bool trns = png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    r.alpha = (type & PNG_COLOR_MASK_ALPHA) || trns;
    // Describes the file, not the converted rows: a 4-bit palette gives 4, 16-bit grey 16, grey
    // with alpha 2 * 8 = 16, 16-bit RGBA 4 * 8 = 32.
    r.bits = type == PNG_COLOR_TYPE_PALETTE ? depth
           : type == PNG_COLOR_TYPE_GRAY ? std::min(depth, 16)
           : std::min(channels * std::min(depth, 8), 32);
    // From here on the transforms bring every colour type to four 8-bit channels, the layout of
    // Format_ARGB32.
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(r.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(r.png);
    if (trns)
        png_set_tRNS_to_alpha(r.png);
    if (depth == 16)
        png_set_strip_16(r.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(r.png);
    // ARGB32 lies in memory as B, G, R, A on little-endian machines and A, R, G, B on big-endian
    // ones. The filler gives opaque pictures an alpha of 0xFF; pictures with alpha of their own
    // keep it.
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(r.png);
        png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(r.png);
        png_set_filler(r.png, 0xFF, PNG_FILLER_BEFORE);
    }
    // Has to precede png_read_update_info. An interlaced picture is built in seven passes over the
    // same rows, so png_read_image needs all row pointers at once.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // libpng writes straight into the scan lines, so any other row length would overrun or
    // misplace pixels.
    if (png_get_rowbytes(r.png, r.info) != size_t(w) * 4)
        return false;
    r.image = QImage(int(w), int(h), QImage::Format_ARGB32);
    if (r.image.isNull()) {
        error = LoadError::TooLarge;
        return false;
    }
    r.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        r.rows[y] = r.image.scanLine(int(y));
    png_read_image(r.png, r.rows.data());
    // Texts and EXIF may come after the pixels too.
    png_read_end(r.png, r.info);
    r.metadata = MetadataOfPng(r.png, r.info);
    return true;
}

std::optional<QSize> ReadSize(const QByteArray& head);

// Decodes at full size whatever box is asked for. If ReadSize cannot tell the size, Decode still
// checks it.
LoadResult Load(const QByteArray& data, QSize)
{
    // The header alone decides a refusal for size, before libpng reads further chunks.
    if (const auto s = ReadSize(data); s && !SizeAllowed(s->width(), s->height()))
        return Fail(LoadError::TooLarge);
    auto r = std::make_unique<Reader>();
    r->src = {reinterpret_cast<const uchar*>(data.constData()), size_t(data.size()), 0};
    LoadError error = LoadError::Corrupt;
    if (!Decode(*r, error))
        return Fail(error);
    LoadResult res;
    res.loaded.image = std::move(r->image);
    res.loaded.bitsPerPixel = r->bits;
    res.loaded.hasAlpha = r->alpha;
    res.loaded.metadata = std::move(r->metadata);
    return res;
}

// Needs only the first 24 bytes: signature (8), chunk length (4), the type at offset 12, then
// width at 16 and height at 20. The upper bound is PNG's own and keeps the casts to int in range.
std::optional<QSize> ReadSize(const QByteArray& head)
{
    ByteReader r(head);
    r.skip(8 + 4);
    if (!r.ok() || head.mid(12, 4) != "IHDR")
        return std::nullopt;
    r.skip(4);
    const quint32 w = r.u32be(), h = r.u32be();
    if (!r.ok() || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return std::nullopt;
    return QSize(int(w), int(h));
}

// A short write becomes a libpng error, which jumps to Encode's setjmp and makes the save fail.
void WriteToDevice(png_structp png, png_bytep data, png_size_t n)
{
    auto* dev = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (dev->write(reinterpret_cast<const char*>(data), qint64(n)) != qint64(n))
        png_error(png, "write failed");
}

// Deliberately empty rather than null: given a null flush function, libpng would fall back to its
// default, which treats the io pointer as a FILE.
void FlushDevice(png_structp) {}

// Held by Save on the heap, so the buffers and libpng structures outlive a longjmp and are
// released by the destructor.
struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    QImage indexed;
    std::vector<png_color> palette;
    std::vector<uchar> row;
    PngChunks chunks;
    ~Writer() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Expects bits to be 1, 8, 24 or 32, as Save produces; 1 and 8 write a palette picture, the others
// write the channels directly.
bool Encode(Writer& wr, const QImage& argb, QIODevice& out, int bits, const PhotoMetadata& metadata)
{
    wr.chunks = PngChunksFor(metadata, argb.size());
    wr.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!wr.png)
        return false;
    wr.info = png_create_info_struct(wr.png);
    if (!wr.info)
        return false;
    if (setjmp(png_jmpbuf(wr.png)))
        return false;
    png_set_write_fn(wr.png, &out, WriteToDevice, FlushDevice);
    // A colour profile libpng finds fault with is left out with a warning, not a failed save.
    png_set_benign_errors(wr.png, 1);
    const int w = argb.width(), h = argb.height();
    if (bits <= 8) {
        wr.indexed = bits == 1 ? ToMono(argb) : ToIndexed(argb, 256);
        if (wr.indexed.isNull())
            return false;
        for (QRgb c : wr.indexed.colorTable())
            wr.palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        png_set_IHDR(wr.png, wr.info, png_uint_32(w), png_uint_32(h), bits == 1 ? 1 : 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(wr.png, wr.info, wr.palette.data(), int(wr.palette.size()));
    } else {
        png_set_IHDR(wr.png, wr.info, png_uint_32(w), png_uint_32(h), 8,
                     bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    // Has to come before png_write_info, which writes out what the info structure holds at that
    // moment.
    SetPngChunks(wr.png, wr.info, wr.chunks);
    png_write_info(wr.png, wr.info);
    // With packing on, libpng takes one palette index per byte and packs eight into each byte
    // written.
    if (bits == 1)
        png_set_packing(wr.png);
    // Four bytes a pixel suit the widest case; at 24 bits only the first three quarters are used.
    wr.row.resize(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        if (bits <= 8) {
            png_write_row(wr.png, wr.indexed.constScanLine(y));
            continue;
        }
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* d = wr.row.data();
        // Channels are taken out by value, so the R, G, B, A order holds on either byte order and
        // needs no swap transform.
        for (int x = 0; x < w; ++x) {
            *d++ = uchar(qRed(s[x])); *d++ = uchar(qGreen(s[x])); *d++ = uchar(qBlue(s[x]));
            if (bits == 32)
                *d++ = uchar(qAlpha(s[x]));
        }
        png_write_row(wr.png, wr.row.data());
    }
    // Every chunk went before the pixels; libpng 1.6 would write eXIf again after them.
    png_write_end(wr.png, nullptr);
    return true;
}

// Rounds the wanted depth up to one Encode can write: 1 or less gives 1, 4 gives 8, 16 gives 24,
// 25 and more give 32. Only a result of 24 is raised for transparency; a palette depth stays as
// asked.
bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    // 24 is the program's default; an image with transparency keeps it rather than losing it to a default.
    int bits = o.bitsPerPixel <= 8 ? (o.bitsPerPixel <= 1 ? 1 : 8) : o.bitsPerPixel > 24 ? 32 : 24;
    if (bits == 24 && !IsOpaque(argb))
        bits = 32;
    auto wr = std::make_unique<Writer>();
    return Encode(*wr, argb, out, bits, o.metadata);
}

} // namespace

const Codec& PngCodec()
{
    static const Codec c{"png", {"png"}, Sniff, Load, ReadSize, Save, {SaveFormat::Png}, 24};
    return c;
}

} // namespace img::codec
