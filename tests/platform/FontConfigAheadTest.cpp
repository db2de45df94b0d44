// fontconfig's configuration read ahead on a worker thread is the one fontconfig then uses,
// and waiting without a start, or twice, returns at once.
#include "platform/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

TEST(FontConfigAhead, TheConfigurationReadAheadIsTheCurrentOne)
{
    plat::FinishReadingFontConfig();
    plat::StartReadingFontConfig();
    plat::FinishReadingFontConfig();
    plat::FinishReadingFontConfig();
    FcConfig *current = FcConfigGetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(FcInit(), FcTrue);
    EXPECT_EQ(FcConfigGetCurrent(), current) << "read once, not again";
    FcFontSet *fonts = FcConfigGetFonts(current, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0);
}

} // namespace
