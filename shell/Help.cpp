/*
 * Opens the built-in help by keyword and the home page in the browser. MuestraAyuda installs the
 * viewer, then sends its request through a common dialog; the installed handler registers the page
 * resources, has HelpPage turn the keyword into an address and shows that in the help window.
 */
#include "shell/Help.h"

#include "shell/HelpWindow.h"
#include "toolkit/CommonDialog.h"

#include <QDesktopServices>

// The resource initialiser must be called from the global namespace.
static void initHelpResources()
{
    Q_INIT_RESOURCE(zindora_help);
}

void InitHelpResources()
{
    // A local static is initialised once, on the first call, and later calls skip the lambda.
    static const bool done = [] {
        initHelpResources();
        return true;
    }();
    (void)done;
}

const std::vector<HelpTopic> &HelpTopics()
{
    static const std::vector<HelpTopic> temas = {
        {QStringLiteral("Open Folder"), QStringLiteral("open-folder.html")},
        {QStringLiteral("Zoom Functions"), QStringLiteral("zoom.html")},
        {QStringLiteral("Colors Menu"), QStringLiteral("colors-menu.html")},
        {QStringLiteral("Image Filters"), QStringLiteral("image-filters.html")},
        {QStringLiteral("Image Menu"), QStringLiteral("image-menu.html")},
        {QStringLiteral("Properties"), QStringLiteral("properties.html")},
        {QStringLiteral("Options"), QStringLiteral("options.html")},
        {QStringLiteral("Associate File Types with Zindora"), QStringLiteral("file-types.html")},
        {QStringLiteral("Print"), QStringLiteral("print.html")},
        {QStringLiteral("Slide Show"), QStringLiteral("slide-show.html")},
        {QStringLiteral("About Zindora"), QStringLiteral("about.html")},
    };
    return temas;
}

QUrl HelpPage(const QString &tema)
{
    // Starting from the contents page makes it the answer when no keyword matches. For example
    // "print" finds "Print" and gives qrc:/help/print.html.
    QString pagina = QStringLiteral("index.html");
    for (const HelpTopic &t : HelpTopics())
        if (!tema.isEmpty() && t.tema.compare(tema, Qt::CaseInsensitive) == 0) {
            pagina = t.pagina;
            break;
        }
    return QUrl(QStringLiteral("qrc:/help/") + pagina);
}

void InstallHelpViewer()
{
    static const bool done = [] {
        tk::CommonDialog::setHelpHandler([](const QString &, int command, const QString &key) {
            // The resources must be registered before the window loads a qrc: page. The help file
            // name is ignored, and a command other than kHelpKeyword drops the key and leads to
            // the contents.
            InitHelpResources();
            HelpWindow::instance()->showPage(HelpPage(command == kHelpKeyword ? key : QString()));
        });
        return true;
    }();
    (void)done;
}

void MuestraAyuda(const QString &tema)
{
    // Comes before ShowHelp so that the request finds a handler even on the first call.
    InstallHelpViewer();
    // A common dialog of its own rather than the main window's: help is asked for from
    // dialogs too, and must neither need nor load the main window.
    tk::CommonDialog com;
    com.setHelpFile(QString::fromLatin1(kHelpFileName));
    if (tema.isEmpty()) {
        com.setHelpCommand(kHelpContents);
        com.setHelpKey(QString());
    } else {
        com.setHelpCommand(kHelpKeyword);
        com.setHelpKey(tema);
    }
    com.ShowHelp();
}

void OpenHomePage()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePage)));
}
