/*
 * Runs the modal zoom dialog, which talks to its caller through the shared ZoomDialogo and
 * Cancelado. Loading fills the combo box with the presets and shows ZoomDialogo as text; keys are
 * filtered as they are typed, and the whole text is checked again on OK. Only an accepted value is
 * written back, with Cancelado cleared. OK and Cancel both end in CloseScreen.
 */
#include "browse/frmZoom.h"

#include "browse/ZoomEntry.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Designer.h"
#include "toolkit/MsgBox.h"

namespace {
constexpr float kClientWidth = 2520;
constexpr float kClientHeight = 1800;
const char *const kPresets[] = {"10%", "20%", "50%", "100%", "200%", "500%", "1000%"};
} // namespace

// The controls are set up before the handlers are attached.
FrmZoom::FrmZoom()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    cboZoom.GotFocus = [this] { cboZoom_GotFocus(); };
    cboZoom.KeyPress = [this](int &KeyAscii) { cboZoom_KeyPress(KeyAscii); };
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void FrmZoom::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmZoom", "Zoom", kClientWidth, kClientHeight);

    tk::Design(Label1, "Label1", "&Zoom:", {120, 120, 450, 195});
    // The caption keeps its whole text in whatever font stands in for Tahoma.
    Label1.setAutoSize(true);
    Label1.setTabIndex(0);

    tk::Design(cboZoom, "cboZoom", {120, 360, 2295}, 1);

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {600, 1320, 855, 375}, 2);

    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {1560, 1320, 855, 375});
    cmdCancelar.setCancel(true);
    cmdCancelar.setTabIndex(3);
}

void FrmZoom::Form_Load()
{
    PunteroEspera();
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    cboZoom.Clear();
    for (const char *p : kPresets)
        cboZoom.AddItem(QString::fromLatin1(p));
    cboZoom.setText(ZoomText(ZoomDialogo));
    PunteroNormal();
}

void FrmZoom::cboZoom_GotFocus() { SeleccionaTexto(cboZoom); }

void FrmZoom::cboZoom_KeyPress(int &KeyAscii)
{
    // The filter gets the text length and the selection length, since a typed character replaces
    // the selected part. Setting KeyAscii to 0 drops the key.
    if (!ZoomKeyAccepted(KeyAscii, static_cast<int>(cboZoom.Text().size()), cboZoom.SelLength()))
        KeyAscii = 0;
}

void FrmZoom::cmdAceptar_Click()
{
    const std::optional<int32_t> z = ZoomFromText(cboZoom.Text());
    // A rejected text keeps the dialog open and leaves ZoomDialogo and Cancelado unchanged, so the
    // user can correct it or cancel.
    if (!z) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Please enter a value between 10% and 1000%"),
                   tk::vbExclamation | tk::vbOKOnly, Caption());
        cboZoom.SetFocus();
        // The focus may already have been in the box, so no GotFocus selects it.
        SeleccionaTexto(cboZoom);
        return;
    }
    ZoomDialogo = *z;
    Cancelado = false;
    CloseScreen();
}

void FrmZoom::cmdCancelar_Click()
{
    Cancelado = true;
    CloseScreen();
}

void FrmZoom::CloseScreen() { CloseDialog(*this); }

void FrmZoom::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Zoom Functions"), [this] { cmdAceptar_Click(); });
}

void FrmZoom::Form_KeyPress(int &KeyAscii)
{
    SwallowEnterEscape(KeyAscii);
}

// Closing the window by other means than code counts as Cancel. An unload from code passes through
// untouched, so the Cancelado = false set by OK survives and the Cancel path does not start itself
// again.
void FrmZoom::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    (void)Cancel;
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}
