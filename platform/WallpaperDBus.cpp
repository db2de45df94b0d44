// KDE Plasma and XFCE are reached over the session bus: Plasma through its shell's scripting
// call, XFCE through the settings daemon's desktop channel. A desktop that is not running
// answers with an error, and that desktop is skipped.
#include "platform/Wallpaper.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScreen>
#include <QStringList>
#include <QUrl>

namespace plat {

namespace {

// Applies to each call separately, and the caller is blocked meanwhile; SetXfceWallpaper makes one
// call to read and one more per property.
constexpr int kCallTimeoutMs = 5000;

const char kPlasmaService[] = "org.kde.plasmashell";
const char kPlasmaPath[] = "/PlasmaShell";
const char kPlasmaInterface[] = "org.kde.PlasmaShell";

const char kXfconfService[] = "org.xfce.Xfconf";
const char kXfconfPath[] = "/org/xfce/Xfconf";
const char kXfconfInterface[] = "org.xfce.Xfconf";
const char kDesktopChannel[] = "xfce4-desktop";
// The leading slash makes endsWith match a whole last path component, and cutting it off leaves
// the prefix that the image-style property shares.
const QString kLastImage = QStringLiteral("/last-image");
const QString kImageStyle = QStringLiteral("/image-style");
constexpr int kStyleNone = 0;
constexpr int kStyleZoomed = 5;

// A JavaScript string literal of the text (JSON's quoting, plus the two line separators
// that older script engines refuse inside a literal).
QString scriptString(const QString &s)
{
    // QJsonDocument takes only an array or object at the top, so the text is wrapped in a
    // one-element array and the two brackets are cut off again, leaving the quoted string.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2);
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

bool callOk(const QDBusMessage &call, QDBusMessage *reply = nullptr)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage r = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // The reply is handed over before its type is checked, so a caller can read the error name
    // after a false. Without a bus connection it stays untouched and its error name is empty.
    if (reply)
        *reply = r;
    return r.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString PlasmaWallpaperScript(const QString &path)
{
    QString s = QStringLiteral("var ds = desktops();\n"
                               "for (var i = 0; i < ds.length; i++) {\n"
                               "    var d = ds[i];\n");
    if (path.isEmpty()) {
        s += QStringLiteral("    d.wallpaperPlugin = \"org.kde.color\";\n");
    } else {
        s += QStringLiteral("    d.wallpaperPlugin = \"org.kde.image\";\n"
                            "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                            "    d.writeConfig(\"Image\", ") +
             scriptString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)) + QStringLiteral(");\n");
    }
    s += QStringLiteral("}\n");
    return s;
}

bool SetPlasmaWallpaper(const QString &path)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(kPlasmaService), QLatin1String(kPlasmaPath),
                                                    QLatin1String(kPlasmaInterface),
                                                    QStringLiteral("evaluateScript"));
    m << PlasmaWallpaperScript(path);
    return callOk(m);
}

// Works out the changes without touching the bus. With
// "/backdrop/screen0/monitorDP-1/workspace0/last-image" present and its image-style at 0, a new
// picture gives two entries: last-image set to the path and image-style set to 5.
QVariantMap XfceWallpaperChanges(const QVariantMap &backdrop, const QString &path, const QStringList &screenNames)
{
    QStringList monitors;
    for (auto it = backdrop.begin(); it != backdrop.end(); ++it)
        if (it.key().endsWith(kLastImage))
            monitors << it.key().left(it.key().size() - kLastImage.size());
    // A desktop that never had a picture has no properties yet: those of each screen.
    if (monitors.isEmpty()) {
        for (const QString &n : screenNames)
            monitors << QStringLiteral("/backdrop/screen0/monitor") + n + QStringLiteral("/workspace0");
        // With no screen names either, one generic monitor keeps the result from being empty,
        // which SetXfceWallpaper would report as failure.
        if (monitors.isEmpty())
            monitors << QStringLiteral("/backdrop/screen0/monitor0/workspace0");
    }
    QVariantMap changes;
    for (const QString &m : monitors) {
        const QString style = m + kImageStyle;
        if (path.isEmpty()) {
            // Removing the picture only turns the style off; last-image keeps its old path.
            changes.insert(style, kStyleNone);
            continue;
        }
        changes.insert(m + kLastImage, path);
        // Only a style explicitly stored as 0 is replaced. A missing one is left to the desktop's
        // default, and any other stays as the user chose it.
        if (backdrop.contains(style) && backdrop.value(style).toInt() == kStyleNone)
            changes.insert(style, kStyleZoomed);
    }
    return changes;
}

bool SetXfceWallpaper(const QString &path)
{
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kXfconfService), QLatin1String(kXfconfPath),
                                                      QLatin1String(kXfconfInterface),
                                                      QStringLiteral("GetAllProperties"));
    get << QString::fromLatin1(kDesktopChannel) << QStringLiteral("/backdrop");
    QDBusMessage reply;
    QVariantMap backdrop;
    // The two not-found errors come from a daemon that is running but has nothing stored there, so
    // they leave the map empty and the screen names are used instead. Any other error, or no bus
    // at all, ends the attempt.
    if (callOk(get, &reply)) {
        if (!reply.arguments().isEmpty())
            backdrop = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    } else if (reply.errorName() != QLatin1String("org.xfce.Xfconf.Error.PropertyNotFound") &&
               reply.errorName() != QLatin1String("org.xfce.Xfconf.Error.ChannelNotFound")) {
        // No settings daemon: not an XFCE session we can reach.
        return false;
    }
    QStringList screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->name();
    const QVariantMap changes = XfceWallpaperChanges(backdrop, path, screens);
    bool ok = !changes.isEmpty();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        QDBusMessage set = QDBusMessage::createMethodCall(QLatin1String(kXfconfService), QLatin1String(kXfconfPath),
                                                          QLatin1String(kXfconfInterface),
                                                          QStringLiteral("SetProperty"));
        // SetProperty takes a D-Bus variant, so the value is wrapped in QDBusVariant; unwrapped,
        // it would go out as a bare string or integer and not match the signature.
        set << QString::fromLatin1(kDesktopChannel) << it.key() << QVariant::fromValue(QDBusVariant(it.value()));
        // The call stands before the && so that the remaining properties are still set after one
        // has failed.
        ok = callOk(set) && ok;
    }
    return ok;
}

} // namespace plat
