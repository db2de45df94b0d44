#pragma once
// A menu item. A Menu built on a form is a top-level menu of its menu bar; one built on
// another Menu is an item of it (and makes that one a sub-menu). Caption "-" is a
// separator, "&" marks the access key. A menu's Click is raised as it opens (so its
// handler can set the items' Enabled state); an item's Click when it is chosen.
#include "toolkit/Events.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <vector>

namespace tk {

class Form;

class Menu {
public:
    explicit Menu(Form *form, const QString &caption = QString());
    Menu(Menu *parent, const QString &caption = QString());
    ~Menu();
    Menu(const Menu &) = delete;
    Menu &operator=(const Menu &) = delete;

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool Checked() const { return checked_; }
    void setChecked(bool c);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    QString Name() const { return name_; }
    void setName(const QString &n) { name_ = n; }
    // Shown beside the caption and run by Form::RunShortcut.
    QKeySequence Shortcut() const { return shortcut_; }
    void setShortcut(const QKeySequence &k);
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }

    Form *Parent() const { return form_; }
    Menu *ParentMenu() const { return parent_; }
    const std::vector<Menu *> &Items() const { return items_; }
    QAction *action() const { return action_; }
    // The Qt menu of its items (created on first use).
    QMenu *menu();

    // Raises Click as the user choosing it would (for an item: nothing when disabled).
    void click();

    Event Click;

private:
    friend class Form;
    void applyCaption();
    Form *form_ = nullptr;
    Menu *parent_ = nullptr;
    std::vector<Menu *> items_;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    QString caption_;
    QString tag_;
    QString name_;
    QKeySequence shortcut_;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
};

} // namespace tk
