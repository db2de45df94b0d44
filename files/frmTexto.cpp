/*
 * Asks for one line of text and acts on it according to ModoTexto: it renames a file or picks a
 * page number. AskForText prepares the form and shows it modally, and the answer travels back
 * through globals. cmdAceptar_Click checks the text and leaves the dialog open when it is refused;
 * an accepted answer clears Cancelado before CloseScreen runs. Cancelling and closing from the
 * window both go through cmdCancelar_Click.
 */
#include "files/frmTexto.h"

#include "files/modRenombrar.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

namespace {
constexpr float kClientWidth = 3120;
constexpr float kClientHeight = 1920;
} // namespace

std::optional<int32_t> PageFromText(const QString &s) { return tk::LocaleToLong(s); }

void AskForText(const QString &modo, const QString &titulo, const QString &etiqueta, const QString &texto,
               tk::Form *owner)
{
    ModoTexto = modo;
    // Set before the dialog appears, so that cancelled is the result unless OK accepts an answer.
    Cancelado = true;
    // Loading comes first: Form_Load sets the font and position, then the caption, label and text
    // of this request are filled in.
    frmTexto.Load();
    frmTexto->setCaption(titulo);
    frmTexto->lblTexto.setCaption(etiqueta);
    frmTexto->txtTexto.setText(texto);
    tk::DoEvents(tk::UserInput::Excluded);
    frmTexto->Show(tk::vbModal, owner);
}

FrmTexto::FrmTexto()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    txtTexto.GotFocus = [this] { txtTexto_GotFocus(); };
    txtTexto.KeyPress = [this](int &KeyAscii) { txtTexto_KeyPress(KeyAscii); };
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void FrmTexto::InitializeComponent()
{
    setName(QStringLiteral("frmTexto"));
    setBorderStyle(tk::vbFixedDialog);
    setKeyPreview(true);
    Move(0, 0, kClientWidth, kClientHeight);

    lblTexto.setName(QStringLiteral("lblTexto"));
    lblTexto.setAutoSize(true);
    lblTexto.Move(120, 120);
    lblTexto.setTabIndex(0);

    tk::Design(txtTexto, "txtTexto", {120, 360, 2895, 315}, 1);

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {1200, 1440, 855, 375}, 2);

    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {2160, 1440, 855, 375});
    cmdCancelar.setCancel(true);
    cmdCancelar.setTabIndex(3);
}

void FrmTexto::Form_Load()
{
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
}

void FrmTexto::txtTexto_GotFocus() { SeleccionaTexto(txtTexto); }

void FrmTexto::txtTexto_KeyPress(int &KeyAscii)
{
    if (ModoTexto != QLatin1String("GoToPage"))
        return;
    // Codes below 32 pass, so Backspace (8) still works, while a letter, a minus sign or a decimal
    // point is dropped. This filters typed characters alone, so OK still checks the whole value.
    if (KeyAscii >= 32 && !(KeyAscii >= '0' && KeyAscii <= '9'))
        KeyAscii = 0;
}

void FrmTexto::RejectValue(const QString &mensaje) { RefuseValue(*this, txtTexto, mensaje); }

void FrmTexto::cmdAceptar_Click()
{
    // The trimmed copy serves to detect a blank answer and to read the page number; a blank answer
    // leaves the dialog open.
    const QString s = tk::Trim(txtTexto.Text());
    if (ModoTexto == QLatin1String("Rename")) {
        if (s.isEmpty())
            return;
        // The name as typed: a Linux file name may begin or end with a blank.
        const QString nombre = txtTexto.Text();
        if (!EsNombreValido(nombre)) {
            RejectValue(InvalidNameMessage());
            return;
        }
        const QString nueva = UneRuta(FolderPart(ArchivoDialogo), nombre);
        // A failed rename keeps the dialog open and ArchivoDialogo on the old path, so the user
        // can try another name.
        if (!RenombraArchivo(ArchivoDialogo, nueva))
            return;
        ArchivoDialogo = nueva;
    } else if (ModoTexto == QLatin1String("GoToPage")) {
        if (s.isEmpty())
            return;
        // A text that is not a number becomes -1 and fails the range test below. With NumPaginas
        // at 12, "12" is accepted, while "0" and "13" are refused.
        const int32_t n = PageFromText(s).value_or(-1);
        if (n < 1 || n > NumPaginas) {
            RejectValue(QStringLiteral("Please enter a number between 1 and ") + QString::number(NumPaginas));
            return;
        }
        PaginaElegida = n;
    }
    Cancelado = false;
    CloseScreen();
}

void FrmTexto::cmdCancelar_Click()
{
    Cancelado = true;
    CloseScreen();
}

void FrmTexto::CloseScreen()
{
    Hide();
    tk::DoEvents();
    tk::Unload(this);
}

void FrmTexto::Form_KeyDown(int &KeyCode, int Shift)
{
    if (Shift != 0)
        return;
    if (KeyCode == tk::vbKeyReturn)
        cmdAceptar_Click();
    else if (KeyCode == tk::vbKeyEscape)
        // The cancel button's key: Form_KeyPress swallows its character before the
        // button could see it, so the button is pressed here.
        cmdCancelar.setValue(true);
}

void FrmTexto::Form_KeyPress(int &KeyAscii)
{
    SwallowEnterEscape(KeyAscii);
}

void FrmTexto::Form_QueryUnload(int &, int UnloadMode)
{
    // CloseScreen's own Unload arrives here as vbFormCode and must be let through: treating it as
    // a cancel would set Cancelado again after OK and start a second unload.
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}
