#include "slideshow/frmSlideShow.h"

#include "browse/CargaImagen.h"
#include "files/FileListItems.h"
#include "shell/Globals.h"
#include "shell/RecortaTexto.h"
#include "shell/frmMain.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "slideshow/PlayList.h"
#include "slideshow/frmSlideShow2.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {
constexpr float kClientWidth = 6600;
constexpr float kClientHeight = 6120;
// imaPreview's square inside picPreview.
constexpr float kPreviewMargin = 15;
constexpr float kPreviewSide = 1695;

// The position is the control's index, and the player reads the boxes by it: 0 random, 1 repeat, 2
// fit, 3 file name.
const char *const kOpciones[] = {"&Random", "R&epeat", "&Fit to window", "&Show file name"};
const char *const kModos[] = {"&Manual advance", "&Automatic advance"};

void PlaceLine(tk::Line &l, const char *nombre, float x1, float y1, float x2, float y2, int32_t color)
{
    l.setName(QString::fromLatin1(nombre));
    l.setPoints(x1, y1, x2, y2);
    l.setBorderColor(color);
}
} // namespace

FrmSlideShow::FrmSlideShow()
{
    // Elements 1 to 3, and 1 of optModo, have to exist before InitializeComponent names and places
    // them by index.
    for (int i = 1; i <= 3; ++i)
        chkOpcion.Load(i);
    optModo.Load(1);
    InitializeComponent();
    // Connected after InitializeComponent, so nothing set there runs a handler.
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    lisLista.ItemClick = [this](tk::ListItem &Item) { lisLista_ItemClick(Item); };
    cmdArriba.Click = [this] { cmdArriba_Click(); };
    cmdAbajo.Click = [this] { cmdAbajo_Click(); };
    cmdTodos.Click = [this] { cmdTodos_Click(); };
    cmdNinguno.Click = [this] { cmdNinguno_Click(); };
    optModo.setWiring([this](int i, tk::OptionButton &o) { o.Click = [this, i] { optModo_Click(i); }; });
    txtVelocidad.GotFocus = [this] { txtVelocidad_GotFocus(); };
    txtVelocidad.KeyPress = [this](int &KeyAscii) { txtVelocidad_KeyPress(KeyAscii); };
    cmdAbrir.Click = [this] { cmdAbrir_Click(); };
    cmdGuardar.Click = [this] { cmdGuardar_Click(); };
    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdCerrar.Click = [this] { cmdCerrar_Click(); };
}

void FrmSlideShow::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmSlideShow", "Slide Show", kClientWidth, kClientHeight);

    // The headings keep their whole text in whatever font stands in for Tahoma.
    tk::Design(Label1, "Label1", "Images  ", {120, 120, 600, 195}, 16);
    Label1.setAutoSize(true);

    tk::Design(lisLista, "lisLista", {105, 405, 4515, 2400}, 0);
    lisLista.setView(tk::lvwReport);
    lisLista.setCheckboxes(true);
    lisLista.setHideColumnHeaders(true);
    lisLista.setLabelEdit(tk::lvwManual);
    // The moved image stays marked while Up and Down have the focus.
    lisLista.setHideSelection(false);

    tk::Design(picPreview, "picPreview", {4740, 420, 1725, 1725}, 20);
    picPreview.setBorderStyle(0);
    picPreview.setBackColor(tk::vbWhite);
    tk::Design(imaPreview, "imaPreview", {kPreviewMargin, kPreviewMargin, kPreviewSide, kPreviewSide});

    tk::Design(cmdArriba, "cmdArriba", "Up", {120, 2940, 855, 375}, 1);
    tk::Design(cmdAbajo, "cmdAbajo", "Down", {1080, 2940, 855, 375}, 2);
    tk::Design(cmdTodos, "cmdTodos", "Select All", {2040, 2940, 1095, 375}, 3);
    tk::Design(cmdNinguno, "cmdNinguno", "Select None", {3240, 2940, 1095, 375}, 4);

    tk::Design(lblCarpeta, "lblCarpeta", {120, 3480, 6315, 195}, 17);

    tk::Design(Label2, "Label2", "Options  ", {120, 3870, 630, 195}, 18);
    Label2.setAutoSize(true);

    // The options in one column and the modes in the next, 300 twips apart.
    for (int i = 0; i <= 3; ++i) {
        tk::Design(chkOpcion[i], "chkOpcion", kOpciones[i], {120, 4170 + 300.0f * float(i), 1815, 255}, 5 + i);
        chkOpcion[i].setVisible(true);
    }
    for (int i = 0; i <= 1; ++i) {
        tk::Design(optModo[i], "optModo", kModos[i], {2520, 4170 + 300.0f * float(i), 1815, 255}, 9 + i);
        optModo[i].setVisible(true);
    }

    tk::Design(txtVelocidad, "txtVelocidad", {2775, 4740, 855, 315}, 11);
    txtVelocidad.setMaxLength(7);

    tk::Design(Label3, "Label3", "seconds", {3720, 4785, 600, 195}, 19);
    Label3.setAutoSize(true);

    tk::Design(cmdAbrir, "cmdAbrir", "Open...", {120, 5640, 855, 375}, 12);
    tk::Design(cmdGuardar, "cmdGuardar", "Save...", {1080, 5640, 855, 375}, 13);
    tk::Design(cmdStart, "cmdStart", "Start", {4680, 5640, 855, 375}, 14);
    tk::Design(cmdCerrar, "cmdCerrar", "Close", {5640, 5640, 855, 375}, 15);
    cmdCerrar.setCancel(true);

    PlaceLine(Line1, "Line1", 120, 210, 6480, 210, tk::vbButtonShadow);
    PlaceLine(Line2, "Line2", 120, 225, 6480, 225, tk::vb3DHighlight);
    PlaceLine(Line3, "Line3", 120, 3960, 6480, 3960, tk::vbButtonShadow);
    PlaceLine(Line4, "Line4", 120, 3975, 6480, 3975, tk::vb3DHighlight);
    // The preview's sunken frame, just outside the box.
    PlaceLine(Line5, "Line5", 4725, 405, 6465, 405, tk::vbButtonShadow);
    PlaceLine(Line6, "Line6", 4725, 405, 4725, 2145, tk::vbButtonShadow);
    PlaceLine(Line7, "Line7", 4725, 2145, 6480, 2145, tk::vb3DHighlight);
    PlaceLine(Line8, "Line8", 6465, 405, 6465, 2145, tk::vb3DHighlight);
    // The headings stand on their rules and hide them where they are.
    for (tk::Line *l : {&Line1, &Line2, &Line3, &Line4})
        l->ZOrder(tk::vbSendToBack);
}

void FrmSlideShow::FitWidthToText()
{
    // The options may grow up to the modes' column, the modes up to the dialog's edge.
    for (int i = 0; i <= 3; ++i)
        MakeRoomForText(chkOpcion[i], optModo[0].Left() - chkOpcion[i].Left() - 60);
    for (int i = 0; i <= 1; ++i)
        MakeRoomForText(optModo[i], kClientWidth - optModo[i].Left() - 120);
}

void FrmSlideShow::PrepareList()
{
    lisLista.ListItems().Clear();
    lisLista.ColumnHeaders().Clear();
    lisLista.ColumnHeaders().Add(-1, QString(), QString(), lisLista.Width() - 30 * TwipsPorPixelX);
    lisLista.setHideColumnHeaders(true);
}

void FrmSlideShow::ShowFolderText(const QString &sTexto)
{
    const QFontMetricsF fm(lblCarpeta.Font());
    const TextMeasure medida = [&fm](const QString &s) { return float(fm.horizontalAdvance(s)) * TwipsPorPixelX; };
    lblCarpeta.setCaption(tk::LiteralCaption(RecortaTexto(medida, sTexto, lblCarpeta.Width())));
}

void FrmSlideShow::Form_Load()
{
    LeeTwipsPorPixel();
    Ocupado = true;
    PonFuente(*this);
    FitWidthToText();
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    PrepareList();
    if (ModoArchivo == AbiertoCarpeta && frmMain.IsLoaded()) {
        Carpeta = CarpetaActual;
        ShowFolderText(QStringLiteral("Folder: ") + Carpeta);
        const tk::ListItemCollection &principal = frmMain->lisLista.ListItems();
        QStringList textos, nombres;
        textos.reserve(principal.Count());
        nombres.reserve(principal.Count());
        for (int i = 1; i <= principal.Count(); ++i) {
            textos << principal(i).Text();
            nombres << RealName(principal(i));
        }
        tk::ListItemCollection &items = lisLista.ListItems();
        items.AddBulk(textos, nombres);
        for (int i = 1; i <= items.Count(); ++i)
            items(i).setChecked(true);
        lisLista.setSelectedItem(nullptr);
        if (const tk::ListItem *sel = frmMain->lisLista.SelectedItem()) {
            if (tk::ListItem *mio = items.Item(sel->Index())) {
                lisLista.setSelectedItem(mio);
                mio->EnsureVisible();
            }
        }
    } else {
        Carpeta.clear();
        ShowFolderText(QStringLiteral("Folder: (None)"));
    }
    imaPreview.setBackColor(tk::RGB(255, 255, 255));
    optModo[0].setValue(true);
    txtVelocidad.setEnabled(false);
    txtVelocidad.setText(QStringLiteral("3"));
    Ocupado = false;
    ActualizaPreview();
}

void FrmSlideShow::lisLista_ItemClick(tk::ListItem &Item)
{
    (void)Item; // the selected item counts
    ActualizaPreview();
}

void FrmSlideShow::ActualizaPreview()
{
    if (Ocupado)
        return;
    PunteroEspera();
    const tk::ListItem *sel = lisLista.SelectedItem();
    MuestraPreview(sel ? UneRuta(Carpeta, RealName(*sel)) : QString());
    PunteroNormal();
}

void FrmSlideShow::MuestraPreview(const QString &sRuta)
{
    CargaImagen(imaPreview, sRuta);
    // The whole image in the square, never enlarged, centred on the white box.
    const float w0 = SacaAnchoImagen(imaPreview);
    const float h0 = SacaAltoImagen(imaPreview);
    float z = 1;
    if (w0 > 0 && h0 > 0)
        z = std::min({1.0f, tk::SngDiv(kPreviewSide, w0), tk::SngDiv(kPreviewSide, h0)});
    if (imaPreview.Picture().isNull() || !(z > 0)) {
        imaPreview.ZoomFactor(1);
        imaPreview.Move(kPreviewMargin, kPreviewMargin, kPreviewSide, kPreviewSide);
    } else {
        const float w = tk::SngMul(w0, z), h = tk::SngMul(h0, z);
        imaPreview.ZoomFactor(z);
        imaPreview.Move(kPreviewMargin + CentredStart(kPreviewSide, w), kPreviewMargin + CentredStart(kPreviewSide, h),
                        w, h);
        RedibujaMetarchivo(imaPreview, sRuta);
    }
    imaPreview.Refresh();
}

void FrmSlideShow::MoveSelected(int paso)
{
    tk::ListItem *sel = lisLista.SelectedItem();
    if (!sel)
        return;
    tk::ListItemCollection &items = lisLista.ListItems();
    tk::ListItem *vecino = items.Item(sel->Index() + paso);
    if (!vecino)
        return;
    const QString texto = vecino->Text(), nombre = vecino->Tag();
    const bool marcado = vecino->Checked();
    vecino->setText(sel->Text());
    vecino->setTag(sel->Tag());
    vecino->setChecked(sel->Checked());
    sel->setText(texto);
    sel->setTag(nombre);
    sel->setChecked(marcado);
    lisLista.setSelectedItem(vecino);
    vecino->EnsureVisible();
}

void FrmSlideShow::cmdArriba_Click() { MoveSelected(-1); }

void FrmSlideShow::cmdAbajo_Click() { MoveSelected(+1); }

void FrmSlideShow::CheckAllItems(bool marcado)
{
    Ocupado = true;
    tk::ListItemCollection &items = lisLista.ListItems();
    for (int i = 1; i <= items.Count(); ++i)
        items(i).setChecked(marcado);
    if (lisLista.SelectedItem())
        lisLista.setSelectedItem(nullptr);
    MuestraPreview(QString());
    Ocupado = false;
}

void FrmSlideShow::cmdTodos_Click() { CheckAllItems(true); }

void FrmSlideShow::cmdNinguno_Click() { CheckAllItems(false); }

void FrmSlideShow::optModo_Click(int Index)
{
    if (Ocupado)
        return;
    if (Index == 1) {
        txtVelocidad.setEnabled(true);
        txtVelocidad.SetFocus();
        // The box may have had the focus already, so no GotFocus selects it.
        SeleccionaTexto(txtVelocidad);
    } else if (Index == 0) {
        txtVelocidad.setEnabled(false);
    }
}

void FrmSlideShow::txtVelocidad_GotFocus() { SeleccionaTexto(txtVelocidad); }

// Setting KeyAscii to 0 drops the key. This filters single characters only, so "+-1" can still be
// typed; cmdStart_Click tests the whole text with AcceptedInterval.
void FrmSlideShow::txtVelocidad_KeyPress(int &KeyAscii)
{
    if (KeyAscii < 32)
        return;
    // Writing 0.1 in the locale's form brings its decimal separator along: "0,1" adds the comma.
    const QString permitidos = tk::LocaleFromDouble(0.1) + QStringLiteral("0123456789+-");
    // The range test comes before the cast, which keeps 16 bits: 0x10031 would otherwise turn into
    // 0x31, the digit 1.
    if (KeyAscii > 0xFFFF || !permitidos.contains(QChar(char16_t(KeyAscii))))
        KeyAscii = 0;
}

// Checks in turn the folder, that at least one row is checked and, for automatic advance, the
// interval. Each failure tells the user and returns before Iniciando or the main window is
// touched.
void FrmSlideShow::cmdStart_Click()
{
    if (Iniciando)
        return;
    const QString titulo = Caption();
    if (Carpeta.isEmpty()) {
        const QString crlf = QStringLiteral("\r\n");
        tk::MsgBox(QStringLiteral("No images. You may:") + crlf + crlf +
                       QStringLiteral("1. Close this dialog and click 'File | Open Folder' menu") + crlf +
                       QStringLiteral("or") + crlf + QStringLiteral("2. Click 'Open...' to open a slideshow file"),
                   tk::vbExclamation | tk::vbOKOnly, titulo);
        return;
    }
    const tk::ListItemCollection &items = lisLista.ListItems();
    bool hayMarcado = false;
    for (int i = 1; i <= items.Count() && !hayMarcado; ++i)
        hayMarcado = items(i).Checked();
    if (!hayMarcado) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("No image selected"), tk::vbExclamation | tk::vbOKOnly, titulo);
        return;
    }
    // The interval counts only in automatic mode; whatever the disabled box holds does not stop a
    // manual show.
    if (optModo[1].Value() && !AcceptedInterval(txtVelocidad.Text())) {
        PunteroNormal();
        tk::MsgBox(QStringLiteral("Please enter a number between 0.1 and 9999.9 seconds"),
                   tk::vbExclamation | tk::vbOKOnly, titulo);
        txtVelocidad.SetFocus();
        SeleccionaTexto(txtVelocidad);
        return;
    }

    // Raised before DoEvents, which may deliver a second click on Start; each way out from here
    // lowers it again.
    Iniciando = true;
    CarpetaElegida = Carpeta;
    tk::DoEvents();
    tk::DoEvents();
    // The dialog may have been closed by what was waiting; then there is no show to start.
    if (IsUnloaded()) {
        Iniciando = false;
        return;
    }
    FrmMain &principal = *frmMain;
    // The main window's image is hidden for the length of the show; Show is modal and returns when
    // the player has closed.
    principal.imaImagen.setVisible(false);
    principal.imaImagen.Refresh();
    frmSlideShow2->Show(tk::vbModal, this);
    // Brought back only when an image is open, otherwise the control stays hidden.
    if (HayImagen)
        principal.imaImagen.setVisible(true);
    principal.imaImagen.Refresh();
    tk::DoEvents();
    Iniciando = false;
}

void FrmSlideShow::cmdCerrar_Click() { CloseDialog(*this); }

void FrmSlideShow::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Slide Show"), [this] { cmdStart_Click(); });
}

void FrmSlideShow::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }
