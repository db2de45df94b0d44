#pragma once
// Tools > Options: the user's options on five tabs (start-up, folders, bars, background
// colours, general) and the folder verb. OK writes them all into the globals and registers
// or removes the verb; Cancel and the close box change nothing. CambioVista and
// CambioColorThumbnails tell the menu command what to redraw after OK.
#include "toolkit/CheckBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/TabStrip.h"

#include <cstdint>

class FrmOptions : public tk::Form {
public:
    FrmOptions();

    tk::TabStrip tabPestana{this};
    tk::ControlArray<tk::PictureBox> picPestana{this};

private:
    // The pages of tabs 2 to 5, loaded here so that their controls below are built in them.
    [[maybe_unused]] bool pagesLoaded_ = picPestana.Load(1) && picPestana.Load(2) && picPestana.Load(3) &&
                                     picPestana.Load(4);

public:
    // "Start"
    tk::ControlArray<tk::OptionButton> optInicio{&picPestana[0]};
    // "Open Folder"
    tk::ControlArray<tk::OptionButton> optArchivosImagen{&picPestana[1]};
    // "View"
    tk::CheckBox chkViewToolbar{&picPestana[2]};
    tk::CheckBox chkViewStatusBar{&picPestana[2]};
    // "Background Colors"
    tk::Label Label1{&picPestana[3]};
    tk::Label Label2{&picPestana[3]};
    tk::Label Label3{&picPestana[3]};
    tk::ControlArray<tk::PictureBox> picColor{&picPestana[3]};
    tk::ControlArray<tk::CommandButton> cmdSelect{&picPestana[3]};
    // "General"
    tk::CheckBox chkReciente{&picPestana[4]};
    tk::CheckBox chkConfirma{&picPestana[4]};
    tk::CheckBox chkExplorer{&picPestana[4]};

    tk::CommandButton cmdInicio{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};
    tk::CommonDialog comOptions;

    void PintaColor(int Index, int32_t color);

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void tabPestana_Click();
    void chkViewToolbar_Click();
    void chkViewStatusBar_Click();
    void cmdSelect_Click(int Index);
    void cmdInicio_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

private:
    void InitializeComponent();
};

inline tk::FormInstance<FrmOptions> frmOptions;
