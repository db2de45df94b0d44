// Ini.in: the bytes written, and what each header and each kind of line reads back as.
#include "shell/Globals.h"
#include "shell/modIni.h"
#include "platform/AtomicFile.h"
#include "shell/TextFile.h"
#include "tests/support/Sandbox.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A 1024 x 768 screen at 15 twips a pixel.
constexpr float kScreenW = 15360;
// 768 x 15 twips.
constexpr float kScreenH = 11520;

// The settings live in globals that the tests change freely, so each test starts from 15 twips a
// pixel and the default settings. The file holds pixels where the globals hold twips, which is why
// the scale is fixed too.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        TwipsPorPixelX = 15;
        TwipsPorPixelY = 15;
        SetIniDefaults(kScreenW, kScreenH);
    }
};

// The last line gets its line end as well, so a list of n lines gives n line ends.
QByteArray joinCrLf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// The 55 lines of a file written with the defaults, window and flag aside.
QStringList defaultLines(const QString &l4, const QString &l5, const QString &l6,
                         const QString &l7, const QString &l8)
{
    QStringList l{"Zindora 6.2", "", "Window", l4, l5, l6, l7, l8, "130", "", "File", "0", "",
                  "", "Recent folders"};
    for (int i = 0; i < 20; ++i)
        l << "";
    l << "" << "Print" << ".7" << ".7" << ".7" << ".7" << "0" << "" << "Options";
    l << "0" << "1" << "1" << "1" << "10066329" << "3355443" << "0" << "1" << "1" << "1" << "0";
    return l;
}

// A valid file with a window of 640 x 480 at 10, 20, not maximised. The reading tests change
// single lines of it.
QStringList currentFile()
{
    QStringList l = defaultLines("10", "20", "640", "480", "0");
    return l;
}

TEST_F(IniFile, DefaultsAreThoseOfTheTable)
{
    EXPECT_FLOAT_EQ(AnchoLista, 1950);
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_EQ(ColorFondoImagen, 153 + 153 * 256 + 153 * 65536);
    EXPECT_EQ(ColorFondoThumbnails, 51 + 51 * 256 + 51 * 65536);
    EXPECT_EQ(ColorFondoPantallaCompleta, 0);
    EXPECT_TRUE(ConfirmarBorrado && RecientesActivo && SoloImagenes);
    EXPECT_TRUE(AjustarSiempre && VerBarraHerramientas && VerBarraEstado && VentanaMaximizada);
    EXPECT_EQ(IconoAsociacion, 0);
    EXPECT_EQ(OpcionInicio, InicioNada);
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f);
    EXPECT_EQ(Margenes.Unidad, 0);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 9075);
    EXPECT_FLOAT_EQ(PosicionVentana.Alto, 6570);
    // The default window is centred: (15360 - 9075) / 2 gives a left edge of 3142.5 twips.
    EXPECT_FLOAT_EQ(PosicionVentana.Izquierda, (kScreenW - 9075) / 2);
    EXPECT_FLOAT_EQ(PosicionVentana.Arriba, (kScreenH - 6570) / 2);
    for (const QString &r : Recientes)
        EXPECT_TRUE(r.isEmpty());
}

TEST_F(IniFile, DefaultsAreWrittenByteForByte)
{
    // The window rectangle is handed over in pixels, while the other values come from the globals.
    const QByteArray got = BuildIniText({209, 159, 605, 438, false});
    EXPECT_EQ(got, joinCrLf(defaultLines("209", "159", "605", "438", "0")));
    EXPECT_EQ(got.count("\r\n"), 55);
    // The same count as for the pairs above, so no line feed stands without its carriage return.
    EXPECT_EQ(got.count('\n'), 55);
}

TEST_F(IniFile, MaximisedWindowWritesItsNormalRectangleAndOne)
{
    const QByteArray got = BuildIniText({-8, 0, 1000, 700, true});
    EXPECT_EQ(got, joinCrLf(defaultLines("-8", "0", "1000", "700", "1")));
}

TEST_F(IniFile, FileAndFolderModesWriteTheirPath)
{
    ArchivoActual = "/pics/a.jpg";
    CarpetaActual = "/pics";
    struct Case {
        int mode;
        const char *line13;
    } cases[] = {{0, ""}, {1, "/pics/a.jpg"}, {2, "/pics"}};
    for (const Case &c : cases) {
        ModoArchivo = c.mode;
        QStringList l = defaultLines("0", "0", "100", "100", "0");
        l[11] = QString::number(c.mode);
        l[12] = c.line13;
        EXPECT_EQ(BuildIniText({0, 0, 100, 100, false}), joinCrLf(l)) << c.mode;
    }
}

TEST_F(IniFile, RecentFoldersMarginsAndOptionsAreWrittenInPlace)
{
    Recientes[0] = "/home/ana/Fotos";
    Recientes[1] = QString::fromUtf8("/home/ana/Año 2026");
    Recientes[19] = "/last";
    Margenes = {2.54f, 1.5f, 2, 0.25f, UnidadCentimetros};
    OpcionInicio = InicioUltimo;
    SoloImagenes = false;
    ColorFondoImagen = 0xFFFFFF;
    VerBarraEstado = false;
    IconoAsociacion = 3;
    AnchoLista = 2999.5f; // rounds to 3000 (halves to even), 200 pixels
    QStringList l = defaultLines("1", "2", "3", "4", "0");
    l[8] = "200";
    l[15] = "/home/ana/Fotos";
    l[16] = QString::fromUtf8("/home/ana/Año 2026");
    l[34] = "/last";
    l[37] = "2.54";
    l[38] = "1.5";
    l[39] = "2";
    l[40] = ".25";
    l[41] = "1";
    l[44] = "1";
    l[45] = "0";
    l[48] = "16777215";
    l[52] = "0";
    l[54] = "3";
    EXPECT_EQ(BuildIniText({1, 2, 3, 4, false}), joinCrLf(l));
}

TEST_F(IniFile, APathWithALineBreakIsWrittenAsAnEmptyLine)
{
    ModoArchivo = AbiertoCarpeta;
    // Written as it is, the line break would split the path over two lines and move the rest of
    // the file down by one. The mode is still written as 2.
    CarpetaActual = "/odd\nname";
    Recientes[0] = "/odd\rname";
    Recientes[1] = "/fine";
    const QByteArray got = BuildIniText({0, 0, 100, 100, false});
    QStringList l = defaultLines("0", "0", "100", "100", "0");
    l[11] = "2";
    l[16] = "/fine";
    EXPECT_EQ(got, joinCrLf(l));
}

TEST(SingleToText, WritesTheShortFormWithoutALeadingZero)
{
    // Numbers carry up to seven significant digits, so 1 / 3 ends after seven threes. 1234567 is
    // still written out, while 1e7 and 1e-5 switch to the exponent form, and minus zero loses its
    // sign.
    struct Case {
        float value;
        const char *text;
    } cases[] = {{0.7f, ".7"},     {1.5f, "1.5"},   {2, "2"},         {2.54f, "2.54"},
                 {0, "0"},         {-0.5f, "-.5"},  {-3.25f, "-3.25"}, {0.001f, ".001"},
                 {1.0f / 3, ".3333333"}, {1234567, "1234567"}, {1e7f, "1E+07"},
                 {1e-5f, "1E-05"}, {10, "10"},      {-0.0f, "0"}};
    for (const Case &c : cases)
        EXPECT_EQ(SingleToText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(IniFile, WrittenFileReadsBackTheSameSettings)
{
    ModoArchivo = AbiertoCarpeta;
    CarpetaActual = "/pics";
    Recientes[0] = "/pics";
    Recientes[5] = "/more";
    Margenes = {0.7f, 2.54f, 1, 0, UnidadCentimetros};
    OpcionInicio = InicioAbrirCarpeta;
    AjustarSiempre = false;
    ConfirmarBorrado = false;
    ColorFondoThumbnails = 0x123456;
    IconoAsociacion = 4;
    AnchoLista = 200 * 15;
    const QByteArray text = BuildIniText({100, 50, 800, 600, true});
    // Back to the defaults first, so that the values checked below can only have come from the
    // text.
    SetIniDefaults(kScreenW, kScreenH);
    ASSERT_EQ(ApplyIniText(text), IniLayout::Current);
    // 100 pixels x 15 twips.
    EXPECT_FLOAT_EQ(PosicionVentana.Izquierda, 1500);
    EXPECT_FLOAT_EQ(PosicionVentana.Arriba, 750);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 12000);
    EXPECT_FLOAT_EQ(PosicionVentana.Alto, 9000);
    EXPECT_TRUE(VentanaMaximizada);
    EXPECT_FLOAT_EQ(AnchoLista, 3000);
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_EQ(CarpetaActual, "/pics");
    EXPECT_EQ(Recientes[0], "/pics");
    // The empty entries between 0 and 5 are kept, so the folder returns to its own place.
    EXPECT_EQ(Recientes[5], "/more");
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f);
    EXPECT_FLOAT_EQ(Margenes.Derecha, 2.54f);
    EXPECT_EQ(Margenes.Unidad, 1);
    EXPECT_EQ(OpcionInicio, InicioAbrirCarpeta);
    EXPECT_FALSE(AjustarSiempre);
    EXPECT_FALSE(ConfirmarBorrado);
    EXPECT_EQ(ColorFondoThumbnails, 0x123456);
    EXPECT_EQ(IconoAsociacion, 4);
    // Writing again what was read gives the same bytes, so repeated saves do not make the values
    // drift.
    EXPECT_EQ(BuildIniText({100, 50, 800, 600, true}), text);
}

TEST_F(IniFile, HeadersChooseTheLayout)
{
    // Case and surrounding spaces do not matter, but a tab in front does. An unknown version is
    // refused even when it differs in one digit.
    struct Case {
        const char *header;
        IniLayout layout;
    } cases[] = {{"Zindora 6.2", IniLayout::Current},   {"  ZINDORA 6.2  ", IniLayout::Current},
                 {"zindora61", IniLayout::Current},     {"Zindora41", IniLayout::Current},
                 {"Zindora", IniLayout::Oldest},        {" zindora ", IniLayout::Oldest},
                 {"", IniLayout::None},                 {"Zindora 6.3", IniLayout::None},
                 {"\tZindora 6.2", IniLayout::None},    {"[Window]", IniLayout::None}};
    for (const Case &c : cases) {
        SetIniDefaults(kScreenW, kScreenH);
        QStringList l = currentFile();
        l[0] = c.header;
        l[44] = "1";
        EXPECT_EQ(ApplyIniText(joinCrLf(l)), c.layout) << c.header;
        EXPECT_EQ(OpcionInicio, c.layout == IniLayout::None ? 0 : 1) << c.header;
    }
    SetIniDefaults(kScreenW, kScreenH);
    // Empty input counts as having no header and leaves the defaults alone.
    EXPECT_EQ(ApplyIniText(QByteArray()), IniLayout::None);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 9075);
}

TEST_F(IniFile, NumbersAreTakenByTheirLeadingNumber)
{
    // One text is put on five lines to show how each kind of value treats it. With "2.5" the width
    // is clamped to 30, the colour rounds to 2, both flags are true and the margin stays 2.5. With
    // "-1" the maximised flag is true, being not 0, but the option is false, being not above 0.
    // "1,5" ends at the comma and reads as 1.
    struct Case {
        const char *text;
        float listPixels;  // line 9, clamped to 30..360
        int32_t colour;    // line 49, rounded halves to even
        bool maximised;    // line 8, not 0
        bool flag;         // line 46, greater than 0
        float margin;      // line 38
    } cases[] = {
        {"100", 100, 100, true, true, 100},
        {"  150px", 150, 150, true, true, 150},
        {"+200", 200, 200, true, true, 200},
        {"2.5", 30, 2, true, true, 2.5f},
        {"3.5", 30, 4, true, true, 3.5f},
        {"-2.5", 30, -2, true, false, -2.5f},
        {"-1", 30, -1, true, false, -1},
        {".7", 30, 1, true, true, 0.7f},
        {"1,5", 30, 1, true, true, 1},
        {"abc", 30, 0, false, false, 0},
        {"", 30, 0, false, false, 0},
        {"10", 30, 10, true, true, 10},
        {"1000", 360, 1000, true, true, 1000},
        {"2e2", 200, 200, true, true, 200},
        {"1e300", 130, 10066329, true, true, 0.7f}, // overflow keeps the default
    };
    for (const Case &c : cases) {
        SetIniDefaults(kScreenW, kScreenH);
        QStringList l = currentFile();
        l[7] = c.text;
        l[8] = c.text;
        l[48] = c.text;
        l[45] = c.text;
        l[37] = c.text;
        ASSERT_EQ(ApplyIniText(joinCrLf(l)), IniLayout::Current);
        // The expected width is in pixels and the global in twips, so 150 is compared as 2250.
        EXPECT_FLOAT_EQ(AnchoLista, c.listPixels * 15) << c.text;
        EXPECT_EQ(ColorFondoImagen, c.colour) << c.text;
        EXPECT_EQ(VentanaMaximizada, c.maximised) << c.text;
        EXPECT_EQ(SoloImagenes, c.flag) << c.text;
        EXPECT_FLOAT_EQ(Margenes.Izquierda, c.margin) << c.text;
    }
}

TEST_F(IniFile, WindowRectangleIsReadInPixelsAndKeptInTwips)
{
    // The two scales differ so that a mix-up of the axes shows: -8 x 12 is -96 across and 7 x 10
    // is 70 down. The half pixel in 640.5 is kept, since 640.5 x 12 is 7686.
    TwipsPorPixelX = 12;
    TwipsPorPixelY = 10;
    QStringList l = currentFile();
    l[3] = "-8";
    l[4] = "7";
    l[5] = "640.5";
    l[6] = "480";
    ApplyIniText(joinCrLf(l));
    EXPECT_FLOAT_EQ(PosicionVentana.Izquierda, -96);
    EXPECT_FLOAT_EQ(PosicionVentana.Arriba, 70);
    EXPECT_FLOAT_EQ(PosicionVentana.Ancho, 7686);
    EXPECT_FLOAT_EQ(PosicionVentana.Alto, 4800);
    EXPECT_FALSE(VentanaMaximizada);
}

TEST_F(IniFile, FileModeChoosesWhichPathIsRead)
{
    // The mode is rounded, so "1.5" becomes 2 and the line is taken as a folder. 7 and -1 are out
    // of range and become 0, and the path is then dropped. Spaces around a path are part of it and
    // stay.
    struct Case {
        const char *mode;
        int32_t modoArchivo;
        const char *archivo;
        const char *carpeta;
        const char *recent0; // line 16 stays in place whatever the mode
    } cases[] = {{"0", 0, "", "", "/r"},
                 {"1", 1, " /a b.jpg ", "", "/r"},
                 {"2", 2, "", " /a b.jpg ", "/r"},
                 {"1.5", 2, "", " /a b.jpg ", "/r"},
                 {"7", 0, "", "", "/r"},
                 {"-1", 0, "", "", "/r"}};
    for (const Case &c : cases) {
        SetIniDefaults(kScreenW, kScreenH);
        QStringList l = currentFile();
        l[11] = c.mode;
        l[12] = " /a b.jpg ";
        l[15] = "/r";
        ApplyIniText(joinCrLf(l));
        EXPECT_EQ(ModoArchivo, c.modoArchivo) << c.mode;
        EXPECT_EQ(ArchivoActual, c.archivo) << c.mode;
        EXPECT_EQ(CarpetaActual, c.carpeta) << c.mode;
        EXPECT_EQ(Recientes[0], c.recent0) << c.mode;
    }
}

TEST_F(IniFile, OlderHeadersReadTheirOwnTails)
{
    // zindora61: 53 lines, Always Fit on 52, the icon line read and dropped.
    QStringList v61 = currentFile().mid(0, 53);
    v61[0] = "zindora61";
    v61[51] = "0";
    v61[52] = "3";
    VerBarraHerramientas = VerBarraEstado = true;
    ASSERT_EQ(ApplyIniText(joinCrLf(v61)), IniLayout::Current);
    EXPECT_FALSE(AjustarSiempre);
    EXPECT_EQ(IconoAsociacion, 0);
    EXPECT_TRUE(VerBarraHerramientas);
    EXPECT_TRUE(VerBarraEstado);

    // zindora41: 52 lines, Always Fit on 52.
    SetIniDefaults(kScreenW, kScreenH);
    // This layout has no icon line, so a value set beforehand must still be there after reading.
    IconoAsociacion = 2;
    QStringList v41 = currentFile().mid(0, 52);
    v41[0] = "zindora41";
    v41[51] = "0";
    ASSERT_EQ(ApplyIniText(joinCrLf(v41)), IniLayout::Current);
    EXPECT_FALSE(AjustarSiempre);
    EXPECT_EQ(IconoAsociacion, 2);
    EXPECT_TRUE(VerBarraEstado);

    // Zindora 6.2: toolbar and status bar on 52 and 53.
    SetIniDefaults(kScreenW, kScreenH);
    QStringList v62 = currentFile();
    v62[51] = "0";
    // Not 0, yet read as false: only a number above 0 switches this flag on.
    v62[52] = "-1";
    v62[53] = "0";
    v62[54] = "1";
    ApplyIniText(joinCrLf(v62));
    EXPECT_FALSE(VerBarraHerramientas);
    EXPECT_FALSE(VerBarraEstado);
    EXPECT_FALSE(AjustarSiempre);
    EXPECT_EQ(IconoAsociacion, 1);
}

TEST_F(IniFile, TheIconNumberIsReadRoundedAndKeptOutOfRange)
{
    // Only a hand-edited file holds these; the file types dialog frames no icon for them
    // and stores them back unchanged.
    const struct {
        // Whole numbers outside the icons on offer are kept, halves round to even, and 1e12, too
        // large for the 32-bit value, leaves the default of 0.
        const char *line;
        int32_t icon;
    } cases[] = {{"9", 9}, {"-1", -1}, {"2.5", 2}, {"3.5", 4}, {"4", 4}, {"0", 0}, {"x", 0}, {"1e12", 0}};
    for (const auto &c : cases) {
        SetIniDefaults(kScreenW, kScreenH);
        QStringList l = currentFile();
        l[54] = QString::fromLatin1(c.line);
        ApplyIniText(joinCrLf(l));
        EXPECT_EQ(IconoAsociacion, c.icon) << c.line;
    }
}

TEST_F(IniFile, OldestLayoutCompactsRecentFoldersAndShiftsItsOptions)
{
    QStringList l = currentFile().mid(0, 49);
    l[0] = "Zindora";
    l[15] = "/first";
    l[16] = "";
    l[17] = "  /second folder  ";
    l[44] = "1";
    l[45] = "0";        // 46: Confirm Delete
    l[46] = "255";      // 47: image background
    l[47] = "65280";    // 48: thumbnails background
    l[48] = "16711680"; // 49: full-screen background
    // Entries beyond the two folders found must be emptied, not left from before.
    Recientes[7] = "/stale";
    // Set against its default, so that a change made while reading would show.
    SoloImagenes = false;
    ASSERT_EQ(ApplyIniText(joinCrLf(l)), IniLayout::Oldest);
    EXPECT_EQ(Recientes[0], "/first");
    EXPECT_EQ(Recientes[1], "/second folder");
    for (int i = 2; i < 20; ++i)
        EXPECT_TRUE(Recientes[static_cast<size_t>(i)].isEmpty()) << i;
    EXPECT_EQ(OpcionInicio, 1);
    EXPECT_FALSE(ConfirmarBorrado);
    EXPECT_EQ(ColorFondoImagen, 255);
    EXPECT_EQ(ColorFondoThumbnails, 65280);
    EXPECT_EQ(ColorFondoPantallaCompleta, 16711680);
    EXPECT_FALSE(SoloImagenes); // not in this layout: left alone
}

TEST_F(IniFile, LineEndsOfEveryKindAreRead)
{
    QStringList l = currentFile();
    l[8] = "200";
    l[54] = "2";
    for (const char *eol : {"\r\n", "\n", "\r"}) {
        SetIniDefaults(kScreenW, kScreenH);
        ASSERT_EQ(ApplyIniText(l.join(QLatin1String(eol)).toUtf8()), IniLayout::Current) << eol;
        EXPECT_FLOAT_EQ(AnchoLista, 3000) << eol;
        EXPECT_EQ(IconoAsociacion, 2) << eol;
    }
}

TEST_F(IniFile, LegacyCodePageAndUtf8PathsBothRead)
{
    QStringList l = currentFile();
    l[11] = "2";
    l[12] = QString::fromUtf8("/fotos/año");
    ApplyIniText(joinCrLf(l));
    EXPECT_EQ(CarpetaActual, QString::fromUtf8("/fotos/año"));
    QByteArray latin1 = joinCrLf(l);
    // The byte F1 followed by a plain letter is not valid UTF-8, so the line is read by the legacy
    // code page, where it is the same letter.
    latin1.replace(QString::fromUtf8("ñ").toUtf8(), QByteArray("\xF1"));
    SetIniDefaults(kScreenW, kScreenH);
    ApplyIniText(latin1);
    EXPECT_EQ(CarpetaActual, QString::fromUtf8("/fotos/año"));
}

TEST_F(IniFile, OneLegacyLineLeavesTheUtf8LinesAlone)
{
    // One stray Latin-1 byte on the current-folder line; a UTF-8 path on a recent-folder
    // line must still read as UTF-8, or the next save garbles it.
    QStringList l = currentFile();
    l[11] = "2";
    l[12] = QString::fromUtf8("/fotos/a\u00f1o");
    l[15] = QString::fromUtf8("/fotos/M\u00fcnchen");
    QByteArray bytes = joinCrLf(l);
    bytes.replace(QString::fromUtf8("a\u00f1o").toUtf8(), QByteArray("a\xF1o"));
    ApplyIniText(bytes);
    EXPECT_EQ(CarpetaActual, QString::fromUtf8("/fotos/a\u00f1o"));
    EXPECT_EQ(Recientes[0], QString::fromUtf8("/fotos/M\u00fcnchen"));
}

// Only the file's own byte-order mark is dropped: a path that begins with U+FEFF keeps it,
// on every save and read after.
TEST_F(IniFile, AByteOrderMarkIsDroppedOnlyAtTheStartOfTheFile)
{
    QStringList l = currentFile();
    l[11] = "2";
    l[12] = QString(QChar(0xFEFF)) + QStringLiteral("/fotos");
    const QByteArray bytes = "\xEF\xBB\xBF" + joinCrLf(l);
    EXPECT_EQ(ApplyIniText(bytes), IniLayout::Current);
    EXPECT_EQ(CarpetaActual, l[12]);
    // Checks the decoding and splitting alone, apart from the reading of settings.
    EXPECT_EQ(SplitTextLines(DecodeTextFile(bytes))[12], l[12]);
}

TEST_F(IniFile, ATruncatedFileKeepsTheDefaultsOfItsMissingLines)
{
    QStringList l = currentFile();
    l[7] = "0";
    l[8] = "200";
    l[44] = "2";
    for (int keep : {1, 8, 9, 30, 44, 45, 54}) {
        SetIniDefaults(kScreenW, kScreenH);
        ApplyIniText(joinCrLf(l.mid(0, keep)));
        EXPECT_EQ(VentanaMaximizada, keep < 8) << keep;
        EXPECT_FLOAT_EQ(AnchoLista, keep < 9 ? 1950 : 3000) << keep;
        EXPECT_EQ(OpcionInicio, keep < 45 ? 0 : 2) << keep;
        EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f) << keep;
        EXPECT_EQ(ColorFondoImagen, 0x999999) << keep;
        EXPECT_EQ(IconoAsociacion, 0) << keep;
        EXPECT_TRUE(AjustarSiempre) << keep;
    }
}

TEST_F(IniFile, WritingReplacesTheFileWholeAndMakesItsFolder)
{
    const QString path = zt::currentSandbox().configHome() + "/zindora/Ini.in";
    // The folder must be missing at first, or the write would not show that it creates it.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(WriteIniFile(path, {1, 2, 3, 4, false}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), BuildIniText({1, 2, 3, 4, false}));
    f.close();
    // Nothing but the settings file may remain, so a temporary file left behind would fail here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Ini.in"});

    // A folder that cannot be written: the old file stays as it was.
    const QString folder = QFileInfo(path).absolutePath();
    // Without write permission on the folder, no file can be created or renamed in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Asked of the system instead of assumed, since the bits do not stop root and the write would
    // then succeed.
    const bool canWriteAnyway = QFileInfo(folder).isWritable(); // root ignores the bits
    if (!canWriteAnyway) {
        EXPECT_FALSE(WriteIniFile(path, {9, 9, 9, 9, true}));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), BuildIniText({1, 2, 3, 4, false}));
        f.close();
    }
    // Given back so that the folder's contents can be removed again.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
}

// A file that cannot be opened gives a marker text and not an empty array, so it is not mistaken
// for an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// At exit nothing is said, but a write that fails at any step leaves the old file whole.
TEST_F(IniFile, AFailedWriteAtExitLeavesTheOldFileAsItWas)
{
    const QString path = IniFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray old = BuildIniText({1, 2, 3, 4, false});
    // The old file is in place before the first fault, and the same bytes are expected after each
    // one.
    zt::putFile(path, old);
    const plat::WriteFaults faults[] = {{0, false, false, ENOSPC}, {100, false, false, ENOSPC},
                                        {-1, true, false, ENOSPC}, {-1, false, true, EIO}};
    for (const plat::WriteFaults &f : faults) {
        // The faults stay set from call to call, so they are cleared right after the save, before
        // the checks.
        plat::setWriteFaults(f);
        GuardaIni();
        plat::setWriteFaults({});
        EXPECT_EQ(fileBytes(path), old);
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ini.in"});
    }
}

// A settings file that is a link: to a file, the file gets the settings and the link
// stays; to a device node (made in the test's folder, root only), nothing is written.
TEST_F(IniFile, ALinkIsWrittenThroughOnlyToARegularFile)
{
    const QString path = IniFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString elsewhere = zt::currentSandbox().dir("elsewhere");
    const QString real = zt::putFile(elsewhere + "/settings.txt", "old");
    // Relinking by renaming a new file over this path would replace the link by a plain file,
    // which the isSymLink check below would catch.
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(path).constData()), 0);
    GuardaIni();
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(fileBytes(real).startsWith("Zindora 6.2\r\n"));
    // Making a device node needs root; for other users the test ends here, with the link to a
    // plain file already checked.
    if (::geteuid() != 0)
        return;
    const QString node = elsewhere + "/mynull";
    ASSERT_EQ(::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // Removes the link itself and not the file it points to, which frees the name for the link to
    // the node.
    QFile::remove(path);
    ASSERT_EQ(::symlink(QFile::encodeName(node).constData(), QFile::encodeName(path).constData()), 0);
    GuardaIni();
    struct stat st {};
    // lstat looks at the entry itself without following links. It must still be a character device
    // with the same device number, not a plain file put in its place.
    ASSERT_EQ(::lstat(QFile::encodeName(node).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    // QDir leaves device nodes out unless System is given. The exact list also rules out a
    // temporary file next to the node.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"mynull", "settings.txt"}));
}

TEST(IniPath, LivesInTheConfigFolder)
{
    // The path is built from the sandbox's config folder, so the tests that save through
    // IniFilePath write there.
    EXPECT_EQ(IniFilePath(), zt::currentSandbox().configHome() + "/zindora/Ini.in");
}

} // namespace
