// JPEG through libjpeg-turbo: reduced-scale decoding for a fit, decoding straight into the image's rows,
// separate luminance and chrominance quantisation on save.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"
#include "imaging/codecs/JpegMetadata.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

namespace img::codec {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: we jump back to the
// setjmp in the function that owns the jpeg object, which then destroys it and fails cleanly.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings are tolerated (many cameras write stray bytes), except the one saying the data ran out:
// libjpeg would fill the rest with grey and call it a success.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(cinfo->err)->truncated = true;
}

void InitErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.truncated = false;
}

bool Sniff(const QByteArray& head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

// The largest of 1/8, 1/4, 1/2 whose result still covers the size the image will be shown at in the
// box: showing scale s = min(box/size) per axis, so any 1/d >= s keeps full detail on screen.
int ScaleDenominator(int w, int h, QSize fit)
{
    if (!fit.isValid() || fit.isEmpty() || w <= 0 || h <= 0)
        return 1;
    const double s = std::min(double(fit.width()) / w, double(fit.height()) / h);
    for (int d : {8, 4, 2})
        if (1.0 / d >= s)
            return d;
    return 1;
}

// The decoding state lives outside the function that calls setjmp, so nothing it needs after a
// longjmp is an automatic variable changed in between.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    QImage image;
    std::vector<uchar> cmykRow;
    int bits = 24;
    bool invertedCmyk = false;
    PhotoMetadata metadata;
    // Above 1, the picture is not kept: each band of decoded rows is folded into the average
    // of every factor x factor block (LevelOfRows), and image is that reduced level.
    int factor = 1;
    QImage band;
    std::vector<quint32> rb, ag;
};

// Folds decoded rows [y, y + n) of the full picture (held in band) into the reduced level:
// each level pixel the rounded mean of its block, two channels at a time in 16-bit lanes, the
// way ReduceImage averages a decoded picture (a side shorter than the factor repeats its last
// pixel, whole blocks only otherwise).
void LevelOfRows(Decoder& d, int y, int n, int fullW, int fullH)
{
    const int f = d.factor;
    int shift = 0;
    while ((1 << shift) < f * f)
        ++shift;
    const quint32 half = quint32(f * f / 2) * 0x10001u;
    const int w = d.image.width(), h = d.image.height();
    auto addRow = [&](const QRgb* row) {
        for (int x = 0; x < w; ++x) {
            quint32 a = 0, b = 0;
            for (int j = 0; j < f; ++j) {
                const QRgb p = row[std::min(x * f + j, fullW - 1)];
                a += p & 0xFF00FFu;
                b += (p >> 8) & 0xFF00FFu;
            }
            d.rb[size_t(x)] += a;
            d.ag[size_t(x)] += b;
        }
    };
    auto emitRow = [&](int outY) {
        QRgb* o = reinterpret_cast<QRgb*>(d.image.scanLine(outY));
        for (int x = 0; x < w; ++x) {
            o[x] = QRgb(((d.rb[size_t(x)] >> shift) & 0xFF00FFu) | (((d.ag[size_t(x)] >> shift) & 0xFF00FFu) << 8));
            d.rb[size_t(x)] = half;
            d.ag[size_t(x)] = half;
        }
    };
    for (int i = 0; i < n; ++i) {
        const int sy = y + i;
        if (sy / f >= h)
            return;
        const QRgb* row = reinterpret_cast<const QRgb*>(d.band.constScanLine(i));
        addRow(row);
        if (sy % f == f - 1) {
            emitRow(sy / f);
        } else if (sy == fullH - 1) {
            for (int k = sy % f + 1; k < f; ++k)
                addRow(row);
            emitRow(sy / f);
        }
    }
}

bool Decode(Decoder& d, const QByteArray& data, QSize fit, LoadError& error)
{
    jpeg_decompress_struct& cinfo = d.cinfo;
    cinfo.err = &d.err.pub;
    InitErrors(d.err);
    if (setjmp(d.err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        d.image = QImage();
        error = LoadError::Corrupt;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    KeepMetadataMarkers(&cinfo);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        error = LoadError::Corrupt;
        return false;
    }
    d.metadata = MetadataOfMarkers(&cinfo);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        error = LoadError::TooLarge;
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    d.bits = cmyk ? 32 : cinfo.num_components == 1 ? 8 : 24;
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(ScaleDenominator(int(cinfo.image_width), int(cinfo.image_height), fit));
    if (cinfo.scale_denom > 1) {
        // A reduced decode is shown scaled down further; the merged upsampler (no chroma smoothing)
        // costs less and the difference does not survive the display scaling.
        cinfo.do_fancy_upsampling = FALSE;
    }
    // BGRA in memory is QImage's ARGB32 on a little-endian machine; libjpeg-turbo fills alpha with 0xFF.
    cinfo.out_color_space = cmyk ? JCS_CMYK : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB);
    jpeg_start_decompress(&cinfo);
    const int fullW = int(cinfo.output_width), fullH = int(cinfo.output_height);
    constexpr int kBandRows = 16;
    if (SizeAllowed(cinfo.output_width, cinfo.output_height)) {
        if (d.factor > 1) {
            d.image = AllocateArgb32(std::max(1, fullW / d.factor), std::max(1, fullH / d.factor));
            d.band = AllocateArgb32(fullW, kBandRows);
            const quint32 half = quint32(d.factor * d.factor / 2) * 0x10001u;
            d.rb.assign(size_t(d.image.width()), half);
            d.ag.assign(size_t(d.image.width()), half);
            if (d.band.isNull())
                d.image = QImage();
        } else {
            d.image = AllocateArgb32(fullW, fullH);
        }
    }
    if (d.image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        error = LoadError::TooLarge;
        return false;
    }
    // Row y of the full picture, whose decode starts at row `from`: in the picture itself, or
    // in the band, which holds the rows of one read.
    auto rowOf = [&d](int y, int from) { return d.factor > 1 ? d.band.scanLine(y - from) : d.image.scanLine(y); };
    d.invertedCmyk = cinfo.saw_Adobe_marker;
    if (cmyk)
        d.cmykRow.resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (DecodeStopAsked()) {
            jpeg_destroy_decompress(&cinfo);
            d.image = QImage();
            error = LoadError::Corrupt;
            return false;
        }
        const int y = int(cinfo.output_scanline);
        int decoded = 1;
        if (cmyk) {
            JSAMPROW row = d.cmykRow.data();
            jpeg_read_scanlines(&cinfo, &row, 1);
            // Adobe writes CMYK inverted; with inverted values, c * k / 255 is the channel.
            QRgb* out = reinterpret_cast<QRgb*>(rowOf(y, y));
            const uchar* p = d.cmykRow.data();
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, p += 4) {
                const int c = d.invertedCmyk ? p[0] : 255 - p[0], m = d.invertedCmyk ? p[1] : 255 - p[1];
                const int yy = d.invertedCmyk ? p[2] : 255 - p[2], k = d.invertedCmyk ? p[3] : 255 - p[3];
                out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
            }
        } else {
            // Several rows per call: libjpeg hands out a whole iMCU row at once when allowed.
            JSAMPROW rows[kBandRows];
            const int n = std::min<int>(kBandRows, int(cinfo.output_height) - y);
            for (int i = 0; i < n; ++i)
                rows[i] = rowOf(y + i, y);
            decoded = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n)));
        }
        if (d.factor > 1)
            LevelOfRows(d, y, decoded, fullW, fullH);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (d.err.truncated) {
        d.image = QImage();
        error = LoadError::Corrupt;
        return false;
    }
    return true;
}

// The Orientation tag (0x0112) of the EXIF block in an APP1 segment before the first scan;
// 1 (as stored) when there is none or the block is damaged.
int ExifOrientation(const QByteArray& data)
{
    ByteReader r(data);
    if (r.u16be() != 0xFFD8)
        return 1;
    while (r.ok() && !r.atEnd()) {
        if (r.u8() != 0xFF)
            return 1;
        int marker = r.u8();
        while (marker == 0xFF && r.ok())
            marker = r.u8();
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xDA || marker == 0xD9)
            return 1;
        const int len = r.u16be();
        if (!r.ok() || len < 2)
            return 1;
        const qsizetype start = r.pos(), end = start + len - 2;
        // Every read of the block stays inside the segment, and the segment inside the data.
        if (end > data.size())
            return 1;
        if (marker == 0xE1 && len >= 2 + 6 + 8 && std::memcmp(data.constData() + start, "Exif\0\0", 6) == 0) {
            const qsizetype tiff = start + 6;
            ByteReader t(reinterpret_cast<const uchar*>(data.constData()) + tiff, end - tiff);
            const quint16 order = t.u16be();
            if (order != 0x4949 && order != 0x4D4D)
                return 1;
            const bool le = order == 0x4949;
            auto u16 = [&] { return le ? t.u16le() : t.u16be(); };
            auto u32 = [&] { return le ? t.u32le() : t.u32be(); };
            if (u16() != 42)
                return 1;
            t.seek(qsizetype(u32()));
            const int count = u16();
            for (int i = 0; i < count && t.ok(); ++i) {
                const quint16 tag = u16(), type = u16();
                u32();
                const quint16 value = u16();
                u16();
                if (tag == 0x0112 && type == 3 && t.ok())
                    return value >= 1 && value <= 8 ? value : 1;
            }
            return 1;
        }
        r.skip(len - 2);
    }
    return 1;
}

LoadResult Load(const QByteArray& data, QSize fit)
{
    auto holder = std::make_unique<Decoder>();
    Decoder& d = *holder;
    LoadError error = LoadError::None;
    const int orientation = ExifOrientation(data);
    // The box to cover is met by the upright picture: a picture stored on its side covers it transposed.
    if (!Decode(d, data, OrientationSwapsSides(orientation) ? fit.transposed() : fit, error))
        return Fail(error);
    LoadResult r;
    // A phone held upright stores the picture on its side and says so in the tag.
    r.loaded.image = ApplyOrientation(std::move(d.image), orientation);
    r.loaded.bitsPerPixel = d.bits;
    r.loaded.hasAlpha = false;
    r.loaded.metadata = std::move(d.metadata);
    return r;
}

// The reduced level ReduceImage would make of the decoded picture (factor a power of two, at
// most 16), the full picture never held. A picture to be turned upright is left to Load.
LoadResult LoadLevel(const QByteArray& data, int factor)
{
    if (factor < 2 || factor > 16 || (factor & (factor - 1)) != 0 || ExifOrientation(data) != 1)
        return Fail(LoadError::Unsupported);
    auto holder = std::make_unique<Decoder>();
    Decoder& d = *holder;
    d.factor = factor;
    LoadError error = LoadError::None;
    if (!Decode(d, data, QSize(), error))
        return Fail(error);
    LoadResult r;
    r.loaded.image = std::move(d.image);
    r.loaded.bitsPerPixel = d.bits;
    r.loaded.hasAlpha = false;
    return r;
}

// Start-of-frame markers carry the size; no decoder needed.
std::optional<QSize> ReadSize(const QByteArray& head)
{
    ByteReader r(head);
    if (r.u16be() != 0xFFD8)
        return std::nullopt;
    while (r.ok() && !r.atEnd()) {
        if (r.u8() != 0xFF)
            return std::nullopt;
        int marker = r.u8();
        while (marker == 0xFF && r.ok())
            marker = r.u8();
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const int len = r.u16be();
        if (!r.ok() || len < 2)
            return std::nullopt;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            r.u8();
            const int h = r.u16be(), w = r.u16be();
            if (!r.ok() || w == 0 || h == 0)
                return std::nullopt;
            return OrientationSwapsSides(ExifOrientation(head)) ? QSize(h, w) : QSize(w, h);
        }
        r.skip(len - 2);
    }
    return std::nullopt;
}

// The base tables of the JPEG standard (Annex K), which the factors scale.
const unsigned int kLuminance[64] = {
    16, 11, 10, 16, 24, 40, 51, 61,     12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,     14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,   24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const unsigned int kChrominance[64] = {
    17, 18, 24, 47, 99, 99, 99, 99,     18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,     47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,     99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,     99, 99, 99, 99, 99, 99, 99, 99};

// A save factor is a loss level: 0 best, larger worse. It maps to a libjpeg quality of 100 - factor
// (clamped to 1..100), and that quality to the usual percentage scale of the base table
// (quality 50 = the table as is, 87 = 26 %). The luminance factor scales only the luminance table
// and the chrominance factor only the chrominance table, so the program's 13/13 writes quality 87.
int ScaleForFactor(int factor)
{
    const int quality = std::clamp(100 - factor, 1, 100);
    return jpeg_quality_scaling(quality);
}

struct DeviceDestination {
    jpeg_destination_mgr pub;
    QIODevice* dev;
    bool failed;
    JOCTET buffer[65536];
};

void DestInit(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
}

boolean DestEmpty(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    if (d->dev->write(reinterpret_cast<const char*>(d->buffer), sizeof d->buffer) != qint64(sizeof d->buffer))
        d->failed = true;
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void DestTerm(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    const qint64 n = qint64(sizeof d->buffer - d->pub.free_in_buffer);
    if (n > 0 && d->dev->write(reinterpret_cast<const char*>(d->buffer), n) != n)
        d->failed = true;
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    DeviceDestination dest{};
    std::vector<uchar> row;
    JpegMarkers markers;
};

bool Encode(Encoder& e, const QImage& argb, QIODevice& out, const SaveOptions& o)
{
    jpeg_compress_struct& cinfo = e.cinfo;
    cinfo.err = &e.err.pub;
    InitErrors(e.err);
    if (setjmp(e.err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    e.dest.dev = &out;
    e.dest.failed = false;
    e.dest.pub.init_destination = DestInit;
    e.dest.pub.empty_output_buffer = DestEmpty;
    e.dest.pub.term_destination = DestTerm;
    cinfo.dest = &e.dest.pub;
    cinfo.image_width = JDIMENSION(argb.width());
    cinfo.image_height = JDIMENSION(argb.height());
    // A low depth asks for grey only when the picture is grey: a palette image keeps its colours.
    const bool gray = o.bitsPerPixel <= 8 && IsGrey(argb);
    e.markers = MetadataMarkers(o.metadata, argb.size(), gray);
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_add_quant_table(&cinfo, 0, kLuminance, ScaleForFactor(o.jpegLumFactor), TRUE);
    jpeg_add_quant_table(&cinfo, 1, kChrominance, ScaleForFactor(o.jpegChromFactor), TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    WriteMarkers(&cinfo, e.markers);
    e.row.resize(size_t(argb.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const QRgb* s = reinterpret_cast<const QRgb*>(argb.constScanLine(int(cinfo.next_scanline)));
        uchar* d = e.row.data();
        for (int x = 0; x < argb.width(); ++x) {
            if (gray) {
                d[x] = uchar(Gray(s[x]));
            } else {
                d[3 * x] = uchar(qRed(s[x])); d[3 * x + 1] = uchar(qGreen(s[x])); d[3 * x + 2] = uchar(qBlue(s[x]));
            }
        }
        JSAMPROW rowp = d;
        jpeg_write_scanlines(&cinfo, &rowp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return !e.dest.failed;
}

bool Save(const QImage& argb, QIODevice& out, SaveFormat, const SaveOptions& o)
{
    if (argb.width() > 65500 || argb.height() > 65500)
        return false;
    auto e = std::make_unique<Encoder>();
    return Encode(*e, argb, out, o);
}

} // namespace

const Codec& JpegCodec()
{
    static const Codec c = [] {
        Codec k{"jpeg", {"jpg", "jpeg", "jpe", "jif", "jfif"}, Sniff, Load, ReadSize, Save, {SaveFormat::Jpg}};
        k.unlistedExtensions = {"jfif"};
        k.loadLevel = LoadLevel;
        return k;
    }();
    return c;
}

} // namespace img::codec
