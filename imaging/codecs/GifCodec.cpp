// GIF through giflib: the first frame on the logical screen, its transparent colour kept as alpha,
// the screen it does not cover transparent. A few bytes may declare a screen of 14000 x 14000
// around one pixel: the screen is the shown picture itself, built once and drawn into, and one
// beyond the pixel limit is refused.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"

#include <gif_lib.h>

namespace img::codec {

namespace {

bool Sniff(const QByteArray& head) { return head.startsWith("GIF87a") || head.startsWith("GIF89a"); }

struct Memory {
    const uchar* data;
    qsizetype size;
    qsizetype pos;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int n)
{
    auto* m = static_cast<Memory*>(gif->UserData);
    const qsizetype k = std::max<qsizetype>(0, std::min<qsizetype>(n, m->size - m->pos));
    std::memcpy(out, m->data + m->pos, size_t(k));
    m->pos += k;
    return int(k);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser() { if (gif) { int e = 0; DGifCloseFile(gif, &e); } }
};

LoadResult Load(const QByteArray& data, QSize)
{
    Memory m{reinterpret_cast<const uchar*>(data.constData()), data.size(), 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&m, ReadMemory, &err);
    if (!gif)
        return Fail(LoadError::Corrupt);
    GifCloser closer{gif};
    int transparent = -1;
    // A file is a list of records; each record consumes input, so the loop ends with the data.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return Fail(LoadError::Corrupt);
        if (type == TERMINATE_RECORD_TYPE)
            return Fail(LoadError::Corrupt);
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return Fail(LoadError::Corrupt);
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return Fail(LoadError::Corrupt);
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return Fail(LoadError::Corrupt);
        const GifImageDesc& d = gif->Image;
        const qint64 fw = d.Width, fh = d.Height, left = d.Left, top = d.Top;
        if (!SizeAllowed(fw, fh))
            return Fail(fw <= 0 || fh <= 0 ? LoadError::Corrupt : LoadError::TooLarge);
        // A screen too small for the frame (broken writers) grows to hold it.
        const qint64 sw = std::max<qint64>(gif->SWidth, left + fw), sh = std::max<qint64>(gif->SHeight, top + fh);
        if (!SizeAllowed(sw, sh))
            return Fail(LoadError::TooLarge);
        const bool covers = left == 0 && top == 0 && fw == sw && fh == sh;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        std::vector<QRgb> pal;
        if (map && map->Colors)
            for (int i = 0; i < map->ColorCount; ++i)
                pal.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
        auto im = NewImage(sw, sh);
        if (!im)
            return Fail(LoadError::TooLarge);
        if (!covers)
            im->fill(Qt::transparent);
        std::vector<GifPixelType> line(static_cast<size_t>(fw));
        // Interlaced frames arrive in four passes of rows.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int p = 0; p < passes; ++p) {
            for (qint64 y = d.Interlace ? kStart[p] : 0; y < fh; y += d.Interlace ? kStep[p] : 1) {
                if (DGifGetLine(gif, line.data(), int(fw)) == GIF_ERROR)
                    return Fail(LoadError::Corrupt);
                QRgb* row = reinterpret_cast<QRgb*>(im->scanLine(int(top + y))) + left;
                for (qint64 x = 0; x < fw; ++x) {
                    const int c = line[size_t(x)];
                    row[x] = c == transparent ? qRgba(0, 0, 0, 0) : PaletteAt(pal, unsigned(c));
                }
            }
        }
        LoadResult r;
        r.loaded.image = std::move(*im);
        int bits = 1;
        while ((1 << bits) < int(pal.size()) && bits < 8)
            ++bits;
        r.loaded.bitsPerPixel = bits <= 1 ? 1 : bits <= 4 ? 4 : 8;
        r.loaded.hasAlpha = transparent >= 0 || !covers;
        return r;
    }
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    ByteReader r(head);
    r.skip(6);
    const int w = r.u16le(), h = r.u16le();
    if (!r.ok() || w == 0 || h == 0)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace

const Codec& GifCodec()
{
    static const Codec c = [] {
        Codec g{"gif", {"gif"}, Sniff, Load, ReadSize, nullptr, {}};
        g.pictureBoxExtensions = {"gif"};
        return g;
    }();
    return c;
}

} // namespace img::codec
