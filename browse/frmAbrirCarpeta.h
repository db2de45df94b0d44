#pragma once
// The Open Folder dialog: a folder tree with a path box ("Existing") and the recent folders
// ("Recent"). Shown modally by File > Open Folder; on return Cancelado tells whether a
// folder was chosen and CarpetaElegida holds it. OK and Close only hide the dialog, so the
// tree, the typed text and the chosen tab are there again at the next showing.
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/FolderTree.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ListView.h"
#include "toolkit/PictureBox.h"
#include "toolkit/TabStrip.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

class FrmAbrirCarpeta : public tk::Form {
public:
    FrmAbrirCarpeta();

    tk::TabStrip tabPestana{this};
    tk::ControlArray<tk::PictureBox> picPestana{this};
    // Page of the tab "Existing".
    tk::Label Label1{&picPestana[0]};
    tk::TextBox txtCarpeta{&picPestana[0]};
    tk::FolderTree folCarpeta{&picPestana[0]};

private:
    // The page of the tab "Recent" is element 1, loaded here so that its controls, declared
    // below, can be built inside it.
    [[maybe_unused]] bool recentPageLoaded_ = picPestana.Load(1);

public:
    // Page of the tab "Recent".
    tk::Label Label2{&picPestana[1]};
    tk::ListView lisRecientes{&picPestana[1]};
    tk::CommandButton cmdBorrar{&picPestana[1]};
    tk::CommandButton cmdBorrarTodo{&picPestana[1]};

    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCerrar{this};
    // Runs OK once the Enter key's event is over.
    tk::Timer tmrSalir{this};

    // Refills lisRecientes from Recientes, newest first, up to the first free entry.
    void EscribeLista();

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void tabPestana_Click();
    void folCarpeta_SelectionChange();
    void txtCarpeta_GotFocus();
    void cmdAceptar_Click();
    void cmdCerrar_Click();
    void cmdBorrar_Click();
    void cmdBorrarTodo_Click();
    void lisRecientes_DblClick();
    void tmrSalir_Timer();

private:
    void InitializeComponent();
    // The folder holds a file the list would show (an image, or any file while SoloImagenes
    // is off).
    bool HayImagenes(const QString &sCarpeta) const;
    // "Existing" is tab 1.
    bool enExistentes() const;
    // The focus the next showing starts with: the tab's own box or list.
    void FocusCurrentTab();
    // Sets the recent list's column to its widest text.
    void FitRecentColumn();
    float anchoTexto(const QString &s) const;
};

inline tk::FormInstance<FrmAbrirCarpeta> frmAbrirCarpeta;
