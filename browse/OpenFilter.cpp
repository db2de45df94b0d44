/*
 * Builds the dialog's filter as one string of "description|patterns|" pairs, two fixed entries
 * first and then one per table row, in table order.
 */
#include "browse/OpenFilter.h"

#include "shell/modMain_paths.h"

namespace {

struct FilterRow {
    const char *clave; // the DescribeTipo key
    const char *cola;  // what follows the description
};

// Each tail ends in a bar, so rows can be joined as they are. A pattern added here must also go
// into the "All image files" entry below, which is written out by hand. Row order sets the entry's
// position: bmp comes third.
constexpr FilterRow kFilterEntries[] = {
    {"bmp", " (*.bmp)|*.bmp|"},
    {"cal", " (*.cal)|*.cal|"},
    {"cur", " (*.cur)|*.cur|"},
    {"dib", " (*.dib)|*.dib|"},
    {"gif", " (*.gif)|*.gif|"},
    {"ico", " (*.ico)|*.ico|"},
    {"jpg", " (*.jpg, *.jpeg, *.jpe, *.jif)|*.jpg;*.jpeg;*.jpe;*.jif|"},
    {"pbm", " (*.pbm)|*.pbm|"},
    {"pcx", " (*.pcx, *.dcx)|*.pcx;*.dcx|"},
    {"pgm", " (*.pgm)|*.pgm|"},
    {"png", " (*.png)|*.png|"},
    {"ppm", " (*.ppm)|*.ppm|"},
    {"rle", " (*.rle)|*.rle|"},
    {"tga", " (*.tga)|*.tga|"},
    {"tif", " (*.tif)|*.tif|"},
    {"wmf", " (*.wmf, *.emf)|*.wmf;*.emf|"},
    {"wpg", " (*.wpg)|*.wpg|"},
};

} // namespace

QString OpenFileFilter()
{
    QString f = QStringLiteral(
        "All image files|*.bmp;*.cal;*.cur;*.dcx;*.dib;*.emf;*.gif;*.ico;*.jpe;*.jpg;*.jpeg;*.jif;"
        "*.pbm;*.pcx;*.pgm;*.png;*.ppm;*.rle;*.tga;*.tif;*.wmf;*.wpg|"
        "All files|*.*|");
    for (const FilterRow &e : kFilterEntries)
        f += DescribeTipo(QLatin1String(e.clave)) + QLatin1String(e.cola);
    return f;
}
