#pragma once
// The one-line text dialog: File > Rename ("Rename") and the thumbnails view's Go to Page
// ("GoToPage"). The caller sets ModoTexto and the mode's globals (ArchivoDialogo, or
// NumPaginas), loads the dialog, sets its caption, lblTexto and txtTexto, shows it modally
// and reads Cancelado and then ArchivoDialogo or PaginaElegida.
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/TextBox.h"

#include <cstdint>
#include <optional>

class FrmTexto : public tk::Form {
public:
    FrmTexto();

    tk::Label lblTexto{this};
    tk::TextBox txtTexto{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void txtTexto_GotFocus();
    void txtTexto_KeyPress(int &KeyAscii);
    void cmdAceptar_Click();
    void cmdCancelar_Click();

private:
    void InitializeComponent();
    // A refusal: the message under the dialog's caption, the text selected for retyping.
    void RejectValue(const QString &mensaje);
    void CloseScreen();
};

// Shows the dialog modally over `owner` in mode `modo` ("Rename" or "GoToPage") with its
// caption, label and proposed text, once the caller has set the mode's input globals.
// Afterwards Cancelado tells whether it was cancelled; a dialog closed without an answer
// counts as cancelled.
void AskForText(const QString &modo, const QString &titulo, const QString &etiqueta, const QString &texto,
               tk::Form *owner);

// A typed page number as the platform converts it: a fraction rounds, halves to even;
// empty for a text that is not a number or lies outside the 32-bit range.
std::optional<int32_t> PageFromText(const QString &s);

inline tk::FormInstance<FrmTexto> frmTexto;
