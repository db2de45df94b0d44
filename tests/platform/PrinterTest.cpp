// The printer object: the recording fake's rules, and QtPrinter on a machine without a
// queue (the test points CUPS at a socket that is not there) and into PDF files.
#include "platform/AtomicFile.h"
#include "platform/Printer.h"
#include "tests/support/PdfPages.h"
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using Call = plat::RecordingPrinter::Call;

// One flat colour lets a printed page be judged by single pixels.
QImage solid(QColor c, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QString sandboxFile(const QString &name) { return zt::currentSandbox().root() + QLatin1Char('/') + name; }

TEST(PrinterUnits, InchesAndCentimetresToTwips)
{
    EXPECT_DOUBLE_EQ(plat::InchesToTwips(1), 1440);
    // A twip is 1/1440 inch, so 0.7 in is 0.7 x 1440 = 1008.
    EXPECT_DOUBLE_EQ(plat::InchesToTwips(0.7), 1008);
    EXPECT_DOUBLE_EQ(plat::CentimetersToTwips(2.54), 1440);
    // 1440 / 2.54 has no finite decimal form, hence the tolerance.
    EXPECT_NEAR(plat::CentimetersToTwips(1), 566.929, 1e-3);
}

TEST(RecordingPrinter, PagesFollowTheCalls)
{
    plat::RecordingPrinter p;
    // Without arguments the page is Letter: 8.5 x 1440 = 12240 and 11 x 1440 = 15840 twips.
    EXPECT_EQ(p.Width(), 12240);
    EXPECT_EQ(p.Height(), 15840);
    // EndDoc with no document does nothing.
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(p.calls().empty());
    EXPECT_TRUE(p.documents().empty());
    // A page break first leaves a blank first page.
    EXPECT_TRUE(p.NewPage());
    // The page break above opened the document and ended page 1, so this picture lands on page 2,
    // at index 1.
    EXPECT_TRUE(p.PaintPicture(solid(Qt::red, 2, 2), 10, 20, 30, 40));
    EXPECT_TRUE(p.DocumentOpen());
    EXPECT_TRUE(p.EndDoc());
    EXPECT_FALSE(p.DocumentOpen());
    ASSERT_EQ(p.documents().size(), 1u);
    EXPECT_TRUE(p.documents()[0].delivered);
    ASSERT_EQ(p.documents()[0].pages.size(), 2u);
    EXPECT_TRUE(p.documents()[0].pages[0].drawings.empty());
    EXPECT_EQ(p.documents()[0].pages[1].drawings.at(0).rect, QRectF(10, 20, 30, 40));
    // The first EndDoc is missing from the list because no document was open then; only calls that
    // had an effect are recorded.
    EXPECT_EQ(p.calls(), (std::vector<Call>{Call::NewPage, Call::Picture, Call::EndDoc}));
}

TEST(RecordingPrinter, OrientationSwapsThePage)
{
    plat::RecordingPrinter p(11906, 16838);
    p.setOrientation(plat::vbPRORLandscape);
    EXPECT_EQ(p.Width(), 16838);
    EXPECT_EQ(p.Height(), 11906);
    // An unknown value is ignored and does not reset the page to portrait, so landscape from the
    // line above must survive.
    p.setOrientation(7); // not an orientation
    EXPECT_EQ(p.Orientation(), plat::vbPRORLandscape);
    // Zero copies cannot be asked for; the count stays at 1.
    p.setCopies(0);
    EXPECT_EQ(p.Copies(), 1);
}

TEST(RecordingPrinter, WithoutAPrinterNothingGoesOut)
{
    plat::RecordingPrinter p;
    p.available = false;
    EXPECT_EQ(p.Width(), 0);
    EXPECT_FALSE(p.PaintPicture(solid(Qt::red, 2, 2), 0, 0, 10, 10));
    EXPECT_FALSE(p.NewPage());
    // With no document open there is nothing to deliver, so EndDoc succeeds even without a
    // printer, while drawing and page breaks fail and leave no record.
    EXPECT_TRUE(p.EndDoc());
    EXPECT_TRUE(p.calls().empty());
}

TEST(QtPrinter, NoQueueIsNoPrinter)
{
    // CTest points CUPS_SERVER at a socket that does not exist: CUPS has no queue.
    plat::QtPrinter p;
    EXPECT_FALSE(p.Available());
    EXPECT_EQ(p.Width(), 0);
    EXPECT_EQ(p.Height(), 0);
    EXPECT_FALSE(p.PaintPicture(solid(Qt::red, 2, 2), 0, 0, 1440, 1440));
    EXPECT_FALSE(p.NewPage());
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_TRUE(p.EndDoc());
    // Choosing a name does not make a printer available; the queue itself must exist.
    p.setPrinterName(QStringLiteral("gone"));
    EXPECT_FALSE(p.Available());
}

TEST(QtPrinter, PageSizeInTwipsForThePaperAndOrientation)
{
    plat::QtPrinter p;
    // An output file makes the printer available without any queue, which is what lets the PDF
    // tests run on a machine that has none.
    p.setOutputFileName(sandboxFile(QStringLiteral("size.pdf")));
    ASSERT_TRUE(p.Available());
    ASSERT_TRUE(p.setPaper(QStringLiteral("Letter")));
    EXPECT_EQ(p.Width(), 12240);
    EXPECT_EQ(p.Height(), 15840);
    p.setOrientation(plat::vbPRORLandscape);
    EXPECT_EQ(p.Orientation(), plat::vbPRORLandscape);
    EXPECT_EQ(p.Width(), 15840);
    EXPECT_EQ(p.Height(), 12240);
    // The orientation outlives a change of paper. Upright A4 is 11906 x 16838 twips, so in
    // landscape the width is the longer side.
    ASSERT_TRUE(p.setPaper(QStringLiteral("A4")));
    EXPECT_EQ(p.Width(), 16838);
    EXPECT_EQ(p.Height(), 11906);
    EXPECT_FALSE(p.setPaper(QStringLiteral("NoSuchPaper")));
    // Setting the file name, paper and orientation opens no document, so nothing may have been
    // created yet.
    EXPECT_FALSE(QFile::exists(sandboxFile(QStringLiteral("size.pdf"))));
}

TEST(QtPrinter, WritesPagesIntoAPdfFile)
{
    const QString pdf = sandboxFile(QStringLiteral("out.pdf"));
    plat::QtPrinter p;
    p.setOutputFileName(pdf);
    ASSERT_TRUE(p.setPaper(QStringLiteral("Letter")));
    // Page 1: a red box 2 x 1 in, 1 in from the top left corner of the paper.
    ASSERT_TRUE(p.PaintPicture(solid(Qt::red, 40, 20), 1440, 1440, 2880, 1440));
    ASSERT_TRUE(p.NewPage());
    // Page 2: a vector picture filling the lower right quarter with blue.
    ASSERT_TRUE(p.PaintPicture([](QPainter &g, const QRectF &r) { g.fillRect(r, Qt::blue); }, 6120, 7920, 6120,
                               7920));
    // The file chosen appears only when EndDoc succeeds. Until then two drawn pages exist, but not
    // under the final name.
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_TRUE(p.EndDoc());
    ASSERT_TRUE(QFile::exists(pdf));
    // Nothing of the temporary file is left beside it.
    EXPECT_EQ(QDir(zt::currentSandbox().root()).entryList({QStringLiteral(".zindora-print-*")},
                                                         QDir::Files | QDir::Hidden).size(), 0);

    // At 20 pixels to the inch a Letter page is 8.5 x 20 = 170 by 11 x 20 = 220 pixels.
    const std::vector<QImage> pages = zt::PdfPages(pdf, 20); // 170 x 220 pixels
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), QSize(170, 220));
    // The red box covers x 20 to 60 and y 20 to 40 in pixels, so (40, 30) is its middle. The next
    // three points lie 3 pixels outside its left, right and lower edges, which pins place and size
    // while leaving room for softened edges.
    EXPECT_TRUE(zt::ColourNear(pages[0].pixelColor(40, 30), QColor(Qt::red)));
    EXPECT_TRUE(zt::ColourNear(pages[0].pixelColor(17, 30), QColor(Qt::white)));
    EXPECT_TRUE(zt::ColourNear(pages[0].pixelColor(63, 30), QColor(Qt::white)));
    EXPECT_TRUE(zt::ColourNear(pages[0].pixelColor(40, 43), QColor(Qt::white)));
    // The blue quarter starts at 6120 / 1440 x 20 = 85 across and 7920 / 1440 x 20 = 110 down, so
    // (130, 180) is inside it and (40, 40) is not.
    EXPECT_TRUE(zt::ColourNear(pages[1].pixelColor(130, 180), QColor(Qt::blue)));
    EXPECT_TRUE(zt::ColourNear(pages[1].pixelColor(40, 40), QColor(Qt::white)));
    // The vector page embeds no picture; the red one its own 40 x 20.
    EXPECT_EQ(zt::PdfPictures(pdf), (std::vector<QSize>{QSize(40, 20)}));
}

TEST(QtPrinter, LargePicturesAreResampledToThePrintedSize)
{
    const QString pdf = sandboxFile(QStringLiteral("big.pdf"));
    plat::QtPrinter p;
    p.setOutputFileName(pdf);
    // 1440 twips are one inch, so unreduced this picture would go into the file at 3000 pixels to
    // the inch.
    ASSERT_TRUE(p.PaintPicture(solid(Qt::green, 3000, 1500), 1440, 1440, 1440, 720));
    ASSERT_TRUE(p.EndDoc());
    // One inch by half an inch at 300 pixels to the inch.
    EXPECT_EQ(zt::PdfPictures(pdf), (std::vector<QSize>{QSize(300, 150)}));
}

TEST(QtPrinter, LandscapePagesAreWiderThanTall)
{
    const QString pdf = sandboxFile(QStringLiteral("wide.pdf"));
    plat::QtPrinter p;
    p.setOutputFileName(pdf);
    ASSERT_TRUE(p.setPaper(QStringLiteral("Letter")));
    p.setOrientation(plat::vbPRORLandscape);
    ASSERT_TRUE(p.PaintPicture(solid(Qt::red, 4, 4), 0, 0, 1440, 1440));
    ASSERT_TRUE(p.EndDoc());
    const std::vector<QImage> pages = zt::PdfPages(pdf, 20);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), QSize(220, 170));
    // The picture is one inch square, 20 pixels here, so (10, 10) is its middle.
    EXPECT_TRUE(zt::ColourNear(pages[0].pixelColor(10, 10), QColor(Qt::red)));
}

TEST(QtPrinter, KilledAndEmptyDocumentsWriteNothing)
{
    const QString pdf = sandboxFile(QStringLiteral("none.pdf"));
    plat::QtPrinter p;
    p.setOutputFileName(pdf);
    // No document was opened, so this succeeds without making a file.
    EXPECT_TRUE(p.EndDoc());
    // A page break alone opens a document. KillDoc then drops it, and the EndDoc after it must
    // find nothing to write instead of delivering the blank pages.
    ASSERT_TRUE(p.NewPage());
    p.KillDoc();
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_TRUE(p.EndDoc());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QDir(zt::currentSandbox().root()).entryList({QStringLiteral(".zindora-print-*")},
                                                         QDir::Files | QDir::Hidden).size(), 0);
}

// Gives an empty array for a file that cannot be opened, so a missing file compares unequal to any
// expected text.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A disk that fills while the document goes to its file: the file chosen keeps what it
// held, and nothing of the document is left anywhere.
TEST(QtPrinter, AFileThatCannotBeWrittenKeepsItsOldContents)
{
    const QString pdf = sandboxFile(QStringLiteral("kept.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an older document");
    }
    // Each round fails in a different way, with a fresh printer but the same file, so the old
    // contents must survive all three failures in a row.
    for (const plat::WriteFaults &faults : {plat::WriteFaults{0, false, false, ENOSPC},
                                            plat::WriteFaults{-1, true, false, ENOSPC},
                                            plat::WriteFaults{-1, false, true, EIO}}) {
        plat::QtPrinter p;
        p.setOutputFileName(pdf);
        ASSERT_TRUE(p.PaintPicture(solid(Qt::red, 40, 20), 1440, 1440, 2880, 1440));
        // The faults are switched on only after drawing has succeeded, so EndDoc is the call that
        // meets them. They are not tied to the printer object and must be cleared before anything
        // else is written.
        plat::setWriteFaults(faults);
        EXPECT_FALSE(p.EndDoc());
        plat::setWriteFaults({});
        EXPECT_TRUE(p.LastErrorText().startsWith(QStringLiteral("Can't write ") + pdf)) << p.LastErrorText().toStdString();
        EXPECT_EQ(bytesOf(pdf), "an older document");
        // This pattern is wider than the one for print files, so a leftover temporary file of the
        // atomic write would show up too.
        EXPECT_EQ(QDir(zt::currentSandbox().root()).entryList({QStringLiteral(".zindora*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// A document is whole when its trailer points at its cross-reference table.
TEST(QtPrinter, APdfCutShortIsToldFromAWholeOne)
{
    const QString pdf = sandboxFile(QStringLiteral("whole.pdf"));
    plat::QtPrinter p;
    p.setOutputFileName(pdf);
    ASSERT_TRUE(p.PaintPicture(solid(Qt::red, 40, 20), 1440, 1440, 2880, 1440));
    ASSERT_TRUE(p.EndDoc());
    const QByteArray whole = bytesOf(pdf);
    EXPECT_TRUE(plat::CompletePdf(pdf));
    // Losing 40 bytes takes away the end of the trailer. The piece lost in the middle is subtler:
    // the trailer is intact, but the 100 missing bytes move the table forward, so the offset the
    // trailer gives no longer meets it.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
            {"no end", whole.left(whole.size() - 40)},
            {"half", whole.left(whole.size() / 2)},
            {"a piece lost in the middle", whole.left(100) + whole.mid(200)},
            {"empty", QByteArray()},
            {"not a pdf", QByteArray(2000, 'x')},
    };
    for (const auto &c : cases) {
        const QString cut = sandboxFile(QStringLiteral("cut.pdf"));
        QFile f(cut);
        // The same file is used for each case, so it is truncated to keep bytes of a longer
        // earlier case from remaining behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_FALSE(plat::CompletePdf(cut)) << c.name;
    }
}

TEST(QtPrinter, AFolderThatCannotBeWrittenFails)
{
    plat::QtPrinter p;
    p.setOutputFileName(sandboxFile(QStringLiteral("missing/folder/out.pdf")));
    // Drawing is what opens the document, so a folder that does not exist is reported here, at the
    // first picture, and not left until EndDoc.
    EXPECT_FALSE(p.PaintPicture(solid(Qt::red, 2, 2), 0, 0, 1440, 1440));
    EXPECT_FALSE(p.DocumentOpen());
    EXPECT_FALSE(p.LastErrorText().isEmpty());
}

TEST(ThePrinter, IsReplacedAndRestored)
{
    // setPrinter takes ownership, so the raw pointer serves for comparing addresses while the fake
    // is installed and must not be deleted here.
    auto *fake = new plat::RecordingPrinter(100, 200);
    std::unique_ptr<plat::Printer> old = plat::setPrinter(std::unique_ptr<plat::Printer>(fake));
    EXPECT_EQ(&plat::printer(), fake);
    EXPECT_EQ(plat::printer().Width(), 100);
    // Passing null puts a QtPrinter back in place, so later callers of printer() do not get the
    // fake.
    plat::setPrinter(nullptr);
    EXPECT_NE(dynamic_cast<plat::QtPrinter *>(&plat::printer()), nullptr);
}

} // namespace
