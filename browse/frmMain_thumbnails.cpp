// The thumbnails view: entering it, painting a page of twelve cells with its paging bar,
// marking the current cell, turning pages, the mouse on the canvas and the pane's bars.
#include "browse/ThumbnailLoader.h"
#include "browse/ThumbnailMath.h"
#include "browse/CargaImagen.h"
#include "files/frmTexto.h"
#include "shell/Globals.h"
#include "shell/RecortaTexto.h"
#include "shell/frmMain.h"
#include "shell/modMain.h"
#include "shell/modMain_paths.h"
#include "shell/modMenus.h"
#include "imaging/DecodeAhead.h"
#include "toolkit/DoEvents.h"
#include "toolkit/PaintHold.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int32_t kThumbnailsPerPage = 12;
// How long a page waits for one file before it shows the cells drawn so far.
constexpr int kSlowFileMs = 150;
const char *const kPageButtonCaptions[5] = {"<< First", "< Previous", "Next >", "Last >>", "Go to Page..."};
constexpr int32_t kActiveCaptionColour = tk::RGB(255, 255, 255);
constexpr int32_t kDimmedCaptionColour = tk::RGB(187, 187, 187);

// The view's commands repaint in the middle, but a key or click that comes meanwhile waits
// for the command to end: run now, it would meet Ocupado and be lost.
void ProcessPendingPaints() { tk::DoEvents(tk::UserInput::Excluded); }

// Pages whose files started decoding before their paint: the page just decided (while the
// view is entered, or while the page's first item is loaded) and the page after the one
// painted, for Next > and Page Down. The paint of a page takes its loader over when the
// files are the same and unchanged.
std::unique_ptr<ThumbnailPageLoader> decidedPage, followingPage;

void startDecidedPage(std::vector<ThumbnailRequest> requests, int threads)
{
    if (followingPage && followingPage->Requests() == requests)
        decidedPage = std::move(followingPage);
    else
        decidedPage = std::make_unique<ThumbnailPageLoader>(std::move(requests), threads);
}

std::unique_ptr<ThumbnailPageLoader> takePage(const std::vector<ThumbnailRequest> &requests)
{
    for (std::unique_ptr<ThumbnailPageLoader> *p : {&decidedPage, &followingPage})
        if (*p && (*p)->Requests() == requests && (*p)->FilesUnchanged())
            return std::move(*p);
    return nullptr;
}

// While the view is entered, the window keeps showing the picture until the first page is
// drawn (or a slow file lets the cells drawn so far show): no bare page in between.
std::optional<tk::PaintHold> viewSwitchHold;

// The following page decodes while the user looks at this one, on a few threads.
int backgroundThreads(int threads) { return threads == 1 ? 1 : 4; }

// A caption on one line: a line break in a name (Linux allows one) shows as the return symbol.
QString OneLine(QString name)
{
    for (QChar &c : name)
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029))
            c = QChar(0x23CE);
    return name;
}

} // namespace

std::vector<ThumbnailRequest> FrmMain::PageRequests(int32_t Pagina)
{
    LeeTwipsPorPixel();
    const float tx = TwipsPorPixelX, ty = TwipsPorPixelY;
    const ThumbnailGeometry g = GeometryForFactor(CalculaFactorPantalla());
    const float bw = tx * float(g.AnchoThumb);
    const float bh = ty * float(g.AltoThumb);
    const int64_t primero = (int64_t(Pagina) - 1) * kThumbnailsPerPage + 1;
    std::vector<ThumbnailRequest> requests(kThumbnailsPerPage);
    for (int k = 0; k < kThumbnailsPerPage; ++k) {
        const int64_t n = primero + k;
        if (n >= 1 && n <= lisLista.ListItems().Count())
            requests[size_t(k)] =
                    ThumbnailRequest{UneRuta(CarpetaActual, itemName(int32_t(n)).value_or(QString())), bw, bh, tx, ty};
    }
    return requests;
}

float FrmMain::CalculaFactorPantalla()
{
    LeeTwipsPorPixel();
    const float h = tk::SngDiv(tk::Screen::Height(), TwipsPorPixelY);
    return ScreenFactorForHeight(h);
}

int32_t FrmMain::CuentaPaginas() { return PagesForItems(lisLista.ListItems().Count()); }

void FrmMain::mnuViewThumbnails_Click()
{
    LeeTwipsPorPixel();
    if (ModoArchivo != AbiertoCarpeta || ModoVista == VistaThumbnails)
        return;
    if (!PreguntaGuardar())
        return;
    PunteroEspera();
    ModoVista = VistaThumbnails;
    ActualizaMenus();
    if (const tk::ListItem *sel = lisLista.SelectedItem()) {
        PaginaActual = (sel->Index() - 1) / kThumbnailsPerPage + 1;
        IndiceActual = sel->Index();
    } else {
        PaginaActual = 1;
        IndiceActual = 0;
    }
    // The page's files decode while the window is laid out for the view.
    startDecidedPage(PageRequests(PaginaActual), ThumbnailThreads);
    const ThumbnailGeometry g = GeometryForFactor(CalculaFactorPantalla());
    AnchoCelda = g.AnchoCelda;
    AltoCelda = g.AltoCelda;
    picThumbnails.setWidth(TwipsPorPixelX * float(AnchoCelda) * 4);
    picThumbnails.setHeight(60 * TwipsPorPixelY + TwipsPorPixelY * float(AltoCelda) * 3);
    picThumbnails.setVisible(false);
    picThumbnails.Refresh();
    PintaEstado(QString());
    viewSwitchHold.emplace(*this);
    ColocaControles();
    ProcessPendingPaints();
    PintaThumbnails(PaginaActual);
    viewSwitchHold.reset();
    if (ItemCargado != 0)
        DecodeNeighboursAhead(ItemCargado);
    PunteroNormal();
}

namespace {

// A page's measures in twips: the canvas and the box each thumbnail is fitted in.
struct PageFrame {
    float tx = 0, ty = 0;
    float width = 0, height = 0;
    float boxW = 0, boxH = 0;
};

// Cell and thumbnail sizes for the present screen; the canvas sized to four by three cells
// under the paging bar and cleared to the view's background.
PageFrame layOutCanvas(FrmMain &f)
{
    LeeTwipsPorPixel();
    PageFrame p;
    p.tx = TwipsPorPixelX;
    p.ty = TwipsPorPixelY;
    const ThumbnailGeometry g = GeometryForFactor(f.CalculaFactorPantalla());
    f.AnchoCelda = g.AnchoCelda;
    f.AltoCelda = g.AltoCelda;
    f.AnchoThumb = g.AnchoThumb;
    f.AltoThumb = g.AltoThumb;
    p.width = p.tx * float(f.AnchoCelda) * 4;
    p.height = 60 * p.ty + p.ty * float(f.AltoCelda) * 3;
    p.boxW = p.tx * float(f.AnchoThumb);
    p.boxH = p.ty * float(f.AltoThumb);
    return p;
}

void clearCanvas(FrmMain &f, const PageFrame &p)
{
    f.picFondoThumbnails.setBackColor(ColorFondoThumbnails);
    f.picThumbnails.setBackColor(ColorFondoThumbnails);
    f.picPagina.setBackColor(ColorFondoThumbnails);
    f.picThumbnails.setWidth(p.width);
    f.picThumbnails.setHeight(p.height);
    f.picThumbnails.Line(0, 0, p.width, p.height, f.picThumbnails.BackColor(), tk::PictureBox::BoxFilled);
    f.picThumbnails.Refresh();
}

// The paging bar: five buttons of one size, greyed where they cannot act, then the page
// label on their text line.
void paintPagingBar(FrmMain &f, int32_t Pagina, const PageFrame &p)
{
    const int32_t paginas = f.CuentaPaginas();
    f.picPagina.Move(0, 0, p.width, 60 * p.ty);
    f.picPagina.Cls();
    const int32_t colorTexto = CalculaColorTextoThumbnails();
    f.lblPagina.setForeColor(colorTexto);
    f.picThumbnails.setForeColor(colorTexto);

    float wMax = 0;
    for (int i = 0; i < 5; ++i) {
        const float w = f.picBoton[i].TextWidth(QString::fromLatin1(kPageButtonCaptions[i]));
        if (w > wMax)
            wMax = w;
    }
    const float hT = f.picBoton[0].TextHeight(QString::fromLatin1(kPageButtonCaptions[0]));
    const bool activo[5] = {PaginaActual > 1, PaginaActual > 1, PaginaActual < paginas,
                            PaginaActual < paginas, paginas > 1};
    float xb = 120;
    const float yb = (f.picPagina.ScaleHeight() - (hT + 120)) / 2;
    float yT = 0;
    for (int i = 0; i < 5; ++i) {
        tk::PictureBox &b = f.picBoton[i];
        const QString caption = QString::fromLatin1(kPageButtonCaptions[i]);
        b.Move(xb, yb - 60, wMax + 180, hT + 120);
        b.setBackColor(CalculaColorBoton(ColorFondoThumbnails));
        b.Cls();
        b.Refresh();
        b.setCurrentX(SnapToPixel((b.ScaleWidth() - b.TextWidth(caption)) / 2, p.tx));
        yT = SnapToPixel((b.ScaleHeight() - b.TextHeight(caption)) / 2, p.ty);
        b.setCurrentY(yT);
        b.setForeColor(activo[i] ? kActiveCaptionColour : kDimmedCaptionColour);
        b.Print(caption);
        b.setVisible(true);
        xb = xb + wMax + 240;
    }
    xb = xb + 480;
    f.lblPagina.Move(xb, f.picBoton[0].Top() + yT);
    f.lblPagina.setCaption(QStringLiteral("Page ") + tk::FormatGrouped(Pagina) + QStringLiteral(" of ") +
                           tk::FormatGrouped(paginas));
    f.lblPagina.Refresh();
}

// The page's decodes: those started when the page was decided, or started now.
std::unique_ptr<ThumbnailPageLoader> pageDecodes(const std::vector<ThumbnailRequest> &requests, int threads)
{
    std::unique_ptr<ThumbnailPageLoader> loader = takePage(requests);
    if (!loader)
        loader = std::make_unique<ThumbnailPageLoader>(requests, threads);
    return loader;
}

// The page after Pagina starts decoding while this one is looked at.
void startFollowingPage(FrmMain &f, int32_t Pagina)
{
    decidedPage.reset();
    if (Pagina < f.CuentaPaginas())
        followingPage = std::make_unique<ThumbnailPageLoader>(f.PageRequests(Pagina + 1),
                                                              backgroundThreads(f.ThumbnailThreads));
    else
        followingPage.reset();
}

// The top left corner of cell k's thumbnail box, whole pixels; the box and its two caption
// lines are centred in the cell.
struct CellOrigin {
    float x = 0, y = 0;
};

CellOrigin cellBoxOrigin(const FrmMain &f, const PageFrame &p, int k, float lineHeight)
{
    const int r = k / 4 + 1, c = k % 4 + 1;
    const float x = SnapToPixel(float(c - 1) * float(f.AnchoCelda) * p.tx + (p.tx * float(f.AnchoCelda) - p.boxW) / 2,
                                 p.tx);
    const float hB = p.boxH + 3 * p.ty + 2 * lineHeight + p.ty;
    const float y = SnapToPixel(float(r - 1) * float(f.AltoCelda) * p.ty + (p.ty * float(f.AltoCelda) - hB) / 2, p.ty) +
                    60 * p.ty;
    return {x, y};
}

// A file the workers leave to the interface thread is loaded through the hidden image control.
LoadedThumbnail loadThroughImageControl(FrmMain &f, const QString &path, const PageFrame &p)
{
    LoadedThumbnail t;
    if (CargaImagen(f.imaMain, path)) {
        t.W0 = tk::CLng(f.imaMain.ImageWidth());
        t.H0 = tk::CLng(f.imaMain.ImageHeight());
        FitLoaded(t, f.imaMain.Picture(), f.imaMain.BitsPerPixel(), f.imaMain.engine().hasAlpha(), p.boxW, p.boxH,
                  p.tx, p.ty);
    }
    return t;
}

// Prints text centred under the thumbnail box at height y, cut to the box's width.
void printCentred(FrmMain &f, const QString &text, float x, float y, const PageFrame &p)
{
    const QString cut = RecortaTexto(f.picThumbnails, text, p.boxW);
    f.picThumbnails.setCurrentX(x + (p.boxW - f.picThumbnails.TextWidth(cut)) / 2);
    f.picThumbnails.setCurrentY(y);
    f.picThumbnails.Print(cut);
}

// One cell: the picture centred in its box and the picture's size under it (when the file
// loaded), then the file's name. Returns the picture drawn, if any.
QImage paintCell(FrmMain &f, const LoadedThumbnail &t, const QString &name, CellOrigin at, const PageFrame &p,
                 float lineHeight)
{
    const float x = at.x, y = at.y;
    QImage drawn;
    if (t.loaded) {
        if (t.W0 > 0 && t.H0 > 0 && !t.picture.isNull()) {
            const float w = float(t.fit.w) * p.tx, h = float(t.fit.h) * p.ty;
            f.picThumbnails.PaintPicture(t.picture, x + (p.boxW - w) / 2, y + (p.boxH - h) / 2, w, h);
            drawn = t.picture;
        }
        const QString tamano = tk::FormatGrouped(tk::IntDiv(t.W0, p.tx).value_or(0)) + QStringLiteral(" x ") +
                               tk::FormatGrouped(tk::IntDiv(t.H0, p.ty).value_or(0));
        printCentred(f, tamano, x, p.boxH + y + 4 * p.ty + lineHeight + p.ty, p);
    }
    printCentred(f, name, x, p.boxH + y + 4 * p.ty, p);
    f.picThumbnails.Refresh();
    return drawn;
}

} // namespace

void FrmMain::PintaThumbnails(int32_t Pagina)
{
    Ocupado = true;
    const PageFrame frame = layOutCanvas(*this);

    // The page reaches the screen in one update, once its cells are drawn; while a file is
    // slow to come (kSlowFileMs), the cells drawn so far are shown.
    tk::PaintHold pageHold(picFondoThumbnails);
    clearCanvas(*this, frame);
    paintPagingBar(*this, Pagina, frame);
    picPagina.setVisible(true);
    picThumbnails.setVisible(true);
    picPagina.Refresh();
    picThumbnails.Refresh();
    ProcessPendingPaints();
    ColocaBarrasThumbnails();

    // The page's files are decoded together on worker threads (started already when the
    // page was decided); the cells are painted here, in order, each as its file is ready.
    const int64_t primero = (int64_t(Pagina) - 1) * kThumbnailsPerPage + 1;
    const std::vector<ThumbnailRequest> pedidos = PageRequests(Pagina);
    const std::unique_ptr<ThumbnailPageLoader> carga = pageDecodes(pedidos, ThumbnailThreads);
    const float tA = picThumbnails.TextHeight(QStringLiteral("A"));
    QImage ultima;
    for (int k = 0; k < kThumbnailsPerPage; ++k) {
        const int64_t n = primero + k;
        if (!carga->ReadyWithin(size_t(k), kSlowFileMs)) {
            viewSwitchHold.reset();
            pageHold.Flush();
        }
        LoadedThumbnail t = carga->Wait(size_t(k));
        if (n < 1 || n > lisLista.ListItems().Count() || pedidos[size_t(k)].path.isEmpty())
            continue;
        if (t.onInterfaceThread)
            t = loadThroughImageControl(*this, pedidos[size_t(k)].path, frame);
        const QString nombre = OneLine(SacaNombre(UneRuta(CarpetaActual, lisLista.ListItems()(int32_t(n)).Text())));
        const QImage drawn = paintCell(*this, t, nombre, cellBoxOrigin(*this, frame, k, tA), frame, tA);
        if (!drawn.isNull())
            ultima = drawn;
    }
    // The hidden control ends holding the page's last picture, as after loading each in turn.
    if (!ultima.isNull())
        imaMain.setPicture(ultima);

    Ocupado = false;
    if (IndiceActual != 0)
        MarcaThumbnail(Pagina, IndiceActual, true);
    picThumbnails.Refresh();
    pageHold.Release();
    PintaEstado(QString());
    startFollowingPage(*this, Pagina);
}

void FrmMain::DropPageDecodes()
{
    decidedPage.reset();
    followingPage.reset();
}

void FrmMain::MarcaThumbnail(int32_t Pagina, int32_t Indice, bool Seleccionado)
{
    LeeTwipsPorPixel();
    const float tx = TwipsPorPixelX, ty = TwipsPorPixelY;
    if (Indice > lisLista.ListItems().Count() || Indice < 1)
        return;
    const int64_t m = (int64_t(Pagina) - 1) * kThumbnailsPerPage + 1;
    const int64_t d = int64_t(Indice) - m;
    const int64_t fila = (d >= 0 ? d / 4 : -((-d + 3) / 4)) + 1;
    const int64_t columna = d % 4 + 1;
    if (fila < 1 || fila > 3 || columna < 1 || columna > 4)
        return;
    const float bw = tx * float(AnchoThumb), bh = ty * float(AltoThumb);
    const float tA = picThumbnails.TextHeight(QStringLiteral("A"));
    const float x =
            SnapToPixel(float(columna - 1) * float(AnchoCelda) * tx + (tx * float(AnchoCelda) - bw) / 2, tx);
    const float hB = bh + 3 * ty + 2 * tA + ty;
    const float y =
            SnapToPixel(float(fila - 1) * float(AltoCelda) * ty + (ty * float(AltoCelda) - hB) / 2, ty) + 60 * ty;
    const QString nombre =
            RecortaTexto(picThumbnails, OneLine(SacaNombre(lisLista.ListItems()(Indice).Text())), bw);

    picThumbnails.Line(x - 6 * tx, y + bh + 3 * ty, x + bw + 6 * tx - tx, y + bh + 3 * ty + tA + 3 * ty - ty,
                       picThumbnails.BackColor(), tk::PictureBox::BoxFilled);
    const float ancho = picThumbnails.TextWidth(nombre);
    if (Seleccionado) {
        float xt = SnapToPixel(x + (bw - ancho) / 2, tx);
        if (xt < x)
            xt = x;
        float xr = xt + ancho - tx;
        if (xr > x + bw - tx)
            xr = x + bw - tx;
        picThumbnails.Line(xt - 3 * tx, y + bh + 4 * ty, xr + 3 * tx, y + bh + 4 * ty + tA, tk::vbHighlight,
                           tk::PictureBox::BoxFilled);
    }
    picThumbnails.setCurrentX(x + (bw - ancho) / 2);
    picThumbnails.setCurrentY(y + bh + 4 * ty);
    if (Seleccionado) {
        // The current cell is scrolled into view; the bars' Change moves the canvas.
        if (hscThumbnails.Visible()) {
            if (float(hscThumbnails.Value()) * tx > x)
                hscThumbnails.setValue(tk::IntDiv(x, tx).value_or(hscThumbnails.Value()));
            else if (float(hscThumbnails.Value()) * tx + hscThumbnails.Width() < x + tx * float(AnchoCelda))
                hscThumbnails.setValue(tk::IntDiv(x + tx * float(AnchoCelda) - hscThumbnails.Width(), tx)
                                               .value_or(hscThumbnails.Value()));
        }
        if (vscThumbnails.Visible()) {
            if (float(vscThumbnails.Value()) * ty > y)
                vscThumbnails.setValue(tk::IntDiv(y, ty).value_or(vscThumbnails.Value()));
            else if (float(vscThumbnails.Value()) * ty + vscThumbnails.Height() < y + ty * float(AltoCelda))
                vscThumbnails.setValue(tk::IntDiv(y + ty * float(AltoCelda) - vscThumbnails.Height(), ty)
                                               .value_or(vscThumbnails.Value()));
        }
        picThumbnails.setForeColor(tk::vbHighlightText);
    } else {
        picThumbnails.setForeColor(CalculaColorTextoThumbnails());
    }
    picThumbnails.Print(nombre);
    picThumbnails.setForeColor(CalculaColorTextoThumbnails());
    picThumbnails.Refresh();
}

void FrmMain::MuestraPagina()
{
    const int32_t n = lisLista.ListItems().Count();
    int64_t i = (int64_t(PaginaActual) - 1) * kThumbnailsPerPage + 1;
    if (i < 1)
        i = 1;
    else if (i > n)
        i = n;
    IndiceActual = int32_t(i);
    // The page's files start decoding now, and the first item's full picture on the worker
    // beside them, so that the item click below waits for it rather than decoding here.
    startDecidedPage(PageRequests(PaginaActual), ThumbnailThreads);
    if (IndiceActual != 0)
        img::DecodeAhead::Want({UneRuta(CarpetaActual, itemName(IndiceActual).value_or(QString()))});
    if (IndiceActual == 0) {
        if (tk::ListItem *sel = lisLista.SelectedItem()) {
            sel->setSelected(false);
            lisLista.setSelectedItem(nullptr);
            tk::ListItem ninguno;
            lisLista_ItemClick(ninguno);
            ItemCargado = 0;
        }
    } else if (tk::ListItem *item = lisLista.ListItems().Item(IndiceActual)) {
        lisLista.setSelectedItem(item);
        item->EnsureVisible();
        lisLista_ItemClick(*item);
    }
    PintaThumbnails(PaginaActual);
}

void FrmMain::picBoton_Click(int Index)
{
    if (Ocupado)
        return;
    Ocupado = true;
    switch (Index) {
    case 0:
    case 1:
        if (PaginaActual > 1) {
            PunteroEspera();
            PaginaActual = Index == 0 ? 1 : PaginaActual - 1;
            MuestraPagina();
            PunteroNormal();
        }
        break;
    case 2:
    case 3:
        if (PaginaActual < CuentaPaginas()) {
            PunteroEspera();
            PaginaActual = Index == 2 ? PaginaActual + 1 : CuentaPaginas();
            MuestraPagina();
            PunteroNormal();
        }
        break;
    case 4: {
        const int32_t paginas = CuentaPaginas();
        if (paginas <= 1)
            break;
        NumPaginas = paginas;
        AskForText(QStringLiteral("GoToPage"), QStringLiteral("Go to Page"),
                  QStringLiteral("&Page: (1 to ") + tk::FormatGrouped(NumPaginas) + QStringLiteral(")"),
                  QString::number(PaginaActual), this);
        imaImagen.Refresh();
        ProcessPendingPaints();
        if (!Cancelado && PaginaElegida >= 1 && PaginaElegida <= CuentaPaginas()) {
            PunteroEspera();
            PaginaActual = PaginaElegida;
            MuestraPagina();
            PunteroNormal();
        }
        break;
    }
    default:
        break;
    }
    Ocupado = false;
}

void FrmMain::picThumbnails_MouseDown(int, int, float X, float Y)
{
    // A press while a page is painted (or a prompt of this view is open) is not a new
    // choice: it would start a load in the middle of the other one.
    if (Ocupado)
        return;
    PunteroEspera();
    LeeTwipsPorPixel();
    const std::optional<ThumbnailCell> celda =
            CellAtPoint(X, Y, TwipsPorPixelX, TwipsPorPixelY, AnchoCelda, AltoCelda);
    if (!celda) {
        PunteroNormal();
        return;
    }
    Ocupado = true;
    if (IndiceActual != 0) {
        MarcaThumbnail(PaginaActual, IndiceActual, false);
        PintaEstado(QString());
    }
    IndiceActual = 0;
    PintaEstado(QString());
    const int64_t i = (int64_t(PaginaActual) - 1) * kThumbnailsPerPage + 1 + (celda->row - 1) * 4 + celda->column - 1;
    if (i >= 1 && i <= lisLista.ListItems().Count()) {
        IndiceActual = int32_t(i);
        MarcaThumbnail(PaginaActual, IndiceActual, true);
        PintaEstado(QString());
        tk::ListItem *item = lisLista.ListItems().Item(IndiceActual);
        lisLista.setSelectedItem(item);
        item->EnsureVisible();
        ClicDesdeCodigo = true;
        lisLista_ItemClick(*item);
        ClicDesdeCodigo = false;
    } else if (tk::ListItem *sel = lisLista.SelectedItem()) {
        sel->setSelected(false);
        lisLista.setSelectedItem(nullptr);
        ClicDesdeCodigo = true;
        tk::ListItem ninguno;
        lisLista_ItemClick(ninguno);
        ClicDesdeCodigo = false;
    }
    Ocupado = false;
    PunteroNormal();
}

// The press has already made the cell under the pointer current, whichever button it was, so the
// menu opens with that item selected.
void FrmMain::picThumbnails_MouseUp(int Button, int, float, float)
{
    if (Ocupado)
        return;
    if (Button == tk::vbRightButton) {
        PunteroNormal();
        PopupMenu(mnuList);
    }
}

void FrmMain::picThumbnails_DblClick()
{
    if (Ocupado)
        return;
    // Raised just for this call, so that the same command from the menu does not see it.
    PantallaCompletaPorDobleClic = true;
    mnuListFullScreen_Click();
    PantallaCompletaPorDobleClic = false;
}

void FrmMain::ColocaBarrasThumbnails()
{
    const float A = picFondoThumbnails.ScaleWidth(), B = picFondoThumbnails.ScaleHeight();
    const float C = picThumbnails.Width(), D = picThumbnails.Height();
    const float tv = vscThumbnails.Width(), th = hscThumbnails.Height();
    const ThumbnailBars b = ThumbnailBarsFor(A, B, C, D, tv, th, TwipsPorPixelX, TwipsPorPixelY);
    if (!b.horizontal && !b.vertical) {
        hscThumbnails.setVisible(false);
        vscThumbnails.setVisible(false);
        picCuadroThumbnails.setVisible(false);
        hscThumbnails.Refresh();
        vscThumbnails.Refresh();
        picCuadroThumbnails.Refresh();
        return;
    }
    if (b.horizontal) {
        hscThumbnails.Move(0, B - th, b.vertical ? A - tv : A);
        hscThumbnails.setValue(0);
        AjustaScroll(hscThumbnails, 100);
        if (b.maxH)
            hscThumbnails.setMax(*b.maxH);
        hscThumbnails.setVisible(true);
    } else {
        hscThumbnails.setVisible(false);
    }
    if (b.vertical) {
        vscThumbnails.Move(A - tv, 0, tv, b.horizontal ? B - th : B);
        vscThumbnails.setValue(0);
        AjustaScroll(vscThumbnails, 100);
        if (b.maxV)
            vscThumbnails.setMax(*b.maxV);
        vscThumbnails.setVisible(true);
    } else {
        vscThumbnails.setVisible(false);
    }
    if (b.horizontal && b.vertical) {
        picCuadroThumbnails.Move(A - tv, B - th, tv, th);
        picCuadroThumbnails.setVisible(true);
    } else {
        picCuadroThumbnails.setVisible(false);
    }
    hscThumbnails.Refresh();
    vscThumbnails.Refresh();
    picCuadroThumbnails.Refresh();
}

void FrmMain::hscThumbnails_Change()
{
    LeeTwipsPorPixel();
    // The bar counts pixels and the canvas is placed in twips: value 220 at 15 twips per pixel
    // puts Left at -3300.
    picThumbnails.setLeft(-float(hscThumbnails.Value()) * TwipsPorPixelX);
}

void FrmMain::vscThumbnails_Change()
{
    LeeTwipsPorPixel();
    picThumbnails.setTop(-float(vscThumbnails.Value()) * TwipsPorPixelY);
}
