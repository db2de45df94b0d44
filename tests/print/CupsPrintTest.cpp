// File > Print through a real CUPS scheduler: a private cupsd with a cups-pdf queue, started
// and stopped by scripts/cups-pdf-queue.sh. Skipped where that cannot run (not root, CUPS
// or cups-pdf missing). The PDF that cups-pdf writes is rendered and looked at page by page.
#include "platform/CupsJob.h"
#include "print/PageLayout.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/PdfPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace zt {
namespace {

// Built from the source directory, so the script is found whatever the working directory is.
const QString kScript = QStringLiteral(ZINDORA_SOURCE_DIR "/scripts/cups-pdf-queue.sh");

// The queue script's exit status, with what it said.
bool queueScript(const QString &command, const QString &dir, QString *said = nullptr)
{
    QProcess p;
    // Error output is merged in, so a failed start carries its reason into the skip message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {kScript, command, dir});
    // False as well when bash cannot be started or needs more than 90 seconds; a process still
    // running then is killed as p goes out of scope.
    const bool ok = p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (said)
        *said = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

// One scheduler serves the whole suite, because starting it is slow and CUPS reads its server
// address once per process. Each test gets its own QtPrinter and a job title of its own, by which
// its PDF files are found and removed.
class CupsPrintTest : public PrintTest {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir(QStringLiteral("/tmp/zindora-cups-XXXXXX"));
        QString said;
        started_ = dir_->isValid() && queueScript(QStringLiteral("start"), dir_->path(), &said);
        why_ = said;
        if (started_)
            // CUPS reads this once, at the first printer the process asks about.
            qputenv("CUPS_SERVER", QFile::encodeName(dir_->path() + QStringLiteral("/cups.sock")));
    }
    static void TearDownTestSuite()
    {
        // The script needs the directory to stop the scheduler, so this comes before the delete,
        // which removes the directory with everything in it.
        if (started_)
            queueScript(QStringLiteral("stop"), dir_->path());
        qunsetenv("CUPS_SERVER");
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the base fixture is not set up either. TearDown still
        // runs after a skip, which is why it tests started_ as well.
        if (!started_)
            GTEST_SKIP() << "no private CUPS scheduler: " << why_.toStdString();
        PrintTest::SetUp();
        auto p = std::make_unique<plat::QtPrinter>();
        // Process id and a running number make the title unique: the second test of process 4711
        // prints as zindora_e2e_4711_2.
        title_ = QStringLiteral("zindora_e2e_%1_%2").arg(getpid()).arg(++jobs_);
        p->setDocName(title_);
        // The raw pointer is taken before the move; from then on setPrinter's side owns the object
        // and qt only looks at it.
        qt = p.get();
        plat::setPrinter(std::move(p));
        printer = nullptr;
    }
    void TearDown() override
    {
        if (!started_)
            return;
        for (const QString &file : printedFiles())
            QFile::remove(file);
        PrintTest::TearDown();
    }
    // Where this run's cups-pdf instance writes, and nobody else's.
    static QString CupsPdfFolder() { return dir_->path() + QStringLiteral("/out"); }
    QStringList printedFiles() const
    {
        QDir out(CupsPdfFolder());
        QStringList files;
        for (const QString &n : out.entryList({title_ + QStringLiteral("*.pdf")}, QDir::Files))
            files << out.filePath(n);
        return files;
    }
    // One red picture, shown from the list.
    void openRedPicture()
    {
        openPictures({kRed}, VistaListaImagen);
        select(1);
        f->lisLista_ItemClick(*f->lisLista.ListItems().Item(1));
    }
    // File > Print, Print: "Can't print", and the dialog stays until cancelled.
    void printExpectingCantPrint()
    {
        // The handler must be registered first, since mnuFilePrint_Click returns only when the
        // modal dialog is closed. In the same way the message box is announced before the click
        // that raises it, and the final cancel lets the menu call return.
        expectModal<FrmImprimir>([](FrmImprimir &d) {
            expectMsgBox(QStringLiteral("Can't print"), tk::vbOK);
            d.cmdImprimir_Click();
            EXPECT_TRUE(frmImprimir.IsLoaded());
            d.cmdCancelar_Click();
        });
        f->mnuFilePrint_Click();
    }
    // A job accepted by CUPS is still being worked on in the background, so tests wait here before
    // they look for PDF files.
    static bool waitForTheQueue() { return queueScript(QStringLiteral("wait"), dir_->path()); }
    // cupsreject or cupsaccept on the queue.
    static bool queueAccepts(bool accept)
    {
        // Only these two folders are searched. If the tool is in neither, the name is empty, the
        // start fails and the result is false.
        const QString tool = QStandardPaths::findExecutable(accept ? QStringLiteral("cupsaccept")
                                                                   : QStringLiteral("cupsreject"),
                                                            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        QProcess p;
        // The tool inherits CUPS_SERVER from this process, so it changes the private queue and not
        // one of the system's.
        p.start(tool, {QStringLiteral("Zindora_PDF")});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    plat::QtPrinter *qt = nullptr;
    QString title_;
    static inline QTemporaryDir *dir_ = nullptr;
    static inline bool started_ = false;
    static inline QString why_;
    static inline int jobs_ = 0;
};

TEST_F(CupsPrintTest, AFolderOfThreePhotosWithTwoCopiesComesOutAsSixPages)
{
    ASSERT_TRUE(qt->Available()) << "the private queue is not the default printer";
    EXPECT_EQ(qt->PrinterName(), QStringLiteral("Zindora_PDF"));
    // Three photos of 1200 x 800 pixels, larger than the page: each shrinks to fit.
    openPictures({kRed, kGreen, kBlue}, VistaListaImagen, 1200, 800);
    select(1);
    f->lisLista_ItemClick(*f->lisLista.ListItems().Item(1));
    // Width and height are in twips, 1440 to the inch, like the placement computed below.
    const int32_t pw = qt->Width(), ph = qt->Height();
    ASSERT_GT(pw, 0);
    expectModal<FrmImprimir>([](FrmImprimir &d) {
        d.optRango[1].setValue(true);
        d.chkOpcion[0].setValue(tk::vbChecked);
        d.chkOpcion[1].setValue(tk::vbChecked);
        d.txtCopias.setText(QStringLiteral("2"));
        d.cmdImprimir_Click();
    });
    f->mnuFilePrint_Click();
    EXPECT_FALSE(frmImprimir.IsLoaded());
    ASSERT_TRUE(waitForTheQueue());
    const QStringList files = printedFiles();
    ASSERT_EQ(files.size(), 1) << CupsPdfFolder().toStdString();

    // At 30 pixels to the inch k is 30/1440, so a page 12240 twips wide comes out as 255 pixels.
    const int dpi = 30;
    const std::vector<QImage> pages = PdfPages(files[0], dpi);
    ASSERT_EQ(pages.size(), 6u);
    // A pixel counts as 15 twips, so 1200 x 800 pixels give 18000 x 12000.
    const Placement p = PlaceOnPage(18000, 12000, pw, ph, Margenes, {true, true, false});
    const double k = dpi / 1440.0;
    // Pulled in by a few pixels, so that the sampled corners lie inside the picture and not on its
    // blended edge. Five pixels outside this smaller rectangle is past the real edge, where the
    // paper must be white.
    const QRect r = QRectF(p.x * k, p.y * k, p.width * k, p.height * k).toAlignedRect().adjusted(2, 2, -3, -3);
    // Copies are collated: the whole set of three comes out, then the set again.
    const QColor order[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(pages[i].width(), pw * k, 2);
        EXPECT_NEAR(pages[i].height(), ph * k, 2);
        for (QPoint at : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
            EXPECT_TRUE(ColourNear(pages[i].pixelColor(at), order[i], 24)) << at.x() << "," << at.y();
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.center().x(), r.top() - 5), Qt::white, 24));
        EXPECT_TRUE(ColourNear(pages[i].pixelColor(r.left() - 5, r.center().y()), Qt::white, 24));
    }
}

TEST_F(CupsPrintTest, TheWindowKeepsHandlingEventsWhileTheJobGoesOut)
{
    // Placed one inch from the top and left, three inches wide and two high.
    QImage red(600, 400, QImage::Format_RGB32);
    red.fill(kRed);
    ASSERT_TRUE(qt->PaintPicture(red, 1440, 1440, 4320, 2880));
    bool handled = false;
    bool returned = false;
    // A queued call runs only when events are processed, so handled can become true only if EndDoc
    // does that before it returns.
    QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { handled = !returned; }, Qt::QueuedConnection);
    EXPECT_TRUE(qt->EndDoc()) << qt->LastErrorText().toStdString();
    returned = true;
    EXPECT_TRUE(handled) << "the queued call waited for the job";
    ASSERT_TRUE(waitForTheQueue());
    EXPECT_EQ(printedFiles().size(), 1) << CupsPdfFolder().toStdString();
}

TEST_F(CupsPrintTest, WithoutLibcupsTheUserIsToldAndPrintingWorksOnceItIsThere)
{
    openRedPicture();
    plat::UseCupsLibrary("libzindora-no-cups.so.2");
    printExpectingCantPrint();
    // Put back before the checks, because the setting outlives this test and the second print
    // below needs the real library.
    plat::UseCupsLibrary(plat::kCupsLibrary);
    EXPECT_TRUE(qt->LastErrorText().contains(QStringLiteral("libzindora-no-cups.so.2")))
            << qt->LastErrorText().toStdString();
    EXPECT_TRUE(printedFiles().isEmpty());

    expectModal<FrmImprimir>([](FrmImprimir &d) { d.cmdImprimir_Click(); });
    f->mnuFilePrint_Click();
    EXPECT_FALSE(frmImprimir.IsLoaded());
    ASSERT_TRUE(waitForTheQueue());
    EXPECT_EQ(printedFiles().size(), 1) << CupsPdfFolder().toStdString();
}

TEST_F(CupsPrintTest, AQueueThatRefusesTheJobIsReported)
{
    ASSERT_TRUE(queueAccepts(false));
    openRedPicture();
    printExpectingCantPrint();
    EXPECT_FALSE(qt->LastErrorText().isEmpty());
    // Without the wait, a PDF that arrives late would go unnoticed and the next check would pass
    // too early.
    ASSERT_TRUE(waitForTheQueue());
    EXPECT_TRUE(printedFiles().isEmpty());
    // The queue is shared by the suite, so it must accept jobs again for whatever test runs next.
    EXPECT_TRUE(queueAccepts(true));
}

} // namespace
} // namespace zt
