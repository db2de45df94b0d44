/*
 * Paints small pictures with QPainter and hands them back as images, an icon or a cursor. Toolbar
 * and status pictures share one path: lienzo makes a transparent canvas, the drawing goes on it,
 * and enMascara reduces the result to opaque pixels and mask pixels, from which EnGris makes the
 * grey toolbar versions. The program icon, document icons and hand skip the masking and keep soft
 * transparent edges, while the logo and menu mark are painted on opaque white. Painter settings
 * carry over between steps, so a step that needs hard or smooth edges has to set that before it
 * draws.
 */
#include "shell/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace art {

namespace {

// Pictures are drawn smooth on a transparent image, then every pixel is made either fully
// opaque or the mask colour: a half-covered edge blended with magenta would show pink.
QImage lienzo(int w, int h, qreal ratio = 1.0)
{
    // The size is in device pixels while callers draw in logical ones: 16 at ratio 1.5 gives 24
    // pixels, and a painter opened later scales by 1.5 because of the ratio set here. The fill is
    // needed because a new QImage holds uninitialised memory.
    QImage img(qRound(w * ratio), qRound(h * ratio), QImage::Format_ARGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    return img;
}

QImage enMascara(const QImage &src)
{
    QImage out(src.size(), QImage::Format_RGB32);
    // A new image starts at ratio 1; without this copy a 32-pixel picture made at ratio 2 would
    // count as 32 logical pixels wide instead of 16.
    out.setDevicePixelRatio(src.devicePixelRatio());
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            // ARGB32 is not premultiplied, so the channels hold the full colour even where alpha
            // is low. A pixel at alpha 110 or more (about 43 % covered) keeps that colour
            // unblended; at 109 it becomes mask. Raising the limit thins smooth lines, lowering it
            // thickens them.
            d[x] = a >= 110 ? qRgb(qRed(s[x]), qGreen(s[x]), qBlue(s[x])) : kMascara.rgb();
        }
    }
    return out;
}

QPen pen(const QColor &c, qreal w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

// The hint stays on the painter until changed, so pictures that mix both kinds of edge call this
// again between steps. Unsmoothed opaque shapes have no half-covered pixels, so enMascara leaves
// their edges as drawn.
void pintor(QPainter &p, bool suave = true)
{
    p.setRenderHint(QPainter::Antialiasing, suave);
}

const QColor kOutline(40, 40, 48);
const QColor kFolderYellow(240, 196, 64);
const QColor kFolderDark(176, 124, 20);
const QColor kVerde(40, 160, 48);
const QColor kToolBlue(40, 90, 180);
const QColor kToolLightBlue(120, 170, 230);
const QColor kLens(200, 230, 250);
const QColor kMango(120, 72, 32);

void carpeta(QPainter &p)
{
    pintor(p, false);
    p.setPen(pen(kFolderDark));
    p.setBrush(kFolderDark);
    // With a one-pixel pen and no smoothing, drawRect covers one pixel more each way than its
    // width and height: at ratio 1 this tab fills columns 1 to 6 and rows 3 to 5. The body starts
    // on row 5 and paints over the tab's last row.
    p.drawRect(1, 3, 5, 2);
    p.setBrush(kFolderYellow);
    p.drawRect(1, 5, 12, 8);
    p.setPen(pen(QColor(255, 232, 150)));
    p.drawLine(2, 6, 12, 6);
}

void drawMagnifier(QPainter &p, qreal cx, qreal cy, qreal r)
{
    pintor(p);
    p.setPen(QPen(kMango, 3.0, Qt::SolidLine, Qt::RoundCap));
    // 0.72 is just over the cosine of 45 degrees (0.707), so the handle starts at the lens's lower
    // right rim: for r = 5 the offset is 3.6 each way, 5.09 from the centre. From a centre of 6.5
    // it runs to 14.3, still inside 16. The lens is painted afterwards and covers the inner part
    // of the handle's round cap.
    const qreal d = r * 0.72;
    p.drawLine(QPointF(cx + d, cy + d), QPointF(cx + d + 4.2, cy + d + 4.2));
    p.setPen(QPen(kOutline, 1.3));
    p.setBrush(kLens);
    p.drawEllipse(QPointF(cx, cy), r, r);
}

void curvedArrow(QPainter &p, bool izquierda)
{
    pintor(p);
    p.save();
    // The shape below points left; for the right-hand one each x becomes 16 - x, so the tip at 0.8
    // lands at 15.2. The 16 is the canvas width and must follow it. The restore at the end takes
    // the mirroring off again.
    if (!izquierda) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath arco;
    arco.moveTo(4.5, 6.5);
    arco.cubicTo(8, 3.5, 14.5, 4.5, 13.5, 10);
    arco.cubicTo(13, 12.5, 11, 13.5, 9, 13.5);
    p.setPen(QPen(QColor(30, 110, 200), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arco);
    p.setPen(QPen(QColor(20, 70, 150), 1.0));
    p.setBrush(QColor(30, 110, 200));
    p.drawPolygon(QPolygonF({QPointF(0.8, 7.5), QPointF(7.5, 2.2), QPointF(7.5, 11.5)}));
    p.restore();
}

// Shared by both always-fit pictures. The square ends at column and row 10, which leaves room at
// the lower right for the check mark. The painter is left smoothing and without a pen.
void diamante(QPainter &p)
{
    pintor(p, false);
    p.setPen(pen(QColor(20, 30, 70)));
    p.setBrush(QColor(40, 56, 110));
    p.drawRect(1, 1, 9, 9);
    pintor(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(6, 2.5), QPointF(9.5, 6), QPointF(6, 9.5), QPointF(2.5, 6)}));
}

// A number without a case paints nothing and comes back as a picture of mask only; ToolbarIcon
// turns such numbers away beforehand.
QImage drawToolbar(int n, qreal ratio)
{
    QImage img = lienzo(16, 16, ratio);
    QPainter p(&img);
    switch (n) {
    case 1: { // open folder: a folder with a green arrow
        carpeta(p);
        pintor(p);
        p.setPen(QPen(kVerde.darker(130), 1.0));
        p.setBrush(kVerde);
        p.drawPolygon(QPolygonF({QPointF(8.5, 4.5), QPointF(11.5, 4.5), QPointF(11.5, 2.5),
                                 QPointF(15.5, 5.5), QPointF(11.5, 8.5), QPointF(11.5, 6.5),
                                 QPointF(8.5, 6.5)}));
        break;
    }
    case 2: { // save: a floppy disk
        pintor(p, false);
        p.setPen(pen(QColor(16, 32, 80)));
        p.setBrush(kToolBlue);
        p.drawPolygon(QPolygon({QPoint(1, 1), QPoint(13, 1), QPoint(14, 2), QPoint(14, 14), QPoint(1, 14)}));
        p.setPen(pen(QColor(150, 150, 150)));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setPen(pen(QColor(170, 170, 200)));
        p.drawLine(5, 3, 9, 3);
        p.setPen(pen(QColor(90, 90, 90)));
        p.setBrush(QColor(200, 200, 205));
        p.drawRect(4, 9, 7, 5);
        p.setBrush(kToolBlue);
        p.setPen(Qt::NoPen);
        p.drawRect(6, 10, 2, 3);
        break;
    }
    case 3: // undo: a curved arrow turning left
        curvedArrow(p, true);
        break;
    case 4: // redo: a curved arrow turning right
        curvedArrow(p, false);
        break;
    case 5: { // original size: a plain light square frame
        pintor(p, false);
        p.setPen(pen(QColor(70, 90, 130)));
        p.setBrush(QColor(245, 248, 255));
        p.drawRect(2, 2, 11, 11);
        p.setPen(pen(QColor(190, 205, 230)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(4, 4, 7, 7);
        break;
    }
    case 6: { // fit: a frame with four corner marks
        pintor(p, false);
        p.setPen(pen(QColor(70, 90, 130)));
        p.setBrush(QColor(245, 248, 255));
        p.drawRect(4, 4, 7, 7);
        p.setPen(pen(QColor(200, 40, 40)));
        for (int sx : {0, 1})
            for (int sy : {0, 1}) {
                // Each mark starts in its corner and runs 3 pixels inwards: on the left x goes
                // from 1 to 4, on the right from 14 to 11, and the same holds for y.
                const int x = sx ? 14 : 1, y = sy ? 14 : 1;
                const int dx = sx ? -1 : 1, dy = sy ? -1 : 1;
                p.drawLine(x, y, x + 3 * dx, y);
                p.drawLine(x, y, x, y + 3 * dy);
            }
        break;
    }
    case 7: // always fit, off: a white diamond on a dark square
        diamante(p);
        break;
    case 8: { // always fit, on: the same with a check mark
        diamante(p);
        pintor(p);
        // The tick is stroked twice on the same points: 4 wide in white, then 2 wide in green,
        // which leaves a white rim of 1 on either side to set it off from the dark square.
        p.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF tick({QPointF(8.5, 11.5), QPointF(10.5, 13.5), QPointF(14.5, 8.5)});
        p.drawPolyline(tick);
        p.setPen(QPen(kVerde, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(tick);
        break;
    }
    case 9:
    case 10: { // zoom in / zoom out: a magnifier with a plus or a minus
        drawMagnifier(p, 6.5, 6.5, 5.0);
        // drawMagnifier leaves smoothing on, which would spread these one-pixel lines over two
        // rows, so it goes off first. The minus fills rows 6 and 7; the plus adds columns 6 and 7.
        pintor(p, false);
        p.setPen(pen(QColor(20, 40, 120)));
        p.drawLine(4, 6, 8, 6);
        p.drawLine(4, 7, 8, 7);
        if (n == 9) {
            p.drawLine(6, 4, 6, 9);
            p.drawLine(7, 4, 7, 9);
        }
        break;
    }
    case 11: { // zoom to selection: a magnifier over a dashed rectangle
        pintor(p, false);
        p.setPen(Qt::NoPen);
        // Both sides of the frame, 12 and 10, are even, so dots on every second pixel meet exactly
        // in the corners. The magnifier is painted last and hides the dots under it.
        for (int x = 0; x <= 12; x += 2) {
            p.fillRect(x, 0, 1, 1, kOutline);
            p.fillRect(x, 10, 1, 1, kOutline);
        }
        for (int y = 0; y <= 10; y += 2) {
            p.fillRect(0, y, 1, 1, kOutline);
            p.fillRect(12, y, 1, 1, kOutline);
        }
        drawMagnifier(p, 7.5, 7.0, 3.6);
        break;
    }
    case 12: { // full screen: a grey square with a light triangle in its top right corner
        pintor(p, false);
        p.setPen(pen(QColor(60, 60, 60)));
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(1, 1, 13, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 235, 200));
        p.drawPolygon(QPolygon({QPoint(7, 2), QPoint(14, 2), QPoint(14, 9)}));
        break;
    }
    case 13: { // slide show: three stacked frames
        pintor(p, false);
        const QColor fills[3] = {QColor(250, 220, 140), QColor(170, 210, 250), QColor(255, 255, 255)};
        for (int k = 0; k < 3; ++k) {
            // The offset goes 4, 2, 0, so the frames start at (5, 4), (3, 6) and (1, 8). Each
            // covers part of the one before, which puts the white one in front at the lower left.
            const int o = 4 - 2 * k;
            p.setPen(pen(kOutline));
            p.setBrush(fills[k]);
            p.drawRect(o + 1, 5 - o + 1 + 2, 9, 7);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawRect(3, 11, 8, 2);
        p.setBrush(QColor(230, 80, 40));
        p.drawRect(8, 9, 2, 2);
        break;
    }
    case 14: { // set wallpaper: a light square on a blue field
        pintor(p, false);
        p.setPen(pen(QColor(20, 50, 120)));
        p.setBrush(QColor(50, 110, 210));
        p.drawRect(0, 1, 15, 12);
        p.setPen(pen(QColor(120, 120, 120)));
        p.setBrush(QColor(250, 250, 235));
        p.drawRect(5, 4, 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(100, 100, 110));
        // Without a pen drawRect fills exactly its width and height, so these two bars take rows
        // 14 and 15, just under the blue field, which ends on row 13.
        p.drawRect(6, 14, 4, 1);
        p.drawRect(4, 15, 8, 1);
        break;
    }
    default:
        break;
    }
    p.end();
    return enMascara(img);
}

} // namespace

// Expects a picture that has been through enMascara: mask pixels are found by their exact colour,
// so magenta blended with anything else would turn grey and show.
QImage EnGris(const QImage &color)
{
    QImage out = color.convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(color.devicePixelRatio());
    const QRgb mask = kMascara.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((d[x] & 0xFFFFFF) == mask)
                continue;
            // A little lighter than the plain luminance, so that the resting icons stay
            // quiet beside the hot one.
            const int g = std::min(255, 40 + qGray(d[x]) * 200 / 255);
            // Black comes out as 40, a grey of 128 as 40 + 100 = 140 and white as 240. The three
            // channels are equal, so a grey pixel can't turn into the mask colour.
            d[x] = qRgb(g, g, g);
        }
    }
    return out;
}

QImage ToolbarIcon(int n, bool color, qreal ratio)
{
    // The ratio test is a negated range so that NaN, which fails both comparisons, is refused too.
    // A refused call returns a null QImage, which callers can tell by isNull().
    if (n < 1 || n > 14 || !(ratio >= 1.0 && ratio <= 8.0))
        return QImage();
    const QImage img = drawToolbar(n, ratio);
    return color ? img : EnGris(img);
}

QImage ToolbarViewIcon(bool color, qreal ratio)
{
    if (!(ratio >= 1.0 && ratio <= 8.0))
        return QImage();
    QImage img = lienzo(24, 16, ratio);
    QPainter p(&img);
    pintor(p, false);
    p.setPen(pen(QColor(20, 40, 100)));
    p.setBrush(Qt::white);
    p.drawRect(0, 1, 15, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(kToolBlue);
    p.drawRect(1, 2, 14, 2);
    p.setBrush(kToolLightBlue);
    // Cells are 3 pixels wide with a gap of 1: columns start at 2, 6 and 10, rows at 6 and 10.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(2 + c * 4, 6 + r * 4, 3, 3);
    p.setBrush(kOutline);
    p.drawPolygon(QPolygon({QPoint(18, 6), QPoint(23, 6), QPoint(20, 9), QPoint(20, 9)}));
    // Rows of 5, 3 and 1 pixels make an arrow pointing down, to the right of the window, which
    // ends at column 15.
    p.drawRect(18, 6, 5, 1);
    p.drawRect(19, 7, 3, 1);
    p.drawRect(20, 8, 1, 1);
    p.end();
    const QImage m = enMascara(img);
    return color ? m : EnGris(m);
}

// There is no range test as in ToolbarIcon: an unknown n gives a 16 x 16 picture of mask only, not
// a null image.
QImage StatusIcon(int n)
{
    QImage img = lienzo(16, 16);
    QPainter p(&img);
    switch (n) {
    case 1: { // a document page
        pintor(p, false);
        p.setPen(pen(QColor(90, 90, 100)));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
        p.setBrush(QColor(210, 210, 220));
        p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(10, 4), QPoint(13, 4)}));
        p.setPen(pen(QColor(120, 150, 200)));
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(5, y, 11, y);
        break;
    }
    case 2: // a folder
        carpeta(p);
        break;
    case 3: { // a dotted rectangle with width and height arrows
        pintor(p, false);
        p.setPen(Qt::NoPen);
        // Dots sit on the odd pixels 5 to 15 in both directions, so the sides meet in the corners,
        // and the strips above and to the left stay free for the arrows.
        for (int x = 5; x <= 15; x += 2) {
            p.fillRect(x, 5, 1, 1, kOutline);
            p.fillRect(x, 15, 1, 1, kOutline);
        }
        for (int y = 5; y <= 15; y += 2) {
            p.fillRect(5, y, 1, 1, kOutline);
            p.fillRect(15, y, 1, 1, kOutline);
        }
        const QColor a(200, 40, 40);
        p.fillRect(6, 1, 9, 1, a);
        p.fillRect(7, 0, 1, 3, a);
        p.fillRect(13, 0, 1, 3, a);
        p.fillRect(6, 1, 1, 1, a);
        p.fillRect(1, 6, 1, 9, a);
        p.fillRect(0, 7, 3, 1, a);
        p.fillRect(0, 13, 3, 1, a);
        break;
    }
    case 4: // a magnifier
        drawMagnifier(p, 6.5, 6.5, 5.0);
        break;
    case 5: { // a dashed rectangle
        pintor(p, false);
        p.setPen(Qt::NoPen);
        // Two pixels on, two off. The far sides count backwards through 15 - x and 15 - y, so the
        // dashes run round the frame: the right side has rows 2, 3, 6, 7, 10 and 11, the left side
        // 13, 12, 9, 8, 5 and 4.
        for (int x = 1; x <= 14; ++x)
            if ((x - 1) % 4 < 2) {
                p.fillRect(x, 2, 1, 1, kOutline);
                p.fillRect(15 - x, 13, 1, 1, kOutline);
            }
        for (int y = 2; y <= 13; ++y)
            if ((y - 2) % 4 < 2) {
                p.fillRect(14, y, 1, 1, kOutline);
                p.fillRect(1, 15 - y, 1, 1, kOutline);
            }
        break;
    }
    default:
        break;
    }
    p.end();
    return enMascara(img);
}

// Needs no mask colour: the ground is opaque white, so the dot's smooth edge blends into it
// properly. The dot is 6 across and centred at (6.5, 6.5), the middle of 13 pixels.
QImage MenuCheckMark(bool marcada)
{
    QImage img(13, 13, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (marcada) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
    }
    return img;
}

namespace {
// A sun and a hill under it: the hill runs from its first point along a curve (the next
// three) to its fourth and closes down to its fifth.
void sunAndHill(QPainter &p, QPointF sol, qreal radio, const QColor &colorSol, const QPointF (&colina)[5],
                const QColor &colorColina)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colorSol);
    p.drawEllipse(sol, radio, radio);
    QPainterPath camino;
    // Callers must give all five points; a shorter braced list would still compile, with the rest
    // filled in as (0, 0).
    camino.moveTo(colina[0]);
    camino.cubicTo(colina[1], colina[2], colina[3]);
    camino.lineTo(colina[4]);
    camino.closeSubpath();
    p.setBrush(colorColina);
    p.drawPath(camino);
}

// The mark: a framed picture of a hill under a sun, drawn in a 34 x 32 box at (4, 4).
void drawCheckMark(QPainter &p)
{
    // The gradient runs from the box's top at 4 to its bottom at 4 + 32 = 36, in drawing units, so
    // it scales along with the mark. If the box moves, these numbers must move too.
    QLinearGradient sky(0, 4, 0, 36);
    sky.setColorAt(0, QColor(110, 170, 240));
    sky.setColorAt(1, QColor(200, 228, 255));
    p.setPen(QPen(QColor(30, 60, 120), 2));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(4, 4, 34, 32), 5, 5);
    sunAndHill(p, QPointF(28, 13), 4.5, QColor(250, 200, 40),
               {QPointF(5, 35), QPointF(12, 18), QPointF(22, 20), QPointF(37, 31), QPointF(37, 35)},
               QColor(60, 150, 70));
}
} // namespace

void DrawProgramIcon(QPainter &p, int lado)
{
    // The saved state includes both the smoothing hint and the transform, so the caller gets its
    // painter back unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal escala = lado / 36.0;
    p.scale(escala, escala);
    // The pen of width 2 adds 1 around the 34 x 32 box, so the mark spans 3 to 39 across and 3 to
    // 37 down. Called after scale, this shift counts in drawing units and brings it to 0 to 36 and
    // 1 to 35, centred in the 36-unit square. With lado 72 the scale is 2, and the right edge
    // lands on (39 - 3) * 2 = 72.
    p.translate(-3, -2);
    drawCheckMark(p);
    p.restore();
}

QImage ProgramIconImage(int lado)
{
    QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    DrawProgramIcon(p, lado);
    p.end();
    return img;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each side is painted at its own size instead of being shrunk from one large picture. QPixmap
    // needs a QGuiApplication, so this can't be called from a static initialiser.
    for (const int lado : kProgramIconSides)
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(lado)));
    return icon;
}

QImage DocumentIcon(int n)
{
    // A page with a folded corner holding a small picture; each icon has its own colours.
    struct Theme {
        QColor hoja, cielo, tierra, sol;
    };
    static const Theme kThemes[] = {
        {QColor(255, 255, 255), QColor(110, 170, 240), QColor(60, 150, 70), QColor(250, 200, 40)},
        {QColor(255, 250, 230), QColor(240, 150, 80), QColor(120, 70, 40), QColor(255, 230, 120)},
        {QColor(235, 245, 255), QColor(40, 60, 130), QColor(30, 90, 80), QColor(240, 240, 255)},
        {QColor(245, 255, 240), QColor(150, 210, 160), QColor(200, 160, 60), QColor(255, 120, 60)},
        {QColor(250, 240, 250), QColor(180, 140, 220), QColor(90, 60, 140), QColor(255, 255, 255)},
    };
    const Theme &t = kThemes[n >= 0 && n < 5 ? n : 0];
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hoja;
    // Half coordinates put a smoothed one-pixel line exactly on one pixel column or row: the left
    // edge at 5.5 covers 5 to 6. Whole numbers would spread it, paler, over two.
    hoja.moveTo(5.5, 1.5);
    hoja.lineTo(20.5, 1.5);
    hoja.lineTo(26.5, 7.5);
    hoja.lineTo(26.5, 30.5);
    hoja.lineTo(5.5, 30.5);
    hoja.closeSubpath();
    p.setPen(pen(QColor(90, 90, 100)));
    p.setBrush(t.hoja);
    p.drawPath(hoja);
    QPainterPath pliegue;
    // The path is left open: filling closes it by itself, and the missing diagonal is already
    // there as the page's cut corner.
    pliegue.moveTo(20.5, 1.5);
    pliegue.lineTo(20.5, 7.5);
    pliegue.lineTo(26.5, 7.5);
    p.setBrush(QColor(210, 210, 215));
    p.drawPath(pliegue);
    // The frame's line takes up 8 to 9 and 23 to 24 across, and 26 to 27 at the bottom. The hill
    // is painted after it, so its points stay within 9 to 23 and end at 26 to leave the line
    // visible.
    const QRectF cuadro(8.5, 11.5, 15, 15);
    p.setPen(pen(QColor(60, 60, 70)));
    p.setBrush(t.cielo);
    p.drawRect(cuadro);
    sunAndHill(p, QPointF(19, 16), 2.2, t.sol,
               {QPointF(9, 26), QPointF(12, 19), QPointF(17, 19), QPointF(23, 24), QPointF(23, 26)}, t.tierra);
    p.end();
    return img;
}

QImage Logo()
{
    QImage img(160, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawCheckMark(p);
    // The name.
    QFont f(QStringLiteral("Tahoma"));
    // A size in pixels keeps the name in step with the fixed 160 x 40 picture whatever the
    // screen's DPI. Where the font isn't installed, Qt substitutes another, and the width may
    // differ.
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 60, 120));
    p.drawText(QRectF(46, 0, 114, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zindora"));
    p.end();
    return img;
}

QImage HandImage()
{
    // This canvas isn't passed through enMascara, so the outline keeps its partly transparent edge
    // pixels.
    QImage img = lienzo(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The pointing finger's tip is the hot spot, (12, 5).
    QPainterPath mano;
    // The curve peaks halfway at x = 12, y = 0.25 * 6.5 + 0.75 * 3.5 = 4.25, so the hot spot lies
    // just inside the tip.
    mano.moveTo(10, 6.5);
    mano.cubicTo(10, 3.5, 14, 3.5, 14, 6.5); // fingertip
    mano.lineTo(14, 13);
    mano.cubicTo(14, 11.5, 17.5, 11.5, 17.5, 13.5); // middle finger
    mano.cubicTo(17.5, 12, 21, 12, 21, 14.5);        // ring finger
    mano.cubicTo(21, 13, 24.5, 13, 24.5, 15.5);      // little finger
    mano.lineTo(24.5, 21);
    mano.cubicTo(24.5, 25, 22.5, 27, 21.5, 28.5);
    mano.lineTo(12.5, 28.5);
    mano.cubicTo(11, 26, 8, 23, 5.5, 19.5); // heel of the hand
    mano.cubicTo(4, 17.5, 6.5, 15, 8.5, 17); // thumb
    mano.lineTo(10, 18.5);
    mano.closeSubpath();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(mano);
    p.setPen(QPen(Qt::black, 0.9));
    // The lines between the fingers start at the points where the outline's finger curves meet;
    // move those and these must follow.
    p.drawLine(QPointF(14, 13), QPointF(14, 17));
    p.drawLine(QPointF(17.5, 13.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(21, 14.5), QPointF(21, 18));
    p.end();
    return img;
}

QCursor HandCursor()
{
    return QCursor(QPixmap::fromImage(HandImage()), 12, 5);
}

} // namespace art
