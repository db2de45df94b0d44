#pragma once
// The Margins dialog of the Print dialog: the four print margins in inches or centimetres.
// While open it keeps the margins in both units, in step as the user types, so that a
// change of unit shows the same margins converted. OK writes Margenes and clears
// Cancelado; Cancel sets Cancelado and leaves Margenes alone.
#include "shell/Globals.h"
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"
#include "toolkit/TextBox.h"

class FrmMargen : public tk::Form {
public:
    FrmMargen();

    tk::Label Label1{this};
    tk::TextBox txtIzquierda{this};
    tk::Label Label2{this};
    tk::TextBox txtDerecha{this};
    tk::Label Label3{this};
    tk::TextBox txtArriba{this};
    tk::Label Label4{this};
    tk::TextBox txtAbajo{this};
    tk::ControlArray<tk::OptionButton> optUnidad{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};

    // The margins in centimetres and in inches while the dialog is open.
    TipoMargenes MargenesCentimetros;
    TipoMargenes MargenesPulgadas;

    // Centimetres to inches and back, at 2.540003 centimetres to the inch, rounded to two
    // decimals with halves up.
    static float PasaAPulgadas(float sCentimetros);
    static float PasaACentimetros(float sPulgadas);
    // The box holds a margin: a number in the locale's format, 0 or more.
    static bool ValidaMargen(const tk::TextBox &txt);

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void optUnidad_Click(int Index);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void txtIzquierda_Change();
    void txtIzquierda_GotFocus();
    void txtIzquierda_KeyPress(int &KeyAscii);
    void txtDerecha_Change();
    void txtDerecha_GotFocus();
    void txtDerecha_KeyPress(int &KeyAscii);
    void txtArriba_Change();
    void txtArriba_GotFocus();
    void txtArriba_KeyPress(int &KeyAscii);
    void txtAbajo_Change();
    void txtAbajo_GotFocus();
    void txtAbajo_KeyPress(int &KeyAscii);

private:
    void InitializeComponent();
    // What each of the four boxes does, for its own field of the record.
    void ChangeMargin(const tk::TextBox &txt, float TipoMargenes::*campo);
    static void FilterKey(int &KeyAscii);
    // The four boxes show the record's margins.
    void ShowMargins(const TipoMargenes &m);
};

inline tk::FormInstance<FrmMargen> frmMargen;
