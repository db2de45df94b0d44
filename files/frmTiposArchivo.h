#pragma once
// Tools > Associate File Types with Zindora: one checked row per file type the program is
// now the default viewer of (the store says so and the desktop still opens the type with
// it), and the document icon those files get. OK associates every extension of each row
// the user checked and un-associates those of each row the user unchecked; rows left as
// they were shown are not touched (but for a new icon on the checked ones), so a default
// chosen meanwhile in another program stays.
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ListView.h"
#include "toolkit/PictureBox.h"

#include <cstdint>
#include <vector>

class FrmTiposArchivo : public tk::Form {
public:
    FrmTiposArchivo();

    tk::Label lblInfo{this};
    tk::Label Label1{this};
    tk::ListView lisLista{this};
    tk::Label Label2{this};
    tk::PictureBox picFondoIcono{this};
    tk::ControlArray<tk::PictureBox> picIcono{&picFondoIcono};
    tk::CommandButton cmdTodos{this};
    tk::CommandButton cmdNinguno{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};

    // The icon picked in the dialog (its index; outside 0 to 4 no icon is framed).
    int32_t IconoElegido = 0;

    void AnadeTipo(const QString &extensiones, const QString &texto);
    void picIcono_Click(int Index);
    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdTodos_Click();
    void cmdNinguno_Click();

private:
    void InitializeComponent();
    // Each row's check as the dialog showed it at load, in row order.
    std::vector<bool> checkedAtLoad_;
    void CheckAll(bool marcado);
};

// "Icon" with the number in three digits and ".ico": the icon file of document icon n.
QString IconFileName(int32_t n);

inline tk::FormInstance<FrmTiposArchivo> frmTiposArchivo;
