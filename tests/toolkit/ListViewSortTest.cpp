// The list view's bulk add and its sort: ignoring case, ties ordered by exact text and Tag,
// and the selection staying on its item.
#include "toolkit/Form.h"
#include "toolkit/ListOrder.h"
#include "toolkit/ListView.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The tests fill a list on a form, sort it and compare the whole content with what is expected.
// The form holds one list with a single column, and its helper walks the items from 1 to Count and
// joins each text and Tag with a bar, so one comparison covers order, text and Tag together. Items
// come in one at a time, as parallel lists of texts and tags, or as a block prepared beforehand.
// Two tests call the ordering function directly: it returns zero-based positions into the texts,
// in sorted order.
class FrmSorted : public tk::Form {
public:
    tk::ListView lisLista{this};
    FrmSorted() { lisLista.ColumnHeaders().Add(-1, "", "File", 3000); }
    QStringList texts() const
    {
        QStringList l;
        for (int i = 1; i <= lisLista.ListItems().Count(); ++i)
            l << lisLista.ListItems()(i).Text() + "|" + lisLista.ListItems()(i).Tag();
        return l;
    }
};

TEST(ListViewSort, BulkAddAppendsWithTagsAndIndexes)
{
    FrmSorted f;
    f.lisLista.ListItems().Add(-1, "", "first");
    // Tags are matched to texts by position and may be fewer: "c" has none and ends as "c|".
    f.lisLista.ListItems().AddBulk({"b", "a", "c"}, {"tb", "ta"});
    ASSERT_EQ(f.lisLista.ListItems().Count(), 4);
    EXPECT_EQ(f.texts(), (QStringList{"first|", "b|tb", "a|ta", "c|"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f.lisLista.ListItems()(i).Index(), i);
    f.lisLista.ListItems().AddBulk({});
    EXPECT_EQ(f.lisLista.ListItems().Count(), 4);
}

TEST(ListViewSort, ABlockMadeOnAnotherThreadIsAddedInOneGo)
{
    FrmSorted f;
    f.lisLista.ListItems().Add(-1, "", "first");
    tk::ListItemBlock block;
    // The join comes before the block is read, so the two threads never touch it at the same time.
    std::thread([&] { block = tk::ListItemBlock({"b", "a", "c", "d"}, {"tb", "ta", "tc"}); }).join();
    EXPECT_EQ(block.size(), 4);
    // One flag for each item: "c" goes together with its tag "tc", while "d", which never had a
    // tag, moves up without taking one.
    block.keepOnly({true, true, false, true});
    EXPECT_EQ(block.size(), 3);
    f.lisLista.ListItems().AddBlock(std::move(block));
    // Reading the block after the move is intended: adding it must leave it empty.
    EXPECT_EQ(block.size(), 0);
    EXPECT_EQ(f.texts(), (QStringList{"first|", "b|tb", "a|ta", "d|"}));
    for (int i = 1; i <= f.lisLista.ListItems().Count(); ++i)
        EXPECT_EQ(f.lisLista.ListItems()(i).Index(), i);
    // The block's items behave as any other: changed, sorted, selected, removed.
    f.lisLista.ListItems()(2).setText("z");
    f.lisLista.setSelectedItem(f.lisLista.ListItems().Item(3));
    f.lisLista.setSorted(true);
    EXPECT_EQ(f.texts(), (QStringList{"a|ta", "d|", "first|", "z|tb"}));
    EXPECT_EQ(f.lisLista.SelectedItem()->Text(), "a");
    f.lisLista.ListItems().Remove(1);
    // The new item goes to the end although the list was sorted earlier: "e" is expected after
    // "z".
    f.lisLista.ListItems().AddBlock(tk::ListItemBlock({"e"}, {}));
    f.lisLista.ListItems().AddBlock(tk::ListItemBlock());
    EXPECT_EQ(f.texts(), (QStringList{"d|", "first|", "z|tb", "e|"}));
    f.lisLista.ListItems().Clear();
    EXPECT_EQ(f.lisLista.ListItems().Count(), 0);
    // A block never added ends its own items, and those it held before it is given others.
    tk::ListItemBlock unused({"x", "y"}, {"tx", "ty"});
    unused.keepOnly({false, true});
    EXPECT_EQ(unused.size(), 1);
    unused = tk::ListItemBlock({"u", "v", "w"}, {});
    EXPECT_EQ(unused.size(), 3);
}

TEST(ListViewSort, SortedIgnoresCaseAndBreaksTiesByTextThenTag)
{
    FrmSorted f;
    // "10.png" precedes "9.png" because characters are compared, not numbers. "_x" comes before
    // the letters because folding gives lower case, and the underscore lies below "a" but above
    // "A".
    f.lisLista.ListItems().AddBulk({"b.png", "Photo.jpg", "a.png", "A.png", "Photo.jpg", "_x", "10.png", "9.png"},
                                   {"b", "Photo.jpg", "a", "A", "PHOTO.JPG", "_", "10", "9"});
    f.lisLista.setSortKey(0);
    f.lisLista.setSorted(true);
    EXPECT_TRUE(f.lisLista.Sorted());
    EXPECT_EQ(f.texts(), (QStringList{"10.png|10", "9.png|9", "_x|_", "A.png|A", "a.png|a", "b.png|b",
                                      "Photo.jpg|PHOTO.JPG", "Photo.jpg|Photo.jpg"}));
    for (int i = 1; i <= f.lisLista.ListItems().Count(); ++i)
        EXPECT_EQ(f.lisLista.ListItems()(i).Index(), i);
}

TEST(ListViewSort, TheOrderFoldsEveryScriptAsQtDoes)
{
    const QStringList texts = {"b", "B", "Straße", "STRASSE", "Ärger", "ärger", "Zeta", "ÆON", "æon", "İx", "ix",
                               "ΣΑΣ", "σας", "_", "10", "9", "Img00002.PNG", "img00001.png", ""};
    const std::vector<qsizetype> order = tk::ListOrder(texts, {});
    ASSERT_EQ(order.size(), size_t(texts.size()));
    // Checking neighbours is enough, since the order is transitive.
    for (size_t k = 1; k < order.size(); ++k) {
        const QString &a = texts[order[k - 1]], &b = texts[order[k]];
        const int folded = a.toCaseFolded().compare(b.toCaseFolded());
        EXPECT_TRUE(folded < 0 || (folded == 0 && a.compare(b) <= 0)) << a.toStdString() << " / " << b.toStdString();
    }
}

TEST(ListViewSort, ItemsAddedInOrderAreSortedAsAdded)
{
    FrmSorted f;
    const QStringList texts = {"b.png", "A.png", "a.png", "Photo.jpg"}, tags = {"b", "A", "a", "P"};
    QStringList inOrder, tagsInOrder;
    // The positions come out as 1, 2, 0, 3, so texts and tags are rearranged by the same index and
    // stay paired.
    for (const qsizetype i : tk::ListOrder(texts, tags)) {
        inOrder << texts[i];
        tagsInOrder << tags[i];
    }
    f.lisLista.ListItems().AddBulk(inOrder, tagsInOrder);
    f.lisLista.setSortedAsAdded();
    EXPECT_TRUE(f.lisLista.Sorted());
    const QStringList asAdded = f.texts();
    // A real sort must find nothing to move in a list that was filled in order.
    f.lisLista.setSorted(true);
    EXPECT_EQ(f.texts(), asAdded);
    EXPECT_EQ(asAdded, (QStringList{"A.png|A", "a.png|a", "b.png|b", "Photo.jpg|P"}));
}

TEST(ListViewSort, TheSelectionStaysOnItsItem)
{
    FrmSorted f;
    f.lisLista.ListItems().AddBulk({"c", "b", "a"});
    tk::ListItem *b = f.lisLista.ListItems().Item(2);
    f.lisLista.setSelectedItem(b);
    f.lisLista.setSorted(true);
    EXPECT_EQ(f.lisLista.SelectedItem(), b);
    EXPECT_EQ(b->Index(), 2);
    // "b" is second before and after the sort, so "c", moved from first to third, shows that rows
    // did move.
    tk::ListItem *c = f.lisLista.ListItems().Item(3);
    EXPECT_EQ(c->Text(), "c");
    f.lisLista.setSelectedItem(c);
    f.lisLista.setSorted(true);
    EXPECT_EQ(f.lisLista.SelectedItem(), c);
}

TEST(ListViewSort, SortsOnASubItemColumn)
{
    FrmSorted f;
    f.lisLista.ListItems().AddBulk({"x", "y", "z"});
    f.lisLista.ListItems()(1).setSubItems(1, "B");
    f.lisLista.ListItems()(2).setSubItems(1, "a");
    f.lisLista.ListItems()(3).setSubItems(1, "C");
    // Key 0 is the item's text and key 1 its first sub-item. Ignoring case gives a, B, C, hence y,
    // x, z; exact text would put "a" last.
    f.lisLista.setSortKey(1);
    f.lisLista.setSorted(true);
    EXPECT_EQ(f.texts(), (QStringList{"y|", "x|", "z|"}));
}

} // namespace
