#pragma once
// The steps the program's small dialogs share: placing the box over the main window, their
// keys, and closing.
#include <QString>

#include <functional>

namespace tk {
class Control;
class Form;
class TextBox;
}

// Keeps the designed client size (the frame is known only once loaded) and stands the box
// over the middle of the main window when that is loaded.
void CentreOverMainWindow(tk::Form &dialogo, float anchoCliente, float altoCliente);
// The same over another window, the dialog's owner (nullptr: where it stands).
void CentreOver(tk::Form &dialogo, const tk::Form *dueno, float anchoCliente, float altoCliente);

// A control whose caption the font standing in for Tahoma makes wider than designed is
// widened to show it whole, but never past `anchoMaximo` (twips).
void MakeRoomForText(tk::Control &control, float anchoMaximo);

// Makes a borderless window cover the screen the main window is on, desktop panels included.
// Maximised alone would leave the panels showing on Linux, and the full-screen state needs a
// window manager to act on it, so the window is also given that screen's rectangle.
void CoverMainScreen(tk::Form &ventana);

// Unshifted F1 shows the dialog's help topic; unshifted Enter does `aceptar`.
void DialogKeysOf(int KeyCode, int Shift, const QString &temaAyuda, const std::function<void()> &aceptar);

// The characters of Enter and Escape are dropped: their keys were handled on KeyDown, and a
// text box would otherwise beep.
inline void SwallowEnterEscape(int &KeyAscii)
{
    if (KeyAscii == 13 || KeyAscii == 27)
        KeyAscii = 0;
}

// Hides the box and lets the window below repaint.
void HideDialog(tk::Form &dialogo);
// Hides the box, lets the window below repaint, then unloads it.
void CloseDialog(tk::Form &dialogo);

// A refused value: the normal pointer, the message (exclamation icon, OK) under the
// dialog's caption, then the box focused with its text selected for retyping.
void RefuseValue(tk::Form &dialogo, tk::TextBox &caja, const QString &mensaje);
