#pragma once
// The list view: list and report views over one model, so that a folder of 100,000 files
// costs one row each, never a widget. ListItems are 1-based; an item's Index follows
// its position. Selection set from code raises no ItemClick; the user's click or
// keyboard move does.
#include "toolkit/Control.h"

#include <QStringList>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QStackedWidget;

namespace tk {

class ListView;
class ListViewModel;
class ImageList;

constexpr int lvwIcon = 0;
constexpr int lvwSmallIcon = 1;
constexpr int lvwList = 2;
constexpr int lvwReport = 3;
constexpr int lvwAutomatic = 0;
constexpr int lvwManual = 1;
constexpr int lvwColumnLeft = 0;
constexpr int lvwColumnRight = 1;
constexpr int lvwColumnCenter = 2;

class ListItemBlock;

class ListItem {
public:
    QString Text() const { return text_; }
    void setText(const QString &t);
    QString Key() const { return key_; }
    // 1-based position in the list.
    int Index() const { return index_; }
    bool Selected() const;
    void setSelected(bool s);
    bool Checked() const { return checked_; }
    void setChecked(bool c);
    QString Tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    // Column texts of the report view, 1-based.
    QString SubItems(int i) const;
    void setSubItems(int i, const QString &t);
    void EnsureVisible();

private:
    friend class ListView;
    friend class ListItemCollection;
    friend class ListViewModel;
    friend class ListItemBlock;
    ListView *owner_ = nullptr;
    int index_ = 0;
    QString text_;
    QString key_;
    QString tag_;
    QStringList sub_;
    int smallIcon_ = 0;
    bool checked_ = false;
};

// An item made in a block of many is ended there; the block's memory goes with the list's.
struct ListItemDeleter {
    bool inBlock = false;
    void operator()(ListItem *item) const;
};
using ListItemPtr = std::unique_ptr<ListItem, ListItemDeleter>;

// Items made before their list, on any thread (a folder's files read on a worker), in one
// block of memory: AddBlock takes them into a list in one change of it, so that the list's
// own thread spends no allocation on each of 100,000 files.
class ListItemBlock {
public:
    ListItemBlock() = default;
    // One item per text; tags[i], when given, becomes item i's Tag.
    ListItemBlock(const QStringList &texts, const QStringList &tags);
    ListItemBlock(ListItemBlock &&) noexcept = default;
    ListItemBlock &operator=(ListItemBlock &&other) noexcept;
    ~ListItemBlock();
    qsizetype size() const { return qsizetype(items_.size()); }
    // Keeps the items whose keep[i] is true, in their order.
    void keepOnly(const std::vector<bool> &keep);

private:
    friend class ListItemCollection;
    std::unique_ptr<std::byte[]> memory_;
    std::vector<ListItem *> items_;
};

class ListItemCollection {
public:
    int Count() const { return int(items_.size()); }
    // 1-based; nullptr out of range.
    ListItem *Item(int i) const;
    ListItem &operator()(int i) const { return *Item(i); }
    // index: 1-based position, -1 at the end.
    ListItem &Add(int index = -1, const QString &key = QString(), const QString &text = QString(),
                  int smallIcon = 0);
    void Remove(int i);
    void Clear();
    // Appends one item per text in a single change of the list, so that a folder of
    // 100,000 files fills at once; tags, when given, become the items' Tag in order.
    void AddBulk(const QStringList &texts, const QStringList &tags = QStringList());
    // Appends the block's items, in one change of the list; the block is left empty.
    void AddBlock(ListItemBlock &&block);

private:
    friend class ListView;
    friend class ListViewModel;
    explicit ListItemCollection(ListView *v) : view_(v) {}
    void renumber(int from);
    ListView *view_;
    // Before items_, so that the items in a block end before the block's memory, which is
    // kept until Clear even when its items are removed one by one.
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::vector<ListItemPtr> items_;
};

struct ColumnHeader {
    QString key;
    QString text;
    float width = 1440; // twips
    int alignment = lvwColumnLeft;
};

class ColumnHeaderCollection {
public:
    int Count() const { return int(cols_.size()); }
    // index: 1-based position, -1 at the end.
    void Add(int index = -1, const QString &key = QString(), const QString &text = QString(),
             float width = 1440, int alignment = lvwColumnLeft);
    void Clear();
    float Width(int i) const;
    void setWidth(int i, float twips);
    QString Text(int i) const;

private:
    friend class ListView;
    friend class ListViewModel;
    explicit ColumnHeaderCollection(ListView *v) : view_(v) {}
    ListView *view_;
    std::vector<ColumnHeader> cols_;
};

class ListView : public KeyedControl {
public:
    explicit ListView(Control *container);
    ~ListView() override;

    ListItemCollection &ListItems() { return items_; }
    const ListItemCollection &ListItems() const { return items_; }
    ColumnHeaderCollection &ColumnHeaders() { return columns_; }

    int View() const { return view_; }
    void setView(int v);
    bool HideColumnHeaders() const { return hideHeaders_; }
    void setHideColumnHeaders(bool h);
    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool c);
    bool FullRowSelect() const { return fullRow_; }
    void setFullRowSelect(bool f);
    bool MultiSelect() const { return multi_; }
    void setMultiSelect(bool m);
    bool HideSelection() const { return hideSelection_; }
    void setHideSelection(bool h);
    int LabelEdit() const { return labelEdit_; }
    void setLabelEdit(int m);
    void setSmallIcons(ImageList *icons);
    // Sorted set True sorts the items now, ascending on column SortKey (0: the Text,
    // k: SubItems(k)), ignoring letter case; equal texts are ordered by their exact text,
    // then by Tag, so the order never depends on the order of adding. The selection stays
    // on its item. Items added later go where they are added.
    bool Sorted() const { return sorted_; }
    void setSorted(bool s);
    // Sorted set True over items added already in that order (tk::ListOrder over their
    // texts and tags): nothing moves.
    void setSortedAsAdded();
    int SortKey() const { return sortKey_; }
    void setSortKey(int k) { sortKey_ = k; }

    // nullptr when none.
    ListItem *SelectedItem() const;
    // nullptr clears the selection.
    void setSelectedItem(ListItem *item);
    void StartLabelEdit();
    // The editor while a label edit runs (tests type into it and press Enter).
    QLineEdit *labelEditor() const;
    QAbstractItemView *currentView() const;
    bool routesKeys(const QWidget *w) const override;

    Event Click;
    Event DblClick;
    std::function<void(ListItem &Item)> ItemClick;
    std::function<void(ListItem &Item)> ItemCheck;
    std::function<void(int &Cancel)> BeforeLabelEdit;
    std::function<void(int &Cancel, QString &NewString)> AfterLabelEdit;
    std::function<void(int column)> ColumnClick;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

private:
    friend class ListItem;
    friend class ListItemCollection;
    friend class ColumnHeaderCollection;
    friend class ListViewModel;
    friend class ListViewEvents;
    friend class ListViewDelegate;
    void itemChanged(ListItem *item);
    void applyColumns();
    void sortItems();
    std::pair<QStringList, QStringList> sortTexts() const;
    bool isInOrder() const;
    ListItemCollection items_{this};
    ColumnHeaderCollection columns_{this};
    std::unique_ptr<ListViewModel> model_;
    QStackedWidget *stack_ = nullptr;
    QAbstractItemView *list_ = nullptr;
    QAbstractItemView *report_ = nullptr;
    QObject *events_ = nullptr;
    ImageList *icons_ = nullptr;
    int view_ = lvwReport;
    int labelEdit_ = lvwAutomatic;
    int sortKey_ = 0;
    bool sorted_ = false;
    bool hideHeaders_ = false;
    bool checkboxes_ = false;
    bool fullRow_ = false;
    bool multi_ = false;
    bool hideSelection_ = true;
    int fromCode_ = 0;
    bool mouseDown_ = false;
    // Set when code refills the list or moves its selection while a mouse button is down:
    // the rest of that press (the double click's second press, the release) was aimed at
    // what the list held before, so the view must not act on it.
    bool staleGesture_ = false;
    void changedByCode();
    QPointer<QLineEdit> editor_;
};

} // namespace tk
