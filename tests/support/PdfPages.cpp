/*
 * Inspects a PDF through two poppler tools run as child processes: pdftoppm renders the pages as
 * PNG files that are loaded back, and pdfimages prints a table that is parsed for picture sizes.
 * Both go through run(), which reduces a missing tool, a timeout, a crash or a nonzero exit code
 * to nullopt, so the callers return an empty list instead of an error.
 */
#include "tests/support/PdfPages.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

namespace zt {

namespace {
// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}
} // namespace

std::vector<QImage> PdfPages(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                            QStringLiteral("-png"), pdf, dir.filePath("p")}))
        return {};
    // pdftoppm numbers the pages with as many digits as the last needs: names sort in order.
    std::vector<QImage> pages;
    // The pictures must be in memory before dir goes out of scope, which deletes the files.
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name))
        pages.push_back(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

bool ColourNear(QColor rendered, QColor printed, int tolerance)
{
    // Each channel is judged alone: with tolerance 8, a printed 255 accepts 247 but not 246.
    return std::abs(rendered.red() - printed.red()) <= tolerance
           && std::abs(rendered.green() - printed.green()) <= tolerance
           && std::abs(rendered.blue() - printed.blue()) <= tolerance;
}

std::vector<QSize> PdfPictures(const QString &pdf)
{
    const std::optional<QByteArray> out = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    std::vector<QSize> sizes;
    if (!out)
        return sizes;
    // "page num type width height ..." after two header lines.
    const QStringList lines = QString::fromLocal8Bit(*out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The type column keeps mask and smask rows out of the result; the size check covers the
        // reads up to cols[4].
        if (cols.size() > 4 && cols[2] == QLatin1String("image"))
            sizes.emplace_back(cols[3].toInt(), cols[4].toInt());
    }
    return sizes;
}

} // namespace zt
