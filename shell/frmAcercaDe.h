#pragma once
// The About box: the logo, the program's name and version, a line on what it is, the
// maker's notice and the home page as a link.
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"

class FrmAcercaDe : public tk::Form
{
public:
    FrmAcercaDe();

    tk::PictureBox picLogo{this};
    tk::PictureBox picDentro{&picLogo};
    tk::PictureBox Picture1{this};
    tk::ControlArray<tk::Label> lblAcercaDe{&Picture1};
    tk::Label lblHomepage{&Picture1};
    tk::CommandButton cmdCerrar{this};

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void cmdCerrar_Click();
    void lblHomepage_Click();

private:
    void InitializeComponent();
    // Stacks the labels from the top of Picture1, each below the one above it.
    void StackLabels();
};

inline tk::FormInstance<FrmAcercaDe> frmAcercaDe;
