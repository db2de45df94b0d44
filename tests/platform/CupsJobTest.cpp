// Jobs handed to CUPS through libcups where no scheduler answers (the test program points
// CUPS at a socket that is not there): each failure comes back with CUPS's own message, and
// the thread that waits goes on handling its events. Jobs a queue takes are tested against
// a private scheduler in tests/print/CupsPrintTest.cpp.
#include "platform/CupsJob.h"
#include "tests/support/Sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString samplePdf()
{
    const QString path = zt::currentSandbox().root() + QStringLiteral("/job.pdf");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n%%EOF\n");
    return path;
}

TEST(CupsJob, EveryFailureComesBackWithAMessage)
{
    const QString pdf = samplePdf();
    const struct {
        const char *what;
        plat::CupsJob job;
    } cases[] = {
            {"no queue", {QString(), "t", pdf, "A4", 1, false}},
            {"no file", {"Zindora_PDF", "t", pdf + ".missing", "", 1, false}},
            {"no scheduler", {"Zindora_PDF", "t", pdf, "Letter", 2, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(plat::SubmitToCups(c.job).isEmpty());
        EXPECT_FALSE(plat::SubmitToCupsWhileResponsive(c.job).isEmpty());
    }
    EXPECT_TRUE(QFile::exists(pdf)) << "the caller's file is the caller's to remove";
}

TEST(CupsJob, WithoutLibcupsTheJobSaysWhy)
{
    plat::UseCupsLibrary("libzindora-no-cups.so.2");
    const plat::CupsJob job{"Zindora_PDF", "t", samplePdf(), "", 1, false};
    const QString direct = plat::SubmitToCups(job);
    const QString responsive = plat::SubmitToCupsWhileResponsive(job);
    plat::UseCupsLibrary(plat::kCupsLibrary);
    for (const QString &said : {direct, responsive}) {
        EXPECT_TRUE(said.startsWith(QStringLiteral("Printing needs CUPS's library, which can't be loaded: ")))
                << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("libzindora-no-cups.so.2"))) << said.toStdString();
    }
    // The real library again: the scheduler that is not there is what fails now.
    const QString again = plat::SubmitToCups(job);
    EXPECT_FALSE(again.isEmpty());
    EXPECT_FALSE(again.contains(QStringLiteral("can't be loaded"))) << again.toStdString();
}

TEST(CupsJob, EventsAreHandledWhileTheJobGoesOut)
{
    bool handled = false;
    bool returned = false;
    QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { handled = !returned; }, Qt::QueuedConnection);
    const QString said = plat::SubmitToCupsWhileResponsive({"Zindora_PDF", "t", samplePdf(), "", 1, false});
    returned = true;
    EXPECT_FALSE(said.isEmpty());
    EXPECT_TRUE(handled) << "the queued call waited for the job";
}

} // namespace
