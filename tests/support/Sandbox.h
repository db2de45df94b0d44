#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zt {

// A temporary HOME with its XDG folders, made fresh for every test so that no test
// reads or writes the developer's own settings, trash or desktop files. The system's
// folders are the sandbox's too (share/ and etc/xdg/ below root()), with only the
// machine's MIME database seen through them: no installed program, its desktop entry or
// the system's default applications reach a test.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    QString root() const;
    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    // The first folder of XDG_DATA_DIRS and the one of XDG_CONFIG_DIRS.
    QString systemData() const;
    QString systemConfig() const;
    // A folder below the sandbox, created on demand.
    QString dir(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    QByteArray oldHome_, oldConfig_, oldData_, oldCache_, oldDataDirs_, oldConfigDirs_;
    // The running desktop and its settings are kept out of reach (see Sandbox()).
    QByteArray oldDesktop_, oldSettingsBackend_;
};

// The sandbox of the running test (set by the test main's listener).
Sandbox &currentSandbox();

} // namespace zt
