// The memory a loader needs for a file that declares a huge picture in few bytes, for every
// format whose header gives the size: each file is loaded in a process of its own, and the
// peak resident memory over the process's own before the load is set against the declared
// picture's bytes (4 a pixel). Goal: at most 1.25 times, or the file refused.
//   bomb_peak <folder>         writes the files there, loads each, prints the table
//   bomb_peak load <file>      one load: "<base kB> <peak kB> <result>"
#include "imaging/codecs/Codecs.h"
#include "tests/imaging/CodecSamples.h"
#include "tests/support/HostileFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kSide = 14000;

long StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

int LoadOne(const QString& path)
{
    const long base = StatusKb("VmRSS:");
    const img::LoadResult r = img::LoadImageFile(path);
    const long peak = StatusKb("VmHWM:");
    std::printf("%ld %ld %s\n", base, peak,
                r.ok() ? qPrintable(QStringLiteral("%1x%2").arg(r.loaded.image.width()).arg(r.loaded.image.height()))
                       : "refused");
    return 0;
}

// A run-length Targa of one colour: packets of 128 pixels.
QByteArray TgaBomb(int w, int h)
{
    QByteArray t(18, '\0');
    t[2] = 10;
    t[12] = char(w & 0xFF), t[13] = char(w >> 8), t[14] = char(h & 0xFF), t[15] = char(h >> 8);
    t[16] = 24;
    t[17] = 0x20;
    const qint64 packets = (qint64(w) * h + 127) / 128;
    t.reserve(qsizetype(18 + packets * 4));
    for (qint64 i = 0; i < packets; ++i)
        t.append("\xff\x20\x40\x60", 4);
    return t;
}

QByteArray Saved(const QImage& im, img::SaveFormat f, int bits, const QString& folder)
{
    img::SaveOptions o;
    o.bitsPerPixel = bits;
    const QString p = folder + QStringLiteral("/saved.tmp");
    if (!img::SaveImageFile(im, p, f, o))
        return {};
    QFile file(p);
    const QByteArray b = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFile::remove(p);
    return b;
}

struct Bomb {
    const char* format;
    const char* name;
    std::function<QByteArray(const QString&)> bytes;
};

int All(const QString& folder)
{
    QDir().mkpath(folder);
    // One picture of one colour, made once, for the formats whose writer packs it.
    QImage flat(kSide, kSide, QImage::Format_ARGB32);
    flat.fill(qRgb(30, 60, 90));
    const std::vector<Bomb> bombs = {
        {"PNG", "bomb.png", [](const QString&) { return zt::PngBombBytes(kSide, kSide); }},
        {"GIF", "bomb.gif", [](const QString&) { return zt::GifScreenBombBytes(kSide); }},
        {"TIFF (G4)", "bomb.tif", [&](const QString& d) { return Saved(flat, img::SaveFormat::Tif, 1, d); }},
        {"BMP RLE", "bomb.bmp", [](const QString&) { return zt::RleBombBytes(kSide, kSide); }},
        {"PCX", "bomb.pcx", [&](const QString& d) { return Saved(flat, img::SaveFormat::Pcx, 8, d); }},
        {"TGA RLE", "bomb.tga", [](const QString&) { return TgaBomb(kSide, kSide); }},
        {"JPEG", "bomb.jpg", [&](const QString& d) { return Saved(flat, img::SaveFormat::Jpg, 24, d); }},
        {"WPG", "bomb.wpg", [&](const QString& d) { return Saved(flat, img::SaveFormat::Wpg, 8, d); }},
        {"CALS", "bomb.cal",
         [](const QString&) {
             QImage white(kSide, kSide, QImage::Format_RGB32);
             white.fill(Qt::white);
             return zt::samples::CalsFile(kSide, kSide, zt::samples::G4Strip(white));
         }},
        {"ICO (PNG inside)", "bomb.ico", [](const QString&) { return zt::IconHoldingPng(zt::PngBombBytes(kSide, kSide)); }},
    };
    std::vector<QString> paths;
    for (const Bomb& b : bombs) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(b.name);
        QFile f(path);
        const QByteArray bytes = b.bytes(folder);
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "could not write %s\n", b.name);
            return 1;
        }
        paths.push_back(path);
    }
    flat = QImage();
    const double declaredMb = double(kSide) * kSide * 4 / (1024 * 1024);
    std::printf("| format | file bytes | declared picture | picture (MB) | result | base (MB) | peak (MB) | peak over base (MB) | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < bombs.size(); ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("load"), paths[i]});
        p.waitForFinished(600000);
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        if (out.size() != 3) {
            std::printf("| %s | | | | failed: %s | | | | |\n", bombs[i].format, p.readAllStandardError().constData());
            continue;
        }
        const double base = out[0].toDouble() / 1024, peak = out[1].toDouble() / 1024;
        std::printf("| %s | %lld | %d x %d | %.0f | %s | %.0f | %.0f | %.0f | %.2f |\n", bombs[i].format,
                    QFileInfo(paths[i]).size(), kSide, kSide, declaredMb, out[2].constData(), base, peak, peak - base,
                    (peak - base) / declaredMb);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "load") == 0)
        return LoadOne(QString::fromLocal8Bit(argv[2]));
    if (argc == 2)
        return All(QString::fromLocal8Bit(argv[1]));
    std::fprintf(stderr, "usage: bomb_peak <folder> | bomb_peak load <file>\n");
    return 2;
}
