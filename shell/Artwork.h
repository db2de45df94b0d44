#pragma once
// The program's own pictures, drawn in code: the toolbar's colour and grey icons, the
// status bar icons, the view items' marks, the About logo and the hand pointer of links.
// Every icon comes on the mask colour RGB(255, 0, 255), as the image lists expect.
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QImage>

namespace art {

inline const QColor kMascara(255, 0, 255);

// Toolbar picture n (1 to 14), 16 x 16; grey versions when color is false.
QImage IconoToolbar(int n, bool color);
// The View button's picture, 24 x 16.
QImage IconoToolbarVista(bool color);
// Status bar picture n (1 to 5), 16 x 16.
QImage IconoEstado(int n);
// The view items' marks, 13 x 13: white, or white with a round black dot.
QImage MarcaMenu(bool marcada);
// The program's icon for its windows, the logo's mark at the usual sizes.
QIcon IconoPrograma();
// Document icon n (0 to 4) of associated file types, 32 x 32 on a transparent ground
// (any other n gives icon 0).
QImage DocumentIcon(int n);
// The About box's logo, 160 x 40.
QImage Logo();
// The link pointer: 32 x 32, hot spot at (12, 5).
QImage ImagenMano();
QCursor CursorMano();

// A grey copy of a masked picture, mask pixels kept.
QImage EnGris(const QImage &color);

} // namespace art
