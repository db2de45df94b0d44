/*
 * Shows a row of tabs above a painted frame and raises Click when the selected tab changes, by the
 * user or through setSelectedItem. A private widget lays out the QTabBar along its top and draws
 * the frame. Callers count tabs from 1 and QTabBar from 0, so the methods convert; setting_
 * silences Click while tabs are added or cleared.
 */
#include "toolkit/TabStrip.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QWidget>

namespace tk {

namespace {
class TabStripWidget : public QWidget {
public:
    explicit TabStripWidget(QWidget *parent) : QWidget(parent)
    {
        bar = new QTabBar(this);
        bar->setDrawBase(false);
        bar->setExpanding(false);
    }
    QTabBar *bar;
    int barHeight() const { return bar->count() ? bar->sizeHint().height() : 0; }
    void layoutBar() { bar->setGeometry(2, 0, std::max(0, width() - 4), barHeight()); }

protected:
    void resizeEvent(QResizeEvent *) override { layoutBar(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        // The frame overlaps the bar's last pixel row and still ends at the widget's bottom:
        // height 100 with a bar of 24 gives top 23 and height 77.
        opt.rect = QRect(0, barHeight() - 1, width(), height() - barHeight() + 1);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &g, this);
    }
};
} // namespace

TabStrip::TabStrip(Control *container) : Control(container)
{
    auto *w = new TabStripWidget(containerWidget());
    bar_ = w->bar;
    attach(w);
    QObject::connect(bar_, &QTabBar::currentChanged, [this](int) {
        if (!setting_)
            raise(Click);
    });
}

void TabStrip::Add(int index, const QString &key, const QString &caption)
{
    // QTabBar selects the first tab added by itself and signals it, which must not count as a
    // Click.
    setting_ = true;
    if (index < 1 || index > bar_->count())
        bar_->addTab(caption);
    else
        bar_->insertTab(index - 1, caption);
    // The count now includes the new tab: starting from two tabs, index 5 was appended and 5 > 3
    // picks position 2.
    if (!key.isEmpty())
        bar_->setTabData(index < 1 || index > bar_->count() ? bar_->count() - 1 : index - 1, key);
    setting_ = false;
    // The first tab takes the bar's height from 0 to its real size without a resize of the widget,
    // so the layout is redone here.
    static_cast<TabStripWidget *>(widget())->layoutBar();
}

void TabStrip::Clear()
{
    setting_ = true;
    while (bar_->count())
        bar_->removeTab(0);
    setting_ = false;
}

int TabStrip::Count() const { return bar_->count(); }

QString TabStrip::TabCaption(int i) const { return bar_->tabText(i - 1); }

int TabStrip::SelectedItem() const { return bar_->currentIndex() + 1; }

void TabStrip::setSelectedItem(int i)
{
    if (i < 1 || i > bar_->count() || i == SelectedItem())
        return;
    bar_->setCurrentIndex(i - 1); // raises Click through currentChanged
}

float TabStrip::ClientLeft() const { return Left() + 2 * twipsPerPixelX(); }

float TabStrip::ClientTop() const
{
    return Top() + (static_cast<TabStripWidget *>(widget())->barHeight() + 2) * twipsPerPixelY();
}


} // namespace tk
