#pragma once
// The full-screen window: a copy of the main window's image (or of its selection) fitted
// to the screen on the full-screen background colour, with its own scroll bars. A key
// without Shift, Ctrl or Alt, or a click, closes it once it has been open for 500 ms.
#include "imaging/ImagingControl.h"
#include "toolkit/Form.h"
#include "toolkit/PictureBox.h"
#include "toolkit/ScrollBar.h"
#include "toolkit/Timer.h"

#include <cstdint>

class FrmFull : public tk::Form {
public:
    FrmFull();

    tk::PictureBox picFondo{this};
    img::ImagingControl imaImagen{&picFondo};
    tk::HScrollBar hscFull{&picFondo};
    tk::VScrollBar vscFull{&picFondo};
    tk::PictureBox picCuadro{&picFondo};
    tk::Timer Timer1{this};

    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_Unload(int &Cancel);
    void ColocaImagen();
    // The fit percentage for the screen.
    int32_t CalculaZoomAjuste();
    void ColocaBarras();
    void hscFull_Change();
    void vscFull_Change();
    void picFondo_Click();
    void imaImagen_Click();
    void Timer1_Timer();

    // False until Timer1 has fired: input that came with the opening does not close it.
    bool PuedeCerrar = false;

private:
    void InitializeComponent();
    void CloseScreen();
};

inline tk::FormInstance<FrmFull> frmFull;
