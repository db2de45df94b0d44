#pragma once
// Pictures of windows for looking at them: a form (or any widget) rendered offscreen.
#include <QImage>
#include <QString>

class QWidget;
namespace tk {
class Form;
}

namespace zt {

QImage grabWidget(QWidget *w);
// Renders the form's window (shown or not) and writes it as a PNG; false on failure.
bool grabToPng(tk::Form &form, const QString &path);
bool grabToPng(QWidget *w, const QString &path);

} // namespace zt
