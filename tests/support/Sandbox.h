#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zt {

// A temporary HOME with its XDG folders, made fresh for every test so that no test
// reads or writes the developer's own settings, trash or desktop files.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    QString root() const;
    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    // A folder below the sandbox, created on demand.
    QString dir(const QString &name) const;

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    QByteArray oldHome_, oldConfig_, oldData_, oldCache_;
    // The running desktop and its settings are kept out of reach (see Sandbox()).
    QByteArray oldDesktop_, oldSettingsBackend_, oldDataDirs_, oldConfigDirs_;
};

// The sandbox of the running test (set by the test main's listener).
Sandbox &currentSandbox();

} // namespace zt
