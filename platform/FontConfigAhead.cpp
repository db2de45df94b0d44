/*
 * Runs FcInit on one global thread that must be joined before exit, since destroying a joinable
 * std::thread terminates.
 */
#include "platform/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace plat {

namespace {

std::thread gReader;

} // namespace

void StartReadingFontConfig()
{
    if (!gReader.joinable())
        gReader = std::thread([] { FcInit(); });
}

void FinishReadingFontConfig()
{
    if (gReader.joinable())
        gReader.join();
}

} // namespace plat
