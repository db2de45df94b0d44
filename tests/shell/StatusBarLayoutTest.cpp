/*
 * Checks how the status bar's panels are chosen, worded, placed and cut, with plain values and no
 * window. Each layout test starts from the inputs of base(), changes what it is about and passes
 * them to ComputeStatusBar together with a function that measures text. That function decides
 * whether a panel widens or its text is cut, so the tests swap it to stand for different fonts.
 * Inputs and results are in twips, and expected positions are written in pixels times the scale.
 */
#include "shell/StatusBarLayout.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

constexpr float kT = 15; // twips per pixel at 96 DPI

// Measures every text as having no width, so nothing is cut or widened and the positions come from
// the fixed widths alone.
float nada(const QString &) { return 0; }

// Sets both names, an image size and a selection rectangle, but neither an open mode nor the flags
// for an image or a selection. A test turns on what it needs, and values not turned on must stay
// out of the bar.
StatusInputs base()
{
    StatusInputs in;
    in.twipsPorPixelX = kT;
    in.twipsPorPixelY = kT;
    in.nombreArchivo = QStringLiteral("foto.jpg");
    in.nombreCarpeta = QStringLiteral("Fotos");
    in.anchoImagen = 640 * kT;
    in.altoImagen = 480 * kT;
    in.zoom = 100;
    in.selX = 5 * kT;
    in.selY = 7 * kT;
    in.selAncho = 10 * kT;
    in.selAlto = 20 * kT;
    // Puts the requested index into the name, so the expected text also proves which item was
    // asked for.
    in.textoItem = [](int32_t i) { return QStringLiteral("item%1.png").arg(i); };
    return in;
}

// Comparing the result exactly works because the positions tested are whole pixels times 15, which
// a float holds without rounding.
std::vector<float> enPixels(const std::vector<float> &v)
{
    std::vector<float> out;
    for (float x : v)
        out.push_back(x / kT);
    return out;
}

// The two lists run in parallel and must be equally long, as comprueba() checks only the length of
// textos. Icon 0 is a panel without a picture.
struct Expected {
    std::vector<int32_t> iconos;
    std::vector<QString> textos;
};

void comprueba(const StatusLayout &l, const Expected &e)
{
    // Stops this helper before the loop indexes a missing panel.
    ASSERT_EQ(l.paneles.size(), e.textos.size());
    for (size_t k = 0; k < e.textos.size(); ++k) {
        EXPECT_EQ(l.paneles[k].icono, e.iconos[k]) << k;
        EXPECT_EQ(l.paneles[k].texto, e.textos[k]) << k;
    }
    // Separators stand between panels, so four panels have three. The empty case is kept apart
    // because 0 - 1 would wrap round in an unsigned type.
    EXPECT_EQ(l.separadores.size(), e.textos.empty() ? 0 : e.textos.size() - 1);
}

// Counts and sizes are grouped by the default locale, so it is fixed to US English for "1,234" and
// the machine's own is restored afterwards.
class StatusBarLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before setDefault, since QLocale() copies whatever the default is at that
        // moment.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

TEST_F(StatusBarLayout, PanelsPerState)
{
    struct TableCase {
        const char *nombre;
        std::function<void(StatusInputs &)> prepara;
        Expected esperado;
    };
    const std::vector<TableCase> casos = {
        {"nothing open", [](StatusInputs &in) { in.modoArchivo = 0; }, {}},
        {"file that failed to load",
         [](StatusInputs &in) { in.modoArchivo = 1; },
         {{1}, {QStringLiteral("foto.jpg")}}},
        {"file with image",
         [](StatusInputs &in) {
             in.modoArchivo = 1;
             in.hayImagen = true;
             in.zoom = 90;
         },
         {{1, 3, 4}, {QStringLiteral("foto.jpg"), QStringLiteral("640 x 480"), QStringLiteral("90%")}}},
        {"selection without image shows nothing of it",
         [](StatusInputs &in) {
             in.modoArchivo = 1;
             // The flag alone is not enough: the selection rectangle from base() is shown only
             // along with an image.
             in.haySeleccion = true;
         },
         {{1}, {QStringLiteral("foto.jpg")}}},
        {"file with image and selection",
         [](StatusInputs &in) {
             in.modoArchivo = 1;
             in.hayImagen = true;
             in.haySeleccion = true;
         },
         {{1, 3, 4, 5},
          {QStringLiteral("foto.jpg"), QStringLiteral("640 x 480"), QStringLiteral("Original Size"),
           QStringLiteral("5, 7  10 x 20")}}},
        {"folder while opening",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.abriendo = true;
             // The number is given but must not appear, as "Opening..." takes the place of the
             // count until the folder is open.
             in.numItems = 3;
         },
         {{2, 0}, {QStringLiteral("Fotos"), QStringLiteral("Opening...")}}},
        {"empty folder",
         [](StatusInputs &in) { in.modoArchivo = 2; },
         {{2, 0}, {QStringLiteral("Fotos"), QStringLiteral("0 images")}}},
        {"folder, list view, selected item, image and selection",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.modoVista = 1;
             in.numItems = 1234;
             in.itemSeleccionado = 2;
             in.hayImagen = true;
             in.haySeleccion = true;
             // The count of 1234 is grouped as "1,234", but the zoom of 1000 is written without a
             // separator.
             in.zoom = 1000;
         },
         {{2, 0, 0, 3, 4, 5},
          {QStringLiteral("Fotos"), QStringLiteral("1,234 images"), QStringLiteral("item2.png"),
           QStringLiteral("640 x 480"), QStringLiteral("1000%"), QStringLiteral("5, 7  10 x 20")}}},
        {"folder, image view, no selected item: nothing after the count",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.numItems = 1;
             // Even with an image flagged, the size and zoom panels need a selected item when a
             // folder is open.
             in.hayImagen = true;
         },
         {{2, 0}, {QStringLiteral("Fotos"), QStringLiteral("1 image")}}},
        {"rename passes the new name",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.numItems = 4;
             in.itemSeleccionado = 3;
             // A text passed in wins over the item's own name, which would have been "item3.png".
             in.texto = QStringLiteral("nuevo.png");
         },
         {{2, 0, 0}, {QStringLiteral("Fotos"), QStringLiteral("4 images"), QStringLiteral("nuevo.png")}}},
        {"thumbnails with a current thumbnail: no image panels",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.modoVista = 2;
             in.numItems = 20;
             in.itemSeleccionado = 5;
             // Both indices are set on purpose: in the thumbnail view the current thumbnail, 13,
             // names the item and the list's selection, 5, is ignored.
             in.indiceActual = 13;
             in.hayImagen = true;
             in.haySeleccion = true;
         },
         {{2, 0, 0}, {QStringLiteral("Fotos"), QStringLiteral("20 images"), QStringLiteral("item13.png")}}},
        {"thumbnails without a current thumbnail",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.modoVista = 2;
             in.numItems = 20;
             in.hayImagen = true;
         },
         {{2, 0}, {QStringLiteral("Fotos"), QStringLiteral("20 images")}}},
        {"stale thumbnail index past the list shows an empty item",
         [](StatusInputs &in) {
             in.modoArchivo = 2;
             in.modoVista = 2;
             in.numItems = 2;
             // Index 9 lies past the 2 items. The panel stays but its text is empty; "item9.png"
             // would mean the name had been asked for regardless.
             in.indiceActual = 9;
         },
         {{2, 0, 0}, {QStringLiteral("Fotos"), QStringLiteral("2 images"), QString()}}},
    };
    for (const TableCase &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every row starts from fresh inputs, so the rows can be reordered or added to without
        // affecting each other.
        StatusInputs in = base();
        c.prepara(in);
        comprueba(ComputeStatusBar(in, nada), c.esperado);
    }
}

TEST_F(StatusBarLayout, PositionsOfASingleFile)
{
    StatusInputs in = base();
    in.modoArchivo = 1;
    in.hayImagen = true;
    in.haySeleccion = true;
    const StatusLayout l = ComputeStatusBar(in, nada);
    ASSERT_EQ(l.paneles.size(), 4u);
    // The text starts 21 pixels after its icon, a separator stands 3 after the panel's width, and
    // the next icon 7 after that. For the name: 3 + 21 = 24, 24 + 150 + 3 = 177, 177 + 7 = 184.
    // The size panel, 100 wide, gives 205 + 100 + 3 = 308.
    const float iconos[] = {3, 184, 315, 446};
    const float textos[] = {24, 205, 336, 467};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(l.paneles[k].xIcono, iconos[k] * kT) << k;
        EXPECT_FLOAT_EQ(l.paneles[k].xTexto, textos[k] * kT) << k;
    }
    EXPECT_EQ(enPixels(l.separadores), (std::vector<float>{177, 308, 439}));
    EXPECT_FLOAT_EQ(l.yIcono, 3 * kT);
    EXPECT_FLOAT_EQ(l.yTexto, 4 * kT);
}

// A folder of three in the list-and-image view, its first item shown with a selection.
StatusInputs carpetaConSeleccion()
{
    StatusInputs in = base();
    in.modoArchivo = 2;
    in.modoVista = 1;
    in.numItems = 3;
    in.itemSeleccionado = 1;
    in.hayImagen = true;
    in.haySeleccion = true;
    return in;
}

TEST_F(StatusBarLayout, PositionsOfAFolderInTheListView)
{
    const StatusLayout l = ComputeStatusBar(carpetaConSeleccion(), nada);
    ASSERT_EQ(l.paneles.size(), 6u);
    // The count and the item name have no icon, so their text starts where an icon would: 177 + 7
    // = 184. Each takes 109 pixels up to the next panel, 184 to 293 to 402, while the size and
    // zoom panels with icons take 131.
    const float textos[] = {24, 184, 293, 423, 554, 685};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(l.paneles[k].xTexto, textos[k] * kT) << k;
    EXPECT_FLOAT_EQ(l.paneles[0].xIcono, 3 * kT);
    EXPECT_FLOAT_EQ(l.paneles[3].xIcono, 402 * kT);
    EXPECT_FLOAT_EQ(l.paneles[4].xIcono, 533 * kT);
    EXPECT_FLOAT_EQ(l.paneles[5].xIcono, 664 * kT);
    EXPECT_EQ(enPixels(l.separadores), (std::vector<float>{177, 286, 395, 526, 657}));
}

TEST_F(StatusBarLayout, PositionsFollowTheScale)
{
    // 120 DPI: 12 twips a pixel.
    StatusInputs in = base();
    // The pixel positions are those of the 15-twip test, only multiplied by 12: the first
    // separator is at 177 * 12 = 2124 twips. The image size from base() is still in 15-twip
    // pixels, so its text is not checked here.
    in.twipsPorPixelX = 12;
    in.twipsPorPixelY = 12;
    in.modoArchivo = 1;
    in.hayImagen = true;
    const StatusLayout l = ComputeStatusBar(in, nada);
    ASSERT_EQ(l.separadores.size(), 2u);
    EXPECT_FLOAT_EQ(l.separadores[0], 177 * 12);
    EXPECT_FLOAT_EQ(l.paneles[1].xTexto, 205 * 12);
    EXPECT_FLOAT_EQ(l.yTexto, 4 * 12);
}

TEST_F(StatusBarLayout, TextsAreCutToTheirPanel)
{
    // Every character 10 pixels wide (150 twips): the 150-pixel name panel holds 15.
    auto medida = [](const QString &s) { return 150.0f * static_cast<float>(s.size()); };
    StatusInputs in = base();
    in.modoArchivo = 1;
    in.nombreArchivo = QStringLiteral("a_very_long_file_name.jpg");
    in.hayImagen = true;
    in.zoom = 250;
    const StatusLayout l = ComputeStatusBar(in, medida);
    ASSERT_EQ(l.paneles.size(), 3u);
    // The name has 25 characters and 15 fit, so 12 are kept and the three dots take the rest. The
    // full name stays in texto.
    EXPECT_EQ(l.paneles[0].textoCortado, QStringLiteral("a_very_long_..."));
    EXPECT_EQ(l.paneles[0].texto, in.nombreArchivo);
    EXPECT_EQ(l.paneles[1].textoCortado, QStringLiteral("640 x 480"));
    EXPECT_EQ(l.paneles[2].textoCortado, QStringLiteral("250%"));
    // The separators do not move with the text.
    EXPECT_FLOAT_EQ(l.separadores[0], 177 * kT);
}

TEST_F(StatusBarLayout, NumberPanelsWidenForAWiderFontAndNamesAreStillCut)
{
    // A font of 7 pixels a character: wider than the one the fixed widths were drawn for.
    auto medida = [](const QString &s) { return 7 * kT * static_cast<float>(s.size()); };
    StatusInputs in = carpetaConSeleccion();
    in.numItems = 12345;
    // 27 characters at 7 pixels need 189, well over the item panel's 100.
    in.textoItem = [](int32_t) { return QStringLiteral("a_rather_long_item_name.png"); };
    in.anchoImagen = 6000 * kT;
    in.altoImagen = 4000 * kT;
    in.selX = 1500 * kT;
    in.selY = 908 * kT;
    in.selAncho = 2088 * kT;
    in.selAlto = 1500 * kT;
    const StatusLayout l = ComputeStatusBar(in, medida);
    ASSERT_EQ(l.paneles.size(), 6u);
    // These are the panels with numbers: count, size, zoom and selection. A cut number would be
    // misleading, so they widen; 0 and 2 hold names and may be cut.
    for (size_t k : {1u, 3u, 4u, 5u})
        EXPECT_EQ(l.paneles[k].textoCortado, l.paneles[k].texto) << k;
    EXPECT_EQ(l.paneles[5].textoCortado, QStringLiteral("1,500, 908  2,088 x 1,500"));
    // The width comes from the longest text the panel may have to hold, not from the present one,
    // so the panels do not shift as the numbers change.
    EXPECT_FLOAT_EQ(l.paneles[5].ancho, medida(LongestTexts().selection));
    EXPECT_FLOAT_EQ(l.paneles[3].ancho, medida(LongestTexts().size));
    // Names keep their widths and are cut.
    EXPECT_FLOAT_EQ(l.paneles[2].ancho, 100 * kT);
    EXPECT_NE(l.paneles[2].textoCortado, l.paneles[2].texto);
    // Each separator follows its panel's width.
    EXPECT_FLOAT_EQ(l.separadores[3], l.paneles[3].xTexto + l.paneles[3].ancho + 3 * kT);
    EXPECT_FLOAT_EQ(l.paneles[4].xIcono, l.separadores[3] + 7 * kT);
}

TEST_F(StatusBarLayout, TheLongestNumberTextsFitTheFixedWidthsInANarrowFont)
{
    // 4 pixels a character: every panel keeps the width it was drawn with.
    auto medida = [](const QString &s) { return 4 * kT * static_cast<float>(s.size()); };
    // The same separators as with a text width of zero: the longest texts fit, and a fixed width
    // is not reduced for a narrow font.
    EXPECT_EQ(enPixels(ComputeStatusBar(carpetaConSeleccion(), medida).separadores), (std::vector<float>{177, 286, 395, 526, 657}));
}

TEST_F(StatusBarLayout, PanelTexts)
{
    EXPECT_EQ(CountText(false, 1), QStringLiteral("1 image"));
    EXPECT_EQ(CountText(false, 0), QStringLiteral("0 images"));
    EXPECT_EQ(CountText(false, 1234), QStringLiteral("1,234 images"));
    EXPECT_EQ(CountText(true, 1234), QStringLiteral("Opening..."));
    EXPECT_EQ(ZoomPanelText(100), QStringLiteral("Original Size"));
    EXPECT_EQ(ZoomPanelText(90), QStringLiteral("90%"));
    EXPECT_EQ(ZoomPanelText(1000), QStringLiteral("1000%"));
    EXPECT_EQ(SizeText(12345 * kT, 2 * kT, kT, kT), QStringLiteral("12,345 x 2"));
    // Twips that are not whole pixels: both operands rounded, the quotient truncated.
    EXPECT_EQ(SizeText(22.5f, 44.0f, kT, kT), QStringLiteral("1 x 2"));
    EXPECT_EQ(SelectionText(5 * kT, 7 * kT, 10 * kT, 20 * kT, kT, kT), QStringLiteral("5, 7  10 x 20"));
}

TEST_F(StatusBarLayout, AScaleOfNoPixelNeverDividesByZero)
{
    // A scale of 0.2 rounds to 0 twips a pixel, which would then be the divisor. The answer is a
    // size of zero instead.
    EXPECT_EQ(SizeText(640, 480, 0.2f, 0.2f), QStringLiteral("0 x 0"));
}

} // namespace
