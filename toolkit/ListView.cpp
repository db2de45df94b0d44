/*
 * Shows one collection of items through two Qt views, a list and a report tree, which share one
 * table model and one selection model. The model copies nothing: it reads the items by row when a
 * view asks, so a change to the collection has to be wrapped in the model's begin and end calls.
 * Rows are 0-based in Qt and 1-based in items, columns and events. Code that moves the selection,
 * removes or clears raises fromCode_ meanwhile, which keeps ItemClick silent, and calls
 * changedByCode() so that a mouse gesture in progress is not applied to rows it wasn't aimed at.
 */
#include "toolkit/ListView.h"

#include "toolkit/ImageList.h"
#include "toolkit/ListOrder.h"
#include "toolkit/MouseEvents.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <new>

namespace tk {

// ---- model

class ListViewModel : public QAbstractTableModel {
public:
    explicit ListViewModel(ListView *v) : view_(v) {}
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : view_->items_.Count();
    }
    // Stays at one column while no header exists, since the rows would otherwise have no cell to
    // show their text in. ColumnHeaderCollection::Add depends on this.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(1, view_->columns_.Count());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const ListItem *it = view_->items_.Item(index.row() + 1);
        if (!it)
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return index.column() == 0 ? it->text_ : it->SubItems(index.column());
        if (role == Qt::CheckStateRole && index.column() == 0 && view_->checkboxes_)
            return it->checked_ ? Qt::Checked : Qt::Unchecked;
        // Icon numbers start at 1; 0 means the item has none.
        if (role == Qt::DecorationRole && index.column() == 0 && view_->icons_ && it->smallIcon_ > 0)
            return view_->icons_->Icon(it->smallIcon_);
        if (role == Qt::TextAlignmentRole && index.column() > 0) {
            const auto &cols = view_->columns_.cols_;
            if (size_t(index.column()) < cols.size()) {
                const int a = cols[size_t(index.column())].alignment;
                return int((a == lvwColumnRight ? Qt::AlignRight : a == lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft)
                           | Qt::AlignVCenter);
            }
        }
        return QVariant();
    }
    // The views write through here when a label edit is committed or a check box is clicked. Only
    // column 0 accepts changes.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        ListItem *it = view_->items_.Item(index.row() + 1);
        if (!it || index.column() != 0)
            return false;
        if (role == Qt::EditRole) {
            int cancel = 0;
            QString s = value.toString();
            // The handler gets the new text by reference and may change it before it is stored, or
            // refuse it by setting cancel to a nonzero value, which leaves the old text.
            raise(view_->AfterLabelEdit, cancel, s);
            if (cancel != 0)
                return false;
            // Looked up again because the handler may have removed items, which would leave the
            // earlier pointer dangling.
            it = view_->items_.Item(index.row() + 1);
            if (it)
                it->setText(s);
            return true;
        }
        if (role == Qt::CheckStateRole) {
            // Set directly, not through setChecked(), and announced before ItemCheck is raised, so
            // the handler already sees the new state. The item isn't touched after the handler,
            // which is free to remove it.
            it->checked_ = value.toInt() == Qt::Checked;
            emit dataChanged(index, index, {Qt::CheckStateRole});
            raise(view_->ItemCheck, *it);
            return true;
        }
        return false;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (index.column() == 0) {
            f |= Qt::ItemIsEditable;
            if (view_->checkboxes_)
                f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return view_->columns_.Text(section + 1);
        return QVariant();
    }
    void rowChanged(int row)
    {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;
    using QAbstractTableModel::headerDataChanged;
    using QAbstractTableModel::beginInsertColumns;
    using QAbstractTableModel::endInsertColumns;
    using QAbstractTableModel::changePersistentIndexList;
    using QAbstractTableModel::persistentIndexList;

private:
    ListView *view_;
};

// ---- label editor

class ListViewDelegate : public QStyledItemDelegate {
public:
    ListViewDelegate(ListView *v, QObject *parent) : QStyledItemDelegate(parent), view_(v) {}
    // Returning null keeps the edit from starting when BeforeLabelEdit cancels it. Otherwise the
    // editor is remembered in editor_, which labelEditor() and routesKeys() use to recognise it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        int cancel = 0;
        raise(view_->BeforeLabelEdit, cancel);
        if (cancel != 0)
            return nullptr;
        QWidget *w = QStyledItemDelegate::createEditor(parent, opt, index);
        view_->editor_ = qobject_cast<QLineEdit *>(w);
        return w;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Forgets the editor only if it is still the remembered one, so the late end of an old
        // editor can't drop a newer one.
        if (view_->editor_ == editor)
            view_->editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    ListView *view_;
};

// Tells mouse selection from keyboard selection.
class ListViewEvents : public QObject {
public:
    ListViewEvents(ListView *v, QObject *parent) : QObject(parent), view_(v) {}
    // Runs after the mouse dispatcher, so a DblClick or MouseUp handler that refills the
    // list has already run when the view would get the event.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning true swallows the event before the view gets it. A press starts a new gesture
        // and drops any earlier stale mark; a release ends the gesture, so the mark is read into a
        // local before it is cleared.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            view_->staleGesture_ = false;
            view_->mouseDown_ = true;
            return false;
        case QEvent::MouseButtonDblClick:
            view_->mouseDown_ = true;
            // Qt treats a double click on another index than the one pressed as a new
            // press, which would select whatever row now lies under the pointer.
            return view_->staleGesture_;
        case QEvent::MouseButtonRelease: {
            view_->mouseDown_ = false;
            const bool stale = view_->staleGesture_;
            view_->staleGesture_ = false;
            return stale;
        }
        default:
            return false;
        }
    }

private:
    ListView *view_;
};

// ---- items

void ListItem::setText(const QString &t)
{
    text_ = t;
    if (owner_)
        owner_->itemChanged(this);
}

// Both views share a selection model, so the answer doesn't depend on which of them is shown. An
// item in no list counts as unselected.
bool ListItem::Selected() const
{
    if (!owner_)
        return false;
    const QAbstractItemView *v = owner_->currentView();
    return v && v->selectionModel() && v->selectionModel()->isRowSelected(index_ - 1, QModelIndex());
}

void ListItem::setSelected(bool s)
{
    if (!owner_)
        return;
    QAbstractItemView *v = owner_->currentView();
    QItemSelectionModel *sm = v->selectionModel();
    const QModelIndex idx = owner_->model_->index(index_ - 1, 0);
    // Must come before the selection moves, while the flags still describe the gesture in
    // progress. The counter then covers the currentChanged signal that setCurrentIndex() sends
    // before it returns, so no ItemClick is raised.
    owner_->changedByCode();
    ++owner_->fromCode_;
    if (s) {
        // With multiple selection the row joins those already selected; otherwise it replaces
        // them. Deselecting leaves the current index where it is, which is why SelectedItem()
        // can't rely on the current index alone.
        const auto flags = owner_->multi_ ? QItemSelectionModel::Select | QItemSelectionModel::Rows
                                          : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        sm->setCurrentIndex(idx, flags);
    } else {
        sm->select(idx, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    --owner_->fromCode_;
}

void ListItem::setChecked(bool c)
{
    checked_ = c;
    if (owner_)
        owner_->itemChanged(this);
}

QString ListItem::SubItems(int i) const
{
    return i >= 1 && i <= sub_.size() ? sub_[i - 1] : QString();
}

void ListItem::setSubItems(int i, const QString &t)
{
    // The upper bound limits how far the loop below can pad. Setting text 3 of an item without any
    // gives two empty texts and then the new one.
    if (i < 1 || i > 1024)
        return;
    while (sub_.size() < i)
        sub_.append(QString());
    sub_[i - 1] = t;
    if (owner_)
        owner_->itemChanged(this);
}

void ListItem::EnsureVisible()
{
    if (owner_)
        owner_->currentView()->scrollTo(owner_->model_->index(index_ - 1, 0));
}

void ListItemDeleter::operator()(ListItem *item) const
{
    // A block item was built inside a larger allocation, so only its destructor may run; delete
    // would try to free an address that was never allocated on its own.
    if (inBlock)
        item->~ListItem();
    else
        delete item;
}

ListItemBlock::ListItemBlock(const QStringList &texts, const QStringList &tags)
{
    if (texts.isEmpty())
        return;
    // Raw bytes, so that one allocation holds all items; a new std::byte array is suitably aligned
    // for ordinary objects that fit in it. The items are built in place below and have no owner
    // and index 0 until AddBlock(), which lets them be made without touching a list or its model.
    memory_.reset(new std::byte[sizeof(ListItem) * size_t(texts.size())]);
    items_.reserve(size_t(texts.size()));
    auto *at = reinterpret_cast<ListItem *>(memory_.get());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ListItem *it = new (at + i) ListItem;
        it->text_ = texts[i];
        if (i < tags.size())
            it->tag_ = tags[i];
        items_.push_back(it);
    }
}

// Ends the items that no list has taken. This has to happen in the body, as memory_ is freed only
// after it.
ListItemBlock::~ListItemBlock()
{
    for (ListItem *it : items_)
        it->~ListItem();
}

ListItemBlock &ListItemBlock::operator=(ListItemBlock &&other) noexcept
{
    if (this != &other) {
        // The old items end while their memory still exists. The other block's pointers are
        // cleared afterwards, so its destructor can't end the items that moved here.
        for (ListItem *it : items_)
            it->~ListItem();
        items_ = std::move(other.items_);
        memory_ = std::move(other.memory_);
        other.items_.clear();
    }
    return *this;
}

// Closes the gaps in the pointer list only; the kept items stay at their addresses and the memory
// doesn't shrink. Items past the end of keep are dropped: with three items and {true, false}, just
// the first remains.
void ListItemBlock::keepOnly(const std::vector<bool> &keep)
{
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i < keep.size() && keep[i])
            items_[kept++] = items_[i];
        else
            items_[i]->~ListItem();
    }
    items_.resize(kept);
}

ListItem *ListItemCollection::Item(int i) const
{
    return i >= 1 && i <= Count() ? items_[size_t(i - 1)].get() : nullptr;
}

// Takes a 0-based position and refreshes index_ from there to the end. Each insertion, removal or
// reordering needs it, because the items find their model row through index_.
void ListItemCollection::renumber(int from)
{
    for (size_t i = size_t(std::max(0, from)); i < items_.size(); ++i)
        items_[i]->index_ = int(i) + 1;
}

ListItem &ListItemCollection::Add(int index, const QString &key, const QString &text, int smallIcon)
{
    // With 3 items, index 2 inserts at position 1, before the second item, while -1, 0 or 4 append
    // at position 3.
    const int pos = (index < 1 || index > Count()) ? Count() : index - 1;
    ListItemPtr it(new ListItem);
    it->owner_ = view_;
    it->key_ = key;
    it->text_ = text;
    it->smallIcon_ = smallIcon;
    ListItem &ref = *it;
    view_->model_->beginInsertRows(QModelIndex(), pos, pos);
    items_.insert(items_.begin() + pos, std::move(it));
    // Done before endInsertRows(), whose signal may make the views ask about items, so that their
    // indexes are already right. The returned reference survives later insertions, since the
    // vector moves pointers and not items.
    renumber(pos);
    view_->model_->endInsertRows();
    return ref;
}

void ListItemCollection::Remove(int i)
{
    if (i < 1 || i > Count())
        return;
    view_->changedByCode();
    // Removing the current row makes Qt choose another one, and its currentChanged signal would
    // otherwise look like a keyboard move and raise ItemClick.
    ++view_->fromCode_;
    view_->model_->beginRemoveRows(QModelIndex(), i - 1, i - 1);
    items_.erase(items_.begin() + (i - 1));
    renumber(i - 1);
    view_->model_->endRemoveRows();
    --view_->fromCode_;
}

void ListItemCollection::AddBulk(const QStringList &texts, const QStringList &tags)
{
    AddBlock(ListItemBlock(texts, tags));
}

void ListItemCollection::AddBlock(ListItemBlock &&block)
{
    // An empty block must stop here, as the row range announced below would end before it starts.
    if (block.items_.empty())
        return;
    const int first = Count();
    view_->model_->beginInsertRows(QModelIndex(), first, first + int(block.items_.size()) - 1);
    items_.reserve(items_.size() + block.items_.size());
    for (ListItem *it : block.items_) {
        it->owner_ = view_;
        // Count() grows with each pass, so with 5 items already in the list the block's first item
        // gets index 6.
        it->index_ = Count() + 1;
        items_.emplace_back(it, ListItemDeleter{true});
    }
    // The list's pointers own the items now; left in the block, they would be ended a second time
    // by its destructor. Moving the memory's owner doesn't move the memory, so the item pointers
    // stay valid.
    block.items_.clear();
    blocks_.push_back(std::move(block.memory_));
    view_->model_->endInsertRows();
}

void ListItemCollection::Clear()
{
    view_->changedByCode();
    ++view_->fromCode_;
    view_->model_->beginResetModel();
    // The items go first, because ending a block item runs its destructor inside memory that
    // blocks_ still has to hold.
    items_.clear();
    blocks_.clear();
    view_->model_->endResetModel();
    --view_->fromCode_;
}

// ---- columns

void ColumnHeaderCollection::Add(int index, const QString &key, const QString &text, float width, int alignment)
{
    const int pos = (index < 1 || index > Count()) ? Count() : index - 1;
    // The model already reports one column when there are no headers, so the first header adds
    // none: the count goes from 0 to 1 while columnCount() stays 1. Announcing an insertion then
    // would leave the views with a wrong column count.
    const bool grows = Count() >= 1;
    if (grows)
        view_->model_->beginInsertColumns(QModelIndex(), pos, pos);
    cols_.insert(cols_.begin() + pos, ColumnHeader{key, text, width, alignment});
    if (grows)
        view_->model_->endInsertColumns();
    view_->model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, Count() - 1));
    view_->applyColumns();
}

void ColumnHeaderCollection::Clear()
{
    // The items stay and the model goes back to reporting one column. Qt drops the selection on a
    // model reset.
    view_->model_->beginResetModel();
    cols_.clear();
    view_->model_->endResetModel();
}

float ColumnHeaderCollection::Width(int i) const
{
    if (i < 1 || i > Count())
        return 0;
    // Read from the tree's header and not from cols_, since the user may have dragged the column
    // to another width.
    auto *tree = static_cast<QTreeView *>(view_->report_);
    return tree->header()->sectionSize(i - 1) * Control::twipsPerPixelX();
}

void ColumnHeaderCollection::setWidth(int i, float twips)
{
    if (i < 1 || i > Count() || !std::isfinite(twips))
        return;
    // NaN and infinity were turned away above, and a negative width becomes 0. The stored value
    // stays in twips; applyColumns() does the conversion.
    cols_[size_t(i - 1)].width = std::max(0.0f, twips);
    view_->applyColumns();
}

QString ColumnHeaderCollection::Text(int i) const
{
    return i >= 1 && i <= Count() ? cols_[size_t(i - 1)].text : QString();
}

// ---- the view

ListView::ListView(Control *container) : KeyedControl(container)
{
    model_ = std::make_unique<ListViewModel>(this);
    stack_ = new QStackedWidget(containerWidget());
    auto *list = new QListView(stack_);
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setModel(model_.get());
    auto *tree = new QTreeView(stack_);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setModel(model_.get());
    // Has to follow setModel(), which gives the view a selection model of its own. Sharing the
    // list's one keeps the selection when the view is switched and lets a single currentChanged
    // connection serve both views.
    tree->setSelectionModel(list->selectionModel());
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionsMovable(false);
    // A column may be as narrow as code makes it (an empty file list's is 20 pixels).
    tree->header()->setMinimumSectionSize(1);
    list_ = list;
    report_ = tree;
    stack_->addWidget(list);
    stack_->addWidget(tree);
    stack_->setCurrentWidget(tree);
    // SetFocus gives the keyboard to the view shown, so that the arrow keys move in it.
    stack_->setFocusProxy(tree);
    attach(stack_);
    events_ = new ListViewEvents(this, stack_);
    for (QAbstractItemView *v : {list_, report_}) {
        v->setItemDelegate(new ListViewDelegate(this, v));
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        // Qt runs the event filter installed last first, so this one goes in before the mouse
        // dispatcher is attached, to be run after it.
        v->viewport()->installEventFilter(events_);
        MouseDispatcher *m = attachMouseDispatcher(v->viewport());
        m->Down = &MouseDown;
        m->Move = &MouseMove;
        m->Up = &MouseUp;
        m->Click = &Click;
        m->DblClick = &DblClick;
        m->clickLeftOnly = true;
        QWidget *vp = v->viewport();
        // Mouse positions arrive relative to the viewport, but are reported relative to the whole
        // control. If the column headers push the viewport 20 pixels down, a y of 5 counts as 25,
        // which is 375 at 15 twips a pixel.
        m->toScale = [this, vp](QPointF px) {
            const QPoint o = vp->mapTo(stack_, QPoint(0, 0));
            return QPointF((px.x() + o.x()) * twipsPerPixelX(), (px.y() + o.y()) * twipsPerPixelY());
        };
        // Raised on a press even if the row was current already, which currentChanged would not
        // report.
        QObject::connect(v, &QAbstractItemView::pressed, [this](const QModelIndex &idx) {
            if (fromCode_ == 0)
                if (ListItem *it = items_.Item(idx.row() + 1))
                    raise(ItemClick, *it);
        });
    }
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, [this](int c) { raise(ColumnClick, c + 1); });
    // Qt updates the selection before it sends this signal, so isSelected() below already answers
    // for the new row.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged,
                     [this, list](const QModelIndex &cur, const QModelIndex &) {
                         // Keyboard moves raise ItemClick; mouse presses raise it from `pressed`.
                         // A current item that is not selected (the view taking the focus with
                         // nothing selected, Ctrl+arrow) is no pick.
                         if (fromCode_ || mouseDown_ || !cur.isValid() ||
                             !list->selectionModel()->isSelected(cur))
                             return;
                         if (ListItem *it = items_.Item(cur.row() + 1))
                             raise(ItemClick, *it);
                     });
}

// The model is a member and ends after this body; detached views no longer point to it.
ListView::~ListView()
{
    for (QAbstractItemView *v : {list_, report_})
        if (v)
            v->setModel(nullptr);
}

QAbstractItemView *ListView::currentView() const { return view_ == lvwReport ? report_ : list_; }

bool ListView::routesKeys(const QWidget *w) const { return !(editor_ && w == editor_.data()); }

// Any value other than lvwReport shows the list. The focus proxy has to follow, or the keyboard
// would stay with the hidden view.
void ListView::setView(int v)
{
    view_ = v;
    stack_->setCurrentWidget(currentView());
    stack_->setFocusProxy(currentView());
}

void ListView::setHideColumnHeaders(bool h)
{
    hideHeaders_ = h;
    static_cast<QTreeView *>(report_)->setHeaderHidden(h);
}

void ListView::setCheckboxes(bool c)
{
    checkboxes_ = c;
    // The check box appears or vanishes in all rows, so the views are told that the layout
    // changed, not just one row.
    if (items_.Count())
        model_->rowChanged(0), emit model_->layoutChanged();
}

void ListView::setFullRowSelect(bool f)
{
    fullRow_ = f;
    static_cast<QTreeView *>(report_)->setAllColumnsShowFocus(f);
}

void ListView::setMultiSelect(bool m)
{
    multi_ = m;
    for (QAbstractItemView *v : {list_, report_})
        v->setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::setHideSelection(bool h) { hideSelection_ = h; }

// With lvwManual the views open no editor by themselves, but StartLabelEdit() still can, as Qt's
// edit() doesn't consult the triggers.
void ListView::setLabelEdit(int m)
{
    labelEdit_ = m;
    const auto trig = m == lvwManual ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked;
    for (QAbstractItemView *v : {list_, report_})
        v->setEditTriggers(trig);
}

void ListView::setSmallIcons(ImageList *icons)
{
    // Kept as a plain pointer that the model reads whenever a view wants an icon, so the image
    // list has to live until it is replaced here. Null turns the icons off and leaves the icon
    // size as it was.
    icons_ = icons;
    if (icons)
        for (QAbstractItemView *v : {list_, report_})
            v->setIconSize(QSize(icons->ImageWidth(), icons->ImageHeight()));
}

ListItem *ListView::SelectedItem() const
{
    const QItemSelectionModel *sm = list_->selectionModel();
    const QModelIndex cur = sm->currentIndex();
    // The current row counts only if it is selected too; it may not be after a deselection or a
    // Ctrl+arrow move. Failing that, the first row of the selection is taken, which matters with
    // multiple selection.
    if (cur.isValid() && sm->isRowSelected(cur.row(), QModelIndex()))
        return items_.Item(cur.row() + 1);
    const QModelIndexList rows = sm->selectedRows();
    if (!rows.isEmpty())
        return items_.Item(rows.first().row() + 1);
    return nullptr;
}

void ListView::setSelectedItem(ListItem *item)
{
    // An item of another list is treated like null: its index would point at an unrelated row
    // here. Both the selection and the current index are then cleared.
    if (item && item->owner_ == this) {
        item->setSelected(true);
        return;
    }
    changedByCode();
    ++fromCode_;
    list_->selectionModel()->clear();
    --fromCode_;
}

void ListView::changedByCode()
{
    // Without a button down there is no gesture to spoil. The mark lasts until the next press or
    // release reaches ListViewEvents.
    if (mouseDown_)
        staleGesture_ = true;
}

void ListView::StartLabelEdit()
{
    QAbstractItemView *v = currentView();
    QModelIndex idx = v->currentIndex();
    // No current index can exist while a row is selected, so the selected item serves as a
    // fallback; with neither, nothing is edited.
    if (!idx.isValid())
        if (ListItem *it = SelectedItem())
            idx = model_->index(it->Index() - 1, 0);
    if (!idx.isValid())
        return;
    v->setFocus();
    // Always column 0, the only one that flags() makes editable, even if the current index lies in
    // another column.
    v->edit(model_->index(idx.row(), 0));
}

QLineEdit *ListView::labelEditor() const { return editor_; }

void ListView::setSorted(bool s)
{
    sorted_ = s;
    if (s)
        sortItems();
}

void ListView::setSortedAsAdded()
{
    sorted_ = true;
    // Q_ASSERT is compiled out of release builds, so the check, which sorts all texts, costs
    // nothing there, and a caller's wrong order would show only in debug builds.
    Q_ASSERT(isInOrder());
}

// The texts the order compares (SortKey's column) and the tags that break ties.
std::pair<QStringList, QStringList> ListView::sortTexts() const
{
    QStringList texts, tags;
    texts.reserve(items_.Count());
    tags.reserve(items_.Count());
    for (const auto &it : items_.items_) {
        texts.append(sortKey_ == 0 ? it->text_ : it->SubItems(sortKey_));
        tags.append(it->tag_);
    }
    return {texts, tags};
}

bool ListView::isInOrder() const
{
    const auto [texts, tags] = sortTexts();
    const std::vector<qsizetype> order = ListOrder(texts, tags);
    // In order means that each position maps to itself. Full duplicates pass, since ListOrder()
    // leaves them in their given order.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != qsizetype(i))
            return false;
    return true;
}

void ListView::sortItems()
{
    auto &items = items_.items_;
    if (items.size() < 2)
        return;
    const auto [texts, tags] = sortTexts();
    const std::vector<qsizetype> order = ListOrder(texts, tags);

    emit model_->layoutAboutToBeChanged();
    // Qt's selection and current index are persistent indexes, which name rows and not items. The
    // item behind each is noted before the move, so that the index can be pointed at the item's
    // new row.
    const QModelIndexList from = model_->persistentIndexList();
    std::vector<ListItem *> fromItems;
    fromItems.reserve(size_t(from.size()));
    for (const QModelIndex &idx : from)
        fromItems.push_back(items_.Item(idx.row() + 1));
    std::vector<ListItemPtr> sorted;
    sorted.reserve(items.size());
    // Only the owning pointers move, so ListItem addresses held elsewhere, fromItems included,
    // stay valid.
    for (const qsizetype pos : order)
        sorted.push_back(std::move(items[size_t(pos)]));
    items.swap(sorted);
    // Must run before the new indexes are built from index_. With "b" selected in row 0 and "a" in
    // row 1, "b" gets index 2 here and its selection moves to row 1.
    items_.renumber(0);
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i)
        to.append(fromItems[size_t(i)] ? model_->index(fromItems[size_t(i)]->index_ - 1, from[i].column())
                                       : QModelIndex());
    // Belongs between the two layout signals; after layoutChanged the views use the persistent
    // indexes again.
    model_->changePersistentIndexList(from, to);
    emit model_->layoutChanged();
}

void ListView::itemChanged(ListItem *item) { model_->rowChanged(item->index_ - 1); }

void ListView::applyColumns()
{
    auto *tree = static_cast<QTreeView *>(report_);
    // Twips become pixels here: 1440 at 15 twips a pixel gives 96. The cap keeps a huge width
    // within the range of int.
    for (int i = 0; i < columns_.Count(); ++i)
        tree->header()->resizeSection(i, int(std::lround(std::min(columns_.cols_[size_t(i)].width / twipsPerPixelX(), 1e6f))));
}

} // namespace tk
