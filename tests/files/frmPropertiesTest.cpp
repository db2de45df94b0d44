// The Properties dialog: its rows for files of every kind, its keys, and File > Properties
// from every view; with the size and image-size texts it shows, by tables.
#include "tests/files/FileCommandsFixture.h"

#include "files/PropertiesText.h"
#include "files/frmProperties.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QFontMetricsF>
#include <QTest>

#include <climits>
#include <unistd.h>

namespace zt {
namespace {

// The kilobytes are size / 1024 cut to one decimal, not rounded: 1023 / 1024 is 0.999 and shows
// 0.9, where rounding would claim a full 1.0 KB. A negative size shows as 0.
TEST(PropertiesText, SizeIsGroupedAndTheKilobytesTruncated)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The INT64_MAX row needs exact arithmetic: as a double the value becomes 2^63, and dividing
    // by 1024 would give 9,007,199,254,740,992.0 instead of the expected 991.9 ending.
    const std::pair<int64_t, const char *> casos[] = {
            {1536, "1,536 bytes (1.5 KB)"},
            {1023, "1,023 bytes (0.9 KB)"},
            {0, "0 bytes (0.0 KB)"},
            {-1, "0 bytes (0.0 KB)"},
            {1048575, "1,048,575 bytes (1,023.9 KB)"},
            {5368709120LL, "5,368,709,120 bytes (5,242,880.0 KB)"}, // beyond 4 GB
            {INT64_MAX, "9,223,372,036,854,775,807 bytes (9,007,199,254,740,991.9 KB)"},
    };
    for (const auto &[n, texto] : casos)
        EXPECT_EQ(FileSizeText(n, en), QLatin1String(texto)) << n;
    // The locale changes the separators alone; "bytes" and "KB" stay as they are. 1536000 / 1024
    // is exactly 1500, so the decimal is a true zero.
    EXPECT_EQ(FileSizeText(1536000, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("1.536.000 bytes (1.500,0 KB)"));
}

// Each side is divided by its own twips per pixel: 9600 / 15 = 640 and 7200 / 15 = 480. At 12
// twips per pixel the same picture gives 800 x 600. Numbers are grouped, so 90000 / 15 reads
// 6,000.
TEST(PropertiesText, ImageSizeIsTwipsOverTwipsPerPixel)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(ImageSizeText(9600, 7200, 15, 15, en), QStringLiteral("640 x 480"));
    EXPECT_EQ(ImageSizeText(90000, 15, 15, 15, en), QStringLiteral("6,000 x 1"));
    EXPECT_EQ(ImageSizeText(9600, 7200, 12, 12, en), QStringLiteral("800 x 600"));
    // One unusable divisor is enough to give no text at all, even though the vertical 15 is fine.
    EXPECT_EQ(ImageSizeText(9600, 7200, 0.4f, 15, en), std::nullopt); // the divisor rounds to 0
}

class PropertiesTest : public FileCommandsTest {
protected:
    // One row as the user reads it: the property's name and its value, taken from the second and
    // third columns.
    struct Fila {
        QString nombre, valor;
    };
    // Reads the rows back through the list's 1-based collection. The item's own text is the first
    // column, which the dialog leaves empty, so SubItems(1) is the name and SubItems(2) the value.
    static std::vector<Fila> filas(const FrmProperties &d)
    {
        std::vector<Fila> out;
        const tk::ListItemCollection &items = d.lisLista.ListItems();
        for (int i = 1; i <= items.Count(); ++i) {
            // Checked here so that each test that reads rows also checks the blank first column.
            EXPECT_TRUE(items(i).Text().isEmpty());
            out.push_back({items(i).SubItems(1), items(i).SubItems(2)});
        }
        return out;
    }
    // File > Properties, expecting the dialog; its rows and the dialog itself go to `script`.
    void propiedades(std::function<void(FrmProperties &, const std::vector<Fila> &)> script)
    {
        // Registered before the click because the dialog is modal: the script has to run while the
        // click is still in progress. A failing ASSERT in `script` returns from that lambda alone,
        // so the Close click below still happens and the dialog is not left open.
        expectModal<FrmProperties>([script](FrmProperties &d) {
            script(d, filas(d));
            d.cmdCerrar_Click();
        });
        f->mnuFileProperties_Click();
        // Shows that the dialog really came up; without it a click that did nothing would skip the
        // script and pass.
        EXPECT_TRUE(unmetExpectations().isEmpty());
        EXPECT_FALSE(frmProperties.IsLoaded());
    }
};

TEST_F(PropertiesTest, SixRowsForAPhoto)
{
    makeFolder(1);
    const QString ruta = WritePicture(dir, QStringLiteral("IMG1.PNG"), 640, 480);
    const QDateTime cuando(QDate(2021, 7, 3), QTime(16, 5, 9));
    {
        // ReadWrite keeps the picture's bytes, where WriteOnly alone would truncate the file. The
        // time can be set only on an open file, and the block closes it before the program reads
        // it.
        QFile file(ruta);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(cuando, QFileDevice::FileModificationTime));
    }
    expectOpen(ruta);
    f->mnuFileOpenFile_Click();
    resetDialogs();
    // Kept to compare afterwards, since working out the dimensions loads a picture and must not
    // replace the one on view.
    const QImage mostrada = f->imaImagen.Picture();
    propiedades([&](FrmProperties &d, const std::vector<Fila> &r) {
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[0].nombre, QStringLiteral("File"));
        // The file on disk is IMG1.PNG; the dialog shows the name in its display case, while the
        // folder row keeps the path as it is.
        EXPECT_EQ(r[0].valor, QStringLiteral("Img1.png"));
        EXPECT_EQ(r[1].nombre, QStringLiteral("Folder"));
        EXPECT_EQ(r[1].valor, SacaCarpeta(ruta));
        EXPECT_EQ(r[2].nombre, QStringLiteral("Size"));
        // Built with the same function the dialog's text is compared to, in the default locale;
        // the wording itself is pinned by the table test above.
        EXPECT_EQ(r[2].valor, FileSizeText(QFileInfo(ruta).size()));
        EXPECT_EQ(r[3].nombre, QStringLiteral("Type"));
        EXPECT_EQ(r[3].valor, QStringLiteral("Png image"));
        EXPECT_EQ(r[4].nombre, QStringLiteral("Modified"));
        EXPECT_EQ(r[4].valor, tk::FormatGeneralDate(cuando));
        EXPECT_EQ(r[5].nombre, QStringLiteral("Width x height"));
        EXPECT_EQ(r[5].valor, QStringLiteral("640 x 480"));

        EXPECT_EQ(d.Caption(), QStringLiteral("Properties"));
        // Measures are in twips, 15 to the pixel here: 4560 x 2520 is 304 x 168 pixels.
        EXPECT_FLOAT_EQ(d.ScaleWidth(), 4560);
        EXPECT_FLOAT_EQ(d.ScaleHeight(), 2520);
        EXPECT_TRUE(d.KeyPreview());
        EXPECT_FLOAT_EQ(d.lisLista.Left(), 120);
        EXPECT_FLOAT_EQ(d.lisLista.Width(), 4335);
        EXPECT_EQ(d.lisLista.View(), tk::lvwReport);
        EXPECT_TRUE(d.lisLista.HideColumnHeaders());
        EXPECT_EQ(d.cmdCerrar.Caption(), QStringLiteral("Close"));
        EXPECT_TRUE(d.cmdCerrar.Cancel());
        EXPECT_FLOAT_EQ(d.cmdCerrar.Left(), 3600);
        EXPECT_FLOAT_EQ(d.cmdCerrar.Top(), 2040);
        EXPECT_EQ(d.lisLista.FontName(), QStringLiteral("Tahoma"));
        ASSERT_EQ(d.lisLista.ColumnHeaders().Count(), 3);
        // Zero width hides the empty first column, so the user sees two columns.
        EXPECT_FLOAT_EQ(d.lisLista.ColumnHeaders().Width(1), 0);
        const QFontMetricsF fm(d.lisLista.Font());
        float widest = 0, names = 0;
        // Measures the texts in the font the list really uses, which depends on the machine, and
        // turns pixels into twips.
        for (const Fila &fila : r) {
            widest = std::max(widest, float(fm.horizontalAdvance(fila.valor)) * 15);
            names = std::max(names, float(fm.horizontalAdvance(fila.nombre)) * 15);
        }
        // 90 pixels, or what the names need in the font Tahoma was replaced by.
        EXPECT_NEAR(d.lisLista.ColumnHeaders().Width(2), std::max(90.0f * 15, names + 12 * 15), 15);
        // The tolerance is one pixel. A widest value of 100.4 pixels gives 1506 + 300 = 1806
        // twips, which whole pixels keep as 1800.
        EXPECT_NEAR(d.lisLista.ColumnHeaders().Width(3), widest + 20 * 15, 15); // kept in whole pixels
        // Any busy pointer must be gone by the time the dialog is up.
        EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
    });
    // Learnt in the work control; the shown image is untouched.
    EXPECT_EQ(f->imaMain.Picture().size(), QSize(640, 480));
    EXPECT_EQ(f->imaImagen.Picture(), mostrada);
}

// The type row follows the extension and not the contents: plain text named .jpg is still a "Jpeg
// image", and an extension without a description of its own reads "raw file".
TEST_F(PropertiesTest, ANonImageShowsUnknowAndALargeFileItsFullSize)
{
    makeFolder(1);
    const QString texto = WriteText(dir, QStringLiteral("nota.jpg"), "not a picture");
    const QString grande = dir + QStringLiteral("/grande.raw");
    {
        QFile file(grande);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(5368709120LL)); // sparse: 5 GB of nothing
    }
    // Set before the folder is opened, so that grande.raw also gets a row that can be selected
    // below.
    SoloImagenes = false;
    openFolder();
    ModoVista = VistaImagen;
    const struct {
        QString ruta;
        const char *tipo;
        // 13 is the length of "not a picture". The other size does not fit in 32 bits, so a
        // narrowed size would show here.
        QString tamano;
    } casos[] = {{texto, "Jpeg image", FileSizeText(13)}, {grande, "raw file", FileSizeText(5368709120LL)}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(FindItemByName(f->lisLista, NamePart(c.ruta))));
        propiedades([&](FrmProperties &, const std::vector<Fila> &r) {
            // The dimensions row stays when they can't be found; its value changes, not the number
            // of rows.
            ASSERT_EQ(r.size(), 6u);
            EXPECT_EQ(r[2].valor, c.tamano);
            EXPECT_EQ(r[3].valor, QLatin1String(c.tipo));
            EXPECT_EQ(r[5].valor, QStringLiteral("(Unknow)"));
        });
    }
}

TEST_F(PropertiesTest, EveryViewShowsItsCurrentFile)
{
    for (Vista v : kAllViews) {
        SCOPED_TRACE(ViewName(v));
        open(v, 3, 3);
        propiedades([&](FrmProperties &, const std::vector<Fila> &r) {
            ASSERT_EQ(r.size(), 6u);
            EXPECT_EQ(r[0].valor, nombreFoto(3));
            EXPECT_EQ(r[5].valor, QStringLiteral("43 x 30"));
        });
        // The path the dialog worked on is left in ArchivoDialogo, whichever view the file came
        // from.
        EXPECT_EQ(ArchivoDialogo, foto(3));
        reinicia();
    }
}

TEST_F(PropertiesTest, AVanishedFileIsReportedAndNothingToActOnAsksNothing)
{
    open(Vista::Imagen, 2, 1);
    // Removed behind the program's back: the list still has the row, so the check has to be made
    // on disk when the command runs.
    QFile::remove(foto(1));
    expectMsgBox(QStringLiteral("Can't find file"), tk::vbOK);
    f->mnuListProperties_Click();
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Properties"));
    EXPECT_EQ(lastAsked()->style, tk::vbOKOnly + tk::vbExclamation);
    EXPECT_FALSE(frmProperties.IsLoaded());

    // Clears the message box recorded above, so that the empty record at the end speaks for the
    // two clicks below.
    resetDialogs();
    // Two ways of having no file: no selected row, then nothing open. Both clicks must return
    // without a dialog or a message.
    f->lisLista.setSelectedItem(nullptr);
    f->mnuFileProperties_Click();
    ModoArchivo = AbiertoNada;
    f->mnuFileProperties_Click();
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(PropertiesTest, KeysHelpAndClosing)
{
    open(Vista::ListaImagen, 1, 1);
    // F4 opens it; F1 there shows the "Properties" help topic; Enter closes it.
    bool visto = false;
    expectModal<FrmProperties>([&visto](FrmProperties &d) {
        visto = true;
        expectHelp();
        // The key goes in a variable because handlers may zero it to swallow the key; it is set
        // again before each call.
        int kc = tk::vbKeyF1;
        d.Form_KeyDown(kc, 0);
        const AskedDialog *ayuda = lastAsked();
        ASSERT_NE(ayuda, nullptr);
        EXPECT_EQ(ayuda->kind, AskedDialog::Help);
        EXPECT_EQ(ayuda->helpKey, QStringLiteral("Properties"));
        kc = tk::vbKeyF1;
        d.Form_KeyDown(kc, tk::vbShiftMask); // not with Shift
        for (int ka : {13, 27}) {
            d.Form_KeyPress(ka); // Enter's and Escape's characters swallowed
            EXPECT_EQ(ka, 0);
        }
        // This script has no Close click, so Enter itself must end the modal dialog.
        kc = tk::vbKeyReturn;
        d.Form_KeyDown(kc, 0);
    });
    QTest::keyClick(f->lisLista.widget(), Qt::Key_F4);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(frmProperties.IsLoaded());

    // The close box simply unloads it.
    expectModal<FrmProperties>([](FrmProperties &d) { EXPECT_TRUE(d.UnloadForm(tk::vbFormControlMenu)); });
    // UnloadForm returning true means that nothing in the form cancelled the closing.
    f->mnuFileProperties_Click();
    EXPECT_FALSE(frmProperties.IsLoaded());
    EXPECT_TRUE(unmetExpectations().isEmpty());
}

} // namespace
} // namespace zt
