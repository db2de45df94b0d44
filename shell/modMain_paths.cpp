/*
 * Cuts, joins and tests paths as plain text and works out the path of the image now current.
 * SacaExtension and QuitaExtension both go by extensionDot, and NamePart and FolderPart by the
 * last "/", so each pair agrees on where a path is cut. EsCarpeta and ExisteArchivo ask the disk
 * through statPath. For the current image, SacaArchivoActual gathers the globals and the
 * registered list into a CurrentFileState, and CurrentFilePath decides from that state alone.
 */
#include "shell/modMain_paths.h"

#include "imaging/codecs/Codecs.h"

#include "shell/Globals.h"
#include "toolkit/Runtime.h"

#include <QFile>
#include <sys/stat.h>

namespace {

constexpr QChar kSep = u'/';

// Borrowed, not owned: whoever registers a list must clear it before the list is destroyed.
const CurrentFileList *g_currentFileList = nullptr;

// stat() itself rather than QFileInfo: a path starting with ":" would otherwise be looked
// up among the program's built-in resources instead of on disk.
std::optional<struct stat> statPath(const QString &path)
{
    // A name that leads to no file of its own (see platform/DiskNames.h) is no file's.
    if (path.isEmpty() || path.contains(QChar(u'\0')) || !path.isValidUtf16())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // stat follows links, so a link is judged by its target, and a dangling one counts as missing.
    if (::stat(native.constData(), &st) != 0)
        return std::nullopt;
    return st;
}

// Position of the last "." that no "/" follows, or -1.
qsizetype extensionDot(const QString &path)
{
    // Going backwards lets the first "/" or "." met settle it: "/a.b/c" stops at the "/" and never
    // reaches the folder's dot. A leading dot counts, so ".profile" gives 0.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == kSep)
            return -1;
        if (path[i] == u'.')
            return i;
    }
    return -1;
}

// The length of the first character, so that a letter outside the basic plane is not
// split in two by the capitals rule.
qsizetype firstCharLength(const QString &s)
{
    if (s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

QString SacaExtension(const QString &sArchivo)
{
    const qsizetype p = extensionDot(sArchivo);
    if (p < 0)
        return {};
    return tk::Trim(tk::LCase(sArchivo.mid(p + 1)));
}

QString QuitaExtension(const QString &sRuta)
{
    const qsizetype p = extensionDot(sRuta);
    // The same dot as in SacaExtension: "/a.b/c" comes back whole, ".profile" becomes empty.
    return p < 0 ? sRuta : sRuta.left(p);
}

QString FoldAllCapitals(const QString &text)
{
    // A text without letters equals its upper case too and passes this test, but the folding below
    // then changes nothing in it.
    if (text.isEmpty() || text != tk::UCase(text))
        return text;
    const qsizetype n = firstCharLength(text);
    return tk::UCase(text.left(n)) + tk::LCase(text.mid(n));
}

QString NamePart(const QString &path)
{
    const qsizetype p = path.lastIndexOf(kSep);
    return p < 0 ? path : path.mid(p + 1);
}

QString FolderPart(const QString &path)
{
    const qsizetype p = path.lastIndexOf(kSep);
    if (p < 0)
        return {};
    // A path that begins with its only "/" lies directly under the root, which is kept.
    if (p == 0)
        return QString(kSep);
    return path.left(p);
}

QString SacaNombre(const QString &sRuta)
{
    // Cut first, then folded, so the name alone decides: "/pics/PHOTO.JPG" gives "Photo.jpg"
    // although its folder is in lower case.
    return FoldAllCapitals(NamePart(sRuta));
}

QString SacaCarpeta(const QString &sRuta)
{
    // The folder is folded as one text, not name by name: "/HOME/PICS" starts with "/", which has
    // no case, and becomes "/home/pics".
    return FoldAllCapitals(FolderPart(sRuta));
}

QString UneRuta(const QString &sCarpeta, const QString &sNombre)
{
    if (sCarpeta.isEmpty())
        return sNombre;
    if (sCarpeta.endsWith(kSep))
        return sCarpeta + sNombre;
    return sCarpeta + kSep + sNombre;
}

bool EsCarpeta(const QString &sRuta)
{
    const auto st = statPath(sRuta);
    return st && S_ISDIR(st->st_mode);
}

bool ExisteArchivo(const QString &sRuta)
{
    const auto st = statPath(sRuta);
    // Devices, pipes and sockets pass as well. False does not mean the name is free: a folder or a
    // failed stat gives it too.
    return st && !S_ISDIR(st->st_mode);
}

bool EsMetarchivo(const QString &sRuta)
{
    return img::IsMetafileExtension(SacaExtension(sRuta));
}

QString DescribeTipo(const QString &sExtension)
{
    struct Entry {
        const char16_t *ext;
        const char16_t *text;
    };
    // Compared exactly with the lowered, trimmed extension, so a new key must be in lower case
    // without blanks.
    static constexpr Entry kTable[] = {
        {u"bmp", u"Bitmap image"},
        {u"cal", u"Cals image"},
        {u"cur", u"Cursor"},
        {u"dcx", u"Paintbrush dcx image"},
        {u"dib", u"Dib image"},
        {u"emf", u"Enhanced metafile image"},
        {u"gif", u"Gif image"},
        {u"ico", u"Icon"},
        {u"jpg", u"Jpeg image"},
        {u"jpeg", u"Jpeg image"},
        {u"jpe", u"Jpeg image"},
        {u"jif", u"Jpeg image"},
        {u"pbm", u"Portable bitmap image"},
        {u"pcx", u"Paintbrush pcx image"},
        {u"pgm", u"Portable graymap image"},
        {u"png", u"Png image"},
        {u"ppm", u"Portable pixmap image"},
        {u"rle", u"Rle image"},
        {u"tga", u"Targa image"},
        {u"tif", u"Tiff image"},
        {u"wmf", u"Windows metafile image"},
        {u"wpg", u"Word Perfect graphic bitmap image"},
    };
    const QString e = tk::Trim(tk::LCase(sExtension));
    if (e.isEmpty())
        return QStringLiteral("File");
    for (const Entry &entry : kTable)
        if (e == QStringView(entry.ext))
            return QString::fromUtf16(entry.text);
    return e + QStringLiteral(" file");
}

QString CurrentFilePath(const CurrentFileState &state)
{
    if (state.modoArchivo == AbiertoArchivo)
        return state.archivoActual;
    // An empty folder must end here: the join below would turn a bare name into "/name", directly
    // under the root.
    if (state.modoArchivo != AbiertoCarpeta || !state.list || state.carpetaActual.isEmpty())
        return {};
    std::optional<QString> name;
    if (state.modoVista == VistaThumbnails) {
        if (state.indiceActual > 0)
            name = state.list->itemName(state.indiceActual);
    } else {
        name = state.list->selectedItemName();
    }
    if (!name)
        return {};
    // Only the root ends with "/"; any other folder gets one separator before the name.
    if (state.carpetaActual.endsWith(kSep))
        return state.carpetaActual + *name;
    return state.carpetaActual + kSep + *name;
}

void SetCurrentFileList(const CurrentFileList *list)
{
    g_currentFileList = list;
}

QString SacaArchivoActual()
{
    // Filled afresh at each call, so the answer follows the globals as they stand.
    CurrentFileState state;
    state.modoArchivo = ModoArchivo;
    state.modoVista = ModoVista;
    state.archivoActual = ArchivoActual;
    state.carpetaActual = CarpetaActual;
    state.indiceActual = IndiceActual;
    state.list = g_currentFileList;
    return CurrentFilePath(state);
}

bool EsMetarchivoActual()
{
    const QString s = SacaArchivoActual();
    return !s.isEmpty() && EsMetarchivo(s);
}
