// The Colors and Image commands that ask for values first, driven through the main
// window's handlers with the parameter dialog answered by the test.
#include "tests/edit/CallValues.h"
#include "tests/edit/EditFixture.h"
#include "tests/support/LocaleScope.h"

#include "edit/CommandCall.h"
#include "edit/Descriptions.h"
#include "edit/frmDiseno.h"
#include "toolkit/Screen.h"

#include <functional>
#include <string>
#include <vector>

namespace zt {
namespace {

// One row ties a menu handler to the class name its dialog must report in Clase and to the label
// expectOneEdit looks for once OK has recorded the edit. The tests walk these rows, so a new
// command is covered by adding a row here and its cases further down.
struct ParamCommand {
    const char *clase;
    Handler handler;
    QString label;
};

// The sixteen that keep the image's size; Rotate and Resize follow them.
const std::vector<ParamCommand> &ParamCommands()
{
    // Built once and kept for the whole run, which is why CommandOf may hand out references into
    // it.
    static const std::vector<ParamCommand> commands = {
        {"Brightness", [](FrmMain &m) { m.mnuColorsBrightness_Click(); }, QStringLiteral("Brightness")},
        {"Contrast", [](FrmMain &m) { m.mnuColorsContrast_Click(); }, QStringLiteral("Contrast")},
        {"Gamma", [](FrmMain &m) { m.mnuColorsGamma_Click(); }, QStringLiteral("Gamma")},
        {"Hsl", [](FrmMain &m) { m.mnuColorsHSL_Click(); }, QStringLiteral("Hue / Saturation / Luminance")},
        {"Rgb", [](FrmMain &m) { m.mnuColorsRGB_Click(); }, QStringLiteral("Red / Green / Blue")},
        {"Solarize", [](FrmMain &m) { m.mnuColorsSolarize_Click(); }, QStringLiteral("Solarize")},
        {"Blend", [](FrmMain &m) { m.mnuImageFiltersBlend_Click(); }, QStringLiteral("Blend")},
        {"Mosaic", [](FrmMain &m) { m.mnuImageFiltersMosaic_Click(); }, QStringLiteral("Mosaic")},
        {"MotionBlur", [](FrmMain &m) { m.mnuImageFiltersMotionBlur_Click(); }, QStringLiteral("Motion Blur")},
        {"Noise", [](FrmMain &m) { m.mnuImageFiltersNoise_Click(); }, QStringLiteral("Noise")},
        {"Sharpen", [](FrmMain &m) { m.mnuImageFiltersSharpen_Click(); }, QStringLiteral("Sharpen")},
        {"Soften", [](FrmMain &m) { m.mnuImageFiltersSoften_Click(); }, QStringLiteral("Soften")},
        {"Pinch", [](FrmMain &m) { m.mnuImagePinch_Click(); }, QStringLiteral("Pinch")},
        {"Perspective", [](FrmMain &m) { m.mnuImagePerspective_Click(); }, QStringLiteral("Perspective")},
        {"Ripple", [](FrmMain &m) { m.mnuImageRipple_Click(); }, QStringLiteral("Ripple")},
        {"Swirl", [](FrmMain &m) { m.mnuImageSwirl_Click(); }, QStringLiteral("Swirl")},
    };
    return commands;
}

std::vector<ParamCommand> AllWithDialogs()
{
    // Works on a copy, so the two extra rows never reach the shared list.
    std::vector<ParamCommand> all = ParamCommands();
    all.push_back({"Rotate", [](FrmMain &m) { m.mnuImageRotate_Click(); }, QStringLiteral("Rotate")});
    all.push_back({"Resize", [](FrmMain &m) { m.mnuImageResize_Click(); }, QStringLiteral("Resize")});
    return all;
}

const ParamCommand &CommandOf(const char *clase)
{
    // Compares the text of the names, since equal literals need not share one address.
    for (const ParamCommand &c : ParamCommands())
        if (QLatin1String(c.clase) == QLatin1String(clase))
            return c;
    // A misspelt name fails the test here. The first row goes back only because a reference must
    // be returned.
    ADD_FAILURE() << clase;
    return ParamCommands().front();
}

class ParamCommands_ : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // Both selections used below lie well inside 40 by 30: the larger starts at 5,4 and ends
        // at column 24, row 18.
        show(ManyColours(40, 30));
    }
    // The next dialog is of class clase: the boxes get texts (nullptr leaves one as it
    // opened), option number `option` is selected (0: none chosen), then OK.
    void answer(const char *clase, std::vector<const char *> texts, int option = 0)
    {
        // Captured by value: the lambda runs when the handler opens the dialog, after answer has
        // returned and its parameters are gone.
        expectModal<FrmDiseno>([clase, texts, option](FrmDiseno &d) {
            EXPECT_EQ(d.Clase, QLatin1String(clase));
            // Boxes count from 1 and texts from 0, so texts[0] goes to txtTexto[1]. An empty list
            // leaves every box with its start value.
            for (size_t i = 0; i < texts.size(); ++i)
                if (texts[i])
                    d.txtTexto[int(i) + 1].setText(QString::fromUtf8(texts[i]));
            // Options also count from 1, while the operation's argument counts from 0: option 3 of
            // Perspective becomes argument 2.
            if (option > 0)
                d.optOption[option].setValue(true);
            d.cmdAceptar_Click();
        });
    }
    // What the command must leave: call run on the image as it was, inside area.
    QImage expected(const std::optional<PreviewCall> &call, const std::optional<QRect> &area = std::nullopt)
    {
        // The window's own control computes the reference picture, so the command must have
        // finished before this is called.
        f->imaMain.setPicture(original);
        if (area)
            f->imaMain.ProcessArea(true, area->x(), area->y(), area->width(), area->height());
        // Without a call the picture comes back as it was set, which is what a command that runs
        // no operation must show.
        if (call)
            RunPreviewCall(f->imaMain, *call);
        const QImage out = f->imaMain.Picture();
        // Emptied again so the reference picture does not stay behind in the window; out keeps its
        // own hold on the pixels.
        f->imaMain.setPicture(QImage());
        return out;
    }
    // Typed numbers are read by the locale, so the tables below hold only with this one set.
    LocaleScope locale_{UnitedStates()};
};

// Each of the eighteen commands meets each refusing state. The selection and pointer are set after
// apply, so they belong to that state and must outlast the handler.
TEST_F(ParamCommands_, EveryCommandIsRefusedSilentlyWhereEditingDoesNotApply)
{
    for (const ParamCommand &c : AllWithDialogs()) {
        for (const EditRefusal &k : kEditRefusals) {
            SCOPED_TRACE(std::string(c.clase) + " " + k.archivo);
            k.apply();
            select(2, 3, 10, 8);
            // Not the default pointer on purpose: a handler that showed a busy pointer and then
            // put back the default would be caught.
            tk::Screen::setMousePointer(tk::vbCrosshair);
            c.handler(*f);
            EXPECT_EQ(shown(), original);
            EXPECT_TRUE(HaySeleccion);
            EXPECT_EQ(CuentaDeshacer, 1);
            EXPECT_EQ(tk::Screen::MousePointer(), tk::vbCrosshair);
        }
    }
    // Checked once for all rounds: not one refusal may put up a message.
    EXPECT_TRUE(askedDialogs().empty());
}

TEST_F(ParamCommands_, CancelLeavesEverythingAsItWas)
{
    // At 200 % with a selection: Rotate and Resize must not even reset the view.
    f->mnuViewZoomIn_Click();
    const int zoom = f->Zoom;
    // If the zoom were still 100, the later check that it is unchanged could not tell a reset view
    // from an untouched one.
    ASSERT_NE(zoom, 100);
    const float width = f->imaImagen.Width();
    const QString tag = f->imaImagen.Tag();
    // The Cancel button and the closing of the window are separate paths, and both must count as
    // cancelling.
    const std::function<void(FrmDiseno &)> closings[] = {
        [](FrmDiseno &d) { d.cmdCancelar_Click(); },
        [](FrmDiseno &d) { d.window()->close(); },
    };
    for (const ParamCommand &c : AllWithDialogs()) {
        for (const auto &closing : closings) {
            SCOPED_TRACE(c.clase);
            select(2, 3, 10, 8);
            expectModal<FrmDiseno>([&](FrmDiseno &d) {
                EXPECT_EQ(d.Clase, QLatin1String(c.clase));
                // Types into the last box first, so there is a changed value to throw away.
                d.txtTexto[d.txtTexto.UBound()].setText(QStringLiteral("7"));
                closing(d);
            });
            c.handler(*f);
            EXPECT_EQ(shown(), original);
            EXPECT_TRUE(HaySeleccion);
            // The count is 1 before any edit, so 1 here means that no undo state was added.
            EXPECT_EQ(CuentaDeshacer, 1);
            EXPECT_EQ(Modificado, 0);
            EXPECT_EQ(f->mnuEditUndo.Caption(), QStringLiteral("&Undo"));
            EXPECT_EQ(f->Zoom, zoom);
            EXPECT_FLOAT_EQ(f->imaImagen.Width(), width);
            EXPECT_EQ(f->imaImagen.Tag(), tag);
            EXPECT_TRUE(f->imaImagen.Visible());
            EXPECT_FALSE(frmDiseno.IsLoaded());
            EXPECT_EQ(tk::Screen::MousePointer(), tk::vbDefault);
        }
    }
    // Eighteen commands closed in two ways make 36 dialogs. Without this count, a handler that did
    // nothing would pass the checks above.
    EXPECT_EQ(modalShows(), int(AllWithDialogs().size()) * 2);
}

TEST_F(ParamCommands_, OkRunsTheOperationWithTheTablesArgumentsOnTheSelection)
{
    // What is typed and chosen, and the call that must give the same picture when expected() runs
    // it on the original. An empty call means unchanged pixels, yet the command is still recorded
    // as an edit.
    struct Case {
        const char *clase;
        std::vector<const char *> texts;
        int option;
        std::optional<PreviewCall> call;
    };
    // Some boxes are converted on the way: Gamma 250 becomes 2.5, Solarize 0 becomes 255 - 0,
    // Perspective 30 becomes 100 - 30 = 70, and Motion Blur's 5, -3, 10 become 10, -5, -3. An
    // unreadable box makes OK use the class's defaults, as with Noise, where "-" and "40" give 1,
    // 1; PreviewCallOf gives no call for such values.
    const Case cases[] = {
        {"Brightness", {"50"}, 0, WholeCall(PreviewOp::Brightness, {50})},
        {"Contrast", {"-30"}, 0, WholeCall(PreviewOp::Contrast, {-30})},
        {"Gamma", {"250"}, 0, RealCall(PreviewOp::Gamma, 2.5)},
        {"Hsl", {"20", "30", "-10"}, 0, WholeCall(PreviewOp::AdjustHSL, {20, 30, -10})},
        {"Hsl", {"-", "30", "-10"}, 0, WholeCall(PreviewOp::AdjustHSL, {0, 0, 0})},  // a failed box resets all three
        {"Rgb", {"10", "-20", "30"}, 0, WholeCall(PreviewOp::AdjustRGB, {0, 10, -20, 30})},
        {"Solarize", {"0"}, 0, WholeCall(PreviewOp::Solarize, {255})},
        {"Solarize", {"255"}, 0, WholeCall(PreviewOp::Solarize, {0})},
        {"Solarize", {"-"}, 0, std::nullopt},  // its default -1: no operation, but the state
        {"Blend", {"60"}, 0, WholeCall(PreviewOp::Blend, {60})},
        {"Mosaic", {"4"}, 0, WholeCall(PreviewOp::Mosaic, {4})},
        {"MotionBlur", {"5", "-3", "10"}, 0, WholeCall(PreviewOp::MotionBlur, {10, -5, -3})},
        {"Noise", {"8", "40"}, 0, WholeCall(PreviewOp::AddNoise, {8, 40})},
        {"Noise", {"-", "40"}, 0, WholeCall(PreviewOp::AddNoise, {1, 1})},
        {"Sharpen", {"5"}, 0, WholeCall(PreviewOp::Sharpen, {5})},
        {"Soften", {"5"}, 0, WholeCall(PreviewOp::Soften, {5})},
        {"Pinch", {"40"}, 0, WholeCall(PreviewOp::Pinch, {40})},
        {"Perspective", {"30"}, 3, WholeCall(PreviewOp::Perspective, {2, 70})},  // "&Left to right"
        {"Ripple", {"10", "5"}, 2, WholeCall(PreviewOp::Ripple, {10, 5, 1})},
        {"Swirl", {"200"}, 0, RealCall(PreviewOp::Swirl, 200)},
    };
    // Smaller than the picture, so a command that ignored the selection would change pixels the
    // reference leaves alone.
    const QRect area(5, 4, 20, 15);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.clase) + " " + c.texts[0]);
        const ParamCommand &command = CommandOf(c.clase);
        // Shown afresh, so no case builds on the edit and undo of the one before.
        show(ManyColours(40, 30));
        select(area.x(), area.y(), area.width(), area.height());
        answer(c.clase, c.texts, c.option);
        command.handler(*f);
        EXPECT_EQ(DescripcionDiseno, DescriptionOf(QLatin1String(c.clase)));
        EXPECT_FALSE(frmDiseno.IsLoaded());
        EXPECT_EQ(shown(), expected(c.call, area));
        EXPECT_TRUE(HaySeleccion) << "the selection stays";
        expectOneEdit(command.label);
        // Undo must bring back the whole picture, also where the operation changed nothing.
        f->mnuEditUndo_Click();
        EXPECT_EQ(shown(), original);
    }
}

TEST_F(ParamCommands_, WithoutASelectionTheWholeImageChanges)
{
    answer("Brightness", {"50"});
    f->mnuColorsBrightness_Click();
    EXPECT_EQ(shown(), expected(WholeCall(PreviewOp::Brightness, {50})));
    // The comparison above would also hold if the operation did nothing on either side. The first
    // and last pixels show that it changed something, and as far as both corners.
    EXPECT_NE(shown().pixel(0, 0), original.pixel(0, 0));
    EXPECT_NE(shown().pixel(39, 29), original.pixel(39, 29));
    expectOneEdit(QStringLiteral("Brightness"));
}

TEST_F(ParamCommands_, ADialogOpenedWithItsStartValuesRunsWithThem)
{
    // Mosaic opens at 1 and Solarize at 0: OK at once.
    answer("Mosaic", {});
    f->mnuImageFiltersMosaic_Click();
    EXPECT_EQ(shown(), expected(WholeCall(PreviewOp::Mosaic, {1})));
    // Starts over, so that the closing check finds the Solarize edit alone and not the Mosaic one
    // before it.
    restart();
    answer("Solarize", {});
    f->mnuColorsSolarize_Click();
    EXPECT_EQ(shown(), expected(WholeCall(PreviewOp::Solarize, {255})));
    expectOneEdit(QStringLiteral("Solarize"));
}

} // namespace
} // namespace zt
