// CALS raster type 1: a 2048-byte text header of 128-byte records, then one CCITT group 4 image.

#include "imaging/codecs/CodecRegistry.h"
#include "imaging/codecs/CodecSupport.h"
#include "imaging/codecs/G4Decoder.h"

#include <QTransform>

namespace img::codec {

namespace {

constexpr int kRecord = 128;
constexpr int kHeader = 16 * kRecord;

// The defaults stand when a header lacks the record: type 1 is accepted by Load, and 0 with 270
// means neither rotation nor flip.
struct CalsHeader {
    int type = 1;
    int width = 0, height = 0;
    int pelPath = 0, lineProgression = 270;
};

// "name: value" records; unknown names are ignored, a missing size makes the file unreadable.
std::optional<CalsHeader> ParseHeader(const QByteArray& data)
{
    // Guarantees sixteen full records, and also that Load's data.size() - kHeader is not negative.
    if (data.size() < kHeader)
        return std::nullopt;
    CalsHeader h;
    bool sized = false;
    for (int i = 0; i < 16; ++i) {
        const QByteArray rec = data.mid(i * kRecord, kRecord).trimmed();
        const qsizetype colon = rec.indexOf(':');
        // Skips records without a colon and those with nothing before it.
        if (colon <= 0)
            continue;
        const QByteArray key = rec.left(colon).trimmed().toLower();
        const QByteArray value = rec.mid(colon + 1).trimmed();
        if (key == "rtype") {
            bool ok = false;
            h.type = value.toInt(&ok);
            if (!ok)
                return std::nullopt;
        } else if (key == "rpelcnt" || key == "rorient") {
            const QList<QByteArray> parts = value.split(',');
            if (parts.size() != 2)
                return std::nullopt;
            bool ok1 = false, ok2 = false;
            const int a = parts[0].trimmed().toInt(&ok1), b = parts[1].trimmed().toInt(&ok2);
            if (!ok1 || !ok2)
                return std::nullopt;
            // Both records hold two integers separated by a comma, so they share the parsing. If a
            // name occurs twice, the later record wins.
            if (key == "rpelcnt") {
                h.width = a;
                h.height = b;
                sized = true;
            } else {
                h.pelPath = a;
                h.lineProgression = b;
            }
        }
    }
    if (!sized)
        return std::nullopt;
    return h;
}

bool Sniff(const QByteArray& head)
{
    static const char* const kKeys[] = {"srcdocid:", "rtype:", "dstdocid:", "txtfilid:"};
    // The opening name alone is not enough: the whole header must be in head and contain the size
    // record that ParseHeader insists on.
    for (const char* k : kKeys)
        if (head.startsWith(k))
            return head.size() >= kHeader && head.left(kHeader).contains("rpelcnt:");
    return false;
}

LoadResult Load(const QByteArray& data, QSize)
{
    const auto h = ParseHeader(data);
    if (!h)
        return Fail(LoadError::Corrupt);
    if (h->type != 1)
        return Fail(LoadError::Unsupported);
    // Checked before decoding, so that a size from the header cannot ask for an oversized picture.
    // Zero or negative sides count as corrupt, other refused sizes as too large.
    if (!SizeAllowed(h->width, h->height))
        return Fail(h->width <= 0 || h->height <= 0 ? LoadError::Corrupt : LoadError::TooLarge);
    auto im = DecodeG4(reinterpret_cast<const uchar*>(data.constData()) + kHeader, data.size() - kHeader, h->width, h->height);
    if (!im)
        return Fail(LoadError::Corrupt);
    // The pixels were stored along the pel path; turn them so the page reads upright.
    QImage out = std::move(*im);
    if (h->pelPath == 90 || h->pelPath == 180 || h->pelPath == 270)
        out = out.transformed(QTransform().rotate(h->pelPath));
    // The flip follows the rotation, so it swaps top and bottom of the picture as already turned.
    if (h->lineProgression == 90)
        out = out.mirrored(false, true);
    // A null image at this point comes from a transformation that could not get its memory, since
    // the decoding itself succeeded.
    if (out.isNull())
        return Fail(LoadError::TooLarge);
    LoadResult r;
    r.loaded.image = out.convertToFormat(QImage::Format_ARGB32);
    r.loaded.bitsPerPixel = 1;
    return r;
}

std::optional<QSize> ReadSize(const QByteArray& head)
{
    const auto h = ParseHeader(head);
    if (!h || h->width <= 0 || h->height <= 0)
        return std::nullopt;
    // Has to agree with the rotation in Load: a header of 1728,2200 with pel path 90 reports 2200
    // x 1728. Neither 180 nor the flip changes the size.
    if (h->pelPath == 90 || h->pelPath == 270)
        return QSize(h->height, h->width);
    return QSize(h->width, h->height);
}

} // namespace

const Codec& CalsCodec()
{
    // Built on the first call and kept for the program's life, so callers may hold on to the
    // reference.
    static const Codec c = [] {
        Codec k{"cals", {"cal", "cals"}, Sniff, Load, ReadSize, nullptr, {}};
        k.unlistedExtensions = {"cals"};
        return k;
    }();
    return c;
}

} // namespace img::codec
