#pragma once
// Toolkit internals shared by its own sources (not for the forms).
#include <QCursor>
#include <QString>

class QKeyEvent;

namespace tk::detail {

void ensureKeyRouter();
Qt::CursorShape cursorShape(int pointer);
// The original's key code of a Qt key event, 0 for keys it had none for.
int keyCodeOf(const QKeyEvent *e);
// The character code KeyPress reports for a key event, 0 when it raises none.
int keyAsciiOf(const QKeyEvent *e);
// Removes "&" access-key marks ("&&" stays one "&").
QString stripAccel(const QString &caption);
// The access-key letter of a caption ("&Open" -> 'O'), or 0.
QChar accelOf(const QString &caption);
// Forgets a control that is going away (focus tracking).
void forgetControl(const void *control);

} // namespace tk::detail
