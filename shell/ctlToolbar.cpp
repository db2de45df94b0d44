/*
 * Joins a ToolbarModel to real pictures, one for each entry, with entry i drawn on pictures_[i -
 * 1]. Mouse events on a picture go to the model under that index, and the model's requests come
 * back through wireModel as the control's own events, carrying the button number and the picture
 * to draw on. The owner calls AnadeBoton for each entry and then AnadeFin, which creates, places
 * and paints the pictures. Ini empties both sides before a new set.
 */
#include "shell/ctlToolbar.h"

#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

namespace {

// Calls back on each resize of the watched widget and returns false, so the widget still handles
// the event itself.
class ResizeFilter : public QObject
{
public:
    ResizeFilter(QObject *parent, std::function<void()> onResize)
        : QObject(parent), onResize_(std::move(onResize))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize && onResize_)
            onResize_();
        return false;
    }

private:
    std::function<void()> onResize_;
};

// Move takes twips while the model counts pixels: at 15 twips per pixel, a 24 pixel button is 360
// twips wide.
float pxToTwipsX(int32_t px) { return tk::SngMul(static_cast<float>(px), tk::Screen::TwipsPerPixelX()); }
float pxToTwipsY(int32_t px) { return tk::SngMul(static_cast<float>(px), tk::Screen::TwipsPerPixelY()); }

int whole(float v) { return tk::CLng(v); }

// A mouse coordinate in whole pixels; anything unusable lands outside every entry.
int pixelOf(float v)
{
    // Written as a negated range so that NaN, which fails both comparisons, is caught as well. The
    // limits also keep the cast to int in range.
    if (!(v > -1.0e6f && v < 1.0e6f))
        return -1;
    return static_cast<int>(tk::Int(v));
}

} // namespace

// Runs from the initialiser of surface_, before the members declared after it exist, so it must
// not touch picFondo, tmrBoton or model_.
QWidget *ctlToolbar::makeSurface()
{
    auto *w = new QWidget(containerWidget());
    attach(w);
    return w;
}

ctlToolbar::ctlToolbar(tk::Control *container) : tk::Control(container)
{
    setName(QStringLiteral("ctlToolbar"));
    picFondo.setName(QStringLiteral("picFondo"));
    picFondo.setBorderStyle(0);
    picFondo.setAutoRedraw(true);
    picFondo.setScaleMode(tk::vbPixels);
    // Drawn at the screen's own resolution: a scaled screen shows the faces sharp.
    picFondo.setFollowsPixelRatio(true);
    tmrBoton.setName(QStringLiteral("tmrBoton"));
    tmrBoton.setInterval(100);
    // Must agree with the model's initial timerRunning_ of false, because the model reports only
    // changes.
    tmrBoton.setEnabled(false);
    tmrBoton.Timer = [this] { tmrBoton_Timer(); };

    template_ = std::make_unique<tk::PictureBox>(&picFondo);
    template_->setName(QStringLiteral("picBoton"));
    template_->setBorderStyle(0);
    template_->setAutoRedraw(true);
    template_->setScaleMode(tk::vbPixels);
    template_->setVisible(false);

    wireModel();
    resizeFilter_ = new ResizeFilter(surface_, [this] { UserControl_Resize(); });
    surface_->installEventFilter(resizeFilter_);
}

// The members are destroyed after this body, while the surface may live a little longer. A resize
// in between would otherwise reach UserControl_Resize with picFondo and the model already gone.
ctlToolbar::~ctlToolbar()
{
    // The filter is a child of the surface: while the surface lives, so does the filter.
    if (QWidget *w = widget(); w && resizeFilter_)
        w->removeEventFilter(resizeFilter_);
}

// An entry has no picture between AnadeBoton and AnadeFin, yet a resize can ask for a full paint
// then, hence the null checks. Each entry is painted at 0, 0 because it has a picture of its own.
void ctlToolbar::wireModel()
{
    model_.events.PintaFondo = [this] {
        tk::raise(PintaFondo, picFondo, whole(picFondo.ScaleWidth()), whole(picFondo.ScaleHeight()));
    };
    model_.events.PintaBoton = [this](int32_t i, bool sel, bool hundido) {
        const TipoBoton *b = model_.EntryAt(i);
        tk::PictureBox *pic = picBoton(i);
        if (!b || !pic)
            return;
        tk::raise(PintaBotonEvent, b->Numero, sel, hundido, *pic, 0, 0, b->Ancho, b->Alto, b->Texto);
    };
    model_.events.PintaSeparador = [this](int32_t i) {
        const TipoBoton *b = model_.EntryAt(i);
        tk::PictureBox *pic = picBoton(i);
        if (!b || !pic)
            return;
        tk::raise(PintaSeparador, b->Numero, *pic, 0, 0, b->Ancho, b->Alto, b->Texto);
    };
    model_.events.ClicBoton = [this](int32_t numero) { tk::raise(ClicBoton, numero); };
    model_.events.TimerEnabled = [this](bool on) { tmrBoton.setEnabled(on); };
}

tk::PictureBox *ctlToolbar::picBoton(int32_t i) const
{
    if (i < 1 || i > static_cast<int32_t>(pictures_.size()))
        return nullptr;
    return pictures_[static_cast<size_t>(i - 1)].get();
}

void ctlToolbar::AnadeBoton(int32_t An, int32_t Al, const QString &Texto)
{
    model_.AnadeBoton(An, Al, Texto);
}

// Needs Place to have run, since it reads Izquierda. A separator gets an empty tooltip so that its
// "-" marker never shows.
void ctlToolbar::placeEntry(int32_t i)
{
    const TipoBoton *b = model_.EntryAt(i);
    tk::PictureBox *pic = picBoton(i);
    if (!b || !pic)
        return;
    pic->Move(pxToTwipsX(b->Izquierda), pxToTwipsY(b->Arriba), pxToTwipsX(b->Ancho), pxToTwipsY(b->Alto));
    pic->setToolTipText(ToolbarModel::IsSeparatorEntry(*b) ? QString() : b->Texto);
    pic->setVisible(true);
}

void ctlToolbar::AnadeFin()
{
    model_.Place();
    // The background fills the control even before the first resize event, which Qt
    // delivers to a hidden strip only when it is shown.
    if (picFondo.Width() != Width() || picFondo.Height() != Height())
        picFondo.Move(0, 0, Width(), Height());
    // A later call creates pictures only for entries added since and places all of them again. The
    // handlers keep i by value, which stays right because pictures are only appended here or
    // cleared all together by Ini.
    for (int32_t i = 1; i <= model_.NumEntradas(); ++i) {
        if (!picBoton(i)) {
            auto pic = std::make_unique<tk::PictureBox>(&picFondo);
            pic->setName(QStringLiteral("picBoton"));
            pic->setBorderStyle(0);
            pic->setAutoRedraw(true);
            pic->setScaleMode(tk::vbPixels);
            pic->setFollowsPixelRatio(true);
            pic->MouseDown = [this, i](int Button, int Shift, float X, float Y) {
                picBoton_MouseDown(i, Button, Shift, X, Y);
            };
            pic->MouseMove = [this, i](int Button, int Shift, float X, float Y) {
                picBoton_MouseMove(i, Button, Shift, X, Y);
            };
            pic->MouseUp = [this, i](int Button, int Shift, float X, float Y) {
                picBoton_MouseUp(i, Button, Shift, X, Y);
            };
            pic->Click = [this, i] { picBoton_Click(i); };
            pic->DblClick = [this, i] { picBoton_DblClick(i); };
            pictures_.push_back(std::move(pic));
        }
        placeEntry(i);
    }
    PintaTodo();
}

// An unknown number gives index 0, for which picBoton returns nullptr, so nothing changes. No
// repaint is requested: the paint event carries the new text the next time the button is painted.
void ctlToolbar::EscribeTexto(int32_t Numero, const QString &Texto)
{
    const int32_t i = model_.EscribeTexto(Numero, Texto);
    if (tk::PictureBox *pic = picBoton(i))
        pic->setToolTipText(Texto);
}

void ctlToolbar::Ini()
{
    model_.Ini();
    pictures_.clear();
}

void ctlToolbar::PintaBoton(int32_t Numero) { model_.PintaBoton(Numero); }

float ctlToolbar::xBoton(int32_t Numero) const { return model_.xBoton(Numero); }

void ctlToolbar::PintaTodo() { model_.PintaTodo(); }

void ctlToolbar::picBoton_MouseDown(int Index, int, int, float X, float Y)
{
    model_.MouseDown(Index, pixelOf(X), pixelOf(Y));
}

void ctlToolbar::picBoton_MouseMove(int Index, int, int, float X, float Y)
{
    model_.MouseMove(Index, pixelOf(X), pixelOf(Y));
}

// The model releases the button first, so it is painted raised before ClicBoton runs the owner's
// action. After a quick pair this release also raises the second click, and dobleClic_ is cleared
// beforehand so that a later release can't repeat it.
void ctlToolbar::picBoton_MouseUp(int Index, int, int, float, float)
{
    model_.MouseUp(Index);
    if (dobleClic_ == Index) {
        dobleClic_ = 0;
        picBoton_Click(Index);
    }
}

// A quick second click arrives as DblClick with no MouseDown and no Click after it; a toolbar
// button must count it as one more press, or twelve quick Zoom In clicks would zoom six times.
void ctlToolbar::picBoton_DblClick(int Index)
{
    tk::PictureBox *pic = picBoton(Index);
    if (!pic || !pic->widget())
        return;
    // DblClick brings no coordinates, so the cursor is read and mapped into the picture, where
    // MouseDown can test it like an ordinary press.
    const QPoint p = pic->widget()->mapFromGlobal(QCursor::pos());
    model_.MouseDown(Index, p.x(), p.y());
    dobleClic_ = Index;
}

void ctlToolbar::picBoton_Click(int Index) { model_.Click(Index); }

// The cursor is read once, so the pressed and the hot entry are judged by the same point. An entry
// without a widget answers -1, -1, which is outside, and so loses its state.
void ctlToolbar::tmrBoton_Timer()
{
    const QPoint global = QCursor::pos();
    model_.Tick([this, global](int32_t i) {
        tk::PictureBox *pic = picBoton(i);
        if (!pic || !pic->widget())
            return QPoint(-1, -1);
        return pic->widget()->mapFromGlobal(global);
    });
}

// Only the background follows the control's size. The entries keep their pixel sizes and are just
// painted again.
void ctlToolbar::UserControl_Resize()
{
    picFondo.Move(0, 0, Width(), Height());
    PintaTodo();
}
