// Test main shared by every test program: a QApplication on the offscreen platform at
// 96 DPI (15 twips a pixel), a fresh sandbox for each test, and a check that no test
// leaves a top-level window open.
#include "tests/support/Dialogs.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Constants.h"
#include "toolkit/Form.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace zt {

namespace {
std::unique_ptr<Sandbox> g_sandbox;

class SandboxListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        g_sandbox = std::make_unique<Sandbox>();
        installDialogHook();
        resetDialogs();
    }
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        for (const QString &e : unmetExpectations())
            ADD_FAILURE() << info.test_suite_name() << "." << info.name() << ": expected " << e.toStdString()
                          << " never came";
        resetDialogs();
        QApplication::processEvents();
        int visible = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                ++visible;
        if (visible != 0)
            ADD_FAILURE() << info.test_suite_name() << "." << info.name() << " left " << visible
                          << " top-level window(s) open";
        // Each test starts with no form loaded and the normal pointer.
        tk::Form::DestroyAll();
        tk::Screen::setMousePointer(tk::vbDefault);
        g_sandbox.reset();
    }
};
} // namespace

Sandbox &currentSandbox()
{
    if (!g_sandbox)
        g_sandbox = std::make_unique<Sandbox>();
    return *g_sandbox;
}

} // namespace zt

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new zt::SandboxListener);
    return RUN_ALL_TESTS();
}
