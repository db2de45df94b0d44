// Test main shared by every test program: a QApplication on the offscreen platform at
// 96 DPI (15 twips a pixel), a fresh sandbox for each test, and a check that no test
// leaves a top-level window open.
#include "tests/support/Dialogs.h"
#include "tests/support/Sandbox.h"
#include "toolkit/Constants.h"
#include "toolkit/Form.h"
#include "toolkit/Screen.h"

#include <QApplication>
#include <QFileInfo>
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
// A suppressions file LeakSanitizer cannot read turns any leak report into "failed to read
// suppressions file": the file named in LSAN_OPTIONS must be there.
class LeakSuppressionsCheck : public ::testing::Environment {
    void SetUp() override
    {
        for (const QString &option : QString::fromLocal8Bit(qgetenv("LSAN_OPTIONS")).split(u':')) {
            if (option.startsWith(QLatin1String("suppressions="))) {
                EXPECT_TRUE(QFileInfo(option.mid(13)).isFile()) << "missing " << option.toStdString();
            }
        }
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
    ::testing::AddGlobalTestEnvironment(new zt::LeakSuppressionsCheck);
    return RUN_ALL_TESTS();
}
