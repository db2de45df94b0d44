// Work put off until the program's first frame: it waits for a paint, runs once after it
// (not inside it), whichever window paints first.
#include "toolkit/AfterFirstPaint.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Registers one callback with tk::AfterFirstPaint, then shows two paint-counting widgets in turn.
// The callback must stay silent while nothing has painted, fire after the widget shown first
// paints, and stay silent when the other paints later.
class CountingWidget : public QWidget {
public:
    int painted = 0;
    bool painting = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        painting = true;
        ++painted;
        painting = false;
    }
};

void runPendingEvents()
{
    // Handling one event can post another, so a single pass might stop between the show, its paint
    // and the callback.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaintOfAnyWindow)
{
    CountingWidget first, second;
    int runs = 0;
    // Starts at -1 so that a callback that never ran fails the later check for at least 1.
    int paintsBefore = -1;
    bool ranInsideAPaint = false;
    tk::AfterFirstPaint([&] {
        ++runs;
        paintsBefore = first.painted + second.painted;
        ranInsideAPaint = first.painting || second.painting;
    });
    runPendingEvents();
    EXPECT_EQ(runs, 0) << "nothing painted yet";

    second.resize(40, 30);
    second.show();
    runPendingEvents();
    ASSERT_GT(second.painted, 0) << "the offscreen window was never painted";
    EXPECT_EQ(runs, 1);
    EXPECT_GE(paintsBefore, 1);
    EXPECT_FALSE(ranInsideAPaint);

    first.resize(40, 30);
    first.show();
    second.update();
    runPendingEvents();
    EXPECT_GT(first.painted, 0);
    EXPECT_EQ(runs, 1) << "once only";
}

} // namespace
