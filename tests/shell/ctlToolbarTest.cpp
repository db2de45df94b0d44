/*
 * Drives a ctlToolbar through its own handlers and compares the callbacks it raises, recorded as
 * lines of text, with the expected sequence. Bench fills the strip with a button, a separator and
 * a button; a test then calls AnadeFin to create the pictures and usually take() to drop the first
 * painting before it sends events. Two numberings run side by side: picBoton and its handlers
 * count entries, separator included, while the callbacks, xBoton, PintaBoton and EscribeTexto
 * count buttons alone. Save is therefore entry 3 but button 2.
 */
#include "shell/ctlToolbar.h"
#include "toolkit/Form.h"
#include "toolkit/Runtime.h"
#include "toolkit/Screen.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A form holding one toolbar whose events are recorded as lines.
class Bench {
public:
    // The callbacks are set before Ini and AnadeBoton, so painting done too early would show up in
    // lineas. They capture this, which stays valid because Bench can be neither copied nor moved.
    Bench()
    {
        barra = std::make_unique<ctlToolbar>(&form);
        barra->PintaFondo = [this](tk::PictureBox &Pic, int32_t An, int32_t Al) {
            EXPECT_EQ(&Pic, &barra->Fondo());
            lineas << QStringLiteral("fondo %1x%2").arg(An).arg(Al);
        };
        barra->PintaBotonEvent = [this](int32_t Numero, bool Sel, bool Hundido, tk::PictureBox &Pic, int32_t x,
                                        int32_t y, int32_t An, int32_t Al, const QString &Texto) {
            // Each button is drawn in a picture box of its own, so its origin is 0,0 wherever the
            // button stands on the strip.
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            EXPECT_EQ(tk::CLng(Pic.ScaleWidth()), An);
            // The state words carry their own leading space, so a plain button reads "boton 1
            // 24x24 Open Folder". Texto is put in last: a percent sign in it cannot be taken for a
            // placeholder.
            lineas << QStringLiteral("boton %1%2%3 %4x%5 %6")
                          .arg(Numero)
                          .arg(Sel ? " hot" : "")
                          .arg(Hundido ? " pressed" : "")
                          .arg(An)
                          .arg(Al)
                          .arg(Texto);
        };
        barra->PintaSeparador = [this](int32_t Numero, tk::PictureBox &, int32_t, int32_t, int32_t An, int32_t Al,
                                       const QString &Texto) {
            lineas << QStringLiteral("separador %1 %2x%3 %4").arg(Numero).arg(An).arg(Al).arg(Texto);
        };
        barra->ClicBoton = [this](int32_t Numero) { lineas << QStringLiteral("clic %1").arg(Numero); };
        const float tx = tk::Screen::TwipsPerPixelX(), ty = tk::Screen::TwipsPerPixelY();
        // Move takes twips; the strip is 200 x 24 pixels, the size PintaFondo reports.
        barra->Move(0, 0, 200 * tx, 24 * ty);
        barra->Ini();
        barra->AnadeBoton(24, 24, QStringLiteral("Open Folder"));
        // The text "-" makes the entry a separator, which takes no button number.
        barra->AnadeBoton(8, 24, QStringLiteral("-"));
        barra->AnadeBoton(24, 24, QStringLiteral("Save"));
    }
    // Members go in reverse order, lineas before barra. Resetting the toolbar here lets it go
    // while the list its callbacks write to still exists.
    ~Bench() { barra.reset(); }
    // Empties the record as it returns it, so a comparison covers only what happened since the
    // previous take().
    QStringList take()
    {
        QStringList l = lineas;
        lineas.clear();
        return l;
    }
    // Declared before barra, which is built on its address and has to be gone before the form is.
    tk::Form form;
    std::unique_ptr<ctlToolbar> barra;
    QStringList lineas;
};

TEST(ctlToolbar, AnadeFinPlacesAndPaintsEverything)
{
    Bench b;
    EXPECT_EQ(b.take(), QStringList{}); // adding paints nothing
    b.barra->AnadeFin();
    EXPECT_EQ(b.take(), (QStringList{"fondo 200x24", "boton 1 24x24 Open Folder", "separador 1 8x24 -",
                                     "boton 2 24x24 Save"}));
    const float tx = tk::Screen::TwipsPerPixelX();
    ASSERT_NE(b.barra->picBoton(3), nullptr);
    // 24 pixels of Open Folder and 8 of separator put Save at 32. Left is in twips, xBoton below
    // answers in pixels.
    EXPECT_FLOAT_EQ(b.barra->picBoton(3)->Left(), 32 * tx);
    EXPECT_FLOAT_EQ(b.barra->picBoton(3)->Width(), 24 * tx);
    EXPECT_EQ(b.barra->picBoton(1)->ToolTipText(), QStringLiteral("Open Folder"));
    // The separator's "-" reaches PintaSeparador but does not become a tooltip.
    EXPECT_EQ(b.barra->picBoton(2)->ToolTipText(), QString());
    EXPECT_EQ(b.barra->xBoton(2), 32.0f);
    EXPECT_EQ(b.barra->xBoton(1), 0.0f);
    // An unknown number gives -1, since 0 is the true place of the first button.
    EXPECT_EQ(b.barra->xBoton(99), -1.0f);
}

TEST(ctlToolbar, MouseAndTimerRecordedSequence)
{
    Bench b;
    b.barra->AnadeFin();
    b.take();
    EXPECT_FALSE(b.barra->Temporizador().TimerEnabled());

    // Entering a button paints it hot and starts the 100 ms timer, whose tick later finds out that
    // the pointer has left.
    b.barra->picBoton_MouseMove(1, 0, 0, 5, 5);
    EXPECT_EQ(b.take(), QStringList{"boton 1 hot 24x24 Open Folder"});
    EXPECT_TRUE(b.barra->Temporizador().TimerEnabled());
    EXPECT_EQ(b.barra->Temporizador().Interval(), 100);

    b.barra->picBoton_MouseDown(1, 1, 0, 5, 5);
    EXPECT_EQ(b.take(), QStringList{"boton 1 hot pressed 24x24 Open Folder"});

    b.barra->picBoton_MouseUp(1, 1, 0, 5, 5);
    b.barra->picBoton_Click(1);
    EXPECT_EQ(b.take(), (QStringList{"boton 1 hot 24x24 Open Folder", "clic 1"}));

    // Onto the separator: the button goes back to normal; the separator is not painted
    // and takes no press or click.
    b.barra->picBoton_MouseMove(2, 0, 0, 3, 3);
    b.barra->picBoton_MouseDown(2, 1, 0, 3, 3);
    b.barra->picBoton_MouseUp(2, 1, 0, 3, 3);
    b.barra->picBoton_Click(2);
    EXPECT_EQ(b.take(), QStringList{"boton 1 24x24 Open Folder"});
    EXPECT_TRUE(b.barra->Temporizador().TimerEnabled());

    // The cursor is nowhere near the strip: the tick clears the hot entry and stops.
    QWidget *w = b.barra->picBoton(2)->widget();
    QCursor::setPos(w->mapToGlobal(QPoint(500, 500)));
    // The hot entry is the separator by now, so clearing it paints nothing.
    b.barra->tmrBoton_Timer();
    EXPECT_EQ(b.take(), QStringList{});
    EXPECT_FALSE(b.barra->Temporizador().TimerEnabled());
}

TEST(ctlToolbar, TheSecondClickOfAQuickPairIsAClickToo)
{
    Bench b;
    b.barra->AnadeFin();
    QWidget *w = b.barra->picBoton(1)->widget();
    QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
    b.barra->picBoton_MouseMove(1, 0, 0, 5, 5);
    b.barra->picBoton_MouseDown(1, 1, 0, 5, 5);
    b.barra->picBoton_MouseUp(1, 1, 0, 5, 5);
    b.barra->picBoton_Click(1);
    b.take();
    // The toolkit raises DblClick in place of the second MouseDown, and no Click after it.
    b.barra->picBoton_DblClick(1);
    // The double click stands for the second press: the button is painted pressed, and no click is
    // reported yet.
    EXPECT_EQ(b.take(), QStringList{"boton 1 hot pressed 24x24 Open Folder"});
    // With no Click to follow, the release itself has to report the click.
    b.barra->picBoton_MouseUp(1, 1, 0, 5, 5);
    EXPECT_EQ(b.take(), (QStringList{"boton 1 hot 24x24 Open Folder", "clic 1"}));
    // An ordinary click afterwards is counted once.
    b.barra->picBoton_MouseDown(1, 1, 0, 5, 5);
    b.barra->picBoton_MouseUp(1, 1, 0, 5, 5);
    b.barra->picBoton_Click(1);
    EXPECT_EQ(b.take(), (QStringList{"boton 1 hot pressed 24x24 Open Folder", "boton 1 hot 24x24 Open Folder", "clic 1"}));
}

TEST(ctlToolbar, EscribeTextoChangesTheTooltipWithoutPainting)
{
    Bench b;
    b.barra->AnadeFin();
    b.take();
    b.barra->EscribeTexto(2, QStringLiteral("Save now"));
    EXPECT_EQ(b.barra->picBoton(3)->ToolTipText(), QStringLiteral("Save now"));
    // There is no button 7; the call is ignored.
    b.barra->EscribeTexto(7, QStringLiteral("x"));
    EXPECT_EQ(b.take(), QStringList{});
    // The new text was stored, and the next painting uses it.
    b.barra->PintaBoton(2);
    EXPECT_EQ(b.take(), QStringList{"boton 2 24x24 Save now"});
}

TEST(ctlToolbar, ResizeRepaintsEveryEntryWithItsState)
{
    Bench b;
    b.barra->AnadeFin();
    b.barra->picBoton_MouseMove(3, 0, 0, 1, 1);
    b.take();
    const float tx = tk::Screen::TwipsPerPixelX(), ty = tk::Screen::TwipsPerPixelY();
    b.barra->Move(0, 0, 300 * tx, 24 * ty);
    b.barra->UserControl_Resize(); // as Qt's resize event does once the strip is shown
    QStringList l = b.take();
    ASSERT_FALSE(l.isEmpty());
    // Only the last four lines count, because Move may already have caused a painting of its own.
    EXPECT_EQ(l.mid(l.size() - 4), (QStringList{"fondo 300x24", "boton 1 24x24 Open Folder", "separador 1 8x24 -",
                                                "boton 2 hot 24x24 Save"}));
}

TEST(ctlToolbar, AfterIniNothingIsFound)
{
    Bench b;
    b.barra->AnadeFin();
    b.take();
    b.barra->Ini();
    b.barra->PintaBoton(1);
    b.barra->EscribeTexto(1, QStringLiteral("x"));
    EXPECT_EQ(b.barra->xBoton(1), -1.0f);
    EXPECT_EQ(b.barra->picBoton(1), nullptr);
    EXPECT_EQ(b.take(), QStringList{});
}

TEST(ctlToolbar, ASecondAnadeFinReplacesThePictures)
{
    Bench b;
    b.barra->AnadeFin();
    tk::PictureBox *first = b.barra->picBoton(1);
    b.barra->AnadeFin();
    // The address is compared, not the contents: entry 1 has to keep the same picture box.
    EXPECT_EQ(b.barra->picBoton(1), first);
}

} // namespace
