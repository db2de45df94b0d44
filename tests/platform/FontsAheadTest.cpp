// The first screen's fonts prepared on a worker thread: fontconfig's configuration is the
// one fontconfig then uses, Qt's list and choices are the ones the interface thread gets,
// and waiting without a start, or twice, returns at once.
#include "platform/FontsAhead.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

TEST(FontsAhead, WhatIsPreparedIsWhatTheInterfaceThreadGets)
{
    plat::FinishFontsAhead();
    plat::StartMatchingFonts({QStringLiteral("Tahoma")}); // nothing started: nothing done
    plat::StartReadingFontConfig();
    plat::StartMatchingFonts({QStringLiteral("Tahoma"), QStringLiteral("Zindora No Such Family")});
    plat::FinishFontsAhead();
    plat::FinishFontsAhead();

    FcConfig *current = FcConfigGetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(FcInit(), FcTrue);
    EXPECT_EQ(FcConfigGetCurrent(), current) << "read once, not again";
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    // A family that is not installed gets an installed one in its place.
    const QString standIn = QFontInfo(QFont(QStringLiteral("Zindora No Such Family"))).family();
    EXPECT_FALSE(standIn.isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(standIn)) << standIn.toStdString();
}

TEST(FontsAhead, ReadingAloneEndsWithoutMatching)
{
    plat::StartReadingFontConfig();
    plat::FinishFontsAhead();
    EXPECT_NE(FcConfigGetCurrent(), nullptr);
}

} // namespace
