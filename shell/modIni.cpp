#include "shell/modIni.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/TextFile.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMenus.h"
#include "toolkit/Screen.h"
#include "toolkit/Runtime.h"


#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr float kDefaultWindowWidth = 9075;
constexpr float kDefaultWindowHeight = 6570;
constexpr float kDefaultMargin = 0.7f;
constexpr qint64 kMaxIniBytes = 1 << 20;
// Line 1 of the file: the name of the layout written, which stays when the program's own
// version moves on. The reader compares it without case or blanks.
constexpr char kIniHeader[] = "Zindora 6.2";

// The header of the current layout as the reader compares it.
QString currentHeader() { return tk::LCase(QString::fromLatin1(kIniHeader)); }

// The file's lines by their 1-based position; a line past the end of a truncated file is
// missing, and the setting it would have given keeps its default.
class IniLines {
public:
    explicit IniLines(std::vector<QString> lines) : lines_(std::move(lines)) {}
    std::optional<QString> text(int line) const
    {
        // Lines count from 1. A line that is present but empty returns an empty string, not
        // nullopt, so it does replace a text setting.
        if (line < 1 || static_cast<size_t>(line) > lines_.size())
            return std::nullopt;
        return lines_[static_cast<size_t>(line - 1)];
    }
    std::optional<double> number(int line) const
    {
        auto t = text(line);
        // Only a missing line gives no number; the text of a present line goes through Val, and
        // the result counts as the setting.
        if (!t)
            return std::nullopt;
        return tk::Val(*t, tk::Exponent::Yes);
    }

private:
    std::vector<QString> lines_;
};

// A Single that the number fits in; an overflow leaves the setting as it was.
std::optional<float> toSingle(double x)
{
    // The range is checked while the value is still a double, because converting one that is too
    // large to float is undefined. NaN and infinities are refused too.
    if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(x);
}

void readSingle(const IniLines &f, int line, float &out)
{
    if (auto n = f.number(line))
        if (auto v = toSingle(*n))
            out = *v;
}

// The file holds pixels and the global holds twips: 605 at 15 twips per pixel becomes 9075. A
// window saved at one scale thus keeps its pixel size at another.
void readPixels(const IniLines &f, int line, float twipsPerPixel, float &out)
{
    if (auto n = f.number(line))
        if (auto v = toSingle(*n * static_cast<double>(twipsPerPixel)))
            out = *v;
}

void readLong(const IniLines &f, int line, int32_t &out)
{
    if (auto n = f.number(line))
        if (auto v = tk::TryCLng(*n))
            out = *v;
}

void readFlag(const IniLines &f, int line, bool &out)
{
    if (auto n = f.number(line))
        out = *n > 0;
}

void readText(const IniLines &f, int line, QString &out)
{
    if (auto t = f.text(line))
        out = *t;
}

// Lines 2 to 13, shared by every layout.
void readWindowAndFile(const IniLines &f)
{
    readPixels(f, 4, TwipsPorPixelX, PosicionVentana.Izquierda);
    readPixels(f, 5, TwipsPorPixelY, PosicionVentana.Arriba);
    readPixels(f, 6, TwipsPorPixelX, PosicionVentana.Ancho);
    readPixels(f, 7, TwipsPorPixelY, PosicionVentana.Alto);
    if (auto n = f.number(8))
        VentanaMaximizada = *n != 0;
    if (f.number(9)) {
        readPixels(f, 9, TwipsPorPixelX, AnchoLista);
        // The list is held between 30 and 360 pixels. At 15 twips per pixel that is 450 to 5400,
        // so a stored 500 pixels, 7500 twips, comes down to 5400.
        const float lo = tk::SngMul(30, TwipsPorPixelX);
        const float hi = tk::SngMul(360, TwipsPorPixelX);
        if (lo > AnchoLista)
            AnchoLista = lo;
        else if (hi < AnchoLista)
            AnchoLista = hi;
    }
    readLong(f, 12, ModoArchivo);
    // A mode the program never writes would leave every later line one position off;
    // it reads as nothing open and the path line is still consumed.
    if (ModoArchivo < AbiertoNada || ModoArchivo > AbiertoCarpeta)
        ModoArchivo = AbiertoNada;
    // Only the path that matches the mode is filled in; the other keeps the empty value the
    // defaults gave it.
    if (ModoArchivo == AbiertoArchivo)
        readText(f, 13, ArchivoActual);
    else if (ModoArchivo == AbiertoCarpeta)
        readText(f, 13, CarpetaActual);
}

void readMargins(const IniLines &f)
{
    readSingle(f, 38, Margenes.Izquierda);
    readSingle(f, 39, Margenes.Derecha);
    readSingle(f, 40, Margenes.Arriba);
    readSingle(f, 41, Margenes.Abajo);
    readLong(f, 42, Margenes.Unidad);
    // A unit other than inches or centimetres falls back to inches, but the four margin numbers
    // stay as read.
    if (Margenes.Unidad != UnidadPulgadas && Margenes.Unidad != UnidadCentimetros)
        Margenes.Unidad = UnidadPulgadas;
}

// Values the program never writes read as the default, so no dialog meets an option it
// has no button for.
void readStartOption(const IniLines &f)
{
    readLong(f, 45, OpcionInicio);
    if (OpcionInicio < InicioNada || OpcionInicio > InicioAbrirCarpeta)
        OpcionInicio = InicioNada;
}

void readCurrentLayout(const IniLines &f, const QString &header)
{
    readWindowAndFile(f);
    for (int i = 0; i < kMaxRecientes; ++i)
        readText(f, 16 + i, Recientes[static_cast<size_t>(i)]);
    readMargins(f);
    readStartOption(f);
    readFlag(f, 46, SoloImagenes);
    readFlag(f, 47, RecientesActivo);
    readFlag(f, 48, ConfirmarBorrado);
    readLong(f, 49, ColorFondoImagen);
    readLong(f, 50, ColorFondoThumbnails);
    readLong(f, 51, ColorFondoPantallaCompleta);
    int next = 52;
    if (header == currentHeader()) {
        readFlag(f, 52, VerBarraHerramientas);
        readFlag(f, 53, VerBarraEstado);
        next = 54;
    }
    readFlag(f, next, AjustarSiempre);
    if (header == currentHeader()) {
        // Kept as read even outside 0 to 4: the file types dialog then frames no icon and
        // its OK stores the number back unchanged.
        readLong(f, next + 1, IconoAsociacion);
    }
    else if (header == u"zindora61")
        IconoAsociacion = 0; // that version's icon numbers mean nothing now
}

void readOldestLayout(const IniLines &f)
{
    readWindowAndFile(f);
    // Empty lines are dropped and the rest move up.
    std::array<QString, kMaxRecientes> list;
    // Counts the folders kept, so it is also the next free slot: with "A", an empty line and "B",
    // the list becomes "A", "B" and the rest empty.
    int used = 0;
    for (int i = 0; i < kMaxRecientes; ++i) {
        auto t = f.text(16 + i);
        if (!t)
            break;
        const QString s = tk::Trim(*t);
        if (!s.isEmpty())
            list[static_cast<size_t>(used++)] = s;
    }
    if (f.text(16))
        Recientes = list;
    readMargins(f);
    readStartOption(f);
    // This layout has no lines for SoloImagenes and RecientesActivo, so the confirmation stands at
    // 46 and the colours at 47 to 49. Those two settings keep their defaults.
    readFlag(f, 46, ConfirmarBorrado);
    readLong(f, 47, ColorFondoImagen);
    readLong(f, 48, ColorFondoThumbnails);
    readLong(f, 49, ColorFondoPantallaCompleta);
}

// A path with a line break in it would push every later line out of place.
QString oneLine(const QString &s)
{
    // The path is given up rather than cut, and its empty line still holds the place.
    if (s.contains(u'\r') || s.contains(u'\n'))
        return QString();
    return s;
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

QString IniFilePath() { return plat::configFolder() + QStringLiteral("/Ini.in"); }

QString SingleToText(float value) { return tk::InvariantNumberText(value, 7); }

void SetIniDefaults(float screenWidthTwips, float screenHeightTwips)
{
    // Needs TwipsPorPixelX to be set already, so callers read the scale first.
    AnchoLista = tk::SngMul(130, TwipsPorPixelX);
    ArchivoActual.clear();
    CarpetaActual.clear();
    ModoArchivo = AbiertoNada;
    ModoVista = VistaImagen;
    ColorFondoImagen = 0x999999;           // RGB(153, 153, 153)
    ColorFondoPantallaCompleta = 0;        // RGB(0, 0, 0)
    ColorFondoThumbnails = 0x333333;       // RGB(51, 51, 51)
    ConfirmarBorrado = true;
    RecientesActivo = true;
    SoloImagenes = true;
    IconoAsociacion = 0;
    OpcionInicio = InicioNada;
    Margenes.Izquierda = kDefaultMargin;
    Margenes.Derecha = kDefaultMargin;
    Margenes.Arriba = kDefaultMargin;
    Margenes.Abajo = kDefaultMargin;
    Margenes.Unidad = UnidadPulgadas;
    PosicionVentana.Ancho = kDefaultWindowWidth;
    PosicionVentana.Alto = kDefaultWindowHeight;
    // Centres the default window: on a screen 19200 twips wide, left is (19200 - 9075) / 2 =
    // 5062.5. A screen narrower than the window gives a negative left.
    PosicionVentana.Izquierda = tk::SngDiv(tk::SngSub(screenWidthTwips, kDefaultWindowWidth), 2);
    PosicionVentana.Arriba = tk::SngDiv(tk::SngSub(screenHeightTwips, kDefaultWindowHeight), 2);
    VentanaMaximizada = true;
    for (QString &r : Recientes)
        r.clear();
    AjustarSiempre = true;
    VerBarraHerramientas = true;
    VerBarraEstado = true;
}

IniLayout ApplyIniText(const QByteArray &bytes)
{
    IniLines f(SplitTextLines(DecodeTextFile(bytes)));
    const QString header = tk::LCase(tk::Trim(f.text(1).value_or(QString())));
    if (header == currentHeader() || header == u"zindora61" || header == u"zindora41") {
        readCurrentLayout(f, header);
        return IniLayout::Current;
    }
    if (header == u"zindora") {
        readOldestLayout(f);
        return IniLayout::Oldest;
    }
    return IniLayout::None;
}

QByteArray BuildIniText(const IniWindowPlacement &window)
{
    QStringList l;
    l << QString::fromLatin1(kIniHeader) << QString() << QStringLiteral("Window");
    l << QString::number(window.left) << QString::number(window.top)
      << QString::number(window.width) << QString::number(window.height)
      << flag(window.maximised);
    l << QString::number(tk::IntDiv(AnchoLista, TwipsPorPixelX).value_or(0));
    l << QString() << QStringLiteral("File");
    l << QString::number(ModoArchivo);
    QString path;
    if (ModoArchivo == AbiertoArchivo)
        path = ArchivoActual;
    else if (ModoArchivo == AbiertoCarpeta)
        path = CarpetaActual;
    l << oneLine(path);
    l << QString() << QStringLiteral("Recent folders");
    for (const QString &r : Recientes)
        l << oneLine(r);
    l << QString() << QStringLiteral("Print");
    l << SingleToText(Margenes.Izquierda) << SingleToText(Margenes.Derecha)
      << SingleToText(Margenes.Arriba) << SingleToText(Margenes.Abajo)
      << QString::number(Margenes.Unidad);
    l << QString() << QStringLiteral("Options");
    l << QString::number(OpcionInicio) << flag(SoloImagenes) << flag(RecientesActivo)
      << flag(ConfirmarBorrado) << QString::number(ColorFondoImagen)
      << QString::number(ColorFondoThumbnails) << QString::number(ColorFondoPantallaCompleta)
      << flag(VerBarraHerramientas) << flag(VerBarraEstado) << flag(AjustarSiempre)
      << QString::number(IconoAsociacion);
    return JoinCrLfLines(l);
}

bool WriteIniFile(const QString &path, const IniWindowPlacement &window)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return plat::WriteFileAtomically(path, BuildIniText(window));
}

// Must run before LeeIni, which replaces only the settings it finds; run afterwards, it would wipe
// out what was loaded.
void PonOpcionesPorDefecto()
{
    LeeTwipsPorPixel();
    SetIniDefaults(tk::Screen::Width(), tk::Screen::Height());
    ActualizaMenus();
}

void LeeIni()
{
    LeeTwipsPorPixel();
    // Only a regular file is read (a FIFO would wait forever), and no more of it than the
    // 55 lines of paths can fill.
    const QString path = IniFilePath();
    const std::optional<QByteArray> bytes = ReadSmallTextFile(path, kMaxIniBytes);
    if (!bytes)
        return;
    if (ApplyIniText(*bytes) == IniLayout::Current)
        ActualizaMenus();
}

void GuardaIni()
{
    LeeTwipsPorPixel();
    IniWindowPlacement window;
    if (frmMain.IsLoaded())
        window = frmMain->WindowPlacementNow();
    // A file that cannot be written is not reported; the previous one stays whole.
    WriteIniFile(IniFilePath(), window);
}
