/*
 * Builds the Print dialog, keeps its preview in step with the choices made in it and starts the
 * print run. The constructor lays out the controls and wires their events; Form_Load then sets the
 * starting values and paints the sheet once. A changed option, printer set-up or margin leads back
 * to PintaHoja, while Print checks the copies and calls ImprimeImagenes. Ocupado, a flag shared
 * with the Margins dialog, mutes the option handler during loading, and Cancelado tells how that
 * dialog ended.
 */
#include "print/frmImprimir.h"

#include "platform/Printer.h"
#include "print/PageLayout.h"
#include "print/frmMargen.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

namespace {
constexpr float kClientWidth = 5280;
constexpr float kClientHeight = 3720;
// The copies box takes this place too when Form_Load hides the range.
constexpr float kRangeTop = 1740;
} // namespace

// A text that is no number gives 0, which lies outside the 1 to 99 that cmdImprimir_Click accepts,
// so no separate error value is needed.
int32_t CopiesFromText(const QString &s) { return tk::LocaleToLong(s).value_or(0); }

FrmImprimir::FrmImprimir()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    chkOpcion.setWiring([this](int i, tk::CheckBox &c) { c.Click = [this, i] { chkOpcion_Click(i); }; });
    cmdImpresora.Click = [this] { cmdImpresora_Click(); };
    cmdMargen.Click = [this] { cmdMargen_Click(); };
    cmdImprimir.Click = [this] { cmdImprimir_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
    txtCopias.GotFocus = [this] { txtCopias_GotFocus(); };
    txtCopias.KeyPress = [this](int &KeyAscii) { txtCopias_KeyPress(KeyAscii); };
}

// A dark line with a light one 15 twips below it, one pixel at 96 dpi, reads as a groove.
void FrmImprimir::PlaceRule(tk::Line &sombra, tk::Line &luz, float y)
{
    sombra.setBorderColor(tk::vbButtonShadow);
    sombra.setPoints(120, y, 2400, y);
    luz.setBorderColor(tk::vb3DHighlight);
    luz.setPoints(120, y + 15, 2400, y + 15);
}

void FrmImprimir::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmImprimir", "Print", kClientWidth, kClientHeight);

    Line1.setName(QStringLiteral("Line1"));
    Line2.setName(QStringLiteral("Line2"));
    PlaceRule(Line1, Line2, 210);
    Line3.setName(QStringLiteral("Line3"));
    Line4.setName(QStringLiteral("Line4"));
    PlaceRule(Line3, Line4, 1530);

    // The headings keep their two trailing blanks: they part the caption from the rule.
    tk::Design(Label1, "Label1", "Image  ", {120, 120, 525, 195});
    Label1.setAutoSize(true);
    Label1.setTabIndex(11);

    // The order is fixed: Opciones reads index 0, 1 and 2 as horizontal, vertical and fit.
    static const char *const kOpciones[] = {"&Center horizontally", "C&enter vertically", "&Fit to page"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            chkOpcion.Load(i);
        tk::CheckBox &c = chkOpcion[i];
        c.setName(QStringLiteral("chkOpcion"));
        c.setCaption(QString::fromLatin1(kOpciones[i]));
        c.Move(120, 420 + 300 * float(i), 1815, 255);
        c.setTabIndex(i);
        c.setVisible(true);
    }

    tk::Design(Label2, "Label2", "Print  ", {120, 1440, 405, 195});
    Label2.setAutoSize(true);
    Label2.setTabIndex(12);

    picRango.setName(QStringLiteral("picRango"));
    picRango.setBorderStyle(0);
    picRango.Move(120, kRangeTop, 2295, 615);
    picRango.setTabStop(false);
    // Index 0 must stay the selected image: Form_Load presets it and ImprimeImagenes tests it.
    static const char *const kRangos[] = {"&Selected image", "&All images"};
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            optRango.Load(i);
        tk::OptionButton &o = optRango[i];
        o.setName(QStringLiteral("optRango"));
        o.setCaption(QString::fromLatin1(kRangos[i]));
        o.Move(0, 300 * float(i), 1815, 255);
        o.setTabIndex(3 + i);
        o.setVisible(true);
    }

    picCopias.setName(QStringLiteral("picCopias"));
    picCopias.setBorderStyle(0);
    picCopias.Move(120, 2400, 2295, 615);
    picCopias.setTabStop(false);
    tk::Design(Label3, "Label3", "C&opies:", {0, 0, 525, 195});
    Label3.setAutoSize(true);
    // One before txtCopias, so that the label's access key, Alt+O, lands in the box.
    Label3.setTabIndex(5);
    txtCopias.setName(QStringLiteral("txtCopias"));
    txtCopias.setMaxLength(2);
    txtCopias.Move(0, 240, 615, 315);
    txtCopias.setTabIndex(6);

    tk::Design(picFondo, "picFondo", {2520, 120, 2655, 2655});
    picFondo.setTabStop(false);
    picHoja.setName(QStringLiteral("picHoja"));
    picHoja.setBorderStyle(0);
    picHoja.setBackColor(tk::RGB(255, 255, 255));
    picHoja.setTabStop(false);
    picHoja.setVisible(false);

    tk::Design(cmdImpresora, "cmdImpresora", "Setup...", {120, 3240, 855, 375}, 7);

    tk::Design(cmdMargen, "cmdMargen", "Margins...", {1080, 3240, 975, 375}, 8);

    tk::Design(cmdImprimir, "cmdImprimir", "Print", {3360, 3240, 855, 375}, 9);

    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {4320, 3240, 855, 375});
    cmdCancelar.setCancel(true);
    cmdCancelar.setTabIndex(10);
}

// Read from the boxes at each call, and ImprimeImagen makes one for each image it places. Any
// state but vbChecked counts as off.
PageOptions FrmImprimir::Opciones() const
{
    PageOptions o;
    o.centerHorizontally = chkOpcion[0].Value() == tk::vbChecked;
    o.centerVertically = chkOpcion[1].Value() == tk::vbChecked;
    o.fitToPage = chkOpcion[2].Value() == tk::vbChecked;
    return o;
}

void FrmImprimir::Form_Load()
{
    PunteroEspera();
    // Setting the check boxes below may raise Click, and chkOpcion_Click would repaint the sheet
    // each time; the single PintaHoja at the end covers them all.
    Ocupado = true;
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    // The options may run up to the end of the rules, the range to the end of its box.
    for (int i = 0; i < 3; ++i)
        MakeRoomForText(chkOpcion[i], 2400 - chkOpcion[i].Left());
    for (int i = 0; i < 2; ++i)
        MakeRoomForText(optRango[i], picRango.Width());
    // Only a folder offers a choice of range. Otherwise the choice is hidden, and the print run
    // does not look at it.
    if (ModoArchivo == AbiertoCarpeta) {
        optRango[0].setValue(true);
    } else {
        picRango.setVisible(false);
        picCopias.setTop(kRangeTop);
    }
    for (int i = 0; i < 3; ++i)
        chkOpcion[i].setValue(tk::vbUnchecked);
    txtCopias.setText(QStringLiteral("1"));
    // The first option in tab order, whatever order Qt's focus chain ended up in.
    chkOpcion[0].SetFocus();
    PintaHoja();
    PunteroNormal();
    Ocupado = false;
}

void FrmImprimir::chkOpcion_Click(int)
{
    if (Ocupado)
        return;
    PunteroEspera();
    PintaHoja();
    PunteroNormal();
}

void FrmImprimir::cmdImpresora_Click()
{
    plat::Printer &impresora = plat::printer();
    // Ends a document still open before the queue or the orientation changes under it.
    impresora.EndDoc();
    // The set-up form of the printer dialog. The queue chosen there is this program's
    // printer from now on; the desktop's default printer is left as it is.
    comImpresora.setCancelError(true);
    comImpresora.setFlags(tk::cdlPDPrintSetup);
    comImpresora.setPrinter(impresora.setupPrinter());
    comImpresora.setOrientation(impresora.Orientation());
    if (!comImpresora.ShowPrinter()) {
        tk::DoEvents();
        return;
    }
    Refresh();
    tk::DoEvents();
    PunteroEspera();
    impresora.setOrientation(comImpresora.Orientation());
    // The copies are this dialog's "Copies:" box; the set-up dialog has its own, which
    // would multiply them.
    impresora.setCopies(1);
    // A new queue or orientation can change the page size, and the sheet's proportions with it.
    PintaHoja();
    PunteroNormal();
}

void FrmImprimir::cmdMargen_Click()
{
    tk::DoEvents();
    frmMargen->Show(tk::vbModal, this);
    // Show is modal, so Cancelado is already set here: cmdAceptar_Click clears it, and Cancel or
    // closing the window sets it. Margenes has changed only in the first case.
    if (!Cancelado) {
        PunteroEspera();
        PintaHoja();
        PunteroNormal();
    }
}

void FrmImprimir::cmdImprimir_Click()
{
    const int32_t copias = CopiesFromText(txtCopias.Text());
    // ImprimeImagenes reads the box again and counts up to it; with 0 its loop would print no page
    // and still end the document, so the range must be checked here.
    if (copias < 1 || copias > 99) {
        tk::MsgBox(QStringLiteral("Please enter a number of copies between 1 and 99"),
                   tk::vbExclamation | tk::vbOKOnly, Caption());
        txtCopias.SetFocus();
        return;
    }
    PunteroEspera();
    const bool impreso = ImprimeImagenes();
    // Back to normal before the result is looked at, so that the message below does not appear
    // under the wait pointer.
    PunteroNormal();
    if (!impreso) {
        // Whatever was not printed is not passed off as printed; the dialog stays, so
        // that another printer can be chosen.
        tk::MsgBox(QStringLiteral("Can't print"), tk::vbExclamation | tk::vbOKOnly, Caption());
        return;
    }
    CloseDialog(*this);
}

void FrmImprimir::cmdCancelar_Click() { CloseDialog(*this); }

void FrmImprimir::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Print"), [this] { cmdImprimir_Click(); });
}

void FrmImprimir::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }

// Closing by the window's own button takes the Cancel path. A close begun by code, such as
// CloseDialog's, is let through, or it would call cmdCancelar_Click again.
void FrmImprimir::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}

void FrmImprimir::txtCopias_GotFocus() { SeleccionaTexto(txtCopias); }

void FrmImprimir::txtCopias_KeyPress(int &KeyAscii)
{
    // Codes below 32 pass, so Backspace (8) still works; '5' (53) passes and '-' (45) is dropped.
    if (KeyAscii >= 32 && !(KeyAscii >= '0' && KeyAscii <= '9'))
        KeyAscii = 0;
}
