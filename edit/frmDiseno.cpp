/*
 * Builds a modal dialog at load from the description of one command, keeps its boxes, sliders and
 * preview in step, and reports the outcome in Cancelado. ShowDesignDialog sets DescripcionDiseno
 * first, because Form_Load creates the controls from it. A user's change enters through a
 * control's handler, is copied to the linked control and ends in RequestPreview, except for
 * Resize's sizes, which only adjust each other. Ocupado is raised around writes that the handlers
 * must not answer. OK and Cancel merely hide the dialog, so its values stay readable until
 * CloseDesignDialog unloads it.
 */
#include "edit/frmDiseno.h"

#include "browse/CargaImagen.h"
#include "edit/DescriptionReader.h"
#include "edit/Descriptions.h"
#include "edit/ValueRules.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Keys.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace {
// Heights of the templates, which the generated controls keep; OK and Cancel.
constexpr float kTextHeight = 315;
constexpr float kSliderHeight = 495;
constexpr float kCheckHeight = 255;
constexpr float kOptionHeight = 255;
constexpr float kButtonHeight = 375;
constexpr float kOkWidth = 855;
constexpr float kOkHeight = 375;
// The preview box, its sunken frame and the picture inside it.
constexpr float kPreviewSide = 1725;
// The frame's lines run at 0 and 1710. The picture starts at 15 and ends at 15 + 1695 = 1710, so
// it fills the space between them without covering either.
constexpr float kMarcoPreview = 1710;
constexpr float kPreviewBorder = 15;
constexpr float kPreviewImageSide = 1695;
// Around OK and Cancel.
constexpr float kDesignMargin = 120;
constexpr int kTextLength = 10;

const QString kResize = QStringLiteral("Resize");
} // namespace

FrmDiseno::FrmDiseno()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    // The generated controls are loaded only later, in Form_Load, so the wiring is given to the
    // array as a whole; each handler captures its element's index by value.
    txtTexto.setWiring([this](int i, tk::TextBox &t) {
        t.Change = [this, i] { txtTexto_Change(i); };
        t.KeyPress = [this, i](int &KeyAscii) { txtTexto_KeyPress(i, KeyAscii); };
        t.GotFocus = [this, i] { txtTexto_GotFocus(i); };
    });
    // Positions passed while the thumb is dragged are handled as the settled one is; the
    // preview keeps up through RequestPreview.
    sliControl.setWiring([this](int i, tk::Slider &s) {
        s.Change = [this, i] { sliControl_Change(i); };
        s.Scroll = [this, i] { sliControl_Change(i); };
    });
    cmdBoton.setWiring([this](int i, tk::CommandButton &b) { b.Click = [this, i] { cmdBoton_Click(i); }; });
    cheCheck.setWiring([this](int i, tk::CheckBox &c) { c.Click = [this, i] { cheCheck_Click(i); }; });
    optOption.setWiring([this](int i, tk::OptionButton &o) { o.Click = [this, i] { optOption_Click(i); }; });
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
    tmrPreview.Timer = [this] { tmrPreview_Timer(); };
}

void FrmDiseno::InitializeComponent()
{
    setName(QStringLiteral("frmDiseno"));
    setBorderStyle(tk::vbFixedDialog);
    setKeyPreview(true);

    // The generated controls take over what is set on these templates. BuildFromDescription passes
    // no heights, so the ones given here hold, and it has to make each control visible itself
    // because its template is hidden.
    lblLetras[0].setName(QStringLiteral("lblLetras"));
    lblLetras[0].setAutoSize(true);
    lblLetras[0].setVisible(false);
    tk::Design(txtTexto[0], "txtTexto", {0, 0, 975, kTextHeight});
    txtTexto[0].setVisible(false);
    tk::Design(sliControl[0], "sliControl", {0, 0, 1935, kSliderHeight});
    sliControl[0].setVisible(false);
    tk::Design(cheCheck[0], "cheCheck", {0, 0, 1935, kCheckHeight});
    cheCheck[0].setVisible(false);
    tk::Design(optOption[0], "optOption", {0, 0, 1935, kOptionHeight});
    optOption[0].setVisible(false);
    tk::Design(cmdBoton[0], "cmdBoton", {0, 0, kOkWidth, kButtonHeight});
    cmdBoton[0].setVisible(false);

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {0, 0, kOkWidth, kOkHeight});
    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {0, 0, kOkWidth, kOkHeight});
    cmdCancelar.setCancel(true);

    picPreview.setName(QStringLiteral("picPreview"));
    picPreview.setBorderStyle(0);
    picPreview.setTabStop(false);
    picPreview.Move(0, 0, kPreviewSide, kPreviewSide);
    picPreview.setVisible(false);
    tk::Design(imaPreview, "imaPreview", {kPreviewBorder, kPreviewBorder, kPreviewImageSide, kPreviewImageSide});
    // Whatever the shown image's size, the box shows all of it.
    imaPreview.setFitToControl(true);

    // Works as a one-shot: it starts disabled, RequestPreview enables it and its own tick disables
    // it again.
    tmrPreview.setName(QStringLiteral("tmrPreview"));
    tmrPreview.setInterval(1);
    tmrPreview.setEnabled(false);
}

// ---- Construction

void FrmDiseno::Form_Load()
{
    LeeTwipsPorPixel();
    PunteroEspera();
    // Until OK says otherwise, whatever closes the dialog leaves the image alone.
    Cancelado = true;
    // Stays set while the controls are built and given their first values; otherwise their
    // handlers would run against a half-built dialog, with linked controls not loaded yet.
    Ocupado = true;
    PonFuente(*this);
    sliControl[0].setTop(tk::Screen::Height());
    imaPreview.setBackColor(tk::RGB(255, 255, 255));
    picPreview.Line(0, 0, kMarcoPreview, 0, tk::vbButtonShadow);
    picPreview.Line(0, 0, 0, kMarcoPreview, tk::vbButtonShadow);
    picPreview.Line(kMarcoPreview, 0, kMarcoPreview, kPreviewSide, tk::vb3DHighlight);
    picPreview.Line(0, kMarcoPreview, kPreviewSide, kMarcoPreview, tk::vb3DHighlight);

    Clase.clear();
    BuildFromDescription();
    InitialiseClass();
    Ocupado = false;

    // Ocupado must be clear by now or sliControl_Change would return without copying anything.
    // Cargando takes over and holds back only the preview requests. Element 0 is the template and
    // is left out.
    Cargando = true;
    for (int i : sliControl.Indices())
        if (i >= 1)
            sliControl_Change(i);
    Cargando = false;

    // Called directly rather than through RequestPreview, so that the processed picture is ready
    // before imaPreview becomes visible.
    ActualizaPreview();
    imaPreview.setVisible(true);
    imaPreview.Refresh();

    // The first control in tab order that takes the focus, whole text selected.
    tk::Control *first = nullptr;
    // Controls inside another container, hidden or disabled ones and those that Tab does not reach
    // are passed over. For Resize that rules out boxes 1 and 2, which InitialiseClass has
    // disabled.
    for (tk::Control *c : Controls()) {
        if (c == this || !c->widget() || !(c->widget()->focusPolicy() & Qt::TabFocus) || !c->Visible()
            || !c->Enabled() || c->Container() != this)
            continue;
        if (!first || c->TabIndex() < first->TabIndex())
            first = c;
    }
    if (first) {
        first->SetFocus();
        if (auto *t = dynamic_cast<tk::TextBox *>(first))
            SeleccionaTexto(*t);
    }
    PunteroNormal();
}

// Creates the controls in description order. The templates occupy index 0, so the count before
// loading is the next free index and the first generated control of each kind gets number 1, the
// numbering the commands and the class rules rely on.
void FrmDiseno::BuildFromDescription()
{
    const DesignReading reading = ReadDescription(DescripcionDiseno);
    for (const DesignElement &e : reading.elements) {
        switch (e.kind) {
        case DesignKind::Class:
            Clase = e.text;
            break;
        case DesignKind::Window: {
            Move((tk::Screen::Width() - e.width) / 2, (tk::Screen::Height() - e.height) / 2, e.width, e.height);
            setCaption(e.text);
            // The buttons are placed from the inner size, so this must follow the Move above. With
            // an inner width of 5000 and buttons 855 wide, Cancel starts at 5000 - 855 - 120 =
            // 4025 and OK at 4025 - 120 - 855 = 3050.
            const float ancho = ScaleWidth(), alto = ScaleHeight();
            cmdCancelar.Move(ancho - cmdCancelar.Width() - kDesignMargin, alto - cmdCancelar.Height() - kDesignMargin);
            cmdAceptar.Move(ancho - cmdAceptar.Width() - kDesignMargin - cmdCancelar.Width() - kDesignMargin,
                            alto - cmdAceptar.Height() - kDesignMargin);
            break;
        }
        case DesignKind::Label: {
            const int n = lblLetras.Count();
            lblLetras.Load(n);
            tk::Label &l = lblLetras[n];
            l.Move(e.x, e.y);
            l.setCaption(e.text);
            // Needs the position and the caption in place, since the label sizes itself to its
            // text.
            KeepClearOfLabelsBefore(n);
            l.setTabIndex(e.tabIndex);
            l.setVisible(true);
            break;
        }
        case DesignKind::TextBox: {
            const int n = txtTexto.Count();
            txtTexto.Load(n);
            tk::TextBox &t = txtTexto[n];
            t.Move(e.x, e.y, e.width);
            t.setMaxLength(kTextLength);
            t.setTabIndex(e.tabIndex);
            // The tag carries the index of the linked slider; a slider's tag likewise carries that
            // of its box. LinkOf reads both back, and a value below 1 means no link.
            t.setTag(QString::number(e.link));
            t.setText(QString());
            t.setVisible(true);
            break;
        }
        case DesignKind::Slider: {
            const int n = sliControl.Count();
            sliControl.Load(n);
            tk::Slider &s = sliControl[n];
            s.Move(e.x, e.y, e.width);
            s.setMax(e.max);
            s.setMin(e.min);
            s.setTabIndex(e.tabIndex);
            s.setTag(QString::number(e.link));
            s.setTickFrequency(TickFrequency(e.min, e.max));
            s.setValue(e.value);
            s.setVisible(true);
            break;
        }
        case DesignKind::Preview:
            picPreview.Move(e.x, e.y);
            picPreview.setVisible(true);
            break;
        case DesignKind::CheckBox: {
            const int n = cheCheck.Count();
            cheCheck.Load(n);
            tk::CheckBox &c = cheCheck[n];
            c.Move(e.x, e.y, e.width);
            c.setCaption(e.text);
            c.setTabIndex(e.tabIndex);
            c.setVisible(true);
            break;
        }
        case DesignKind::Option: {
            const int n = optOption.Count();
            optOption.Load(n);
            tk::OptionButton &o = optOption[n];
            o.Move(e.x, e.y, e.width);
            o.setCaption(e.text);
            o.setTabIndex(e.tabIndex);
            o.setVisible(true);
            break;
        }
        case DesignKind::Button: {
            const int n = cmdBoton.Count();
            cmdBoton.Load(n);
            tk::CommandButton &b = cmdBoton[n];
            b.Move(e.x, e.y, e.width);
            b.setCaption(e.text);
            b.setTabIndex(e.tabIndex);
            b.setVisible(true);
            break;
        }
        }
    }
    // OK and Cancel come last in the tab order, after the described controls.
    cmdAceptar.setTabIndex(reading.tabCount);
    cmdCancelar.setTabIndex(reading.tabCount + 1);
}

// Moves only label n, to the right if at all; labels loaded later are checked against it in their
// turn. Labels share a line when their tops are exactly equal.
void FrmDiseno::KeepClearOfLabelsBefore(int n)
{
    // The layouts were drawn for a narrower font than the ones Linux offers in Tahoma's
    // place: a caption must not run into the label after it on its line ("Horizontal
    // speed:" and "-10"), which then starts a blank's width after it instead.
    tk::Label &l = lblLetras[n];
    // The font's measure is in pixels and the labels' positions are in twips: a blank of 3 pixels
    // at 15 twips per pixel counts as 45.
    const float blank = float(QFontMetrics(l.Font()).horizontalAdvance(QLatin1Char(' '))) * tk::Screen::TwipsPerPixelX();
    std::vector<const tk::Label *> line;
    for (int i = 1; i < n; ++i)
        if (lblLetras[i].Top() == l.Top())
            line.push_back(&lblLetras[i]);
    // Going from left to right lets one shift lead to the next: once label n has moved, it may
    // have reached a label further right, which the loop then still compares with the new
    // position.
    std::stable_sort(line.begin(), line.end(), [](const tk::Label *a, const tk::Label *b) { return a->Left() < b->Left(); });
    for (const tk::Label *before : line) {
        // A label at 120 that is 1500 wide, with a blank of 45, is clear at 1665. A label n drawn
        // at 1600 moves to 1665, while one at 1700 stays put.
        const float clear = before->Left() + before->Width() + blank;
        if (before->Left() <= l.Left() && clear > l.Left())
            l.setLeft(clear);
    }
}

// Sets the starting values that the description does not hold. It runs while Ocupado is set, so
// choosing an option asks for no preview and ticking the aspect box does not recalculate the
// sizes.
void FrmDiseno::InitialiseClass()
{
    if (Clase == QLatin1String("Perspective") || Clase == QLatin1String("Ripple")) {
        if (tk::OptionButton *o = optOption.at(1))
            o->setValue(true);
        return;
    }
    if (Clase != kResize)
        return;
    // The shown image's size in pixels: the actual size, and the new size to start from.
    const auto ancho = tk::IntDiv(SacaAnchoImagen(frmMain->imaImagen), TwipsPorPixelX);
    const auto alto = tk::IntDiv(SacaAltoImagen(frmMain->imaImagen), TwipsPorPixelY);
    // Without a result from the division the boxes show 0, which OK refuses for the new size.
    const QString textos[] = {QString::number(ancho.value_or(0)), QString::number(alto.value_or(0))};
    for (int i = 1; i <= 4; ++i) {
        if (tk::TextBox *t = txtTexto.at(i)) {
            // The index alternates between the two texts: boxes 1 and 3 get the width, 2 and 4 the
            // height. Boxes 1 and 2 only display the actual size and are disabled.
            t->setText(textos[(i - 1) % 2]);
            if (i <= 2)
                t->setEnabled(false);
        }
    }
    if (tk::CheckBox *c = cheCheck.at(1))
        c->setValue(tk::vbChecked);
}

// ---- Values kept in step

int FrmDiseno::LinkOf(const tk::Control &c) { return tk::CLng(tk::Val(c.Tag())); }

// The lower bound keeps an unlinked box, whose link is 0, from being given the hidden template
// slider.
tk::Slider *FrmDiseno::LinkedSlider(int link) const { return link >= 1 ? sliControl.at(link) : nullptr; }

// Copies the slider's position into its linked box. The box's own handler is held off by Ocupado
// meanwhile, so the preview has to be requested here. A slider without a box changes nothing and
// requests nothing.
void FrmDiseno::sliControl_Change(int Index)
{
    if (Ocupado)
        return;
    tk::Slider *s = sliControl.at(Index);
    const int link = s ? LinkOf(*s) : 0;
    tk::TextBox *t = link >= 1 ? txtTexto.at(link) : nullptr;
    if (!t)
        return;
    Ocupado = true;
    t->setText(QString::number(s->Value()));
    Ocupado = false;
    if (!Cargando)
        RequestPreview();
}

// Handles typing as well as texts set by cmdBoton_Click. Resize's new sizes go to their own rules
// and leave without a preview request; any other box moves its slider, if it has one, and requests
// a preview.
void FrmDiseno::txtTexto_Change(int Index)
{
    LeeTwipsPorPixel();
    if (Ocupado)
        return;
    if (Clase == kResize && (Index == 3 || Index == 4)) {
        ApplyResizeRules(Index);
        return;
    }
    tk::TextBox *t = txtTexto.at(Index);
    if (!t)
        return;
    if (tk::Slider *s = LinkedSlider(LinkOf(*t))) {
        const LinkedValue v = LinkedValueOf(t->Text(), s->Min(), s->Max());
        // Without the flag, moving the slider would make sliControl_Change rewrite the box under
        // the user's hands: a typed "+5" would turn into "5", and a lone "-", which sends the
        // slider to its minimum, would be replaced by that minimum before a digit could follow.
        Ocupado = true;
        if (v.text) {
            t->setText(*v.text);
            // The caret goes to the end so that typing continues after the replaced text.
            t->setSelStart(int(t->Text().size()));
        }
        s->setValue(v.position);
        Ocupado = false;
    }
    RequestPreview();
}

// Box 3 is the new width and box 4 the new height. The image's size serves only for its
// proportion, so twips do as well as pixels.
void FrmDiseno::ApplyResizeRules(int Index)
{
    tk::TextBox *own = txtTexto.at(Index);
    tk::TextBox *other = txtTexto.at(Index == 3 ? 4 : 3);
    if (!own)
        return;
    const tk::CheckBox *keep = cheCheck.at(1);
    const ResizeEdit e = ResizeEditOf(own->Text(), Index == 4, keep && keep->Value() == tk::vbChecked,
                                      SacaAnchoImagen(frmMain->imaImagen), SacaAltoImagen(frmMain->imaImagen));
    // Writing the other box would otherwise run these rules again from its side, and its rounded
    // number could change the value still being typed.
    Ocupado = true;
    if (e.own) {
        own->setText(*e.own);
        own->setSelStart(int(own->Text().size()));
    }
    if (e.other && other)
        other->setText(*e.other);
    Ocupado = false;
}

// Ticking the aspect box acts as if the width had just been typed, so the height is adapted to it.
// Unticking leaves both sizes as they are.
void FrmDiseno::cheCheck_Click(int Index)
{
    const tk::CheckBox *c = cheCheck.at(Index);
    if (Clase == kResize && c && c->Value() == tk::vbChecked)
        txtTexto_Change(3);
}

void FrmDiseno::txtTexto_KeyPress(int, int &KeyAscii)
{
    // Judges single characters, not the text as a whole. Codes below 32, such as Backspace at 8,
    // pass through; setting the code to 0 drops the key.
    const bool permitida = (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '+' || KeyAscii == '-';
    if (KeyAscii >= 32 && !permitida)
        KeyAscii = 0;
}

void FrmDiseno::txtTexto_GotFocus(int Index)
{
    if (tk::TextBox *t = txtTexto.at(Index))
        SeleccionaTexto(*t);
}

void FrmDiseno::cmdBoton_Click(int Index)
{
    static const char *const kAngulos[] = {"-90", "90", "180"};
    if (Clase != QLatin1String("Rotate") || Index < 1 || Index > 3)
        return;
    // Ocupado is left clear on purpose of the flow: the new text runs txtTexto_Change, which moves
    // a linked slider and requests the preview.
    if (tk::TextBox *t = txtTexto.at(1))
        t->setText(QLatin1String(kAngulos[Index - 1]));
}

void FrmDiseno::optOption_Click(int)
{
    if (Ocupado)
        return;
    RequestPreview();
}

// ---- Closing

void FrmDiseno::cmdAceptar_Click()
{
    std::vector<QString> textos;
    // Remembers which box each text came from. The refusal numbers the texts from 1, so box 3 is
    // found at cajas[2].
    std::vector<int> cajas;
    for (int i : txtTexto.Indices()) {
        if (i >= 1) {
            textos.push_back(txtTexto[i].Text());
            cajas.push_back(i);
        }
    }
    if (const std::optional<OkRefusal> r = OkRefusalOf(Clase, textos)) {
        RefuseValue(*this, txtTexto[cajas[size_t(r->box) - 1]], r->message);
        return;
    }
    // Reached only with accepted values; a refusal leaves the dialog open and Cancelado still
    // true.
    Cancelado = false;
    HideWithoutPreview();
}

void FrmDiseno::cmdCancelar_Click()
{
    Cancelado = true;
    HideWithoutPreview();
}

// Drops a preview still waiting, which would otherwise be computed for a dialog already hidden.
void FrmDiseno::HideWithoutPreview()
{
    previewPending_ = false;
    tmrPreview.setEnabled(false);
    HideDialog(*this);
}

// The close box counts as Cancel. An unload from code must not, because CloseDesignDialog also
// runs after OK and Cancelado has to keep its value.
void FrmDiseno::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}

void FrmDiseno::Form_KeyDown(int &KeyCode, int Shift)
{
    // F1 does nothing for a class without a help topic; other keys go on to the shared dialog
    // handling, which is given OK's handler.
    const QString tema = SacaTemaAyuda();
    if (KeyCode == tk::vbKeyF1 && tema.isEmpty())
        return;
    DialogKeysOf(KeyCode, Shift, tema, [this] { cmdAceptar_Click(); });
}

void FrmDiseno::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }

QString FrmDiseno::SacaTemaAyuda() const { return HelpTopicOf(Clase); }

// ---- For the commands

bool ShowDesignDialog(const QString &clase)
{
    // Has to come before frmDiseno is first used, since loading the form reads it.
    DescripcionDiseno = DescriptionOf(clase);
    tk::DoEvents();
    frmDiseno->Show(tk::vbModal, frmMain.get());
    frmMain->imaImagen.Refresh();
    tk::DoEvents();
    if (Cancelado) {
        // Cancel has only hidden the dialog. Unloading it makes the next command's dialog load
        // again and be built from its own description.
        CloseDesignDialog();
        return false;
    }
    return true;
}

void CloseDesignDialog()
{
    // The close box has unloaded the dialog already; frmDiseno-> would build it anew.
    if (frmDiseno.IsLoaded())
        CloseDialog(*frmDiseno);
}
