// The list view: 1-based items, selection from code raising nothing, the user's moves
// raising ItemClick, label edits vetoed by Cancel, and a large list held by one model.
#include "toolkit/Form.h"
#include "toolkit/ListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared form with a report view of three items. The handler stores the clicked item's index at
// the moment of the event, so clicks shows both how often and for which row ItemClick was raised.
class FrmList : public tk::Form {
public:
    tk::ListView lisLista{this};
    std::vector<int> clicks;
    FrmList()
    {
        Move(0, 0, 6000, 4500);
        lisLista.Move(0, 0, 4500, 3000);
        lisLista.setView(tk::lvwReport);
        lisLista.setHideColumnHeaders(true);
        lisLista.ColumnHeaders().Add(-1, "", "Name", 3000);
        lisLista.setLabelEdit(tk::lvwManual);
        lisLista.ItemClick = [this](tk::ListItem &it) { clicks.push_back(it.Index()); };
        for (const char *n : {"a.jpg", "b.png", "c.gif"})
            lisLista.ListItems().Add(-1, "", n);
    }
};

TEST(ListView, ItemsAreOneBasedAndFollowTheirPosition)
{
    FrmList f;
    tk::ListItemCollection &items = f.lisLista.ListItems();
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items(1).Text(), "a.jpg");
    // Item() gives a null pointer outside 1..Count, here for 0 and for 4 with three items.
    EXPECT_EQ(items.Item(0), nullptr);
    EXPECT_EQ(items.Item(4), nullptr);
    // Position 1 inserts before the first item and -1 appends. Index follows the current position,
    // so a.jpg becomes 2 here and goes back to 1 after the Remove.
    items.Add(1, "", "first");
    EXPECT_EQ(items(1).Text(), "first");
    EXPECT_EQ(items(2).Index(), 2);
    items.Remove(1);
    EXPECT_EQ(items(1).Text(), "a.jpg");
    EXPECT_EQ(items(3).Index(), 3);
    items(2).setTag("tag");
    items(2).setSubItems(1, "12 KB");
    EXPECT_EQ(items(2).Tag(), "tag");
    EXPECT_EQ(items(2).SubItems(1), "12 KB");
    EXPECT_FLOAT_EQ(f.lisLista.ColumnHeaders().Width(1), 3000);
}

TEST(ListView, SelectionFromCodeRaisesNoItemClickButTheUsersDoes)
{
    FrmList f;
    f.Show();
    f.lisLista.ListItems()(2).setSelected(true);
    EXPECT_EQ(f.lisLista.SelectedItem(), f.lisLista.ListItems().Item(2));
    EXPECT_TRUE(f.clicks.empty());
    f.lisLista.setSelectedItem(nullptr);
    EXPECT_EQ(f.lisLista.SelectedItem(), nullptr);
    // A starting row set from code, so that the Down key moves from item 1 to item 2 and gives the
    // first recorded click.
    f.lisLista.ListItems()(1).setSelected(true);
    QAbstractItemView *v = f.lisLista.currentView();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Down);
    EXPECT_EQ(f.clicks, std::vector<int>{2});
    // The view's model counts rows from 0, so row 2 is item 3.
    const QRect r = v->visualRect(v->model()->index(2, 0));
    // The first click moves the selection from 2 to 3; the second finds item 3 already selected
    // and must still be reported, which gives 2, 3, 3.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(f.clicks, (std::vector<int>{2, 3, 3})); // every click, also on the shown item
    EXPECT_EQ(f.lisLista.SelectedItem()->Index(), 3);
    f.Hide();
}

// A handler that refills the list or clears its selection in the middle of a double
// click: the rest of that click was aimed at the old rows and must select none.
TEST(ListView, TheRestOfADoubleClickSelectsNothingInAListChangedByCode)
{
    for (const bool refill : {true, false}) {
        SCOPED_TRACE(refill ? "refilled" : "selection cleared");
        FrmList f;
        f.Show();
        // The handler changes the list while the view is still in the middle of delivering the
        // double click, so the release below reaches a list that is no longer the one pressed on.
        f.lisLista.DblClick = [&f, refill] {
            if (refill) {
                f.lisLista.ListItems().Clear();
                for (const char *n : {"x.jpg", "y.png", "z.gif"})
                    f.lisLista.ListItems().Add(-1, "", n);
            } else {
                f.lisLista.setSelectedItem(nullptr);
            }
        };
        QAbstractItemView *v = f.lisLista.currentView();
        QWidget *vp = v->viewport();
        // A plain point is kept, not an index or item, because a refill destroys the old rows.
        // Model row 1 is item 2, and the same point lies over the new item 2 afterwards.
        const QPoint p = v->visualRect(v->model()->index(1, 0)).center();
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, p);
        // Still null after the release: had the release been taken as a fresh click, item 2 would
        // be selected here.
        EXPECT_EQ(f.lisLista.SelectedItem(), nullptr);
        // The next click is the user's own again.
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, p);
        // ASSERT stops the test here, since the next line dereferences the pointer.
        ASSERT_NE(f.lisLista.SelectedItem(), nullptr);
        EXPECT_EQ(f.lisLista.SelectedItem()->Index(), 2);
        f.Hide();
    }
}

TEST(ListView, SetFocusGivesTheArrowKeysToTheViewShown)
{
    FrmList f;
    f.Show();
    // Taking the focus with nothing selected picks nothing.
    QApplication::setActiveWindow(f.widget()->window());
    // The window is made active first because QApplication::focusWidget() reports a widget of the
    // active window. The focus must land on the inner view, which handles the arrow keys, not on
    // the wrapper around it.
    f.lisLista.SetFocus();
    EXPECT_TRUE(f.clicks.empty());
    f.lisLista.ListItems()(1).setSelected(true);
    EXPECT_EQ(QApplication::focusWidget(), f.lisLista.currentView());
    EXPECT_TRUE(f.lisLista.HasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(f.clicks, std::vector<int>{2});
    f.Hide();
}

TEST(ListView, LabelEditVetoedByCancelKeepsTheOldText)
{
    FrmList f;
    std::vector<QString> asked;
    int veto = 1;
    // Both arguments are references: Cancel set to 1 rejects the edit, and a changed NewString
    // replaces what was typed. veto is captured by reference too, so setting it to 0 later
    // switches this same handler to accepting.
    f.lisLista.AfterLabelEdit = [&](int &Cancel, QString &NewString) {
        asked.push_back(NewString);
        if (veto)
            Cancel = 1;
        else
            NewString = NewString.toUpper();
    };
    f.Show();
    // StartLabelEdit takes no item, so the one to edit has to be selected beforehand.
    f.lisLista.ListItems()(1).setSelected(true);
    f.lisLista.StartLabelEdit();
    QLineEdit *ed = f.lisLista.labelEditor();
    ASSERT_NE(ed, nullptr);
    ed->setText("renamed.jpg");
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits from a queued call
    EXPECT_EQ(asked, std::vector<QString>{"renamed.jpg"});
    EXPECT_EQ(f.lisLista.ListItems()(1).Text(), "a.jpg");
    veto = 0;
    f.lisLista.StartLabelEdit();
    // Fetched again because the first edit has ended; the earlier pointer must not be used for the
    // second one.
    ed = f.lisLista.labelEditor();
    ASSERT_NE(ed, nullptr);
    ed->setText("new.jpg");
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits from a queued call
    EXPECT_EQ(f.lisLista.ListItems()(1).Text(), "NEW.JPG"); // the handler's NewString
    f.Hide();
}

TEST(ListView, HundredThousandItemsInOneModel)
{
    FrmList f;
    f.lisLista.setView(tk::lvwList);
    for (int i = 0; i < 100000; ++i)
        f.lisLista.ListItems().Add(-1, "", QString::number(i));
    // 100000 added to the form's own three. The loop's last text, 99999, is therefore item 100003.
    EXPECT_EQ(f.lisLista.ListItems().Count(), 100003);
    EXPECT_EQ(f.lisLista.ListItems()(100003).Text(), "99999");
    f.lisLista.ListItems()(90000).setSelected(true);
    f.lisLista.ListItems()(90000).EnsureVisible();
    EXPECT_EQ(f.lisLista.SelectedItem()->Index(), 90000);
    // No widget per item.
    EXPECT_LT(f.lisLista.widget()->findChildren<QWidget *>().size(), 40);
    // Clear must drop the selection along with the items, or SelectedItem would point at a removed
    // one.
    f.lisLista.ListItems().Clear();
    EXPECT_EQ(f.lisLista.SelectedItem(), nullptr);
}

} // namespace
