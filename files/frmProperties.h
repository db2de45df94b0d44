#pragma once
// The Properties dialog: six facts about the file in ArchivoDialogo (name, folder, size,
// type, modification time, image size). It only shows; the image size is learnt by loading
// the file into the main window's hidden work control imaMain.
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/ListView.h"

class FrmProperties : public tk::Form {
public:
    FrmProperties();

    tk::ListView lisLista{this};
    tk::CommandButton cmdCerrar{this};

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void cmdCerrar_Click();

private:
    void InitializeComponent();
    void AnadeFila(const QString &sNombre, const QString &sValor);
    // The widest value and the widest name added so far, twips.
    float MaxValueWidth = 0;
    float MaxNameWidth = 0;
};

inline tk::FormInstance<FrmProperties> frmProperties;
