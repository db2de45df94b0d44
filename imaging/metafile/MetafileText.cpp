// Text output of the metafile device: fonts in logical units, alignment against the
// reference point, per-character advances, opaque backgrounds and escapement.
#include "imaging/metafile/MetafileDevice.h"

#include <QFontMetricsF>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace img::meta {
namespace {

constexpr int kMaxTextChars = 32768;

// Indexed by byte - 0x80, so 0x85 takes entry 5, 0x2026. Bytes from 0xA0 up equal their Unicode
// code and need no entry.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char* CodePageOf(int charset)
{
    switch (charset) {
    case 238: return "windows-1250";
    case 204: return "windows-1251";
    case 161: return "windows-1253";
    case 162: return "windows-1254";
    case 177: return "windows-1255";
    case 178: return "windows-1256";
    case 186: return "windows-1257";
    case 163: return "windows-1258";
    case 222: return "windows-874";
    case 128: return "Shift_JIS";
    case 134: return "GBK";
    case 129: return "windows-949";
    case 136: return "Big5";
    default: return nullptr;
    }
}

double Len(QPointF v) { return std::sqrt(v.x() * v.x() + v.y() * v.y()); }
QPointF Linear(const QTransform& t, QPointF v) { return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y()); }

} // namespace

// A charset without a code page name, a name Qt finds no encoding for, and bytes that decode with
// errors end in the byte-by-byte reading below, which accepts any byte.
QString DecodeAnsi(const QByteArray& bytes, int charset)
{
    if (const char* cp = CodePageOf(charset)) {
        auto encoding = QStringConverter::encodingForName(cp);
        if (encoding) {
            QStringDecoder decoder(*encoding);
            QString s = decoder.decode(bytes);
            if (!decoder.hasError())
                return s;
        }
    }
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Symbol fonts keep their codes; everything else reads as Windows-1252.
        if (charset != 2 && c >= 0x80 && c < 0xA0)
            s.append(QChar(kCp1252High[c - 0x80]));
        else
            s.append(QChar(c));
    }
    return s;
}

// Splits the wanted size into a whole pixel size for Qt and a scale that makes up the rest: an em
// of 12.6 gives 13 pixels and a scale of about 0.97. The caller must apply scale when drawing, and
// metrics of the returned font are in unscaled font pixels.
QFont Device::makeFont(double& scale, double& emLogical) const
{
    const FontObject& f = s_.font;
    QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
    font.setStyleHint(QFont::SansSerif);
    QTransform m = logicalToTarget();
    double sH = Len(Linear(m, QPointF(0, 1)));
    double em;  // target pixels
    if (f.height < 0) {
        em = -double(f.height) * sH;
    } else if (f.height > 0) {
        // A positive height is the cell (ascent + descent); convert to the em size Qt takes.
        QFont probe = font;
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        double cell = fm.ascent() + fm.descent();
        // If the probe measures 120 pixels at size 100, a cell height of 24 at sH 1 gives an em of
        // 24 * 100 / 120 = 20.
        em = double(f.height) * sH * (cell > 0 ? 100.0 / cell : 1.0);
    } else {
        em = 16 * zoom_;
    }
    if (!std::isfinite(em) || em < 0)
        em = 0;
    // Text many times the picture's size shows no more than a stroke or two; keep it affordable.
    em = std::min(em, 4 * std::sqrt(target_.width() * target_.width() + target_.height() * target_.height()) + 64);
    int pixel = int(std::clamp(std::lround(em), 1L, 4096L));
    scale = em / pixel;
    emLogical = sH > 0 ? em / sH : 0;
    font.setPixelSize(pixel);
    int weight = f.weight <= 0 ? 400 : std::clamp(f.weight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    if (f.width != 0 && em > 0) {
        double sW = Len(Linear(m, QPointF(1, 0)));
        // The requested average width is converted to font pixels to compare it with the font's
        // own: 10 units at sW 2 and scale 1 are 20, which against an average of 16 means a stretch
        // of 125 percent.
        double wanted = std::abs(double(f.width)) * sW / scale;
        double avg = QFontMetricsF(font).averageCharWidth();
        if (avg > 0 && std::isfinite(wanted))
            font.setStretch(int(std::clamp(wanted / avg * 100, 1.0, 4000.0)));
    }
    return font;
}

// Text is laid out in a local frame whose origin is the reference point and whose x axis is the
// baseline, measured in font pixels; local maps it to the target. Positions and alignment are
// settled there first, then the glyphs go either into the open path or to the painter.
void Device::textOut(QPointF ref, const QString& textIn, const std::vector<QPointF>& advances, uint32_t options,
                     const std::optional<QRectF>& rect)
{
    const QString text = textIn.left(kMaxTextChars);
    const bool updateCp = s_.textAlign & 1;
    if (updateCp)
        ref = s_.cur;
    QTransform m = logicalToTarget();
    spend(text.size() + 1);

    p_.setWorldTransform(base_);
    // The rectangle is filled before the test for empty text, so a call with no characters can
    // still paint its background.
    if (rect && (options & 0x0002) && !inPath_) {  // ETO_OPAQUE
        QPainterPath r;
        r.addRect(rect->normalized());
        p_.fillPath(toTarget(r), s_.bkColor);
    }
    if (text.isEmpty())
        return;

    double scale = 1, emLogical = 0;
    QFont font = makeFont(scale, emLogical);
    QFontMetricsF fm(font);

    QPointF origin = m.map(ref);
    if (!std::isfinite(origin.x()) || !std::isfinite(origin.y()) || std::abs(origin.x()) > 4e6 || std::abs(origin.y()) > 4e6)
        return;
    QPointF xDir = Linear(m, QPointF(1, 0));
    double baseAngle = std::atan2(xDir.y(), xDir.x());
    if (xDir.x() == 0 && xDir.y() == 0)
        baseAngle = 0;
    if (m.m11() < 0 && std::abs(m.m12()) < 1e-12)
        baseAngle = 0;  // a mirrored x axis still writes left to right
    // Escapement is in tenths of a degree and counterclockwise, while y grows downwards here,
    // hence the minus. With baseAngle 0, 900 gives -90 degrees and dir (0, -1), text running up.
    double angle = baseAngle - s_.font.escapement * M_PI / 1800.0;
    QTransform local;
    local.translate(origin.x(), origin.y());
    local.rotateRadians(angle);
    local.scale(scale, scale);
    const QPointF dir(std::cos(angle), std::sin(angle)), normal(-std::sin(angle), std::cos(angle));

    // Character positions along the baseline, in the local (font pixel) frame.
    std::vector<QPointF> pos;
    std::vector<QString> glyphs;
    QPointF pen(0, 0);
    const double extra = s_.charExtra;
    for (qsizetype i = 0, k = 0; i < text.size(); ++k) {
        // A surrogate pair is kept as one glyph, but advances has an entry per UTF-16 unit, so
        // both are added up. Units past the end of advances add nothing.
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QString g = text.mid(i, n);
        glyphs.push_back(g);
        pos.push_back(pen);
        QPointF adv;
        if (!advances.empty()) {
            for (qsizetype j = i; j < i + n; ++j)
                if (size_t(j) < advances.size())
                    adv += advances[size_t(j)];
            QPointF t = Linear(m, adv);
            // Logical advances point along logical x; project onto the drawn baseline.
            double along = (t.x() * dir.x() + t.y() * dir.y()) / scale;
            double across = (t.x() * normal.x() + t.y() * normal.y()) / scale;
            // The mirrored axis was given angle 0 above, so without escapement a positive advance
            // projects to a negative one and must be turned round.
            if (m.m11() < 0 && std::abs(m.m12()) < 1e-12)
                along = -along;
            pen += QPointF(along, across);
        } else {
            QPointF t = Linear(m, QPointF(extra, 0));
            // Len drops the sign, so that of extra is put back to let negative spacing pull
            // characters together.
            pen += QPointF(fm.horizontalAdvance(g) + Len(t) / scale * (extra < 0 ? -1 : 1), 0);
        }
        i += n;
    }
    const double width = pen.x();

    double x0 = 0, y0 = 0;
    switch (s_.textAlign & 6) {
    case 6: x0 = -width / 2; break;
    case 2: x0 = -width; break;
    default: break;
    }
    // y0 is the baseline relative to the reference point. By default the top of the cell sits
    // there, so the baseline lies one ascent lower.
    switch (s_.textAlign & 24) {
    case 24: y0 = 0; break;
    case 8: y0 = -fm.descent(); break;
    default: y0 = fm.ascent(); break;
    }

    if (inPath_) {
        QPainterPath tp;
        for (size_t i = 0; i < glyphs.size(); ++i)
            tp.addText(QPointF(x0, y0) + pos[i], font, glyphs[i]);
        path_.addPath(local.map(tp));
    } else {
        p_.save();
        if (rect && (options & 0x0004)) {  // ETO_CLIPPED
            QPainterPath r;
            r.addRect(rect->normalized());
            // The clip path is in target units, so it is set while base_ is active, before local
            // is added.
            p_.setClipPath(toTarget(r), Qt::IntersectClip);
        }
        p_.setWorldTransform(local * base_);
        if (s_.bkMode == 2)
            p_.fillRect(QRectF(x0, y0 - fm.ascent(), std::abs(width) > 0 ? width : 0, fm.ascent() + fm.descent()), s_.bkColor);
        p_.setFont(font);
        QColor c = s_.textColor;
        if (beginRop(true, c)) {
            p_.setPen(c);
            // A single call lets Qt shape the whole string; explicit advances or extra spacing
            // need each glyph at its computed position.
            if (advances.empty() && extra == 0)
                p_.drawText(QPointF(x0, y0), text);
            else
                for (size_t i = 0; i < glyphs.size(); ++i)
                    p_.drawText(QPointF(x0, y0) + pos[i], glyphs[i]);
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        p_.restore();
        p_.setWorldTransform(base_);
    }

    if (updateCp) {
        // Left-aligned text leaves the position at its end, right-aligned at its start, and
        // centred text where it was. y is 0, not y0, so vertical alignment doesn't shift the
        // position. If m can't be inverted, cur stays as it is.
        double endX = (s_.textAlign & 6) == 6 ? 0 : ((s_.textAlign & 6) == 2 ? -width : width);
        bool ok = false;
        QTransform inv = m.inverted(&ok);
        if (ok) {
            QPointF endTarget = local.map(QPointF(endX, 0));
            QPointF cur = inv.map(endTarget);
            if (std::isfinite(cur.x()) && std::isfinite(cur.y()))
                s_.cur = cur;
        }
    }
    (void)emLogical;
}

} // namespace img::meta
