/*
 * Walks a chain of 16-bit Windows metafile records and turns the ones it knows into calls on a
 * Device. PlayWmf checks each record's length and passes its parameters, as a Params view, to
 * PlayRecord, which reads them by word index according to the function code. What carries over
 * between records lives in the Device: settings, selected objects and the table that create
 * records add to and later records index. Records therefore have to be played in file order, and a
 * create record adds an entry even when its data cannot be read. ScanWmfWindow walks the same
 * chain but draws nothing.
 */
#include "imaging/metafile/WmfPlayer.h"

#include "imaging/metafile/MetafileDib.h"

#include <algorithm>

namespace img::meta {
namespace {

// Caps both loops of ReadRegion; a region with more rectangles keeps the ones read up to here.
constexpr int kMaxRegionRects = 20000;

// In the blit records the high byte is the number of parameter words of the form without a bitmap,
// and PlayRecord relies on that to tell the two forms apart. Codes that have no case there, such
// as MetaRealizePalette, are skipped.
enum : uint16_t {
    MetaEof = 0x0000,
    MetaSaveDc = 0x001E,
    MetaRealizePalette = 0x0035,
    MetaSetPalEntries = 0x0037,
    MetaCreatePalette = 0x00F7,
    MetaSetBkMode = 0x0102,
    MetaSetMapMode = 0x0103,
    MetaSetRop2 = 0x0104,
    MetaSetPolyFillMode = 0x0106,
    MetaSetStretchBltMode = 0x0107,
    MetaSetTextCharExtra = 0x0108,
    MetaRestoreDc = 0x0127,
    MetaInvertRegion = 0x012A,
    MetaPaintRegion = 0x012B,
    MetaSelectClipRegion = 0x012C,
    MetaSelectObject = 0x012D,
    MetaSetTextAlign = 0x012E,
    MetaDibCreatePatternBrush = 0x0142,
    MetaDeleteObject = 0x01F0,
    MetaCreatePatternBrush = 0x01F9,
    MetaSetBkColor = 0x0201,
    MetaSetTextColor = 0x0209,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaSetViewportOrg = 0x020D,
    MetaSetViewportExt = 0x020E,
    MetaOffsetWindowOrg = 0x020F,
    MetaOffsetViewportOrg = 0x0211,
    MetaLineTo = 0x0213,
    MetaMoveTo = 0x0214,
    MetaOffsetClipRgn = 0x0220,
    MetaFillRegion = 0x0228,
    MetaSelectPalette = 0x0234,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaScaleWindowExt = 0x0410,
    MetaScaleViewportExt = 0x0412,
    MetaExcludeClipRect = 0x0415,
    MetaIntersectClipRect = 0x0416,
    MetaEllipse = 0x0418,
    MetaRectangle = 0x041B,
    MetaSetPixel = 0x041F,
    MetaFrameRegion = 0x0429,
    MetaTextOut = 0x0521,
    MetaPolyPolygon = 0x0538,
    MetaRoundRect = 0x061C,
    MetaPatBlt = 0x061D,
    MetaCreateRegion = 0x06FF,
    MetaArc = 0x0817,
    MetaPie = 0x081A,
    MetaChord = 0x0830,
    MetaBitBlt = 0x0922,
    MetaDibBitBlt = 0x0940,
    MetaExtTextOut = 0x0A32,
    MetaStretchBlt = 0x0B23,
    MetaDibStretchBlt = 0x0B41,
    MetaSetDibToDev = 0x0D33,
    MetaStretchDib = 0x0F43,
};

// A record's parameters, read as 16-bit words from the first one after the function.
struct Params {
    // Covers this one record only. The accessors below count in words, while direct reads through
    // b count in bytes: word 3 is byte 6.
    Bytes b;
    int16_t s(int i) const { return b.s16(2 * int64_t(i)); }
    uint16_t u(int i) const { return b.u16(2 * int64_t(i)); }
    uint32_t u32(int i) const { return b.u32(2 * int64_t(i)); }
};

// Call parameters are stored last one first, so a rectangle arrives reversed. The words 40, 30,
// 20, 10 give the box from (10, 20) to (30, 40).
QRectF Box(const Params& p, int first)  // bottom, right, top, left
{
    double bottom = p.s(first), right = p.s(first + 1), top = p.s(first + 2), left = p.s(first + 3);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPolygonF Points(const Bytes& b, int64_t offset, int64_t count)
{
    // The count comes from the file, so it is cut to the whole points that the record still holds:
    // 10 bytes with offset 2 leave room for two. The result can thus be shorter than asked, which
    // is how the MetaPolyPolygon case notices a truncated record. The offset must not lie four or
    // more bytes past the end, or the upper bound of the clamp would fall below zero.
    count = std::clamp<int64_t>(count, 0, (b.size() - offset) / 4);
    QPolygonF poly;
    poly.reserve(count);
    for (int64_t i = 0; i < count; ++i)
        poly.append(QPointF(b.s16(offset + 4 * i), b.s16(offset + 4 * i + 2)));
    return poly;
}

std::optional<RegionObject> ReadRegion(const Bytes& b)
{
    // The fixed part takes 22 bytes, with the scan count at byte 10 and the bounding box in the
    // last eight. Without it there is no region at all, while a scan list that breaks off later
    // still yields the rectangles read so far.
    if (!b.has(0, 22))
        return std::nullopt;
    RegionObject region;
    const int scanCount = b.s16(10);
    const QRectF bbox(QPointF(b.s16(14), b.s16(16)), QPointF(b.s16(18), b.s16(20)));
    int64_t off = 22;
    // A scan is a count, a top and a bottom, then that many x values used in pairs, then the count
    // once more. Count 4, top 0, bottom 10 and the values 5, 8, 20, 30 give two rectangles 10
    // high, one from 5 to 8 and one from 20 to 30.
    for (int i = 0; i < scanCount && b.has(off, 6) && region.rects.size() < kMaxRegionRects; ++i) {
        const int count = b.u16(off);
        const double top = b.s16(off + 2), bottom = b.s16(off + 4);
        off += 6;
        for (int k = 0; k + 1 < count && b.has(off, 4) && region.rects.size() < kMaxRegionRects; k += 2) {
            region.rects.append(QRectF(QPointF(b.s16(off), top), QPointF(b.s16(off + 2), bottom)));
            off += 4;
        }
        off += 2;  // Count2
    }
    // A region without scans is taken to be its bounding box, provided that box has a positive
    // width and height.
    if (scanCount <= 0 && bbox.isValid())
        region.rects.append(bbox);
    return region;
}

void CreateFont(const Params& p, Device& dev)
{
    // The sizes and the weight are words, but from byte 10 on the fields are single bytes, hence
    // the switch from p.s to p.b.u8. Word 3 is not read.
    FontObject f;
    f.height = p.s(0);
    f.width = p.s(1);
    f.escapement = p.s(2);
    f.weight = p.s(4);
    f.italic = p.b.u8(10);
    f.underline = p.b.u8(11);
    f.strikeOut = p.b.u8(12);
    f.charset = p.b.u8(13);
    QByteArray face;
    // The name ends at the first zero byte, after 32 bytes or with the record, whichever comes
    // first; a name that fills its field has no terminator.
    for (int64_t i = 18; i < 18 + 32 && p.b.has(i, 1) && p.b.u8(i); ++i)
        face.append(char(p.b.u8(i)));
    // Charset 2 is replaced by 0 only for decoding the name; the font object keeps 2.
    f.face = DecodeAnsi(face, f.charset == 2 ? 0 : f.charset);
    dev.addObject(f);
}

void DrawDib(Device& dev, const Bytes& dib, uint32_t rop, int usage, double xSrc, double ySrc, double wSrc, double hSrc,
             const QRectF& dest)
{
    DibOptions options;
    // With usage 1 the colour table holds indices into a palette instead of colours. They are
    // looked up in the device's palette as it stands when this record is played, so the order of
    // palette records matters.
    options.paletteIndices = usage == 1;
    options.palette = &dev.palette();
    auto image = DecodePackedDib(dib, options);
    if (!image)
        return;
    // Source rectangles of bottom-up DIBs count from the bottom row.
    if (DibIsBottomUp(dib))
        ySrc = image->height() - ySrc - hSrc;
    // ySrc counts from the top row by now. In a bottom-up image of 100 rows, a 20-row source that
    // starts at 10 has become 100 - 10 - 20 = 70.
    dev.drawBitmap(dest, QRectF(xSrc, ySrc, wSrc, hSrc), *image, rop);
}

void TextOut(Device& dev, QPointF ref, const QByteArray& bytes, const Bytes& dx, int64_t dxCount, uint32_t options,
             const std::optional<QRectF>& rect)
{
    QString text = DecodeAnsi(bytes, dev.fontCharset());
    std::vector<QPointF> advances;
    // The file gives one advance per byte, and these fit only if each byte became one character.
    // When a multi-byte charset turns four bytes into two characters, the advances are dropped and
    // the list stays empty.
    if (dxCount > 0 && text.size() == bytes.size()) {
        advances.reserve(size_t(dxCount));
        for (int64_t i = 0; i < dxCount; ++i)
            advances.emplace_back(dx.s16(2 * i), 0);
    }
    dev.textOut(ref, text, advances, options, rect);
}

QByteArray StringAt(const Bytes& b, int64_t offset, int64_t length)
{
    // The length is cut to what the record holds, so a string with too large a count is shortened,
    // not lost. An offset past the end gives an empty string.
    length = std::clamp<int64_t>(length, 0, std::max<int64_t>(0, b.size() - offset));
    if (length == 0 || !b.has(offset, length))
        return {};
    return QByteArray(reinterpret_cast<const char*>(b.data() + offset), qsizetype(length));
}

// A Bitmap16 header, 18 reserved bytes, then the bits; monochrome patterns are the common case and
// the only ones read.
std::optional<QImage> Bitmap16Pattern(const Bytes& b)
{
    const int w = b.s16(2), h = b.s16(4), widthBytes = b.s16(6), bpp = b.u8(9);
    // The limit of 256 keeps the image small whatever the header claims, and the last test makes
    // sure that all rows lie within the record before the loops read them.
    if (!(bpp == 1 && w > 0 && h > 0 && w <= 256 && h <= 256 && widthBytes > 0 && b.has(32, int64_t(widthBytes) * h)))
        return std::nullopt;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w && x / 8 < widthBytes; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 of the row
            // and shifts it right by 5.
            bool set = (b.u8(32 + int64_t(y) * widthBytes + x / 8) >> (7 - (x & 7))) & 1;
            image.setPixel(x, y, set ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    return image;
}

// Both lookups can give null, and callers must test for it. Filling, framing, painting and
// inverting then draw nothing, while selecting a clip region resets the clip.
const RegionObject* RegionAt(Device& dev, uint32_t index) { return dev.objectAs<RegionObject>(index); }
const BrushObject* BrushAt(Device& dev, uint32_t index) { return dev.objectAs<BrushObject>(index); }

// p holds the parameters without the record's size and function code. The size still comes in as
// words, because the blit records can only be told apart by it.
void PlayRecord(uint16_t fn, uint32_t words, const Params& p, Device& dev)
{
    const Bytes& b = p.b;
    switch (fn) {
    case MetaSaveDc: dev.saveDC(); break;
    case MetaRestoreDc: dev.restoreDC(p.s(0)); break;
    case MetaSetBkMode: dev.setBkMode(p.u(0)); break;
    case MetaSetMapMode: dev.setMapMode(p.u(0)); break;
    case MetaSetRop2: dev.setRop2(p.u(0)); break;
    case MetaSetPolyFillMode: dev.setPolyFillMode(p.u(0)); break;
    case MetaSetStretchBltMode: dev.setStretchMode(p.u(0)); break;
    case MetaSetTextCharExtra: dev.setTextCharExtra(p.s(0)); break;
    case MetaSetTextAlign: dev.setTextAlign(p.u(0)); break;
    case MetaSetBkColor: dev.setBkColor(dev.colorRef(p.u32(0))); break;
    case MetaSetTextColor: dev.setTextColor(dev.colorRef(p.u32(0))); break;
    // Here too the last parameter comes first, so y is word 0 and x is word 1. The same holds for
    // the other coordinate pairs below that use s(1), s(0).
    case MetaSetWindowOrg: dev.setWindowOrg(p.s(1), p.s(0)); break;
    case MetaSetWindowExt: dev.setWindowExt(p.s(1), p.s(0)); break;
    case MetaSetViewportOrg: dev.setViewportOrg(p.s(1), p.s(0)); break;
    case MetaSetViewportExt: dev.setViewportExt(p.s(1), p.s(0)); break;
    case MetaOffsetWindowOrg: dev.offsetWindowOrg(p.s(1), p.s(0)); break;
    case MetaOffsetViewportOrg: dev.offsetViewportOrg(p.s(1), p.s(0)); break;
    case MetaScaleWindowExt: dev.scaleWindowExt(p.s(3), p.s(2), p.s(1), p.s(0)); break;
    case MetaScaleViewportExt: dev.scaleViewportExt(p.s(3), p.s(2), p.s(1), p.s(0)); break;
    case MetaExcludeClipRect: dev.excludeClipRect(Box(p, 0)); break;
    case MetaIntersectClipRect: dev.intersectClipRect(Box(p, 0)); break;
    case MetaOffsetClipRgn: dev.offsetClip(p.s(1), p.s(0)); break;
    case MetaMoveTo: dev.moveTo(QPointF(p.s(1), p.s(0))); break;
    case MetaLineTo: dev.lineTo(QPointF(p.s(1), p.s(0))); break;
    case MetaRectangle: dev.rectangle(Box(p, 0)); break;
    case MetaEllipse: dev.ellipse(Box(p, 0)); break;
    // The two corner sizes were the last parameters of the call, so they fill words 0 and 1 and
    // push the box to word 2.
    case MetaRoundRect: dev.roundRect(Box(p, 2), p.s(1), p.s(0)); break;
    case MetaArc:
    case MetaPie:
    case MetaChord: {
        auto kind = fn == MetaArc ? Device::ArcKind::Arc : fn == MetaPie ? Device::ArcKind::Pie : Device::ArcKind::Chord;
        // The end point is in words 0 and 1, the start point in 2 and 3, and the box follows from
        // word 4.
        dev.arc(Box(p, 4), QPointF(p.s(3), p.s(2)), QPointF(p.s(1), p.s(0)), kind);
        break;
    }
    // The colour takes up words 0 and 1, which moves the point to words 2 and 3.
    case MetaSetPixel: dev.setPixel(QPointF(p.s(3), p.s(2)), dev.colorRef(p.u32(0))); break;
    case MetaPolygon:
    case MetaPolyline: {
        QPolygonF pts = Points(b, 2, p.s(0));
        if (fn == MetaPolygon)
            dev.polygon(pts);
        else
            dev.polyline(pts);
        break;
    }
    case MetaPolyPolygon: {
        const int n = p.u(0);
        // All point counts stand together before the first point: with three polygons the points
        // begin at byte 2 + 2 * 3 = 8.
        int64_t off = 2 + 2 * int64_t(n);
        std::vector<QPolygonF> polys;
        for (int i = 0; i < n && b.has(off, 0); ++i) {
            int count = p.u(1 + i);
            QPolygonF poly = Points(b, off, count);
            off += 4 * int64_t(poly.size());
            // After a shortened polygon the offset no longer marks the start of the next one, so
            // reading ends here. The shortened polygon itself is still drawn.
            const bool truncated = poly.size() < count;
            polys.push_back(std::move(poly));
            if (truncated)
                break;
        }
        dev.polyPolygon(polys);
        break;
    }
    case MetaTextOut: {
        const int64_t len = std::max<int16_t>(p.s(0), 0);
        // Strings are padded to an even length, and the position follows the padding. For 5
        // characters padded is 6, so y is at byte 8 and x at byte 10.
        const int64_t padded = (len + 1) & ~int64_t(1);
        QByteArray s = StringAt(b, 2, len);
        TextOut(dev, QPointF(b.s16(2 + padded + 2), b.s16(2 + padded)), s, Bytes(), 0, 0, std::nullopt);
        break;
    }
    case MetaExtTextOut: {
        const QPointF ref(p.s(1), p.s(0));
        const int64_t len = std::max<int16_t>(p.s(2), 0);
        const uint32_t options = p.u(3);
        int64_t off = 8;
        std::optional<QRectF> rect;
        // Either of these two option bits means that a rectangle stands between the fixed words
        // and the string, which moves the string from byte 8 to byte 16.
        if (options & 0x0006) {
            // Unlike the boxes read by Box, this rectangle is stored as left, top, right, bottom.
            rect = QRectF(QPointF(b.s16(8), b.s16(10)), QPointF(b.s16(12), b.s16(14)));
            off = 16;
        }
        QByteArray s = StringAt(b, off, len);
        const int64_t dxOff = off + ((len + 1) & ~int64_t(1));
        // The advances are optional and nothing but the remaining length shows whether they are
        // there. They are used only when there is one for every byte of the string; a partial list
        // counts as none.
        const int64_t dxCount = b.has(dxOff, 2 * len) ? len : 0;
        TextOut(dev, ref, s, b.sub(dxOff, -1), dxCount, options, rect);
        break;
    }
    case MetaCreatePenIndirect: {
        PenObject pen;
        pen.style = p.u(0);
        // Widening to int first lets even -32768 have a positive counterpart. Word 2 is not read,
        // and the colour starts at word 3.
        pen.width = std::abs(int(p.s(1)));
        pen.color = dev.colorRef(p.u32(3));
        dev.addObject(pen);
        break;
    }
    case MetaCreateBrushIndirect: dev.addObject(LogBrush(p.u(0), dev.colorRef(p.u32(1)), p.u(3))); break;
    case MetaCreateFontIndirect: CreateFont(p, dev); break;
    case MetaDibCreatePatternBrush: {
        DibOptions options;
        options.paletteIndices = p.u(1) == 1;
        options.palette = &dev.palette();
        // The usage word precedes the DIB, which starts at byte 4. The brush is added whether or
        // not decoding succeeded, so that the indices of later objects stay right.
        dev.addObject(PatternBrush(DecodePackedDib(b.sub(4, -1), options), false));
        break;
    }
    case MetaCreatePatternBrush: dev.addObject(PatternBrush(Bitmap16Pattern(b), true)); break;
    case MetaCreatePalette: {
        PaletteObject pal;
        // The entry count is limited to 1024 and by the record's length. An entry is four bytes,
        // of which the first three are red, green and blue.
        const int n = std::min<int>(p.u(1), 1024);
        for (int i = 0; i < n && b.has(4 + 4 * i, 4); ++i)
            pal.colors.append(qRgb(b.u8(4 + 4 * i), b.u8(5 + 4 * i), b.u8(6 + 4 * i)));
        dev.addObject(pal);
        break;
    }
    case MetaCreateRegion: {
        if (auto region = ReadRegion(b))
            dev.addObject(*region);
        else
            dev.addObject(RegionObject{});  // keeps later indices in step
        break;
    }
    case MetaSelectObject: dev.selectObject(p.u(0)); break;
    // Palettes share one table with the other objects, so the ordinary selection serves for them
    // too.
    case MetaSelectPalette: dev.selectObject(p.u(0)); break;
    case MetaDeleteObject: dev.deleteObject(p.u(0)); break;
    case MetaSelectClipRegion: {
        if (const RegionObject* r = RegionAt(dev, p.u(0)))
            dev.combineClip(r->rects, RegionSpace::Logical, 5);
        else
            dev.resetClip();
        break;
    }
    case MetaFillRegion: {
        const RegionObject* r = RegionAt(dev, p.u(0));
        const BrushObject* brush = BrushAt(dev, p.u(1));
        if (r && brush)
            dev.fillRegion(r->rects, *brush);
        break;
    }
    case MetaPaintRegion:
        if (const RegionObject* r = RegionAt(dev, p.u(0)))
            dev.fillRegion(r->rects, dev.brush());
        break;
    case MetaFrameRegion: {
        const RegionObject* r = RegionAt(dev, p.u(0));
        const BrushObject* brush = BrushAt(dev, p.u(1));
        if (r && brush)
            dev.frameRegion(r->rects, *brush, p.s(3), p.s(2));
        break;
    }
    case MetaInvertRegion:
        if (const RegionObject* r = RegionAt(dev, p.u(0)))
            dev.invertRegion(r->rects);
        break;
    case MetaPatBlt:
        dev.patBlt(QRectF(p.s(5), p.s(4), p.s(3), p.s(2)), p.u32(0));
        break;
    case MetaBitBlt:
    case MetaStretchBlt:
    case MetaDibBitBlt:
    case MetaDibStretchBlt: {
        const bool stretch = fn == MetaStretchBlt || fn == MetaDibStretchBlt;
        // A record without a bitmap has exactly the words its code announces plus three for the
        // size and function code. For MetaDibBitBlt, 0x0940, that is 9 + 3 = 12; any other size
        // means that a bitmap follows.
        const bool withBitmap = words != uint32_t((fn >> 8) + 3);
        const uint32_t rop = p.u32(0);
        if (!withBitmap) {
            // Bitmap-less form: one reserved word before the destination.
            int d = stretch ? 7 : 5;
            dev.patBlt(QRectF(p.s(d + 3), p.s(d + 2), p.s(d + 1), p.s(d)), rop);
            break;
        }
        int i = 2;
        double srcH = 0, srcW = 0;
        if (stretch) {
            srcH = p.s(i++);
            srcW = p.s(i++);
        }
        // The declarations on one line are evaluated from left to right, which keeps i in step
        // with the file order. Passing these reads as arguments of one call would lose that order.
        // At the end i is 8, or 10 when stretching, which is where the DIB starts.
        const double ySrc = p.s(i++), xSrc = p.s(i++);
        const double destH = p.s(i++), destW = p.s(i++);
        const double yDst = p.s(i++), xDst = p.s(i++);
        if (!stretch) {
            srcW = destW;
            srcH = destH;
        }
        if (fn == MetaDibBitBlt || fn == MetaDibStretchBlt)
            DrawDib(dev, b.sub(2 * int64_t(i), -1), rop, 0, xSrc, ySrc, srcW, srcH, QRectF(xDst, yDst, destW, destH));
        // The device-dependent Bitmap16 forms are obsolete; their pictures are skipped.
        break;
    }
    case MetaStretchDib:
        // The fixed part is 11 words, so the DIB starts at byte 22. Size and position are again
        // stored in reverse, y before x.
        DrawDib(dev, b.sub(22, -1), p.u32(0), p.u(2), p.s(6), p.s(5), p.s(4), p.s(3),
                QRectF(p.s(10), p.s(9), p.s(8), p.s(7)));
        break;
    case MetaSetDibToDev: {
        const int usage = p.u(0), startScan = p.u(2);
        const double yDib = p.s(3), xDib = p.s(4), h = p.s(5), w = p.s(6), yDst = p.s(7), xDst = p.s(8);
        DibOptions options;
        options.paletteIndices = usage == 1;
        options.palette = &dev.palette();
        const Bytes dib = b.sub(18, -1);
        if (auto image = DecodePackedDib(dib, options)) {
            // The source row is first taken relative to startScan and then, for a bottom-up DIB,
            // turned to count from the top. With 40 rows, yDib 10, startScan 0 and h 20 it becomes
            // 40 - 10 - 20 = 10.
            double top = yDib - startScan;
            if (DibIsBottomUp(dib))
                top = image->height() - top - h;
            dev.drawBitmap(QRectF(xDst, yDst, w, h), QRectF(xDib, top, w, h), *image, 0x00CC0020);
        }
        break;
    }
    default:
        break;  // unknown or without effect on the picture
    }
}

} // namespace

bool IsWmfHeader(const Bytes& data, int64_t offset)
{
    if (!data.has(offset, 18))
        return false;
    // The header states its own size in words, and 9 words are the 18 bytes asked for above.
    const uint16_t type = data.u16(offset), headerSize = data.u16(offset + 2), version = data.u16(offset + 4);
    return (type == 1 || type == 2) && headerSize == 9 && (version == 0x0100 || version == 0x0300);
}

WmfWindow ScanWmfWindow(const Bytes& data, int64_t off)
{
    WmfWindow w;
    for (int64_t n = 0; n < kMaxRecords && data.has(off, 6); ++n) {
        const uint32_t words = data.u32(off);
        const uint16_t fn = data.u16(off + 4);
        // Stops under the same conditions as PlayWmf, so no window is taken from a record that
        // would not be played.
        if (fn == MetaEof || words < 3 || !data.has(off, int64_t(words) * 2))
            break;
        // Only the first origin and the first extent count. The map mode is the last one set
        // before that extent, since a later one did not apply when the extent was given.
        if (fn == MetaSetWindowOrg && !w.org)
            w.org = QPointF(data.s16(off + 8), data.s16(off + 6));
        else if (fn == MetaSetWindowExt && !w.ext)
            w.ext = QPointF(data.s16(off + 8), data.s16(off + 6));
        else if (fn == MetaSetMapMode && !w.ext)
            w.mapMode = data.u16(off + 6);
        if (w.org && w.ext)
            break;
        off += int64_t(words) * 2;
    }
    return w;
}

void PlayWmf(const Bytes& data, int64_t off, Device& dev)
{
    // Three things end the loop besides the end record: the record limit, the end of the data and
    // the device's budget, from which each record takes one.
    for (int64_t n = 0; n < kMaxRecords && data.has(off, 6) && dev.budgetLeft(); ++n) {
        const uint32_t words = data.u32(off);
        const uint16_t fn = data.u16(off + 4);
        // The size includes the three words of size and function code, so a smaller value is
        // invalid; with 0 the loop would never move forward.
        if (fn == MetaEof || words < 3)
            break;
        // Computed in 64 bits, because doubling a large 32-bit word count could wrap around and
        // pass the length check.
        const int64_t bytes = int64_t(words) * 2;
        if (!data.has(off, bytes))
            break;  // truncated: what came before stays drawn
        // The view starts after the six header bytes and ends with the record. A record of 5 words
        // leaves 4 bytes, so its parameters are words 0 and 1.
        PlayRecord(fn, words, Params{data.sub(off + 6, bytes - 6)}, dev);
        dev.spend(1);
        off += bytes;
    }
}

} // namespace img::meta
