#include "imaging/DecodeAhead.h"
#include "platform/Paths.h"
#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    plat::IgnoreRelativeXdgValues();
    // A file named on the command line is decoded while the application and its window are
    // made; its test load and its load take the picture from there.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString opened = CommandLinePath(CommandLineText(arguments));
    if (IsRegularFile(opened))
        img::DecodeAhead::Want({opened});

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zindora"));
    QApplication::setWindowIcon(art::IconoPrograma());
    LineaComandos = CommandLineText(app.arguments().mid(1));
    // The main window is the start-up object: its Load runs on first use.
    frmMain->Show();
    return app.exec();
}
