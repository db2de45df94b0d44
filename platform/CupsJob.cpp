/*
 * Sends a PDF to a CUPS queue, calling libcups through pointers looked up at run time.
 * SubmitToCups opens the PDF, finds the queue, creates a job with its options, streams the
 * document and closes the request; an empty string means acceptance, any other text is the reason
 * for failure. SubmitToCupsWhileResponsive runs the same function on a worker thread while a local
 * event loop keeps the program's events moving.
 */
#include "platform/CupsJob.h"

#include "platform/SharedLibrary.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

// For the types and constants only: the functions come from the library when the first
// job goes out, so that a run that never prints never loads libcups and what it needs.
#include <cups/cups.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace plat {

namespace {

// How much of the file is sent at a time.
constexpr size_t kChunk = 64 * 1024;

// The functions of libcups a job uses.
struct Cups {
    explicit Cups(const char *file) : library(file)
    {
        library.resolve(lastErrorString, "cupsLastErrorString");
        library.resolve(getNamedDest, "cupsGetNamedDest");
        library.resolve(freeDests, "cupsFreeDests");
        library.resolve(copyDestInfo, "cupsCopyDestInfo");
        library.resolve(freeDestInfo, "cupsFreeDestInfo");
        library.resolve(addOption, "cupsAddOption");
        library.resolve(freeOptions, "cupsFreeOptions");
        library.resolve(createDestJob, "cupsCreateDestJob");
        library.resolve(startDestDocument, "cupsStartDestDocument");
        library.resolve(writeRequestData, "cupsWriteRequestData");
        library.resolve(finishDestDocument, "cupsFinishDestDocument");
        library.resolve(cancelDestJob, "cupsCancelDestJob");
    }

    SharedLibrary library;
    // decltype takes the signature from the header without referring to the symbol, so the linker
    // needs no libcups. SubmitToCups checks library.ok() before it calls through any of these.
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&::cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsCreateDestJob) createDestJob = nullptr;
    decltype(&::cupsStartDestDocument) startDestDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDestDocument) finishDestDocument = nullptr;
    decltype(&::cupsCancelDestJob) cancelDestJob = nullptr;
};

LibraryFile gCupsFile(kCupsLibrary);

// The library named last by UseCupsLibrary (jobs run on worker threads).
const Cups &LoadedCups() { return LoadedOnce<Cups>(gCupsFile.get()); }

QString lastCupsError(const Cups &cups, const char *fallback)
{
    // libcups may have no text, either null or empty; the fallback then keeps the result from
    // being empty, which callers would take for success.
    const char *said = cups.lastErrorString();
    return QString::fromUtf8(said && *said ? said : fallback);
}

struct FileCloser {
    // unique_ptr doesn't call its deleter for a null pointer, so fclose never receives one.
    void operator()(FILE *f) const { std::fclose(f); }
};

} // namespace

void UseCupsLibrary(const char *file) { gCupsFile.set(file); }

QString SubmitToCups(const CupsJob &job)
{
    const std::string queue = job.queue.toStdString();
    if (queue.empty())
        return QStringLiteral("No printer");
    // Opened before the library is loaded or a job created, so an unreadable PDF leaves nothing to
    // undo.
    std::unique_ptr<FILE, FileCloser> in(std::fopen(QFile::encodeName(job.pdf).constData(), "rb"));
    if (!in)
        return QStringLiteral("Can't read ") + job.pdf;
    const Cups &cups = LoadedCups();
    if (!cups.library.ok())
        return QStringLiteral("Printing needs CUPS's library, which can't be loaded: ") + cups.library.error();
    const auto freeDest = [&cups](cups_dest_t *d) { cups.freeDests(1, d); };
    const auto freeInfo = [&cups](cups_dinfo_t *i) { cups.freeDestInfo(i); };
    // dest is declared before info and so released after it.
    std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr),
                                                          freeDest);
    if (!dest)
        return lastCupsError(cups, "The printer is not there");
    std::unique_ptr<cups_dinfo_t, decltype(freeInfo)> info(cups.copyDestInfo(CUPS_HTTP_DEFAULT, dest.get()), freeInfo);
    if (!info)
        return lastCupsError(cups, "The printer does not answer");

    cups_option_t *options = nullptr;
    int n = 0;
    // cupsAddOption may move the array and returns the new count, so both n and options are
    // carried from call to call. A copies value of 0 or less is sent as "1".
    n = cups.addOption(CUPS_COPIES, std::to_string(job.copies < 1 ? 1 : job.copies).c_str(), n, &options);
    if (!job.media.isEmpty())
        n = cups.addOption("media", job.media.toStdString().c_str(), n, &options);
    if (job.landscape)
        n = cups.addOption(CUPS_ORIENTATION, CUPS_ORIENTATION_LANDSCAPE, n, &options);
    const std::string title = job.title.toStdString();
    int id = 0;
    const ipp_status_t created =
            cups.createDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &id, title.c_str(), n, options);
    // Released before the result is examined, so success and failure both free the options.
    cups.freeOptions(n, options);
    // Statuses up to OK_CONFLICTING are successes in which the server may have ignored or changed
    // some options. Without a positive id there is no job to send a document to.
    if (created > IPP_STATUS_OK_CONFLICTING || id <= 0)
        return lastCupsError(cups, "The printer did not take the job");

    const std::string document = QFileInfo(job.pdf).fileName().toStdString();
    // The final 1 marks this as the job's last document, so the job need not wait for more.
    // CONTINUE means the server is ready for the data.
    if (cups.startDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), id, document.c_str(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        // The text is fetched before the cancel, since that is another libcups call and may
        // replace the last error. The job already exists at this point and would otherwise stay in
        // the queue without its document.
        const QString why = lastCupsError(cups, "The printer did not take the document");
        cups.cancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), id);
        return why;
    }
    char buffer[kChunk];
    bool sent = true;
    size_t got = 0;
    // A file of 150000 bytes goes out as 65536, 65536 and 18928. fread returns 0 at the end and on
    // an error alike, so ferror decides afterwards which it was.
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (cups.writeRequestData(CUPS_HTTP_DEFAULT, buffer, got) != HTTP_STATUS_CONTINUE) {
            sent = false;
            break;
        }
    }
    const bool readAll = !std::ferror(in.get());
    // The request is ended in every case; its answer is the job's acceptance.
    const ipp_status_t finished = cups.finishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
    // A read error cancels the job even if the server accepted what it got, because the document
    // is cut short.
    if (!sent || !readAll || finished > IPP_STATUS_OK_CONFLICTING) {
        const QString why = readAll ? lastCupsError(cups, "The document did not reach the printer")
                                    : QStringLiteral("Can't read ") + job.pdf;
        cups.cancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), id);
        return why;
    }
    return QString();
}

QString SubmitToCupsWhileResponsive(const CupsJob &job)
{
    // Without an application object there are no events to serve, so the call simply blocks.
    if (!QCoreApplication::instance())
        return SubmitToCups(job);
    // Written by the worker and read only after join, which makes the access ordered without a
    // lock.
    QString answer;
    QEventLoop loop;
    // The worker touches no widget: it only tells the loop, through its event queue, that
    // it is done (a quit posted before the loop runs still ends it).
    std::thread worker([&] {
        answer = SubmitToCups(job);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back, so no click can start another action while this call is on the
    // stack; repaints and timers still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The quit is posted from inside the worker, which may still be finishing when the loop ends.
    // Joining keeps loop and answer alive until it is done, and destroying an unjoined std::thread
    // would terminate the program.
    worker.join();
    return answer;
}

} // namespace plat
