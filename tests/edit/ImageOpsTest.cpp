// The Colors and Image commands without values and Red Eye Removal, driven through the
// main window's handlers, and the frame they share.
#include "tests/edit/EditFixture.h"
#include "tests/edit/EditRefusals.h"
#include "tests/support/ImageDiff.h"

#include "browse/CargaImagen.h"
#include "edit/ImageCommand.h"
#include "edit/modDeshacer.h"
#include "imaging/codecs/CodecSupport.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"

#include <QImage>

#include <functional>
#include <string>

namespace zt {
namespace {

// One row of the command table. The tests loop over the rows, show a fresh picture, call the
// handler and use the label to check the undo state and the captions.
struct Command {
    const char *name;
    Handler handler;
    QString label;
    // True for the colour depths and Gray Scale, which work on the whole image even when there is
    // a selection.
    bool removesSelection;
    // Where false, the selection test checks that the outside is untouched but does not ask for a
    // change inside.
    bool mine;  // built here; the filters' operations come with the filters
};

// Built on the first call and shared from then on, so callers get a const reference and must copy
// the table to extend it. Red Eye Removal is not in it because it needs a selection, while these
// commands also run without one.
const std::vector<Command> &DirectCommands()
{
    static const std::vector<Command> commands = {
        {"1 bit", [](FrmMain &m) { m.mnuColorsColorDepth1Bit_Click(); }, QStringLiteral("Color Depth"), true, true},
        {"4 bits", [](FrmMain &m) { m.mnuColorsColorDepth4Bits_Click(); }, QStringLiteral("Color Depth"), true, true},
        {"8 bits", [](FrmMain &m) { m.mnuColorsColorDepth8Bits_Click(); }, QStringLiteral("Color Depth"), true, true},
        {"24 bits", [](FrmMain &m) { m.mnuColorsColorDepth24Bits_Click(); }, QStringLiteral("Color Depth"), true, true},
        {"concave", [](FrmMain &m) { m.mnuColorsConcaveParabolic_Click(); }, QStringLiteral("Concave Parabolic"), false, true},
        {"convex", [](FrmMain &m) { m.mnuColorsConvexParabolic_Click(); }, QStringLiteral("Convex Parabolic"), false, true},
        {"equalize", [](FrmMain &m) { m.mnuColorsEqualize_Click(); }, QStringLiteral("Equalize"), false, true},
        {"grey", [](FrmMain &m) { m.mnuColorsGrayScale_Click(); }, QStringLiteral("Gray Scale"), true, true},
        {"negative", [](FrmMain &m) { m.mnuColorsNegative_Click(); }, QStringLiteral("Negative"), false, true},
        {"flip", [](FrmMain &m) { m.mnuImageFlip_Click(); }, QStringLiteral("Flip"), false, true},
        {"mirror", [](FrmMain &m) { m.mnuImageMirror_Click(); }, QStringLiteral("Mirror"), false, true},
        {"blur", [](FrmMain &m) { m.mnuImageFiltersBlur_Click(); }, QStringLiteral("Blur"), false, false},
        {"diffuse", [](FrmMain &m) { m.mnuImageFiltersDiffuse_Click(); }, QStringLiteral("Diffuse"), false, false},
        {"dilate", [](FrmMain &m) { m.mnuImageFiltersDilate_Click(); }, QStringLiteral("Dilate"), false, false},
        {"erode", [](FrmMain &m) { m.mnuImageFiltersErode_Click(); }, QStringLiteral("Erode"), false, false},
        {"median", [](FrmMain &m) { m.mnuImageFiltersMedian_Click(); }, QStringLiteral("Median"), false, false},
    };
    return commands;
}

// Expected result of Negative on a part of the picture. The area must lie inside the image, as
// pixel() and setPixel() take valid coordinates only.
QImage Negated(const QImage &im, const QRect &area)
{
    QImage out = im;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. For 40 x 30 at
    // the origin they are 29 and 39.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            out.setPixel(x, y, out.pixel(x, y) ^ 0x00FFFFFFu);
    // The mask flips red, green and blue and leaves alpha: (200, 40, 50) becomes (55, 215, 205).
    // Negating twice gives the first picture back.
    return out;
}

class ImageOps : public EditTest {
protected:
    void run(const Handler &h) { h(*f); }
};

TEST_F(ImageOps, EveryCommandIsRefusedSilentlyWhereEditingDoesNotApply)
{
    // A copy, so that Red Eye Removal can join for this test without changing the shared table.
    std::vector<Command> all = DirectCommands();
    all.push_back({"red eye", [](FrmMain &m) { m.mnuColorsRedEye_Click(); }, QStringLiteral("Red Eye Removal"), false, true});
    for (const Command &c : all) {
        for (const EditRefusal &k : kEditRefusals) {
            SCOPED_TRACE(std::string(c.name) + " " + k.archivo);
            k.apply();
            // With a selection in place, a refused command must keep it even if it would normally
            // remove it.
            select(2, 3, 10, 8);
            // The crosshair is neither the hourglass of a running command nor the default left at
            // its end, so a handler that touches the pointer is noticed.
            tk::Screen::setMousePointer(tk::vbCrosshair);
            run(c.handler);
            EXPECT_EQ(shown(), original);
            EXPECT_TRUE(HaySeleccion);
            // Nothing is reset between the cases, as a refusal must leave picture, stack and
            // counter as they were.
            EXPECT_EQ(CuentaDeshacer, 1);
            EXPECT_EQ(Modificado, 0);
            EXPECT_EQ(tk::Screen::MousePointer(), tk::vbCrosshair);
        }
    }
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(ImageOps, EachCommandChangesTheWholeImageAndUndoBringsItBack)
{
    for (const Command &c : DirectCommands()) {
        SCOPED_TRACE(c.name);
        // Starts the stack afresh for each command and stores the shown picture in original, which
        // the undo must bring back.
        show(TestPicture(40, 30));
        run(c.handler);
        // Size alone is compared, because 24 bits leaves the pixels of this picture unchanged.
        EXPECT_EQ(shown().size(), original.size());
        expectOneEdit(c.label);
        f->mnuEditUndo_Click();
        EXPECT_EQ(shown(), original);
        EXPECT_EQ(f->mnuEditRedo.Caption(), QStringLiteral("&Redo ") + c.label);
    }
}

TEST_F(ImageOps, TheCommandsGiveTheirOperationsResults)
{
    const QRect whole(0, 0, 40, 30);
    f->mnuColorsNegative_Click();
    EXPECT_EQ(shown(), Negated(original, whole));

    show(TestPicture(40, 30));
    f->mnuImageFlip_Click();
    // QImage's mirrored() takes horizontal, then vertical: Flip swaps top and bottom, Mirror swaps
    // left and right.
    EXPECT_EQ(shown(), original.mirrored(false, true));

    show(TestPicture(40, 30));
    f->mnuImageMirror_Click();
    EXPECT_EQ(shown(), original.mirrored(true, false));

    show(TestPicture(40, 30));
    f->mnuColorsGrayScale_Click();
    const int grey = img::codec::Gray(original.pixel(5, 5));
    // One grey value goes into all three channels, computed from the pixel before the command.
    EXPECT_EQ(shown().pixel(5, 5), qRgb(grey, grey, grey));
    EXPECT_EQ(f->imaImagen.BitsPerPixel(), 8);

    show(TestPicture(40, 30));
    f->mnuColorsColorDepth1Bit_Click();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb c = shown().pixel(x, y);
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 1200 of
            // them.
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
        }

    // True Color changes nothing visible and still records its state.
    show(TestPicture(40, 30));
    f->mnuColorsColorDepth24Bits_Click();
    EXPECT_EQ(shown(), original);
    expectOneEdit(QStringLiteral("Color Depth"));

    show(TestPicture(40, 30));
    f->mnuColorsConvexParabolic_Click();
    const QRgb before = original.pixel(5, 5), after = shown().pixel(5, 5);
    // Convex must darken the red of this pixel and concave must lighten it; the exact curve is not
    // checked.
    EXPECT_LT(qRed(after), qRed(before));
    show(TestPicture(40, 30));
    f->mnuColorsConcaveParabolic_Click();
    EXPECT_GT(qRed(shown().pixel(5, 5)), qRed(before));
}

TEST_F(ImageOps, WithASelectionTheCommandsChangeOnlyItAndItStays)
{
    // Across two quarters and the checker's squares.
    const QRect sel(10, 8, 20, 14);
    for (const Command &c : DirectCommands()) {
        // These commands have their own test, as for them the outside of the selection does
        // change.
        if (c.removesSelection)
            continue;
        SCOPED_TRACE(c.name);
        show(TestPicture(40, 30));
        select(sel.x(), sel.y(), sel.width(), sel.height());
        run(c.handler);
        // The last argument picks the side of sel to count: false for the pixels outside, true for
        // those inside.
        EXPECT_EQ(Differences(shown(), original, sel, false), 0);
        if (c.mine) {
            EXPECT_GT(Differences(shown(), original, sel, true), 0);
        }
        EXPECT_TRUE(HaySeleccion);
        // The selection's twips come back as pixels, 150 to 10 and 300 to 20, and the area stays
        // set after the command.
        EXPECT_EQ(f->imaImagen.engine().processArea(), sel);
        expectOneEdit(c.label);
    }
    show(TestPicture(40, 30));
    select(sel.x(), sel.y(), sel.width(), sel.height());
    f->mnuColorsNegative_Click();
    EXPECT_EQ(shown(), Negated(original, sel));
}

TEST_F(ImageOps, ColorDepthAndGrayScaleRemoveTheSelectionAndChangeTheWholeImage)
{
    // 24 bits is left out: it changes no pixel, so the count of differences below would be zero.
    const Handler handlers[] = {[](FrmMain &m) { m.mnuColorsGrayScale_Click(); }, [](FrmMain &m) { m.mnuColorsColorDepth1Bit_Click(); },
                                [](FrmMain &m) { m.mnuColorsColorDepth4Bits_Click(); }, [](FrmMain &m) { m.mnuColorsColorDepth8Bits_Click(); }};
    const QRect sel(4, 5, 12, 9);
    for (const Handler &h : handlers) {
        // A picture with many colours makes sure that even 8 bits has to change pixels outside the
        // selection.
        show(ManyColours(40, 30));
        select(sel.x(), sel.y(), sel.width(), sel.height());
        run(h);
        EXPECT_FALSE(HaySeleccion);
        EXPECT_FALSE(f->shaSel.Visible());
        EXPECT_GT(Differences(shown(), original, sel, false), 0);
        // The processing area must be the whole image again, not the removed selection.
        EXPECT_EQ(f->imaImagen.engine().processArea(), QRect(0, 0, 40, 30));
    }
}

TEST_F(ImageOps, AfterSelectNoneTheNextCommandChangesTheWholeImage)
{
    const QRect sel(4, 5, 12, 9);
    select(sel.x(), sel.y(), sel.width(), sel.height());
    f->mnuColorsNegative_Click();
    // The first Negative left the processing area on the selection. The next command must widen it
    // again, or it would change the old rectangle only.
    f->mnuEditSelectNone_Click();
    f->mnuColorsNegative_Click();
    // Negated twice inside the old selection, once everywhere else.
    EXPECT_EQ(shown(), Negated(Negated(original, sel), QRect(0, 0, 40, 30)));
    // The base state and one for each Negative; Select None records nothing.
    EXPECT_EQ(CuentaDeshacer, 3);
}

TEST_F(ImageOps, AFailedOperationStillRecordsItsStateAndRestoresThePointer)
{
    // A selection wholly past the picture leaves the operation nothing to change.
    select(50, 40, 5, 5);
    f->mnuColorsNegative_Click();
    // Columns 50 to 54 and rows 40 to 44 miss the 40 x 30 picture, so the operation reports an
    // error, yet the frame goes on to record the state.
    EXPECT_NE(f->imaImagen.LastError(), 0);
    EXPECT_EQ(shown(), original);
    expectOneEdit(QStringLiteral("Negative"));
    EXPECT_TRUE(askedDialogs().empty());
}

// The frame as the commands with values use it: the hourglass and the area are in place
// when the operation runs.
TEST_F(ImageOps, TheFrameSetsTheHourglassAndTheAreaBeforeTheOperation)
{
    struct TableCase {
        CommandArea area;
        QRect seen;
        bool selectionAfter;
    } casos[] = {
        {CommandArea::Selection, QRect(3, 4, 5, 6), true},
        {CommandArea::WholeImage, QRect(0, 0, 40, 30), false},
        {CommandArea::AsItIs, QRect(1, 1, 2, 2), true},
    };
    for (const TableCase &c : casos) {
        show(TestPicture(40, 30));
        select(3, 4, 5, 6);
        // An area unlike both the selection and the whole image: AsItIs must keep it, the other
        // two must replace it.
        f->imaImagen.ProcessArea(true, 1, 1, 2, 2);
        // Not a pointer the test expects, so the check fails if the operation is never called.
        int pointer = -1;
        QRect area;
        ApplyImageCommand(*f, c.area, QStringLiteral("Test"), [&](img::ImagingControl &ima) {
            pointer = tk::Screen::MousePointer();
            area = ima.engine().processArea();
        });
        EXPECT_EQ(pointer, tk::vbHourglass);
        EXPECT_EQ(area, c.seen);
        EXPECT_EQ(HaySeleccion, c.selectionAfter);
        expectOneEdit(QStringLiteral("Test"));
    }
}

// ---- Red Eye Removal

class RedEye : public ImageOps {
protected:
    QImage eyes()
    {
        // Row 0 tries the rule pixel by pixel: where red is greater than both green and blue, it
        // becomes their mean, with halves going to the even number. (200, 40, 50) gives (40 + 50)
        // / 2 = 45.
        QImage im(6, 2, QImage::Format_ARGB32);
        im.fill(qRgb(255, 255, 255));
        im.setPixel(0, 0, qRgb(200, 40, 50));
        im.setPixel(1, 0, qRgb(200, 41, 50));
        im.setPixel(2, 0, qRgb(200, 42, 51));
        im.setPixel(3, 0, qRgb(100, 100, 0));
        im.setPixel(4, 0, qRgb(90, 30, 90));
        // Red leads blue by just 1, which is enough: (0 + 254) / 2 = 127.
        im.setPixel(5, 0, qRgb(255, 0, 254));
        // Green is the strongest here, so the pixel must stay.
        im.setPixel(0, 1, qRgb(30, 200, 40));
        return im;
    }
};

TEST_F(RedEye, GivesTheWorkedColoursAndLeavesTheOthers)
{
    show(eyes());
    select(0, 0, 6, 2);
    f->mnuColorsRedEye_Click();
    const QImage out = shown();
    EXPECT_EQ(out.pixel(0, 0), qRgb(45, 40, 50));
    EXPECT_EQ(out.pixel(1, 0), qRgb(46, 41, 50));  // 45.5 to the even 46
    EXPECT_EQ(out.pixel(2, 0), qRgb(46, 42, 51));  // 46.5 to the even 46
    EXPECT_EQ(out.pixel(3, 0), qRgb(100, 100, 0)); // red equals green
    EXPECT_EQ(out.pixel(4, 0), qRgb(90, 30, 90));  // red equals blue
    EXPECT_EQ(out.pixel(5, 0), qRgb(127, 0, 254));
    EXPECT_EQ(out.pixel(0, 1), qRgb(30, 200, 40));
    EXPECT_EQ(out.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_TRUE(HaySeleccion);
    expectOneEdit(QStringLiteral("Red Eye Removal"));
    EXPECT_TRUE(askedDialogs().empty());
    f->mnuEditUndo_Click();
    EXPECT_EQ(shown(), original);
}

TEST_F(RedEye, AOnePixelSelectionVisitsExactlyOnePixel)
{
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(qRgb(200, 40, 50));
    show(red);
    // A width and height of 1 must not spill into column 4 or row 3, where the same red would
    // change too.
    select(3, 2, 1, 1);
    f->mnuColorsRedEye_Click();
    EXPECT_EQ(shown().pixel(3, 2), qRgb(45, 40, 50));
    EXPECT_EQ(Differences(shown(), original, QRect(3, 2, 1, 1), false), 0);
}

TEST_F(RedEye, WithoutASelectionItAsksForOneAndChangesNothing)
{
    show(eyes());
    // Set beforehand so that the default pointer at the end shows the command reset it, unlike the
    // silent refusals, which leave it alone.
    tk::Screen::setMousePointer(tk::vbHourglass);
    // The answer has to be queued before the handler runs, since the message comes up inside the
    // call.
    expectMsgBox(QStringLiteral("Select an area to apply red eye removal"), tk::vbOK);
    f->mnuColorsRedEye_Click();
    // ASSERT, because the next lines read through this pointer.
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->style, tk::vbInformation | tk::vbOKOnly);
    EXPECT_EQ(lastAsked()->title, QStringLiteral("Red Eye Removal"));
    EXPECT_EQ(shown(), original);
    EXPECT_EQ(CuentaDeshacer, 1);
    EXPECT_EQ(Modificado, 0);
    EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
}

TEST_F(RedEye, KeepsTheProcessingAreaAndSkipsWhatLiesPastThePicture)
{
    show(eyes());
    // An area that differs from the selection: this command reads the selection itself and must
    // leave the area as it finds it.
    f->imaImagen.ProcessArea(true, 1, 1, 2, 1);
    // Columns 1 to 9 and rows 0 to 4, of which the 6 x 2 picture has columns 1 to 5 and rows 0 and
    // 1.
    select(1, 0, 9, 5);
    f->mnuColorsRedEye_Click();
    EXPECT_EQ(f->imaImagen.engine().processArea(), QRect(1, 1, 2, 1));
    // Column 0 lies left of the selection, so its red stays, while columns 1 and 5 are corrected.
    EXPECT_EQ(shown().pixel(0, 0), qRgb(200, 40, 50));
    EXPECT_EQ(shown().pixel(1, 0), qRgb(46, 41, 50));
    EXPECT_EQ(shown().pixel(5, 0), qRgb(127, 0, 254));
    EXPECT_EQ(shown().size(), QSize(6, 2));
    expectOneEdit(QStringLiteral("Red Eye Removal"));
}

} // namespace
} // namespace zt
