// A stand-in for the desktop services the wallpaper talks to, for a private session bus:
// KDE Plasma's shell (--plasma) and XFCE's settings daemon (--xfconf, with the desktop
// channel's properties given as further arguments "name=s:text" or "name=i:number").
// Every call is written to standard output, one line each, and answered as the real
// service would; "ready" is written once the names are owned.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <cstdio>

namespace {

// One line per call: backslashes and line ends of the arguments are written escaped.
void record(QString line)
{
    line.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString text(const QVariant &v)
{
    if (v.canConvert<QDBusVariant>()) {
        const QVariant inner = v.value<QDBusVariant>().variant();
        return QString::fromLatin1(inner.typeName()) + QLatin1Char(':') + inner.toString();
    }
    return v.toString();
}

class StandIn : public QDBusVirtualObject {
public:
    QVariantMap properties;

    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &m, const QDBusConnection &bus) override
    {
        QStringList parts{m.interface() + QLatin1Char('.') + m.member()};
        for (const QVariant &a : m.arguments())
            parts << text(a);
        record(parts.join(QLatin1Char('|')));
        if (m.member() == QLatin1String("GetAllProperties")) {
            const QString base = m.arguments().value(1).toString();
            QVariantMap found;
            for (auto it = properties.begin(); it != properties.end(); ++it)
                if (it.key().startsWith(base))
                    found.insert(it.key(), it.value());
            bus.send(m.createReply(QVariant::fromValue(found)));
        } else if (m.member() == QLatin1String("SetProperty")) {
            properties.insert(m.arguments().value(1).toString(), m.arguments().value(2).value<QDBusVariant>().variant());
            bus.send(m.createReply());
        } else if (m.member() == QLatin1String("evaluateScript")) {
            bus.send(m.createReply(QString()));
        } else {
            bus.send(m.createErrorReply(QDBusError::UnknownMethod, m.member()));
        }
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        record(QStringLiteral("no bus"));
        return 1;
    }
    StandIn plasma;
    StandIn xfconf;
    const QStringList args = app.arguments().mid(1);
    for (const QString &a : args) {
        if (a == QLatin1String("--plasma")) {
            if (!bus.registerService(QStringLiteral("org.kde.plasmashell")) ||
                !bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &plasma))
                return 1;
        } else if (a == QLatin1String("--xfconf")) {
            if (!bus.registerService(QStringLiteral("org.xfce.Xfconf")) ||
                !bus.registerVirtualObject(QStringLiteral("/org/xfce/Xfconf"), &xfconf))
                return 1;
        } else if (const qsizetype eq = a.indexOf(QLatin1Char('=')); eq > 0) {
            const QString value = a.mid(eq + 1);
            if (value.startsWith(QLatin1String("i:")))
                xfconf.properties.insert(a.left(eq), value.mid(2).toInt());
            else
                xfconf.properties.insert(a.left(eq), value.mid(2));
        }
    }
    record(QStringLiteral("ready"));
    return app.exec();
}
