#include "shell/HelpWindow.h"

#include "shell/Help.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow *HelpWindow::instance()
{
    // The QPointer turns null if the window is ever destroyed, so the next call builds a new one
    // instead of returning a dangling pointer.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow();
    return window;
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("Zindora Help"));
    resize(560, 480);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    auto *back = new QPushButton(QStringLiteral("&Back"), this);
    auto *forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(HelpPage(QString())); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString t = browser_->documentTitle();
        const QString own = QStringLiteral("Zindora Help");
        // The contents page is titled like the window itself: say it once.
        setWindowTitle(t.isEmpty() || t == own ? own : t + QStringLiteral(" - ") + own);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void HelpWindow::showPage(const QUrl &page)
{
    // A modal dialog blocks every window but its own: help asked for from one becomes one of
    // the dialog's windows, modal to nothing, so that the dialog and the help both take the
    // mouse and keys.
    QWidget *modal = QApplication::activeModalWidget();
    setOwner(modal != nullptr && modal != this ? modal : nullptr);
    browser_->setSource(page);
    show();
    raise();
    activateWindow();
}

void HelpWindow::setOwner(QWidget *owner)
{
    if (windowModality() != Qt::NonModal) {
        hide();
        setWindowModality(Qt::NonModal);
    }
    if (parentWidget() == owner)
        return;
    const bool shown = isVisible();
    const QRect where = geometry();
    if (QWidget *old = parentWidget())
        old->removeEventFilter(this);
    setParent(owner, Qt::Window);
    if (owner)
        owner->installEventFilter(this);
    if (shown) {
        setGeometry(where);
        show();
    }
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog is going: the help stays open as a window of its own.
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        setOwner(nullptr);
    return QWidget::eventFilter(watched, event);
}

QUrl HelpWindow::currentPage() const { return browser_->source(); }
