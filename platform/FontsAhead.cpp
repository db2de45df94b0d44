#include "platform/FontsAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>
#include <thread>

namespace plat {

namespace {

std::thread gWorker;
// The families to match, once the application object is there; none: stop after reading.
std::promise<std::optional<QStringList>> gFamilies;
bool gFamiliesGiven = false;
// Set once fontconfig's configuration has been read.
std::promise<void> gRead;
std::future<void> gReadDone;

void giveFamilies(std::optional<QStringList> families)
{
    if (gWorker.joinable() && !gFamiliesGiven) {
        gFamiliesGiven = true;
        gFamilies.set_value(std::move(families));
    }
}

} // namespace

void StartReadingFontConfig()
{
    if (gWorker.joinable())
        return;
    gFamilies = {};
    gFamiliesGiven = false;
    gRead = {};
    gReadDone = gRead.get_future();
    gWorker = std::thread([families = gFamilies.get_future()]() mutable {
        FcInit();
        gRead.set_value();
        const std::optional<QStringList> match = families.get();
        if (!match)
            return;
        QFontDatabase::families();
        QFontInfo(QGuiApplication::font()).family();
        for (const QString &family : *match)
            QFontInfo(QFont(family)).family();
    });
}

void StartMatchingFonts(const QStringList &families)
{
    if (!QGuiApplication::instance())
        return;
    giveFamilies(families);
    // Qt would read the configuration again if the interface thread asked for a font first.
    if (gReadDone.valid())
        gReadDone.wait();
}

void FinishFontsAhead()
{
    giveFamilies(std::nullopt);
    if (gWorker.joinable())
        gWorker.join();
}

} // namespace plat
