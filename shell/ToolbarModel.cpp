/*
 * Holds the strip's entries and two entry indexes, the pressed one and the hot one, where 0 means
 * none. Mouse calls set these indexes, and Tick clears them once the cursor has left the entry. A
 * change repaints just the buttons it touches through the callbacks in events, then switches the
 * timer on or off to match. The strip is filled by Ini, then AnadeBoton for each entry, then
 * Place, before which the left edges are all 0.
 */
#include "shell/ToolbarModel.h"

const TipoBoton *ToolbarModel::EntryAt(int32_t i) const
{
    if (i < 1 || i > NumEntradas())
        return nullptr;
    return &botones_[static_cast<size_t>(i - 1)];
}

// Raises no event: a timer left running stops at the next Tick, which finds both indexes at 0.
void ToolbarModel::Ini()
{
    botones_.clear();
    pulsado_ = 0;
    numBotones_ = 0;
    numSeparadores_ = 0;
    resaltado_ = 0;
}

// Buttons and separators are counted apart, so Numero and index drift. With kToolbarEntries, entry
// 3 is separator 1 and entry 4, Undo, is button 3.
void ToolbarModel::AnadeBoton(int32_t An, int32_t Al, const QString &Texto)
{
    TipoBoton b;
    if (Texto != QLatin1String("-"))
        b.Numero = ++numBotones_;
    else
        b.Numero = ++numSeparadores_;
    b.Ancho = An;
    b.Alto = Al;
    b.Texto = Texto;
    botones_.push_back(std::move(b));
}

void ToolbarModel::Place()
{
    // Widths 24, 24, 8, 24 give left edges 0, 24, 48, 56.
    int64_t x = 0;
    for (TipoBoton &b : botones_) {
        b.Izquierda = static_cast<int32_t>(x);
        x += b.Ancho;
    }
}

int32_t ToolbarModel::EscribeTexto(int32_t Numero, const QString &Texto)
{
    for (int32_t i = 1; i <= NumEntradas(); ++i) {
        TipoBoton &b = botones_[static_cast<size_t>(i - 1)];
        if (!IsSeparatorEntry(b) && b.Numero == Numero) {
            b.Texto = Texto;
            return i;
        }
    }
    return 0;
}

void ToolbarModel::pinta(int32_t indice, bool sel, bool hundido)
{
    if (events.PintaBoton)
        events.PintaBoton(indice, sel, hundido);
}

void ToolbarModel::PintaBoton(int32_t Numero)
{
    for (int32_t i = 1; i <= NumEntradas(); ++i) {
        const TipoBoton &b = botones_[static_cast<size_t>(i - 1)];
        if (!IsSeparatorEntry(b) && b.Numero == Numero)
            pinta(i, i == resaltado_, i == pulsado_);
    }
}

// Gives the left edge in pixels, or -1, which is no real edge, when no button has the number.
float ToolbarModel::xBoton(int32_t Numero) const
{
    for (const TipoBoton &b : botones_)
        if (!IsSeparatorEntry(b) && b.Numero == Numero)
            return static_cast<float>(b.Izquierda);
    return -1.0f;
}

void ToolbarModel::PintaTodo()
{
    if (events.PintaFondo)
        events.PintaFondo();
    for (int32_t i = 1; i <= NumEntradas(); ++i) {
        if (IsSeparatorEntry(botones_[static_cast<size_t>(i - 1)])) {
            if (events.PintaSeparador)
                events.PintaSeparador(i);
        } else {
            pinta(i, i == resaltado_, i == pulsado_);
        }
    }
}

// Raises TimerEnabled only when the wanted state differs from the last one sent, so repeated mouse
// moves don't restart the timer.
void ToolbarModel::UpdateTimer()
{
    const bool on = pulsado_ != 0 || resaltado_ != 0;
    if (on == timerRunning_)
        return;
    timerRunning_ = on;
    if (events.TimerEnabled)
        events.TimerEnabled(on);
}

// Both paints are requested while pulsado_ still holds the old index, so the pressed flag is
// passed outright instead of being compared. Releasing entry 2 while it is hot asks for pinta(2,
// true, false). Setting the same index again paints nothing.
void ToolbarModel::PonPulsado(int32_t Indice)
{
    // An index that names no entry (the strip was emptied meanwhile) means "none".
    if (!EntryAt(Indice))
        Indice = 0;
    if (pulsado_ != 0 && Indice != pulsado_) {
        const TipoBoton *old = EntryAt(pulsado_);
        if (old && !IsSeparatorEntry(*old))
            pinta(pulsado_, pulsado_ == resaltado_, false);
    }
    if (Indice != pulsado_) {
        if (Indice != 0 && !IsSeparatorEntry(*EntryAt(Indice)))
            pinta(Indice, Indice == resaltado_, true);
        pulsado_ = Indice;
    }
    UpdateTimer();
}

void ToolbarModel::PonResaltado(int32_t Indice)
{
    if (!EntryAt(Indice))
        Indice = 0;
    if (resaltado_ != 0 && Indice != resaltado_) {
        const TipoBoton *old = EntryAt(resaltado_);
        if (old && !IsSeparatorEntry(*old))
            pinta(resaltado_, false, resaltado_ == pulsado_);
    }
    if (Indice != resaltado_) {
        if (Indice != 0 && !IsSeparatorEntry(*EntryAt(Indice)))
            pinta(Indice, true, Indice == pulsado_);
        resaltado_ = Indice;
    }
    UpdateTimer();
}

// Coordinates count from the entry's own corner with the far edge excluded: a 24 pixel button
// takes 0 to 23.
bool ToolbarModel::dentro(int32_t i, int X, int Y) const
{
    const TipoBoton *b = EntryAt(i);
    return b && X >= 0 && X < b->Ancho && Y >= 0 && Y < b->Alto;
}

void ToolbarModel::MouseDown(int32_t i, int X, int Y)
{
    const TipoBoton *b = EntryAt(i);
    if (!b || IsSeparatorEntry(*b))
        return;
    if (dentro(i, X, Y))
        PonPulsado(i);
}

// A separator can become hot too. It isn't painted, but the button that was hot loses its
// highlight at once instead of at the next Tick.
void ToolbarModel::MouseMove(int32_t i, int X, int Y)
{
    if (dentro(i, X, Y))
        PonResaltado(i);
}

void ToolbarModel::MouseUp(int32_t i)
{
    const TipoBoton *b = EntryAt(i);
    if (!b || IsSeparatorEntry(*b))
        return;
    PonPulsado(0);
}

void ToolbarModel::Click(int32_t i)
{
    const TipoBoton *b = EntryAt(i);
    if (!b || IsSeparatorEntry(*b))
        return;
    if (events.ClicBoton)
        events.ClicBoton(b->Numero);
}

// Drops a state once the cursor is off its entry. A press dropped this way doesn't return with the
// cursor, since MouseMove sets only the hot entry.
void ToolbarModel::Tick(const std::function<QPoint(int32_t)> &cursorEn)
{
    if (pulsado_ == 0 && resaltado_ == 0) {
        // Nothing to watch: stop, so that the timer never idles on.
        UpdateTimer();
        return;
    }
    if (!cursorEn)
        return;
    if (pulsado_ != 0) {
        const QPoint p = cursorEn(pulsado_);
        if (!dentro(pulsado_, p.x(), p.y()))
            PonPulsado(0);
    }
    if (resaltado_ != 0) {
        const QPoint p = cursorEn(resaltado_);
        if (!dentro(resaltado_, p.x(), p.y()))
            PonResaltado(0);
    }
}
