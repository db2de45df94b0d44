#pragma once
// What a photo carries besides its pixels: the camera's EXIF block, the colour profile, the XMP
// packet and PNG's text chunks. Read by the codecs, kept with the picture through its edits and
// written back by the writers whose format can hold them.

#include <QByteArray>

#include <vector>

namespace img {

struct PhotoMetadata {
    // A PNG text chunk as it was stored: tEXt and zTXt hold Latin-1, iTXt UTF-8 with a language.
    struct Text {
        enum class Kind { Plain, Compressed, International, InternationalCompressed };
        Kind kind = Kind::Plain;
        QByteArray keyword;            // Latin-1, 1 to 79 characters
        QByteArray text;
        QByteArray language;           // iTXt only
        QByteArray translatedKeyword;  // iTXt only, UTF-8
        friend bool operator==(const Text&, const Text&) = default;
    };

    // The EXIF block as TIFF bytes ("II*\0" or "MM\0*" first), without JPEG's "Exif\0\0"
    // header; rewritten for the new pixels on every save (ExifBlock.h).
    QByteArray exif;
    // The whole ICC profile.
    QByteArray icc;
    // The XMP packet (UTF-8 XML).
    QByteArray xmp;
    std::vector<Text> texts;

    bool isEmpty() const { return exif.isEmpty() && icc.isEmpty() && xmp.isEmpty() && texts.empty(); }
    friend bool operator==(const PhotoMetadata&, const PhotoMetadata&) = default;
};

// PNG's keyword for an iTXt chunk that holds the XMP packet.
inline constexpr char kXmpPngKeyword[] = "XML:com.adobe.xmp";

// Whether an ICC profile is whole (its size field matches) and describes pictures of that kind:
// grey profiles for grey pixels, RGB ones for colour pixels. A CMYK source's profile fits none of
// our writers, which write RGB or grey.
bool IccProfileFits(const QByteArray& icc, bool greyPixels);

} // namespace img
