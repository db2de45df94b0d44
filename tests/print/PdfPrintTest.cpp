// File > Print into a PDF file through the program's own printer (QtPrinter), the pages
// then rendered as a reader shows them: the page count, the order of the copies, and
// each picture where the layout rule puts it.
#include "print/PageLayout.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/PdfPages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zt {
namespace {

class PdfPrintTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        pdf = currentSandbox().root() + QStringLiteral("/printed.pdf");
        auto p = std::make_unique<plat::QtPrinter>();
        p->setOutputFileName(pdf);
        p->setPaper(QStringLiteral("Letter"));
        qt = p.get();
        plat::setPrinter(std::move(p));
        printer = nullptr;
    }
    // The rectangle a placement covers on a page rendered at dpi, shrunk by a pixel each
    // side so that its edge pixels (blended by the renderer) are left out.
    static QRect inner(const Placement &p, int dpi)
    {
        const double k = dpi / 1440.0;
        return QRectF(p.x * k, p.y * k, p.width * k, p.height * k).toAlignedRect().adjusted(1, 1, -2, -2);
    }
    static bool allOf(const QImage &page, const QRect &r, QColor c)
    {
        for (int y = r.top(); y <= r.bottom(); y += 3)
            for (int x = r.left(); x <= r.right(); x += 3)
                if (!ColourNear(page.pixelColor(x, y), c))
                    return false;
        return true;
    }
    QString pdf;
    plat::QtPrinter *qt = nullptr;
};

TEST_F(PdfPrintTest, AFolderOfThreeWithTwoCopiesGivesSixPagesAsLaidOut)
{
    // 400 x 300 pixels: 6000 x 4500 twips, kept at its size between 0.7 in margins.
    openPictures({kRed, kGreen, kBlue}, VistaListaImagen, 400, 300);
    select(1);
    f->lisLista_ItemClick(*f->lisLista.ListItems().Item(1));
    ASSERT_TRUE(HayImagen);
    expectModal<FrmImprimir>([](FrmImprimir &d) {
        d.optRango[1].setValue(true);
        d.chkOpcion[0].setValue(tk::vbChecked);
        d.txtCopias.setText(QStringLiteral("2"));
        d.cmdImprimir_Click();
    });
    f->mnuFilePrint_Click();
    ASSERT_TRUE(QFile::exists(pdf));

    const int dpi = 30;
    const std::vector<QImage> pages = PdfPages(pdf, dpi);
    ASSERT_EQ(pages.size(), 6u);
    const Placement p = PlaceOnPage(6000, 4500, 12240, 15840, Margenes, {true, false, false});
    const QRect r = inner(p, dpi);
    const QColor order[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(pages[i].size(), QSize(255, 330));
        EXPECT_TRUE(allOf(pages[i], r, order[i]));
        // White around it: above, below, left and right of the rectangle.
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.center().x(), r.top() - 4), QColor(Qt::white)));
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.center().x(), r.bottom() + 4), QColor(Qt::white)));
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.left() - 4, r.center().y()), QColor(Qt::white)));
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.right() + 4, r.center().y()), QColor(Qt::white)));
    }
}

TEST_F(PdfPrintTest, ALandscapeFittedPictureFillsTheSpaceBetweenTheMargins)
{
    const QString dir = SandboxFolder(QStringLiteral("uno"));
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WritePicture(dir, QStringLiteral("red.png"), 300, 300, "PNG", kRed);
    qt->setOrientation(plat::vbPRORLandscape);
    Margenes = {1, 1, 1, 1, UnidadCentimetros};
    FrmImprimir &d = *frmImprimir;
    d.chkOpcion[2].setValue(tk::vbChecked);
    d.chkOpcion[0].setValue(tk::vbChecked);
    d.chkOpcion[1].setValue(tk::vbChecked);
    d.cmdImprimir_Click();
    ASSERT_FALSE(frmImprimir.IsLoaded());

    const int dpi = 30;
    const std::vector<QImage> pages = PdfPages(pdf, dpi);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), QSize(330, 255));
    const Placement p = PlaceOnPage(4500, 4500, 15840, 12240, Margenes, {true, true, true});
    EXPECT_NEAR(p.height, 12240 - 2 * 1440 / 2.54, 0.1);
    const QRect r = inner(p, dpi);
    EXPECT_TRUE(allOf(pages[0], r, kRed));
    EXPECT_TRUE(ColourNear(pages[0].pixelColor(r.center().x(), 5), QColor(Qt::white)));
    EXPECT_TRUE(ColourNear(pages[0].pixelColor(r.left() - 4, r.center().y()), QColor(Qt::white)));
}

TEST_F(PdfPrintTest, AMetafileGoesIntoThePdfAsVectors)
{
    const QString dir = SandboxFolder(QStringLiteral("meta"));
    ModoArchivo = AbiertoArchivo;
    ArchivoActual = WriteText(dir, QStringLiteral("chart.wmf"), halfRedMetafile());
    FrmImprimir &d = *frmImprimir;
    d.chkOpcion[2].setValue(tk::vbChecked);
    d.cmdImprimir_Click();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(PdfPictures(pdf).empty());
    const std::vector<QImage> pages = PdfPages(pdf, 30);
    ASSERT_EQ(pages.size(), 1u);
    // Fitted to 7.1 in wide: the left half red, the right half (not drawn) white.
    const Placement p = PlaceOnPage(1440, 960, 12240, 15840, Margenes, {false, false, true});
    const QRect r = inner(p, 30);
    EXPECT_TRUE(ColourNear(pages[0].pixelColor(r.left() + r.width() / 4, r.center().y()), kRed));
    EXPECT_TRUE(ColourNear(pages[0].pixelColor(r.left() + 3 * r.width() / 4, r.center().y()), QColor(Qt::white)));
}

} // namespace
} // namespace zt
