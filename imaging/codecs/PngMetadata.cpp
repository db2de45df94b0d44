/*
 * Moves a photo's metadata between libpng's info struct and PhotoMetadata in both directions.
 * Reading copies the profile, the EXIF block and the texts out of the info struct, and takes the
 * first XMP packet out of the texts into its own field. Saving has two steps: PngChunksFor settles
 * what is written and owns the bytes, then SetPngChunks hands them to libpng through an array that
 * points into those bytes. CompressionOf undoes the mapping made while reading, so a text goes
 * back into the same kind of chunk.
 */
#include "imaging/codecs/PngMetadata.h"

#include "imaging/codecs/ExifBlock.h"
#include "imaging/codecs/XmpPacket.h"

#include <algorithm>

namespace img::codec {

namespace {

using Kind = PhotoMetadata::Text::Kind;

// The length is given because the literal ends in two NUL bytes, which a plain C string conversion
// would drop.
const QByteArray kExifHeader("Exif\0\0", 6);

// Copies up to the terminating NUL, so the result does not depend on libpng's memory.
QByteArray Bytes(const char* s) { return s ? QByteArray(s) : QByteArray(); }

// libpng mends a keyword (blanks for what is not printable Latin-1) and refuses one that
// comes out empty or longer than 79.
bool KeywordAccepted(const QByteArray& k)
{
    // One character that survives mending is enough: "A\n" passes, while a keyword of blanks only,
    // or an empty one, fails.
    return k.size() <= 79 && std::any_of(k.begin(), k.end(), [](char c) {
        const uchar u = uchar(c);
        return (u > 32 && u < 127) || u > 160;
    });
}

int CompressionOf(Kind k)
{
    switch (k) {
    case Kind::Plain: return PNG_TEXT_COMPRESSION_NONE;
    case Kind::Compressed: return PNG_TEXT_COMPRESSION_zTXt;
    case Kind::International: return PNG_ITXT_COMPRESSION_NONE;
    case Kind::InternationalCompressed: return PNG_ITXT_COMPRESSION_zTXt;
    }
    return PNG_TEXT_COMPRESSION_NONE;
}

} // namespace

PhotoMetadata MetadataOfPng(png_structp png, png_infop info)
{
    PhotoMetadata m;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile)
        m.icc = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) && exif) {
        m.exif = QByteArray(reinterpret_cast<const char*>(exif), qsizetype(exifLength));
        // Some writers keep JPEG's header in front of the block.
        if (m.exif.startsWith(kExifHeader))
            m.exif.remove(0, kExifHeader.size());
    }
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    // With no text chunks both values keep their initial null and zero, so the loop does not run.
    for (int i = 0; i < count && texts; ++i) {
        const png_text& t = texts[i];
        PhotoMetadata::Text x;
        switch (t.compression) {
        case PNG_TEXT_COMPRESSION_zTXt: x.kind = Kind::Compressed; break;
        case PNG_ITXT_COMPRESSION_NONE: x.kind = Kind::International; break;
        case PNG_ITXT_COMPRESSION_zTXt: x.kind = Kind::InternationalCompressed; break;
        default: x.kind = Kind::Plain; break;
        }
        const bool international = x.kind == Kind::International || x.kind == Kind::InternationalCompressed;
        x.keyword = Bytes(t.key);
        // libpng reports the length of an iTXt text in itxt_length and leaves text_length at zero,
        // so the kind has to be settled first.
        x.text = t.text ? QByteArray(t.text, qsizetype(international ? t.itxt_length : t.text_length)) : QByteArray();
        if (international) {
            x.language = Bytes(t.lang);
            x.translatedKeyword = Bytes(t.lang_key);
        }
        // Only the first packet becomes m.xmp; a later one stays among the texts, and PngChunksFor
        // drops it by its keyword.
        if (international && x.keyword == kXmpPngKeyword && m.xmp.isEmpty())
            m.xmp = x.text;
        else
            m.texts.push_back(std::move(x));
    }
    return m;
}

PngChunks PngChunksFor(const PhotoMetadata& metadata, QSize size)
{
    PngChunks c;
    c.exif = ExifForSaving(metadata.exif, size);
    if (IccProfileFits(metadata.icc, false))
        c.icc = metadata.icc;
    for (const PhotoMetadata::Text& t : metadata.texts)
        if (KeywordAccepted(t.keyword) && t.keyword != kXmpPngKeyword)
            c.texts.push_back(t);
    if (!metadata.xmp.isEmpty()) {
        PhotoMetadata::Text xmp;
        // XMP is UTF-8, which iTXt carries; tEXt and zTXt are Latin-1.
        xmp.kind = Kind::International;
        xmp.keyword = kXmpPngKeyword;
        xmp.text = XmpForSaving(metadata.xmp, size);
        c.texts.push_back(std::move(xmp));
    }
    return c;
}

void SetPngChunks(png_structp png, png_infop info, PngChunks& c)
{
    if (!c.icc.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(c.icc.constData()), png_uint_32(c.icc.size()));
    if (!c.exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(c.exif.size()), reinterpret_cast<png_bytep>(c.exif.data()));
    // Zeroed entries leave fields not set below, such as itxt_length, at zero. The pointers stored
    // here hold only while c.texts and its strings are unchanged.
    c.entries.assign(c.texts.size(), png_text{});
    for (size_t i = 0; i < c.texts.size(); ++i) {
        PhotoMetadata::Text& t = c.texts[i];
        png_text& e = c.entries[i];
        e.compression = CompressionOf(t.kind);
        e.key = t.keyword.data();
        e.text = t.text.data();
        e.text_length = size_t(t.text.size());
        e.lang = t.language.data();
        e.lang_key = t.translatedKeyword.data();
    }
    if (!c.entries.empty())
        png_set_text(png, info, c.entries.data(), int(c.entries.size()));
}

} // namespace img::codec
