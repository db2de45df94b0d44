/*
 * Gives dialogs their common behaviour: size and place, keys, closing and the refusal of a bad
 * entry. Placement works in twips from the loaded form's real frame, so a dialog must be loaded
 * before it is centred. Closing goes through hiding, so the windows below can repaint before the
 * unload.
 */
#include "shell/modDialogos.h"

#include "shell/Help.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Screen.h"
#include "toolkit/TextBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void CentreOverMainWindow(tk::Form &dialogo, float anchoCliente, float altoCliente)
{
    CentreOver(dialogo, frmMain.IsLoaded() ? frmMain.get() : nullptr, anchoCliente, altoCliente);
}

void CentreOver(tk::Form &dialogo, const tk::Form *dueno, float anchoCliente, float altoCliente)
{
    // Outer size less client size is the frame: a form 4120 wide with a client width of 4000 has
    // 120 of frame, so a client width of 5000 needs 5120.
    const float ancho = anchoCliente + (dialogo.Width() - dialogo.ScaleWidth());
    const float alto = altoCliente + (dialogo.Height() - dialogo.ScaleHeight());
    float x = dialogo.Left(), y = dialogo.Top();
    if (dueno) {
        x = dueno->Left() + (dueno->Width() - ancho) / 2;
        y = dueno->Top() + (dueno->Height() - alto) / 2;
    }
    dialogo.Move(x, y, ancho, alto);
}

void MakeRoomForText(tk::Control &control, float anchoMaximo)
{
    if (!control.widget())
        return;
    // The size hint is in pixels, control widths in twips. The control only ever grows here.
    const float necesario = float(control.widget()->sizeHint().width()) * tk::Screen::TwipsPerPixelX();
    if (necesario > control.Width())
        control.setWidth(std::min(necesario, anchoMaximo));
}

void CoverMainScreen(tk::Form &ventana)
{
    QWidget *w = ventana.window();
    if (!w)
        return;
    // Without a loaded main window the primary screen is taken.
    QScreen *pantalla = frmMain.IsLoaded() && frmMain->window() ? frmMain->window()->screen() : nullptr;
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (pantalla)
        w->setGeometry(pantalla->geometry());
    w->setWindowState(Qt::WindowFullScreen);
}

void DialogKeysOf(int KeyCode, int Shift, const QString &temaAyuda, const std::function<void()> &aceptar)
{
    // Any modifier leaves the key to others.
    if (Shift != 0)
        return;
    if (KeyCode == tk::vbKeyF1)
        MuestraAyuda(temaAyuda);
    else if (KeyCode == tk::vbKeyReturn)
        aceptar();
}

void HideDialog(tk::Form &dialogo)
{
    dialogo.Hide();
    dialogo.Refresh();
    tk::DoEvents();
}

void CloseDialog(tk::Form &dialogo)
{
    HideDialog(dialogo);
    tk::Unload(&dialogo);
}

void RefuseValue(tk::Form &dialogo, tk::TextBox &caja, const QString &mensaje)
{
    PunteroNormal();
    tk::MsgBox(mensaje, tk::vbExclamation | tk::vbOKOnly, dialogo.Caption());
    caja.SetFocus();
    // The focus may already have been in the box, so no GotFocus selects it.
    SeleccionaTexto(caja);
}
