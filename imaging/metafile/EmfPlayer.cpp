/*
 * Plays the records of an enhanced metafile onto a Device. PlayEmf steps through the buffer by
 * each record's own size and hands one record at a time to PlayRecord, which reads fields at fixed
 * offsets and turns them into device calls, with helpers for points, regions, bitmaps, text and
 * gradients. The state between records, such as objects, clip, path and current font, lives in the
 * Device, so records must be played in file order. Counts and offsets from the file are cut or
 * tested against the record before bulk data is read. Playing ends at the end record, at a bad
 * size, at the record limit or when the device's budget is used up.
 */
#include "imaging/metafile/EmfPlayer.h"

#include "imaging/metafile/MetafileDib.h"

#include <algorithm>

namespace img::meta {
namespace {

// Bounds the walk even for a file of countless tiny records that draw nothing.
constexpr int64_t kMaxEmfRecords = 2'000'000;
constexpr int kMaxRegionRects = 20000;

// The values are the record numbers found in the file, counted up from the entries with explicit
// numbers, so inserting or moving a name shifts those after it. PlayRecord also relies on the five
// 16-bit poly records from EmrPolyBezier16 having the same order as those from EmrPolyBezier.
enum : uint32_t {
    EmrHeader = 1, EmrPolyBezier, EmrPolygon, EmrPolyline, EmrPolyBezierTo, EmrPolylineTo, EmrPolyPolyline,
    EmrPolyPolygon, EmrSetWindowExtEx, EmrSetWindowOrgEx, EmrSetViewportExtEx, EmrSetViewportOrgEx, EmrSetBrushOrgEx,
    EmrEof, EmrSetPixelV, EmrSetMapperFlags, EmrSetMapMode, EmrSetBkMode, EmrSetPolyFillMode, EmrSetRop2,
    EmrSetStretchBltMode, EmrSetTextAlign, EmrSetColorAdjustment, EmrSetTextColor, EmrSetBkColor, EmrOffsetClipRgn,
    EmrMoveToEx, EmrSetMetaRgn, EmrExcludeClipRect, EmrIntersectClipRect, EmrScaleViewportExtEx, EmrScaleWindowExtEx,
    EmrSaveDc, EmrRestoreDc, EmrSetWorldTransform, EmrModifyWorldTransform, EmrSelectObject, EmrCreatePen,
    EmrCreateBrushIndirect, EmrDeleteObject, EmrAngleArc, EmrEllipse, EmrRectangle, EmrRoundRect, EmrArc, EmrChord,
    EmrPie, EmrSelectPalette, EmrCreatePalette, EmrSetPaletteEntries, EmrResizePalette, EmrRealizePalette,
    EmrExtFloodFill, EmrLineTo, EmrArcTo, EmrPolyDraw, EmrSetArcDirection, EmrSetMiterLimit, EmrBeginPath, EmrEndPath,
    EmrCloseFigure, EmrFillPath, EmrStrokeAndFillPath, EmrStrokePath, EmrFlattenPath, EmrWidenPath, EmrSelectClipPath,
    EmrAbortPath,
    EmrGdiComment = 70, EmrFillRgn, EmrFrameRgn, EmrInvertRgn, EmrPaintRgn, EmrExtSelectClipRgn, EmrBitBlt,
    EmrStretchBlt, EmrMaskBlt, EmrPlgBlt, EmrSetDiBitsToDevice, EmrStretchDiBits, EmrExtCreateFontIndirectW,
    EmrExtTextOutA, EmrExtTextOutW, EmrPolyBezier16, EmrPolygon16, EmrPolyline16, EmrPolyBezierTo16, EmrPolylineTo16,
    EmrPolyPolyline16, EmrPolyPolygon16, EmrPolyDraw16, EmrCreateMonoBrush, EmrCreateDibPatternBrushPt, EmrExtCreatePen,
    EmrPolyTextOutA, EmrPolyTextOutW,
    EmrSmallTextOut = 108, EmrAlphaBlend = 114, EmrTransparentBlt = 116, EmrGradientFill = 118,
};

// Reads left, top, right and bottom as two corners and does not normalise them, so width or height
// can be negative.
QRectF RectL(const Bytes& r, int64_t o)
{
    return QRectF(QPointF(r.s32(o), r.s32(o + 4)), QPointF(r.s32(o + 8), r.s32(o + 12)));
}

QPointF PointL(const Bytes& r, int64_t o) { return QPointF(r.s32(o), r.s32(o + 4)); }

QPolygonF Points(const Bytes& r, int64_t offset, int64_t count, bool small)
{
    const int64_t step = small ? 4 : 8;
    // Cuts the claimed count to what the record holds: with offset 28 in a 48-byte record, 10
    // claimed 16-bit points become (48 - 28) / 4 = 5. The inner max covers an offset beyond the
    // end. Callers see the cut in the size of the result.
    count = std::clamp<int64_t>(count, 0, std::max<int64_t>(0, (r.size() - offset) / step));
    QPolygonF poly;
    poly.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t o = offset + step * i;
        poly.append(small ? QPointF(r.s16(o), r.s16(o + 2)) : QPointF(r.s32(o), r.s32(o + 4)));
    }
    return poly;
}

// The layout is a polygon count at 24, a table of point counts from 32, then the points of the
// polygons one after another. With two polygons the points begin at 40.
std::vector<QPolygonF> PolyPoints(const Bytes& r, bool small)
{
    const int64_t n = std::min<int64_t>(r.u32(24), std::max<int64_t>(0, (r.size() - 32) / 4));
    int64_t off = 32 + 4 * n;
    std::vector<QPolygonF> polys;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t count = r.u32(32 + 4 * i);
        QPolygonF poly = Points(r, off, count, small);
        off += (small ? 4 : 8) * int64_t(poly.size());
        // Once a polygon comes up short the record is used up and later ones have no points. The
        // part that was read is kept.
        const bool truncated = poly.size() < count;
        polys.push_back(std::move(poly));
        if (truncated)
            break;
    }
    return polys;
}

// Expects a 32-byte header with the rectangle count at 8, then 16 bytes a rectangle. A region too
// short for its header gives an empty list.
QList<QRectF> RegionRects(const Bytes& rgn)
{
    QList<QRectF> rects;
    if (!rgn.has(0, 32))
        return rects;
    const int64_t count = std::min<int64_t>({int64_t(rgn.u32(8)), (rgn.size() - 32) / 16, int64_t(kMaxRegionRects)});
    rects.reserve(count);
    for (int64_t i = 0; i < count; ++i)
        rects.append(RectL(rgn, 32 + 16 * i));
    return rects;
}

// The six floats are in the order QTransform's constructor takes them: the 2x2 part row by row,
// then the translation. They fill 24 bytes.
QTransform XForm(const Bytes& r, int64_t o)
{
    return QTransform(r.f32(o), r.f32(o + 4), r.f32(o + 8), r.f32(o + 12), r.f32(o + 16), r.f32(o + 20));
}

// Offsets count from the start of the record. An absent or misplaced bitmap header gives nullopt,
// which callers treat as nothing to draw.
std::optional<QImage> Dib(const Bytes& r, int64_t offBmi, int64_t cbBmi, int64_t offBits, int64_t cbBits, int usage,
                          Device& dev, bool alpha = false)
{
    if (cbBmi <= 0 || !r.has(offBmi, cbBmi))
        return std::nullopt;
    if (!r.has(offBits, 0))
        return std::nullopt;
    DibOptions options;
    // With usage 1 (DIB_PAL_COLORS) the colour table holds indices into the device's current
    // palette, so the palette selected at this moment matters.
    options.paletteIndices = usage == 1;
    options.palette = &dev.palette();
    options.keepAlpha = alpha;
    return DecodeDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), options);
}

// Both DIB brush records share this layout and differ in mono alone. The object slot is set even
// when the bitmap cannot be decoded, so the index does not keep an older object.
void CreateDibBrush(const Bytes& r, Device& dev, bool mono)
{
    dev.setObject(r.u32(8), PatternBrush(Dib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), int(r.u32(12)), dev), mono));
}

// One EMRTEXT at offset t of record r.
void Text(const Bytes& r, int64_t t, bool wide, Device& dev)
{
    const QPointF ref = PointL(r, t);
    const int64_t chars = std::min<int64_t>(r.u32(t + 8), 32768);
    // The string and spacing offsets count from the start of the record, not from t; t only
    // locates the fixed fields.
    const int64_t offString = r.u32(t + 12);
    const uint32_t options = r.u32(t + 16);
    const QRectF rect = RectL(r, t + 20);
    const int64_t offDx = r.u32(t + 36);
    std::optional<QRectF> clip;
    // ETO_OPAQUE (2) and ETO_CLIPPED (4) both use the rectangle. The options go along to textOut,
    // which can tell them apart.
    if (options & 0x0006)
        clip = rect;
    if (options & 0x0010) {  // glyph indices of the original font: not mappable here
        // The call is made with an empty string so that the device still gets the position,
        // options and rectangle.
        dev.textOut(ref, QString(), {}, options, clip);
        return;
    }
    QString text;
    if (wide) {
        if (!r.has(offString, 2 * chars))
            return;
        text.resize(chars);
        for (int64_t i = 0; i < chars; ++i)
            text[i] = QChar(r.u16(offString + 2 * i));
    } else {
        if (!r.has(offString, chars))
            return;
        // The bytes are decoded with the character set of the font selected now, so font records
        // must have been played first.
        text = DecodeAnsi(QByteArray(reinterpret_cast<const char*>(r.data() + offString), qsizetype(chars)), dev.fontCharset());
    }
    std::vector<QPointF> advances;
    const bool pdy = options & 0x2000;
    const int64_t dxEntries = pdy ? 2 * chars : chars;
    // Spacing comes one entry a character. In a multi-byte character set the decoded text can be
    // shorter than the byte count, and the entries would then belong to the wrong characters, so
    // they are left out.
    if (offDx > 0 && r.has(offDx, 4 * dxEntries) && (wide || text.size() == chars)) {
        advances.reserve(size_t(chars));
        for (int64_t i = 0; i < chars; ++i)
            advances.emplace_back(r.s32(offDx + 4 * (pdy ? 2 * i : i)), pdy ? double(r.s32(offDx + 8 * i + 4)) : 0.0);
    }
    dev.textOut(ref, text, advances, options, clip);
}

void SmallText(const Bytes& r, Device& dev)
{
    const QPointF ref = PointL(r, 8);
    const int64_t chars = std::min<int64_t>(r.u32(16), 32768);
    const uint32_t options = r.u32(20);
    int64_t off = 36;
    std::optional<QRectF> clip;
    if (!(options & 0x0100)) {  // ETO_NO_RECT
        if (options & 0x0006)
            clip = RectL(r, off);
        // The rectangle takes up 16 bytes whether or not the options use it, so the text begins at
        // 52 with it and at 36 without.
        off += 16;
    }
    QString text;
    if (options & 0x0200) {  // ETO_SMALL_CHARS: 8-bit
        if (!r.has(off, chars))
            return;
        text = DecodeAnsi(QByteArray(reinterpret_cast<const char*>(r.data() + off), qsizetype(chars)), dev.fontCharset());
    } else {
        if (!r.has(off, 2 * chars))
            return;
        text.resize(chars);
        for (int64_t i = 0; i < chars; ++i)
            text[i] = QChar(r.u16(off + 2 * i));
    }
    // As in Text, glyph indices cannot be shown as characters, but the call is still made.
    if (options & 0x0010)
        text.clear();
    dev.textOut(ref, text, {}, options, clip);
}

// Bottom-up DIBs count a source rectangle's y from the last row.
double DibTop(const Bytes& r, int64_t offBmi, double ySrc, double cySrc, const QImage& image)
{
    // In a bottom-up bitmap of 100 rows, a source of 20 rows at y 10 starts at row 100 - 10 - 20 =
    // 70 of the decoded image, whose rows run from the top.
    if (DibIsBottomUp(r.sub(offBmi, 40)))
        return image.height() - ySrc - cySrc;
    return ySrc;
}

// These records share their fields up to offset 100. The word at 40 changes meaning with the type:
// a raster operation, the blend settings for EmrAlphaBlend or the colour key for
// EmrTransparentBlt.
void Blt(uint32_t type, const Bytes& r, Device& dev)
{
    const QRectF dest(r.s32(24), r.s32(28), r.s32(32), r.s32(36));
    const uint32_t rop = r.u32(40);
    const double xSrc = r.s32(44), ySrc = r.s32(48);
    const int usage = int(r.u32(80));
    const int64_t offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92), cbBits = r.u32(96);
    double cxSrc = dest.width(), cySrc = dest.height();
    // EmrBitBlt and EmrMaskBlt carry no source size and do not stretch, so the destination size is
    // used for both.
    if (type != EmrBitBlt && type != EmrMaskBlt) {
        cxSrc = r.s32(100);
        cySrc = r.s32(104);
    }
    // Without a bitmap only a fill with the brush makes sense, and just these two types have a
    // raster operation for it.
    if (cbBmi == 0) {
        if (type == EmrBitBlt || type == EmrStretchBlt)
            dev.patBlt(dest, rop);
        return;
    }
    // The top byte of the blend word is 1 (AC_SRC_ALPHA) when the pixels have their own alpha, and
    // the byte below is an overall opacity. 0x01FF0000 means pixel alpha at full opacity.
    const bool alpha = type == EmrAlphaBlend && ((rop >> 24) & 0xFF) == 1;
    auto image = Dib(r, offBmi, cbBmi, offBits, cbBits, usage, dev, alpha);
    if (!image)
        return;
    const QRectF src(xSrc, ySrc, cxSrc, cySrc);
    if (type == EmrAlphaBlend) {
        dev.alphaBlend(dest, src, *image, int((rop >> 16) & 0xFF));
    } else if (type == EmrTransparentBlt) {
        QImage keyed = image->convertToFormat(QImage::Format_ARGB32);
        const QRgb key = dev.colorRef(rop).rgb() & 0xFFFFFF;
        for (int y = 0; y < keyed.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            // Alpha is masked off for the comparison, so a pixel matches by colour alone. Matches
            // become fully transparent, and the blend at 255 leaves the destination visible there.
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
        dev.alphaBlend(dest, src, keyed, 255);
    } else {
        // EmrMaskBlt is drawn as a plain copy (SRCCOPY), whatever its raster operation says.
        dev.drawBitmap(dest, src, *image, type == EmrMaskBlt ? 0x00CC0020 : rop);
    }
}

// Vertices of 16 bytes start at 36, and the table of triangles or rectangles, which refer to them
// by index, follows directly.
void GradientFill(const Bytes& r, Device& dev)
{
    const int64_t nVer = std::min<int64_t>(r.u32(24), 100000);
    const int64_t nTri = std::min<int64_t>(r.u32(28), 100000);
    const uint32_t mode = r.u32(32);
    if (!r.has(36, 16 * nVer))
        return;
    auto vertex = [&](uint32_t i, QPointF& pt, QColor& c) {
        // Indices come from the file, so one past the vertex table makes its shape drop out.
        if (int64_t(i) >= nVer)
            return false;
        const int64_t o = 36 + 16 * int64_t(i);
        pt = QPointF(r.s32(o), r.s32(o + 4));
        // Colour parts are 16 bits wide with the visible value in the high byte: 0xFF00 becomes
        // 255.
        c = QColor(r.u16(o + 8) >> 8, r.u16(o + 10) >> 8, r.u16(o + 12) >> 8);
        return true;
    };
    int64_t off = 36 + 16 * nVer;
    for (int64_t i = 0; i < nTri; ++i) {
        if (mode == 2) {
            if (!r.has(off, 12))
                break;
            QPointF pts[3];
            QColor colors[3];
            bool ok = true;
            for (int k = 0; k < 3; ++k)
                ok = ok && vertex(r.u32(off + 4 * k), pts[k], colors[k]);
            if (ok)
                dev.gradientTriangle(pts, colors);
            // Advances even when the triangle was dropped, so one bad index does not shift those
            // after it.
            off += 12;
        } else {
            if (!r.has(off, 8))
                break;
            QPointF a, b;
            QColor ca, cb;
            // A rectangle is given by two opposite corners. Mode 1 (GRADIENT_FILL_RECT_V) runs the
            // colours from top to bottom, and other modes from left to right.
            if (vertex(r.u32(off), a, ca) && vertex(r.u32(off + 4), b, cb))
                dev.gradientRect(QRectF(a, b), ca, cb, mode == 1);
            off += 8;
        }
        // One record can hold 100000 shapes, so the budget is tested after each and not just
        // between records.
        if (!dev.budgetLeft())
            break;
    }
}

// Offsets count from the start of the record and include its type and size, so the first field is
// at 8.
void PlayRecord(uint32_t type, const Bytes& r, Device& dev)
{
    switch (type) {
    case EmrPolyBezier: case EmrPolygon: case EmrPolyline: case EmrPolyBezierTo: case EmrPolylineTo:
    case EmrPolyBezier16: case EmrPolygon16: case EmrPolyline16: case EmrPolyBezierTo16: case EmrPolylineTo16: {
        const bool small = type >= EmrPolyBezier16;
        // Maps a 16-bit record to its 32-bit twin: EmrPolyline16 is 87, and 87 - 85 + 2 = 4 is
        // EmrPolyline.
        const uint32_t base = small ? type - EmrPolyBezier16 + EmrPolyBezier : type;
        QPolygonF pts = Points(r, 28, r.u32(24), small);
        switch (base) {
        case EmrPolyBezier: dev.polyBezier(pts); break;
        case EmrPolygon: dev.polygon(pts); break;
        case EmrPolyline: dev.polyline(pts); break;
        case EmrPolyBezierTo: dev.polyBezierTo(pts); break;
        case EmrPolylineTo: dev.polylineTo(pts); break;
        default: break;
        }
        break;
    }
    case EmrPolyPolyline: dev.polyPolyline(PolyPoints(r, false)); break;
    case EmrPolyPolygon: dev.polyPolygon(PolyPoints(r, false)); break;
    case EmrPolyPolyline16: dev.polyPolyline(PolyPoints(r, true)); break;
    case EmrPolyPolygon16: dev.polyPolygon(PolyPoints(r, true)); break;
    case EmrPolyDraw: case EmrPolyDraw16: {
        const bool small = type == EmrPolyDraw16;
        QPolygonF pts = Points(r, 28, r.u32(24), small);
        // One type byte a point follows the points. The position comes from the points actually
        // read, and types can end up shorter than pts if the record stops early.
        const int64_t typesOff = 28 + (small ? 4 : 8) * int64_t(pts.size());
        std::vector<uint8_t> types;
        for (qsizetype i = 0; i < pts.size() && r.has(typesOff + i, 1); ++i)
            types.push_back(r.u8(typesOff + i));
        dev.polyDraw(pts, types);
        break;
    }
    case EmrSetWindowExtEx: dev.setWindowExt(r.s32(8), r.s32(12)); break;
    case EmrSetWindowOrgEx: dev.setWindowOrg(r.s32(8), r.s32(12)); break;
    case EmrSetViewportExtEx: dev.setViewportExt(r.s32(8), r.s32(12)); break;
    case EmrSetViewportOrgEx: dev.setViewportOrg(r.s32(8), r.s32(12)); break;
    case EmrSetBrushOrgEx: dev.setBrushOrg(r.s32(8), r.s32(12)); break;
    case EmrSetPixelV: dev.setPixel(PointL(r, 8), dev.colorRef(r.u32(16))); break;
    case EmrSetMapMode: dev.setMapMode(int(r.u32(8))); break;
    case EmrSetBkMode: dev.setBkMode(int(r.u32(8))); break;
    case EmrSetPolyFillMode: dev.setPolyFillMode(int(r.u32(8))); break;
    case EmrSetRop2: dev.setRop2(int(r.u32(8))); break;
    case EmrSetStretchBltMode: dev.setStretchMode(int(r.u32(8))); break;
    case EmrSetTextAlign: dev.setTextAlign(r.u32(8)); break;
    case EmrSetTextColor: dev.setTextColor(dev.colorRef(r.u32(8))); break;
    case EmrSetBkColor: dev.setBkColor(dev.colorRef(r.u32(8))); break;
    case EmrOffsetClipRgn: dev.offsetClip(r.s32(8), r.s32(12)); break;
    case EmrMoveToEx: dev.moveTo(PointL(r, 8)); break;
    case EmrExcludeClipRect: dev.excludeClipRect(RectL(r, 8)); break;
    case EmrIntersectClipRect: dev.intersectClipRect(RectL(r, 8)); break;
    case EmrScaleViewportExtEx: dev.scaleViewportExt(r.s32(8), r.s32(12), r.s32(16), r.s32(20)); break;
    case EmrScaleWindowExtEx: dev.scaleWindowExt(r.s32(8), r.s32(12), r.s32(16), r.s32(20)); break;
    case EmrSaveDc: dev.saveDC(); break;
    case EmrRestoreDc: dev.restoreDC(r.s32(8)); break;
    case EmrSetWorldTransform: dev.setWorldTransform(XForm(r, 8)); break;
    // The mode follows the six floats, which end at 32.
    case EmrModifyWorldTransform: dev.modifyWorldTransform(XForm(r, 8), int(r.u32(32))); break;
    case EmrSelectObject: {
        const uint32_t index = r.u32(8);
        // The top bit marks a stock object; without it the number is a slot that a create record
        // has filled.
        if (index & 0x80000000u)
            dev.selectStock(index & 0x7FFFFFFFu);
        else
            dev.selectObject(index);
        break;
    }
    case EmrCreatePen: {
        PenObject pen;
        pen.style = r.u32(12);
        pen.width = std::abs(double(r.s32(16)));
        pen.color = dev.colorRef(r.u32(24));
        dev.setObject(r.u32(8), pen);
        break;
    }
    case EmrExtCreatePen: {
        PenObject pen;
        pen.style = r.u32(28);
        // Only a geometric pen has a width in drawing units. A cosmetic one gets 0 here.
        const bool geometric = (pen.style & 0xF0000) == 0x10000;
        pen.width = geometric ? double(r.u32(32)) : 0.0;
        if (r.u32(36) == 1)  // BS_NULL brush: nothing is drawn
            pen.style = (pen.style & ~0x0Fu) | 5;
        pen.color = dev.colorRef(r.u32(40));
        const int64_t n = std::min<int64_t>(r.u32(48), 64);
        for (int64_t i = 0; i < n && r.has(52 + 4 * i, 4); ++i)
            pen.dashes.push_back(r.u32(52 + 4 * i));
        dev.setObject(r.u32(8), pen);
        break;
    }
    case EmrCreateBrushIndirect:
        dev.setObject(r.u32(8), LogBrush(r.u32(12), dev.colorRef(r.u32(16)), r.u32(20)));
        break;
    case EmrCreateMonoBrush: CreateDibBrush(r, dev, true); break;
    case EmrCreateDibPatternBrushPt: CreateDibBrush(r, dev, false); break;
    case EmrExtCreateFontIndirectW: {
        FontObject f;
        f.height = r.s32(12);
        f.width = r.s32(16);
        f.escapement = r.s32(20);
        f.weight = r.s32(28);
        f.italic = r.u8(32);
        f.underline = r.u8(33);
        f.strikeOut = r.u8(34);
        f.charset = r.u8(35);
        // The face name ends at a zero, after 32 characters or at the end of the record, whichever
        // comes first.
        for (int64_t i = 0; i < 32 && r.has(40 + 2 * i, 2) && r.u16(40 + 2 * i); ++i)
            f.face.append(QChar(r.u16(40 + 2 * i)));
        dev.setObject(r.u32(8), f);
        break;
    }
    case EmrCreatePalette: {
        PaletteObject pal;
        const int n = std::min<int>(r.u16(14), 1024);
        // Entries are four bytes: red, green, blue and a flag byte that is not used.
        for (int i = 0; i < n && r.has(16 + 4 * i, 4); ++i)
            pal.colors.append(qRgb(r.u8(16 + 4 * i), r.u8(17 + 4 * i), r.u8(18 + 4 * i)));
        dev.setObject(r.u32(8), pal);
        break;
    }
    case EmrSelectPalette: {
        const uint32_t index = r.u32(8);
        // A stock palette is passed over, so the one selected before stays in force.
        if (!(index & 0x80000000u))
            dev.selectObject(index);
        break;
    }
    case EmrDeleteObject: dev.deleteObject(r.u32(8)); break;
    case EmrAngleArc: dev.angleArc(PointL(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case EmrEllipse: dev.ellipse(RectL(r, 8)); break;
    case EmrRectangle: dev.rectangle(RectL(r, 8)); break;
    case EmrRoundRect: dev.roundRect(RectL(r, 8), r.s32(24), r.s32(28)); break;
    case EmrArc: dev.arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), Device::ArcKind::Arc); break;
    case EmrChord: dev.arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), Device::ArcKind::Chord); break;
    case EmrPie: dev.arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), Device::ArcKind::Pie); break;
    case EmrArcTo: dev.arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), Device::ArcKind::ArcTo); break;
    case EmrLineTo: dev.lineTo(PointL(r, 8)); break;
    case EmrSetArcDirection: dev.setArcDirection(int(r.u32(8))); break;
    // A limit of 0 becomes 1, the smallest that has a meaning for a mitred join.
    case EmrSetMiterLimit: dev.setMiterLimit(std::clamp<double>(r.u32(8), 1, 100)); break;
    case EmrBeginPath: dev.beginPath(); break;
    case EmrEndPath: dev.endPath(); break;
    case EmrCloseFigure: dev.closeFigure(); break;
    case EmrFillPath: dev.fillPath(); break;
    case EmrStrokeAndFillPath: dev.strokeAndFillPath(); break;
    case EmrStrokePath: dev.strokePath(); break;
    case EmrFlattenPath: dev.flattenPath(); break;
    case EmrWidenPath: dev.widenPath(); break;
    case EmrSelectClipPath: dev.selectClipPath(int(r.u32(8))); break;
    case EmrAbortPath: dev.abortPath(); break;
    case EmrFillRgn: {
        const BrushObject* brush = dev.objectAs<BrushObject>(r.u32(28));
        // Declared outside the if because brush may point to it until fillRegion returns.
        BrushObject stock;
        if (!brush && (r.u32(28) & 0x80000000u)) {
            // Of the stock brushes, number 4 (BLACK_BRUSH) is black and the rest are taken as
            // white.
            stock.color = (r.u32(28) & 0xFF) == 4 ? QColor(Qt::black) : QColor(Qt::white);
            brush = &stock;
        }
        if (brush)
            dev.fillRegion(RegionRects(r.sub(32, r.u32(24))), *brush);
        break;
    }
    case EmrFrameRgn: {
        if (const BrushObject* brush = dev.objectAs<BrushObject>(r.u32(28)))
            dev.frameRegion(RegionRects(r.sub(40, r.u32(24))), *brush, r.s32(32), r.s32(36));
        break;
    }
    case EmrInvertRgn: dev.invertRegion(RegionRects(r.sub(28, r.u32(24)))); break;
    case EmrPaintRgn: dev.fillRegion(RegionRects(r.sub(28, r.u32(24))), dev.brush()); break;
    case EmrExtSelectClipRgn: {
        const int64_t cb = r.u32(8);
        const int mode = int(r.u32(12));
        // A size of 0 is passed on as an empty list together with the mode and not skipped, since
        // it too can change the clip.
        dev.combineClip(cb > 0 ? RegionRects(r.sub(16, cb)) : QList<QRectF>{}, RegionSpace::Reference, mode);
        break;
    }
    case EmrBitBlt: case EmrStretchBlt: case EmrMaskBlt: case EmrAlphaBlend: case EmrTransparentBlt:
        Blt(type, r, dev);
        break;
    case EmrStretchDiBits: {
        // The destination size stands apart from its position, at the end of the fixed fields.
        const QRectF dest(r.s32(24), r.s32(28), r.s32(72), r.s32(76));
        const double xSrc = r.s32(32), ySrc = r.s32(36), cxSrc = r.s32(40), cySrc = r.s32(44);
        const int64_t offBmi = r.u32(48);
        if (auto image = Dib(r, offBmi, r.u32(52), r.u32(56), r.u32(60), int(r.u32(64)), dev))
            dev.drawBitmap(dest, QRectF(xSrc, DibTop(r, offBmi, ySrc, cySrc, *image), cxSrc, cySrc), *image, r.u32(68));
        break;
    }
    case EmrSetDiBitsToDevice: {
        const double xDest = r.s32(24), yDest = r.s32(28), xSrc = r.s32(32), ySrc = r.s32(36);
        const double cx = r.s32(40), cy = r.s32(44);
        const int64_t offBmi = r.u32(48);
        const double startScan = r.u32(68);
        if (auto image = Dib(r, offBmi, r.u32(52), r.u32(56), r.u32(60), int(r.u32(64)), dev)) {
            // The bitmap holds only the rows from startScan on, so y is first made relative to
            // them. With ySrc 40, startScan 30, cy 10 and 20 bottom-up rows, the source starts at
            // row 20 - 10 - 10 = 0.
            const double top = DibTop(r, offBmi, ySrc - startScan, cy, *image);
            dev.drawBitmap(QRectF(xDest, yDest, cx, cy), QRectF(xSrc, top, cx, cy), *image, 0x00CC0020);
        }
        break;
    }
    case EmrExtTextOutA: Text(r, 36, false, dev); break;
    case EmrExtTextOutW: Text(r, 36, true, dev); break;
    case EmrPolyTextOutA: case EmrPolyTextOutW: {
        const int64_t n = std::min<int64_t>(r.u32(36), 4096);
        // The text descriptions are 40 bytes each and lie side by side, while their strings are
        // found through offsets from the record's start.
        for (int64_t i = 0; i < n && r.has(40 + 40 * i, 40); ++i)
            Text(r, 40 + 40 * i, type == EmrPolyTextOutW, dev);
        break;
    }
    case EmrSmallTextOut: SmallText(r, dev); break;
    case EmrGradientFill: GradientFill(r, dev); break;
    default:
        break;  // comments (EMF+ included), palettes' fine points, colour management: no drawing of ours
    }
}

} // namespace

// off must point at the first record to play; from there the position is moved by the sizes alone.
void PlayEmf(const Bytes& data, int64_t off, Device& dev)
{
    for (int64_t n = 0; n < kMaxEmfRecords && data.has(off, 8) && dev.budgetLeft(); ++n) {
        const uint32_t type = data.u32(off);
        const int64_t size = data.u32(off + 4);
        // A size below 8 could not even cover the type and size fields, and 0 would keep the loop
        // at the same place.
        if (size < 8 || !data.has(off, size))
            break;  // corrupt or truncated: the rest is not trusted
        if (type == EmrEof)
            break;
        // The record is cut out first, so offsets inside it are measured from its own start.
        PlayRecord(type, data.sub(off, size), dev);
        // Charged for records that draw nothing as well, so they too use up the budget.
        dev.spend(1);
        off += size;
    }
}

} // namespace img::meta
