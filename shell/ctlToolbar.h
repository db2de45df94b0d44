#pragma once
// The program's toolbar control: a strip of fixed-size buttons and separators that paints
// nothing itself. It raises a paint event for its background and for each entry, tracks
// the hot and pressed buttons (ToolbarModel) and raises ClicBoton with the button number.
// Its own surface and pictures work in pixels.
#include "shell/ToolbarModel.h"
#include "toolkit/Control.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Timer.h"

#include <functional>
#include <memory>
#include <vector>

class ctlToolbar : public tk::Control
{
public:
    explicit ctlToolbar(tk::Control *container);
    ~ctlToolbar() override;

    void AnadeBoton(int32_t An, int32_t Al, const QString &Texto);
    void AnadeFin();
    void EscribeTexto(int32_t Numero, const QString &Texto);
    void Ini();
    void PintaBoton(int32_t Numero);
    float xBoton(int32_t Numero) const;

    // Events. The button paint event is PintaBotonEvent, since PintaBoton is the method
    // the owner calls to ask for it.
    std::function<void(int32_t Numero)> ClicBoton;
    std::function<void(tk::PictureBox &Pic, int32_t An, int32_t Al)> PintaFondo;
    std::function<void(int32_t Numero, bool Sel, bool Hundido, tk::PictureBox &Pic, int32_t x, int32_t y,
                       int32_t An, int32_t Al, const QString &Texto)>
        PintaBotonEvent;
    std::function<void(int32_t Numero, tk::PictureBox &Pic, int32_t x, int32_t y, int32_t An, int32_t Al,
                       const QString &Texto)>
        PintaSeparador;

    // The handlers of the child objects, public so that tests drive them as the mouse and
    // the timer would. X, Y in the picture's pixels.
    void picBoton_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void picBoton_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void picBoton_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void picBoton_DblClick(int Index);
    void picBoton_Click(int Index);
    void tmrBoton_Timer();
    void UserControl_Resize();

    const ToolbarModel &Estado() const { return model_; }
    tk::PictureBox &Fondo() { return picFondo; }
    tk::Timer &Temporizador() { return tmrBoton; }
    // The picture of entry i (1-based), nullptr when it does not exist.
    tk::PictureBox *picBoton(int32_t i) const;

private:
    void PintaTodo();
    void wireModel();
    void placeEntry(int32_t i);

    // The control's own surface exists before the children placed on it.
    QWidget *makeSurface();
    QWidget *surface_ = makeSurface();
    tk::PictureBox picFondo{this};
    tk::Timer tmrBoton{this};
    std::unique_ptr<tk::PictureBox> template_; // picBoton(0), hidden
    std::vector<std::unique_ptr<tk::PictureBox>> pictures_; // picBoton(1..n)
    int32_t dobleClic_ = 0; // the button whose second press of a quick pair is down
    ToolbarModel model_;
    QObject *resizeFilter_ = nullptr;
};
