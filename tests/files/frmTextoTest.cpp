// The one-line text dialog in both its modes, driven through its own handlers, with the
// rename checks it relies on (files written into the test's sandbox).
#include "files/frmTexto.h"
#include "files/modRenombrar.h"
#include "shell/Globals.h"
#include "tests/support/Dialogs.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Constants.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

const QString kRefusedNames =
        QStringLiteral("The file name can't include any of the following characters: \\ / : * ? \" < > |");

// The dialog talks to its caller through globals: ModoTexto picks the behaviour, Cancelado tells
// how it ended, and PaginaElegida or ArchivoDialogo carries the result. The helpers play the
// caller's part, so the tests need no modal loop.
class FrmTextoTest : public ::testing::Test {
protected:
    // frmTexto is shared by the tests, so a dialog left open by a failed ASSERT would otherwise
    // reach the next one.
    void TearDown() override { tk::Form::DestroyAll(); }

    // Sets the globals before touching frmTexto, as the form works by them, and then fills in the
    // caption, label and current page.
    FrmTexto &goToPage(int32_t pages, int32_t current)
    {
        ModoTexto = QStringLiteral("GoToPage");
        NumPaginas = pages;
        // A value no page can have, so a test can tell "not written" from any real choice.
        // Cancelado starts true for the same reason: OK has to clear it.
        PaginaElegida = -5;
        Cancelado = true;
        FrmTexto &d = *frmTexto;
        d.setCaption(QStringLiteral("Go to Page"));
        d.lblTexto.setCaption(QStringLiteral("&Page: (1 to %1)").arg(pages));
        d.txtTexto.setText(QString::number(current));
        return d;
    }
    // ArchivoDialogo goes in as the old path and comes out as the new one. The box starts with the
    // file name alone, without its folder.
    FrmTexto &rename(const QString &path)
    {
        ModoTexto = QStringLiteral("Rename");
        ArchivoDialogo = path;
        Cancelado = true;
        FrmTexto &d = *frmTexto;
        d.setCaption(QStringLiteral("Rename"));
        d.lblTexto.setCaption(QStringLiteral("&New name:"));
        d.txtTexto.setText(QFileInfo(path).fileName());
        return d;
    }
    // Creates a one-byte file in a single sandbox folder, so that files made by several calls can
    // clash by name. mkpath accepts a folder that is already there, and leaving the function
    // closes the file.
    QString file(const QString &name)
    {
        const QString d = currentSandbox().dir(QStringLiteral("ren"));
        QDir().mkpath(d);
        const QString p = d + QLatin1Char('/') + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return p;
    }
    // Returns the key as the handler left it: the same code when it is let through, 0 when it is
    // swallowed.
    static int typed(FrmTexto &d, char c)
    {
        int k = c;
        d.txtTexto_KeyPress(k);
        return k;
    }
};

TEST_F(FrmTextoTest, DesignedLayout)
{
    FrmTexto &d = goToPage(3, 1);
    EXPECT_FLOAT_EQ(d.ScaleWidth(), 3120);
    EXPECT_FLOAT_EQ(d.ScaleHeight(), 1920);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_FLOAT_EQ(d.txtTexto.Left(), 120);
    EXPECT_FLOAT_EQ(d.txtTexto.Top(), 360);
    EXPECT_FLOAT_EQ(d.txtTexto.Width(), 2895);
    EXPECT_EQ(d.cmdAceptar.Caption(), QStringLiteral("OK"));
    EXPECT_EQ(d.cmdCancelar.Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    EXPECT_FLOAT_EQ(d.cmdCancelar.Left(), 2160);
    EXPECT_FLOAT_EQ(d.cmdAceptar.Top(), 1440);
    EXPECT_EQ(d.txtTexto.FontName(), QStringLiteral("Tahoma"));
    d.cmdCancelar_Click();
}

// Sets the text directly, so that input the key filter would stop, as pasted text might be, still
// meets the checks made by OK.
TEST_F(FrmTextoTest, GoToPageAcceptsOnlyAPageInRange)
{
    struct TableCase {
        const char *texto;
        int32_t pagina; // 0: refused with the range message, -1: nothing happens
    };
    // Blanks around a number are dropped, and a blank box does nothing. 99999999999 is beyond 32
    // bits and must get the range message, not wrap into a page. Halves go to the even number: 2.5
    // gives 2 and 3.5 gives 4.
    const TableCase casos[] = {{"3", 3}, {"1", 1}, {" 5 ", 5}, {"0", 0}, {"6", 0}, {"99999999999", 0}, {"abc", 0},
                          {"", -1},  {"   ", -1}, {"2.5", 2}, {"3.5", 4}};
    for (const TableCase &c : casos) {
        FrmTexto &d = goToPage(5, 2);
        d.txtTexto.setText(QString::fromLatin1(c.texto));
        // Queued for refused texts alone; the blank ones must stay silent.
        if (c.pagina == 0)
            expectMsgBox(QStringLiteral("Please enter a number between 1 and 5"), tk::vbOK);
        d.cmdAceptar_Click();
        EXPECT_TRUE(unmetExpectations().isEmpty()) << c.texto;
        if (c.pagina > 0) {
            EXPECT_EQ(PaginaElegida, c.pagina) << c.texto;
            EXPECT_FALSE(Cancelado) << c.texto;
            EXPECT_FALSE(frmTexto.IsLoaded()) << c.texto;
            // OK has already unloaded the form, so the checks and the Cancel click for an open
            // dialog don't apply.
            continue;
        }
        if (c.pagina == 0) {
            ASSERT_NE(lastAsked(), nullptr);
            EXPECT_EQ(lastAsked()->title, QStringLiteral("Go to Page")) << c.texto;
            EXPECT_EQ(lastAsked()->style, tk::vbExclamation) << c.texto;
            // After the message the whole text is selected, so that typing replaces the wrong
            // number.
            EXPECT_EQ(d.txtTexto.SelStart(), 0) << c.texto;
            EXPECT_EQ(d.txtTexto.SelLength(), d.txtTexto.Text().size()) << c.texto;
        }
        // Reached by refused and blank texts alike: the dialog stays open and the chosen page is
        // still the -5 set at the start.
        EXPECT_TRUE(frmTexto.IsLoaded()) << c.texto;
        EXPECT_EQ(PaginaElegida, -5) << c.texto;
        d.cmdCancelar_Click();
        EXPECT_TRUE(Cancelado);
    }
}

// The filter belongs to the page mode. The same handler must let letters, blanks, dashes and dots
// through when renaming.
TEST_F(FrmTextoTest, GoToPageLetsOnlyDigitsBeTyped)
{
    FrmTexto &d = goToPage(5, 2);
    for (char c : {'0', '7', '9'})
        EXPECT_EQ(typed(d, c), c);
    for (char c : {'a', ' ', '-', '.', ','})
        EXPECT_EQ(typed(d, c), 0) << c;
    EXPECT_EQ(typed(d, 8), 8); // backspace
    // Closed before the mode changes, because both helpers work on the one frmTexto.
    d.cmdCancelar_Click();
    FrmTexto &r = rename(file(QStringLiteral("a.jpg")));
    for (char c : {'a', ' ', '-', '.'})
        EXPECT_EQ(typed(r, c), c);
    r.cmdCancelar_Click();
}

TEST_F(FrmTextoTest, KeysAndClosing)
{
    FrmTexto &d = goToPage(5, 2);
    // Enter (13) and Escape (27) are swallowed as characters; their actions belong to
    // Form_KeyDown, tested below.
    int k = 13;
    d.Form_KeyPress(k);
    EXPECT_EQ(k, 0);
    k = 27;
    d.Form_KeyPress(k);
    EXPECT_EQ(k, 0);
    int kc = tk::vbKeyReturn;
    d.Form_KeyDown(kc, tk::vbShiftMask); // not with Shift
    EXPECT_TRUE(frmTexto.IsLoaded());
    // No help topic is opened from this dialog, and F1 must not close it either.
    kc = tk::vbKeyF1;
    d.Form_KeyDown(kc, 0);
    EXPECT_TRUE(askedDialogs().empty());
    // Enter acts as OK and takes the page the box started with.
    kc = tk::vbKeyReturn;
    d.Form_KeyDown(kc, 0);
    EXPECT_FALSE(frmTexto.IsLoaded());
    EXPECT_EQ(PaginaElegida, 2);

    FrmTexto &e = goToPage(5, 2);
    kc = tk::vbKeyEscape;
    e.Form_KeyDown(kc, 0);
    EXPECT_FALSE(frmTexto.IsLoaded());
    EXPECT_TRUE(Cancelado);

    goToPage(5, 2);
    // Cleared first, so that the true found below can only have been set by the close box.
    Cancelado = false;
    EXPECT_TRUE(frmTexto->UnloadForm(tk::vbFormControlMenu));
    EXPECT_TRUE(Cancelado);
    EXPECT_FALSE(frmTexto.IsLoaded());
}

TEST_F(FrmTextoTest, RenameRenamesTheFileAndReturnsTheNewPath)
{
    const QString viejo = file(QStringLiteral("a.jpg"));
    FrmTexto &d = rename(viejo);
    // Taken as typed: a Linux file name may begin and end with blanks.
    d.txtTexto.setText(QStringLiteral("  b.jpeg "));
    d.cmdAceptar_Click();
    // path() works on the text of the old path, so it still gives the folder once the file has
    // been renamed.
    const QString nuevo = QFileInfo(viejo).path() + QStringLiteral("/  b.jpeg ");
    EXPECT_FALSE(Cancelado);
    EXPECT_EQ(ArchivoDialogo, nuevo);
    EXPECT_TRUE(QFile::exists(nuevo));
    EXPECT_FALSE(QFile::exists(viejo));
    EXPECT_FALSE(frmTexto.IsLoaded());
    // The blank at the end of "b.jpeg " doesn't count as a different extension either, so no
    // question is asked.
    EXPECT_TRUE(askedDialogs().empty()); // jpg and jpeg are one extension
}

// A refusal leaves three things as they were: the open dialog, the file on disk and
// ArchivoDialogo.
TEST_F(FrmTextoTest, RenameRefusalsKeepTheDialogOpen)
{
    const QString viejo = file(QStringLiteral("IMG1.JPG"));
    file(QStringLiteral("otro.jpg"));
    // Differs from IMG1.JPG in letter case alone; on a case-sensitive file system they are two
    // files, which the "Img1.JPG" row of the table depends on.
    file(QStringLiteral("Img1.JPG"));
    struct TableCase {
        const char *texto;
        const char *mensaje; // nullptr: refused silently
        int respuesta;
    };
    // "names" stands for kRefusedNames, which "." and ".." get too. The last row is a question
    // rather than a refusal: answering No keeps the old name and the dialog open.
    const TableCase casos[] = {
            {"   ", nullptr, 0},
            {"a*b.jpg", "names", tk::vbOK},
            {"a/b.jpg", "names", tk::vbOK},
            {"otro.jpg", "File already exists", tk::vbOK},
            {".", "names", tk::vbOK},
            {"..", "names", tk::vbOK},
            {"Img1.JPG", "File already exists", tk::vbOK}, // another file has that name, in this case
            {"IMG1.png", "The file extension is different. Do you want to continue?", tk::vbNo},
    };
    for (const TableCase &c : casos) {
        FrmTexto &d = rename(viejo);
        d.txtTexto.setText(QString::fromLatin1(c.texto));
        if (c.mensaje)
            expectMsgBox(QString::fromLatin1(c.mensaje) == QLatin1String("names") ? kRefusedNames
                                                                                  : QString::fromLatin1(c.mensaje),
                         c.respuesta);
        d.cmdAceptar_Click();
        EXPECT_TRUE(unmetExpectations().isEmpty()) << c.texto;
        // The silent case has no message to look at, so the title is checked just where one was
        // expected.
        if (c.mensaje) {
            ASSERT_NE(lastAsked(), nullptr);
            EXPECT_EQ(lastAsked()->title, QStringLiteral("Rename")) << c.texto;
        }
        EXPECT_TRUE(frmTexto.IsLoaded()) << c.texto;
        EXPECT_TRUE(QFile::exists(viejo)) << c.texto;
        EXPECT_EQ(ArchivoDialogo, viejo) << c.texto;
        d.cmdCancelar_Click();
    }
    // Neither of the other files was replaced.
    EXPECT_TRUE(QFile::exists(QFileInfo(viejo).path() + QStringLiteral("/otro.jpg")));
    EXPECT_TRUE(QFile::exists(QFileInfo(viejo).path() + QStringLiteral("/Img1.JPG")));
}

// A change of case must not be taken for a clash with the file itself, unlike the earlier test
// where another file really has the name.
TEST_F(FrmTextoTest, RenameOfLetterCaseOnlyAndOfTheSameName)
{
    const QString viejo = file(QStringLiteral("IMG1.JPG"));
    FrmTexto &d = rename(viejo);
    d.txtTexto.setText(QStringLiteral("img1.jpg"));
    d.cmdAceptar_Click();
    EXPECT_FALSE(Cancelado);
    EXPECT_TRUE(QFile::exists(QFileInfo(viejo).path() + QStringLiteral("/img1.jpg")));
    EXPECT_FALSE(QFile::exists(viejo));

    // OK on the unchanged name closes without "File already exists", although the path does exist:
    // it is the file's own.
    const QString mismo = QFileInfo(viejo).path() + QStringLiteral("/img1.jpg");
    FrmTexto &e = rename(mismo);
    e.cmdAceptar_Click();
    EXPECT_FALSE(frmTexto.IsLoaded());
    EXPECT_EQ(ArchivoDialogo, mismo);
    EXPECT_TRUE(askedDialogs().empty());
}

// Blanks around a name are valid but a name of nothing but blanks is not. Three dots make an
// ordinary name, while one or two mean a folder.
TEST(modRenombrar, NamesAndExtensions)
{
    EXPECT_TRUE(EsNombreValido(QStringLiteral(" a.jpg ")));
    EXPECT_FALSE(EsNombreValido(QStringLiteral("   ")));
    EXPECT_TRUE(EsNombreValido(QStringLiteral("a.jpg ")));
    EXPECT_TRUE(EsNombreValido(QStringLiteral("...")));
    // The last name holds a NUL character, which can't be part of a Linux file name.
    for (const QString &n : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a") + QChar(0)})
        EXPECT_FALSE(EsNombreValido(n)) << n.toStdString();
    for (const char *c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        EXPECT_FALSE(EsNombreValido(QStringLiteral("a%1b").arg(QLatin1String(c)))) << c;
    // True means the extensions differ. Letter case is ignored and jpg equals jpeg, but jpe and
    // jif each differ from jpg. Two names without an extension agree; losing one, as from a.tif to
    // a, is a difference.
    const std::tuple<const char *, const char *, bool> casos[] = {
            {"a.jpg", "b.JPEG", false}, {"a.jpg", "a.jpe", true}, {"a.png", "a.PNG", false},
            {"a", "b", false},          {"a.jif", "a.jpg", true}, {"a.tif", "a", true}};
    for (const auto &[a, b, difiere] : casos)
        EXPECT_EQ(DifiereExtension(QString::fromLatin1(a), QString::fromLatin1(b)), difiere) << a << " " << b;
}

TEST(modRenombrar, MissingFileIsReported)
{
    // no.jpg is not created, so the source is what is missing: the function tells the user and
    // returns false.
    expectMsgBox(QStringLiteral("Can't find file"), tk::vbOK);
    EXPECT_FALSE(RenombraArchivo(currentSandbox().dir("x") + QStringLiteral("/no.jpg"),
                                 currentSandbox().dir("x") + QStringLiteral("/si.jpg")));
}

} // namespace
} // namespace zt
