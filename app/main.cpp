#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/frmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zindora"));
    QApplication::setWindowIcon(art::IconoPrograma());
    LineaComandos = CommandLineText(app.arguments().mid(1));
    // The main window is the start-up object: its Load runs on first use.
    frmMain->Show();
    return app.exec();
}
