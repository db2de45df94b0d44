// The Print dialog through its handlers: File > Print's guards, the controls as opened,
// the copies box, the keys, the set-up and Margins buttons, and the page preview.
#include "print/PageLayout.h"
#include "print/frmMargen.h"
#include "tests/print/DialogChecks.h"
#include "tests/print/PrintFixture.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zt {
namespace {

// Drives the Print dialog by calling its event handlers directly and checks the controls, the
// recording printer and the preview's pixels. Dereferencing frmImprimir loads the dialog and draws
// its preview, so most checks need no visible window; the focus checks call Show first. The dialog
// reads globals such as ModoArchivo, ModoVista, IndiceActual and Margenes, so a test sets these up
// before loading it. Answers to message boxes and modal forms are registered before the handler
// that opens them. Cancelling or printing unloads the dialog, and the next dereference starts a
// new one with default values.
class FrmImprimirTest : public PrintTest {
protected:
    // The sheet's drawing as the screen shows it.
    static QImage sheet(FrmImprimir &d) { return d.picHoja.Image(); }
    // Converts at 15 twips to the pixel and drops the fraction, so 164.3 twips gives pixel 10.
    // Probes near a picture's edge therefore keep a few pixels of distance.
    static int px(float twips) { return int(twips / 15); }
};

TEST_F(FrmImprimirTest, FilePrintOpensOnlyWithSomethingToPrint)
{
    // Three refusals follow, one for each way of having no current image: nothing open, a
    // thumbnails view with IndiceActual at 0, and a list view without a selected item. The dialog
    // list is checked once, after the third.
    f->mnuFilePrint_Click(); // nothing open
    openPictures({kRed, kGreen}, VistaThumbnails);
    IndiceActual = 0;
    f->mnuFilePrint_Click();
    ModoVista = VistaListaImagen;
    f->mnuFilePrint_Click(); // no selected item
    EXPECT_TRUE(askedDialogs().empty());

    select(1);
    // The dialog is modal, so its cancelling click has to be registered before the menu handler
    // runs.
    expectModal<FrmImprimir>([](FrmImprimir &d) { d.cmdCancelar_Click(); });
    f->mnuFilePrint_Click();
    ModoVista = VistaThumbnails;
    IndiceActual = 2;
    expectModal<FrmImprimir>([](FrmImprimir &d) { d.cmdCancelar_Click(); });
    f->mnuFilePrint_Click();
    // Opening the dialog and cancelling it must leave the printer untouched, in the list view and
    // in the thumbnails view alike.
    EXPECT_TRUE(printer->calls().empty());
    EXPECT_FALSE(frmImprimir.IsLoaded());

    // A single file needs no shown image.
    ModoArchivo = AbiertoArchivo;
    // The path need not exist: with a single file open, the menu handler opens the dialog without
    // a picture in the viewer.
    ArchivoActual = QStringLiteral("/nowhere/x.png");
    HayImagen = false;
    expectModal<FrmImprimir>([](FrmImprimir &d) { d.cmdCancelar_Click(); });
    f->mnuFilePrint_Click();
}

TEST_F(FrmImprimirTest, DesignedLayout)
{
    openPictures({kRed});
    // Loading is enough to read captions and positions; the window is never shown here.
    FrmImprimir &d = *frmImprimir;
    EXPECT_EQ(d.Caption(), QStringLiteral("Print"));
    EXPECT_FLOAT_EQ(d.ScaleWidth(), 5280);
    EXPECT_FLOAT_EQ(d.ScaleHeight(), 3720);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_EQ(d.Label1.Caption(), QStringLiteral("Image  "));
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("Print  "));
    EXPECT_EQ(d.Label3.Caption(), QStringLiteral("C&opies:"));
    EXPECT_EQ(d.chkOpcion[0].Caption(), QStringLiteral("&Center horizontally"));
    EXPECT_EQ(d.chkOpcion[1].Caption(), QStringLiteral("C&enter vertically"));
    EXPECT_EQ(d.chkOpcion[2].Caption(), QStringLiteral("&Fit to page"));
    EXPECT_EQ(d.optRango[0].Caption(), QStringLiteral("&Selected image"));
    EXPECT_EQ(d.optRango[1].Caption(), QStringLiteral("&All images"));
    EXPECT_EQ(d.cmdImpresora.Caption(), QStringLiteral("Setup..."));
    EXPECT_EQ(d.cmdMargen.Caption(), QStringLiteral("Margins..."));
    EXPECT_EQ(d.cmdImprimir.Caption(), QStringLiteral("Print"));
    EXPECT_EQ(d.cmdCancelar.Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    // Two characters cap typed input at 99, the upper limit of the copies check.
    EXPECT_EQ(d.txtCopias.MaxLength(), 2);
    // The options and the range: their designed places, and room for the whole caption in
    // the font that stands in for Tahoma.
    for (const DesignedPlace &p : {DesignedPlace{d.chkOpcion[0], 120, 420, 1815, 255},
                                   DesignedPlace{d.chkOpcion[1], 120, 720, 1815, 255},
                                   DesignedPlace{d.chkOpcion[2], 120, 1020, 1815, 255}})
        ExpectRoomForCaption(p, 2400);
    // These positions are relative to picRango, not to the form, which is why they start at 0, 0.
    // The limit 2295 equals picRango's width, while the 2400 used for the check boxes equals the
    // right end of Line1.
    for (const DesignedPlace &p : {DesignedPlace{d.optRango[0], 0, 0, 1815, 255},
                                   DesignedPlace{d.optRango[1], 0, 300, 1815, 255}})
        ExpectRoomForCaption(p, 2295);
    // The numbers line up: picFondo ends at 2520 + 2655 = 5175, the same right edge as Cancel at
    // 4320 + 855, inside the form's 5280. The buttons end at 3240 + 375 = 3615, inside its height
    // of 3720.
    ExpectDesignedPlaces({
        {d.picRango, 120, 1740, 2295, 615},     {d.picCopias, 120, 2400, 2295, 615},
        {d.txtCopias, 0, 240, 615, 315},        {d.picFondo, 2520, 120, 2655, 2655},
        {d.cmdImpresora, 120, 3240, 855, 375},  {d.cmdMargen, 1080, 3240, 975, 375},
        {d.cmdImprimir, 3360, 3240, 855, 375},  {d.cmdCancelar, 4320, 3240, 855, 375},
    });
    // The lines come in pairs 15 twips, or one pixel, apart: 210 with 225, and 1530 with 1545.
    EXPECT_FLOAT_EQ(d.Line1.Y1(), 210);
    EXPECT_FLOAT_EQ(d.Line2.Y1(), 225);
    EXPECT_FLOAT_EQ(d.Line3.Y1(), 1530);
    EXPECT_FLOAT_EQ(d.Line4.Y1(), 1545);
    EXPECT_FLOAT_EQ(d.Line1.X2(), 2400);
    // Tab order: the options, the range, the copies and the buttons.
    std::vector<int> tabs;
    for (tk::Control *c : std::initializer_list<tk::Control *>{
             &d.chkOpcion[0], &d.chkOpcion[1], &d.chkOpcion[2], &d.optRango[0], &d.optRango[1], &d.txtCopias,
             &d.cmdImpresora, &d.cmdMargen, &d.cmdImprimir, &d.cmdCancelar})
        tabs.push_back(c->TabIndex());
    // Sorted order permits gaps, so other controls may hold indexes in between. The next check
    // pins the first option to index 0.
    EXPECT_TRUE(std::is_sorted(tabs.begin(), tabs.end()));
    EXPECT_EQ(d.chkOpcion[0].TabIndex(), 0);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, FocusStartsOnTheFirstOption)
{
    openPictures({kRed});
    select(1);
    FrmImprimir &d = *frmImprimir;
    // Focus needs a shown window, and the pending events must be processed before the active
    // control is read.
    d.Show();
    QApplication::processEvents();
    EXPECT_EQ(d.ActiveControl(), &d.chkOpcion[0]);
    // The label's access key moves the focus on to the copies box, which has no caption of its
    // own.
    d.Label3.activateAccessKey();
    EXPECT_EQ(d.ActiveControl(), &d.txtCopias);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, OpensFreshEachTime)
{
    openPictures({kRed, kGreen});
    select(1);
    FrmImprimir &d = *frmImprimir;
    EXPECT_TRUE(d.optRango[0].Value());
    EXPECT_TRUE(d.picRango.Visible());
    // With a folder open the copies box stays at its designed 2400, below the range box.
    EXPECT_FLOAT_EQ(d.picCopias.Top(), 2400);
    d.chkOpcion[2].setValue(tk::vbChecked);
    d.optRango[1].setValue(true);
    d.txtCopias.setText(QStringLiteral("7"));
    d.cmdCancelar_Click();
    EXPECT_FALSE(frmImprimir.IsLoaded());

    // The dialog is fetched again after the unload; the values set through d must not reappear
    // here.
    FrmImprimir &e = *frmImprimir;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.chkOpcion[i].Value(), tk::vbUnchecked);
    EXPECT_TRUE(e.optRango[0].Value());
    EXPECT_EQ(e.txtCopias.Text(), QStringLiteral("1"));
    e.cmdCancelar_Click();
    // Ocupado must be false again once the dialog has closed.
    EXPECT_FALSE(Ocupado);
}

TEST_F(FrmImprimirTest, ASingleFileHasNoRangeBox)
{
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WritePicture(SandboxFolder(QStringLiteral("uno")), QStringLiteral("x.png"));
    FrmImprimir &d = *frmImprimir;
    EXPECT_FALSE(d.picRango.Visible());
    // Without the range box the copies box moves up from 2400 to 1740, the range box's own
    // designed top.
    EXPECT_FLOAT_EQ(d.picCopias.Top(), 1740);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, CopiesOutsideOneToNinetyNineAreRefused)
{
    openPictures({kRed});
    select(1);
    for (const char *text : {"0", "00", "", "x", "-1"}) {
        SCOPED_TRACE(text);
        FrmImprimir &d = *frmImprimir;
        d.Show();
        // Focus is first put on another control, so the later HasFocus check proves that the
        // refusal moved it to the copies box.
        d.cmdImpresora.SetFocus();
        // Setting the text from code does not pass through the key filter, so texts such as "x"
        // and "-1" reach the check made on printing.
        d.txtCopias.setText(QString::fromLatin1(text));
        expectMsgBox(QStringLiteral("Please enter a number of copies between 1 and 99"), tk::vbOK);
        d.cmdImprimir_Click();
        ExpectRefusal(QStringLiteral("Print"));
        EXPECT_TRUE(frmImprimir.IsLoaded());
        EXPECT_TRUE(d.txtCopias.HasFocus());
        EXPECT_TRUE(printer->calls().empty());
        d.cmdCancelar_Click();
    }
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
    // give 3 for the first.
    EXPECT_EQ(CopiesFromText(QStringLiteral("2.5")), 2);
    EXPECT_EQ(CopiesFromText(QStringLiteral("3.5")), 4);
}

TEST_F(FrmImprimirTest, NinetyNineCopiesPrintNinetyNinePages)
{
    openPictures({kRed});
    select(1);
    showInViewer(solid(kRed));
    FrmImprimir &d = *frmImprimir;
    d.txtCopias.setText(QStringLiteral("99"));
    d.cmdImprimir_Click();
    EXPECT_FALSE(frmImprimir.IsLoaded());
    // The copies are pages of one document, not 99 documents of one page.
    ASSERT_EQ(printer->documents().size(), 1u);
    EXPECT_EQ(printer->documents()[0].pages.size(), 99u);
    EXPECT_TRUE(printer->documents()[0].delivered);
}

TEST_F(FrmImprimirTest, TheCopiesBoxTakesDigitsOnly)
{
    openPictures({kRed});
    FrmImprimir &d = *frmImprimir;
    // The handler reports through its argument: an accepted key keeps its code and a refused one
    // becomes 0. Codes 8 and 13, Backspace and Enter, must pass along with the digits.
    for (int c : {int('0'), int('5'), int('9'), 8, 13}) {
        int k = c;
        d.txtCopias_KeyPress(k);
        EXPECT_EQ(k, c);
    }
    for (int c : {'a', ' ', '.', '-', '+'}) {
        int k = c;
        d.txtCopias_KeyPress(k);
        EXPECT_EQ(k, 0);
    }
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, AFailedRunSaysSoAndKeepsTheDialog)
{
    openPictures({kRed});
    select(1);
    showInViewer(solid(kRed));
    // The run fails in two ways, first with a printer that refuses the document, then with no
    // printer available. Both must give the same message and leave the dialog loaded.
    printer->refuseDocuments = true;
    FrmImprimir &d = *frmImprimir;
    expectMsgBox(QStringLiteral("Can't print"), tk::vbOK);
    d.cmdImprimir_Click();
    ExpectRefusal(QStringLiteral("Print"));
    EXPECT_TRUE(frmImprimir.IsLoaded());
    d.cmdCancelar_Click();

    printer->refuseDocuments = false;
    printer->available = false;
    FrmImprimir &e = *frmImprimir;
    expectMsgBox(QStringLiteral("Can't print"), tk::vbOK);
    e.cmdImprimir_Click();
    EXPECT_TRUE(frmImprimir.IsLoaded());
    e.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, KeysAndTheCloseBox)
{
    openPictures({kRed});
    select(1);
    showInViewer(solid(kRed));
    FrmImprimir &d = *frmImprimir;
    expectHelp();
    int f1 = tk::vbKeyF1;
    d.Form_KeyDown(f1, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->helpKey, QStringLiteral("Print"));
    int held = tk::vbKeyReturn;
    // Enter with Ctrl held must not print; only the plain key further down does.
    d.Form_KeyDown(held, tk::vbCtrlMask);
    EXPECT_TRUE(printer->calls().empty());
    // Enter and Escape are swallowed as key presses by setting the code to 0. Neither prints or
    // closes the dialog at this stage, since the Enter key-down below still finds it loaded.
    for (int k : {13, 27}) {
        int ka = k;
        d.Form_KeyPress(ka);
        EXPECT_EQ(ka, 0);
    }
    int enter = tk::vbKeyReturn;
    d.Form_KeyDown(enter, 0);
    EXPECT_FALSE(frmImprimir.IsLoaded());
    EXPECT_EQ(printer->documents().size(), 1u);

    FrmImprimir &e = *frmImprimir;
    int cancel = 0;
    // The close box acts like Cancel: the dialog unloads and the document count stays at the 1
    // left by the Enter key.
    e.Form_QueryUnload(cancel, tk::vbFormControlMenu);
    EXPECT_FALSE(frmImprimir.IsLoaded());
    EXPECT_EQ(printer->documents().size(), 1u);
}

TEST_F(FrmImprimirTest, PreviewSheetFollowsThePageProportions)
{
    openPictures({kRed});
    select(1);
    FrmImprimir &d = *frmImprimir;
    // The area must be square for the landscape checks below, which expect the sheet's width and
    // height simply to change places.
    const float area = d.picFondo.ScaleWidth();
    ASSERT_FLOAT_EQ(area, d.picFondo.ScaleHeight());
    EXPECT_TRUE(d.picHoja.Visible());
    // Portrait Letter: taller than wide, filling the height, centred across.
    const ImageSize portrait = SheetSize(12240, 15840, area, area, 15, 15);
    EXPECT_FLOAT_EQ(d.picHoja.Width(), portrait.width);
    EXPECT_FLOAT_EQ(d.picHoja.Height(), portrait.height);
    EXPECT_GT(d.picHoja.Height(), d.picHoja.Width());
    // The sheet is cut to whole pixels, so it may fall short of the area by less than 15 twips. In
    // an area of 2595, Letter gives 1995 x 2595 and a left edge of (2595 - 1995) / 2 = 300.
    EXPECT_GT(d.picHoja.Height(), area - 15);
    EXPECT_FLOAT_EQ(d.picHoja.Left(), (area - portrait.width) / 2);
    EXPECT_FLOAT_EQ(d.picHoja.Top(), (area - portrait.height) / 2);

    // Cancel in the set-up dialog changes nothing; OK with landscape redraws it wider.
    expectCancel();
    d.cmdImpresora_Click();
    EXPECT_EQ(printer->Orientation(), plat::vbPRORPortrait);
    EXPECT_FLOAT_EQ(d.picHoja.Width(), portrait.width);
    expectPrinter(tk::cdlLandscape);
    d.cmdImpresora_Click();
    ASSERT_NE(lastAsked(), nullptr);
    // The flags must equal cdlPDPrintSetup exactly, so the button asks for the set-up dialog with
    // no other option.
    EXPECT_EQ(lastAsked()->flags, tk::cdlPDPrintSetup);
    EXPECT_EQ(printer->Orientation(), plat::vbPRORLandscape);
    EXPECT_FLOAT_EQ(d.picHoja.Width(), portrait.height);
    EXPECT_FLOAT_EQ(d.picHoja.Height(), portrait.width);
    EXPECT_FLOAT_EQ(d.picHoja.Top(), (area - portrait.width) / 2);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewDrawsTheImageWhereThePageGetsIt)
{
    // 200 x 100 pixels: 3000 x 1500 twips, small enough to keep its size with fit off.
    openPictures({kRed}, VistaListaImagen, 200, 100);
    select(1);
    showInViewer(solid(kBlue, 200, 100));
    FrmImprimir &d = *frmImprimir;
    const QImage s = sheet(d);
    // Scale from page twips to sheet twips; 12240 is Letter's width, so it holds for portrait
    // only. On a sheet 1995 wide k is about 0.163: the 1008 margin falls at pixel 10, and the
    // image measures 32 x 16 pixels.
    const float k = d.picHoja.ScaleWidth() / 12240;
    const int left = px(1008 * k), top = px(1008 * k);
    const int w = px(3000 * k), h = px(1500 * k);
    // The viewer's image (blue, an unsaved edit) at the margins, white around it.
    EXPECT_EQ(s.pixelColor(left + w / 2, top + h / 2), kBlue);
    // Three pixels beyond the image's edge keeps the probe clear of the fractions px drops.
    EXPECT_EQ(s.pixelColor(left + w + 3, top + h / 2), QColor(Qt::white));
    EXPECT_EQ(s.pixelColor(left + w / 2, top + h + 3), QColor(Qt::white));
    // The one-pixel black frame on the outermost pixels.
    EXPECT_EQ(s.pixelColor(0, s.height() / 2), QColor(Qt::black));
    EXPECT_EQ(s.pixelColor(s.width() - 1, s.height() / 2), QColor(Qt::black));
    EXPECT_EQ(s.pixelColor(s.width() / 2, 0), QColor(Qt::black));
    EXPECT_EQ(s.pixelColor(s.width() / 2, s.height() - 1), QColor(Qt::black));
    // White one pixel further in shows that the frame is only one pixel thick.
    EXPECT_EQ(s.pixelColor(1, s.height() / 2), QColor(Qt::white));

    // Fit and centring on: it fills the width between the margins, centred down the sheet.
    d.chkOpcion[2].setValue(tk::vbChecked);
    d.chkOpcion[1].setValue(tk::vbChecked);
    // Changing an option redraws the preview, so the image is read again; s still holds the
    // earlier drawing.
    const QImage fit = sheet(d);
    const int cy = fit.height() / 2;
    EXPECT_EQ(fit.pixelColor(px(1008 * k) + 2, cy), kBlue);
    EXPECT_EQ(fit.pixelColor(fit.width() - px(1008 * k) - 3, cy), kBlue);
    // The fitted image is 10224 x 5112 twips and starts (15840 - 5112) / 2 = 5364 down the page.
    // The place just below the top margin, blue if it were not centred, must be white.
    EXPECT_EQ(fit.pixelColor(fit.width() / 2, top + 2), QColor(Qt::white));
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewFitsTheImageToTheFrameWithZeroMargins)
{
    openPictures({kRed}, VistaThumbnails, 50, 50);
    IndiceActual = 1;
    // The viewer's blue image is a decoy: the thumbnails view must take the red file.
    showInViewer(solid(kBlue, 50, 50));
    Margenes = {0, 0, 0, 0, UnidadPulgadas};
    FrmImprimir &d = *frmImprimir;
    // With no margins the square image fits to 12240 x 12240 at the page's top left corner. Its
    // centre therefore lies half the sheet's width both across and down, which is why the probes
    // use the width for y too.
    d.chkOpcion[2].setValue(tk::vbChecked);
    const QImage s = sheet(d);
    // From disk (red) in the thumbnails view; the frame covers its edge pixels.
    EXPECT_EQ(s.pixelColor(s.width() / 2, s.width() / 2), kRed);
    EXPECT_EQ(s.pixelColor(0, s.width() / 2), QColor(Qt::black));
    EXPECT_EQ(s.pixelColor(1, s.width() / 2), kRed);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewShowsTheCurrentImageOnlyWhateverTheRange)
{
    openPictures({kRed, kGreen, kBlue}, VistaImagen, 200, 100);
    select(2);
    HayImagen = false; // the viewer has nothing: the file is read
    FrmImprimir &d = *frmImprimir;
    // Choosing the whole folder must not alter the preview: it stays on the second picture, the
    // green one.
    d.optRango[1].setValue(true);
    d.chkOpcion[2].setValue(tk::vbChecked);
    const QImage s = sheet(d);
    EXPECT_EQ(s.pixelColor(s.width() / 2, px(1008 * d.picHoja.ScaleWidth() / 12240) + 3), kGreen);
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewIsABlankFramedSheetWithoutAnImage)
{
    openPictures({kRed}, VistaThumbnails);
    // The menu would refuse to open the dialog in this state, so it is loaded directly.
    IndiceActual = 0;
    FrmImprimir &d = *frmImprimir;
    EXPECT_TRUE(d.picHoja.Visible());
    const QImage s = sheet(d);
    EXPECT_EQ(s.pixelColor(s.width() / 2, s.height() / 2), QColor(Qt::white));
    EXPECT_EQ(s.pixelColor(0, 0), QColor(Qt::black));
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewIsHiddenWithoutAPrinter)
{
    openPictures({kRed});
    select(1);
    printer->available = false;
    FrmImprimir &d = *frmImprimir;
    EXPECT_FALSE(d.picHoja.Visible());
    printer->available = true;
    // Setting the printer available does not redraw by itself; the option's change does, and that
    // brings the sheet back.
    d.chkOpcion[0].setValue(tk::vbChecked);
    EXPECT_TRUE(d.picHoja.Visible());
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, PreviewOfAMetafileIsDrawnAtItsNaturalSize)
{
    const QString dir = SandboxFolder(QStringLiteral("meta"));
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WriteText(dir, QStringLiteral("chart.wmf"), halfRedMetafile());
    // The yellow viewer image must not appear: the probes expect the metafile's own red and white.
    showInViewer(solid(kYellow, 400, 400));
    FrmImprimir &d = *frmImprimir;
    const QImage s = sheet(d);
    // On a sheet 1995 wide the drawing is only 15 x 10 pixels, so the probes sit at a quarter and
    // three quarters of its width, away from the colour boundary.
    const float k = d.picHoja.ScaleWidth() / 12240;
    // One inch by two thirds at the margins: the left half red, the right half white.
    const int left = px(1008 * k), top = px(1008 * k), w = px(1440 * k), h = px(960 * k);
    EXPECT_EQ(s.pixelColor(left + w / 4, top + h / 2), kRed);
    EXPECT_EQ(s.pixelColor(left + 3 * w / 4, top + h / 2), QColor(Qt::white));
    EXPECT_EQ(s.pixelColor(left + w + 4, top + h / 2), QColor(Qt::white));
    d.cmdCancelar_Click();
}

TEST_F(FrmImprimirTest, MarginsRedrawThePreviewOnlyAfterOk)
{
    openPictures({kRed}, VistaListaImagen, 200, 100);
    select(1);
    FrmImprimir &d = *frmImprimir;
    const QImage before = sheet(d);
    expectModal<FrmMargen>([](FrmMargen &m) {
        m.txtIzquierda.setText(QStringLiteral("3"));
        m.cmdCancelar_Click();
    });
    d.cmdMargen_Click();
    // The whole drawing is compared, so any redraw with the abandoned 3 inch margin would show.
    EXPECT_EQ(sheet(d), before);
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f);

    expectModal<FrmMargen>([](FrmMargen &m) {
        m.txtIzquierda.setText(QStringLiteral("3"));
        m.cmdAceptar_Click();
    });
    d.cmdMargen_Click();
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 3.0f);
    const QImage after = sheet(d);
    const float k = d.picHoja.ScaleWidth() / 12240;
    // The left margin moves from 0.7 to 3 inches, 4320 twips, or about pixel 46 on a sheet 1995
    // wide. The image keeps its 3000 twips, as 6912 remain between the margins, so its old corner
    // near pixel 13 turns white.
    EXPECT_EQ(after.pixelColor(px(3 * 1440 * k) + 3, px(1008 * k) + 3), kRed);
    EXPECT_EQ(after.pixelColor(px(1008 * k) + 3, px(1008 * k) + 3), QColor(Qt::white));
    d.cmdCancelar_Click();
}

} // namespace
} // namespace zt
