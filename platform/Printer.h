#pragma once
// The printer object: the page of the chosen paper in twips, pictures drawn stretched into
// rectangles, page breaks and the end of the document. One document at a time: the first
// output starts it, EndDoc hands it over. Lengths are twips (1440 to the inch) from the
// paper's top left corner.
//
// QtPrinter prints through CUPS (or into a PDF file); RecordingPrinter keeps what it was
// asked to draw, for tests. The program uses the one printer that printer() returns.
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace plat {

// Orientation codes, as the printer set-up dialog reports them.
constexpr int32_t vbPRORPortrait = 1;
constexpr int32_t vbPRORLandscape = 2;

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerCentimeter = 1440.0 / 2.54;
double InchesToTwips(double inches);
double CentimetersToTwips(double centimeters);

// A picture that draws itself from its vectors into any rectangle of a painter (a
// metafile): printed at the printer's resolution, never through a bitmap.
using VectorPicture = std::function<void(QPainter &painter, const QRectF &target)>;

class Printer {
public:
    virtual ~Printer() = default;

    // Whether there is a printer (or file) to print to now. CUPS without a queue is none.
    virtual bool Available() const = 0;
    // The page of the chosen paper in the current orientation, twips; 0 without a printer.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // vbPRORPortrait or vbPRORLandscape; other values are ignored.
    virtual int32_t Orientation() const = 0;
    virtual void setOrientation(int32_t orientation) = 0;
    // Copies of the whole document the printer makes by itself (1 unless asked).
    virtual int32_t Copies() const = 0;
    virtual void setCopies(int32_t copies) = 0;

    // Draws onto the current page, starting the document when none is open. False when
    // nothing could be drawn (no printer, the document could not start).
    virtual bool PaintPicture(const QImage &picture, float x, float y, float width, float height) = 0;
    virtual bool PaintPicture(const VectorPicture &picture, float x, float y, float width, float height) = 0;
    // Ends the page and starts the next, starting the document (with a blank first page)
    // when none is open.
    virtual bool NewPage() = 0;
    // Ends the document and hands it to the printer: true when it was taken. Without an
    // open document it does nothing and returns true.
    virtual bool EndDoc() = 0;
    // Drops the open document without printing it.
    virtual void KillDoc() = 0;
    virtual bool DocumentOpen() const = 0;

    // The QPrinter the platform's set-up dialog edits; nullptr when there is none.
    virtual QPrinter *setupPrinter() { return nullptr; }
};

// Whether the PDF file ends as a whole document does: its trailer, and the cross-reference
// table where the trailer says it starts.
bool CompletePdf(const QString &path);

// The program's printer: a QtPrinter on the system's default queue until replaced.
Printer &printer();
// Replaces the program's printer (tests); nullptr goes back to a fresh QtPrinter on first
// use. Returns the one replaced.
std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> p);

// A printer on QPrinter. Without an output file it prints to the chosen CUPS queue (the
// system's default at first): the document is drawn into a temporary PDF file and handed
// to the queue through libcups, whose answer tells whether the queue took it; the windows
// keep being painted while it goes out. With an output file it writes a PDF there through
// the atomic writer, at EndDoc and only when the document is whole.
class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    bool Available() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    int32_t Orientation() const override;
    void setOrientation(int32_t orientation) override;
    int32_t Copies() const override;
    void setCopies(int32_t copies) override;
    bool PaintPicture(const QImage &picture, float x, float y, float width, float height) override;
    bool PaintPicture(const VectorPicture &picture, float x, float y, float width, float height) override;
    bool NewPage() override;
    bool EndDoc() override;
    void KillDoc() override;
    bool DocumentOpen() const override;
    QPrinter *setupPrinter() override;

    // A PDF file instead of a queue ("" goes back to the queue).
    void setOutputFileName(const QString &path);
    QString OutputFileName() const;
    // The CUPS queue to print to; the queue's own paper becomes the page.
    void setPrinterName(const QString &name);
    QString PrinterName() const;
    // The paper, by its PPD key ("A4", "Letter"); false for a key Qt does not know.
    bool setPaper(const QString &key);
    // The document's title as the queue lists it.
    void setDocName(const QString &name);
    // The message of the last failure, for the log.
    QString LastErrorText() const;

private:
    struct Job;
    bool beginDoc();
    bool paintInto(const QRectF &twips, const std::function<void(QPainter &, const QRectF &)> &draw);
    bool deliver(const QString &pdf);
    std::unique_ptr<QPrinter> setup_;
    std::unique_ptr<Job> job_;
    int32_t copies_ = 1;
    QString docName_;
    QString error_;
};

// A printer that records what it is asked to do, with a page size of its own.
class RecordingPrinter : public Printer {
public:
    struct Drawing {
        bool vector = false;
        QRectF rect;      // twips
        QImage picture;   // raster drawings: the picture given
        QImage drawn;     // vector drawings: what the picture drew into a 200 x 200 bitmap
    };
    struct Page {
        std::vector<Drawing> drawings;
    };
    struct Document {
        std::vector<Page> pages;
        bool delivered = false; // EndDoc took it
    };
    enum class Call { Picture, Vector, NewPage, EndDoc }; // Picture: a raster picture, Vector: a vector one

    // The paper in portrait, twips (US Letter unless told).
    explicit RecordingPrinter(int32_t paperWidth = 12240, int32_t paperHeight = 15840);

    bool Available() const override { return available; }
    int32_t Width() const override;
    int32_t Height() const override;
    int32_t Orientation() const override { return orientation_; }
    void setOrientation(int32_t orientation) override;
    int32_t Copies() const override { return copies_; }
    void setCopies(int32_t copies) override;
    bool PaintPicture(const QImage &picture, float x, float y, float width, float height) override;
    bool PaintPicture(const VectorPicture &picture, float x, float y, float width, float height) override;
    bool NewPage() override;
    bool EndDoc() override;
    void KillDoc() override;
    bool DocumentOpen() const override { return open_; }

    // Whether a printer is there; without one every output fails.
    bool available = true;
    // The queue refuses every document at EndDoc.
    bool refuseDocuments = false;

    // Every call that reached the printer, in order (EndDoc only with a document open).
    const std::vector<Call> &calls() const { return calls_; }
    // The documents ended or killed, and the open one last.
    const std::vector<Document> &documents() const { return documents_; }

private:
    bool ensureDocument();
    std::vector<Call> calls_;
    std::vector<Document> documents_;
    bool open_ = false;
    int32_t paperWidth_;
    int32_t paperHeight_;
    int32_t orientation_ = vbPRORPortrait;
    int32_t copies_ = 1;
};

} // namespace plat
