#pragma once
// The toolbar control's entries and its hot and pressed states, without any widget: the
// control (ctlToolbar) forwards its mouse and timer events here and turns the requests
// raised back into its own events on its pictures.
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// One entry of the strip, a button or a separator (Texto "-").
struct TipoBoton {
    int32_t Numero = 0;
    int32_t Izquierda = 0;
    int32_t Arriba = 0;
    int32_t Ancho = 0;
    int32_t Alto = 0;
    QString Texto;
};

class ToolbarModel
{
public:
    // Requests to the owner. Indexes are entry indexes (1 to NumEntradas), never Numero.
    struct Events {
        std::function<void()> PintaFondo;
        std::function<void(int32_t indice, bool sel, bool hundido)> PintaBoton;
        std::function<void(int32_t indice)> PintaSeparador;
        std::function<void(int32_t numero)> ClicBoton;
        std::function<void(bool enabled)> TimerEnabled;
    };
    Events events;

    static bool IsSeparatorEntry(const TipoBoton &b) { return b.Texto == QLatin1String("-"); }

    void Ini();
    void AnadeBoton(int32_t An, int32_t Al, const QString &Texto);
    // Places the entries side by side from x = 0 (AnadeFin without the pictures).
    void Place();
    // The index of the button whose text was replaced, 0 when no button has that number.
    int32_t EscribeTexto(int32_t Numero, const QString &Texto);
    void PintaBoton(int32_t Numero);
    float xBoton(int32_t Numero) const;
    void PintaTodo();

    // Mouse on entry i, coordinates in the entry's pixels.
    void MouseDown(int32_t i, int X, int Y);
    void MouseMove(int32_t i, int X, int Y);
    void MouseUp(int32_t i);
    void Click(int32_t i);
    // The 100 ms timer: cursorEn(i) gives the cursor in entry i's pixels.
    void Tick(const std::function<QPoint(int32_t)> &cursorEn);

    int32_t NumEntradas() const { return static_cast<int32_t>(botones_.size()); }
    int32_t NumBotones() const { return numBotones_; }
    int32_t NumSeparadores() const { return numSeparadores_; }
    int32_t Pulsado() const { return pulsado_; }
    int32_t Resaltado() const { return resaltado_; }
    bool TimerRunning() const { return timerRunning_; }
    // Entry i (1-based), or nullptr outside 1..NumEntradas.
    const TipoBoton *EntryAt(int32_t i) const;

private:
    void PonPulsado(int32_t Indice);
    void PonResaltado(int32_t Indice);
    void UpdateTimer();
    void pinta(int32_t indice, bool sel, bool hundido);
    bool dentro(int32_t i, int X, int Y) const;

    std::vector<TipoBoton> botones_;
    int32_t pulsado_ = 0;
    int32_t numBotones_ = 0;
    int32_t numSeparadores_ = 0;
    int32_t resaltado_ = 0;
    bool timerRunning_ = false;
};
