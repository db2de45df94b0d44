/*
 * Builds the Open Folder dialog and turns a typed path, a folder picked in the tree or a recent
 * entry into the chosen folder. The tree only writes into the path box, so OK reads either that
 * box or the selected recent row, depending on the tab. Double-click and the timer also end in
 * cmdAceptar_Click, and the window menu's close ends in cmdCerrar_Click; here CarpetaElegida and
 * Cancelado are set in those two handlers alone. The recent list mirrors the shared array
 * Recientes, row n showing element n - 1, so a change to one must be carried to the other.
 */
#include "browse/frmAbrirCarpeta.h"

#include "browse/FolderScan.h"
#include "browse/modRecientes.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/Keys.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <QDir>
#include <QFontMetricsF>

#include <algorithm>

namespace {
// In twips. The layout and the centring in Form_Load both use this pair, so the two stay in step.
constexpr float kClientWidth = 7320;
constexpr float kClientHeight = 6225;
} // namespace

FrmAbrirCarpeta::FrmAbrirCarpeta()
{
    // The controls are built before the handlers are attached, so nothing set during the build can
    // run a handler on a half-made form.
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    tabPestana.Click = [this] { tabPestana_Click(); };
    folCarpeta.Change = [this] { folCarpeta_SelectionChange(); };
    txtCarpeta.GotFocus = [this] { txtCarpeta_GotFocus(); };
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCerrar.Click = [this] { cmdCerrar_Click(); };
    cmdBorrar.Click = [this] { cmdBorrar_Click(); };
    cmdBorrarTodo.Click = [this] { cmdBorrarTodo_Click(); };
    lisRecientes.DblClick = [this] { lisRecientes_DblClick(); };
    tmrSalir.Timer = [this] { tmrSalir_Timer(); };
}

void FrmAbrirCarpeta::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmAbrirCarpeta", "Open Folder", kClientWidth, kClientHeight);

    tk::Design(tabPestana, "tabPestana", {120, 120, 7095, 5535});
    // The order of these two calls matters: enExistentes takes tab 2 for "Recent".
    tabPestana.Add(-1, QString(), QStringLiteral("Existing"));
    tabPestana.Add(-1, QString(), QStringLiteral("Recent"));
    tabPestana.setTabIndex(0);

    // Both pages cover the same rectangle, and visibility alone decides which one is seen; the
    // first starts visible to match the first tab.
    for (int i = 0; i <= 1; ++i) {
        tk::PictureBox &p = picPestana[i];
        p.setName(QStringLiteral("picPestana"));
        p.setBorderStyle(0);
        p.Move(225, 540, 6855, 4980);
        p.setVisible(i == 0);
    }

    tk::Design(Label1, "Label1", "&Folder:", {60, 60, 480, 195});
    // The caption keeps its whole text in whatever font stands in for Tahoma.
    Label1.setAutoSize(true);
    Label1.setTabIndex(1);

    tk::Design(txtCarpeta, "txtCarpeta", {60, 300, 6735, 315}, 2);

    tk::Design(folCarpeta, "folCarpeta", {60, 720, 6735, 4200}, 3);

    tk::Design(Label2, "Label2", "&Folder:", {60, 60, 480, 195});
    // The caption keeps its whole text in whatever font stands in for Tahoma.
    Label2.setAutoSize(true);
    Label2.setTabIndex(4);

    tk::Design(lisRecientes, "lisRecientes", {45, 285, 6765, 4155});
    lisRecientes.setView(tk::lvwReport);
    lisRecientes.setHideColumnHeaders(true);
    lisRecientes.setFullRowSelect(true);
    lisRecientes.setLabelEdit(tk::lvwManual);
    lisRecientes.setHideSelection(false);
    lisRecientes.setTabIndex(5);
    // A list's own colours, not those of the page it sits on.
    lisRecientes.setBackColor(tk::vbWindowBackground);
    lisRecientes.setForeColor(tk::vbWindowText);

    tk::Design(cmdBorrar, "cmdBorrar", "Remove", {45, 4545, 1095, 375}, 6);

    tk::Design(cmdBorrarTodo, "cmdBorrarTodo", "Remove All", {1245, 4545, 1095, 375}, 7);

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {5400, 5760, 855, 375}, 8);

    tk::Design(cmdCerrar, "cmdCerrar", "Close", {6360, 5760, 855, 375});
    cmdCerrar.setCancel(true);
    cmdCerrar.setTabIndex(9);

    tmrSalir.setName(QStringLiteral("tmrSalir"));
    tmrSalir.setInterval(1);
    tmrSalir.setEnabled(false);
}

void FrmAbrirCarpeta::Form_Load()
{
    PunteroEspera();
    LeeTwipsPorPixel();
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);

    picPestana[0].setVisible(true);
    picPestana[1].setVisible(false);
    EscribeLista();
    // The tree starts at the user's home folder, where a Linux user's pictures live.
    folCarpeta.setPath(QDir::homePath());
    txtCarpeta.setText(folCarpeta.Path());
    PunteroNormal();
}

// Measures in pixels with the form's font and converts to twips: 200 pixels at 15 twips per pixel
// give 3000. LeeTwipsPorPixel has to run first, as both routes to this method see to.
float FrmAbrirCarpeta::anchoTexto(const QString &s) const
{
    return float(QFontMetricsF(Font()).horizontalAdvance(s)) * TwipsPorPixelX;
}

void FrmAbrirCarpeta::FitRecentColumn()
{
    float widest = 0;
    const tk::ListItemCollection &items = lisRecientes.ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        widest = std::max(widest, anchoTexto(items(i).Text()));
    // The extra 20 pixels keep the longest path off the column's edge: at 15 twips per pixel, a
    // text of 3000 twips gives a column of 3300. An empty list gets just the 20 pixels.
    lisRecientes.ColumnHeaders().setWidth(1, widest + 20 * TwipsPorPixelX);
}

void FrmAbrirCarpeta::EscribeLista()
{
    LeeTwipsPorPixel();
    lisRecientes.setHideColumnHeaders(true);
    lisRecientes.ListItems().Clear();
    lisRecientes.ColumnHeaders().Clear();
    // A provisional width: the column must exist before rows are added, and FitRecentColumn sets
    // the real width afterwards.
    lisRecientes.ColumnHeaders().Add(-1, QString(), QString(), lisRecientes.Width() - 30 * TwipsPorPixelX);
    for (const QString &r : Recientes) {
        // The used entries are expected to stand together at the front; anything after an empty
        // one would not be listed.
        if (r.isEmpty())
            break;
        lisRecientes.ListItems().Add(-1, QString(), r);
    }
    FitRecentColumn();
    // Leaves no row selected after a refill, so OK on the "Recent" tab asks for a folder until the
    // user picks one.
    if (tk::ListItem *sel = lisRecientes.SelectedItem()) {
        sel->setSelected(false);
        lisRecientes.setSelectedItem(nullptr);
    }
}

bool FrmAbrirCarpeta::enExistentes() const { return tabPestana.SelectedItem() != 2; }

void FrmAbrirCarpeta::tabPestana_Click()
{
    const bool existentes = enExistentes();
    picPestana[0].setVisible(existentes);
    picPestana[1].setVisible(!existentes);
}

void FrmAbrirCarpeta::folCarpeta_SelectionChange() { txtCarpeta.setText(folCarpeta.Path()); }

void FrmAbrirCarpeta::txtCarpeta_GotFocus() { SeleccionaTexto(txtCarpeta); }

bool FrmAbrirCarpeta::HayImagenes(const QString &sCarpeta) const
{
    return FolderHasFiles(sCarpeta, SoloImagenes);
}

void FrmAbrirCarpeta::FocusCurrentTab()
{
    if (enExistentes())
        txtCarpeta.SetFocus();
    else
        lisRecientes.SetFocus();
}

// The tests run from cheapest to dearest: some text, an existing folder, then a look through its
// files. A refusal returns with the dialog still open and the previous result untouched;
// CarpetaElegida and Cancelado change only once all three have passed.
void FrmAbrirCarpeta::cmdAceptar_Click()
{
    QString candidata;
    if (enExistentes()) {
        candidata = tk::Trim(txtCarpeta.Text());
    } else if (const tk::ListItem *sel = lisRecientes.SelectedItem()) {
        candidata = tk::Trim(sel->Text());
    }

    // The pointer is restored before the message because the last refusal comes after
    // PunteroEspera.
    const auto rechaza = [this](const QString &mensaje) {
        PunteroNormal();
        tk::MsgBox(mensaje, tk::vbOKOnly + tk::vbExclamation, Caption());
        if (enExistentes())
            txtCarpeta.SetFocus();
    };
    if (candidata.isEmpty()) {
        rechaza(QStringLiteral("Please select a folder"));
        return;
    }
    // The tests, the recent list and the result all use this one form of the path.
    const QString carpeta = QuitaBarraFinal(candidata);
    if (!EsCarpeta(carpeta)) {
        rechaza(QStringLiteral("Folder not found"));
        return;
    }
    PunteroEspera();
    if (!HayImagenes(carpeta)) {
        rechaza(QStringLiteral("No image found"));
        return;
    }

    // EscribeLista has to follow at the end: until then the rows still show the old order, and
    // Remove would act on the wrong element of Recientes.
    AnadeReciente(carpeta);
    CarpetaElegida = carpeta;
    Cancelado = false;
    FocusCurrentTab();
    Hide();
    Refresh();
    tk::DoEvents();
    EscribeLista();
    PunteroNormal();
}

void FrmAbrirCarpeta::cmdCerrar_Click()
{
    CarpetaElegida.clear();
    Cancelado = true;
    FocusCurrentTab();
    Hide();
    Refresh();
    tk::DoEvents();
}

// Removes the selected row from Recientes and from the list together, without a full refill, so
// that a neighbouring row can stay selected for the next Remove.
void FrmAbrirCarpeta::cmdBorrar_Click()
{
    LeeTwipsPorPixel();
    const tk::ListItem *sel = lisRecientes.SelectedItem();
    if (!sel)
        return;
    // Taken as a number now, because sel must not be used once its row has been removed below.
    int s = sel->Index();
    if (s < 1 || s > kMaxRecientes)
        return;
    // Closes the gap by moving later entries one place forward: for row 2, element 2 goes to
    // element 1, element 3 to element 2, and so on. The last element is then cleared, as it would
    // otherwise appear twice.
    for (int k = s - 1; k < kMaxRecientes - 1; ++k)
        Recientes[size_t(k)] = Recientes[size_t(k) + 1];
    Recientes[kMaxRecientes - 1].clear();

    lisRecientes.ListItems().Remove(s);
    // Selects the row that moved into the gap, or the new last one: removing row 3 of 3 gives
    // min(3, 2) = 2. When the list becomes empty s is 0 and nothing is selected.
    s = std::min(s, lisRecientes.ListItems().Count());
    if (s > 0)
        lisRecientes.ListItems()(s).setSelected(true);
    FitRecentColumn();
}

void FrmAbrirCarpeta::cmdBorrarTodo_Click()
{
    if (BorraRecientes(Caption()))
        EscribeLista();
}

void FrmAbrirCarpeta::lisRecientes_DblClick()
{
    if (lisRecientes.SelectedItem())
        cmdAceptar_Click();
}

void FrmAbrirCarpeta::tmrSalir_Timer()
{
    // Stopped first, since cmdAceptar_Click can show a message or run DoEvents, during which a
    // timer left on could fire again and start a second OK.
    tmrSalir.setEnabled(false);
    cmdAceptar_Click();
}

void FrmAbrirCarpeta::Form_KeyDown(int &KeyCode, int Shift)
{
    // The callback only starts the timer; OK itself runs from tmrSalir_Timer.
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Open Folder"), [this] { tmrSalir.setEnabled(true); });
}

void FrmAbrirCarpeta::Form_KeyPress(int &KeyAscii)
{
    SwallowEnterEscape(KeyAscii);
}

void FrmAbrirCarpeta::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // Closing from the window's own menu is turned into Close: the unload is cancelled and the
    // form just hides, keeping its state. Other unload modes go through.
    if (UnloadMode == tk::vbFormControlMenu) {
        Cancel = 1;
        cmdCerrar_Click();
    }
}
