#pragma once
// GIF files written by the tests with giflib: a logical screen, one frame placed on it, a
// small palette and, when asked, a transparent colour. The test programs that include this
// link giflib through the imaging library.
#include <QByteArray>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

#include <gif_lib.h>

namespace zt {

inline int AppendGifBytes(GifFileType *gif, const GifByteType *data, int n)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), n);
    return n;
}

// index(x, y) gives the palette index of each frame pixel (frame coordinates); transparent
// is the index drawn as nothing, -1 for none.
inline QByteArray GifBytes(QSize screen, QRect frame, const std::vector<GifColorType> &palette,
                           const std::function<int(int, int)> &index, int transparent = -1)
{
    QByteArray out;
    int err = 0;
    GifFileType *gif = EGifOpen(&out, AppendGifBytes, &err);
    if (!gif)
        return out;
    int bits = 1;
    while ((1 << bits) < int(palette.size()))
        ++bits;
    std::vector<GifColorType> colours = palette;
    colours.resize(size_t(1) << bits, GifColorType{0, 0, 0});
    ColorMapObject *map = GifMakeMapObject(int(colours.size()), colours.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screen.width(), screen.height(), bits, 0, map);
    if (transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    }
    EGifPutImageDesc(gif, frame.left(), frame.top(), frame.width(), frame.height(), false, nullptr);
    std::vector<GifPixelType> line(size_t(frame.width()));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            line[size_t(x)] = GifPixelType(index(x, y));
        EGifPutLine(gif, line.data(), frame.width());
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace zt
