#include "platform/CupsJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace plat {

namespace {

// The piece of the file sent at a time.
constexpr size_t kChunk = 64 * 1024;

QString lastCupsError(const char *fallback)
{
    const char *said = cupsLastErrorString();
    return QString::fromUtf8(said && *said ? said : fallback);
}

struct DestDeleter {
    void operator()(cups_dest_t *d) const { cupsFreeDests(1, d); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t *i) const { cupsFreeDestInfo(i); }
};
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

} // namespace

QString SubmitToCups(const CupsJob &job)
{
    const std::string queue = job.queue.toStdString();
    if (queue.empty())
        return QStringLiteral("No printer");
    std::unique_ptr<FILE, FileCloser> in(std::fopen(QFile::encodeName(job.pdf).constData(), "rb"));
    if (!in)
        return QStringLiteral("Can't read ") + job.pdf;
    std::unique_ptr<cups_dest_t, DestDeleter> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr));
    if (!dest)
        return lastCupsError("The printer is not there");
    std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return lastCupsError("The printer does not answer");

    cups_option_t *options = nullptr;
    int n = 0;
    n = cupsAddOption(CUPS_COPIES, std::to_string(job.copies < 1 ? 1 : job.copies).c_str(), n, &options);
    if (!job.media.isEmpty())
        n = cupsAddOption("media", job.media.toStdString().c_str(), n, &options);
    if (job.landscape)
        n = cupsAddOption(CUPS_ORIENTATION, CUPS_ORIENTATION_LANDSCAPE, n, &options);
    const std::string title = job.title.toStdString();
    int id = 0;
    const ipp_status_t created =
            cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &id, title.c_str(), n, options);
    cupsFreeOptions(n, options);
    if (created > IPP_STATUS_OK_CONFLICTING || id <= 0)
        return lastCupsError("The printer did not take the job");

    const std::string document = QFileInfo(job.pdf).fileName().toStdString();
    if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), id, document.c_str(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        const QString why = lastCupsError("The printer did not take the document");
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), id);
        return why;
    }
    char buffer[kChunk];
    bool sent = true;
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, got) != HTTP_STATUS_CONTINUE) {
            sent = false;
            break;
        }
    }
    const bool readAll = !std::ferror(in.get());
    // The request is ended in every case; its answer is the job's acceptance.
    const ipp_status_t finished = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
    if (!sent || !readAll || finished > IPP_STATUS_OK_CONFLICTING) {
        const QString why = readAll ? lastCupsError("The document did not reach the printer")
                                    : QStringLiteral("Can't read ") + job.pdf;
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), id);
        return why;
    }
    return QString();
}

QString SubmitToCupsWhileResponsive(const CupsJob &job)
{
    if (!QCoreApplication::instance())
        return SubmitToCups(job);
    QString answer;
    QEventLoop loop;
    // The worker touches no widget: it only tells the loop, through its event queue, that
    // it is done (a quit posted before the loop runs still ends it).
    std::thread worker([&] {
        answer = SubmitToCups(job);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return answer;
}

} // namespace plat
