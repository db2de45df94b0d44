/*
 * Re-executes the current test in a child process and turns the child's outcome into expectations
 * on the parent's test. An environment variable tells the two processes apart: the parent puts it
 * only in the child's environment, and the child finds it and returns false, so the test body runs
 * there. The child's output, both streams merged, is attached to whichever expectation fails.
 */
#include "tests/support/FreshProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace zt {

namespace {
const char kChildVariable[] = "ZINDORA_FRESH_CHILD";
constexpr int kChildTimeoutMs = 300000;
} // namespace

bool RunInFreshProcess(Bus bus)
{
    if (qgetenv(kChildVariable) == "1")
        return false;
    // Null outside a running test, so this may only be called from a test body.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                                   .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
    const QString self = QCoreApplication::applicationFilePath();
    QString program = self;
    QStringList args{filter};
    if (bus == Bus::Private) {
        program = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        if (program.isEmpty()) {
            ADD_FAILURE() << "dbus-run-session is missing (Debian package dbus-daemon)";
            return true;
        }
        // The "--" ends dbus-run-session's own options; what follows is the command it runs.
        args = QStringList{QStringLiteral("--"), self, filter};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, args);
    // Gives up after 300000 ms, five minutes; the QProcess destructor then kills a child still
    // running.
    const bool finished = child.waitForStarted() && child.waitForFinished(kChildTimeoutMs);
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << "the child did not finish:\n" << out.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // A filter that matched nothing would pass too.
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
    return true;
}

} // namespace zt
