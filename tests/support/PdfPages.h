#pragma once
// Looking at printed PDF files the way a reader sees them: each page rendered by poppler's
// pdftoppm, and the pictures embedded in it listed by pdfimages (Debian poppler-utils).
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace zt {

// Every page of the file rendered at dpi, in page order; empty when the file cannot be
// read (or pdftoppm is missing).
std::vector<QImage> PdfPages(const QString &pdf, int dpi = 20);
// Whether a rendered colour is the one printed: PDF pictures are stored compressed, so a
// channel may be off by a little.
bool ColourNear(QColor rendered, QColor printed, int tolerance = 8);
// The pixel size of every picture embedded in the file, in order; empty for none.
std::vector<QSize> PdfPictures(const QString &pdf);

} // namespace zt
