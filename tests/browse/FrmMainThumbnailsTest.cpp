// The thumbnails view of the main window over generated folders: entering it, the paging
// bar, the painted cells, the mouse, the paging buttons with Go to Page, and the bars.
#include "browse/frmFull.h"
#include "files/frmTexto.h"
#include "tests/browse/ThumbnailsFixture.h"
#include "tests/support/Grab.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Keys.h"
#include "toolkit/Runtime.h"

#include <QCoreApplication>
#include <QLocale>

namespace zt {
namespace {

const char *const kCaptions[5] = {"<< First", "< Previous", "Next >", "Last >>", "Go to Page..."};
const QColor kActiveColour(255, 255, 255), kDimmedColour(187, 187, 187);

bool HasColour(const QImage &img, QColor c)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) == c)
                return true;
    return false;
}

class FrmMainThumbnailsTest : public ThumbnailsTest {
protected:
    // Each button's caption colour, white when it can act.
    void expectButtons(std::initializer_list<bool> activos)
    {
        int i = 0;
        for (bool activo : activos) {
            tk::PictureBox &b = f->picBoton[i];
            EXPECT_TRUE(b.Visible()) << kCaptions[i];
            EXPECT_EQ(b.ForeColor(), activo ? tk::RGB(255, 255, 255) : tk::RGB(187, 187, 187)) << kCaptions[i];
            EXPECT_TRUE(HasColour(b.Image(), activo ? kActiveColour : kDimmedColour)) << kCaptions[i];
            EXPECT_EQ(QColor(b.Image().pixel(1, 1)), QColor(85, 85, 85)) << kCaptions[i];
            ++i;
        }
    }
    int selectedIndex() const
    {
        const tk::ListItem *s = f->lisLista.SelectedItem();
        return s ? s->Index() : 0;
    }
};

TEST_F(FrmMainThumbnailsTest, EnteringShowsThePageOfTheSelectedItem)
{
    makeFolder(30);
    enter(13);
    EXPECT_EQ(ModoVista, VistaThumbnails);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(IndiceActual, 13);
    EXPECT_FALSE(Ocupado);
    EXPECT_EQ(f->lblPagina.Caption(), QStringLiteral("Page 2 of 3"));
    expectButtons({true, true, true, true, true});
    const ThumbnailGeometry g = GeometryForFactor(f->CalculaFactorPantalla());
    EXPECT_EQ(f->AnchoCelda, g.AnchoCelda);
    EXPECT_EQ(f->AltoThumb, g.AltoThumb);
    EXPECT_FLOAT_EQ(f->picThumbnails.Width(), 4 * g.AnchoCelda * 15);
    EXPECT_FLOAT_EQ(f->picThumbnails.Height(), (60 + 3 * g.AltoCelda) * 15);
    EXPECT_TRUE(f->picThumbnails.Visible());
    // The five buttons share one size, 60 twips apart, the first 120 twips in.
    EXPECT_FLOAT_EQ(f->picBoton[0].Left(), 120);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(f->picBoton[i].Width(), f->picBoton[0].Width());
        EXPECT_FLOAT_EQ(f->picBoton[i].Left(), f->picBoton[i - 1].Left() + f->picBoton[0].Width() + 60);
    }
    // The current cell's caption is highlighted, the others are not.
    const QColor alto = tk::ToQColor(tk::vbHighlight);
    EXPECT_GT(countInNameBand(1, 1, alto), 0);
    EXPECT_EQ(countInNameBand(1, 2, alto), 0);
}

TEST_F(FrmMainThumbnailsTest, EnteringWithoutSelectionAndInAnEmptyFolder)
{
    makeFolder(0);
    enter();
    EXPECT_EQ(PaginaActual, 1);
    EXPECT_EQ(IndiceActual, 0);
    EXPECT_EQ(f->lblPagina.Caption(), QStringLiteral("Page 1 of 1"));
    expectButtons({false, false, false, false, false});
    // Nothing but background in the cells.
    EXPECT_EQ(boxCentre(1, 1), QColor(51, 51, 51));
    for (int i = 0; i < 5; ++i)
        f->picBoton_Click(i);
    EXPECT_EQ(askedDialogs().size(), 0u);
    press(2, 2);
    EXPECT_EQ(IndiceActual, 0);
    EXPECT_EQ(f->lisLista.SelectedItem(), nullptr);
}

TEST_F(FrmMainThumbnailsTest, NothingWithoutAFolderOrWhenAlreadyShown)
{
    ModoArchivo = AbiertoArchivo;
    f->mnuViewThumbnails_Click();
    EXPECT_NE(ModoVista, VistaThumbnails);
    makeFolder(3);
    enter(2);
    IndiceActual = 3;
    f->mnuViewThumbnails_Click();
    EXPECT_EQ(IndiceActual, 3);
}

TEST_F(FrmMainThumbnailsTest, LastPageOfThirteen)
{
    makeFolder(13);
    enter(13);
    EXPECT_EQ(f->lblPagina.Caption(), QStringLiteral("Page 2 of 2"));
    expectButtons({true, true, false, false, true});
    EXPECT_NE(boxCentre(1, 1), QColor(51, 51, 51));
    EXPECT_EQ(boxCentre(1, 2), QColor(51, 51, 51));
    // A press on an empty cell of that page clears the current cell and the selection.
    press(2, 3);
    EXPECT_EQ(IndiceActual, 0);
    EXPECT_EQ(f->lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(f->ItemCargado, 0);
    EXPECT_EQ(countInNameBand(1, 1, tk::ToQColor(tk::vbHighlight)), 0);
}

TEST_F(FrmMainThumbnailsTest, PageLabelGroupsDigitsByLocale)
{
    // 14,808 names in a folder that holds none of them: every cell fails and shows its name.
    QStringList nombres;
    for (int i = 1; i <= 14808; ++i)
        nombres << QStringLiteral("F%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    CarpetaActual = dir;
    ModoArchivo = AbiertoCarpeta;
    ModoVista = VistaListaImagen;
    f->lisLista.ListItems().AddBulk(nombres);
    const QLocale antes;
    const std::pair<QLocale, const char *> casos[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "Page 1 of 1,234"},
                                                      {QLocale::c(), "Page 1 of 1,234"},
                                                      {QLocale(QLocale::German, QLocale::Germany), "Page 1 of 1.234"}};
    for (const auto &[loc, texto] : casos) {
        QLocale::setDefault(loc);
        f->PintaThumbnails(1);
        EXPECT_EQ(f->lblPagina.Caption(), QString::fromLatin1(texto)) << loc.name().toStdString();
    }
    QLocale::setDefault(antes);
    EXPECT_EQ(boxCentre(1, 1), QColor(51, 51, 51));
}

TEST_F(FrmMainThumbnailsTest, CellsShowThePictureAndAFailedFileOnlyItsName)
{
    WritePicture(dir, "a.png", 260, 130, "PNG", QColor(200, 60, 50));
    WriteText(dir, "b.png", "not a picture");
    WritePicture(dir, "c.png", 2000, 8, "PNG", QColor(20, 200, 50));
    WritePicture(dir, "d.jpg", 1600, 1200, "JPG", QColor(30, 60, 220));
    WritePngHeader(dir, "e.png", 60000, 60000); // far over the loader's pixel limit
    WritePicture(dir, "f.png", 40, 30, "PNG", QColor(240, 240, 20));
    openFolder();
    enter();
    const QColor fondo(51, 51, 51);
    EXPECT_EQ(boxCentre(1, 1), QColor(200, 60, 50));
    EXPECT_EQ(boxCentre(1, 2), fondo);
    EXPECT_EQ(boxCentre(1, 3), fondo); // fitted to 130 x 0: nothing in the box
    const QColor azul = boxCentre(1, 4);
    EXPECT_NEAR(azul.blue(), 220, 6);
    EXPECT_NEAR(azul.red(), 30, 6);
    // The hostile file fails like any unreadable one, and the next cell is painted normally.
    EXPECT_EQ(boxCentre(2, 1), fondo);
    EXPECT_GT(countInNameBand(2, 1, QColor(255, 255, 255)), 0);
    EXPECT_EQ(boxCentre(2, 2), QColor(240, 240, 20));
    // Every cell has its name; the size line is missing only under the failed file.
    const QColor blanco(255, 255, 255);
    for (int c = 1; c <= 4; ++c) {
        EXPECT_GT(countInNameBand(1, c, blanco), 0) << c;
        EXPECT_EQ(countInNameBand(1, c, blanco, 1) > 0, c != 2) << c;
    }
    EXPECT_EQ(QColor(f->picPagina.Image().pixel(2, 2)), fondo);
    const QString png = currentSandbox().dir("grab") + QStringLiteral("/pagina.png");
    EXPECT_TRUE(grabToPng(f->picThumbnails.widget(), png));
}

// A name with a line break stays on its own line: nothing of it reaches the size line's
// band below (empty for a file that does not load), drawn or marked current.
TEST_F(FrmMainThumbnailsTest, ANameWithALineBreakIsCaptionedOnOneLine)
{
    WriteText(dir, "first\nsecond.png", "not a picture");
    openFolder();
    enter();
    const QColor blanco(255, 255, 255);
    EXPECT_GT(countInNameBand(1, 1, blanco), 0);
    EXPECT_EQ(countInNameBand(1, 1, blanco, 1), 0);
    f->MarcaThumbnail(1, 1, true);
    EXPECT_EQ(countInNameBand(1, 1, blanco, 1), 0);
}

TEST_F(FrmMainThumbnailsTest, PressMakesTheCellCurrentAndLoadsItsImage)
{
    makeFolder(20);
    enter(1);
    press(1, 2);
    EXPECT_EQ(IndiceActual, 2);
    EXPECT_EQ(selectedIndex(), 2);
    EXPECT_EQ(f->ItemCargado, 2);
    EXPECT_TRUE(HayImagen);
    EXPECT_FALSE(f->ClicDesdeCodigo);
    EXPECT_FALSE(Ocupado);
    const QColor alto = tk::ToQColor(tk::vbHighlight);
    EXPECT_EQ(countInNameBand(1, 1, alto), 0);
    EXPECT_GT(countInNameBand(1, 2, alto), 0);

    // On the boundary between rows 1 and 2 the press belongs to row 2.
    const float xs = 15.0f * f->AnchoCelda / 2;
    f->picThumbnails_MouseDown(1, 0, xs, (60 + f->AltoCelda) * 15.0f);
    EXPECT_EQ(IndiceActual, 5);
    // Exactly on the canvas's right edge, and in the paging bar: no cell.
    f->picThumbnails_MouseDown(1, 0, 4.0f * f->AnchoCelda * 15, (60 + 10) * 15.0f);
    EXPECT_EQ(IndiceActual, 5);
    f->picThumbnails_MouseDown(1, 0, xs, 30 * 15.0f);
    EXPECT_EQ(IndiceActual, 5);
    // A press with Shift held, and a middle press, make the cell current too.
    f->picThumbnails_MouseDown(4, 1, xs, (60 + 2.5f * f->AltoCelda) * 15);
    EXPECT_EQ(IndiceActual, 9);
    EXPECT_TRUE(shownPopups().empty());
}

TEST_F(FrmMainThumbnailsTest, RightPressOpensTheListPopupForThatCell)
{
    makeFolder(5);
    enter(1);
    press(1, 3, tk::vbRightButton);
    EXPECT_EQ(IndiceActual, 3);
    ASSERT_EQ(shownPopups().size(), 1u);
    EXPECT_EQ(shownPopups()[0], &f->mnuList);
}

TEST_F(FrmMainThumbnailsTest, DoubleClickShowsTheCellFullScreen)
{
    makeFolder(5);
    enter(1);
    int shown = 0;
    expectFullScreenClosedWithEscape(shown);
    press(1, 4);
    f->picThumbnails_DblClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f->ItemCargado, 4);
    EXPECT_FALSE(PantallaCompletaPorDobleClic);
    // On an empty cell no cell is current and full screen refuses.
    press(3, 4);
    f->picThumbnails_DblClick();
    EXPECT_EQ(askedDialogs().size(), 1u);
}

TEST_F(FrmMainThumbnailsTest, MouseIsIgnoredWhileBusy)
{
    makeFolder(8);
    enter(1);
    Ocupado = true;
    press(2, 2, tk::vbRightButton);
    f->picThumbnails_DblClick();
    Ocupado = false;
    EXPECT_EQ(IndiceActual, 1);
    EXPECT_EQ(f->ItemCargado, 1);
    EXPECT_TRUE(shownPopups().empty());
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(FrmMainThumbnailsTest, PagingButtons)
{
    makeFolder(30);
    enter(5);
    f->picBoton_Click(1); // already on the first page
    EXPECT_EQ(PaginaActual, 1);
    EXPECT_EQ(IndiceActual, 5);
    f->picBoton_Click(2);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(IndiceActual, 13);
    EXPECT_EQ(selectedIndex(), 13);
    EXPECT_EQ(f->ItemCargado, 13);
    EXPECT_EQ(f->lblPagina.Caption(), QStringLiteral("Page 2 of 3"));
    f->picBoton_Click(3);
    EXPECT_EQ(PaginaActual, 3);
    EXPECT_EQ(IndiceActual, 25);
    f->picBoton_Click(2); // already on the last page
    f->picBoton_Click(3);
    EXPECT_EQ(PaginaActual, 3);
    f->picBoton_Click(1);
    EXPECT_EQ(PaginaActual, 2);
    f->picBoton_Click(0);
    EXPECT_EQ(PaginaActual, 1);
    EXPECT_EQ(IndiceActual, 1);
    EXPECT_FALSE(Ocupado);
    Ocupado = true;
    f->picBoton_Click(2);
    EXPECT_EQ(PaginaActual, 1);
    Ocupado = false;
}

// The next page decodes while the user looks at this one; turning to it shows what its files
// hold then, also when one changed meanwhile.
TEST_F(FrmMainThumbnailsTest, ThePageDecodedAheadShowsWhatItsFilesHoldNow)
{
    makeFolder(26);
    for (int i = 1; i <= 26; ++i)
        AgeFile(dir + QStringLiteral("/Foto%1.png").arg(i, 2, 10, QLatin1Char('0')));
    enter(1);
    f->picBoton_Click(2);
    EXPECT_EQ(PaginaActual, 2);
    EXPECT_EQ(boxCentre(1, 1).rgb(), colourOf(13).rgb());
    EXPECT_EQ(boxCentre(1, 2).rgb(), colourOf(14).rgb());
    // Page 3 is decoding; one of its files changes before the page is shown.
    WritePicture(dir, QStringLiteral("Foto26.png"), 66, 30, "PNG", Qt::black);
    AgeFile(dir + QStringLiteral("/Foto26.png"), 30);
    f->picBoton_Click(2);
    EXPECT_EQ(PaginaActual, 3);
    EXPECT_EQ(boxCentre(1, 1).rgb(), colourOf(25).rgb());
    EXPECT_EQ(boxCentre(1, 2), QColor(0, 0, 0));
    // The list refilled: nothing decoded for the old one is shown.
    f->LlenaLista();
    EXPECT_EQ(f->lisLista.ListItems().Count(), 26);
}

TEST_F(FrmMainThumbnailsTest, GoToPage)
{
    makeFolder(30);
    enter(1);
    expectModal<FrmTexto>([](FrmTexto &d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Go to Page"));
        EXPECT_EQ(d.lblTexto.Caption(), QStringLiteral("&Page: (1 to 3)"));
        EXPECT_EQ(d.txtTexto.Text(), QStringLiteral("1"));
        EXPECT_EQ(ModoTexto, QStringLiteral("GoToPage"));
        EXPECT_EQ(NumPaginas, 3);
        d.txtTexto.setText(QStringLiteral("3"));
        d.cmdAceptar_Click();
    });
    f->picBoton_Click(4);
    EXPECT_EQ(PaginaActual, 3);
    EXPECT_EQ(IndiceActual, 25);
    EXPECT_FALSE(Ocupado);

    expectModal<FrmTexto>([](FrmTexto &d) {
        d.txtTexto.setText(QStringLiteral("1"));
        d.cmdCancelar_Click();
    });
    f->picBoton_Click(4);
    EXPECT_EQ(PaginaActual, 3);
    EXPECT_FALSE(frmTexto.IsLoaded());
}

TEST_F(FrmMainThumbnailsTest, GoToPageOfManyPagesAndOfOne)
{
    QStringList nombres;
    for (int i = 1; i <= 14808; ++i)
        nombres << QStringLiteral("F%1.jpg").arg(i);
    CarpetaActual = dir;
    ModoArchivo = AbiertoCarpeta;
    f->lisLista.ListItems().AddBulk(nombres);
    ModoVista = VistaThumbnails;
    PaginaActual = 17;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    expectModal<FrmTexto>([](FrmTexto &d) {
        EXPECT_EQ(d.lblTexto.Caption(), QStringLiteral("&Page: (1 to 1,234)"));
        EXPECT_EQ(d.txtTexto.Text(), QStringLiteral("17"));
        d.cmdCancelar_Click();
    });
    f->picBoton_Click(4);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(PaginaActual, 17);

    f->lisLista.ListItems().Clear();
    f->lisLista.ListItems().AddBulk(nombres.mid(0, 12));
    PaginaActual = 1;
    f->picBoton_Click(4); // a single page: no dialog
    EXPECT_TRUE(askedDialogs().size() == 1u);
}

TEST_F(FrmMainThumbnailsTest, BarsFollowTheCanvasAndMarkingScrollsTheCell)
{
    makeFolder(12);
    f->Move(0, 0, 6000, 5000);
    enter(1);
    ASSERT_TRUE(f->vscThumbnails.Visible());
    EXPECT_GT(f->vscThumbnails.Max(), 0);
    EXPECT_EQ(f->vscThumbnails.SmallChange(), 2);
    EXPECT_EQ(f->vscThumbnails.LargeChange(), 24);
    // Marking a cell of row 3 scrolls down just far enough, never past Max.
    f->MarcaThumbnail(PaginaActual, 9, true);
    const int32_t abajo = f->vscThumbnails.Value();
    EXPECT_GT(abajo, 0);
    EXPECT_LE(abajo, f->vscThumbnails.Max());
    EXPECT_FLOAT_EQ(f->picThumbnails.Top(), -abajo * 15.0f);
    // Row 1 scrolls back to the box's top.
    f->MarcaThumbnail(PaginaActual, 1, true);
    EXPECT_LT(f->vscThumbnails.Value(), abajo);
    // An item of another page changes nothing.
    const QImage antes = f->picThumbnails.Image();
    f->MarcaThumbnail(2, 3, true);
    f->MarcaThumbnail(1, 13, true);
    f->MarcaThumbnail(1, 0, true);
    EXPECT_EQ(f->picThumbnails.Image(), antes);
    f->hscThumbnails.setValue(0);
    f->hscThumbnails_Change();
    EXPECT_LE(f->picThumbnails.Left(), f->picFondoThumbnails.ScaleWidth());
}

} // namespace
} // namespace zt
