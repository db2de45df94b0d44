/*
 * Drives the toolbar's model with made-up mouse events and timer ticks and checks which paint,
 * click and timer requests it raises, then checks the main window's table of buttons. Recorder
 * hooks the model's callbacks and keeps each request as a line of text, so a test compares exact
 * sequences. Two numberings are in play: mouse events and painting use the entry's place among
 * buttons and separators, while clicks, xBoton, PintaBoton and EscribeTexto use the button's
 * number. Entries are added first and positioned by Place().
 */
#include "shell/ToolbarButtons.h"
#include "shell/ToolbarModel.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records every request of the model as one line.
class Recorder {
public:
    // The callbacks hold this object's address, so it must stay where it is for as long as the
    // model raises events.
    explicit Recorder(ToolbarModel &m)
    {
        m.events.PintaFondo = [this] { lineas << QStringLiteral("fondo"); };
        m.events.PintaBoton = [this](int32_t i, bool sel, bool hundido) {
            // The number is the entry, not the button. The suffixes keep hot and pressed apart, as
            // an entry can be either, both or neither.
            lineas << QStringLiteral("boton %1%2%3").arg(i).arg(sel ? " hot" : "").arg(hundido ? " pressed" : "");
        };
        m.events.PintaSeparador = [this](int32_t i) { lineas << QStringLiteral("separador %1").arg(i); };
        m.events.ClicBoton = [this](int32_t n) { lineas << QStringLiteral("clic %1").arg(n); };
        m.events.TimerEnabled = [this](bool on) { lineas << (on ? QStringLiteral("timer on") : QStringLiteral("timer off")); };
    }
    // Empties the log as it returns it, so each check sees only what happened since the previous
    // one.
    QStringList take()
    {
        QStringList l = lineas;
        lineas.clear();
        return l;
    }
    QStringList lineas;
};

// Open Folder, a separator, Save, Undo: entries 1 to 4.
void llena(ToolbarModel &m)
{
    // Ini() empties the model, the entries are added from left to right, and Place() comes last
    // because it needs all the widths. None of this raises a request: the tests find no extra
    // lines from it.
    m.Ini();
    m.AnadeBoton(24, 24, QStringLiteral("Open Folder"));
    m.AnadeBoton(8, 24, QStringLiteral("-"));
    m.AnadeBoton(24, 24, QStringLiteral("Save"));
    m.AnadeBoton(24, 24, QStringLiteral("Undo"));
    m.Place();
}

TEST(ToolbarModel, NumbersButtonsAndSeparatorsApart)
{
    // Buttons and separators have a counter each, so the entries are numbered 1, 1, 2, 3 and a
    // number alone does not identify an entry.
    ToolbarModel m;
    llena(m);
    ASSERT_EQ(m.NumEntradas(), 4);
    EXPECT_EQ(m.EntryAt(1)->Numero, 1);
    EXPECT_EQ(m.EntryAt(2)->Numero, 1); // separator 1
    EXPECT_EQ(m.EntryAt(3)->Numero, 2);
    EXPECT_EQ(m.EntryAt(4)->Numero, 3);
    EXPECT_EQ(m.NumBotones(), 3);
    EXPECT_EQ(m.NumSeparadores(), 1);
    EXPECT_EQ(m.xBoton(1), 0.0f);
    EXPECT_EQ(m.xBoton(2), 32.0f); // first button's width plus the separator's
    EXPECT_EQ(m.xBoton(3), 56.0f);
    // A number no button has gives -1, which cannot be a real left edge. EntryAt accepts 1 to
    // NumEntradas() and returns null outside that.
    EXPECT_EQ(m.xBoton(99), -1.0f);
    EXPECT_EQ(m.EntryAt(0), nullptr);
    EXPECT_EQ(m.EntryAt(5), nullptr);
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(m.EntryAt(i)->Arriba, 0);
}

TEST(ToolbarModel, XBotonOfASeparatorOnlyNumberIsMinusOne)
{
    ToolbarModel m;
    // One button and two separators: the number 2 exists, but only on a separator, and the lookup
    // must pass over it.
    m.AnadeBoton(24, 24, QStringLiteral("A"));
    m.AnadeBoton(8, 24, QStringLiteral("-"));
    m.AnadeBoton(8, 24, QStringLiteral("-"));
    m.Place();
    EXPECT_EQ(m.xBoton(1), 0.0f);
    EXPECT_EQ(m.xBoton(2), -1.0f); // only separator 2 has that number
}

TEST(ToolbarModel, HoverPressLeaveWithTimerReleaseAndSeparator)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);

    // Coordinates are relative to the entry, not to the bar. The first hover also starts the
    // timer, which is what later notices that the cursor has left.
    m.MouseMove(1, 5, 5); // hover Open Folder
    EXPECT_EQ(r.take(), (QStringList{"boton 1 hot", "timer on"}));
    m.MouseMove(1, 6, 6); // moving inside repaints nothing
    EXPECT_EQ(r.take(), QStringList{});

    m.MouseDown(1, 6, 6);
    EXPECT_EQ(r.take(), QStringList{"boton 1 hot pressed"});

    // Dragged off: the timer tick finds the cursor outside, first clearing the pressed
    // look (hot and unpressed), then the hot one.
    m.Tick([](int32_t) { return QPoint(30, 5); });
    EXPECT_EQ(r.take(), (QStringList{"boton 1 hot", "boton 1", "timer off"}));
    EXPECT_EQ(m.Pulsado(), 0);
    EXPECT_EQ(m.Resaltado(), 0);

    m.MouseUp(1); // the late release repaints nothing
    EXPECT_EQ(r.take(), QStringList{});

    // Hover, then onto the separator: the button turns normal, the separator is not painted.
    m.MouseMove(3, 1, 1);
    EXPECT_EQ(r.take(), (QStringList{"boton 3 hot", "timer on"}));
    // The separator becomes the highlighted entry though nothing is painted for it, so the timer
    // must run on to find out when the cursor leaves.
    m.MouseMove(2, 4, 4);
    EXPECT_EQ(r.take(), QStringList{"boton 3"});
    EXPECT_EQ(m.Resaltado(), 2);
    EXPECT_TRUE(m.TimerRunning());
    m.MouseDown(2, 4, 4); // separators take no press
    m.MouseUp(2);
    m.Click(2);
    EXPECT_EQ(r.take(), QStringList{});
    // Only the timer's stop is reported, as a separator has no hot look to clear.
    m.Tick([](int32_t) { return QPoint(-1, 0); });
    EXPECT_EQ(r.take(), QStringList{"timer off"});
}

TEST(ToolbarModel, ClickRaisesTheButtonNumber)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    m.MouseMove(4, 2, 2);
    m.MouseDown(4, 2, 2);
    m.MouseUp(4);
    m.Click(4);
    // The last paint comes from the release, which leaves the button hot. The click paints nothing
    // and reports button 3, which is entry 4.
    EXPECT_EQ(r.take(), (QStringList{"boton 4 hot", "timer on", "boton 4 hot pressed", "boton 4 hot", "clic 3"}));
    // Still hot: the timer keeps running until the cursor leaves.
    m.Tick([](int32_t) { return QPoint(3, 3); });
    EXPECT_EQ(r.take(), QStringList{});
    // The button is 24 high, so 23 is the last row inside and 24 is already out.
    m.Tick([](int32_t) { return QPoint(3, 24); });
    EXPECT_EQ(r.take(), (QStringList{"boton 4", "timer off"}));
}

TEST(ToolbarModel, MovingFromButtonToButtonRepaintsEachOnce)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    m.MouseMove(3, 1, 1);
    r.take();
    // The old button is cleared before the new one is lit. The timer is running already and is not
    // started again.
    m.MouseMove(4, 1, 1);
    EXPECT_EQ(r.take(), (QStringList{"boton 3", "boton 4 hot"}));
}

TEST(ToolbarModel, PressedButNotHotAfterMovingToAnother)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    m.MouseMove(3, 1, 1);
    m.MouseDown(3, 1, 1);
    r.take();
    // Moving away takes the hot look from entry 3 but not the pressed one, which lasts until the
    // release.
    m.MouseMove(4, 1, 1);
    EXPECT_EQ(r.take(), (QStringList{"boton 3 pressed", "boton 4 hot"}));
    m.MouseUp(3);
    EXPECT_EQ(r.take(), QStringList{"boton 3"});
}

TEST(ToolbarModel, PressOutsideThePictureIsIgnored)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    // Three points just outside a 24 x 24 button: x at the width, x below 0 and y at the height. A
    // press or a hover there has no effect.
    m.MouseDown(1, 24, 3);
    m.MouseDown(1, -1, 3);
    m.MouseMove(1, 3, 24);
    EXPECT_EQ(r.take(), QStringList{});
}

TEST(ToolbarModel, PaintAllAndPaintOne)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    m.MouseMove(3, 1, 1);
    r.take();
    // The background goes first, then the entries from left to right, each in its present state,
    // so a full repaint keeps the hot look.
    m.PintaTodo();
    EXPECT_EQ(r.take(), (QStringList{"fondo", "boton 1", "separador 2", "boton 3 hot", "boton 4"}));
    m.PintaBoton(2); // button number 2 is entry 3
    EXPECT_EQ(r.take(), QStringList{"boton 3 hot"});
    m.PintaBoton(7);
    EXPECT_EQ(r.take(), QStringList{});
}

TEST(ToolbarModel, EscribeTextoSkipsSeparators)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    // The result is the entry whose text changed, or 0 if no button has that number. Button 3
    // gives 4, because the separator counts as an entry.
    EXPECT_EQ(m.EscribeTexto(1, QStringLiteral("Open")), 1);
    EXPECT_EQ(m.EntryAt(2)->Texto, QStringLiteral("-"));
    EXPECT_EQ(m.EscribeTexto(3, QStringLiteral("Undo Blur")), 4);
    EXPECT_EQ(m.EntryAt(4)->Texto, QStringLiteral("Undo Blur"));
    EXPECT_EQ(m.EscribeTexto(9, QStringLiteral("x")), 0);
    EXPECT_EQ(r.take(), QStringList{}); // nothing repainted
}

TEST(ToolbarModel, AfterIniNothingIsFoundAndAStaleTimerStops)
{
    ToolbarModel m;
    Recorder r(m);
    llena(m);
    m.MouseMove(1, 1, 1);
    r.take();
    // Empties the model while entry 1 is hot and the timer runs. No request is raised at this
    // point; the timer is stopped by the next tick.
    m.Ini();
    EXPECT_EQ(m.xBoton(1), -1.0f);
    EXPECT_EQ(m.EscribeTexto(1, QStringLiteral("x")), 0);
    m.PintaBoton(1);
    m.MouseMove(1, 1, 1); // an event for an entry that no longer exists
    m.MouseDown(1, 1, 1);
    EXPECT_EQ(r.take(), QStringList{});
    // The point would be inside the old button, but the entry is gone, so the tick only stops the
    // timer.
    m.Tick([](int32_t) { return QPoint(0, 0); });
    EXPECT_EQ(r.take(), QStringList{"timer off"});
}

TEST(MainToolbarTable, NumbersAndLeftEdges)
{
    ToolbarModel m;
    for (const ToolbarEntry &e : kToolbarEntries)
        m.AnadeBoton(e.ancho, kToolbarHeight, QString::fromLatin1(e.texto));
    m.Place();
    EXPECT_EQ(m.NumBotones(), 14);
    EXPECT_EQ(m.NumSeparadores(), 7);
    // Each edge is the sum of the widths before it. Separators add 8 and buttons 24, except one of
    // 32, which makes the step from 112 to 144.
    const int32_t lefts[21] = {0,   24,  48,  56,  80,  104, 112, 144, 152, 176, 200,
                               208, 232, 240, 264, 288, 312, 320, 344, 352, 376};
    for (int32_t i = 1; i <= 21; ++i)
        EXPECT_EQ(m.EntryAt(i)->Izquierda, lefts[i - 1]) << i;
    EXPECT_EQ(m.EntryAt(21)->Izquierda + m.EntryAt(21)->Ancho, 400);
    const struct {
        int32_t numero;
        const char *texto;
        float x;
    } botones[] = {{BotonAbrirCarpeta, "Open Folder", 0},   {BotonGuardar, "Save", 24},
                   {BotonDeshacer, "Undo", 56},             {BotonRehacer, "Redo", 80},
                   {BotonVista, "View", 112},               {BotonTamanoOriginal, "Original Size", 152},
                   {BotonAjustar, "Fit to Window", 176},    {BotonAjustarSiempre, "Always Fit to Window", 208},
                   {BotonAmpliar, "Zoom In", 240},          {BotonReducir, "Zoom Out", 264},
                   {BotonZoomSeleccion, "Zoom to Selection", 288}, {BotonPantallaCompleta, "Full Screen", 320},
                   {BotonSlideShow, "Slide Show", 352},     {BotonWallpaper, "Set Wallpaper", 376}};
    for (const auto &b : botones) {
        EXPECT_EQ(m.xBoton(b.numero), b.x) << b.texto;
        bool found = false;
        // The entry is searched for by hand because a separator may have the same number as the
        // button and would otherwise match first.
        for (int32_t i = 1; i <= m.NumEntradas(); ++i)
            if (!ToolbarModel::IsSeparatorEntry(*m.EntryAt(i)) && m.EntryAt(i)->Numero == b.numero) {
                EXPECT_EQ(m.EntryAt(i)->Texto, QString::fromLatin1(b.texto));
                EXPECT_EQ(m.EntryAt(i)->Ancho, b.numero == BotonVista ? 32 : 24);
                found = true;
            }
        EXPECT_TRUE(found) << b.texto;
    }
}

TEST(MainToolbarTable, ImageOfEachButton)
{
    // Indexed by button number, so the first 0 is only a filler for the number 0, which the loop
    // leaves out.
    const int32_t off[15] = {0, 1, 2, 3, 4, 0, 5, 6, 7, 9, 10, 11, 12, 13, 14};
    for (int32_t n = 1; n <= 14; ++n) {
        // One button has a second picture for its switched-on state: 7 when off, 8 when on. This
        // is why 8 is missing from the table above.
        const int32_t on = n == BotonAjustarSiempre ? 8 : off[n];
        EXPECT_EQ(ButtonImage(n, false), off[n]) << n;
        EXPECT_EQ(ButtonImage(n, true), on) << n;
    }
    // Numbers just outside 1 to 14 give picture 0, which the fifth button gives as well, so 0
    // alone does not mean a wrong number.
    EXPECT_EQ(ButtonImage(0, true), 0);
    EXPECT_EQ(ButtonImage(15, true), 0);
}

} // namespace
