/*
 * Ties a menu entry to a QAction, adding a QMenu when the entry has children. Entries built on a
 * form go to its menu bar; those built on a parent go into the parent's menu. Opening a menu, or
 * choosing an entry that has none, raises Click. The object keeps its own caption, enabled,
 * checked and visible state and passes it on to the action, doing nothing more once the action is
 * gone.
 */
#include "toolkit/Menu.h"

#include "toolkit/Form.h"
#include "toolkit/Internal.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace tk {

namespace {
// The check mark the program set, kept on the action so that a radio group can be put
// back after Qt moved its mark on a click.
constexpr const char *kCheckedProperty = "tkChecked";
} // namespace

Menu::Menu(Form *form, const QString &caption) : form_(form)
{
    action_ = new QAction(form && form->widget() ? form->widget() : nullptr);
    action_->setShortcutContext(Qt::WidgetShortcut); // the form's key logic runs shortcuts
    if (form) {
        menu_ = new QMenu(form->widget());
        action_->setMenu(menu_);
        QObject::connect(menu_, &QMenu::aboutToShow, [this] { raise(Click); });
        if (QMenuBar *bar = form->menuBar())
            bar->addAction(action_);
        form->registerMenu(this);
    }
    setCaption(caption);
}

Menu::Menu(Menu *parent, const QString &caption) : form_(parent ? parent->form_ : nullptr), parent_(parent)
{
    QWidget *owner = form_ ? form_->widget() : nullptr;
    action_ = new QAction(owner);
    action_->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action_, &QAction::triggered, [this] {
        // Only code changes the check mark, also the ones a radio group moved by itself.
        if (QActionGroup *group = action_->actionGroup()) {
            // Qt has already moved the mark to the chosen entry. If code had marked B and the user
            // picks C, all marks are cleared and B gets its mark back from the property.
            const QList<QAction *> members = group->actions();
            for (QAction *a : members)
                a->setChecked(false);
            for (QAction *a : members)
                if (a->property(kCheckedProperty).toBool())
                    a->setChecked(true);
        } else if (action_->isCheckable()) {
            action_->setChecked(checked_);
        }
        // Raised after the marks are restored, so a handler that calls setChecked has the last
        // word. An entry with a menu raises Click on opening instead.
        if (!menu_)
            raise(Click);
    });
    if (parent) {
        parent->items_.push_back(this);
        parent->menu()->addAction(action_);
    }
    if (form_)
        form_->registerMenu(this);
    setCaption(caption);
}

Menu::~Menu()
{
    // Children may outlive this entry, and their destructors would otherwise reach into its list.
    for (Menu *m : items_)
        m->parent_ = nullptr;
    if (parent_)
        parent_->items_.erase(std::remove(parent_->items_.begin(), parent_->items_.end(), this),
                              parent_->items_.end());
    if (form_)
        form_->unregisterMenu(this);
    delete action_.data();
    delete menu_.data();
}

QMenu *Menu::menu()
{
    // Created on first use, so an entry becomes a submenu only when its first child asks for the
    // menu.
    if (!menu_ && action_) {
        menu_ = new QMenu(form_ ? form_->widget() : nullptr);
        menu_->setTitle(action_->text());
        action_->setMenu(menu_);
        QObject::connect(menu_, &QMenu::aboutToShow, [this] { raise(Click); });
    }
    return menu_;
}

void Menu::applyCaption()
{
    if (!action_)
        return;
    if (IsSeparator()) {
        action_->setSeparator(true);
        return;
    }
    action_->setSeparator(false);
    action_->setText(caption_);
    if (menu_)
        menu_->setTitle(caption_);
}

void Menu::setCaption(const QString &c)
{
    caption_ = c;
    applyCaption();
}

void Menu::setEnabled(bool e)
{
    enabled_ = e;
    if (!action_)
        return;
    action_->setEnabled(e);
}

void Menu::setChecked(bool c)
{
    checked_ = c;
    if (!action_)
        return;
    // Clearing the mark on an entry that never had one does not make it checkable; once checkable,
    // it stays so.
    action_->setCheckable(c || action_->isCheckable());
    action_->setProperty(kCheckedProperty, c);
    action_->setChecked(c);
}

void Menu::setVisible(bool v)
{
    visible_ = v;
    if (!action_)
        return;
    action_->setVisible(v);
    if (!parent_ && form_ && form_->menuBar()) {
        bool any = false;
        for (QAction *a : form_->menuBar()->actions())
            any = any || a->isVisible();
        // Equal values mean the bar is in the wrong state: a visible entry under a hidden bar, or
        // no visible entry under a shown one. Otherwise the layout is left alone.
        if (any == form_->menuBar()->isHidden()) {
            form_->menuBar()->setVisible(any);
            form_->ScaleWidth(); // re-lays out the client area under the bar
        }
    }
}

void Menu::setShortcut(const QKeySequence &k)
{
    shortcut_ = k;
    if (!action_)
        return;
    action_->setShortcut(k);
}

void Menu::click()
{
    // An entry with a menu raises Click whether enabled or not; one without raises it only while
    // enabled.
    if (menu_) {
        raise(Click);
        return;
    }
    if (!enabled_)
        return;
    raise(Click);
}

} // namespace tk
