/*
 * Builds a list of name and value rows about the file in ArchivoDialogo each time the form loads.
 * Form_Load empties the list, passes each row through AnadeFila, and sets the final column widths
 * last, because AnadeFila records the widest name and value as it goes. The constructor lays out
 * the controls first and then connects the event handlers, which hand key presses and closing to
 * shared dialog helpers.
 */
#include "files/frmProperties.h"

#include "browse/CargaImagen.h"
#include "files/PropertiesText.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "toolkit/Designer.h"
#include "toolkit/Runtime.h"

#include <QFileInfo>
#include <QFontMetricsF>

#include <algorithm>

namespace {
constexpr float kClientWidth = 4560;
constexpr float kClientHeight = 2520;
} // namespace

FrmProperties::FrmProperties()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    cmdCerrar.Click = [this] { cmdCerrar_Click(); };
}

void FrmProperties::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmProperties", "Properties", kClientWidth, kClientHeight);

    tk::Design(lisLista, "lisLista", {120, 120, 4335, 1695});
    lisLista.setView(tk::lvwReport);
    lisLista.setHideColumnHeaders(true);
    lisLista.setLabelEdit(tk::lvwManual);
    lisLista.setTabIndex(0);

    tk::Design(cmdCerrar, "cmdCerrar", "Close", {3600, 2040, 855, 375});
    cmdCerrar.setCancel(true);
    cmdCerrar.setTabIndex(1);
}

void FrmProperties::AnadeFila(const QString &sNombre, const QString &sValor)
{
    // The item's own text stays empty: name and value are sub-items 1 and 2, which appear in
    // columns 2 and 3.
    tk::ListItem &item = lisLista.ListItems().Add(-1, QString(), QString());
    item.setSubItems(1, sNombre);
    item.setSubItems(2, sValor);
    const QFontMetricsF fm(lisLista.Font());
    // The font measures in pixels while column widths are in twips: at 15 twips per pixel, a text
    // 100 pixels wide counts as 1500.
    MaxValueWidth = std::max(MaxValueWidth, float(fm.horizontalAdvance(sValor)) * TwipsPorPixelX);
    MaxNameWidth = std::max(MaxNameWidth, float(fm.horizontalAdvance(sNombre)) * TwipsPorPixelX);
}

void FrmProperties::Form_Load()
{
    LeeTwipsPorPixel();
    PunteroEspera();
    PonFuente(*this);
    CentreOverMainWindow(*this, kClientWidth, kClientHeight);

    // The maxima restart together with the list, so a long path from an earlier load cannot widen
    // the columns.
    MaxValueWidth = 0;
    MaxNameWidth = 0;
    lisLista.ListItems().Clear();
    lisLista.ColumnHeaders().Clear();
    // This column has no width because it would show the empty item text.
    lisLista.ColumnHeaders().Add(-1, QString(), QString(), 0);
    lisLista.ColumnHeaders().Add(-1, QString(), QString(), 90 * TwipsPorPixelX);
    lisLista.ColumnHeaders().Add(-1, QString(), QString(), lisLista.Width() / 2);
    lisLista.setHideColumnHeaders(true);

    const QString ruta = ArchivoDialogo;
    const QFileInfo info(ruta);
    AnadeFila(QStringLiteral("File"), SacaNombre(ruta));
    AnadeFila(QStringLiteral("Folder"), SacaCarpeta(ruta));
    // A missing file is passed on as size 0.
    AnadeFila(QStringLiteral("Size"), FileSizeText(info.exists() ? info.size() : 0));
    AnadeFila(QStringLiteral("Type"), DescribeTipo(SacaExtension(ruta)));
    AnadeFila(QStringLiteral("Modified"), tk::FormatGeneralDate(info.lastModified()));
    std::optional<QString> tamano;
    img::ImagingControl &ima = frmMain->imaMain;
    // The dimensions are read after a successful load; otherwise tamano stays empty and the row
    // shows its fallback text.
    if (CargaImagen(ima, ruta))
        tamano = ImageSizeText(ima.ImageWidth(), ima.ImageHeight(), TwipsPorPixelX, TwipsPorPixelY);
    AnadeFila(QStringLiteral("Width x height"), tamano.value_or(QStringLiteral("(Unknow)")));

    // Where Tahoma is missing the font put in its place may be wider: the names keep their
    // 90 pixels unless they need more to be read whole.
    lisLista.ColumnHeaders().setWidth(2, std::max(90 * TwipsPorPixelX, MaxNameWidth + 12 * TwipsPorPixelX));
    // Twenty spare pixels keep the longest value clear of the column's edge: 1500 twips of text
    // give 1800 at 15 twips per pixel.
    lisLista.ColumnHeaders().setWidth(3, MaxValueWidth + 20 * TwipsPorPixelX);
    PunteroNormal();
}

void FrmProperties::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Properties"), [this] { cmdCerrar_Click(); });
}

void FrmProperties::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }

void FrmProperties::cmdCerrar_Click() { CloseDialog(*this); }
