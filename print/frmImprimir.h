#pragma once
// The Print dialog of File > Print: the placement options, the range and the number of
// copies, a preview of the page, the printer set-up and the margins, and the print run.
// It reads the main window's state itself; it writes no global. The preview and the run
// draw through the program's printer object (platform/Printer.h).
#include "toolkit/CheckBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Line.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/TextBox.h"

#include <QString>
#include <cstdint>
#include <optional>

struct PageOptions;

class FrmImprimir : public tk::Form {
public:
    FrmImprimir();

    // The etched rules come first, so that the headings lie over them.
    tk::Line Line1{this};
    tk::Line Line2{this};
    tk::Line Line3{this};
    tk::Line Line4{this};
    tk::Label Label1{this};
    tk::ControlArray<tk::CheckBox> chkOpcion{this};
    tk::Label Label2{this};
    tk::PictureBox picRango{this};
    tk::ControlArray<tk::OptionButton> optRango{&picRango};
    tk::PictureBox picCopias{this};
    tk::Label Label3{&picCopias};
    tk::TextBox txtCopias{&picCopias};
    tk::PictureBox picFondo{this};
    tk::PictureBox picHoja{&picFondo};
    tk::CommandButton cmdImpresora{this};
    tk::CommandButton cmdMargen{this};
    tk::CommandButton cmdImprimir{this};
    tk::CommandButton cmdCancelar{this};
    tk::CommonDialog comImpresora;

    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void chkOpcion_Click(int Index);
    void cmdImpresora_Click();
    void cmdMargen_Click();
    void cmdImprimir_Click();
    void cmdCancelar_Click();
    void txtCopias_GotFocus();
    void txtCopias_KeyPress(int &KeyAscii);

    // The preview (frmImprimir_preview.cpp).
    void PintaHoja();
    // The print run (frmImprimir_print.cpp): every page, then the end of the document.
    // False when the printer failed: none there, a page it could not take, or a queue that
    // refused the document.
    bool ImprimeImagenes();
    // One image on the current page; bVisor lets the viewer's image stand in for the
    // file. False only when the printer failed; an image that cannot be read draws nothing.
    bool ImprimeImagen(const QString &sRuta, bool bVisor);

    // The three placement options as the check boxes hold them.
    PageOptions Opciones() const;

private:
    void InitializeComponent();
    // The etched rule under a heading at y.
    void PlaceRule(tk::Line &sombra, tk::Line &luz, float y);
};

// The number of copies typed: the locale's rules, halves to even; 0 for a text that is not
// a number.
int32_t CopiesFromText(const QString &s);

inline tk::FormInstance<FrmImprimir> frmImprimir;
