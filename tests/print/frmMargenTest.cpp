// The Margins dialog through its own handlers: the two copies kept in step, the unit
// switch, the key filter, the checks of OK, and Cancel.
#include "print/frmMargen.h"
#include "tests/print/DialogChecks.h"
#include "shell/Globals.h"
#include "tests/support/Dialogs.h"
#include "toolkit/Constants.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace zt {
namespace {

// Drives the Margins dialog through its handlers and checks the boxes, the dialog's two sets of
// margins and the global Margenes. Loading the dialog fills one set from Margenes and converts the
// other; typing updates both, and the unit options choose which one the boxes show. OK checks the
// boxes and stores the shown unit's values, while Cancel leaves Margenes alone; Cancelado reports
// which of them happened. Margins and locale have to be set before frmMargen is dereferenced,
// because loading the dialog reads them.
class FrmMargenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QLocale();
        Margenes = {0.7f, 0.7f, 0.7f, 0.7f, UnidadPulgadas};
        Cancelado = true;
        Ocupado = false;
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so a test that changes it would
        // otherwise affect the ones after it.
        QLocale::setDefault(saved_);
        // Also removes a dialog left open by a test that stopped at a failed assertion.
        tk::Form::DestroyAll();
    }
    static std::vector<tk::TextBox *> boxes(FrmMargen &d)
    {
        // Left, right, top, bottom: shown() and the refused index in the OK test both depend on
        // this order.
        return {&d.txtIzquierda, &d.txtDerecha, &d.txtArriba, &d.txtAbajo};
    }
    static QStringList shown(FrmMargen &d)
    {
        QStringList l;
        for (tk::TextBox *b : boxes(d))
            l << b->Text();
        return l;
    }
    // Sends one character to the handler of the given box and returns the code that the handler
    // left: the character itself when accepted, 0 when dropped.
    static int typed(tk::TextBox &box, FrmMargen &d, QChar c)
    {
        int k = c.unicode();
        if (&box == &d.txtIzquierda)
            d.txtIzquierda_KeyPress(k);
        else if (&box == &d.txtDerecha)
            d.txtDerecha_KeyPress(k);
        else if (&box == &d.txtArriba)
            d.txtArriba_KeyPress(k);
        else
            d.txtAbajo_KeyPress(k);
        return k;
    }
    QLocale saved_;
};

TEST_F(FrmMargenTest, DesignedLayout)
{
    FrmMargen &d = *frmMargen;
    EXPECT_EQ(d.Caption(), QStringLiteral("Margins"));
    EXPECT_FLOAT_EQ(d.ScaleWidth(), 3360);
    EXPECT_FLOAT_EQ(d.ScaleHeight(), 3000);
    EXPECT_TRUE(d.KeyPreview());
    EXPECT_EQ(d.Label1.Caption(), QStringLiteral("&Left:"));
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("&Right:"));
    EXPECT_EQ(d.Label3.Caption(), QStringLiteral("&Top:"));
    EXPECT_EQ(d.Label4.Caption(), QStringLiteral("&Bottom:"));
    EXPECT_EQ(d.optUnidad[0].Caption(), QStringLiteral("&Inches"));
    EXPECT_EQ(d.optUnidad[1].Caption(), QStringLiteral("&Centimeters"));
    EXPECT_EQ(d.cmdAceptar.Caption(), QStringLiteral("OK"));
    EXPECT_EQ(d.cmdCancelar.Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(d.cmdCancelar.Cancel());
    ExpectDesignedPlaces({
        {d.txtIzquierda, 120, 360, 975, 315}, {d.txtDerecha, 1200, 360, 975, 315},
        {d.txtArriba, 120, 1080, 975, 315},   {d.txtAbajo, 1200, 1080, 975, 315},
        {d.cmdAceptar, 1440, 2520, 855, 375}, {d.cmdCancelar, 2400, 2520, 855, 375},
    });
    // The unit options: their designed places, more width when the caption needs it.
    ExpectRoomForCaption({d.optUnidad[0], 120, 1680, 1575, 255}, 3360 - 120);
    ExpectRoomForCaption({d.optUnidad[1], 120, 1980, 1575, 255}, 3360 - 120);
    for (tk::TextBox *b : boxes(d))
        EXPECT_EQ(b->MaxLength(), 6);
    // Tab order: the four boxes, the units, OK, Cancel.
    std::vector<int> tabs;
    for (tk::Control *c : std::initializer_list<tk::Control *>{&d.txtIzquierda, &d.txtDerecha, &d.txtArriba,
                                                              &d.txtAbajo, &d.optUnidad[0], &d.optUnidad[1],
                                                              &d.cmdAceptar, &d.cmdCancelar})
        tabs.push_back(c->TabIndex());
    EXPECT_TRUE(std::is_sorted(tabs.begin(), tabs.end()));
    // The label has to come before its box in tab order, since its access key moves the focus to
    // the next control that can take it.
    EXPECT_LT(d.Label1.TabIndex(), d.txtIzquierda.TabIndex());
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, FocusStartsOnTheLeftBoxAndLabelsLeadToTheirBoxes)
{
    FrmMargen &d = *frmMargen;
    d.Show();
    QApplication::processEvents();
    EXPECT_EQ(d.ActiveControl(), &d.txtIzquierda);
    // Labels 4 and 2 are used out of order, so simply stepping to the next box would not pass.
    d.Label4.activateAccessKey();
    EXPECT_EQ(d.ActiveControl(), &d.txtAbajo);
    d.Label2.activateAccessKey();
    EXPECT_EQ(d.ActiveControl(), &d.txtDerecha);
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, ConversionsRoundToTwoDecimals)
{
    // 0.7 x 2.54 = 1.778, which rounds to 1.78; in the other direction 1.78 / 2.54 = 0.7008 comes
    // back as 0.7.
    EXPECT_FLOAT_EQ(FrmMargen::PasaACentimetros(0.7f), 1.78f);
    EXPECT_FLOAT_EQ(FrmMargen::PasaACentimetros(1), 2.54f);
    EXPECT_FLOAT_EQ(FrmMargen::PasaACentimetros(2.54f), 6.45f);
    EXPECT_FLOAT_EQ(FrmMargen::PasaACentimetros(0), 0);
    EXPECT_FLOAT_EQ(FrmMargen::PasaAPulgadas(1.78f), 0.7f);
    EXPECT_FLOAT_EQ(FrmMargen::PasaAPulgadas(3.13f), 1.23f);
    EXPECT_FLOAT_EQ(FrmMargen::PasaAPulgadas(1), 0.39f);
    // The rounding also removes float noise: 2.540003 / 2.54 is slightly above 1 and becomes
    // exactly 1.
    EXPECT_FLOAT_EQ(FrmMargen::PasaAPulgadas(2.540003f), 1);
}

TEST_F(FrmMargenTest, OpensWithTheStoredMarginsInTheirUnit)
{
    FrmMargen &d = *frmMargen;
    EXPECT_EQ(shown(d), QStringList({"0.7", "0.7", "0.7", "0.7"}));
    EXPECT_TRUE(d.optUnidad[0].Value());
    EXPECT_FALSE(d.optUnidad[1].Value());
    // The set for the other unit is already converted on loading, before any unit switch.
    EXPECT_FLOAT_EQ(d.MargenesCentimetros.Izquierda, 1.78f);
    EXPECT_EQ(d.MargenesCentimetros.Unidad, UnidadCentimetros);
    d.cmdCancelar_Click();

    // Changed while no dialog is loaded, so the next dereference starts from centimetres and
    // derives the inches: 3.13 / 2.54 gives 1.23.
    Margenes = {2, 1.5f, 0, 3.13f, UnidadCentimetros};
    FrmMargen &c = *frmMargen;
    EXPECT_EQ(shown(c), QStringList({"2", "1.5", "0", "3.13"}));
    EXPECT_TRUE(c.optUnidad[1].Value());
    EXPECT_FLOAT_EQ(c.MargenesPulgadas.Abajo, 1.23f);
    EXPECT_EQ(c.MargenesPulgadas.Unidad, UnidadPulgadas);
    c.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, SwitchingTheUnitShowsTheOtherCopy)
{
    FrmMargen &d = *frmMargen;
    d.optUnidad[1].setValue(true);
    EXPECT_EQ(shown(d), QStringList({"1.78", "1.78", "1.78", "1.78"}));
    // OK stores what the chosen unit shows, so Margenes receives 1.78 together with the centimetre
    // unit and not the original 0.7.
    d.cmdAceptar_Click();
    EXPECT_FALSE(Cancelado);
    EXPECT_FALSE(frmMargen.IsLoaded());
    for (float m : {Margenes.Izquierda, Margenes.Derecha, Margenes.Arriba, Margenes.Abajo})
        EXPECT_FLOAT_EQ(m, 1.78f);
    EXPECT_EQ(Margenes.Unidad, UnidadCentimetros);
}

TEST_F(FrmMargenTest, TypedInchesAreStoredAsTyped)
{
    FrmMargen &d = *frmMargen;
    // Three decimals survive because a typed value goes into its own unit's set unrounded; the
    // rounding to two belongs to the conversion.
    d.txtIzquierda.setText(QStringLiteral("1.234"));
    d.cmdAceptar_Click();
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 1.234f);
    EXPECT_FLOAT_EQ(Margenes.Derecha, 0.7f);
    EXPECT_EQ(Margenes.Unidad, UnidadPulgadas);
}

TEST_F(FrmMargenTest, TheInchCopyKeepsTheTypedValueAcrossSwitches)
{
    FrmMargen &d = *frmMargen;
    d.txtIzquierda.setText(QStringLiteral("1.234"));
    d.optUnidad[1].setValue(true);
    // 1.234 x 2.54 = 3.134, shown as 3.13.
    EXPECT_EQ(d.txtIzquierda.Text(), QStringLiteral("3.13"));
    d.optUnidad[0].setValue(true);
    // Converting 3.13 back would give 1.23. The typed 1.234 returns because filling the boxes on a
    // switch must not count as typing and overwrite the inch set.
    EXPECT_EQ(d.txtIzquierda.Text(), QStringLiteral("1.234"));
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, TypedCentimetresConvertToInches)
{
    FrmMargen &d = *frmMargen;
    d.optUnidad[1].setValue(true);
    d.txtArriba.setText(QStringLiteral("3.13"));
    d.optUnidad[0].setValue(true);
    EXPECT_EQ(d.txtArriba.Text(), QStringLiteral("1.23"));
    // The centimetre set keeps the typed 3.13, while the inch set takes the rounded 1.23.
    EXPECT_FLOAT_EQ(d.MargenesCentimetros.Arriba, 3.13f);
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, AnEmptyBoxCountsAsZeroWhileTypingAndIsRefusedByOk)
{
    FrmMargen &d = *frmMargen;
    d.Show();
    d.txtDerecha.setText(QString());
    d.optUnidad[1].setValue(true);
    // While typing, an empty box is stored as 0 in both sets, so the switch writes "0" into it.
    EXPECT_EQ(d.txtDerecha.Text(), QStringLiteral("0"));
    d.optUnidad[0].setValue(true);
    // The right box now holds a valid "0", which leaves the emptied bottom box as the one for OK
    // to refuse.
    d.txtAbajo.setText(QString());
    expectMsgBox(QStringLiteral("Bad value"), tk::vbOK);
    d.cmdAceptar_Click();
    ExpectRefusal(QStringLiteral("Margins"));
    EXPECT_TRUE(frmMargen.IsLoaded());
    EXPECT_TRUE(d.txtAbajo.HasFocus());
    // A refusal stores nothing, and the focus goes to the box at fault.
    EXPECT_FLOAT_EQ(Margenes.Abajo, 0.7f);
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, OkChecksTheBoxesInOrder)
{
    struct Case {
        const char *left, *right, *top, *bottom;
        int refused; // index of the box refused, -1 for none
    };
    // The first bad box is the one reported: row one has three, and the answer is box 0. A leading
    // plus sign, surrounding spaces and zero are accepted, and 999999 fills the six characters a
    // box allows.
    const Case cases[] = {
        {"-1", "x", "", "1", 0},    {"1", "x", "", "1", 1},      {"1", "2", " ", "1", 2},
        {"1", "2", "3", "-0.5", 3}, {"+1", "999999", "0", " 2 ", -1}, {"0", "0", "0", "0", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "|" << c.right << "|" << c.top << "|" << c.bottom);
        // Reset for each row, because an accepted row overwrites the margins and the refused ones
        // are compared with 0.7.
        Margenes = {0.7f, 0.7f, 0.7f, 0.7f, UnidadPulgadas};
        FrmMargen &d = *frmMargen;
        d.Show();
        const char *texts[] = {c.left, c.right, c.top, c.bottom};
        for (int i = 0; i < 4; ++i)
            boxes(d)[size_t(i)]->setText(QString::fromLatin1(texts[i]));
        if (c.refused >= 0)
            expectMsgBox(QStringLiteral("Bad value"), tk::vbOK);
        d.cmdAceptar_Click();
        // Confirms that the queued message did appear; the accepted rows queue none.
        EXPECT_TRUE(unmetExpectations().isEmpty());
        if (c.refused >= 0) {
            EXPECT_TRUE(boxes(d)[size_t(c.refused)]->HasFocus());
            EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f);
            d.cmdCancelar_Click();
        } else {
            EXPECT_FALSE(frmMargen.IsLoaded());
            EXPECT_FLOAT_EQ(Margenes.Izquierda, QString::fromLatin1(c.left).toFloat());
            EXPECT_FLOAT_EQ(Margenes.Derecha, QString::fromLatin1(c.right).toFloat());
            EXPECT_FLOAT_EQ(Margenes.Abajo, QString::fromLatin1(c.bottom).trimmed().toFloat());
        }
    }
}

TEST_F(FrmMargenTest, KeysLetThroughOnlyWhatANumberNeeds)
{
    FrmMargen &d = *frmMargen;
    for (tk::TextBox *b : boxes(d)) {
        // The filter judges one character at a time, so signs and the decimal point pass wherever
        // they are typed; whether the whole text is a number is left to OK.
        for (QChar c : QStringLiteral("0123456789+-."))
            EXPECT_EQ(typed(*b, d, c), c.unicode()) << QString(c).toStdString();
        // The letter e is dropped as well, so an exponent cannot be typed.
        for (QChar c : QStringLiteral("a ,e*"))
            EXPECT_EQ(typed(*b, d, c), 0) << QString(c).toStdString();
        EXPECT_EQ(typed(*b, d, QChar(8)), 8); // Backspace
    }
    d.cmdCancelar_Click();
}

TEST_F(FrmMargenTest, ADecimalCommaLocaleTakesTheCommaInstead)
{
    // Set before the dialog loads, because the boxes are filled with the locale's decimal sign at
    // that moment.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FrmMargen &d = *frmMargen;
    EXPECT_EQ(d.txtIzquierda.Text(), QStringLiteral("0,7"));
    EXPECT_EQ(typed(d.txtIzquierda, d, QLatin1Char(',')), ',');
    // The point is dropped here: the filter accepts the decimal sign of the locale in place of a
    // fixed character.
    EXPECT_EQ(typed(d.txtIzquierda, d, QLatin1Char('.')), 0);
    d.txtIzquierda.setText(QStringLiteral("1,5"));
    d.cmdAceptar_Click();
    // OK reads the text by the same locale, so "1,5" is stored as 1.5.
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 1.5f);
}

TEST_F(FrmMargenTest, CancelLeavesTheMarginsAlone)
{
    FrmMargen &d = *frmMargen;
    d.txtIzquierda.setText(QStringLiteral("3"));
    // Both the typed value and the new unit exist just inside the dialog; after Cancel, value and
    // unit in Margenes are still the old ones.
    d.optUnidad[1].setValue(true);
    d.cmdCancelar_Click();
    EXPECT_TRUE(Cancelado);
    EXPECT_FALSE(frmMargen.IsLoaded());
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 0.7f);
    EXPECT_EQ(Margenes.Unidad, UnidadPulgadas);
}

TEST_F(FrmMargenTest, KeysAndTheCloseBox)
{
    FrmMargen &d = *frmMargen;
    int f1 = tk::vbKeyF1;
    expectHelp();
    d.Form_KeyDown(f1, 0);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_EQ(lastAsked()->helpKey, QStringLiteral("Print"));
    int shiftedEnter = tk::vbKeyReturn;
    // Enter with Shift held must not act as OK.
    d.Form_KeyDown(shiftedEnter, tk::vbShiftMask);
    EXPECT_TRUE(frmMargen.IsLoaded());
    for (int k : {13, 27}) {
        int ka = k;
        d.Form_KeyPress(ka);
        // Enter and Escape are dropped at the key-press stage, as in the Print dialog.
        EXPECT_EQ(ka, 0);
    }
    d.txtIzquierda.setText(QStringLiteral("2"));
    int enter = tk::vbKeyReturn;
    // Plain Enter acts as OK, so the 2 typed above is stored and the dialog unloads.
    d.Form_KeyDown(enter, 0);
    EXPECT_FALSE(frmMargen.IsLoaded());
    EXPECT_FLOAT_EQ(Margenes.Izquierda, 2.0f);

    FrmMargen &e = *frmMargen;
    // Cleared first, so the true found below can only come from closing the dialog.
    Cancelado = false;
    int cancel = 0;
    // The close box counts as Cancel: the handler sets the flag and unloads the dialog itself.
    e.Form_QueryUnload(cancel, tk::vbFormControlMenu);
    EXPECT_TRUE(Cancelado);
    EXPECT_FALSE(frmMargen.IsLoaded());
}

} // namespace
} // namespace zt

