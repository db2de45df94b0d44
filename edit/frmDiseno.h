#pragma once
// The parameter dialog of the eighteen parameterised commands. It has no layout of its own:
// its load builds labels, value boxes, sliders, a check box, option buttons and buttons from
// the description in DescripcionDiseno (edit/DescriptionReader.h, edit/Descriptions.h) and
// previews the operation on a copy of the shown image.
//
// How a command uses it (the image is shown, the command's guard has passed):
//
//   if (!ShowDesignDialog(QStringLiteral("Brightness")))
//       return;                                   // cancelled: nothing changes
//   const std::optional<int32_t> v = tk::LocaleToLong(frmDiseno->txtTexto[1].Text());
//   // ... every value: txtTexto[i].Text() (boxes numbered from 1 in description order),
//   // optOption[i].Value() for Perspective (1 to 4) and Ripple (1, 2)
//   CloseDesignDialog();
//   // ... then PunteroEspera, PonArea, the operation, refresh, AnadeDeshacer, PunteroNormal
//
// Resize reads its new width and height from txtTexto[3] and [4] (OK admits only whole
// numbers from 1 to 2048; its aspect box has adjusted them already). Rotate reads the angle
// from txtTexto[1]. After OK the dialog is hidden but loaded, so its controls can be read;
// CloseDesignDialog unloads it. Never touch frmDiseno after the dialog was cancelled: the
// close box unloads it, and frmDiseno-> would load (build) it anew.
#include "edit/PreviewCall.h"
#include "imaging/ImagingControl.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CommandButton.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/OptionButton.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Slider.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

#include <QString>
#include <optional>

class FrmDiseno : public tk::Form {
public:
    FrmDiseno();

    // Element 0 of each array is the hidden template the generated controls copy.
    tk::ControlArray<tk::Label> lblLetras{this};
    tk::ControlArray<tk::TextBox> txtTexto{this};
    tk::ControlArray<tk::Slider> sliControl{this};
    tk::ControlArray<tk::CheckBox> cheCheck{this};
    tk::ControlArray<tk::OptionButton> optOption{this};
    tk::ControlArray<tk::CommandButton> cmdBoton{this};
    tk::CommandButton cmdAceptar{this};
    tk::CommandButton cmdCancelar{this};
    tk::PictureBox picPreview{this};
    img::ImagingControl imaPreview{&picPreview};
    // Runs the preview asked for by the latest changes, once they have all arrived.
    tk::Timer tmrPreview{this};

    // The class from the description's "cla" element ("" without one).
    QString Clase;
    // True only while the load copies the sliders' start positions into their boxes.
    bool Cargando = false;

    void Form_Load();
    void sliControl_Change(int Index);
    void txtTexto_Change(int Index);
    void txtTexto_KeyPress(int Index, int &KeyAscii);
    void txtTexto_GotFocus(int Index);
    void cmdBoton_Click(int Index);
    void cheCheck_Click(int Index);
    void optOption_Click(int Index);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_KeyPress(int &KeyAscii);
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void tmrPreview_Timer();

    // The class's help keyword, "" for none.
    QString SacaTemaAyuda() const;
    // Recomputes the preview now: a fresh copy of the shown image, the selection, the
    // class's operation with the values as they stand, one repaint.
    void ActualizaPreview();
    // Limits the preview's processing to the selection (b True and a selection exists).
    void PonAreaPreview(bool b);
    // What the changes call instead of ActualizaPreview: the preview is recomputed once
    // the changes waiting have all been taken in, so a drag or fast typing never queues
    // one recomputation per step. Nothing for a class without preview.
    void RequestPreview();
    // The values the preview reads, as they stand.
    PreviewValues CurrentPreviewValues() const;

private:
    void InitializeComponent();
    void BuildFromDescription();
    void KeepClearOfLabelsBefore(int n);
    void InitialiseClass();
    void ApplyResizeRules(int Index);
    void HideWithoutPreview();
    static int LinkOf(const tk::Control &c);
    tk::Slider *LinkedSlider(int link) const;
    bool previewPending_ = false;
    // What the preview shows: the call (nullopt: the unprocessed copy) and the image copied.
    std::optional<std::optional<PreviewCall>> shownCall_;
    qint64 shownSource_ = 0;
};

inline tk::FormInstance<FrmDiseno> frmDiseno;

// Steps 1 to 5 of the parameterised commands' dialog: DescripcionDiseno = the class's
// description, pending events run, the dialog shown modally over the main window, the
// shown image refreshed, pending events run. True after OK, with the dialog hidden and
// loaded for reading; false after Cancel, Escape or the close box, with the dialog closed.
bool ShowDesignDialog(const QString &clase);
// Hides the dialog, lets pending events run and unloads it; nothing once it is unloaded.
void CloseDesignDialog();
