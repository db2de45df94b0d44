// Writes seed metafiles for the metafile fuzz targets: MakeMetafileSeeds <folder> makes
// <folder>/fuzz_wmf/* and <folder>/fuzz_emf/*.
#include "tests/imaging/MetafileWriter.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace zt::mf;

namespace {

// Builds three small metafiles in memory and writes them as starting inputs for the fuzz targets.
// WmfBody and EmfBody chain records that cover shapes, clipping, text and images; main finishes
// them in the placeable, plain or enhanced form and hands the bytes to Put. Put makes the folder
// when needed, replaces a file of the same name, and counts a short write as a failure.
bool Put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile f(dir + u'/' + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The four colours serve both ways: as the pixels of a 2 by 2 image in the 24 and 16 bit cases,
// and as the palette behind indices 0 to 3 in the 8 and 4 bit ones.
const QList<QRgb> kQuad = {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(0, 0, 255)};

Wmf WmfBody()
{
    Wmf w;
    w.mapMode(8).windowOrg(0, 0).windowExt(1440, 960);
    // WMF creation records carry no slot number: an object takes the first free slot, so the order
    // of creation must agree with the numbers selected, here brush 0 and pen 1, later brush 2 and
    // font 3.
    w.brush(0, Rgb(255, 0, 0)).select(0).pen(0, 30, Rgb(0, 0, 255)).select(1);
    w.polygon({{0, 0}, {720, 0}, {720, 480}, {0, 480}});
    w.moveTo(0, 900).lineTo(1440, 900).rectangle(100, 100, 400, 300);
    w.rec(0x0418, {600, 600, 300, 300});                     // ellipse
    w.rec(0x081A, {0, 700, 500, 1000, 800, 1000, 400, 700});  // pie
    w.rec(0x0416, {900, 1400, 50, 50});                        // intersect clip
    w.brush(2, Rgb(0, 0, 255), 3).select(2).bkMode(2);
    w.rec(0x061C, {80, 80, 900, 1300, 500, 900});              // round rect
    w.font(-240, "DejaVu Sans").select(3).textColor(Rgb(0, 128, 0)).bkMode(1);
    w.textOut(800, 100, "Hello");
    w.rec(0x001E, {}).rec(0x0127, {-1});                       // save, restore
    w.stretchDib(960, 480, 480, 480, 2, 2, Dib(24, 2, 2, kQuad));
    w.stretchDib(0, 480, 480, 480, 2, 2, Dib(8, 2, 2, {0, 1, 2, 3}, kQuad));
    w.stretchDib(480, 480, 480, 480, 2, 2, Dib(1, 2, 2, {0, 1, 1, 0}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    return w;
}

Emf EmfBody()
{
    Emf e;
    e.brush(1, 0, Rgb(255, 0, 0)).select(1).pen(2, 0, 2, Rgb(0, 0, 255)).select(2);
    e.polygon16({{0, 0}, {48, 0}, {48, 32}, {0, 32}});
    e.polygon({{50, 50}, {90, 50}, {70, 90}});
    e.moveTo(0, 60).lineTo(96, 60).rectangle(5, 5, 40, 40).ellipse(50, 0, 90, 30);
    e.ints(17, {8}).ints(9, {1000, 1000}).ints(11, {96, 96});
    e.ints(30, {0, 0, 900, 900}).ints(33, {}).ints(34, {-1});
    e.ints(59, {}).moveTo(0, 0).lineTo(500, 0).lineTo(0, 500).ints(61, {}).ints(60, {}).ints(62, {0, 0, 96, 96});
    e.brush(3, 2, Rgb(0, 0, 255), 4).select(3).ints(42, {100, 100, 600, 400});
    e.font(4, -16, "DejaVu Sans").select(4).textColor(Rgb(0, 128, 0)).bkMode(1).textAlign(24);
    e.textOutW(53, 7, "Hello");
    e.stretchDiBits(64, 32, 32, 32, 2, 2, Dib(24, 2, 2, kQuad));
    e.stretchDiBits(0, 32, 32, 32, 2, 2, Dib(16, 2, 2, kQuad));
    e.stretchDiBits(32, 32, 32, 32, 2, 2, Dib(4, 2, 2, {0, 1, 2, 3}, kQuad));
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeMetafileSeeds <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // The chain stops at the first file that fails, and the exit code is then 1; 2 is kept for a
    // wrong call.
    bool ok = Put(root + "/fuzz_wmf", "placeable.wmf", WmfBody().placeable(QRect(0, 0, 1440, 960), 1440))
           && Put(root + "/fuzz_wmf", "plain.wmf", WmfBody().plain())
           && Put(root + "/fuzz_emf", "sample.emf",
                  EmfBody().finish(QRect(QPoint(0, 0), QPoint(95, 63)), QRect(QPoint(0, 0), QPoint(2540, 1693))));
    return ok ? 0 : 1;
}
