/*
 * Renders a widget or a form's window to an image; both PNG writers go through grabWidget.
 */
#include "tests/support/Grab.h"

#include "toolkit/Form.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace zt {

QImage grabWidget(QWidget *w)
{
    if (!w)
        return QImage();
    QApplication::processEvents();
    return w->grab().toImage();
}

bool grabToPng(QWidget *w, const QString &path)
{
    const QImage img = grabWidget(w);
    // A null widget arrives here as a null image and gives false.
    return !img.isNull() && img.save(path, "PNG");
}

bool grabToPng(tk::Form &form, const QString &path) { return grabToPng(form.window(), path); }

} // namespace zt
