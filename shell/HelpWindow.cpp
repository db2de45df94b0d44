/*
 * Shows help pages in a text browser under a row of buttons, in one window that is reused. The
 * browser's own signals keep the rest in step: history changes switch Back and Forward, and a new
 * source rewrites the window title. showPage settles the modality first, then loads the page and
 * brings the window to the front.
 */
#include "shell/HelpWindow.h"

#include "shell/Help.h"

#include <QApplication>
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
    // Links to outside addresses go to the desktop's browser; the help pages themselves load here.
    browser_->setOpenExternalLinks(true);
    auto *back = new QPushButton(QStringLiteral("&Back"), this);
    auto *forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto *contents = new QPushButton(QStringLiteral("&Contents"), this);
    // There is no history yet; the availability signals connected below enable the buttons once
    // there is.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(PaginaAyuda(QString())); });
    // A page titled "Print" gives "Print - Zindora Help"; a page without a title gives just
    // "Zindora Help".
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
    // A modal dialog blocks every other window; help asked for from one must stay usable,
    // so it is shown modal itself until it is closed. Modality changes only while hidden.
    QWidget *modal = QApplication::activeModalWidget();
    const bool wantModal = modal != nullptr && modal != this;
    const bool isModal = windowModality() == Qt::ApplicationModal;
    if (wantModal != isModal) {
        if (isVisible())
            hide();
        setWindowModality(wantModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    // Loaded before show(), so a hidden window doesn't reappear with the previous page.
    browser_->setSource(page);
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::currentPage() const { return browser_->source(); }
