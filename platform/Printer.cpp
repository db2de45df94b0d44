/*
 * Draws one document at a time into a scratch PDF, checks that it is whole, then writes it to the
 * chosen output file or submits it to a CUPS queue. setup_ carries the user's choices; beginDoc
 * copies the page layout into a Job with its own device and painter, and a document is open
 * exactly while that Job exists. Painting and NewPage start a document on demand, EndDoc and
 * KillDoc end it, and a change of target drops it. The recording printer answers the same calls
 * from lists in memory.
 */
#include "platform/Printer.h"

#include "platform/AtomicFile.h"
#include "platform/CupsJob.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// The PDF's own unit; fine enough for any printer's placement.
constexpr int kJobDpi = 600;
// Pictures larger than this at their printed size are resampled down first: more detail
// than a printer puts on paper only makes the job slow and large.
constexpr double kPictureDpi = 300.0;

std::unique_ptr<Printer> g_printer;
bool g_cleanupInstalled = false;

// Qt's post routines are plain function pointers without arguments, hence a free function.
void dropPrinter() { g_printer.reset(); }

// The paper in twips, from the size in the unit it is defined in (A4 in millimetres,
// Letter in inches) so that no rounding of another unit creeps in.
QSizeF paperTwips(const QPageLayout &layout)
{
    const QPageSize size = layout.pageSize();
    const QSizeF def = size.definitionSize();
    QSizeF twips;
    // Letter, 8.5 x 11 inches, gives 12240 x 15840 twips; A4, 210 x 297 mm, gives about 11905.5 x
    // 16837.8, which wholeTwips rounds to 11906 x 16838. Units without a case of their own go
    // through millimetres.
    switch (size.definitionUnits()) {
    case QPageSize::Inch: twips = def * kTwipsPerInch; break;
    case QPageSize::Point: twips = def * 20.0; break;
    case QPageSize::Millimeter: twips = def * (kTwipsPerCentimeter / 10.0); break;
    default: twips = size.size(QPageSize::Millimeter) * (kTwipsPerCentimeter / 10.0); break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        twips.transpose();
    return twips;
}

int32_t wholeTwips(double v)
{
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // The cap lies below the int32_t maximum of 2147483647, so the cast can't overflow.
    return static_cast<int32_t>(std::lround(std::min(v, 2.0e9)));
}

bool usableRect(float x, float y, float w, float h)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

} // namespace

// Only the last 1024 bytes are searched for the trailer; a shorter file is read from its start.
bool CompletePdf(const QString &path)
{
    constexpr qint64 kTail = 1024;
    QFile f;
    if (!OpenRegularFile(f, path) || f.size() < 16 || !f.seek(std::max<qint64>(0, f.size() - kTail)))
        return false;
    const QByteArray tail = f.read(kTail).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return false;
    bool ok = false;
    // Takes what stands between "startxref" (9 characters) and "%%EOF" (5). For a tail of
    // "startxref", 1234 and "%%EOF" on three lines, 20 bytes with at = 0, that is mid(9, 6), which
    // trims to 1234.
    const qint64 xref = tail.mid(at + 9, tail.size() - 5 - at - 9).trimmed().toLongLong(&ok);
    // The offset the writer counted must be where the file has its table: a write lost on
    // the way would have moved it.
    return ok && xref >= 0 && xref < f.size() && f.seek(xref) && f.read(4) == "xref";
}

double InchesToTwips(double inches) { return inches * kTwipsPerInch; }
double CentimetersToTwips(double centimeters) { return centimeters * kTwipsPerCentimeter; }

Printer &printer()
{
    if (!g_printer)
        g_printer = std::make_unique<QtPrinter>();
    // The QPrinter must go while Qt's print plug-ins are still loaded.
    if (!g_cleanupInstalled && QCoreApplication::instance()) {
        qAddPostRoutine(dropPrinter);
        g_cleanupInstalled = true;
    }
    return *g_printer;
}

std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> p)
{
    // After the swap p owns the previous printer. References obtained from printer() before stay
    // valid only as long as the caller keeps the returned pointer.
    std::swap(g_printer, p);
    return p;
}

// ---- QtPrinter

struct QtPrinter::Job {
    // Declared before the painter so that it is destroyed after it: a QPainter must not outlive
    // the device it paints on.
    QPrinter device{QPrinter::HighResolution};
    QPainter painter;
    QString path; // the PDF being drawn
    // The chosen output file, taken at the start so that a file that cannot be written
    // fails before anything is drawn; it gets the document only once that is whole.
    std::unique_ptr<AtomicFile> file;
};

// This QPrinter is never painted on here; it holds the paper, orientation, queue and output file,
// and is what the set-up dialog edits.
QtPrinter::QtPrinter() : setup_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setup_->setFullPage(true);
    docName_ = QStringLiteral("Zindora");
}

// A document still open is dropped, so its scratch file does not stay behind in the temporary
// folder.
QtPrinter::~QtPrinter() { KillDoc(); }

QPrinter *QtPrinter::setupPrinter() { return setup_.get(); }

bool QtPrinter::Available() const
{
    // For a file only the name is checked; whether it can be written shows in beginDoc.
    if (setup_->outputFormat() == QPrinter::PdfFormat)
        return !setup_->outputFileName().isEmpty();
    // Qt keeps the name of a queue that has gone away; CUPS is asked each time.
    const QString name = setup_->printerName();
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

int32_t QtPrinter::Width() const
{
    // Reads the set-up and not the open document, and asks for the queue list again on each call.
    return Available() ? wholeTwips(paperTwips(setup_->pageLayout()).width()) : 0;
}

int32_t QtPrinter::Height() const
{
    return Available() ? wholeTwips(paperTwips(setup_->pageLayout()).height()) : 0;
}

int32_t QtPrinter::Orientation() const
{
    return setup_->pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

void QtPrinter::setOrientation(int32_t orientation)
{
    if (orientation == vbPRORPortrait)
        setup_->setPageOrientation(QPageLayout::Portrait);
    else if (orientation == vbPRORLandscape)
        setup_->setPageOrientation(QPageLayout::Landscape);
}

int32_t QtPrinter::Copies() const { return copies_; }

void QtPrinter::setCopies(int32_t copies)
{
    // Zero and negative counts leave the last valid one in place. The number is used in deliver(),
    // so a PDF output file holds the document once whatever it is.
    if (copies >= 1)
        copies_ = copies;
}

void QtPrinter::setOutputFileName(const QString &path)
{
    // An open document was begun for the old target and may already hold its AtomicFile, so it is
    // dropped and not redirected.
    KillDoc();
    if (path.isEmpty()) {
        setup_->setOutputFormat(QPrinter::NativeFormat);
        // This selects the system's default queue, not one that setPrinterName chose earlier.
        setup_->setPrinterName(QPrinterInfo::defaultPrinterName());
    } else {
        // Set explicitly because QPrinter chooses PDF by itself only for names that end in .pdf.
        setup_->setOutputFormat(QPrinter::PdfFormat);
        setup_->setOutputFileName(path);
    }
}

QString QtPrinter::OutputFileName() const
{
    // Empty stands for a queue: beginDoc then opens no AtomicFile, and without one EndDoc goes to
    // deliver().
    return setup_->outputFormat() == QPrinter::PdfFormat ? setup_->outputFileName() : QString();
}

void QtPrinter::setPrinterName(const QString &name)
{
    KillDoc();
    setup_->setOutputFormat(QPrinter::NativeFormat);
    setup_->setPrinterName(name);
}

QString QtPrinter::PrinterName() const
{
    return setup_->outputFormat() == QPrinter::NativeFormat ? setup_->printerName() : QString();
}

bool QtPrinter::setPaper(const QString &key)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Keys match in any letter case, so "a4" finds A4.
        if (size.key().compare(key, Qt::CaseInsensitive) == 0)
            return setup_->setPageSize(size);
    }
    return false;
}

void QtPrinter::setDocName(const QString &name) { docName_ = name; }

QString QtPrinter::LastErrorText() const { return error_; }

bool QtPrinter::DocumentOpen() const { return job_ != nullptr; }

// job_ is set only at the very end, so a failure at any step leaves no document open and its
// reason in error_.
bool QtPrinter::beginDoc()
{
    if (!Available()) {
        error_ = QStringLiteral("No printer");
        return false;
    }
    // The document is drawn into a scratch file; a chosen output file gets it only once it
    // is whole, through the atomic writer.
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/.zindora-print-XXXXXX.pdf"));
    // The PDF has to outlive this local object, until EndDoc or KillDoc. Every exit after this
    // point must therefore remove the file itself or pass its path on.
    tmp.setAutoRemove(false);
    if (!tmp.open()) {
        error_ = QStringLiteral("Can't write ") + tmp.fileTemplate();
        return false;
    }
    auto job = std::make_unique<Job>();
    if (const QString target = OutputFileName(); !target.isEmpty()) {
        job->file = std::make_unique<AtomicFile>(target);
        if (!job->file->open()) {
            QFile::remove(tmp.fileName());
            error_ = QStringLiteral("Can't write ") + target + QStringLiteral(": ") + job->file->errorString();
            return false;
        }
    }
    job->path = tmp.fileName();
    tmp.close();
    job->device.setOutputFormat(QPrinter::PdfFormat);
    job->device.setOutputFileName(job->path);
    job->device.setResolution(kJobDpi);
    job->device.setFullPage(true);
    const QPageLayout chosen = setup_->pageLayout();
    // Zero margins together with the full page put the origin at the paper's corner, where the
    // callers' twips are counted from.
    job->device.setPageLayout(QPageLayout(chosen.pageSize(), chosen.orientation(), QMarginsF()));
    job->device.setDocName(docName_);
    job->device.setCreator(QStringLiteral("Zindora"));
    if (!job->painter.begin(&job->device)) {
        QFile::remove(job->path);
        error_ = QStringLiteral("Can't start the document");
        return false;
    }
    job_ = std::move(job);
    return true;
}

bool QtPrinter::paintInto(const QRectF &twips, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    if (!job_ && !beginDoc())
        return false;
    // Checked after the document has started, so an empty rectangle still opens one and counts as
    // success.
    if (!usableRect(float(twips.x()), float(twips.y()), float(twips.width()), float(twips.height())))
        return true; // an empty rectangle shows nothing
    // At 600 dots per inch k is 600 / 1440, so a rectangle 720 twips from the left and 2880 wide
    // starts at dot 300 and is 1200 dots wide.
    const double k = job_->device.resolution() / kTwipsPerInch;
    const QRectF target(twips.x() * k, twips.y() * k, twips.width() * k, twips.height() * k);
    job_->painter.save();
    draw(job_->painter, target);
    job_->painter.restore();
    return true;
}

bool QtPrinter::PaintPicture(const QImage &picture, float x, float y, float width, float height)
{
    return paintInto(QRectF(x, y, width, height), [&](QPainter &p, const QRectF &target) {
        if (picture.isNull())
            return;
        // A rectangle 5760 twips (4 inches) wide allows 1200 pixels.
        const double maxW = std::ceil(double(width) / kTwipsPerInch * kPictureDpi);
        const double maxH = std::ceil(double(height) / kTwipsPerInch * kPictureDpi);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (picture.width() > maxW || picture.height() > maxH) {
            // Each side is limited separately: 3000 x 500 pixels on a 4 x 4 inch rectangle become
            // 1200 x 500. The proportions may change because drawImage stretches the result to the
            // target anyway.
            const QSize fewer(int(std::max(1.0, std::min<double>(picture.width(), maxW))),
                              int(std::max(1.0, std::min<double>(picture.height(), maxH))));
            p.drawImage(target, picture.scaled(fewer, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        } else {
            p.drawImage(target, picture);
        }
    });
}

bool QtPrinter::PaintPicture(const VectorPicture &picture, float x, float y, float width, float height)
{
    return paintInto(QRectF(x, y, width, height), [&](QPainter &p, const QRectF &target) {
        // Calling an empty std::function would throw; an empty picture just draws nothing.
        if (picture)
            picture(p, target);
    });
}

bool QtPrinter::NewPage()
{
    if (!job_ && !beginDoc())
        return false;
    if (!job_->device.newPage()) {
        // The document stays open after this failure; the caller still has to end or kill it.
        error_ = QStringLiteral("Can't start a new page");
        return false;
    }
    return true;
}

bool QtPrinter::EndDoc()
{
    if (!job_)
        return true;
    // Ending the painter writes the rest of the PDF, so it comes before the completeness check.
    const bool drawn = job_->painter.end();
    const QString path = job_->path;
    const std::unique_ptr<AtomicFile> file = std::move(job_->file);
    // The job goes before the outcome is known: whatever follows, no document is open afterwards,
    // and the next output starts a new one. The path and the AtomicFile were taken out first
    // because they are still needed.
    job_.reset();
    if (!drawn) {
        QFile::remove(path);
        error_ = QStringLiteral("Can't finish the document");
        return false;
    }
    // QPainter's PDF writer does not report a failed write: a disk that filled shows as a
    // document without its end.
    if (!CompletePdf(path)) {
        QFile::remove(path);
        error_ = QStringLiteral("The document was cut short (no space left?)");
        return false;
    }
    if (file) {
        // commit() is reached only when the whole copy succeeded.
        const bool written = file->writeContentsOf(path) && file->commit();
        QFile::remove(path);
        if (!written)
            error_ = QStringLiteral("Can't write ") + OutputFileName() + QStringLiteral(": ") + file->errorString();
        return written;
    }
    return deliver(path);
}

void QtPrinter::KillDoc()
{
    if (!job_)
        return;
    // The painter ends while its device still exists, and the file is removed after the device is
    // gone. The path is copied first since it lives in the job.
    job_->painter.end();
    const QString path = job_->path;
    job_.reset();
    QFile::remove(path);
}

bool QtPrinter::deliver(const QString &pdf)
{
    const QPageLayout chosen = setup_->pageLayout();
    CupsJob job;
    job.queue = setup_->printerName();
    job.title = docName_;
    job.pdf = pdf;
    job.media = chosen.pageSize().key();
    job.copies = copies_;
    job.landscape = chosen.orientation() == QPageLayout::Landscape;
    // An empty message means the queue took the job, so success also clears an older error. The
    // scratch file is removed either way.
    error_ = SubmitToCupsWhileResponsive(job);
    QFile::remove(pdf);
    return error_.isEmpty();
}

// ---- RecordingPrinter

RecordingPrinter::RecordingPrinter(int32_t paperWidth, int32_t paperHeight)
    : paperWidth_(paperWidth), paperHeight_(paperHeight)
{
}

int32_t RecordingPrinter::Width() const
{
    if (!available)
        return 0;
    // Landscape swaps the sides: the default 12240 x 15840 paper reports a width of 15840.
    return orientation_ == vbPRORLandscape ? paperHeight_ : paperWidth_;
}

int32_t RecordingPrinter::Height() const
{
    if (!available)
        return 0;
    return orientation_ == vbPRORLandscape ? paperWidth_ : paperHeight_;
}

void RecordingPrinter::setOrientation(int32_t orientation)
{
    if (orientation == vbPRORPortrait || orientation == vbPRORLandscape)
        orientation_ = orientation;
}

void RecordingPrinter::setCopies(int32_t copies)
{
    if (copies >= 1)
        copies_ = copies;
}

bool RecordingPrinter::ensureDocument()
{
    if (!available)
        return false;
    if (!open_) {
        // A new document starts with one empty page, so pages.back() is valid for every caller
        // that got true.
        documents_.push_back(Document{{Page{}}, false});
        open_ = true;
    }
    return true;
}

bool RecordingPrinter::PaintPicture(const QImage &picture, float x, float y, float width, float height)
{
    if (!ensureDocument())
        return false;
    calls_.push_back(Call::Picture);
    // The rectangle is recorded as given, even an empty one that QtPrinter would skip.
    documents_.back().pages.back().drawings.push_back(Drawing{false, QRectF(x, y, width, height), picture, {}});
    return true;
}

bool RecordingPrinter::PaintPicture(const VectorPicture &picture, float x, float y, float width, float height)
{
    if (!ensureDocument())
        return false;
    calls_.push_back(Call::Vector);
    // The picture is drawn at once into a fixed size whatever its rectangle; an empty one leaves
    // the bitmap all white.
    QImage drawn(200, 200, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    if (picture) {
        // The painter's scope ends before the bitmap is copied into the record.
        QPainter p(&drawn);
        picture(p, QRectF(0, 0, 200, 200));
    }
    documents_.back().pages.back().drawings.push_back(Drawing{true, QRectF(x, y, width, height), {}, drawn});
    return true;
}

bool RecordingPrinter::NewPage()
{
    if (!ensureDocument())
        return false;
    calls_.push_back(Call::NewPage);
    // Without an open document this leaves two pages, the blank first one and the new one.
    documents_.back().pages.push_back(Page{});
    return true;
}

bool RecordingPrinter::EndDoc()
{
    if (!open_)
        return true;
    calls_.push_back(Call::EndDoc);
    open_ = false;
    // A refused document is closed too and stays in the list with delivered false.
    documents_.back().delivered = !refuseDocuments;
    return !refuseDocuments;
}

// The dropped document also stays listed as not delivered, and no call is recorded.
void RecordingPrinter::KillDoc() { open_ = false; }

} // namespace plat
