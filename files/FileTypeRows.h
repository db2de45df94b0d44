#pragma once
// The file types the program offers to open by default: the rows of the File types dialog,
// in their order, each with its extensions (the first one names the row's description)
// and the suffix shown after the description.
#include <QString>
#include <QStringList>

struct FileTypeRow {
    const char *extensions; // joined by ";", as the row's Tag holds them
    const char *suffix;
};

inline constexpr FileTypeRow kFileTypeRows[] = {
    {"bmp", " (bmp)"},
    {"cal", " (cal)"},
    {"cur", " (cur)"},
    {"dib", " (dib)"},
    {"gif", " (gif)"},
    {"ico", " (ico)"},
    {"jpg;jpeg;jpe;jif", " (jpg, jpeg, jpe, jif)"},
    {"pbm", " (pbm)"},
    {"pcx;dcx", " (pcx, dcx)"},
    {"pgm", " (pgm)"},
    {"png", " (png)"},
    {"ppm", " (ppm)"},
    {"rle", " (rle)"},
    {"tga", " (tga)"},
    {"tif", " (tif)"},
    {"wmf;emf", " (wmf, emf)"},
    {"wpg", " (wpg)"},
};

// Every extension of every row, in row order.
inline QStringList FileTypeExtensions()
{
    QStringList out;
    for (const FileTypeRow &r : kFileTypeRows)
        out += QString::fromLatin1(r.extensions).split(QLatin1Char(';'));
    return out;
}
