#pragma once
// A tab strip: a row of tabs over a frame; the controls of each page are placed by the
// form over the client area and shown or hidden from Click.
#include "toolkit/Control.h"

class QTabBar;

namespace tk {

class TabStrip : public Control {
public:
    explicit TabStrip(Control *container);
    // index 1-based, -1 at the end.
    void Add(int index = -1, const QString &key = QString(), const QString &caption = QString());
    void Clear();
    int Count() const;
    QString TabCaption(int i) const;
    // 1-based index of the selected tab, 0 for none. Setting it raises Click when it changes.
    int SelectedItem() const;
    void setSelectedItem(int i);
    // The frame's inside, in the container's twips.
    float ClientLeft() const;
    float ClientTop() const;
    QTabBar *tabBar() const { return bar_; }

    Event Click;
    KeyEvent KeyDown;

protected:
    KeyEvent *keyDownSlot() override { return &KeyDown; }

private:
    QTabBar *bar_ = nullptr;
    bool setting_ = false;
};

} // namespace tk
