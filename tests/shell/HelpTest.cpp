/*
 * Checks how a help topic becomes a page and how MuestraAyuda shows it. HelpPage turns a topic
 * into a qrc address, and readPage loads that page from the resources so its heading and the links
 * to it can be checked. MuestraAyuda is tested in two ways: with the harness recording the command
 * and key it asks for, and with SinHook in place, where the real help window opens. That window
 * comes from HelpWindow::instance, so the tests that show it close it when they finish.
 */
#include "shell/Help.h"
#include "shell/HelpWindow.h"
#include "tests/support/Dialogs.h"
#include "toolkit/ModalHook.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Shows the real help window for one test: no dialog hook in between.
class SinHook {
public:
    // The hook is put back by the destructor, so it returns even when a failed ASSERT leaves the
    // test early.
    SinHook() : previo_(tk::modalHook()) { tk::setModalHook(nullptr); }
    ~SinHook() { tk::setModalHook(previo_); }

private:
    // Borrowed, not owned: it is only held here until it is set again.
    tk::ModalHook *previo_;
};

// QFile does not open qrc addresses, so the path gets the resource prefix instead:
// qrc:/help/zoom.html is read as :/help/zoom.html. A page that cannot be opened gives a null
// string, which the callers catch with isEmpty.
QString readPage(const QUrl &url)
{
    QFile f(QLatin1Char(':') + url.path());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

TEST(Help, EveryTopicHasItsOwnPageNamedAfterIt)
{
    InitHelpResources();
    const QStringList esperados = {"Open Folder", "Zoom Functions", "Colors Menu", "Image Filters",
                                   "Image Menu", "Properties", "Options",
                                   "Associate File Types with Zindora", "Print", "Slide Show",
                                   "About Zindora"};
    QStringList temas;
    for (const HelpTopic &t : HelpTopics())
        temas << t.tema;
    // Compares the whole list, so an added, missing or reordered topic fails here.
    EXPECT_EQ(temas, esperados);

    const QString contenido = readPage(HelpPage(QString()));
    ASSERT_FALSE(contenido.isEmpty());
    for (const HelpTopic &t : HelpTopics()) {
        SCOPED_TRACE(t.tema.toStdString());
        const QUrl url = HelpPage(t.tema);
        // A topic without a page of its own would fall back to the contents and still load, so the
        // address must differ from that one.
        EXPECT_NE(url, HelpPage(QString()));
        const QString html = readPage(url);
        ASSERT_FALSE(html.isEmpty());
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>") + t.tema + QStringLiteral("</h1>")));
        // Reachable from the contents.
        EXPECT_TRUE(contenido.contains(QStringLiteral("href=\"") + t.pagina + QLatin1Char('"')));
    }
}

TEST(Help, EmptyOrUnknownTopicsGiveTheContents)
{
    const QUrl contenido(QStringLiteral("qrc:/help/index.html"));
    EXPECT_EQ(HelpPage(QString()), contenido);
    EXPECT_EQ(HelpPage(QStringLiteral("No Such Topic")), contenido);
    EXPECT_EQ(HelpPage(QStringLiteral(" Print")), contenido); // keys are not trimmed
    // Upper and lower case make no difference, unlike spaces.
    EXPECT_EQ(HelpPage(QStringLiteral("zoom functions")), QUrl(QStringLiteral("qrc:/help/zoom.html")));
}

TEST(Help, MuestraAyudaAsksForTheKeywordOrTheContents)
{
    // One expectation for each of the three calls below.
    zt::expectHelp();
    zt::expectHelp();
    zt::expectHelp();
    MuestraAyuda(QString());
    MuestraAyuda(QStringLiteral("Zoom Functions"));
    MuestraAyuda(QStringLiteral(" Print "));
    const auto &asked = zt::askedDialogs();
    // Must hold before the entries are indexed.
    ASSERT_EQ(asked.size(), 3u);
    for (const zt::AskedDialog &a : asked)
        EXPECT_EQ(a.kind, zt::AskedDialog::Help);
    // An empty key asks with command 15, a keyword with command 257.
    EXPECT_EQ(asked[0].helpCommand, 15);
    EXPECT_EQ(asked[0].helpKey, QString());
    EXPECT_EQ(asked[1].helpCommand, 257);
    EXPECT_EQ(asked[1].helpKey, QStringLiteral("Zoom Functions"));
    EXPECT_EQ(asked[2].helpCommand, 257);
    EXPECT_EQ(asked[2].helpKey, QStringLiteral(" Print ")); // passed unchanged
}

TEST(Help, TheHelpWindowOpensAtTheKeywordsPage)
{
    SinHook sinHook;
    MuestraAyuda(QStringLiteral("Slide Show"));
    HelpWindow *w = HelpWindow::instance();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/slide-show.html")));
    // A topic page puts its own title in front of the window's name; the contents page shows the
    // name alone.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Slide Show - Zindora Help"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("Slide Show")));
    if (qEnvironmentVariableIsSet("ZINDORA_KEEP_GRABS"))
        w->grab().save(qEnvironmentVariable("ZINDORA_KEEP_GRABS") + QStringLiteral("/help.png"));
    MuestraAyuda(QString());
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/index.html")));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("Zindora Help")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zindora Help"));
    MuestraAyuda(QStringLiteral("Unknown"));
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/index.html")));
    w->close();
}

// Help asked for from a modal dialog leaves the dialog usable: the help window is one of
// the dialog's windows and modal to nothing, and it stays open when the dialog closes.
TEST(Help, HelpFromAModalDialogDoesNotBlockTheDialog)
{
    SinHook sinHook;
    // On the heap because the test deletes it part way through, while the help window lives on.
    auto *dialogo = new QDialog;
    dialogo->setWindowModality(Qt::ApplicationModal);
    dialogo->show();
    // Without an active modal dialog the checks below would prove nothing.
    ASSERT_EQ(QApplication::activeModalWidget(), dialogo);
    MuestraAyuda(QStringLiteral("Slide Show"));
    HelpWindow *w = HelpWindow::instance();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialogo);
    // Windows of the modal dialog are the ones it does not block.
    EXPECT_EQ(w->parentWidget(), dialogo);
    // A widget with a parent is normally drawn inside it, so this shows that it stayed a separate
    // window.
    EXPECT_TRUE(w->isWindow());

    dialogo->hide();
    // The help window has to let go of its parent before the dialog is deleted, because Qt deletes
    // a widget's children along with it.
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    delete dialogo;
    // The same window, still on its page, has survived the dialog.
    ASSERT_EQ(HelpWindow::instance(), w);
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/slide-show.html")));
    MuestraAyuda(QString());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->currentPage(), QUrl(QStringLiteral("qrc:/help/index.html")));
    w->close();
}

} // namespace
