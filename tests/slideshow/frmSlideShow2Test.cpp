// The player and its display, started from the set-up dialog and driven by calling its
// timer, key, mouse and pop-up handlers.
#include "tests/slideshow/SlideShowFixture.h"

#include "browse/CargaImagen.h"
#include "shell/modMain_interface.h"
#include "toolkit/Keys.h"

#include <QScreen>
#include <QWidget>

#include <set>

namespace zt {
namespace {

// Runs the player inside runShow, where a script calls the timer, key, mouse and menu handlers
// directly, so no test waits for real time. The first tick shows the first image; after that a
// show moves on by keys and presses in manual mode, or by counted ticks in automatic mode. Images
// alternate between two boxes, with IndiceBuffer naming the one in view, which starts at 1 with
// the first image. Sizes are in units of which 15 make a pixel, the factor held here.
constexpr float kT = 15;

using PlayerTest = SlideShowTest;

// Spells the play order from the first letter of each name, so the pictures of a test need
// different first letters.
QString Order(const FrmSlideShow2 &p)
{
    QString s;
    for (const QString &n : p.ListaImagenes)
        s += n.at(0);
    return s;
}

// Loading leaves both boxes visible but empty. The first tick fills box 1 and hides box 0, and
// from then on each step fills the hidden box and swaps the two.
TEST_F(PlayerTest, LoadShowsNothingAndTheFirstTickTheFirstImage)
{
    openFolderOf({"a.png", "b.png"});
    runShow([this](FrmSlideShow2 &p) {
        // The player covers the whole screen that the main window is on.
        EXPECT_EQ(p.window()->geometry(), f->window()->screen()->geometry());
        EXPECT_TRUE(p.PrimeraVez);
        EXPECT_TRUE(p.tmrPlay.TimerEnabled());
        EXPECT_EQ(p.tmrPlay.Interval(), 100);
        EXPECT_TRUE(p.picFondo[0].Visible());
        EXPECT_TRUE(p.picFondo[1].Visible());
        EXPECT_FALSE(p.imaImagen(0).Visible());
        EXPECT_FALSE(p.imaImagen(1).Visible());
        EXPECT_FALSE(p.picInfo.Visible());
        ticks(p, 1);
        EXPECT_FALSE(p.PrimeraVez);
        EXPECT_FALSE(p.tmrPlay.TimerEnabled()); // manual: off for the rest of the show
        EXPECT_EQ(p.IndiceBuffer, 1);
        EXPECT_TRUE(p.picFondo[1].Visible());
        EXPECT_FALSE(p.picFondo[0].Visible());
        EXPECT_TRUE(p.imaImagen(1).Visible());
        // The Tag holds the picture's own size: 100 x 50 pixels at 15 units each.
        EXPECT_EQ(p.imaImagen(1).Tag(), TagTamano(1500, 750));
        EXPECT_TRUE(p.picInfo.Visible());
        EXPECT_TRUE(p.tmrInfo.TimerEnabled());
        EXPECT_EQ(p.lblInfo.Caption(), QStringLiteral("Press [Esc] to exit"));
        // The next step uses the other box.
        key(p, tk::vbKeyPageDown);
        EXPECT_EQ(p.IndiceBuffer, 0);
        EXPECT_TRUE(p.picFondo[0].Visible());
        EXPECT_FALSE(p.picFondo[1].Visible());
        EXPECT_EQ(shownName(p), QStringLiteral("b.png"));
    });
}

// The list is turned so that the selected image comes first: with c selected, "cdeab". When the
// selected image is unchecked it has no place in the list, and the order starts at the top:
// "abde".
TEST_F(PlayerTest, PlaysFromTheSelectedCheckedImageRoundToTheTop)
{
    struct Case {
        int selected;
        const char *unchecked; // 1-based items unchecked
        bool repeat;
        const char *order;
    } cases[] = {{3, "", false, "cdeab"}, {3, "3", false, "abde"}, {4, "2", true, "deac"}, {0, "", false, "abcde"}};
    for (const Case &c : cases) {
        openFolderOf({"a.png", "b.png", "c.png", "d.png", "e.png"}, c.selected);
        FrmSlideShow &d = dialog();
        // Each character of the string is a digit naming one item, so '3' - '0' gives item 3.
        for (const char *u = c.unchecked; *u; ++u)
            d.lisLista.ListItems()(*u - '0').setChecked(false);
        d.chkOpcion[1].setValue(c.repeat ? tk::vbChecked : tk::vbUnchecked);
        runShow([&](FrmSlideShow2 &p) {
            EXPECT_EQ(Order(p), QString::fromLatin1(c.order)) << c.selected;
            ticks(p, 1);
            QString shown;
            const int n = int(strlen(c.order)) * (c.repeat ? 2 : 1);
            // The name is noted before the key is pressed, so the last image is counted even
            // though the step after it ends the show.
            for (int i = 0; i < n && !p.IsUnloaded(); ++i) {
                shown += shownName(p).at(0);
                key(p, tk::vbKeySpace);
            }
            // Without Repeat the step past the last image ends the show; with it the next
            // pass starts at the same image again.
            EXPECT_EQ(p.IsUnloaded(), !c.repeat) << c.selected;
            const QString once = QString::fromLatin1(c.order);
            EXPECT_EQ(shown, c.repeat ? once + once : once) << c.selected;
        });
        // The next case needs a new dialog, with its boxes checked again and its options reset.
        frmSlideShow.Unload();
    }
}

// With h unchecked there are seven images, shown in seven steps per pass. Sorting the letters
// shows that none is missing or repeated, whatever the order.
TEST_F(PlayerTest, RandomPlaysEachImageOncePerPassInANewOrder)
{
    openFolderOf({"a.png", "b.png", "c.png", "d.png", "e.png", "f.png", "g.png", "h.png"}, 5);
    FrmSlideShow &d = dialog();
    d.chkOpcion[0].setValue(tk::vbChecked);
    d.chkOpcion[1].setValue(tk::vbChecked);
    d.lisLista.ListItems()(8).setChecked(false);
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        // The fixture hands out the seeds 1, 2, 3 and so on, so the orders are the same on every
        // run and the check for four different ones cannot fail by chance.
        std::set<QString> orders;
        for (int pass = 0; pass < 4; ++pass) {
            QString shown;
            for (int i = 0; i < 7; ++i) {
                shown += shownName(p).at(0);
                // The seventh press passes the end of the list, and Repeat then deals the next
                // pass.
                key(p, tk::vbKeyPageDown);
            }
            QString sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, QStringLiteral("abcdefg")) << pass;
            orders.insert(shown);
        }
        EXPECT_EQ(orders.size(), 4u);
        // Back at the first image of a pass does nothing with Random.
        key(p, tk::vbKeyPageUp);
        // Without Random, Repeat would wrap from the first image to the last. Here the step back
        // is dropped, since a new order was dealt for this pass.
        EXPECT_EQ(p.ImagenActual, 0);
    });
}

// Shuffling a list of one must leave it as it is, and the unchecked a.png must not come back.
TEST_F(PlayerTest, ASingleImageWithRandomStaysPut)
{
    openFolderOf({"a.png", "b.png"});
    dialog().chkOpcion[0].setValue(tk::vbChecked);
    dialog().lisLista.ListItems()(1).setChecked(false);
    runShow([](FrmSlideShow2 &p) {
        EXPECT_EQ(Order(p), QStringLiteral("b"));
        EXPECT_EQ(p.NumImagenes, 1);
    });
}

TEST_F(PlayerTest, ManualKeys)
{
    // Positions count from 0. Page Up goes back, a plain Escape ends the show, and other keys such
    // as Right or A go forward. The rows with Shift or Ctrl show that a modifier makes the key do
    // nothing.
    struct Case {
        int code;
        int shift;
        bool repeat;
        int32_t from;
        int32_t after; // -1: the show ended
    } cases[] = {
        {tk::vbKeyPageUp, 0, false, 0, 0},   {tk::vbKeyPageUp, 0, true, 0, 2},
        {tk::vbKeyPageUp, 0, false, 2, 1},   {tk::vbKeyPageDown, 0, false, 0, 1},
        {tk::vbKeyRight, 0, false, 0, 1},    {tk::vbKeyA, 0, false, 1, 2},
        {tk::vbKeyPageDown, 0, false, 2, -1}, {tk::vbKeyPageDown, 0, true, 2, 0},
        {tk::vbKeyPageDown, tk::vbShiftMask, false, 0, 0}, {tk::vbKeyEscape, tk::vbCtrlMask, false, 0, 0},
        {tk::vbKeyEscape, 0, false, 1, -1},
    };
    for (const Case &c : cases) {
        openFolderOf({"a.png", "b.png", "c.png"});
        dialog().chkOpcion[1].setValue(c.repeat ? tk::vbChecked : tk::vbUnchecked);
        runShow([&](FrmSlideShow2 &p) {
            ticks(p, 1);
            // Walks forward to the starting image with the same key a user would press; no row
            // starts past the last image, so this loop cannot end the show.
            while (p.ImagenActual < c.from)
                key(p, tk::vbKeyPageDown);
            key(p, c.code, c.shift);
            if (c.after < 0) {
                EXPECT_TRUE(p.IsUnloaded()) << c.code;
            } else {
                ASSERT_FALSE(p.IsUnloaded()) << c.code;
                EXPECT_EQ(p.ImagenActual, c.after) << c.code << " shift " << c.shift;
                // The busy flag must be down again after a step, or the next key would be dropped.
                EXPECT_FALSE(p.Procesando);
            }
        });
        frmSlideShow.Unload();
    }
}

// A left press steps forward wherever it lands: on a box, on the image in it or on the form. Shift
// makes no difference here, unlike with keys.
TEST_F(PlayerTest, ManualMouseAndPopUp)
{
    openFolderOf({"a.png", "b.png", "c.png"});
    runShow([this](FrmSlideShow2 &p) {
        ticks(p, 1);
        p.picFondo_MouseDown(1, tk::vbLeftButton, tk::vbShiftMask, 10, 10);
        EXPECT_EQ(p.ImagenActual, 1);
        p.imaImagen_MouseDown(0, tk::vbLeftButton, 0, 10, 10);
        EXPECT_EQ(p.ImagenActual, 2);
        // The middle button does nothing.
        p.Form_MouseDown(tk::vbMiddleButton, 0, 10, 10);
        EXPECT_EQ(p.ImagenActual, 2);

        // Queued before the press, because the pop-up is shown and answered inside the mouse
        // handler.
        choosePopupItem(&f->mnuSlideShowManualPrevious);
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        ASSERT_FALSE(shownPopups().empty());
        EXPECT_EQ(shownPopups().back(), &f->mnuSlideShowManual);
        EXPECT_EQ(p.ImagenActual, 1);
        EXPECT_FALSE(p.Procesando);
        choosePopupItem(&f->mnuSlideShowManualNext);
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        EXPECT_EQ(p.ImagenActual, 2);
        // While a step is being handled, presses, keys, ticks and commands are dropped.
        p.Procesando = true;
        // With the flag set by hand, these three calls act like events that arrive in the middle
        // of a step; the image must not change.
        p.Form_MouseDown(tk::vbLeftButton, 0, 10, 10);
        key(p, tk::vbKeyPageUp);
        p.MenuManual(QStringLiteral("Previous"));
        EXPECT_EQ(p.ImagenActual, 2);
        // Lowered again by hand, as no real step is running that would do it; otherwise the Exit
        // at the end would not get through.
        p.Procesando = false;
        p.MenuManual(QStringLiteral("Pause")); // not a manual command
        EXPECT_EQ(p.ImagenActual, 2);
        // The captions are filled in with the key that does the same as the item.
        EXPECT_EQ(f->mnuSlideShowManualPrevious.Caption(), QStringLiteral("&Previous   [Page Up]"));
        EXPECT_EQ(f->mnuSlideShowManualNext.Caption(), QStringLiteral("&Next   [Page Down]"));
        EXPECT_EQ(f->mnuSlideShowManualExit.Caption(), QStringLiteral("&Exit   [Esc]"));
        choosePopupItem(&f->mnuSlideShowManualExit);
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        EXPECT_TRUE(p.IsUnloaded());
    });
}

// The first tick only shows the first image; counting starts after it. With an interval of 1, nine
// ticks leave image 0 in place and the tenth moves on and sets Tiempo back to 0. Adding 0.1 ten
// times in floating point gives slightly less than 1, so a plain comparison would need an eleventh
// tick.
TEST_F(PlayerTest, AutomaticTicksCountWholeTenths)
{
    openFolderOf({"a.png", "b.png", "c.png"});
    setAutomatic(QStringLiteral("1"));
    runShow([](FrmSlideShow2 &p) {
        EXPECT_DOUBLE_EQ(p.Intervalo, 1);
        ticks(p, 1);
        EXPECT_TRUE(p.tmrPlay.TimerEnabled());
        EXPECT_EQ(p.tmrPlay.Interval(), 100);
        // A second is ten ticks of 100 ms, not eleven.
        ticks(p, 9);
        EXPECT_EQ(p.ImagenActual, 0);
        ticks(p, 1);
        EXPECT_EQ(p.ImagenActual, 1);
        EXPECT_DOUBLE_EQ(p.Tiempo, 0);
        ticks(p, 10);
        EXPECT_EQ(p.ImagenActual, 2);
        // Past the last image without Repeat the timer ends the show.
        ticks(p, 10);
        EXPECT_TRUE(p.IsUnloaded());
    });
}

// In automatic mode the images follow the timer alone. Keys and left presses bring the info box
// back, and only Escape without modifiers ends the show.
TEST_F(PlayerTest, AutomaticKeysAndPressesOnlyShowTheInfoBox)
{
    openFolderOf({"a.png", "b.png"});
    setAutomatic(QStringLiteral("5"));
    runShow([this](FrmSlideShow2 &p) {
        ticks(p, 1);
        // Called by hand in place of the four second wait, so that the box is hidden before the
        // keys are tried.
        p.tmrInfo_Timer();
        EXPECT_FALSE(p.picInfo.Visible());
        EXPECT_FALSE(p.tmrInfo.TimerEnabled());
        for (int k : {tk::vbKeyPageUp, tk::vbKeyPageDown, tk::vbKeyLeft, tk::vbKeySpace, tk::vbKeyX}) {
            key(p, k);
            EXPECT_EQ(p.ImagenActual, 0) << k;
            EXPECT_TRUE(p.picInfo.Visible()) << k;
            EXPECT_TRUE(p.tmrInfo.TimerEnabled()) << k;
            // Hides the box again, so each key has to show it by itself.
            p.tmrInfo_Timer();
        }
        p.Form_MouseDown(tk::vbLeftButton, 0, 10, 10);
        EXPECT_EQ(p.ImagenActual, 0);
        key(p, tk::vbKeyEscape, tk::vbShiftMask);
        EXPECT_FALSE(p.IsUnloaded());
        p.MenuManual(QStringLiteral("Next")); // manual commands only in manual mode
        EXPECT_EQ(p.ImagenActual, 0);
        key(p, tk::vbKeyEscape);
        EXPECT_TRUE(p.IsUnloaded());
    });
}

// Of the 2 seconds, 15 ticks use up 1.5. Pausing stops the timer but keeps Tiempo, so after
// Continue 5 more ticks reach the next image.
TEST_F(PlayerTest, PauseKeepsTheTimeCountedAndThePopUpSaysWhich)
{
    openFolderOf({"a.png", "b.png"});
    setAutomatic(QStringLiteral("2"));
    runShow([this](FrmSlideShow2 &p) {
        ticks(p, 1);
        ticks(p, 15);
        const double t = p.Tiempo;
        choosePopupItem(&f->mnuSlideShowAutoPause);
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        EXPECT_EQ(shownPopups().back(), &f->mnuSlideShowAuto);
        EXPECT_FALSE(p.tmrPlay.TimerEnabled());
        EXPECT_DOUBLE_EQ(p.Tiempo, t);
        // Paused: the first item offers to continue.
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        EXPECT_EQ(f->mnuSlideShowAutoPause.Caption(), QStringLiteral("&Continue"));
        // The menu items belong to the main window, and their handlers pass the command on to the
        // loaded player.
        f->mnuSlideShowAutoPause_Click();
        EXPECT_TRUE(p.tmrPlay.TimerEnabled());
        p.Form_MouseDown(tk::vbRightButton, 0, 10, 10);
        EXPECT_EQ(f->mnuSlideShowAutoPause.Caption(), QStringLiteral("&Pause"));
        // Only the rest of the interval is left.
        ticks(p, 5);
        EXPECT_EQ(p.ImagenActual, 1);
        f->mnuSlideShowAutoExit_Click();
        EXPECT_TRUE(p.IsUnloaded());
    });
}

// A picture larger than the box is reduced to fit it; a smaller one keeps its size unless the fit
// option is on. The factors belong to a box 800 pixels wide: 800 / 1600 gives 0.5 and 800 / 100
// gives 8. The factor does not go below 0.1, so the 16000 pixel picture, which would need 0.05,
// stays wider than the box.
TEST_F(PlayerTest, DisplayFactorsAndPlaces)
{
    // z is the factor between the picture's own size and the shown one. atShownSize marks the
    // reduced pictures, which are handed to the control already scaled, so that the control's own
    // zoom is 1.
    struct Case {
        const char *name;
        int w, h;
        bool fit;
        float z;
        bool atShownSize;
    } cases[] = {
        {"a.png", 100, 50, false, 1, false},     {"b.png", 800, 300, false, 1, false},
        {"c.png", 1600, 600, false, 0.5f, true}, {"d.png", 100, 50, true, 8, false},
        {"e.png", 60, 60, true, 10, false},      {"f.png", 16000, 30, false, 0.1f, true},
    };
    for (const Case &c : cases) {
        // Set up by hand, because openFolderOf would write the picture at 100 x 50.
        ModoArchivo = AbiertoCarpeta;
        CarpetaActual = carpeta;
        writePicture(QString::fromLatin1(c.name), c.w, c.h);
        f->LlenaLista();
        FrmSlideShow &d = dialog();
        // Pictures from earlier cases are still in the folder, so only the one of this case is
        // left checked.
        for (int i = 1; i <= d.lisLista.ListItems().Count(); ++i)
            d.lisLista.ListItems()(i).setChecked(d.lisLista.ListItems()(i).Text() == QString::fromLatin1(c.name));
        d.chkOpcion[2].setValue(c.fit ? tk::vbChecked : tk::vbUnchecked);
        runShow([&](FrmSlideShow2 &p) {
            ticks(p, 1);
            const img::ImagingControl &ima = p.imaImagen(1);
            const float W = p.picFondo[1].ScaleWidth(), H = p.picFondo[1].ScaleHeight();
            EXPECT_FLOAT_EQ(W, p.ScaleWidth()) << c.name;
            EXPECT_FLOAT_EQ(ima.Width(), c.w * kT * c.z) << c.name;
            EXPECT_FLOAT_EQ(ima.Height(), c.h * kT * c.z) << c.name;
            EXPECT_FLOAT_EQ(ima.ZoomFactor(), c.atShownSize ? 1 : c.z) << c.name;
            if (c.atShownSize) {
                EXPECT_EQ(ima.Picture().size(), ima.widget()->size()) << c.name;
            }
            // Centred, to within one pixel of rounding. A picture wider than the box starts at its
            // left edge instead of at a negative position.
            EXPECT_NEAR(ima.Left(), std::max(0.0f, (W - ima.Width()) / 2), kT) << c.name;
            EXPECT_NEAR(ima.Top(), std::max(0.0f, (H - ima.Height()) / 2), kT) << c.name;
            // The Tag keeps the original size even when a reduced picture is shown: 1600 x 600
            // gives 24000 x 9000.
            EXPECT_EQ(ima.Tag(), TagTamano(int32_t(c.w * kT), int32_t(c.h * kT))) << c.name;
        });
        frmSlideShow.Unload();
    }
}

TEST_F(PlayerTest, ResizeRecentresWithoutRescaling)
{
    openFolderOf({"a.png"});
    // Replaces the small picture after the folder was listed; the player reads the file when it
    // shows it.
    writePicture(QStringLiteral("a.png"), 1600, 600);
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        const img::ImagingControl &ima = p.imaImagen(1);
        const float w = ima.Width();
        // The window has to leave its full screen state first, or the new size would not take
        // effect.
        p.window()->setWindowState(Qt::WindowNoState);
        p.window()->resize(400, 300);
        // runShow lets no events through, so the resize is delivered here before the controls are
        // placed and measured.
        QCoreApplication::processEvents();
        p.ColocaControles();
        EXPECT_FLOAT_EQ(p.picFondo[1].ScaleWidth(), 400 * kT);
        // The picture was scaled for the full screen and keeps that size in the smaller window;
        // only its place is worked out again.
        EXPECT_FLOAT_EQ(ima.Width(), w);
        EXPECT_FLOAT_EQ(ima.Left(), 0); // wider than the box now: from its edge
        EXPECT_NEAR(ima.Top(), (300 * kT - ima.Height()) / 2, kT);
    });
}

// The strip for the name takes 300 units, or 20 pixels, from the bottom of both boxes, so pictures
// are centred in what is left above it.
TEST_F(PlayerTest, FileNameStripAndInfoBox)
{
    openFolderOf({"a&b.png", "PHOTO.PNG"});
    dialog().chkOpcion[3].setValue(tk::vbChecked);
    ColorFondoPantallaCompleta = tk::RGB(128, 128, 127);
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        const float H = p.ScaleHeight();
        EXPECT_FLOAT_EQ(p.picFondo[0].ScaleHeight(), H - 300);
        EXPECT_FLOAT_EQ(p.picFondo[1].ScaleHeight(), H - 300);
        EXPECT_TRUE(p.picEstado.Visible());
        EXPECT_FLOAT_EQ(p.picEstado.Top(), H - 300);
        EXPECT_FLOAT_EQ(p.picEstado.Width(), p.ScaleWidth());
        EXPECT_EQ(p.picEstado.BackColor(), tk::RGB(128, 128, 127));
        EXPECT_EQ(p.lblEstado.ForeColor(), tk::RGB(0, 0, 0));
        // A single ampersand in a caption marks an access key and would not be shown, so it is
        // doubled.
        EXPECT_EQ(p.lblEstado.Caption(), QStringLiteral("a&&b.png"));
        EXPECT_FLOAT_EQ(p.lblEstado.Left(), 120);
        EXPECT_FLOAT_EQ(p.lblEstado.Top(), 30);
        // The info box: 120 from the left, 120 above the strip, its text plus 120 each side.
        EXPECT_FLOAT_EQ(p.picInfo.Left(), 120);
        // With a height of 375 the box starts 795 units above the bottom edge: 300 for the strip,
        // 120 for the gap and its own 375.
        EXPECT_FLOAT_EQ(p.picInfo.Top(), H - 300 - p.picInfo.Height() - 120);
        EXPECT_FLOAT_EQ(p.picInfo.Height(), 375);
        EXPECT_FLOAT_EQ(p.picInfo.Width(), p.lblInfo.Left() + p.lblInfo.Width() + 120);
        EXPECT_FLOAT_EQ(p.lblInfo.Left(), 120);
        EXPECT_EQ(p.picInfo.BackColor(), tk::RGB(51, 51, 51));
        EXPECT_EQ(p.lblInfo.ForeColor(), tk::RGB(255, 255, 255));
        key(p, tk::vbKeyPageDown);
        // The strip shows the tidied form of PHOTO.PNG. The check after it proves that the file
        // was still opened by the name on disk.
        EXPECT_EQ(p.lblEstado.Caption(), QStringLiteral("Photo.png"));
        EXPECT_TRUE(p.imaImagen(0).Visible()); // opened by its real name
    });
}

TEST_F(PlayerTest, TheStripsTextContrastsWithTheBackground)
{
    // The first two rows sit on either side of the limit: 128 + 128 + 127 is 383 and gives black
    // text, while one step less of red gives 382 and white text.
    const std::pair<int32_t, int32_t> cases[] = {{tk::RGB(128, 128, 127), tk::RGB(0, 0, 0)},
                                                 {tk::RGB(127, 128, 127), tk::RGB(255, 255, 255)},
                                                 {tk::RGB(0, 0, 0), tk::RGB(255, 255, 255)},
                                                 {tk::RGB(255, 255, 255), tk::RGB(0, 0, 0)}};
    for (const auto &[fondo, texto] : cases) {
        ColorFondoPantallaCompleta = fondo;
        EXPECT_EQ(CalculaColorTextoPantalla(), texto) << std::hex << fondo;
    }
}

// An image that cannot be read still takes a step of its own: its box comes to the front with no
// picture, so the previous image does not stay on screen under the wrong name.
TEST_F(PlayerTest, AFileThatCannotBeLoadedTakesItsTurnEmpty)
{
    openFolderOf({"a.png", "b.png", "c.png"});
    // Removed after the folder was listed, so the name is still in the list when the show starts.
    QFile::remove(QDir(carpeta).filePath(QStringLiteral("b.png")));
    FrmSlideShow &d = dialog();
    d.chkOpcion[3].setValue(tk::vbChecked);
    d.lisLista.ListItems()(3).setTag(QStringLiteral("missing.gif")); // read on the interface thread
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        for (int i = 1; i <= 2; ++i) {
            key(p, tk::vbKeyPageDown);
            // Two failures in a row cover both boxes. Box 1 held a.png before, so its empty
            // Picture shows that the old one was cleared.
            const int b = p.IndiceBuffer;
            EXPECT_TRUE(p.picFondo[b].Visible()) << i;
            EXPECT_FALSE(p.picFondo[1 - b].Visible()) << i;
            EXPECT_FALSE(p.imaImagen(b).Visible()) << i;
            EXPECT_TRUE(p.imaImagen(b).Picture().isNull()) << i;
        }
        // The caption comes from the Tag changed above, which is also the name the player tries to
        // open.
        EXPECT_EQ(p.lblEstado.Caption(), QStringLiteral("missing.gif"));
        key(p, tk::vbKeyPageDown);
        EXPECT_TRUE(p.IsUnloaded());
    });
}

// The box is hidden after 4000 ms by a timer that fires once per showing; its handler hides the
// box and stops the timer. A key shows the box and has the timer running again.
TEST_F(PlayerTest, InfoBoxStaysFourSecondsFromItsLatestShowing)
{
    openFolderOf({"a.png"});
    setAutomatic(QStringLiteral("9"));
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        EXPECT_EQ(p.tmrInfo.Interval(), 4000);
        EXPECT_TRUE(p.tmrInfo.IsRunning());
        key(p, tk::vbKeySpace);
        EXPECT_TRUE(p.tmrInfo.IsRunning());
        EXPECT_TRUE(p.picInfo.Visible());
        p.tmrInfo_Timer();
        EXPECT_FALSE(p.picInfo.Visible());
        EXPECT_FALSE(p.tmrInfo.IsRunning());
    });
}

// Exit unloads the form while its object still exists, so a tick or key already on its way can
// still reach it. Its handlers have to check for that state themselves.
TEST_F(PlayerTest, AnEndedShowTakesNoMoreTicksWhileItWaitsToBeDeleted)
{
    openFolderOf({"a.png", "b.png"});
    // At 0.1 seconds a single tick is enough to move on, so the tick sent after the end would
    // change ImagenActual if it were not dropped.
    setAutomatic(QStringLiteral("0.1"));
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        p.MenuAuto(QStringLiteral("Exit"));
        // Still in memory: the handler that ended the show has not returned yet.
        ASSERT_TRUE(p.IsUnloaded());
        EXPECT_FALSE(p.tmrPlay.TimerEnabled());
        EXPECT_FALSE(p.tmrInfo.TimerEnabled());
        EXPECT_FALSE(p.Visible());
        p.tmrPlay_Timer();
        key(p, tk::vbKeyPageDown);
        // On a running show this command switches the timer, so here it must not start it again.
        p.MenuAuto(QStringLiteral("Pause"));
        EXPECT_EQ(p.ImagenActual, 0);
        EXPECT_FALSE(p.tmrPlay.TimerEnabled());
    });
}

// The main window's menu handlers must check for a loaded player first. Neither form may be loaded
// as a side effect of asking.
TEST_F(PlayerTest, MenuCommandsWithoutAPlayerDoNothing)
{
    f->mnuSlideShowManualNext_Click();
    f->mnuSlideShowAutoPause_Click();
    f->mnuSlideShowAutoExit_Click();
    EXPECT_FALSE(frmSlideShow2.IsLoaded());
    EXPECT_FALSE(frmSlideShow.IsLoaded());
}

TEST_F(PlayerTest, TheSlidesShownAreThoseTheLookAheadPrepares)
{
    openFolderOf({"a.jpg", "b.jpg", "c.png"});
    // Replaces the small b.jpg with one larger than the screen, so that preparing it includes
    // reducing it.
    writePicture(QStringLiteral("b.jpg"), 3200, 2400, qRgb(20, 200, 90));
    runShow([](FrmSlideShow2 &p) {
        ticks(p, 1);
        // Showing a asked for b; Take waits for it if the worker is still on it.
        const SlideRequest b = p.RequestFor(QStringLiteral("b.jpg"));
        // Taking a slide does not remove it: the same request is still ready afterwards, and the
        // Page Down below can use it.
        const PreparedSlide ahead = p.Anticipo.Take(b);
        ASSERT_TRUE(ahead.loaded);
        EXPECT_TRUE(p.Anticipo.IsReady(b));
        key(p, tk::vbKeyPageDown);
        const img::ImagingControl &ima = p.imaImagen(0);
        // The picture in the control must equal both the slide prepared ahead and one prepared
        // directly now, so working ahead changes the timing and not the result.
        EXPECT_EQ(ima.Picture(), ahead.picture);
        EXPECT_EQ(ima.Picture(), PrepareSlide(b).picture);
        // The Tag gives the size of the file's picture, 48000 x 36000 units, and not that of the
        // reduced slide.
        EXPECT_EQ(ima.Tag(), TagTamano(3200 * 15, 2400 * 15));
        EXPECT_TRUE(p.Anticipo.IsReady(p.RequestFor(QStringLiteral("a.jpg")))); // kept for Page Up
    });
}

} // namespace
} // namespace zt
