/*
 * Turns the program's arguments into an action and a path, and fits a saved window rectangle to
 * the screen. ParseCommandLine picks the first path; CommandLinePath strips quotes and trailing
 * slashes from such a text and makes it absolute. IsRegularFile and ClampWindowRect stand apart
 * from that path handling.
 */
#include "shell/StartupRules.h"

#include <algorithm>

#include "toolkit/Runtime.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine c;
    bool options = true;
    for (const QString &a : arguments) {
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            // A fresh value drops any path or unknown option met earlier, so "--bad --help" still
            // yields Help.
            return CommandLine{CommandLine::Action::Help, {}, {}};
        } else if (options && a == QLatin1String("--version")) {
            return CommandLine{CommandLine::Action::Version, {}, {}};
        } else if (options && a.size() > 1 && a.startsWith(u'-')) {
            // The first unknown option is kept, and the scan goes on because a later --help or
            // --version must still win.
            if (c.option.isEmpty())
                c.option = a;
        } else if (c.path.isEmpty()) {
            // An empty argument leaves path empty, so the next path argument takes its place.
            c.path = a;
        }
    }
    if (!c.option.isEmpty())
        c.action = CommandLine::Action::BadOption;
    return c;
}

QString CommandLineText(const QStringList &arguments) { return ParseCommandLine(arguments).path; }

QString CommandLineHelp()
{
    return QStringLiteral("Usage: zindora [OPTION]... [FILE | FOLDER]...\n"
                          "View and edit pictures: opens the picture FILE, or the pictures of FOLDER.\n"
                          "Of several paths the first is opened.\n"
                          "\n"
                          "  -h, --help     show this help and exit\n"
                          "      --version  show the version and exit\n"
                          "      --         take what follows as paths, even when it starts with -\n"
                          "\n"
                          "Qt's own options (-platform, -style, -display...) are understood too.\n");
}

QString CommandLineVersion() { return QStringLiteral("Zindora ") + QString::fromLatin1(kVersion) + u'\n'; }

QString CleanCommandLine(const QString &text)
{
    QString s = tk::Trim(text);
    if (s.isEmpty())
        return s;
    if (s.startsWith(u'"'))
        s = tk::Trim(s.mid(1));
    if (s.endsWith(u'"'))
        s = tk::Trim(s.chopped(1));
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s;
}

QString AbsolutePath(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // From /data/a, the path ../b/x.png becomes /data/b/x.png.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool IsRegularFile(const QString &path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // stat follows links, so a link is judged by its target; a missing file or a failed call gives
    // false.
    return !native.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void ClampWindowRect(TipoPosicionVentana &r, float w, float h)
{
    const float maxLeft = tk::CSng(0.9 * w);
    const float maxTop = tk::CSng(0.9 * h);
    const float minWidth = tk::CSng(0.1 * w);
    const float minHeight = tk::CSng(0.1 * h);
    if (r.Izquierda < 0)
        r.Izquierda = 0;
    if (r.Izquierda > maxLeft)
        r.Izquierda = maxLeft;
    if (r.Arriba < 0)
        r.Arriba = 0;
    if (r.Arriba > maxTop)
        r.Arriba = maxTop;
    if (r.Ancho < minWidth)
        r.Ancho = minWidth;
    if (r.Ancho > w)
        r.Ancho = w;
    if (r.Alto < minHeight)
        r.Alto = minHeight;
    if (r.Alto > h)
        r.Alto = h;
    // Nine tenths of the screen still leaves a wide window almost wholly off it: keep at
    // least half of it, the title bar included, where the user can reach it.
    r.Izquierda = std::min(r.Izquierda, tk::CSng(w - r.Ancho / 2));
    // Ancho and Alto are at most w and h by now, so this bound stays at or above half the screen
    // and cannot make the origin negative. With h 12000 and Alto 9000 it lowers the limit for
    // Arriba from 10800 to 7500.
    r.Arriba = std::min(r.Arriba, tk::CSng(h - r.Alto / 2));
}

// Cleaning comes first, because a leading quote would make an absolute path look relative.
QString CommandLinePath(const QString &lineaComandos) { return AbsolutePath(CleanCommandLine(lineaComandos)); }
