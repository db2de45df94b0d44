#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zindora"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Zindora"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
