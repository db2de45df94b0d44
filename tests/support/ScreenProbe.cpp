// The install check's eyes, so that it needs no image tools of the machine's:
//   zindora_screen_probe picture FILE R G B   writes a 96 x 64 PNG of one colour
//   zindora_screen_probe size FILE            prints the picture's WIDTHxHEIGHT
//   zindora_screen_probe count R G B          prints how many pixels of the display's
//                                             screen ($DISPLAY) have that colour
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

namespace {

QRgb colourOf(const QStringList &args, int first)
{
    return qRgb(args[first].toInt(), args[first + 1].toInt(), args[first + 2].toInt());
}

int count(QRgb colour)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return -1;
    const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            n += (line[x] | 0xFF000000u) == (colour | 0xFF000000u);
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Only the screen needs the display; the files are drawn and read without one.
    if (args.value(0) != QLatin1String("count"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (args.size() == 5 && args[0] == QLatin1String("picture")) {
        QImage img(96, 64, QImage::Format_RGB32);
        img.fill(colourOf(args, 2));
        return img.save(args[1], "PNG") ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("size")) {
        const QSize s = QImageReader(args[1]).size();
        std::printf("%dx%d\n", s.width(), s.height());
        return s.isValid() ? 0 : 1;
    }
    if (args.size() == 4 && args[0] == QLatin1String("count")) {
        const int n = count(colourOf(args, 1));
        std::printf("%d\n", n);
        return n >= 0 ? 0 : 1;
    }
    std::fputs("usage: zindora_screen_probe picture FILE R G B | size FILE | count R G B\n", stderr);
    return 2;
}
