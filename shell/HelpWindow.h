#pragma once
// The window that shows the help pages: a browser of the built-in HTML pages with Back,
// Forward and Contents. One instance, created on first use, hidden (not destroyed) when
// closed.
#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget
{
public:
    static HelpWindow *instance();
    // Shows the window at the page (raised when already open).
    void showPage(const QUrl &page);
    QUrl currentPage() const;
    QTextBrowser *browser() const { return browser_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpWindow();
    // The modal dialog the window belongs to while it is open (nullptr: none).
    void setOwner(QWidget *owner);
    QTextBrowser *browser_ = nullptr;
};
