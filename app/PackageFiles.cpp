// The files a distribution installs beside the program, made at build time from the
// program's own facts so that they never drift from it:
//   zindora_package_files desktop-entry TEMPLATE OUT   the entry with @MIME_TYPES@ filled in
//                                                      from the formats the program opens
//   zindora_package_files icons FOLDER                 the icon theme's PNGs and scalable SVG
#include "imaging/codecs/CodecRegistry.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopApps.h"
#include "shell/Artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// The MIME types of the extensions of every format the program reads, each once, in the
// registry's order. A type is the format's only when its usual extension is one of the
// format's: a rare extension may name another program's type (.vst is also Visio's).
QStringList openedMimeTypes()
{
    const QMimeDatabase db;
    QStringList types;
    for (const img::codec::Codec *c : img::codec::AllCodecs())
        for (const QString &e : c->extensions) {
            const QString t = plat::MimeTypeForExtension(e);
            if (!t.isEmpty() && !types.contains(t) && c->extensions.contains(db.mimeTypeForName(t).preferredSuffix()))
                types << t;
        }
    return types;
}

int desktopEntry(const QString &templatePath, const QString &outPath)
{
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    QByteArray text = in.readAll();
    text.replace("@MIME_TYPES@", (openedMimeTypes().join(u';') + u';').toUtf8());
    return plat::WriteFileAtomically(outPath, text) ? 0 : 1;
}

// hicolor/<n>x<n>/apps/zindora.png for every size, and hicolor/scalable/apps/zindora.svg.
int icons(const QString &folder)
{
    const QString hicolor = folder + QStringLiteral("/hicolor");
    for (const int side : art::kProgramIconSides) {
        const QString dir = hicolor + QStringLiteral("/%1x%1/apps").arg(side);
        if (!QDir().mkpath(dir) || !art::ProgramIconImage(side).save(dir + QStringLiteral("/zindora.png"), "PNG"))
            return 1;
    }
    const QString dir = hicolor + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir))
        return 1;
    constexpr int kSvgSide = 256;
    QSvgGenerator svg;
    svg.setFileName(dir + QStringLiteral("/zindora.svg"));
    svg.setSize(QSize(kSvgSide, kSvgSide));
    svg.setViewBox(QRect(0, 0, kSvgSide, kSvgSide));
    svg.setTitle(QStringLiteral("Zindora"));
    svg.setDescription(QStringLiteral("The Zindora program icon"));
    QPainter p;
    if (!p.begin(&svg))
        return 1;
    art::DrawProgramIcon(p, kSvgSide);
    return p.end() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs the GUI library, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    int status = 2;
    if (args.size() == 4 && args[1] == QLatin1String("desktop-entry"))
        status = desktopEntry(args[2], args[3]);
    else if (args.size() == 3 && args[1] == QLatin1String("icons"))
        status = icons(args[2]);
    else
        std::fputs("usage: zindora_package_files desktop-entry TEMPLATE OUT | icons FOLDER\n", stderr);
    return status;
}
