/*
 * Supplies the save dialog's format list and carries out a save through the imaging control. One
 * table feeds the filter text and the conversions between extension and entry number, so its order
 * defines the numbers. SavePicture hands over name, type and JPEG settings before it starts the
 * write.
 */
#include "files/modGuardar.h"

#include "imaging/ImagingControl.h"
#include "imaging/codecs/Codecs.h"
#include "shell/modMain_paths.h"

#include <QFile>

#include <array>
#include <sys/stat.h>

namespace {

// One dialog entry: its label and pattern, each closed by a bar so that entries can be joined
// directly, and the extension it writes.
struct FilterRow {
    const char *texto;
    const char *extension;
};

// In the dialog's order; the index of an entry is its place, from 1.
constexpr std::array<FilterRow, 12> kSaveFilterEntries{{
    {"Bitmap (*.bmp)|*.bmp|", "bmp"},
    {"Paintbrush dcx (*.dcx)|*.dcx|", "dcx"},
    {"Dib (*.dib)|*.dib|", "dib"},
    {"Jpeg (*.jpg)|*.jpg|", "jpg"},
    {"Portable bitmap (*.pbm)|*.pbm|", "pbm"},
    {"Paintbrush pcx (*.pcx)|*.pcx|", "pcx"},
    {"Portable graymap (*.pgm)|*.pgm|", "pgm"},
    {"Png (*.png)|*.png|", "png"},
    {"Portable pixmap (*.ppm)|*.ppm|", "ppm"},
    {"Targa (*.tga)|*.tga|", "tga"},
    {"Tiff (*.tif)|*.tif|", "tif"},
    {"Word Perfect graphic bitmap (*.wpg)|*.wpg|", "wpg"},
}};

} // namespace

QString SaveFilter()
{
    QString s;
    for (const FilterRow &e : kSaveFilterEntries)
        s += QLatin1String(e.texto);
    return s;
}

int32_t SaveFilterIndex(const QString &sExtension)
{
    // These two spellings have no row of their own and share the Jpeg entry, so 4 must follow that
    // row if the table changes.
    if (sExtension == QLatin1String("jpeg") || sExtension == QLatin1String("jif"))
        return 4;
    for (size_t i = 0; i < kSaveFilterEntries.size(); ++i)
        if (sExtension == QLatin1String(kSaveFilterEntries[i].extension))
            return static_cast<int32_t>(i) + 1;
    return 1;
}

QString SaveFilterExtension(int32_t indice)
{
    if (indice < 1 || indice > static_cast<int32_t>(kSaveFilterEntries.size()))
        return QStringLiteral("bmp");
    // Entries count from 1 and the array from 0: entry 8 reads element 7, "png".
    return QLatin1String(kSaveFilterEntries[static_cast<size_t>(indice - 1)].extension);
}

bool SaveAsOnly(const QString &sExtension)
{
    return img::IsReadOnlyExtension(sExtension);
}

int32_t SaveTypeOf(const QString &sRuta)
{
    return SacaExtension(sRuta) == QLatin1String("jpeg") ? img::SaveTypeJpeg : img::SaveTypeByExtension;
}

QString PathWithExtension(const QString &sRuta, int32_t indiceFiltro)
{
    // An empty path or one ending in a slash has no file name to extend.
    if (sRuta.isEmpty() || sRuta.endsWith(QLatin1Char('/')))
        return sRuta;
    // A known extension wins over the chosen filter: "a.png" stays so with the Jpeg entry
    // selected.
    if (img::SaveFormatForExtension(SacaExtension(sRuta)))
        return sRuta;
    // A trailing dot ("photo.") adds no second one.
    const QString sep = sRuta.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    // With entry 8, both "photo" and "photo." become "photo.png".
    return sRuta + sep + SaveFilterExtension(indiceFiltro);
}

void PonCalidadJPEG(img::ImagingControl &ima)
{
    ima.setSaveJPEGLumFactor(13);
    ima.setSaveJPEGChromFactor(13);
    ima.setSaveJPEGSetting(0);
}

bool IsReadOnlyFile(const QString &sArchivo)
{
    if (sArchivo.isEmpty())
        return false;
    struct stat st {};
    // stat follows symbolic links, so the mode examined is that of the file linked to.
    if (::stat(QFile::encodeName(sArchivo).constData(), &st) != 0)
        return false;
    // One write bit for anyone is enough to count as writable: mode 0444 is read-only, 0644 is
    // not.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

QString SacaAvisoSoloLectura(const QString &sArchivo, bool bDestino)
{
    if (!IsReadOnlyFile(sArchivo))
        return QString();
    return bDestino ? QStringLiteral(". Destination file is as marked as read-only")
                    : QStringLiteral(". File is marked as read-only");
}

bool SavePicture(img::ImagingControl &ima, const QString &sRuta)
{
    ima.setSaveFileName(sRuta);
    ima.setSaveFileType(SaveTypeOf(sRuta));
    PonCalidadJPEG(ima);
    // Refusal comes after the settings are stored, so the control keeps the new name and type even
    // though nothing is written.
    if (IsReadOnlyFile(sRuta))
        return false;
    ima.SaveFile();
    return ima.LastError() == 0;
}
