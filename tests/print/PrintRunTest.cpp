// The print run on a recording printer: which images, in which page order, from the file
// or from the viewer, and where on the page; and what a failing printer does.
#include "print/PageLayout.h"
#include "tests/print/PrintFixture.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

using Call = plat::RecordingPrinter::Call;

// Runs the dialog's print routine against a recording printer, then reads back the calls,
// documents and pages it kept. Most tests open a folder of one-colour pictures, put a differently
// coloured image in the viewer and let the page colour tell whether the file or the viewer
// supplied it. Folder, selection, viewer and printer state are set before the dialog is loaded.
// The recorder belongs to the platform layer once installed, so the fixture's raw pointer must
// follow every replacement.
class PrintRunTest : public PrintTest {};

TEST_F(PrintRunTest, AllImagesWithTwoCopiesAreCollated)
{
    openPictures({kRed, kGreen, kBlue});
    ASSERT_TRUE(printWith(true, 2));
    ASSERT_EQ(printer->documents().size(), 1u);
    EXPECT_TRUE(printer->documents()[0].delivered);
    EXPECT_EQ(pageColours(), QStringList({"#ff0000", "#00ff00", "#0000ff", "#ff0000", "#00ff00", "#0000ff"}));
    // Breaks fall between pages, none after the last: 3 images x 2 copies give 6 pictures, 5
    // breaks and the closing call.
    const std::vector<Call> want = {Call::Picture, Call::NewPage, Call::Picture, Call::NewPage, Call::Picture,
                                    Call::NewPage, Call::Picture, Call::NewPage, Call::Picture, Call::NewPage,
                                    Call::Picture, Call::EndDoc};
    EXPECT_EQ(printer->calls(), want);
}

TEST_F(PrintRunTest, AFileThatDoesNotLoadKeepsItsBlankPage)
{
    const QString dir = openPictures({kRed, kGreen, kBlue});
    // The .png name keeps the file in the list while its content cannot be decoded. The page is
    // left empty, so later images keep their page numbers.
    WriteText(dir, QStringLiteral("b.png"), "not a picture");
    f->LlenaLista();
    ASSERT_TRUE(printWith(true, 1));
    EXPECT_EQ(pageColours(), QStringList({"#ff0000", "blank", "#0000ff"}));
}

TEST_F(PrintRunTest, AllImagesTakeTheSelectedFileFromTheViewerInEveryView)
{
    for (int32_t vista : {VistaImagen, VistaListaImagen, VistaThumbnails}) {
        SCOPED_TRACE(vista);
        // A fresh recorder for each view, because pageColours() reads document 0 and would
        // otherwise see the first view's run again.
        printer = new plat::RecordingPrinter;
        plat::setPrinter(std::unique_ptr<plat::Printer>(printer));
        openPictures({kRed, kGreen, kBlue}, vista);
        // List items count from 1, so this is the green picture, and the viewer's yellow must
        // replace page 2.
        select(2);
        showInViewer(solid(kYellow));
        ASSERT_TRUE(printWith(true, 1));
        EXPECT_EQ(pageColours(), QStringList({"#ff0000", "#ffff00", "#0000ff"}));
    }
}

TEST_F(PrintRunTest, SelectedImageInTheThumbnailsViewComesFromDisk)
{
    openPictures({kRed, kGreen, kBlue}, VistaThumbnails);
    // The current thumbnail also counts from 1: 3 is the blue file. Yellow on the pages would mean
    // the viewer had been used.
    IndiceActual = 3;
    select(3);
    showInViewer(solid(kYellow));
    ASSERT_TRUE(printWith(false, 2));
    EXPECT_EQ(pageColours(), QStringList({"#0000ff", "#0000ff"}));
}

TEST_F(PrintRunTest, SelectedImageWithNoCurrentThumbnailLeavesOnlyThePageBreaks)
{
    openPictures({kRed, kGreen}, VistaThumbnails);
    IndiceActual = 0;
    ASSERT_TRUE(printWith(false, 2));
    // With nothing to draw, the single break between two copies is what opens the document, which
    // leaves two blank pages.
    EXPECT_EQ(printer->calls(), (std::vector<Call>{Call::NewPage, Call::EndDoc}));
    EXPECT_EQ(pageColours(), QStringList({"blank", "blank"}));
}

TEST_F(PrintRunTest, SelectedImageInTheListViewsIsTheViewersImage)
{
    for (int32_t vista : {VistaImagen, VistaListaImagen}) {
        SCOPED_TRACE(vista);
        printer = new plat::RecordingPrinter;
        plat::setPrinter(std::unique_ptr<plat::Printer>(printer));
        openPictures({kRed, kGreen}, vista);
        // No selected item: nothing is drawn, and a single copy opens no document.
        ASSERT_TRUE(printWith(false, 1));
        // No drawing and no break means no document, so the yellow run below becomes document 0.
        EXPECT_TRUE(printer->calls().empty());
        select(1);
        showInViewer(solid(kYellow));
        ASSERT_TRUE(printWith(false, 1));
        EXPECT_EQ(pageColours(), QStringList({"#ffff00"}));
    }
}

TEST_F(PrintRunTest, ASingleFileComesFromTheViewerWhileItShows)
{
    const QString dir = SandboxFolder(QStringLiteral("uno"));
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WritePicture(dir, QStringLiteral("uno.png"), 8, 6, "PNG", kRed);
    showInViewer(solid(kYellow));
    ASSERT_TRUE(printWith(false, 1));
    // With the viewer marked empty, the second run has to read the red file.
    HayImagen = false;
    ASSERT_TRUE(printWith(false, 1));
    ASSERT_EQ(printer->documents().size(), 2u);
    EXPECT_EQ(pageColours(0), QStringList({"#ffff00"}));
    EXPECT_EQ(pageColours(1), QStringList({"#ff0000"}));
}

TEST_F(PrintRunTest, AMetafilePrintsFromItsVectorsNotFromTheViewer)
{
    const QString dir = SandboxFolder(QStringLiteral("meta"));
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WriteText(dir, QStringLiteral("chart.wmf"), halfRedMetafile());
    // A yellow page or a 96 x 64 pixel size would show that the viewer's bitmap had been printed.
    showInViewer(solid(kYellow, 96, 64));
    ASSERT_TRUE(printWith(false, 1));
    ASSERT_EQ(printer->documents().size(), 1u);
    const auto &page = printer->documents()[0].pages.at(0);
    ASSERT_EQ(page.drawings.size(), 1u);
    const auto &d = page.drawings[0];
    EXPECT_TRUE(d.vector);
    // Drawn into the recorder's 200 x 200 square: the left half red, the right half blank.
    EXPECT_EQ(d.drawn.pixelColor(50, 100), kRed);
    EXPECT_EQ(d.drawn.pixelColor(150, 100), QColor(Qt::white));
    // At its natural size (one inch by two thirds) at the margins.
    EXPECT_NEAR(d.rect.x(), 1008, 0.01);
    // 1008 twips is the fixture's 0.7 inch margin: 0.7 x 1440.
    EXPECT_NEAR(d.rect.y(), 1008, 0.01);
    EXPECT_NEAR(d.rect.width(), 1440, 0.01);
    EXPECT_NEAR(d.rect.height(), 960, 0.01);
}

TEST_F(PrintRunTest, EachImageIsPlacedByTheLayoutRule)
{
    // 400 x 300 pixels: 6000 x 4500 twips at 15 twips a pixel.
    openPictures({kRed}, VistaImagen, 400, 300);
    printer->setOrientation(plat::vbPRORLandscape);
    // Left, right, top and bottom all differ, so a swapped pair changes the placement.
    Margenes = {2, 1, 0.5f, 3, UnidadCentimetros};
    FrmImprimir &d = *frmImprimir;
    // Set by hand because printWith() has no parameter for the centre and fit boxes; the dialog
    // must then be unloaded here too.
    d.optRango[1].setValue(true);
    d.chkOpcion[1].setValue(tk::vbChecked);
    d.chkOpcion[2].setValue(tk::vbChecked);
    ASSERT_TRUE(d.ImprimeImagenes());
    const Placement want = PlaceOnPage(6000, 4500, 15840, 12240, Margenes, {false, true, true});
    const auto &drawing = printer->documents().at(0).pages.at(0).drawings.at(0);
    EXPECT_FLOAT_EQ(float(drawing.rect.x()), want.x);
    EXPECT_FLOAT_EQ(float(drawing.rect.y()), want.y);
    EXPECT_FLOAT_EQ(float(drawing.rect.width()), want.width);
    EXPECT_FLOAT_EQ(float(drawing.rect.height()), want.height);
    // Fixed figures beside the comparison with the rule: 2 cm is 1133.9 twips, and fitting must
    // enlarge the image beyond its natural 6000.
    EXPECT_NEAR(want.x, 2 * 1440 / 2.54, 0.01);
    EXPECT_GT(want.width, 6000);
    frmImprimir.Unload();
}

TEST_F(PrintRunTest, NoPrinterPrintsNothing)
{
    openPictures({kRed, kGreen});
    printer->available = false;
    EXPECT_FALSE(printWith(true, 1));
    EXPECT_TRUE(printer->calls().empty());
}

TEST_F(PrintRunTest, ARefusedDocumentIsAFailure)
{
    openPictures({kRed, kGreen});
    printer->refuseDocuments = true;
    EXPECT_FALSE(printWith(true, 1));
    // The refused document is still recorded, but as undelivered.
    ASSERT_EQ(printer->documents().size(), 1u);
    EXPECT_FALSE(printer->documents()[0].delivered);
}

// A printer that goes away after its first page.
class VanishingPrinter : public plat::RecordingPrinter {
public:
    bool NewPage() override
    {
        // Cleared before the base call, so the base class already finds no printer when the break
        // is asked for.
        available = false;
        return RecordingPrinter::NewPage();
    }
};

TEST_F(PrintRunTest, APrinterThatGoesAwayEndsTheRunWithoutADocument)
{
    auto *p = new VanishingPrinter;
    plat::setPrinter(std::unique_ptr<plat::Printer>(p));
    printer = p;
    openPictures({kRed, kGreen, kBlue});
    EXPECT_FALSE(printWith(true, 1));
    EXPECT_FALSE(p->DocumentOpen());
    // The run stops at the first break: green and blue are not tried, and no EndDoc follows.
    EXPECT_EQ(p->calls(), (std::vector<Call>{Call::Picture}));
    EXPECT_FALSE(p->documents().at(0).delivered);
}

} // namespace
} // namespace zt
