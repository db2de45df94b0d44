#include "browse/FolderListing.h"
#include "imaging/DecodeAhead.h"
#include "platform/FontsAhead.h"
#include "platform/Paths.h"
#include "shell/Artwork.h"
#include "shell/Globals.h"
#include "shell/StartupRules.h"
#include "shell/frmMain.h"
#include "shell/modMain_interface.h"
#include "toolkit/AfterFirstPaint.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int print(FILE *to, const QString &text, int status)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    plat::IgnoreRelativeXdgValues();
    // --help and --version answer before anything else, without a display.
    const CommandLine early = ParseCommandLine(argumentsOf(argc, argv));
    if (early.action == CommandLine::Action::Help)
        return print(stdout, CommandLineHelp(), 0);
    if (early.action == CommandLine::Action::Version)
        return print(stdout, CommandLineVersion(), 0);
    // A file named on the command line is decoded while the application and its window are
    // made; its test load and its load take the picture from there. Until Qt has taken its
    // own options out, an option may still be one of them.
    if (early.action == CommandLine::Action::Open) {
        const QString opened = CommandLinePath(early.path);
        if (IsRegularFile(opened))
            img::DecodeAhead::Want({opened});
        else
            ReadFolderAhead(opened); // a folder's list is read and put in order meanwhile
    }

    plat::StartReadingFontConfig();
    QApplication app(argc, argv);
    plat::StartMatchingFonts({kControlsFontName});
    QApplication::setApplicationName(QStringLiteral("Zindora"));
    // Wayland compositors and task bars match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("zindora"));
    // The icon is drawn at eight sizes; the task bar can have it a frame later.
    tk::AfterFirstPaint([] { QApplication::setWindowIcon(art::ProgramIcon()); });
    const CommandLine own = ParseCommandLine(app.arguments().mid(1));
    if (own.action == CommandLine::Action::BadOption) {
        plat::FinishFontsAhead();
        return print(stderr,
                     QStringLiteral("zindora: unknown option '%1'\nTry 'zindora --help' for more information.\n")
                             .arg(own.option),
                     2);
    }
    LineaComandos = own.path;
    // The main window is the start-up object: its Load runs on first use.
    frmMain->Show();
    const int status = app.exec();
    plat::FinishFontsAhead();
    return status;
}
