// Message boxes and common dialogs go through the modal hook; the test harness catches
// unexpected ones and records what was asked. File filters in the original's form.
#include "tests/support/Dialogs.h"
#include "toolkit/CommonDialog.h"
#include "tests/support/EventsUntil.h"
#include "tests/support/Sandbox.h"
#include "toolkit/MsgBox.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Exercises tk::MsgBox and tk::CommonDialog in two ways. With the harness hook in place, answers
// queued by the zt::expect calls are handed back and the request is kept for zt::lastAsked. With
// the hook removed, real Qt dialogs open and block, so each test first queues a zero timer that
// inspects and answers the dialog from inside its own event loop. Tests of the second kind put the
// hook back at their end, and those that change the application style restore that too.
TEST(Dialogs, ExpectedMessageBoxGetsItsAnswerAndIsRecorded)
{
    zt::expectMsgBox("Delete it?", tk::vbYes);
    EXPECT_EQ(tk::MsgBox("Delete it?", tk::vbYesNo + tk::vbExclamation, "Delete"), tk::vbYes);
    ASSERT_NE(zt::lastAsked(), nullptr);
    // 52 is the sum passed in: 4 for the Yes and No buttons plus 48 for the exclamation icon.
    EXPECT_EQ(zt::lastAsked()->style, 52);
    EXPECT_EQ(zt::lastAsked()->title, "Delete");
}

TEST(Dialogs, UnexpectedMessageBoxFailsAndAnswersTheSafeWay)
{
    int answer = 0;
    // EXPECT_NONFATAL_FAILURE swallows the failure the harness raises, so this test passes while
    // proving that the failure happened. The call still returns: Cancel where the box has one,
    // otherwise No.
    EXPECT_NONFATAL_FAILURE(answer = tk::MsgBox("Surprise", tk::vbYesNoCancel), "Unexpected message box");
    EXPECT_EQ(answer, tk::vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = tk::MsgBox("Sure?", tk::vbYesNo), "Unexpected message box");
    EXPECT_EQ(answer, tk::vbNo);
}

TEST(Dialogs, WrongMessageTextIsUnexpected)
{
    zt::expectMsgBox("Can't open file", tk::vbOK);
    EXPECT_NONFATAL_FAILURE(tk::MsgBox("Can't save file", 48), "expected message box");
    zt::resetDialogs(); // the expectation is consumed by nobody: forget it here
}

TEST(Dialogs, FileDialogsAnswerFromTheQueue)
{
    tk::CommonDialog com;
    com.setFilter("Jpeg images (*.jpg)|*.jpg;*.jpeg|All files (*.*)|*.*");
    // Filter indexes count from 1, so 2 is "All files". The queued answer below picks 1, which
    // lets the test tell the index asked with from the index given back.
    com.setFilterIndex(2);
    com.setFlags(tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
    zt::expectSave("/tmp/x.jpg", 1);
    EXPECT_TRUE(com.ShowSave());
    EXPECT_EQ(com.FileName(), "/tmp/x.jpg");
    EXPECT_EQ(com.FileTitle(), "x.jpg");
    EXPECT_EQ(com.FilterIndex(), 1);
    EXPECT_EQ(zt::lastAsked()->kind, zt::AskedDialog::Save);
    // The record holds what the dialog was asked with, so it still says 2 although FilterIndex()
    // has become 1. The flags are likewise those set above, 2 for the overwrite prompt plus 4 for
    // hiding read-only.
    EXPECT_EQ(zt::lastAsked()->filterIndex, 2);
    EXPECT_EQ(zt::lastAsked()->flags, 6);
    zt::expectCancel();
    EXPECT_FALSE(com.ShowOpen());
    EXPECT_TRUE(com.Cancelled());
    // Cancelling leaves the name from the earlier save untouched, so callers have to test the
    // result or Cancelled() and not look for an empty name.
    EXPECT_EQ(com.FileName(), "/tmp/x.jpg");
    zt::expectColor(tk::RGB(1, 2, 3));
    EXPECT_TRUE(com.ShowColor());
    EXPECT_EQ(com.Color(), tk::RGB(1, 2, 3));
    // The queue is empty by now: the harness reports a failure and answers as a cancel.
    EXPECT_NONFATAL_FAILURE(com.ShowOpen(), "Unexpected common dialog");
    EXPECT_TRUE(com.Cancelled());
}

TEST(Dialogs, ExpectationThatNeverCameIsReported)
{
    zt::expectOpen("/tmp/a.png");
    EXPECT_EQ(zt::unmetExpectations().size(), 1);
    // Without this the listener in the test main would find the expectation still waiting at the
    // end of the test and report it as a failure.
    zt::resetDialogs();
}

TEST(Dialogs, FilterPatternsMatchWhateverTheCase)
{
    const auto f = tk::ParseFilter("Images|*.jpg;*.PNG|All files (*.*)|*.*");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "Images");
    EXPECT_EQ(f[0].patterns, (QStringList{"*.jpg", "*.PNG"}));
    // The mixed-case rows cross both ways: A.JPG against the pattern *.jpg, and b.png against
    // *.PNG. The last row has the right letters but no dot, so it must not match.
    struct Case { const char *name; bool match; } cases[] = {
        {"a.jpg", true}, {"A.JPG", true}, {"b.png", true}, {"c.Png", true}, {"d.gif", false}, {"jpg", false}};
    for (const Case &c : cases)
        EXPECT_EQ(tk::MatchesPatterns(c.name, f[0].patterns), c.match) << c.name;
    // The pattern *.* has to accept a name without a dot, which the wildcard read literally would
    // refuse.
    EXPECT_TRUE(tk::MatchesPatterns("anything", f[1].patterns));
    EXPECT_TRUE(tk::ParseFilter("").empty());
    // Filters are read in pairs of description and patterns; "dangling" has no patterns after it
    // and is dropped, which leaves one entry.
    EXPECT_EQ(tk::ParseFilter("odd|*.x|dangling").size(), 1u);
}

// Without the hook the real dialogs appear; a timer answers them as a user would.
TEST(Dialogs, RealMessageBoxMapsItsButtonsToTheOriginalCodes)
{
    tk::setModalHook(nullptr);
    QString title;
    // The timer has to be queued before MsgBox, which blocks until the box closes. It fires in the
    // box's own event loop, when the box is the active modal widget; queued afterwards, it would
    // not be reached.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "&No")
                b->click();
    });
    EXPECT_EQ(tk::MsgBox("Save changes?", tk::vbYesNoCancel + tk::vbExclamation, "Save Changes"), tk::vbNo);
    EXPECT_EQ(title, "Save Changes");
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject(); // the close box or Escape
    });
    EXPECT_EQ(tk::MsgBox("Sure?", tk::vbOKCancel), tk::vbCancel);
    zt::installDialogHook();
}

TEST(Dialogs, RealOpenDialogReturnsTheChosenFileAndFilter)
{
    tk::setModalHook(nullptr);
    const QString dir = zt::currentSandbox().dir("open");
    // The upper-case extension differs from the filter's *.jpg. The file is created empty
    // beforehand because an Open dialog is meant to return a file that exists.
    QFile f(dir + "/Photo.JPG");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    tk::CommonDialog com;
    com.setFilter("Jpeg images|*.jpg|All files|*.*");
    com.setFilterIndex(1);
    com.setInitDir(dir);
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(dir + "/Photo.JPG");
        // QFileDialog makes accept() protected, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    EXPECT_TRUE(com.ShowOpen());
    EXPECT_EQ(com.FileName(), dir + "/Photo.JPG");
    EXPECT_EQ(com.FilterIndex(), 1);
    QTimer::singleShot(0, [] {
        if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    EXPECT_FALSE(com.ShowOpen());
    EXPECT_TRUE(com.Cancelled());
    zt::installDialogHook();
}

TEST(Dialogs, FileDialogStartSizeIsUsableAndBoundedByTheScreen)
{
    struct Case { QSize remembered, screen, want; };
    // With no usable remembered size the start is 900 by 600, and each side is then held to nine
    // tenths of the screen. On 1024x600 the width limit is 921, so 900 stays, while the height
    // limit of 540 cuts 600. A remembered 3000x2000 on 1920x1080 becomes 1728x972, but a small
    // 400x300 is kept as it is. An invalid screen size sets no limit.
    const Case cases[] = {
        {QSize(), QSize(1920, 1080), QSize(900, 600)},
        {QSize(), QSize(1024, 600), QSize(900, 540)},
        {QSize(), QSize(800, 800), QSize(720, 600)},
        {QSize(1200, 800), QSize(1920, 1080), QSize(1200, 800)},
        {QSize(400, 300), QSize(1920, 1080), QSize(400, 300)},
        {QSize(3000, 2000), QSize(1920, 1080), QSize(1728, 972)},
        {QSize(0, 0), QSize(1920, 1080), QSize(900, 600)},
        {QSize(), QSize(), QSize(900, 600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tk::FileDialogStartSize(c.remembered, c.screen), c.want) << c.remembered.width() << " on "
                                                                          << c.screen.width();
}

// The size the user gives an Open or Save dialog, whether it was cancelled or not, is the
// size the next one opens at.
TEST(Dialogs, RealFileDialogsKeepTheSizeTheUserGaveThem)
{
    tk::setModalHook(nullptr);
    tk::CommonDialog com;
    com.setInitDir(zt::currentSandbox().dir("sizes"));
    QSize shown;
    const auto answer = [&shown](QSize give) {
        // The size is captured by value because the timer fires after this lambda has returned;
        // the reference leads to the test's own variable, which outlives the dialog.
        QTimer::singleShot(0, [&shown, give] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            shown = dlg->size();
            dlg->resize(give);
            dlg->reject();
        });
    };
    // The size this first dialog opens at is not checked, since an earlier dialog of the same run
    // may have left one behind. From here on each dialog must open at the size the one before it
    // was given, across Open and Save alike.
    answer(QSize(700, 500));
    EXPECT_FALSE(com.ShowOpen());
    answer(QSize(650, 450));
    EXPECT_FALSE(com.ShowSave());
    EXPECT_EQ(shown, QSize(700, 500));
    answer(QSize(700, 500));
    EXPECT_FALSE(com.ShowOpen());
    EXPECT_EQ(shown, QSize(650, 450));
    zt::installDialogHook();
}

// The detail view's columns are wide enough for a long size, the types of the filter's
// files and a date in the user's locale; the name takes what is left.
TEST(Dialogs, RealFileDialogColumnsShowSizesTypesAndDatesWhole)
{
    tk::setModalHook(nullptr);
    tk::CommonDialog com;
    com.setInitDir(zt::currentSandbox().dir("columns"));
    com.setFilter("Pictures|*.jpg;*.tif|All files|*.*");
    const QLocale here = QLocale::system();
    const QMimeDatabase mimes;
    // Indexed by column: name, size, type, date. The name's entry is empty because that column
    // stretches instead of fitting a text. The size and the date are picked to have many digits,
    // so that they come out long in the user's locale.
    const QString longest[4] = {
        QString(), here.formattedDataSize(qint64(999.99 * 1024 * 1024)),
        mimes.mimeTypeForFile("a.jpg", QMimeDatabase::MatchExtension).comment(),
        here.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat)};
    // Shows that the timer's body ran to its end; a failed ASSERT inside the lambda leaves the
    // lambda and not the test.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // Found by the object name Qt gives the detail view in its own widget dialog.
        auto *tree = dlg->findChild<QTreeView *>("treeView");
        ASSERT_NE(tree, nullptr);
        const QFontMetrics fm(tree->font());
        for (int c = 1; c < 4; ++c)
            EXPECT_GT(tree->header()->sectionSize(c), fm.horizontalAdvance(longest[c])) << c;
        EXPECT_EQ(tree->header()->sectionResizeMode(0), QHeaderView::Stretch);
        checked = true;
        dlg->reject();
    });
    EXPECT_FALSE(com.ShowOpen());
    EXPECT_TRUE(checked);
    zt::installDialogHook();
}

// A desktop whose button layout puts No before Yes and Cancel first (GNOME's).
class GnomeButtons : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it is given.
    GnomeButtons() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        // Just this hint is changed; everything else is passed to Fusion, so a difference in
        // button order can come from the layout alone.
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::GnomeLayout;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// The texts of the box's buttons from left to right, and its icon.
struct SeenBox {
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Stays empty when the box has no default button; the escape button's text works the same way.
    QString defaultButton;
    QString escapeButton;
};
// Reads the box as the user sees it. It must run while the box is on screen, because the order
// comes from the laid-out positions of the buttons.
SeenBox look(QMessageBox *box)
{
    SeenBox seen;
    const QList<QAbstractButton *> all = box->buttons();
    std::vector<QAbstractButton *> bs(all.begin(), all.end());
    // The order of buttons() need not be the order on screen, so they are sorted by their left
    // edge in global coordinates.
    std::sort(bs.begin(), bs.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    for (QAbstractButton *b : bs)
        seen.buttons << b->text();
    seen.icon = box->icon();
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    if (box->escapeButton())
        seen.escapeButton = box->escapeButton()->text();
    return seen;
}

// Every question shows its buttons in the order of its style, with the icon it asks for,
// whatever the desktop's own button order.
TEST(Dialogs, RealMessageBoxesKeepTheirButtonOrderOnEveryDesktop)
{
    tk::setModalHook(nullptr);
    // The name is kept and not the pointer, because QApplication deletes its current style when
    // another is set.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new GnomeButtons);
    struct Case {
        int style;
        QStringList order;
        QString escapeButton;
        int escape;
    };
    // The last two fields describe what Escape does: the button Qt holds for it and the code
    // MsgBox returns. Abort, Retry, Ignore has no such button, so its text is empty, yet closing
    // the box must still give vbIgnore.
    const Case cases[] = {
        {tk::vbYesNo + tk::vbExclamation, {"&Yes", "&No"}, "&No", tk::vbNo},
        {tk::vbYesNoCancel + tk::vbExclamation, {"&Yes", "&No", "Cancel"}, "Cancel", tk::vbCancel},
        {tk::vbOKCancel + tk::vbExclamation, {"OK", "Cancel"}, "Cancel", tk::vbCancel},
        {tk::vbRetryCancel + tk::vbExclamation, {"&Retry", "Cancel"}, "Cancel", tk::vbCancel},
        {tk::vbAbortRetryIgnore + tk::vbExclamation, {"&Abort", "&Retry", "&Ignore"}, "", tk::vbIgnore},
    };
    for (const Case &c : cases) {
        SeenBox seen;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = look(box);
            box->reject(); // Escape or the close box
        });
        EXPECT_EQ(tk::MsgBox("Sure?", c.style, "Delete"), c.escape) << c.style;
        EXPECT_EQ(seen.buttons, c.order) << c.style;
        EXPECT_EQ(seen.icon, QMessageBox::Warning) << c.style;
        // No default was asked for in the style, so the first button in the expected order must
        // have it.
        EXPECT_EQ(seen.defaultButton, c.order.front()) << c.style;
        EXPECT_EQ(seen.escapeButton, c.escapeButton) << c.style;
    }
    // Each button gives its own answer.
    for (const char *press : {"&Yes", "&No"}) {
        QTimer::singleShot(0, [press] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *b : box->buttons())
                if (b->text() == press)
                    b->click();
        });
        EXPECT_EQ(tk::MsgBox("Sure?", tk::vbYesNo + tk::vbExclamation, "Set Wallpaper"),
                  QString(press) == "&Yes" ? tk::vbYes : tk::vbNo);
    }
    QApplication::setStyle(before);
    zt::installDialogHook();
}

// A message box is at least as wide as its title needs, whatever the length of its text.
TEST(Dialogs, RealMessageBoxesAreAsWideAsTheirTitle)
{
    tk::setModalHook(nullptr);
    // The first title is shorter than the message, so the text can set the width; the second is
    // longer, so the box has to grow for it.
    for (const char *title : {"Open Folder", "A title much longer than the message under it, for once"}) {
        int width = 0, needed = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            // Measured while the box is alive, with its own title and font.
            needed = tk::TitleBarWidth(box->windowTitle(), box->font());
            box->reject();
        });
        tk::MsgBox("Folder not found", tk::vbOKOnly + tk::vbExclamation, title);
        EXPECT_GE(width, needed) << title;
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Checks the measure itself: it has to exceed the bare title in bold. Otherwise a
        // TitleBarWidth that came out too small would let the width check above pass for nothing.
        EXPECT_GT(needed, QFontMetrics(bold).horizontalAdvance(title)) << title;
    }
    zt::installDialogHook();
}

// A save dialog asks before replacing a file with the same message box as every other
// question; No keeps it open, Yes gives the name.
TEST(Dialogs, RealSaveDialogAsksBeforeReplacingWithTheProgramsOwnQuestion)
{
    tk::setModalHook(nullptr);
    const QString dir = zt::currentSandbox().dir("replace");
    const QString other = zt::currentSandbox().dir("replace/other");
    // Both folders hold a photo.png, so the test can tell whether the typed path or the file of
    // the same name in the listed folder is used. Each file is closed as its QFile goes out of
    // scope.
    for (const QString &p : {dir + "/photo.png", other + "/photo.png"}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new GnomeButtons);
    tk::CommonDialog com;
    com.setDialogTitle("Copy To");
    com.setFileName(dir + "/photo.png");
    com.setFlags(tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
    std::vector<QString> asked;
    QString afterNo;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto *edit = dlg->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // A file of another folder typed whole into the name box, while the list shows one
        // of the same name.
        QApplication::setActiveWindow(dlg);
        // A widget has keyboard focus only within the active window, so the dialog is activated
        // first; the focus puts the name box in the state it has while a user types.
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->setText(other + "/photo.png");
        for (const char *press : {"&No", "&Yes"}) {
            // Queued before accept, since accept blocks while the question is open. The timer then
            // fires in the question's event loop, one level deeper than the dialog's.
            QTimer::singleShot(0, [&, press] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                asked.push_back(box->windowTitle() + "|" + box->text() + "|" + look(box).buttons.join(","));
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == press)
                        b->click();
            });
            QMetaObject::invokeMethod(dlg, "accept");
            if (QString(press) == "&No") {
                // Accept has returned here, so the No has been dealt with: the dialog must still
                // be visible with the typed path unchanged. The next round accepts again and
                // answers Yes, which ends ShowSave.
                stillOpen = dlg->isVisible();
                afterNo = edit->text();
            }
        }
    });
    EXPECT_TRUE(com.ShowSave());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterNo, other + "/photo.png");
    EXPECT_EQ(com.FileName(), other + "/photo.png");
    // The question takes the dialog's title and names the file without its folder. Yes comes
    // before No although the style in force would swap them, and the text is the same in both
    // rounds.
    const QString q = "Copy To|photo.png already exists.\nDo you want to replace it?|&Yes,&No";
    EXPECT_EQ(asked, (std::vector<QString>{q, q}));
    QApplication::setStyle(before);
    zt::installDialogHook();
}

// A save dialog used for Copy To: its button names the action, its type column holds the
// types of the files shown even when the filter names none, and a folder typed into the
// name box opens that folder with the name kept.
TEST(Dialogs, RealSaveDialogForACopyNamesItsButtonSizesItsTypesAndKeepsTheName)
{
    tk::setModalHook(nullptr);
    const QString dir = zt::currentSandbox().dir("copyfrom");
    const QString sub = zt::currentSandbox().dir("copyfrom/otra");
    for (const char *n : {"photo.png", "b.tiff", "c.jpeg"}) {
        QFile f(dir + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    tk::CommonDialog com;
    com.setFileName(dir + "/photo.png");
    // This pattern names no file type, so the width of the type column has to come from the files
    // in the folder.
    com.setFilter("All files (*.*)|*.*|");
    com.setFlags(tk::cdlOFNOverwritePrompt | tk::cdlOFNHideReadOnly);
    com.setAcceptLabel("&Copy");
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        bool named = false;
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            named = named || b->text() == "&Copy";
        EXPECT_TRUE(named);
        auto *tree = dlg->findChild<QTreeView *>("treeView");
        ASSERT_NE(tree, nullptr);
        const QFontMetrics fm(tree->font());
        const QMimeDatabase mimes;
        int widest = 0;
        for (const char *n : {"photo.png", "b.tiff", "c.jpeg"})
            widest = std::max(widest, fm.horizontalAdvance(mimes.mimeTypeForFile(n, QMimeDatabase::MatchExtension).comment()));
        // The dialog lists its folder in the background, so the column may get its width some time
        // after opening; the check runs events until it holds.
        EXPECT_TRUE(zt::EventsUntil([&] { return tree->header()->sectionSize(2) > widest; }))
                << tree->header()->sectionSize(2) << " " << widest;

        auto *edit = dlg->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        // The full path given to setFileName is split: the dialog opens in the folder and the box
        // shows the name alone.
        EXPECT_EQ(edit->text(), "photo.png");
        edit->setText(sub);
        // With a folder in the name box, accept moves into it and leaves the dialog open. The name
        // comes back once that is done, hence the wait before the directory is compared.
        QMetaObject::invokeMethod(dlg, "accept");
        EXPECT_TRUE(zt::EventsUntil([&] { return edit->text() == "photo.png"; })) << edit->text().toStdString();
        EXPECT_EQ(QDir(dlg->directory()).absolutePath(), QDir(sub).absolutePath());
        checked = true;
        dlg->reject();
    });
    // The accept above chose no file, so the closing reject decides the result.
    EXPECT_FALSE(com.ShowSave());
    EXPECT_TRUE(checked);
    zt::installDialogHook();
}

} // namespace
