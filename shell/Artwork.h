#pragma once
// The program's own pictures, drawn in code: the toolbar's colour and grey icons, the
// status bar icons, the view items' marks, the About logo and the hand pointer of links.
// Every icon comes on the mask colour RGB(255, 0, 255), as the image lists expect.
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>

class QPainter;

namespace art {

inline const QColor kMascara(255, 0, 255);

// Toolbar picture n (1 to 14), 16 x 16; grey versions when color is false. Drawn with
// ratio device pixels to a pixel (1 to 8), so that a scaled screen shows it sharp.
QImage ToolbarIcon(int n, bool color, qreal ratio = 1.0);
// The View button's picture, 24 x 16.
QImage ToolbarViewIcon(bool color, qreal ratio = 1.0);
// Status bar picture n (1 to 5), 16 x 16.
QImage StatusIcon(int n);
// The view items' marks, 13 x 13: white, or white with a round black dot.
QImage MenuCheckMark(bool marcada);
// The program's icon for its windows, the logo's mark at the usual sizes (those of the
// icon theme's folders).
inline constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
QIcon ProgramIcon();
// The mark drawn in the square (0, 0, lado, lado) of the painter, or on a transparent image.
void DrawProgramIcon(QPainter &p, int lado);
QImage ProgramIconImage(int lado);
// Document icon n (0 to 4) of associated file types, 32 x 32 on a transparent ground
// (any other n gives icon 0).
QImage DocumentIcon(int n);
// The About box's logo, 160 x 40.
QImage Logo();
// The link pointer: 32 x 32, hot spot at (12, 5).
QImage HandImage();
QCursor HandCursor();

// A grey copy of a masked picture, mask pixels kept.
QImage EnGris(const QImage &color);

} // namespace art
