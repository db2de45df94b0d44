// The Open Folder dialog: OK's checks and messages, the Recent tab with Remove and Remove
// All, Enter through the timer, the close box, and Tools > Clear List of Recent Folders.
#include "browse/frmAbrirCarpeta.h"

#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/support/Dialogs.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the dialog through its handlers without running it modally. Results come back through
// globals: CarpetaElegida holds the accepted folder, Cancelado tells whether the dialog was closed
// without one, and Recientes is the stored list behind lisRecientes.
class AbrirCarpetaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handlers write to these globals, so they are reset here to keep one test's result
        // out of the next.
        SoloImagenes = true;
        RecientesActivo = true;
        Recientes = {};
        Cancelado = false;
        CarpetaElegida.clear();
        // Three folders for OK's check: one with an image, one with just a text file, one empty.
        fotos = zt::SandboxFolder("fotos");
        zt::WriteText(fotos, "a.png");
        textos = zt::SandboxFolder("textos");
        zt::WriteText(textos, "a.txt");
        vacia = zt::SandboxFolder("vacia");
        d = frmAbrirCarpeta.get();
    }
    // Recientes outlives the fixture, so its entries are dropped before other tests run.
    void TearDown() override { Recientes = {}; }
    // OK with a typed path; the expected message (empty: none).
    void okWith(const QString &text, const char *message)
    {
        // OK reads the path box while the first tab is chosen; on the second it takes the selected
        // list item instead.
        d->tabPestana.setSelectedItem(1);
        d->txtCarpeta.setText(text);
        // The answer has to be registered before the click, because the message box comes up
        // inside cmdAceptar_Click.
        if (*message)
            zt::expectMsgBox(QString::fromLatin1(message), tk::vbOK);
        d->cmdAceptar_Click();
    }
    // Fills the global list and shows it. Slots not given stay empty, and the first empty one ends
    // the list. The number of entries must not exceed the slots of Recientes, as the index is not
    // checked here.
    void setRecientes(std::initializer_list<QString> l)
    {
        Recientes = {};
        size_t i = 0;
        for (const QString &s : l)
            Recientes[i++] = s;
        // Changing Recientes alone leaves the list control as it was; this call copies the entries
        // into it.
        d->EscribeLista();
    }
    QStringList listed() const
    {
        QStringList l;
        // List items count from 1, while the slots of Recientes count from 0.
        for (int i = 1; i <= d->lisRecientes.ListItems().Count(); ++i)
            l << d->lisRecientes.ListItems()(i).Text();
        return l;
    }
    FrmAbrirCarpeta *d = nullptr;
    QString fotos, textos, vacia;
};

TEST_F(AbrirCarpetaTest, LoadStartsOnTheExistingTabAtTheHomeFolder)
{
    EXPECT_EQ(d->Caption(), "Open Folder");
    EXPECT_EQ(d->tabPestana.SelectedItem(), 1);
    EXPECT_EQ(d->tabPestana.TabCaption(1), "Existing");
    EXPECT_EQ(d->tabPestana.TabCaption(2), "Recent");
    // Tabs count from 1 and their panels from 0, so tab 1 goes with picPestana[0].
    EXPECT_TRUE(d->picPestana[0].Visible());
    EXPECT_FALSE(d->picPestana[1].Visible());
    EXPECT_EQ(d->txtCarpeta.Text(), QDir::cleanPath(QDir::homePath()));
    EXPECT_FLOAT_EQ(d->ScaleWidth(), 7320);
    EXPECT_FLOAT_EQ(d->ScaleHeight(), 6225);
}

TEST_F(AbrirCarpetaTest, OkRefusesWhatIsNotAFolderWithImages)
{
    struct Case {
        QString text;
        bool soloImagenes;
        const char *message;
    };
    // Blanks alone count as no text, and a path to a file counts as no folder. The empty folder is
    // refused even with SoloImagenes off, since at least one file has to be there.
    const Case cases[] = {
        {"", true, "Please select a folder"},
        {"   ", true, "Please select a folder"},
        {fotos + "/none", true, "Folder not found"},
        {fotos + "/a.png", true, "Folder not found"},
        {textos, true, "No image found"},
        {vacia, true, "No image found"},
        {vacia, false, "No image found"},
    };
    for (const Case &c : cases) {
        SoloImagenes = c.soloImagenes;
        okWith(c.text, c.message);
        const zt::AskedDialog *a = zt::lastAsked();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->style, tk::vbOKOnly + tk::vbExclamation) << c.message;
        EXPECT_EQ(a->title, "Open Folder");
        // A refusal must leave no trace: no folder is returned and nothing enters the recent list.
        EXPECT_TRUE(CarpetaElegida.isEmpty());
        EXPECT_TRUE(Recientes[0].isEmpty()) << c.text.toStdString();
    }
}

TEST_F(AbrirCarpetaTest, OkAcceptsRecordsAndReturnsTheFolderWithoutTrailingSlashes)
{
    // The outer blanks have to go first, otherwise the slashes would not be at the end of the text
    // and would stay.
    okWith("  " + fotos + "//  ", "");
    EXPECT_FALSE(Cancelado);
    EXPECT_EQ(CarpetaElegida, fotos);
    EXPECT_EQ(Recientes[0], fotos);
    EXPECT_EQ(listed(), QStringList{fotos});

    // Text files count as images while the list shows every file.
    SoloImagenes = false;
    okWith(textos, "");
    EXPECT_EQ(CarpetaElegida, textos);
    // The newest folder goes in front, so textos pushes fotos to second place.
    EXPECT_EQ(listed(), (QStringList{textos, fotos}));
}

TEST_F(AbrirCarpetaTest, TheRootIsKept)
{
    // Removing trailing slashes must stop before the root becomes an empty path. With SoloImagenes
    // off the root needs no image to be accepted.
    SoloImagenes = false;
    okWith("/", "");
    EXPECT_EQ(CarpetaElegida, "/");
}

TEST_F(AbrirCarpetaTest, NothingIsRecordedWhileRecentFoldersAreOff)
{
    // The switch stops recording and nothing else: OK still returns the folder, and the old entry
    // stays listed.
    RecientesActivo = false;
    setRecientes({"/old"});
    okWith(fotos, "");
    EXPECT_EQ(CarpetaElegida, fotos);
    EXPECT_EQ(listed(), QStringList{"/old"});
}

TEST_F(AbrirCarpetaTest, TheRecentTabOpensTheSelectedFolderAndMovesItToTheTop)
{
    setRecientes({"/gone", textos, fotos});
    d->tabPestana.setSelectedItem(2);
    EXPECT_FALSE(d->picPestana[0].Visible());
    EXPECT_TRUE(d->picPestana[1].Visible());
    EXPECT_EQ(listed(), (QStringList{"/gone", textos, fotos}));
    EXPECT_EQ(d->lisRecientes.SelectedItem(), nullptr);

    // With no item selected OK asks for a folder, whatever the path box holds.
    zt::expectMsgBox("Please select a folder", tk::vbOK);
    d->cmdAceptar_Click();

    d->lisRecientes.ListItems()(1).setSelected(true);
    zt::expectMsgBox("Folder not found", tk::vbOK);
    d->cmdAceptar_Click();

    d->lisRecientes.ListItems()(3).setSelected(true);
    d->lisRecientes_DblClick();
    EXPECT_EQ(CarpetaElegida, fotos);
    // The opened folder moves from third to first without leaving a duplicate, and the other two
    // keep their order.
    EXPECT_EQ(listed(), (QStringList{fotos, "/gone", textos}));
    EXPECT_EQ(d->lisRecientes.SelectedItem(), nullptr);
    // The tab chosen stays chosen.
    EXPECT_EQ(d->tabPestana.SelectedItem(), 2);

    // A double click with nothing selected does nothing.
    CarpetaElegida.clear();
    d->lisRecientes_DblClick();
    EXPECT_TRUE(CarpetaElegida.isEmpty());
}

TEST_F(AbrirCarpetaTest, ADoubleClickedRecentFolderIsNotSelectedNextTime)
{
    setRecientes({textos, fotos});
    // The form is shown so that the list's view is laid out and visualRect gives a real rectangle
    // to click.
    d->Show();
    d->tabPestana.setSelectedItem(2);
    d->tabPestana_Click();
    QAbstractItemView *v = d->lisRecientes.currentView();
    // The second row: after OK the list is written again with this folder at the top, so
    // the row under the pointer then holds another folder.
    const QRect r = v->visualRect(v->model()->index(1, 0));
    ASSERT_TRUE(r.isValid());
    // What a window system sends for a double click: press, release, press, double
    // click, release.
    QWidget *vp = v->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(CarpetaElegida, fotos);
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(listed(), (QStringList{fotos, textos}));
    // The pointer is now over textos. If the rest of the double click selected that row, the next
    // OK would open a folder the user did not choose.
    EXPECT_EQ(d->lisRecientes.SelectedItem(), nullptr);

    d->Show();
    EXPECT_EQ(d->lisRecientes.SelectedItem(), nullptr);
    zt::expectMsgBox("Please select a folder", tk::vbOK);
    d->cmdAceptar_Click();
    d->Hide();
}

TEST_F(AbrirCarpetaTest, RemoveSelectsTheFollowingOrTheNewLastItem)
{
    setRecientes({"/a", "/b", "/c"});
    d->cmdBorrar_Click(); // nothing selected
    EXPECT_EQ(listed(), (QStringList{"/a", "/b", "/c"}));

    // Removing "/b" closes the gap: "/c" moves from slot 2 to slot 1 and slot 2 is emptied. The
    // selection stays at position 2, which now holds "/c".
    d->lisRecientes.ListItems()(2).setSelected(true);
    d->cmdBorrar_Click();
    EXPECT_EQ(listed(), (QStringList{"/a", "/c"}));
    EXPECT_EQ(Recientes[1], "/c");
    EXPECT_TRUE(Recientes[2].isEmpty());
    ASSERT_NE(d->lisRecientes.SelectedItem(), nullptr);
    EXPECT_EQ(d->lisRecientes.SelectedItem()->Text(), "/c");

    // The last item goes, so position 2 no longer exists and the selection falls back to "/a".
    d->cmdBorrar_Click();
    EXPECT_EQ(listed(), QStringList{"/a"});
    ASSERT_NE(d->lisRecientes.SelectedItem(), nullptr);
    EXPECT_EQ(d->lisRecientes.SelectedItem()->Text(), "/a");

    d->cmdBorrar_Click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(d->lisRecientes.SelectedItem(), nullptr);
    EXPECT_TRUE(Recientes[0].isEmpty());
}

TEST_F(AbrirCarpetaTest, TheListStopsAtTheFirstFreeEntry)
{
    // An empty slot acts as the end mark, so "/c" behind it is not listed. This is why removal has
    // to close gaps.
    setRecientes({"/a", "", "/c"});
    EXPECT_EQ(listed(), QStringList{"/a"});
}

TEST_F(AbrirCarpetaTest, RemoveAllAsksFirst)
{
    setRecientes({"/a", "/b"});
    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbNo);
    d->cmdBorrarTodo_Click();
    // Answering No must leave the list as it was; only the Yes below clears both the control and
    // the array.
    EXPECT_EQ(listed(), (QStringList{"/a", "/b"}));
    EXPECT_EQ(zt::lastAsked()->title, "Open Folder");

    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbYes);
    d->cmdBorrarTodo_Click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(Recientes[0].isEmpty());
}

TEST_F(AbrirCarpetaTest, ToolsClearListEmptiesTheRecentTab)
{
    setRecientes({"/a", "/b"});
    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbNo);
    // This handler belongs to the main window but must refresh the dialog's list as well, or the
    // Recent tab would show entries already cleared.
    frmMain->mnuToolsBorrarListaReciente_Click();
    EXPECT_EQ(listed(), (QStringList{"/a", "/b"}));

    zt::expectMsgBox("Are you sure you want to clear the list of recent folders?", tk::vbYes);
    frmMain->mnuToolsBorrarListaReciente_Click();
    EXPECT_EQ(zt::lastAsked()->title, "Clear List of Recent Folders");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(Recientes[0].isEmpty());
}

TEST_F(AbrirCarpetaTest, EnterRunsOkThroughTheTimerAndShiftEnterDoesNothing)
{
    d->txtCarpeta.setText(fotos);
    int key = tk::vbKeyReturn;
    d->Form_KeyDown(key, tk::vbShiftMask);
    EXPECT_FALSE(d->tmrSalir.TimerEnabled());
    // Enter just starts the timer. OK runs on the tick, so CarpetaElegida is still empty at this
    // point.
    d->Form_KeyDown(key, 0);
    EXPECT_TRUE(d->tmrSalir.TimerEnabled());
    EXPECT_TRUE(CarpetaElegida.isEmpty());
    // The tick is called by hand. It also switches the timer off, so that one Enter does not run
    // OK repeatedly.
    d->tmrSalir_Timer();
    EXPECT_FALSE(d->tmrSalir.TimerEnabled());
    EXPECT_EQ(CarpetaElegida, fotos);

    // The key code is passed by reference and zero discards it. Enter and Escape are swallowed
    // here, while other characters have to reach the path box.
    int ascii = 13;
    d->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    ascii = 27;
    d->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    ascii = 'a';
    d->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 'a');
}

TEST_F(AbrirCarpetaTest, F1OpensTheOpenFolderTopic)
{
    // The help request is announced first, as it is made inside the key handler.
    zt::expectHelp();
    int key = tk::vbKeyF1;
    d->Form_KeyDown(key, 0);
    ASSERT_NE(zt::lastAsked(), nullptr);
    EXPECT_EQ(zt::lastAsked()->helpKey, "Open Folder");
}

TEST_F(AbrirCarpetaTest, TheCloseBoxClosesButOnlyHides)
{
    // A leftover folder shows that closing clears the result, so a caller cannot take an earlier
    // choice for a new one. Setting cancel to 1 stops the unload and keeps the form loaded.
    CarpetaElegida = "/x";
    int cancel = 0;
    d->Form_QueryUnload(cancel, tk::vbFormControlMenu);
    EXPECT_EQ(cancel, 1);
    EXPECT_TRUE(Cancelado);
    EXPECT_TRUE(CarpetaElegida.isEmpty());
    EXPECT_TRUE(frmAbrirCarpeta.IsLoaded());

    cancel = 0;
    Cancelado = false;
    // An unload requested by code goes through and is not reported as a cancel.
    d->Form_QueryUnload(cancel, tk::vbFormCode);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(Cancelado);
}

TEST_F(AbrirCarpetaTest, TheTreeFillsThePathBox)
{
    // The link runs one way: choosing in the tree fills the box, but typing does not move the
    // tree.
    ASSERT_TRUE(d->folCarpeta.setPath(fotos));
    EXPECT_EQ(d->txtCarpeta.Text(), fotos);
    d->txtCarpeta.setText("/typed");
    EXPECT_EQ(d->folCarpeta.Path(), fotos);
}

} // namespace
