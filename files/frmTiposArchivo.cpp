/*
 * Lets the user check file types and pick a document icon, then applies the differences to the
 * associations. Form_Load fills one row per entry of kFileTypeRows, and AnadeTipo keeps the row's
 * extensions in its Tag and its first state in checkedAtLoad_. Checks and icon clicks change just
 * the dialog; cmdAceptar_Click compares them with the loaded state and writes what changed. Row
 * order ties the list to checkedAtLoad_, so rows must not be sorted, added or removed between
 * loading and OK.
 */
#include "files/frmTiposArchivo.h"

#include "files/FileTypeRows.h"
#include "files/modRegistro.h"
#include "platform/AtomicFile.h"
#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Designer.h"
#include "toolkit/DoEvents.h"
#include "toolkit/MsgBox.h"

namespace {
constexpr float kClientWidth = 7035;
constexpr float kClientHeight = 5040;
constexpr int kIcons = 5;
// The icons' places in picFondoIcono, pixels: three above, two below.
constexpr int kIconPlaces[kIcons][2] = {{6, 6}, {44, 6}, {82, 6}, {25, 46}, {63, 46}};
constexpr int kIconSide = 32;
// The frame stands this many pixels off the picked icon.
constexpr int kFrameMargin = 3;
} // namespace

// The sign goes before the padded digits: 3 gives "Icon003.ico" and -3 gives "Icon-003.ico". The
// number is widened to 64 bits first because the lowest 32-bit value has no positive counterpart
// in 32 bits.
QString IconFileName(int32_t n)
{
    const QString digitos = QStringLiteral("%1").arg(qAbs(int64_t(n)), 3, 10, QLatin1Char('0'));
    return QStringLiteral("Icon") + (n < 0 ? QStringLiteral("-") : QString()) + digitos + QStringLiteral(".ico");
}

FrmTiposArchivo::FrmTiposArchivo()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
    cmdTodos.Click = [this] { cmdTodos_Click(); };
    cmdNinguno.Click = [this] { cmdNinguno_Click(); };
    // The index is captured by value, so each picture reports its own place when clicked.
    picIcono.setWiring([this](int i, tk::PictureBox &p) { p.Click = [this, i] { picIcono_Click(i); }; });
}

void FrmTiposArchivo::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmTiposArchivo", "Associate File Types with Zindora", kClientWidth, kClientHeight);

    lblInfo.setName(QStringLiteral("lblInfo"));
    lblInfo.setWordWrap(true);
    lblInfo.Move(120, 120, 6795, 390);
    lblInfo.setTabIndex(0);

    tk::Design(Label1, "Label1", "&File types:", {120, 600, 1200, 195});
    Label1.setAutoSize(true);
    Label1.setTabIndex(1);

    tk::Design(lisLista, "lisLista", {120, 840, 4875, 3495});
    lisLista.setView(tk::lvwReport);
    lisLista.setCheckboxes(true);
    lisLista.setHideColumnHeaders(true);
    lisLista.setFullRowSelect(true);
    lisLista.setLabelEdit(tk::lvwManual);
    lisLista.setTabIndex(2);
    // A list's own colours, not those of the form it sits on.
    lisLista.setBackColor(tk::vbWindowBackground);
    lisLista.setForeColor(tk::vbWindowText);

    tk::Design(Label2, "Label2", "Icon:", {5145, 600, 600, 195});
    Label2.setAutoSize(true);
    Label2.setTabIndex(3);

    picFondoIcono.setName(QStringLiteral("picFondoIcono"));
    picFondoIcono.setBorderStyle(1);
    picFondoIcono.Move(5145, 840, 1830, 1320);
    picFondoIcono.setTabStop(false);

    for (int i = 0; i < kIcons; ++i) {
        // Element 0 is used without a Load; the other four must be loaded before they are touched.
        if (i > 0)
            picIcono.Load(i);
        tk::PictureBox &p = picIcono[i];
        p.setName(QStringLiteral("picIcono"));
        p.setBorderStyle(0);
        p.setTabStop(false);
        const float tpp = tk::Control::twipsPerPixelX();
        // The table is in pixels and Move takes twips: at 15 twips per pixel, the second icon's
        // left edge of 44 becomes 660.
        p.Move(kIconPlaces[i][0] * tpp, kIconPlaces[i][1] * tpp, kIconSide * tpp, kIconSide * tpp);
        p.setPicture(art::DocumentIcon(i));
        p.setVisible(true);
    }

    tk::Design(cmdTodos, "cmdTodos", "Select All", {5145, 2400, 1830, 375}, 4);

    tk::Design(cmdNinguno, "cmdNinguno", "Select None", {5145, 2880, 1830, 375}, 5);

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {5100, 4500, 855, 375}, 6);

    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {6060, 4500, 855, 375});
    cmdCancelar.setCancel(true);
    cmdCancelar.setTabIndex(7);
}

void FrmTiposArchivo::Form_Load()
{
    LeeTwipsPorPixel();
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);
    lblInfo.setCaption(
            QStringLiteral("Select the file types for which you want Zindora to be the default viewer."));
    lisLista.ListItems().Clear();
    checkedAtLoad_.clear();
    lisLista.ColumnHeaders().Clear();
    lisLista.ColumnHeaders().Add(-1, QString(), QString(), lisLista.Width() - 30 * TwipsPorPixelX);
    lisLista.setHideColumnHeaders(true);
    for (const FileTypeRow &r : kFileTypeRows) {
        const QString extensiones = QString::fromLatin1(r.extensions);
        // The first extension of the row supplies the description for the whole row.
        const QString primera = extensiones.section(QLatin1Char(';'), 0, 0);
        AnadeTipo(extensiones, DescribeTipo(primera) + QString::fromLatin1(r.suffix));
    }
    // Frames the icon now in use and copies it to IconoElegido, so OK without a new pick keeps it.
    picIcono_Click(IconoAsociacion);
}

void FrmTiposArchivo::AnadeTipo(const QString &extensiones, const QString &texto)
{
    tk::ListItem &item = lisLista.ListItems().Add(-1, QString(), texto);
    item.setTag(extensiones);
    // One extension that is both in the store and kept by the desktop is enough to check the row,
    // even if the others in it are not associated.
    for (const QString &e : extensiones.split(QLatin1Char(';'))) {
        if (EstaAsociado(e) && DesktopKeepsAssociation(e)) {
            item.setChecked(true);
            break;
        }
    }
    // Exactly one entry is added per row, checked or not, so that entry n belongs to list item n +
    // 1.
    checkedAtLoad_.push_back(item.Checked());
}

void FrmTiposArchivo::picIcono_Click(int Index)
{
    LeeTwipsPorPixel();
    // Wipes the previous frame, so at most one icon looks picked.
    picFondoIcono.Cls();
    // An index outside the table draws no frame but is still stored in IconoElegido below.
    if (tk::PictureBox *ico = Index >= 0 && Index < kIcons ? picIcono.at(Index) : nullptr) {
        const float px = TwipsPorPixelX;
        const float py = TwipsPorPixelY;
        const float x = ico->Left() - kFrameMargin * px;
        const float y = ico->Top() - kFrameMargin * py;
        const float w = ico->Width() + 2 * kFrameMargin * px;
        const float h = ico->Height() + 2 * kFrameMargin * py;
        // The far corner is one pixel short because both corners belong to the box. For the icon
        // at 6 pixels, the frame starts at 3, is 38 wide and ends at 40, which leaves the same
        // margin on both sides.
        picFondoIcono.Line(x, y, x + w - px, y + h - py, tk::vbHighlight, tk::PictureBox::Box);
    }
    picFondoIcono.Refresh();
    IconoElegido = Index;
}

void FrmTiposArchivo::CheckAll(bool marcado)
{
    tk::ListItemCollection &items = lisLista.ListItems();
    // List items count from 1.
    for (int i = 1; i <= items.Count(); ++i)
        items.Item(i)->setChecked(marcado);
    // Drops the selection as well, so no row stays highlighted after a bulk change.
    if (tk::ListItem *sel = lisLista.SelectedItem()) {
        sel->setSelected(false);
        lisLista.setSelectedItem(nullptr);
    }
}

void FrmTiposArchivo::cmdTodos_Click() { CheckAll(true); }

void FrmTiposArchivo::cmdNinguno_Click() { CheckAll(false); }

void FrmTiposArchivo::cmdAceptar_Click()
{
    // Another icon is given to every row that stays checked, as well as to those checked now.
    const bool otroIcono = IconoAsociacion != IconoElegido;
    // Must follow the comparison above, which would otherwise find no difference.
    IconoAsociacion = IconoElegido;
    const QString icono = IconFileName(IconoAsociacion);
    Hide();
    Refresh();
    tk::DoEvents();
    PunteroEspera();
    // The procedures below report nothing themselves: a store or desktop file that could
    // not be written shows in the writer's count.
    const quint64 fallosAntes = plat::FailedWriteCount();
    tk::ListItemCollection &items = lisLista.ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        const tk::ListItem &fila = *items.Item(i);
        const size_t n = size_t(i - 1);
        // Skips a row whose check is unchanged, unless it is checked and the icon is new. A row
        // left unchecked is skipped even with a new icon; a row checked at load and left so is
        // written again when the icon goes from 0 to 2. The size test comes first to guard the
        // vector access.
        if (n < checkedAtLoad_.size() && checkedAtLoad_[n] == fila.Checked() && !(fila.Checked() && otroIcono))
            continue;
        // The whole row is treated alike: a row checked on account of one extension gets all its
        // extensions associated when it is written.
        for (const QString &e : fila.Tag().split(QLatin1Char(';'))) {
            if (fila.Checked())
                AsociaTipo(e, icono, DescribeTipo(e));
            else
                DesasociaTipo(e);
        }
    }
    PunteroNormal();
    // Any number of failures gives one message, and the dialog closes all the same; changes that
    // succeeded are not rolled back.
    if (plat::FailedWriteCount() != fallosAntes)
        tk::MsgBox(QStringLiteral("Can't change the file type associations"), tk::vbExclamation | tk::vbOKOnly,
                   Caption());
    tk::Unload(this);
}

// IconoAsociacion is assigned in the OK handler, so leaving this way discards the picked icon with
// the checks.
void FrmTiposArchivo::cmdCancelar_Click() { CloseDialog(*this); }

void FrmTiposArchivo::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Associate File Types with Zindora"), [this] { cmdAceptar_Click(); });
}

void FrmTiposArchivo::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }
