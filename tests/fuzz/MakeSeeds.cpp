// Writes a small seed corpus for each fuzz target: MakeSeeds <folder> makes <folder>/<target>/*.
#include "imaging/codecs/Codecs.h"
#include "tests/imaging/CodecSamples.h"
#include "tests/support/HostileFiles.h"
#include "slideshow/SlideShowFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QFile>

#include <cstdio>

using namespace img;
using namespace zt::samples;

namespace {

// Creates the folder when it is missing and replaces a file of the same name. The result is true
// only if the file opened and the whole byte array was accepted, so a short write counts as a
// failure.
bool Put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile f(dir + u'/' + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Saves to one scratch file and reads it back, since SaveImageFile writes to a path and not to
// memory. The file name is the same on each call, so the bytes must be taken before the next save
// overwrites them. The format comes from f, not from the name. The result is empty if saving or
// reopening fails.
QByteArray Saved(const QImage& im, SaveFormat f, int bits, const QString& tmp)
{
    SaveOptions o;
    o.bitsPerPixel = bits;
    const QString p = tmp + "/seed.bin";
    if (!SaveImageFile(im, p, f, o))
        return {};
    QFile file(p);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSeeds <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // Holds the scratch file of Saved. The folder is deleted when tmp goes out of scope, so it has
    // to live until the last seed is written.
    QTemporaryDir tmp;
    // All three pictures come from formulas or a constant seed, so a rerun starts from the same
    // pixels. The 12 colours of few fit a 16-entry palette, which is why it serves the palette
    // depths below.
    const QImage many = Pattern(13, 7), few = FewColours(13, 7, 12), bw = BlackWhite(29, 9, 3);
    // Collects the results with &=, which evaluates its right side even when ok is already false.
    // One failed seed therefore does not stop the others from being written.
    bool ok = true;
    for (int bits : {1, 8, 24}) {
        ok &= Put(root + "/fuzz_pcx", QStringLiteral("b%1.pcx").arg(bits), Saved(bits == 24 ? many : few, SaveFormat::Pcx, bits, tmp.path()));
        ok &= Put(root + "/fuzz_dcx", QStringLiteral("b%1.dcx").arg(bits), Saved(bits == 24 ? many : few, SaveFormat::Dcx, bits, tmp.path()));
    }
    for (int bits : {8, 16, 24, 32})
        ok &= Put(root + "/fuzz_tga", QStringLiteral("b%1.tga").arg(bits), Saved(bits == 8 ? few : many, SaveFormat::Tga, bits, tmp.path()));
    // The lengths 18 and 12 are given because the literals contain zero bytes. A constructor that
    // looks for the terminator would stop at the first of them.
    ok &= Put(root + "/fuzz_tga", "raw24.tga",
              QByteArray("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x02\x00\x18\x00", 18)
                  + QByteArray("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12));
    for (int bits : {1, 4, 8, 24})
        ok &= Put(root + "/fuzz_wpg", QStringLiteral("b%1.wpg").arg(bits), Saved(bits == 24 ? many : few, SaveFormat::Wpg, bits, tmp.path()));
    ok &= Put(root + "/fuzz_cals", "page.cal", CalsFile(bw.width(), bw.height(), G4Strip(bw)));
    // A row of 1800 pixels leaves room for a run longer than 1728, where the fax code tables go
    // over to their extended make-up codes.
    ok &= Put(root + "/fuzz_cals", "wide.cal", CalsFile(1800, 3, G4Strip(BlackWhite(1800, 3, 9))));
    // The same strip and size as page.cal, with another orientation record in place of the default
    // "000,270".
    ok &= Put(root + "/fuzz_cals", "turned.cal", CalsFile(bw.width(), bw.height(), G4Strip(bw), "270,090"));
    for (int bits : {1, 4, 8, 24, 32})
        ok &= Put(root + "/fuzz_bmp", QStringLiteral("b%1.bmp").arg(bits), Saved(bits >= 24 ? many : few, SaveFormat::Bmp, bits, tmp.path()));
    // A 4 x 2 RLE8 bitmap with a delta, a literal run and an early end.
    ok &= Put(root + "/fuzz_bmp", "rle8.bmp",
              QByteArray("BM\x4a\x00\x00\x00\x00\x00\x00\x00\x3e\x00\x00\x00\x28\x00\x00\x00\x04\x00\x00\x00"
                         "\x02\x00\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00\x0c\x00\x00\x00\x13\x0b\x00\x00"
                         "\x13\x0b\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\x00"
                         "\x02\x01\x00\x02\x01\x00\x00\x03\x01\x00\x01\x00\x00\x01", 76));
    // The depth picks the format here: 1 gives Pbm, 8 gives Pgm and 24 gives Ppm. Each starts from
    // the colourful picture, so the two lower ones have to reduce it.
    for (int bits : {1, 8, 24})
        ok &= Put(root + "/fuzz_pnm", QStringLiteral("b%1.pnm").arg(bits),
                  Saved(many, bits == 1 ? SaveFormat::Pbm : bits == 8 ? SaveFormat::Pgm : SaveFormat::Ppm, bits, tmp.path()));
    // The first row has its digits run together and the second has blanks between them, so one
    // seed covers both spellings as well as a comment line.
    ok &= Put(root + "/fuzz_pnm", "plain.pbm", QByteArray("P1\n# packed\n5 2\n10101\n0 1 0 1 0\n"));
    {
        QByteArray ico;
        QBuffer buf(&ico);
        buf.open(QIODevice::WriteOnly);
        // The writer is a temporary that is gone at the end of this statement, so ico holds the
        // finished icon before Put reads it.
        ok &= QImageWriter(&buf, "ico").write(many);
        ok &= Put(root + "/fuzz_icon", "a.ico", ico);
    }
    for (int bits : {1, 8, 24, 32})
        ok &= Put(root + "/fuzz_tiff", QStringLiteral("b%1.tif").arg(bits), Saved(bits == 8 ? few : many, SaveFormat::Tif, bits, tmp.path()));
    // A camera's EXIF block (maker, model, dates, GPS, interoperability, Orientation 6), as
    // exiftool wrote it, and a TIFF file, whose first directory the rewriter reads too.
    ok &= Put(root + "/fuzz_exif", "camera.exif", QByteArray::fromHex(
        "4d4d002a000000080009010f0002000000050000007a01100002000000035a310000011200030000000100060000011a"
        "00050000000100000080011b000500000001000000880128000300000001000100000213000300000001000100008769"
        "00040000000100000090882500040000000100000128000000005a63616d000000000001000000010000000100000001"
        "00089000000700000004303233329003000200000014000000f6910100070000000401020300a0000007000000043031"
        "3030a001000300000001ffff0000a00200030000000100080000a00300030000000100080000a0050004000000010000"
        "010a00000000323032343a30353a30362030373a30383a30390000020001000200000004523938000002000700000004"
        "3031303000000000000300000001000000040203000000010002000000024e0000000002000500000003000001520000"
        "000000000030000000010000001e000000010000000000000001"));
    ok &= Put(root + "/fuzz_exif", "b24.tif", Saved(many, SaveFormat::Tif, 24, tmp.path()));
    // The wrappers of the libraries: a JPEG as we write it and one turned by its EXIF tag, PNG
    // with alpha and with a palette, GIF frames on a larger screen with a transparent colour.
    const QByteArray jpeg = Saved(many, SaveFormat::Jpg, 24, tmp.path());
    ok &= Put(root + "/fuzz_jpeg", "plain.jpg", jpeg);
    {
        // APP1 "Exif", a big-endian TIFF header and one entry: Orientation 6.
        const QByteArray exif("\xff\xe1\x00\x22" "Exif\x00\x00" "MM\x00\x2a\x00\x00\x00\x08"
                              "\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" "\x00\x00\x00\x00", 36);
        // The segment goes between the two-byte start marker and the rest of the JPEG, where
        // readers look for EXIF data.
        ok &= Put(root + "/fuzz_jpeg", "turned.jpg", jpeg.left(2) + exif + jpeg.mid(2));
    }
    QImage alpha = many;
    alpha.setPixel(2, 2, qRgba(0, 0, 0, 0));
    ok &= Put(root + "/fuzz_png", "alpha.png", Saved(alpha, SaveFormat::Png, 32, tmp.path()));
    ok &= Put(root + "/fuzz_png", "few.png", Saved(few, SaveFormat::Png, 8, tmp.path()));
    ok &= Put(root + "/fuzz_icon", "png.ico", zt::IconHoldingPng(Saved(alpha, SaveFormat::Png, 32, tmp.path())));
    const std::vector<GifColorType> palette{{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {9, 9, 9}};
    // The frame covers x 3 to 8 and y 2 to 6 of a 13 x 9 screen, so there is a bare margin on
    // every side. The remainder by 4 keeps each index inside the four-entry palette.
    ok &= Put(root + "/fuzz_gif", "offset.gif",
              zt::GifBytes(QSize(13, 9), QRect(3, 2, 6, 5), palette, [](int x, int y) { return (x + y) % 4; }, 3));
    ok &= Put(root + "/fuzz_gif", "whole.gif", zt::GifBytes(QSize(7, 5), QRect(0, 0, 7, 5), palette, [](int x, int) { return x % 4; }));
    // The program's own text files.
    ok &= Put(root + "/fuzz_ini", "current.ini",
              QByteArray("Zindora 6.2\r\n\r\nWindow\r\n10\r\n20\r\n640\r\n480\r\n0\r\n200\r\n\r\nFile\r\n1\r\n/tmp/a.png\r\n"));
    // Mixes line feeds, a lone carriage return and a CR LF pair after a UTF-8 byte order mark. The
    // byte \xe9 followed by a slash is not valid UTF-8, so the text decoder meets a bad sequence
    // too.
    ok &= Put(root + "/fuzz_ini", "oldest.ini", QByteArray("\xef\xbb\xbfZindora\n1\n2\r3\r\n/caf\xe9/b.jpg\n"));
    SlideShowData show;
    show.folder = QStringLiteral("/home/me/Fotos");
    // One plain name and one with a blank and an accented letter, with the flag set both ways.
    show.items = {{QStringLiteral("a.jpg"), true}, {QStringLiteral("b é.png"), false}};
    show.repeat = show.automatic = true;
    show.intervalText = QStringLiteral("2.5");
    // The C locale is passed so that the seed does not depend on the regional settings of the
    // machine.
    ok &= Put(root + "/fuzz_slideshow", "show.txt", SlideShowFileText(show, QLocale::c()));
    // Backslashes are escaped twice: four in the source are two in the JSON text, which stand for
    // one in the key name.
    ok &= Put(root + "/fuzz_registry", "registry.json",
              QByteArray("{\"format\": \"zindora-registry\", \"version\": 1, \"keys\": ["
                         "{\"key\": \"HKEY_CLASSES_ROOT\\\\.jpg\", \"values\": {\"\": \"Zindora.jpg\"}},"
                         "{\"key\": \"HKEY_CURRENT_USER\\\\Software\\\\Zindora\", \"values\": {\"Dir\": \"/tmp\", \"n\": \"1\"}}]}"));
    // The exit status is 0 when every Put succeeded, 1 when one failed and 2, above, for a wrong
    // argument count.
    return ok ? 0 : 1;
}
