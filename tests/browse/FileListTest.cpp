// The file list of the main window: the scan into sorted, folded items that keep the real
// names, the column width, the item click with its prompt and failures, and File > Close.
#include "browse/CargaImagen.h"
#include "browse/FolderListing.h"
#include "edit/modDeshacer.h"
#include "imaging/DecodeAhead.h"
#include "imaging/codecs/Codecs.h"
#include "tests/browse/BrowseFixtures.h"
#include "tests/shell/FrmMainFixture.h"
#include "tests/support/Dialogs.h"
#include "toolkit/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QWidget>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>

namespace {

// Puts the main window in the state of an open folder with the list in view and no item loaded.
// The mode variables are globals, so SetUp assigns them before each test; a test then writes files
// into dir and calls LlenaLista itself.
class FileListTest : public zt::FrmMainTest {
protected:
    void SetUp() override
    {
        FrmMainTest::SetUp();
        // Loading the window read the settings' defaults.
        AjustarSiempre = false;
        SoloImagenes = true;
        dir = zt::SandboxFolder("fotos");
        CarpetaActual = dir;
        ModoArchivo = AbiertoCarpeta;
        ModoVista = VistaListaImagen;
        f->ItemCargado = 0;
        f->ClicDesdeCodigo = false;
        f->Zoom = 100;
    }
    // What the user sees, in list order. Compared with tags(), which gives the real file names, it
    // shows where a name was folded for display.
    QStringList texts() const
    {
        QStringList l;
        for (int i = 1; i <= f->lisLista.ListItems().Count(); ++i)
            l << f->lisLista.ListItems()(i).Text();
        return l;
    }
    QStringList tags() const
    {
        QStringList l;
        for (int i = 1; i <= f->lisLista.ListItems().Count(); ++i)
            l << f->lisLista.ListItems()(i).Tag();
        return l;
    }
    // Selects before calling the handler, as a real click does. The handler goes by the selection
    // and not just by its argument, as NothingSelectedClearsTheLoadedItem shows.
    void click(int i)
    {
        f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(i));
        if (tk::ListItem *it = f->lisLista.SelectedItem())
            f->lisLista_ItemClick(*it);
    }
    QString dir;
};

TEST_F(FileListTest, ScanListsImagesSortedIgnoringCaseWithFoldedNames)
{
    zt::WriteText(dir, "b.png");
    zt::WriteText(dir, "PHOTO.JPG");
    zt::WriteText(dir, "a.gif");
    zt::WriteText(dir, "Zeta.bmp");
    zt::WriteText(dir, "notes.txt");
    zt::WriteText(dir, ".hidden.png");
    QDir(dir).mkdir("sub");

    // A leftover loaded index, so that the 0 expected below proves the scan resets it.
    f->ItemCargado = 3;
    f->LlenaLista();
    // A name all in capitals is folded, PHOTO.JPG to Photo.jpg, while Zeta.bmp stays as it is. The
    // dot file is listed; the text file and the subfolder are not.
    EXPECT_EQ(texts(), (QStringList{".hidden.png", "a.gif", "b.png", "Photo.jpg", "Zeta.bmp"}));
    EXPECT_EQ(tags(), (QStringList{".hidden.png", "a.gif", "b.png", "PHOTO.JPG", "Zeta.bmp"}));
    EXPECT_EQ(f->ItemCargado, 0);
    EXPECT_EQ(f->lisLista.SelectedItem(), nullptr);
    EXPECT_TRUE(f->lisLista.HideColumnHeaders());
    EXPECT_EQ(f->lisLista.ColumnHeaders().Count(), 1);
    EXPECT_EQ(f->lisLista.ColumnHeaders().Text(1), "File");

    SoloImagenes = false;
    f->LlenaLista();
    EXPECT_EQ(texts(), (QStringList{".hidden.png", "a.gif", "b.png", "notes.txt", "Photo.jpg", "Zeta.bmp"}));
}

// Needs a file system that tells case apart, otherwise the second write of each pair would replace
// the first. Folding makes two texts equal, so only the tags still tell PHOTO.JPG from Photo.jpg.
TEST_F(FileListTest, NamesDifferingOnlyInCaseAreTwoItems)
{
    zt::WriteText(dir, "a.png");
    zt::WriteText(dir, "A.png");
    zt::WriteText(dir, "PHOTO.JPG");
    zt::WriteText(dir, "Photo.jpg");
    f->LlenaLista();
    EXPECT_EQ(texts(), (QStringList{"A.png", "a.png", "Photo.jpg", "Photo.jpg"}));
    EXPECT_EQ(tags(), (QStringList{"A.png", "a.png", "PHOTO.JPG", "Photo.jpg"}));
}

TEST_F(FileListTest, AMissingFolderLeavesTheListEmpty)
{
    zt::WriteText(dir, "a.png");
    f->LlenaLista();
    ASSERT_EQ(f->lisLista.ListItems().Count(), 1);
    CarpetaActual = dir + "/gone";
    f->LlenaLista();
    EXPECT_EQ(f->lisLista.ListItems().Count(), 0);
    // With no text to measure only the margin is left: 20 pixels of 15 twips, give or take one
    // pixel.
    EXPECT_NEAR(f->lisLista.ColumnHeaders().Width(1), 20 * 15, 15);
}

TEST_F(FileListTest, TheColumnFitsTheWidestTextPlusTwentyPixels)
{
    // Many narrow letters against few wide ones, so the longest name need not be the widest, plus
    // accented and Japanese characters that a count of bytes would misjudge.
    const QStringList names = {"iiiiiiiiiiiiiiiiiiii.png", "WWWWWWWW.png", "a.png", "Ünïcödé.png", "日本語の写真.png"};
    for (const QString &n : names)
        zt::WriteText(dir, n);
    f->LlenaLista();
    const QFontMetricsF fm(f->Font());
    qreal widest = 0;
    for (const QString &t : texts())
        widest = std::max(widest, fm.horizontalAdvance(t));
    // Measured as the original did, without kerning: never narrower than the drawn text,
    // a few pixels wider at most.
    const auto fits = [&](qreal textWidth) {
        const float w = f->lisLista.ColumnHeaders().Width(1);
        // 300 twips are the 20 pixels of margin. The lower bound gives way by one pixel for
        // rounding, the upper one by four.
        EXPECT_GE(w, textWidth * 15 + 300 - 15);
        EXPECT_LE(w, textWidth * 15 + 300 + 4 * 15);
    };
    fits(widest);

    // A new name for the selected item counts instead of its text.
    const QString longName = QString(60, u'M') + ".png";
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(1));
    f->AjustaColumna(longName);
    fits(fm.horizontalAdvance(longName));
    // Without a selection the new name has no item to stand for.
    f->lisLista.setSelectedItem(nullptr);
    f->AjustaColumna(longName);
    fits(widest);
}

// The folder named on the command line is read ahead while the program starts; the list's
// first fill takes that listing only for the same folder, unchanged since.
class ReadAheadTest : public FileListTest {
protected:
    void SetUp() override
    {
        FileListTest::SetUp();
        for (const char *n : {"b.png", "PHOTO.JPG", "a.gif", "notes.txt", "Zeta.bmp"})
            zt::WriteText(dir, n);
        age(dir);
    }
    // Last changed a minute ago, as a folder a user opens was written some time before.
    static void age(const QString &folder)
    {
        timespec when[2];
        ::clock_gettime(CLOCK_REALTIME, &when[0]);
        when[0].tv_sec -= 60;
        when[1] = when[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), when, 0), 0);
    }
    // What the list holds when the folder is read when filled.
    std::pair<QStringList, QStringList> readNow()
    {
        f->LlenaLista();
        EXPECT_FALSE(LastListingWasReadAhead());
        return {texts(), tags()};
    }
};

TEST_F(ReadAheadTest, AnUnchangedFolderIsListedFromTheReadAheadAsItWouldBeReadNow)
{
    for (const bool soloImagenes : {true, false}) {
        SCOPED_TRACE(soloImagenes);
        SoloImagenes = soloImagenes;
        ReadFolderAhead(dir);
        WaitFolderReadAhead();
        f->LlenaLista();
        EXPECT_TRUE(LastListingWasReadAhead());
        const QStringList aheadTexts = texts(), aheadTags = tags();
        // Taken once: the next fill reads the folder again.
        const auto [nowTexts, nowTags] = readNow();
        EXPECT_EQ(aheadTexts, nowTexts);
        EXPECT_EQ(aheadTags, nowTags);
        EXPECT_EQ(aheadTexts, soloImagenes ? QStringList({"a.gif", "b.png", "Photo.jpg", "Zeta.bmp"})
                                           : QStringList({"a.gif", "b.png", "notes.txt", "Photo.jpg", "Zeta.bmp"}));
        EXPECT_TRUE(f->lisLista.Sorted());
    }
}

TEST_F(ReadAheadTest, AChangeAfterTheReadAheadIsListed)
{
    const QString elsewhere = dir + "-before";
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"a file added", [&] { zt::WriteText(dir, "c.png"); }},
        {"a file removed", [&] { ASSERT_TRUE(QFile::remove(dir + "/b.png")); }},
        {"a file renamed", [&] { ASSERT_TRUE(QFile::rename(dir + "/a.gif", dir + "/z.gif")); }},
        {"the folder replaced by another of the same name and modification time",
         [&] {
             struct stat was {};
             ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &was), 0);
             ASSERT_TRUE(QDir().rename(dir, elsewhere));
             QDir().mkpath(dir);
             zt::WriteText(dir, "new.png");
             const timespec when[2] = {was.st_atim, was.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), when, 0), 0);
         }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        ReadFolderAhead(dir);
        WaitFolderReadAhead();
        change();
        f->LlenaLista();
        EXPECT_FALSE(LastListingWasReadAhead());
        const QStringList filled = texts();
        EXPECT_EQ(filled, readNow().first);
        age(dir);
    }
    EXPECT_EQ(texts(), QStringList({"new.png"}));
}

TEST_F(ReadAheadTest, AnotherFolderIsReadWhenFilled)
{
    const QString other = zt::SandboxFolder("other");
    zt::WriteText(other, "x.png");
    age(other);
    ReadFolderAhead(other);
    WaitFolderReadAhead();
    f->LlenaLista();
    EXPECT_FALSE(LastListingWasReadAhead());
    EXPECT_EQ(texts(), QStringList({"a.gif", "b.png", "Photo.jpg", "Zeta.bmp"}));
    // The listing of the other folder was let go.
    CarpetaActual = other;
    f->LlenaLista();
    EXPECT_FALSE(LastListingWasReadAhead());
    EXPECT_EQ(texts(), QStringList({"x.png"}));
}

TEST_F(ReadAheadTest, AFolderChangedJustBeforeItIsReadAheadIsReadAgain)
{
    // Changed within the file system clock's tick of the read, a later change could leave
    // its times as they were.
    zt::WriteText(dir, "c.png");
    ReadFolderAhead(dir);
    WaitFolderReadAhead();
    f->LlenaLista();
    EXPECT_FALSE(LastListingWasReadAhead());
    EXPECT_EQ(texts(), QStringList({"a.gif", "b.png", "c.png", "Photo.jpg", "Zeta.bmp"}));
}

TEST_F(ReadAheadTest, NoFolderIsNotReadAhead)
{
    ReadFolderAhead(dir + "/b.png");
    ReadFolderAhead(dir + "/gone");
    ReadFolderAhead(QString());
    WaitFolderReadAhead();
    f->LlenaLista();
    EXPECT_FALSE(LastListingWasReadAhead());
    EXPECT_EQ(f->lisLista.ListItems().Count(), 4);
}

// Adds three items to the folder: two pictures that differ in size and colour, so a test can tell
// which one is shown, and a C.png that cannot be decoded. The check on the texts guards the item
// numbers 1 to 3 that the tests click.
class ItemClickTest : public FileListTest {
protected:
    void SetUp() override
    {
        FileListTest::SetUp();
        zt::WritePicture(dir, "A.png", 8, 6);
        zt::WritePicture(dir, "B.PNG", 10, 4, "PNG", QColor(40, 90, 200));
        zt::WriteText(dir, "C.png", "not a picture");
        f->LlenaLista();
        ASSERT_EQ(texts(), (QStringList{"A.png", "B.png", "C.png"}));
    }
};

TEST_F(ItemClickTest, APickedItemIsLoadedAsTheBaseState)
{
    click(1);
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(f->ItemCargado, 1);
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 8 * 15);
    EXPECT_FLOAT_EQ(f->imaImagen.Height(), 6 * 15);
    // The loaded picture itself is the one entry in the undo history, so the count is 1 although
    // there is nothing to undo.
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_FALSE(PuedeDeshacer());
    EXPECT_EQ(Modificado, 0);

    // Listed as B.png, opened through its real name B.PNG.
    click(2);
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(f->ItemCargado, 2);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 10 * 15);
    EXPECT_EQ(f->imaImagen.Picture().pixel(0, 0), qRgb(40, 90, 200));
}

TEST_F(ItemClickTest, PickingTheShownItemAgainDoesNothing)
{
    click(1);
    Modificado = 1;
    click(1); // an unexpected save prompt would fail the test
    EXPECT_EQ(Modificado, 1);
    EXPECT_TRUE(zt::askedDialogs().empty());
}

TEST_F(ItemClickTest, CancelInThePromptReturnsTheSelectionToTheShownItem)
{
    click(1);
    Modificado = 1;
    zt::expectMsgBox("'A.png' has changed. Do you want to save changes?", tk::vbCancel);
    click(2);
    // click(2) had already moved the selection when the prompt came up, so after Cancel the
    // handler has to put it back on item 1.
    EXPECT_EQ(f->ItemCargado, 1);
    ASSERT_NE(f->lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(f->lisLista.SelectedItem()->Index(), 1);
    EXPECT_TRUE(HayImagen);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 8 * 15);

    // No answers the prompt and the other item loads.
    zt::expectMsgBox("'A.png' has changed. Do you want to save changes?", tk::vbNo);
    click(2);
    EXPECT_EQ(f->ItemCargado, 2);
    EXPECT_EQ(Modificado, 0);
}

// An item that failed to load still counts as the loaded one. That is why a second click on it is
// ignored even after the file has become readable, and why the selection has to go to another item
// first.
TEST_F(ItemClickTest, AFailedLoadShowsNothingAndPickingItAgainDoesNothing)
{
    click(1);
    click(3);
    EXPECT_FALSE(HayImagen);
    EXPECT_EQ(f->ItemCargado, 3);
    EXPECT_FALSE(f->imaImagen.Visible());
    EXPECT_EQ(f->Zoom, 100);
    EXPECT_EQ(CuentaDeshacer, 0);

    click(3);
    EXPECT_EQ(f->ItemCargado, 3);
    EXPECT_FALSE(HayImagen);

    // Once it can be read, picking another item and then it again loads it.
    zt::WritePicture(dir, "C.png", 5, 5);
    click(3);
    EXPECT_FALSE(HayImagen);
    click(1);
    click(3);
    EXPECT_TRUE(HayImagen);
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 5 * 15);
}

TEST_F(ItemClickTest, NothingSelectedClearsTheLoadedItem)
{
    click(2);
    f->lisLista.setSelectedItem(nullptr);
    tk::ListItem &any = f->lisLista.ListItems()(1);
    f->lisLista_ItemClick(any);
    EXPECT_EQ(f->ItemCargado, 0);
}

TEST_F(ItemClickTest, AClickFromCodeLoadsButDoesNotLayOut)
{
    f->Show();
    // With this flag set the picture is loaded but the image control stays hidden; the later click
    // without it lays the picture out and shows it.
    f->ClicDesdeCodigo = true;
    click(1);
    f->ClicDesdeCodigo = false;
    EXPECT_TRUE(HayImagen);
    EXPECT_FALSE(f->imaImagen.Visible());
    click(2);
    EXPECT_TRUE(f->imaImagen.Visible());
    f->Hide();
}

// Between two pictures the screen keeps the old one until the new one is in place: the
// pane is never painted while the image control is hidden.
TEST_F(ItemClickTest, ThePaneIsNeverPaintedBareBetweenTwoPictures)
{
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(const img::ImagingControl &ima) : ima_(ima) {}
        std::vector<bool> withPicture;

    protected:
        // Notes whether the image control was visible at each paint. Returning false lets the
        // event go on, so the pane still paints normally.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                withPicture.push_back(ima_.Visible());
            return false;
        }

    private:
        const img::ImagingControl &ima_;
    };
    f->Show();
    click(1);
    // Lets the paints of the first showing run before the filter is installed, so that only those
    // of the change from item 1 to item 2 are recorded.
    QCoreApplication::processEvents();
    PaintWatch watch(f->imaImagen);
    f->picFondo.clientWidget()->installEventFilter(&watch);
    click(2);
    QCoreApplication::processEvents();
    f->picFondo.clientWidget()->removeEventFilter(&watch);
    // Without a recorded paint the loop below would pass without having checked anything.
    ASSERT_FALSE(watch.withPicture.empty());
    for (bool shown : watch.withPicture)
        EXPECT_TRUE(shown);
    f->Hide();
}

TEST_F(ItemClickTest, ALoadedIndexBeyondTheListIsNeverRead)
{
    click(1);
    Modificado = 1;
    // The list shrank behind the loaded item's back.
    f->ItemCargado = 99;
    f->lisLista.setSelectedItem(f->lisLista.ListItems().Item(2));
    zt::expectMsgBox("'' has changed. Do you want to save changes?", tk::vbCancel);
    f->lisLista_ItemClick(f->lisLista.ListItems()(2));
    EXPECT_EQ(f->ItemCargado, 99);
    ASSERT_NE(f->lisLista.SelectedItem(), nullptr);
    EXPECT_EQ(f->lisLista.SelectedItem()->Index(), 2);
}

TEST_F(ItemClickTest, AlwaysFitOpensAtTheFitPercentage)
{
    AjustarSiempre = true;
    click(1);
    EXPECT_EQ(f->Zoom, f->CalculaZoomAjuste());
    // The natural width of 8 x 15 = 120 twips scaled by the percentage; at a zoom of 200 it would
    // be 240.
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 8 * 15 * f->Zoom / 100.0f);
}

TEST_F(ItemClickTest, CloseReturnsToNothingOpenAndKeepsTheList)
{
    click(1);
    f->mnuFileClose_Click();
    EXPECT_EQ(ModoArchivo, AbiertoNada);
    EXPECT_EQ(ModoVista, VistaImagen);
    EXPECT_TRUE(CarpetaActual.isEmpty());
    EXPECT_TRUE(ArchivoActual.isEmpty());
    EXPECT_FALSE(HayImagen);
    EXPECT_FALSE(f->imaImagen.Visible());
    EXPECT_EQ(CuentaDeshacer, 0);
    EXPECT_EQ(f->lisLista.ListItems().Count(), 3);
    EXPECT_EQ(f->ItemCargado, 1);

    // With nothing open Close does nothing, asks nothing.
    Modificado = 1;
    f->mnuFileClose_Click();
    EXPECT_TRUE(zt::askedDialogs().empty());
}

TEST_F(ItemClickTest, CloseWithEditsAsksFirst)
{
    click(1);
    Modificado = 1;
    zt::expectMsgBox("'A.png' has changed. Do you want to save changes?", tk::vbCancel);
    f->mnuFileClose_Click();
    EXPECT_EQ(ModoArchivo, AbiertoCarpeta);
    EXPECT_TRUE(HayImagen);
}

// The neighbours of the shown item are decoded ahead; a click shows what the file holds
// all the same.
class LookAheadTest : public FileListTest {
protected:
    void SetUp() override
    {
        FileListTest::SetUp();
        // Each picture gets its own width, 11 to 14 pixels, and its own colour, so the number of
        // bytes held tells which ones were decoded. The files are aged because one changed just
        // before it is read is never taken from the look-ahead.
        for (int i = 1; i <= 4; ++i)
            zt::AgeFile(zt::WritePicture(dir, QStringLiteral("P%1.bmp").arg(i), 10 + i, 8, "BMP", colour(i)));
        f->LlenaLista();
    }
    void TearDown() override
    {
        // The decoded pictures belong to no window and would still be held in the next test.
        img::DecodeAhead::Clear();
        FileListTest::TearDown();
    }
    static QColor colour(int i) { return QColor::fromHsv(i * 60, 200, 220); }
    // Four bytes a pixel and 8 rows: picture 1 takes 11 x 8 x 4 = 352 bytes, picture 4 takes 448.
    static qint64 bytes(int i) { return qint64(10 + i) * 8 * 4; }
    QRgb shown() const { return f->imaImagen.Picture().pixel(0, 0); }
};

TEST_F(LookAheadTest, TheNeighboursOfTheShownItemAreReadyForTheNextClick)
{
    click(2);
    // Decoding runs in the background, so the amount held is only certain once it is idle. Here it
    // is 416 + 352 = 768 bytes for pictures 3 and 1.
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), bytes(3) + bytes(1));
    click(3);
    EXPECT_EQ(shown(), colour(3).rgb());
    EXPECT_FLOAT_EQ(f->imaImagen.Width(), 13 * 15);
    EXPECT_EQ(CuentaDeshacer, 1);
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), bytes(4) + bytes(2));
    // At the end of the list only the one before is wanted.
    click(4);
    img::DecodeAhead::WaitIdle();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), bytes(3));
}

TEST_F(LookAheadTest, AFileChangedAfterItWasDecodedAheadShowsItsNewContent)
{
    click(1);
    img::DecodeAhead::WaitIdle();
    ASSERT_EQ(img::DecodeAhead::HeldBytes(), bytes(2));
    const QString p2 = dir + QStringLiteral("/P2.bmp");
    // The new picture has the old one's 12 x 8 pixels, so the size cannot give the change away.
    // Aged by 30 seconds instead of 60, it differs in its time yet is not too recent to be used.
    zt::WritePicture(dir, QStringLiteral("P2.bmp"), 12, 8, "BMP", Qt::black);
    zt::AgeFile(p2, 30);
    click(2);
    EXPECT_EQ(shown(), qRgb(0, 0, 0));
}

TEST_F(LookAheadTest, ListingAFolderOrClosingDropsWhatWasDecodedAhead)
{
    click(1);
    img::DecodeAhead::WaitIdle();
    ASSERT_GT(img::DecodeAhead::HeldBytes(), 0);
    f->LlenaLista();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
    // Listing the folder set the loaded item back to 0, so this click on the same item loads it
    // again and starts a new look-ahead for the close to drop.
    click(1);
    img::DecodeAhead::WaitIdle();
    ASSERT_GT(img::DecodeAhead::HeldBytes(), 0);
    f->mnuFileClose_Click();
    EXPECT_EQ(img::DecodeAhead::HeldBytes(), 0);
}

// Beside the list with Always Fit, a neighbour is held as the reduced level it is shown from:
// a click shows that level at once, and the picture itself follows from the background.
class LevelAheadTest : public FileListTest {
protected:
    static constexpr int kW = 1200, kH = 900;  // shown below 50 % in the test window
    void SetUp() override
    {
        FileListTest::SetUp();
        AjustarSiempre = true;
        for (int i = 1; i <= 3; ++i) {
            QImage im(kW, kH, QImage::Format_ARGB32);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    im.setPixel(x, y, qRgb((x * i + y) % 256, (x ^ (y * i)) % 256, (y * 3 + x / (i + 1)) % 256));
            const QString path = dir + QStringLiteral("/P%1.jpg").arg(i);
            ASSERT_TRUE(img::SaveImageFile(im, path, img::SaveFormat::Jpg, img::SaveOptions()));
            zt::AgeFile(path);
        }
        f->LlenaLista();
    }
    void TearDown() override
    {
        img::SetMaxDecodedBytes(limit_);
        img::DecodeAhead::Clear();
        FileListTest::TearDown();
    }
    QImage decoded(int i) const
    {
        std::optional<img::FileStamp> stamp;
        return img::ReadImageFile(dir + QStringLiteral("/P%1.jpg").arg(i), QSize(), stamp).loaded.image;
    }
    // What the window shows of the picture.
    QImage screen() const
    {
        QWidget *w = f->imaImagen.widget();
        QImage out(w->size(), QImage::Format_RGB32);
        w->render(&out);
        return out;
    }
    qint64 limit_ = img::MaxDecodedBytes();
};

TEST_F(LevelAheadTest, AClickShowsTheHeldLevelAndAnEditGetsTheFullPixels)
{
    click(1);
    ASSERT_LT(f->Zoom, 50);
    img::DecodeAhead::WaitIdle();
    // The two neighbours' levels and files, far less than one picture.
    EXPECT_LT(img::DecodeAhead::HeldBytes(), qint64(kW) * kH * 4 / 2);
    click(2);
    ASSERT_TRUE(f->imaImagen.PicturePending());
    EXPECT_TRUE(HayImagen);
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(f->imaImagen.Tag(), TagTamano(kW * 15, kH * 15));
    EXPECT_EQ(f->imaImagen.BitsPerPixel(), 24);
    const QImage fromLevel = screen();
    EXPECT_TRUE(f->imaImagen.PicturePending());
    ASSERT_TRUE(f->imaImagen.WaitForPicture());
    // The screen the picture itself gives is the one the level gave.
    EXPECT_TRUE(screen() == fromLevel);

    // An edit right after a switch works on the full pixels, and Undo brings them back.
    img::DecodeAhead::WaitIdle();
    click(3);
    ASSERT_TRUE(f->imaImagen.PicturePending());
    f->mnuColorsNegative_Click();
    EXPECT_FALSE(f->imaImagen.PicturePending());
    QImage negated = decoded(3);
    negated.invertPixels();
    EXPECT_TRUE(f->imaImagen.Picture().convertToFormat(QImage::Format_RGB32) == negated.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Modificado, 1);
    ASSERT_TRUE(PuedeDeshacer());
    f->mnuEditUndo_Click();
    EXPECT_TRUE(f->imaImagen.Picture() == decoded(3));

    // A zoom past what the level covers draws from the picture itself.
    Modificado = 0;
    img::DecodeAhead::WaitIdle();
    click(2);
    ASSERT_TRUE(f->imaImagen.PicturePending());
    f->AplicaZoom(100, FrmMain::ZoomHint::Cambiado);
    (void)screen();
    EXPECT_FALSE(f->imaImagen.PicturePending());
    EXPECT_TRUE(f->imaImagen.Picture() == decoded(2));
}

TEST_F(LevelAheadTest, AFileChangedAfterItWasHeldIsReadAgain)
{
    click(1);
    img::DecodeAhead::WaitIdle();
    zt::WritePicture(dir, QStringLiteral("P2.jpg"), 300, 200, "BMP", Qt::black);
    zt::AgeFile(dir + QStringLiteral("/P2.jpg"), 30);
    click(2);
    EXPECT_FALSE(f->imaImagen.PicturePending());
    EXPECT_EQ(f->imaImagen.Picture().size(), QSize(300, 200));
    EXPECT_EQ(f->imaImagen.Picture().pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(LevelAheadTest, AFailedBackgroundDecodeEndsAsAFailedLoad)
{
    using State = std::tuple<bool, int32_t, bool, QString, int32_t, int32_t, bool, float>;
    auto state = [&] {
        return State{HayImagen, f->Zoom, f->imaImagen.Visible(), f->imaImagen.Tag(), CuentaDeshacer, Modificado,
                     f->imaImagen.Picture().isNull(), f->imaImagen.ZoomFactor()};
    };
    click(1);
    img::DecodeAhead::WaitIdle();
    // Item 2 is held as its level; its picture can no longer be decoded.
    img::SetMaxDecodedBytes(qint64(kW) * kH * 4 - 1);
    click(2);
    ASSERT_TRUE(f->imaImagen.PicturePending());
    img::DecodeAhead::WaitIdle();
    f->mnuColorsNegative_Click();
    QCoreApplication::processEvents();
    const State late = state();
    // Item 3 is now held as a failed decode: its click fails as a load fails.
    img::DecodeAhead::WaitIdle();
    click(3);
    ASSERT_FALSE(f->imaImagen.PicturePending());
    QCoreApplication::processEvents();
    const State failed = state();
    EXPECT_FALSE(std::get<0>(failed));
    EXPECT_EQ(late, failed);
    EXPECT_FALSE(PuedeDeshacer());
}

} // namespace
