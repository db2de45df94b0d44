#pragma once
// Help: the help pages with their keyword topics, MuestraAyuda, which opens them, and the
// program's home page.
#include <QString>
#include <QUrl>
#include <cstdint>
#include <vector>

// The home page, opened from the Help menu and the About box. A placeholder domain of the
// reserved example.org zone until the project has a real one.
inline constexpr char kHomePage[] = "https://zindora.example.org/";

// The help commands MuestraAyuda hands over: the contents, and a keyword topic.
constexpr int32_t kHelpContents = 15;
constexpr int32_t kHelpKeyword = 257;

// What stands for the help file in the requests: the contents page of the built-in help.
inline constexpr char kHelpFileName[] = ":/help/index.html";

struct HelpTopic {
    QString tema;   // the keyword, as the windows pass it
    QString pagina; // the page's file name under help/
};

// Every keyword topic the windows open, with its page.
const std::vector<HelpTopic> &HelpTopics();

// The page shown for a topic: the keyword's page (keywords compare without regard to
// case), or the contents for an empty or unknown keyword. A qrc: address.
QUrl HelpPage(const QString &tema);

// Opens help at the topic (command 257, the topic as key), or at the contents for the
// empty topic (command 15, no key), through a common dialog. Its ShowHelp
// asks the modal hook first (tests record the request there); otherwise the help window
// shows the page.
void MuestraAyuda(const QString &tema);

// Makes the help window the common dialog's help viewer (idempotent; MuestraAyuda does it).
void InstallHelpViewer();

// Opens the home page in the desktop's browser; nothing is reported when that fails.
void OpenHomePage();

// Makes the help pages compiled into the library available (idempotent).
void InitHelpResources();
