/*
 * Edits the four print margins in either unit and hands them to the rest of the program through
 * Margenes. Form_Load fills one record per unit from Margenes; each edit goes through ChangeMargin
 * into both, and a change of unit shows the other record. OK checks the four boxes, then stores
 * their numbers with the unit selected. Ocupado must be true while code fills the boxes, or the
 * Change handlers would convert rounded values back. OK and Cancel set Cancelado before closing,
 * for the caller to read.
 */
#include "print/frmMargen.h"

#include "print/frmImprimir.h"
#include "shell/modDialogos.h"
#include "shell/modMain.h"
#include "toolkit/Designer.h"
#include "toolkit/MsgBox.h"
#include "toolkit/Runtime.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr float kClientWidth = 3360;
constexpr float kClientHeight = 3000;
constexpr double kCentimetresPerInch = 2.540003;

// Two decimals, halves up: Int(s * 100 + 0.5) / 100.
float TwoDecimals(float s)
{
    // Int rounds down, so adding a half first gives the nearest hundredth: 2.5 cm is 0.98425
    // inches, which becomes 98.425, then 98.925, then 98, and so 0.98.
    return tk::CSng(tk::Int(double(tk::SngMul(s, 100)) + 0.5) / 100);
}

// The box's number, when it holds one a Single can keep.
std::optional<float> MarginFromText(const QString &texto)
{
    // Blanks around the number do not count, and a box of blanks alone is empty, not 0.
    const QString t = tk::Trim(texto);
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<double> v = tk::LocaleToDouble(t);
    // Checked before CSng, for a Double can exceed what a Single holds, about 3.4E+38.
    if (!v || std::fabs(*v) > double(FLT_MAX))
        return std::nullopt;
    return tk::CSng(*v);
}
} // namespace

FrmMargen::FrmMargen()
{
    InitializeComponent();
    Load = [this] { Form_Load(); };
    KeyDown = [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
    KeyPress = [this](int &KeyAscii) { Form_KeyPress(KeyAscii); };
    QueryUnload = [this](int &Cancel, int UnloadMode) { Form_QueryUnload(Cancel, UnloadMode); };
    optUnidad.setWiring([this](int i, tk::OptionButton &o) { o.Click = [this, i] { optUnidad_Click(i); }; });
    cmdAceptar.Click = [this] { cmdAceptar_Click(); };
    cmdCancelar.Click = [this] { cmdCancelar_Click(); };
    txtIzquierda.Change = [this] { txtIzquierda_Change(); };
    txtIzquierda.GotFocus = [this] { txtIzquierda_GotFocus(); };
    txtIzquierda.KeyPress = [this](int &KeyAscii) { txtIzquierda_KeyPress(KeyAscii); };
    txtDerecha.Change = [this] { txtDerecha_Change(); };
    txtDerecha.GotFocus = [this] { txtDerecha_GotFocus(); };
    txtDerecha.KeyPress = [this](int &KeyAscii) { txtDerecha_KeyPress(KeyAscii); };
    txtArriba.Change = [this] { txtArriba_Change(); };
    txtArriba.GotFocus = [this] { txtArriba_GotFocus(); };
    txtArriba.KeyPress = [this](int &KeyAscii) { txtArriba_KeyPress(KeyAscii); };
    txtAbajo.Change = [this] { txtAbajo_Change(); };
    txtAbajo.GotFocus = [this] { txtAbajo_GotFocus(); };
    txtAbajo.KeyPress = [this](int &KeyAscii) { txtAbajo_KeyPress(KeyAscii); };
}

void FrmMargen::InitializeComponent()
{
    tk::DesignFixedDialog(*this, "frmMargen", "Margins", kClientWidth, kClientHeight);

    struct MarginBox {
        tk::Label &etiqueta;
        const char *nombreEtiqueta;
        const char *texto;
        float x, y, anchoEtiqueta;
        tk::TextBox &caja;
        const char *nombreCaja;
    };
    const MarginBox cajas[] = {
        {Label1, "Label1", "&Left:", 120, 120, 315, txtIzquierda, "txtIzquierda"},
        {Label2, "Label2", "&Right:", 1200, 120, 420, txtDerecha, "txtDerecha"},
        {Label3, "Label3", "&Top:", 120, 840, 330, txtArriba, "txtArriba"},
        {Label4, "Label4", "&Bottom:", 1200, 840, 540, txtAbajo, "txtAbajo"},
    };
    // Each label's access key moves the focus to its box, the next in tab order.
    int tab = 0;
    for (const MarginBox &c : cajas) {
        c.etiqueta.setName(QString::fromLatin1(c.nombreEtiqueta));
        c.etiqueta.setCaption(QString::fromLatin1(c.texto));
        c.etiqueta.Move(c.x, c.y, c.anchoEtiqueta, 195);
        c.etiqueta.setAutoSize(true);
        c.etiqueta.setTabIndex(tab++);
        c.caja.setName(QString::fromLatin1(c.nombreCaja));
        c.caja.setMaxLength(6);
        c.caja.Move(c.x, c.y + 240, 975, 315);
        c.caja.setTabIndex(tab++);
    }

    // Index 0 is inches and 1 centimetres throughout: Form_Load, ChangeMargin, optUnidad_Click and
    // cmdAceptar_Click depend on it.
    static const char *const kUnidades[] = {"&Inches", "&Centimeters"};
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            optUnidad.Load(i);
        tk::OptionButton &o = optUnidad[i];
        o.setName(QStringLiteral("optUnidad"));
        o.setCaption(QString::fromLatin1(kUnidades[i]));
        o.Move(120, 1680 + 300 * float(i), 1575, 255);
        o.setTabIndex(tab++);
        o.setVisible(true);
    }

    tk::Design(cmdAceptar, "cmdAceptar", "OK", {1440, 2520, 855, 375}, tab++);

    tk::Design(cmdCancelar, "cmdCancelar", "Cancel", {2400, 2520, 855, 375});
    cmdCancelar.setCancel(true);
    cmdCancelar.setTabIndex(tab++);
}

// Not an exact inverse of PasaACentimetros: 1 cm becomes 0.39 inches, which goes back as 0.99 cm.
// Keeping two records spares the margins that drift when the unit is switched to and fro.
float FrmMargen::PasaAPulgadas(float sCentimetros)
{
    return TwoDecimals(tk::CSng(double(sCentimetros) / kCentimetresPerInch));
}

float FrmMargen::PasaACentimetros(float sPulgadas)
{
    return TwoDecimals(tk::CSng(double(sPulgadas) * kCentimetresPerInch));
}

// 0 is a valid margin; an empty box is not, since it yields no number.
bool FrmMargen::ValidaMargen(const tk::TextBox &txt)
{
    const std::optional<float> v = MarginFromText(txt.Text());
    return v && *v >= 0;
}

// Filling a box raises its Change event, so callers hold Ocupado; ChangeMargin would otherwise
// write to both records from the very text being shown.
void FrmMargen::ShowMargins(const TipoMargenes &m)
{
    txtIzquierda.setText(tk::LocaleFromSingle(m.Izquierda));
    txtDerecha.setText(tk::LocaleFromSingle(m.Derecha));
    txtArriba.setText(tk::LocaleFromSingle(m.Arriba));
    txtAbajo.setText(tk::LocaleFromSingle(m.Abajo));
}

void FrmMargen::Form_Load()
{
    Ocupado = true;
    PonFuente(*this);
    for (int i = 0; i < 2; ++i)
        MakeRoomForText(optUnidad[i], kClientWidth - 2 * optUnidad[i].Left());
    CentreOver(*this, frmImprimir.IsLoaded() ? frmImprimir.get() : nullptr, kClientWidth, kClientHeight);
    // Pointers to members let one loop convert the four lengths; Unidad is no length and is set by
    // itself.
    float TipoMargenes::*const campos[] = {&TipoMargenes::Izquierda, &TipoMargenes::Derecha, &TipoMargenes::Arriba,
                                     &TipoMargenes::Abajo};
    // Any unit but inches is taken as centimetres, here and for the option button below. The
    // stored record is copied unrounded and only its counterpart is converted.
    if (Margenes.Unidad != UnidadPulgadas) {
        MargenesCentimetros = Margenes;
        for (auto campo : campos)
            MargenesPulgadas.*campo = PasaAPulgadas(Margenes.*campo);
        MargenesPulgadas.Unidad = UnidadPulgadas;
    } else {
        MargenesPulgadas = Margenes;
        for (auto campo : campos)
            MargenesCentimetros.*campo = PasaACentimetros(Margenes.*campo);
        MargenesCentimetros.Unidad = UnidadCentimetros;
    }
    ShowMargins(Margenes);
    optUnidad[Margenes.Unidad != UnidadPulgadas ? 1 : 0].setValue(true);
    // The first box in tab order, whatever order Qt's focus chain ended up in.
    txtIzquierda.SetFocus();
    Ocupado = false;
}

void FrmMargen::ChangeMargin(const tk::TextBox &txt, float TipoMargenes::*campo)
{
    if (Ocupado)
        return;
    const std::optional<float> v = MarginFromText(txt.Text());
    // An empty, unreadable or negative text counts as 0 in both units while typing; the message
    // waits for OK.
    if (!v || *v < 0) {
        MargenesPulgadas.*campo = 0;
        MargenesCentimetros.*campo = 0;
    } else if (optUnidad[0].Value()) {
        // The typed figure is kept as it is and only the other unit is rounded: 1 inch goes in as
        // 1 and 2.54.
        MargenesPulgadas.*campo = *v;
        MargenesCentimetros.*campo = PasaACentimetros(*v);
    } else {
        MargenesCentimetros.*campo = *v;
        MargenesPulgadas.*campo = PasaAPulgadas(*v);
    }
}

void FrmMargen::FilterKey(int &KeyAscii)
{
    if (KeyAscii < 32)
        return;
    static const QString kAllowedKeys = QStringLiteral("0123456789+-");
    const QChar c(KeyAscii);
    // The text of 0.1 in the user's locale brings in its decimal sign, such as the comma of "0,1".
    // A minus passes too; ValidaMargen refuses a negative value later.
    if (!kAllowedKeys.contains(c) && !tk::LocaleFromDouble(0.1).contains(c))
        KeyAscii = 0;
}

void FrmMargen::txtIzquierda_Change() { ChangeMargin(txtIzquierda, &TipoMargenes::Izquierda); }
void FrmMargen::txtIzquierda_GotFocus() { SeleccionaTexto(txtIzquierda); }
void FrmMargen::txtIzquierda_KeyPress(int &KeyAscii) { FilterKey(KeyAscii); }
void FrmMargen::txtDerecha_Change() { ChangeMargin(txtDerecha, &TipoMargenes::Derecha); }
void FrmMargen::txtDerecha_GotFocus() { SeleccionaTexto(txtDerecha); }
void FrmMargen::txtDerecha_KeyPress(int &KeyAscii) { FilterKey(KeyAscii); }
void FrmMargen::txtArriba_Change() { ChangeMargin(txtArriba, &TipoMargenes::Arriba); }
void FrmMargen::txtArriba_GotFocus() { SeleccionaTexto(txtArriba); }
void FrmMargen::txtArriba_KeyPress(int &KeyAscii) { FilterKey(KeyAscii); }
void FrmMargen::txtAbajo_Change() { ChangeMargin(txtAbajo, &TipoMargenes::Abajo); }
void FrmMargen::txtAbajo_GotFocus() { SeleccionaTexto(txtAbajo); }
void FrmMargen::txtAbajo_KeyPress(int &KeyAscii) { FilterKey(KeyAscii); }

void FrmMargen::optUnidad_Click(int Index)
{
    if (Ocupado)
        return;
    // Keeps the Change handlers from recomputing the records: showing 0.39 inches for 1 cm would
    // turn the centimetre record into 0.99.
    Ocupado = true;
    ShowMargins(Index == 1 ? MargenesCentimetros : MargenesPulgadas);
    Ocupado = false;
}

void FrmMargen::cmdAceptar_Click()
{
    tk::TextBox *const cajas[] = {&txtIzquierda, &txtDerecha, &txtArriba, &txtAbajo};
    // All four are checked before anything is stored, so a bad one leaves Margenes as it was; the
    // focus goes to the first at fault.
    for (tk::TextBox *caja : cajas) {
        if (!ValidaMargen(*caja)) {
            PunteroNormal();
            tk::MsgBox(QStringLiteral("Bad value"), tk::vbExclamation | tk::vbOKOnly, Caption());
            caja->SetFocus();
            return;
        }
    }
    // What is stored is what the boxes show, in the unit shown.
    Margenes.Izquierda = MarginFromText(txtIzquierda.Text()).value_or(0);
    Margenes.Derecha = MarginFromText(txtDerecha.Text()).value_or(0);
    Margenes.Arriba = MarginFromText(txtArriba.Text()).value_or(0);
    Margenes.Abajo = MarginFromText(txtAbajo.Text()).value_or(0);
    // Stored along with the figures, since this field alone tells whether 2.5 means inches or
    // centimetres.
    Margenes.Unidad = optUnidad[0].Value() ? UnidadPulgadas : UnidadCentimetros;
    // Set before closing, as cmdMargen_Click reads it as soon as Show returns.
    Cancelado = false;
    CloseDialog(*this);
}

void FrmMargen::cmdCancelar_Click()
{
    Cancelado = true;
    CloseDialog(*this);
}

void FrmMargen::Form_KeyDown(int &KeyCode, int Shift)
{
    DialogKeysOf(KeyCode, Shift, QStringLiteral("Print"), [this] { cmdAceptar_Click(); });
}

void FrmMargen::Form_KeyPress(int &KeyAscii) { SwallowEnterEscape(KeyAscii); }

// Closing the window without a button is a Cancel; otherwise Cancelado could keep the false of an
// earlier OK, and the caller would repaint for nothing.
void FrmMargen::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode != tk::vbFormCode)
        cmdCancelar_Click();
}
