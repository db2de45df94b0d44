// Writes small Windows metafiles record by record, for the metafile player's tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace zt::mf {

// Little-endian byte builder.
struct Le {
    QByteArray b;
    // Only the low byte is kept, so negative values come out as two's complement: s16(-2) appends
    // FE FF.
    Le& u8(int v) { b.append(char(v & 0xFF)); return *this; }
    Le& u16(int v) { return u8(v).u8(v >> 8); }
    Le& s16(int v) { return u16(v & 0xFFFF); }
    Le& u32(uint32_t v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    Le& s32(int32_t v) { return u32(uint32_t(v)); }
    // Copies the bit pattern rather than converting the value: 1.0f is appended as 00 00 80 3F.
    Le& f32(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u32(u); }
    Le& bytes(const QByteArray& a) { b.append(a); return *this; }
    // Pads to a multiple of four counted from the start of this builder, not of the file it ends
    // up in.
    Le& pad4() { while (b.size() % 4) b.append('\0'); return *this; }
};

// Red sits in the lowest byte, the reverse of QRgb: Rgb(255, 0, 0) is 0x0000FF. Components must be
// 0 to 255, since nothing masks them.
inline uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16); }

// A packed bottom-up DIB of the given depth; pixels are listed top row first.
// Depths up to 8 use `palette` (pixels then hold indices into it).
inline QByteArray Dib(int bpp, int w, int h, const QList<QRgb>& pixels, const QList<QRgb>& palette = {})
{
    Le d;
    const int colors = bpp <= 8 ? int(palette.size()) : 0;
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits need 9 bytes and take (72 + 31) /
    // 32 * 4 = 12.
    const int stride = ((w * bpp + 31) / 32) * 4;
    // The positive height marks the rows as bottom-up. The colour count lands at byte 32, where
    // DibHeaderSize reads it back.
    d.u32(40).s32(w).s32(h).u16(1).u16(bpp).u32(0).u32(uint32_t(stride * h)).s32(3780).s32(3780).u32(uint32_t(colors)).u32(0);
    for (QRgb c : palette)
        d.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    // Walks the rows backwards because callers list the top row first and the file wants the
    // bottom one first.
    for (int row = h - 1; row >= 0; --row) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixels[row * w + x];
            switch (bpp) {
            // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1. Any nonzero
            // value counts as index 1.
            case 1: if (c) line[x / 8] = char(line[x / 8] | (0x80 >> (x % 8))); break;
            // Even x goes to the high half of the byte, so indices 3 and 10 give 0x3A. Indices
            // must stay below 16 or they spill into the neighbour.
            case 4: line[x / 2] = char(line[x / 2] | (x % 2 ? int(c) : int(c) << 4)); break;
            case 8: line[x] = char(c); break;
            case 16: {
                // Five bits per channel with the top bit clear: pure red is 0x7C00, stored as 00
                // 7C.
                int v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
                line[2 * x] = char(v & 0xFF);
                line[2 * x + 1] = char(v >> 8);
                break;
            }
            case 24: line[3 * x] = char(qBlue(c)); line[3 * x + 1] = char(qGreen(c)); line[3 * x + 2] = char(qRed(c)); break;
            case 32: line[4 * x] = char(qBlue(c)); line[4 * x + 1] = char(qGreen(c)); line[4 * x + 2] = char(qRed(c)); break;
            }
        }
        d.bytes(line);
    }
    return d.b;
}

// Length of header plus palette, which is also where the pixels start: 48 for a two-colour DIB.
// The uint8_t casts keep bytes of 0x80 and above from turning negative.
inline int DibHeaderSize(const QByteArray& dib)
{
    int colors = uint8_t(dib[32]) | (uint8_t(dib[33]) << 8);
    return 40 + 4 * colors;
}

// Record calls append to body_ and can be chained; plain() and placeable() then wrap the records
// collected so far in a header and an end record. Both are const and leave body_ alone, so more
// records can follow.
class Wmf {
public:
    // params are the record's 16-bit words in file order.
    Wmf& rec(int function, std::initializer_list<int> params) { Le p; for (int v : params) p.s16(v); return raw(function, p.b); }
    // The size field counts 16-bit words including its own three words of size and function, so
    // lineTo with two parameters writes 5. Odd parameter data gets a zero byte to make whole
    // words.
    Wmf& raw(int function, QByteArray params)
    {
        if (params.size() % 2)
            params.append('\0');
        const uint32_t words = uint32_t(3 + params.size() / 2);
        Le r;
        r.u32(words).u16(function).bytes(params);
        body_.append(r.b);
        maxRecord_ = std::max(maxRecord_, words);
        return *this;
    }
    // Sets only the object count in the header; it isn't checked against the objects created.
    Wmf& objects(int n) { objects_ = n; return *this; }

    // Common records.
    Wmf& windowOrg(int x, int y) { return rec(0x020B, {y, x}); }
    // Parameters are stored last one first, hence y before x here and bottom, right, top, left in
    // rectangle().
    Wmf& windowExt(int x, int y) { return rec(0x020C, {y, x}); }
    Wmf& viewportOrg(int x, int y) { return rec(0x020D, {y, x}); }
    Wmf& viewportExt(int x, int y) { return rec(0x020E, {y, x}); }
    Wmf& mapMode(int m) { return rec(0x0103, {m}); }
    Wmf& brush(int style, uint32_t color, int hatch = 0) { Le p; p.u16(style).u32(color).u16(hatch); return raw(0x02FC, p.b); }
    Wmf& pen(int style, int width, uint32_t color) { Le p; p.u16(style).s16(width).s16(0).u32(color); return raw(0x02FA, p.b); }
    Wmf& font(int height, const QByteArray& face, int weight = 400, int escapement = 0)
    {
        Le p;
        p.s16(height).s16(0).s16(escapement).s16(escapement).s16(weight).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        // Cut to 31 bytes so that the name and its terminator fit in 32.
        QByteArray f = face.left(31);
        f.append('\0');
        return raw(0x02FB, p.bytes(f).b);
    }
    // The index is a slot in the player's object table, which new objects fill from the lowest
    // free one: the first brush, pen or font made is 0.
    Wmf& select(int index) { return rec(0x012D, {index}); }
    Wmf& polygon(const QList<QPoint>& pts)
    {
        Le p;
        p.s16(int(pts.size()));
        for (QPoint q : pts) p.s16(q.x()).s16(q.y());
        return raw(0x0324, p.b);
    }
    Wmf& moveTo(int x, int y) { return rec(0x0214, {y, x}); }
    Wmf& lineTo(int x, int y) { return rec(0x0213, {y, x}); }
    Wmf& rectangle(int l, int t, int r, int b) { return rec(0x041B, {b, r, t, l}); }
    Wmf& textColor(uint32_t c) { Le p; p.u32(c); return raw(0x0209, p.b); }
    Wmf& bkMode(int m) { return rec(0x0102, {m}); }
    Wmf& textOut(int x, int y, const QByteArray& s)
    {
        Le p;
        p.s16(int(s.size())).bytes(s);
        // The length written above is the real one; this filler only keeps y and x on a word
        // boundary.
        if (s.size() % 2) p.u8(0);
        p.s16(y).s16(x);
        return raw(0x0521, p.b);
    }
    Wmf& stretchDib(int xd, int yd, int wd, int hd, int sw, int sh, const QByteArray& dib)
    {
        Le p;
        p.u32(0x00CC0020).u16(0).s16(sh).s16(sw).s16(0).s16(0).s16(hd).s16(wd).s16(yd).s16(xd).bytes(dib);
        return raw(0x0F43, p.b);
    }

    QByteArray plain() const
    {
        Le h;
        const QByteArray records = body_ + eof();
        // The file size is in words, with the 18 header bytes and the end record included: 12 for
        // a file without other records.
        h.u16(1).u16(9).u16(0x0300).u32(uint32_t((18 + records.size()) / 2)).u16(objects_).u32(maxRecord_).u16(0);
        return h.b + records;
    }
    QByteArray placeable(QRect box, int inch) const
    {
        Le p;
        // QRect::right() and bottom() are the last pixels inside, so one is added to get the outer
        // edge: QRect(0, 0, 100, 50) is written as 0, 0, 100, 50.
        p.u32(0x9AC6CDD7).u16(0).s16(box.left()).s16(box.top()).s16(box.right() + 1).s16(box.bottom() + 1).u16(inch).u32(0);
        uint16_t sum = 0;
        // The checksum is the XOR of the ten words before it, so it must be computed once they are
        // all written and before it is appended.
        for (int i = 0; i < 10; ++i)
            sum ^= uint16_t(uint8_t(p.b[2 * i]) | (uint8_t(p.b[2 * i + 1]) << 8));
        p.u16(sum);
        return p.b + plain();
    }

private:
    static QByteArray eof() { Le r; r.u32(3).u16(0); return r.b; }
    QByteArray body_;
    // Starts at the end record's own three words, which never pass through raw().
    uint32_t maxRecord_ = 3;
    int objects_ = 16;
};

// Works like Wmf, but records are sized in bytes, kept to multiples of four, and objects are
// selected by the index the caller gave when creating them. finish() adds the header and end
// record, whose totals depend on the whole body.
class Emf {
public:
    Emf& rec(uint32_t type, const QByteArray& params)
    {
        Le r;
        QByteArray p = params;
        while (p.size() % 4) p.append('\0');
        r.u32(type).u32(uint32_t(8 + p.size())).bytes(p);
        body_.append(r.b);
        ++count_;
        return *this;
    }
    Emf& ints(uint32_t type, std::initializer_list<int32_t> v) { Le p; for (int32_t x : v) p.s32(x); return rec(type, p.b); }

    // Index 0 is reserved for the metafile itself and finish() declares 16 handles, so use 1 to
    // 15.
    Emf& brush(uint32_t ih, int style, uint32_t color, int hatch = 0) { return ints(39, {int32_t(ih), style, int32_t(color), hatch}); }
    Emf& pen(uint32_t ih, int style, int width, uint32_t color) { return ints(38, {int32_t(ih), style, width, 0, int32_t(color)}); }
    Emf& select(uint32_t ih) { Le p; p.u32(ih); return rec(37, p.b); }
    Emf& font(uint32_t ih, int height, const QString& face, int weight = 400)
    {
        Le p;
        p.u32(ih).s32(height).s32(0).s32(0).s32(0).s32(weight).u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
        // Always writes 32 UTF-16 units, zero-filled after the name; up to 31 leave room for the
        // terminator.
        for (int i = 0; i < 32; ++i) p.u16(i < face.size() ? face[i].unicode() : 0);
        return rec(82, p.b);
    }
    // Coordinates are cut to 16 bits; polygon() takes larger ones.
    Emf& polygon16(const QList<QPoint>& pts)
    {
        Le p;
        p.s32(0).s32(0).s32(0).s32(0).u32(uint32_t(pts.size()));
        for (QPoint q : pts) p.s16(q.x()).s16(q.y());
        return rec(86, p.b);
    }
    Emf& polygon(const QList<QPoint>& pts)
    {
        Le p;
        p.s32(0).s32(0).s32(0).s32(0).u32(uint32_t(pts.size()));
        for (QPoint q : pts) p.s32(q.x()).s32(q.y());
        return rec(3, p.b);
    }
    Emf& moveTo(int x, int y) { return ints(27, {x, y}); }
    Emf& lineTo(int x, int y) { return ints(54, {x, y}); }
    Emf& rectangle(int l, int t, int r, int b) { return ints(43, {l, t, r, b}); }
    Emf& ellipse(int l, int t, int r, int b) { return ints(42, {l, t, r, b}); }
    Emf& textColor(uint32_t c) { return ints(24, {int32_t(c)}); }
    Emf& bkMode(int m) { return ints(18, {m}); }
    Emf& textAlign(int a) { return ints(22, {a}); }
    Emf& textOutW(int x, int y, const QString& s)
    {
        Le p;
        // Counted from the start of the record: 8 bytes of type and size plus the 68 written below
        // before the text. Adding a field means changing it.
        const uint32_t offString = 76;
        p.s32(0).s32(0).s32(-1).s32(-1).u32(1).f32(1).f32(1);
        p.s32(x).s32(y).u32(uint32_t(s.size())).u32(offString).u32(0).s32(0).s32(0).s32(-1).s32(-1).u32(0);
        for (QChar c : s) p.u16(c.unicode());
        return rec(84, p.b);
    }
    Emf& stretchDiBits(int xd, int yd, int wd, int hd, int sw, int sh, const QByteArray& dib)
    {
        const int header = DibHeaderSize(dib);
        Le p;
        // Also counted from the record start: 8 bytes plus 72 of fields. The pixels follow the
        // DIB's header and palette, so a two-colour DIB has them at 80 + 48 = 128.
        const uint32_t offBmi = 80;
        p.s32(0).s32(0).s32(-1).s32(-1).s32(xd).s32(yd).s32(0).s32(0).s32(sw).s32(sh);
        p.u32(offBmi).u32(uint32_t(header)).u32(offBmi + uint32_t(header)).u32(uint32_t(dib.size() - header));
        p.u32(0).u32(0x00CC0020).s32(wd).s32(hd);
        return rec(81, p.bytes(dib).b);
    }

    // bounds: device pixels (inclusive); frame: .01 mm; device and mm: the reference device.
    QByteArray finish(QRect bounds, QRect frame, QSize device = {960, 960}, QSize mm = {254, 254}) const
    {
        Le eof;
        // The record's size, 20, is repeated as its last field so that it can be found from the
        // end of the file.
        eof.u32(14).u32(20).u32(0).u32(16).u32(20);
        Le h;
        // Must equal the bytes written to h below, as it goes into both the header record's size
        // and the file total.
        const uint32_t headerSize = 108;
        const uint32_t total = headerSize + uint32_t(body_.size() + eof.b.size());
        h.u32(1).u32(headerSize);
        h.s32(bounds.left()).s32(bounds.top()).s32(bounds.right()).s32(bounds.bottom());
        h.s32(frame.left()).s32(frame.top()).s32(frame.right()).s32(frame.bottom());
        // The record count takes in the header and end record, which count_ leaves out.
        h.u32(0x464D4520).u32(0x10000).u32(total).u32(uint32_t(count_ + 2)).u16(16).u16(0);
        h.u32(0).u32(0).u32(0).s32(device.width()).s32(device.height()).s32(mm.width()).s32(mm.height());
        // The device size again, in micrometres: 254 mm becomes 254000.
        h.u32(0).u32(0).u32(0).s32(mm.width() * 1000).s32(mm.height() * 1000);
        return h.b + body_ + eof.b;
    }

private:
    QByteArray body_;
    int count_ = 0;
};

} // namespace zt::mf
