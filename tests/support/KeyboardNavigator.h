#pragma once
// Receives the addresses the desktop would open, so that no browser starts during a test.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace zt {

class KeyboardNavigator : public QObject {
    Q_OBJECT
public:
    KeyboardNavigator() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abre"); }
    ~KeyboardNavigator() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> abiertas;
public slots:
    void abre(const QUrl &url) { abiertas << url; }
};

} // namespace zt
