#pragma once
// The slide show player: the images checked in the set-up dialog (frmSlideShow), full
// screen, in the dialog's order from its selected image or shuffled, once or over and over;
// advancing by itself after an interval (with pause) or by keys, clicks and its pop-up menus.
// It shows each image in the hidden one of two display boxes and then swaps them, with the
// file-name strip and the "Press [Esc] to exit" box. The next slides are prepared on a
// worker while the current one shows (SlideLookAhead), so a tick only swaps pictures.
//
// The player is modal over the set-up dialog, which stays loaded and whose controls it reads.
#include "imaging/ImagingControl.h"
#include "slideshow/PlayList.h"
#include "slideshow/SlideLookAhead.h"
#include "toolkit/ControlArray.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/PictureBox.h"
#include "toolkit/Timer.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class FrmSlideShow2 : public tk::Form {
public:
    FrmSlideShow2();

    // The two display boxes, each with its imaging control.
    tk::ControlArray<tk::PictureBox> picFondo{this};

private:
    [[maybe_unused]] bool secondBoxLoaded_ = picFondo.Load(1);
    img::ImagingControl imaImagen0_{&picFondo[0]};
    img::ImagingControl imaImagen1_{&picFondo[1]};

public:
    img::ImagingControl &imaImagen(int i) { return i == 1 ? imaImagen1_ : imaImagen0_; }
    tk::PictureBox picEstado{this};
    tk::Label lblEstado{&picEstado};
    tk::PictureBox picInfo{this};
    tk::Label lblInfo{&picInfo};
    tk::Timer tmrPlay{this};
    tk::Timer tmrInfo{this};

    // ---- State (set at load)
    std::vector<QString> ListaImagenes;
    int32_t NumImagenes = 0;
    int32_t ImagenActual = 0;
    int32_t IndiceBuffer = 0;
    bool Aleatorio = false;
    bool Repetir = false;
    bool Ajustar = false;
    bool MostrarNombre = false;
    double Intervalo = -1;
    double Tiempo = 0;
    bool PrimeraVez = true;
    bool Procesando = false;

    // ---- Player (slideshow/frmSlideShow2.cpp)
    void Form_Load();
    void Form_KeyDown(int &KeyCode, int Shift);
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void picFondo_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void imaImagen_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void tmrPlay_Timer();
    void MenuManual(const QString &Opcion);
    void MenuAuto(const QString &Opcion);
    void CreaLista();
    void Avanza(bool bAtras);
    void Termina();

    // ---- Display (slideshow/frmSlideShow2_display.cpp)
    void Form_Resize();
    void Form_Unload(int &Cancel);
    void MuestraImagen();
    void MuestraInfo();
    void ColocaControles();
    void CentraImagen(int32_t Indice);
    void tmrInfo_Timer();

    // ---- Look-ahead
    // The request for an entry of a play list as box 0 shows it now.
    SlideRequest RequestFor(const QString &nombre) const;
    // Asks the worker for the slides the next steps will show.
    void PrepareNext();
    SlideLookAhead Anticipo;

private:
    void InitializeComponent();
    // The play list of the next pass of a random repeating show, drawn ahead so that its
    // first image can be prepared before the pass starts.
    std::optional<std::vector<QString>> SiguientePasada;
    ShowRandom Azar;
};

inline tk::FormInstance<FrmSlideShow2> frmSlideShow2;
