/*
 * Installs a style proxy that answers a request for a standard icon with a placeholder holding
 * only the request. The placeholder's engine fetches the real icon from the base style on the
 * first paint, measurement or null test, keeps it, and forwards later calls to it. A request that
 * carries a style option bypasses this and gets its icon straight away.
 */
#include "toolkit/DeferredIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace tk {
namespace {

// An icon that asks the style for the real one the first time it is drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QProxyStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : style_(const_cast<QProxyStyle *>(style)), which_(which), widget_(const_cast<QWidget *>(widget))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    bool isNull() override { return real().isNull(); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &real()
    {
        // The flag is set before the style is asked, so there is a single attempt: if the style is
        // gone by then, the icon stays null for good.
        if (!made_) {
            made_ = true;
            if (const QProxyStyle *s = style_.data())
                icon_ = s->baseStyle()->standardIcon(which_, nullptr, widget_.data());
        }
        return icon_;
    }

    // Weak pointers, because an icon can outlive both the style that made it and the widget it was
    // asked for.
    QPointer<QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    bool made_ = false;
    QIcon icon_;
};

class DeferredIconsStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // An option's own fields cannot be kept past the call: such an icon is made at once.
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(new DeferredIconEngine(this, which, widget));
    }
};

} // namespace

void DeferStandardIcons()
{
    // The type test on the current style keeps a second call from stacking one proxy on another.
    if (!qApp || dynamic_cast<DeferredIconsStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new DeferredIconsStyle);
}

} // namespace tk
