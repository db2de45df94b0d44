/*
 * Edits the program's start, file filter, view, colour and general settings on five tabbed pages.
 * Form_Load copies the settings globals into the controls, and cmdAceptar_Click copies them back,
 * so Cancel leaves those globals as they were. The colour boxes hold the chosen colours as their
 * own BackColor until then. CambioVista and CambioColorThumbnails note that the view or the
 * thumbnail background was touched, and Cancelado records how the dialog ended.
 */
#include "files/frmOptions.h"

#include "browse/frmAbrirCarpeta.h"
#include "files/modRegistro.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Constants.h"
#include "toolkit/Designer.h"
#include "toolkit/Runtime.h"

#include <initializer_list>

namespace {
// Used both to lay out the form and to centre it, so the two always agree.
constexpr float kClientWidth = 7335;
constexpr float kClientHeight = 4125;
// Must match the number of captions added to tabPestana, because tab n shows panel n - 1.
constexpr int kPages = 5;
// The settings file's defaults of the three background colours.
constexpr int32_t kDefaultColours[3] = {tk::RGB(153, 153, 153), tk::RGB(51, 51, 51), tk::RGB(0, 0, 0)};

int checkValue(bool b) { return b ? tk::vbChecked : tk::vbUnchecked; }
} // namespace

// The controls are built before any handler is attached, so nothing set while building them can
// run one.
FrmOptions::FrmOptions()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    tabPestana.Click = [this] { tabPestana_Click(); };
    chkViewToolbar.Click = [this] { chkViewToolbar_Click(); };
    chkViewStatusBar.Click = [this] { chkViewStatusBar_Click(); };
    // The index is captured by value, so each Select button reports its own colour row, 0 to 2.
    cmdSelect.setWiring([this](int i, tk::CommandButton &b) { b.Click = [this, i] { cmdSelect_Click(i); }; });
    cmdInicio.Click = [this] { cmdInicio_Click(); };
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void FrmOptions::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmOptions", "Options", kClientWidth, kClientHeight);

    tk::Design(tabPestana, "tabPestana", {120, 120, 7095, 3375});
    for (const char *t : {"Start", "Open Folder", "View", "Background Colors", "General"})
        tabPestana.Add(-1, QString(), QString::fromLatin1(t));
    tabPestana.setTabIndex(0);

    // The panels share one rectangle under the tabs, so exactly one may be visible at a time.
    for (int i = 0; i < kPages; ++i) {
        tk::PictureBox &p = picPestana[i];
        p.setName(QStringLiteral("picPestana"));
        p.setBorderStyle(0);
        p.Move(240, 540, 6855, 2835);
        p.setVisible(i == 0);
    }

    // The tab strip has index 0. Each control designed below takes the next number, so the order
    // of these calls is the Tab key order.
    int tab = 1;
    // The option buttons of a page, one under the other, loaded from element 0.
    const auto options = [&tab](tk::ControlArray<tk::OptionButton> &a, const char *name,
                                std::initializer_list<const char *> captions) {
        int i = 0;
        for (const char *c : captions) {
            if (i > 0)
                a.Load(i);
            // Rows are 360 apart: the third button (i = 2) has its top at 120 + 720 = 840.
            tk::Design(a[i], name, c, {120, 120 + i * 360.0f, 6615, 255}, tab++);
            a[i].setVisible(true);
            ++i;
        }
    };
    options(optInicio, "optInicio",
            {"&Don't show any image", "&Open last file or folder from previous session",
             "&Show the Open Folder dialog"});
    options(optArchivosImagen, "optArchivosImagen",
            {"&Open files with image extensions (bmp, jpg...)", "O&pen all files"});

    tk::Design(chkViewToolbar, "chkViewToolbar", "&Toolbar", {120, 120, 6615, 255}, tab++);
    tk::Design(chkViewStatusBar, "chkViewStatusBar", "&Status bar", {120, 480, 6615, 255}, tab++);

    tk::Label *etiquetas[] = {&Label1, &Label2, &Label3};
    const char *const nombres[] = {"Label1", "Label2", "Label3"};
    const char *const textos[] = {"Image:", "Thumbnails:", "Full screen:"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 540 apart. The offsets of +60 for the label and -30 for the button put the
        // centres of label, box and button all at y + 157.5.
        const float y = 180 + i * 540.0f;
        tk::Design(*etiquetas[i], nombres[i], textos[i], {120, y + 60, 1335, 195}, tab++);
        if (i > 0) {
            picColor.Load(i);
            cmdSelect.Load(i);
        }
        tk::PictureBox &p = picColor[i];
        p.setName(QStringLiteral("picColor"));
        p.setBorderStyle(0);
        p.setTabStop(false);
        p.Move(1560, y, 1215, 315);
        p.setVisible(true);
        tk::Design(cmdSelect[i], "cmdSelect", "Select...", {2895, y - 30, 1095, 375}, tab++);
        cmdSelect[i].setVisible(true);
    }

    // The folder verb shows in the file manager's menu of folders on Linux.
    const char *const generales[] = {"&Disable list of recent folders",
                                     "D&on't ask for confirmation before deleting a file",
                                     "&Show 'Open with Zindora' in the file manager's folder menu"};
    tk::CheckBox *casillas[] = {&chkReciente, &chkConfirma, &chkExplorer};
    const char *const casillasNombres[] = {"chkReciente", "chkConfirma", "chkExplorer"};
    for (int i = 0; i < 3; ++i)
        tk::Design(*casillas[i], casillasNombres[i], generales[i], {120, 120 + i * 360.0f, 6615, 255}, tab++);

    tk::Design(cmdInicio, "cmdInicio", "Restore", {120, 3630, 1095, 375}, tab++);
    tk::Design(cmdAceptar, "cmdAceptar", "OK", {5280, 3630, 855, 375}, tab++);
    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {6360, 3630, 855, 375}, tab++);
    cmdCancelar.setCancel(true);
}

void FrmOptions::Form_Load()
{
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    for (int i = 0; i < kPages; ++i)
        picPestana[i].setVisible(i == 0);

    // A stored value outside 0 to 2 has no button, so none is chosen for it here.
    if (OpcionInicio >= 0 && OpcionInicio <= 2)
        optInicio[OpcionInicio].setValue(true);
    optArchivosImagen[SoloImagenes ? 0 : 1].setValue(true);

    chkViewToolbar.setValue(checkValue(VerBarraHerramientas));
    chkViewStatusBar.setValue(checkValue(VerBarraEstado));
    // Cleared after the two boxes are filled, so a Click raised by filling them does not count as
    // a change.
    CambioVista = false;

    PintaColor(0, ColorFondoImagen);
    PintaColor(1, ColorFondoThumbnails);
    PintaColor(2, ColorFondoPantallaCompleta);
    CambioColorThumbnails = false;

    // The first two captions are worded as negatives, so a tick means the setting is off;
    // cmdAceptar_Click inverts them again.
    chkReciente.setValue(checkValue(!RecientesActivo));
    chkConfirma.setValue(checkValue(!ConfirmarBorrado));
    chkExplorer.setValue(checkValue(ExisteVerboCarpeta()));
}

// SelectedItem counts from 1 and the panels from 0: tab 3 shows picPestana[2]. Anything outside 1
// to 5 leaves the page as it is.
void FrmOptions::tabPestana_Click()
{
    const int i = tabPestana.SelectedItem();
    if (i < 1 || i > kPages)
        return;
    for (int k = 0; k < kPages; ++k)
        picPestana[k].setVisible(k == i - 1);
    picPestana[i - 1].SetFocus();
}

// Besides drawing the box, this stores the colour: cmdAceptar_Click and cmdSelect_Click read it
// back from BackColor.
void FrmOptions::PintaColor(int Index, int32_t color)
{
    tk::PictureBox *p = picColor.at(Index);
    if (!p)
        return;
    LeeTwipsPorPixel();
    // The frame is drawn one pixel short of the size to stay inside the box: at 15 twips per
    // pixel, a width of 1215 puts the right edge at 1200.
    const float w = float(tk::RoundHalfEven(p->Width()));
    const float h = float(tk::RoundHalfEven(p->Height()));
    const float px = TwipsPorPixelX;
    const float py = TwipsPorPixelY;
    p->setBackColor(color);
    // Has to come before the lines, which it would otherwise wipe.
    p->Cls();
    // A sunken frame: light all round, then the dark top and left edges over it.
    p->Line(0, 0, w - px, h - py, tk::vb3DHighlight, tk::PictureBox::Box);
    p->Line(0, 0, w - px, 0, tk::vb3DDKShadow);
    p->Line(0, 0, 0, h - py, tk::vb3DDKShadow);
    p->Refresh();
}

// Notes the click, not a difference: ticking and unticking still counts as a change.
void FrmOptions::chkViewToolbar_Click() { CambioVista = true; }

void FrmOptions::chkViewStatusBar_Click() { CambioVista = true; }

// The picker opens on the row's present colour, and cancelling it leaves the box alone. Only row
// 1, the thumbnails, has a change flag.
void FrmOptions::cmdSelect_Click(int Index)
{
    tk::PictureBox *p = picColor.at(Index);
    if (!p)
        return;
    comOptions.setCancelError(true);
    comOptions.setColor(p->BackColor());
    comOptions.setFlags(tk::cdlCCRGBInit | tk::cdlCCFullOpen);
    if (!comOptions.ShowColor())
        return;
    PintaColor(Index, comOptions.Color());
    if (Index == 1)
        CambioColorThumbnails = true;
}

// Changes the controls only; the defaults take effect with OK and are dropped by Cancel.
void FrmOptions::cmdInicio_Click()
{
    optInicio[0].setValue(true);
    optArchivosImagen[0].setValue(true);
    chkViewToolbar.setValue(tk::vbChecked);
    chkViewStatusBar.setValue(tk::vbChecked);
    CambioVista = true;
    for (int i = 0; i < 3; ++i)
        PintaColor(i, kDefaultColours[i]);
    // Set here because PintaColor does not raise the flag itself.
    CambioColorThumbnails = true;
    chkReciente.setValue(tk::vbUnchecked);
    chkConfirma.setValue(tk::vbUnchecked);
    chkExplorer.setValue(tk::vbUnchecked);
}

void FrmOptions::cmdAceptar_Click()
{
    // The last case also covers no button being chosen.
    OpcionInicio = optInicio[0].Value() ? InicioNada : optInicio[1].Value() ? InicioUltimo : InicioAbrirCarpeta;
    SoloImagenes = optArchivosImagen[0].Value();
    VerBarraHerramientas = chkViewToolbar.Value() == tk::vbChecked;
    VerBarraEstado = chkViewStatusBar.Value() == tk::vbChecked;
    ColorFondoImagen = picColor[0].BackColor();
    ColorFondoThumbnails = picColor[1].BackColor();
    ColorFondoPantallaCompleta = picColor[2].BackColor();
    RecientesActivo = chkReciente.Value() != tk::vbChecked;
    ConfirmarBorrado = chkConfirma.Value() != tk::vbChecked;
    // Runs on each OK, whether or not the box was changed.
    if (chkExplorer.Value() == tk::vbChecked)
        RegistraVerboCarpeta();
    else
        QuitaVerboCarpeta();
    // Switching the list off also blanks the entries kept so far, before EscribeLista is called.
    if (!RecientesActivo) {
        for (QString &r : Recientes)
            r.clear();
        frmAbrirCarpeta->EscribeLista();
    }
    Cancelado = false;
    CloseDialog(*this);
}

void FrmOptions::cmdCancelar_Click()
{
    Cancelado = true;
    CloseDialog(*this);
}

void FrmOptions::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Options"), [this] { cmdAceptar_Click(); });
}

void FrmOptions::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }

// Closing by any means other than code counts as Cancel. Without the test, the close that follows
// OK could set Cancelado back to true.
void FrmOptions::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}
