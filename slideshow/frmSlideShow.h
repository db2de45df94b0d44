#pragma once
// The slide show set-up dialog of Tools > Slide Show: the folder's images in a checked list
// that can be reordered, the four options, manual or automatic advance with its interval, a
// preview of the selected image, Open and Save of slide show files, and Start, which plays
// the show in the player (frmSlideShow2) over this dialog and comes back to it.
#include "imaging/ImagingControl.h"
#include "slideshow/SlideShowFile.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/ListView.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/TextBox.h"

class FrmSlideShow : public tk::Form {
public:
    FrmSlideShow();

    tk::Label Label1{this};
    tk::ListView lisLista{this};
    tk::PictureBox picPreview{this};
    img::ImagingControl imaPreview{&picPreview};
    tk::CommandButton cmdArriba{this};
    tk::CommandButton cmdAbajo{this};
    tk::CommandButton cmdTodos{this};
    tk::CommandButton cmdNinguno{this};
    tk::Label lblCarpeta{this};
    tk::Label Label2{this};
    tk::ControlArray<tk::CheckBox> chkOpcion{this};
    tk::ControlArray<tk::OptionButton> optModo{this};
    tk::TextBox txtVelocidad{this};
    tk::Label Label3{this};
    tk::CommandButton cmdAbrir{this};
    tk::CommandButton cmdGuardar{this};
    tk::CommandButton cmdStart{this};
    tk::CommandButton cmdCerrar{this};
    // The etched rules under the two headings and the sunken frame of the preview.
    tk::Line Line1{this};
    tk::Line Line2{this};
    tk::Line Line3{this};
    tk::Line Line4{this};
    tk::Line Line5{this};
    tk::Line Line6{this};
    tk::Line Line7{this};
    tk::Line Line8{this};
    tk::CommonDialog comSlideShow;

    // The show's folder, "" when there is none.
    QString Carpeta;

    void Form_Load();
    void lisLista_ItemClick(tk::ListItem &Item);
    void cmdArriba_Click();
    void cmdAbajo_Click();
    void cmdTodos_Click();
    void cmdNinguno_Click();
    void optModo_Click(int Index);
    void txtVelocidad_GotFocus();
    void txtVelocidad_KeyPress(int &KeyAscii);
    void cmdStart_Click();
    void cmdCerrar_Click();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    // Loads the file into imaPreview, fitted into its square; "" empties it.
    void MuestraPreview(const QString &sRuta);

    // The slide show file (slideshow/frmSlideShow_file.cpp).
    void cmdAbrir_Click();
    void cmdGuardar_Click();
    // False when the file could not be written (the previous one, if any, is kept).
    bool GuardaSlideShow(const QString &sRuta);
    void LeeSlideShow(const QString &sRuta);
    // The dialog's state as the file holds it, and back.
    SlideShowData DialogData() const;
    void ApplyData(const SlideShowData &datos);

    // True from Start's checks until the show has returned: a second Start is ignored.
    bool Iniciando = false;

private:
    void InitializeComponent();
    // The list emptied, with its one column and no headers.
    void PrepareList();
    // Check and option boxes widened where their caption needs it, in whatever font stands
    // in for Tahoma.
    void FitWidthToText();
    // "Folder: " and the folder (or "(None)"), shortened to the label's width.
    void ShowFolderText(const QString &sTexto);
    // Moves the selected item one place by `paso` (-1 up, +1 down).
    void MoveSelected(int paso);
    void CheckAllItems(bool marcado);
    // The list-click's work: the selected item's preview, or none.
    void ActualizaPreview();
};

// Where the slide show file dialogs start: the show's folder, else the folder of the show
// file last opened or saved, else the home folder (those that are no folder are passed by).
QString SlideShowDialogFolder(const QString &showFolder, const QString &lastUsed);

inline tk::FormInstance<FrmSlideShow> frmSlideShow;
