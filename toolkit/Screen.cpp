/*
 * Reports the primary screen's size and twips per pixel, keeps the program-wide mouse pointer, and
 * supplies the application's path and names and clipboard access. The pointer rests on two shared
 * variables: the number last asked for, and whether Qt holds an override cursor for it.
 * setMousePointer stores the number, then either hands it to Qt at once or, while no window is
 * visible, leaves that to an event filter waiting for the first show.
 */
#include "toolkit/Screen.h"

#include "toolkit/App.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Constants.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace tk {

namespace {
int g_pointer = vbDefault;
// True while this code has its one cursor on Qt's override stack. It decides between pushing,
// replacing and popping, so repeated changes never stack up and a single restore brings back the
// normal cursor.
bool g_overridden = false;

void applyPointer()
{
    if (g_pointer == vbDefault) {
        if (g_overridden)
            QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
        return;
    }
    const QCursor c(detail::cursorShape(g_pointer));
    if (g_overridden)
        QGuiApplication::changeOverrideCursor(c);
    else
        QGuiApplication::setOverrideCursor(c);
    g_overridden = true;
}

// A pointer can only be seen over a window that is shown: one asked for while none is shown
// is applied when the first one shows. Start-up, which sets the hourglass and back before
// its window shows, then never reads the cursor theme's artwork (about 2 ms).
class PointerAtShow : public QObject {
public:
    using QObject::QObject;
    // Sees the events of the whole application, so it takes itself off at the first window show.
    // The pointer is read at that moment, not at installation: an hourglass set back to default
    // before the show leaves nothing to apply. Returning false lets the window still get its
    // event.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWindowType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            applyPointer();
        }
        return false;
    }
};

bool anyWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); });
}

float tppFor(qreal dpi)
{
    // Written as a negation so that NaN also falls back to 15. Within the range, 96 DPI gives 1440
    // / 96 = 15 and 144 DPI gives 10.
    if (!(dpi > 1) || dpi > 10000)
        return 15.0f;
    return float(1440.0 / dpi);
}
} // namespace

float Screen::TwipsPerPixelX()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? tppFor(s->logicalDotsPerInchX()) : 15.0f;
}

float Screen::TwipsPerPixelY()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? tppFor(s->logicalDotsPerInchY()) : 15.0f;
}

float Screen::Width()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() * TwipsPerPixelX() : 0.0f;
}

float Screen::Height()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() * TwipsPerPixelY() : 0.0f;
}

int Screen::MousePointer() { return g_pointer; }

void Screen::setMousePointer(int pointer)
{
    g_pointer = pointer;
    // Without a GUI application there is no cursor to set, but MousePointer() still returns the
    // stored number.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // Going back to vbDefault with no override held needs no wait, as applyPointer then does
    // nothing. Once an override is held, changes go through even with no window visible.
    if (!g_overridden && pointer != vbDefault && !anyWindowShown()) {
        // The application owns the filter and deletes it at its own end; the QPointer then reads
        // null instead of dangling.
        static QPointer<PointerAtShow> atShow;
        if (!atShow)
            atShow = new PointerAtShow(QCoreApplication::instance());
        // A filter installed again is not doubled, only moved to the front.
        QCoreApplication::instance()->installEventFilter(atShow);
        return;
    }
    applyPointer();
}

namespace detail {
Qt::CursorShape cursorShape(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizePointer: case vbSizeAll: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbHandPointer: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}
} // namespace detail

// ---- App

QString App::Path()
{
    QString p = QCoreApplication::applicationDirPath();
    // Stops at one character so that the root "/" survives.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString App::EXEName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString App::Title()
{
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? EXEName() : n;
}

// ---- Clipboard

void Clipboard::Clear()
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->clear();
}

void Clipboard::SetData(const QImage &image)
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setImage(image);
}

QImage Clipboard::GetData()
{
    QClipboard *c = QGuiApplication::clipboard();
    return c ? c->image() : QImage();
}

bool Clipboard::GetFormat(int format)
{
    QClipboard *c = QGuiApplication::clipboard();
    const QMimeData *m = c ? c->mimeData() : nullptr;
    if (!m)
        return false;
    if (format == vbCFBitmap)
        return m->hasImage();
    if (format == vbCFText)
        return m->hasText();
    return false;
}

} // namespace tk
