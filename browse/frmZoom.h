#pragma once
// The Zoom dialog of View > Zoom...: seven preset percentages in a combo box whose text can
// also be typed. The caller sets ZoomDialogo, shows it modally and reads Cancelado and,
// after OK, ZoomDialogo.
#include "toolkit/ComboBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"

class FrmZoom : public tk::Form {
public:
    FrmZoom();

    tk::Label Label1{this};
    tk::ComboBox cboZoom{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void cboZoom_GotFocus();
    void cboZoom_KeyPress(int &KeyAscii);
    void cmdAceptar_Click();
    void cmdCancelar_Click();

private:
    void InitializeComponent();
    // Hides, repaints, lets pending events run and unloads: the end of OK and Cancel.
    void CloseScreen();
};

inline tk::FormInstance<FrmZoom> frmZoom;
