// QuitaBarraFinal and SacaNombreCarpeta with "/" as the separator.
#include "browse/modMain_carpetas.h"

#include <gtest/gtest.h>

namespace {

TEST(QuitaBarraFinal, StripsTrailingSlashesButKeepsTheRoot)
{
    // The root must survive: "///" loses slashes only until one is left, so it never becomes "". A
    // backslash is not a separator here, which is why "C:\\Photos\\" comes back whole.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ana/Photos", "/home/ana/Photos"}, {"/home/ana/Photos//", "/home/ana/Photos"},
        {"/home/", "/home"},                      {"/", "/"},
        {"///", "/"},                             {"", ""},
        {"Photos/", "Photos"},                    {"C:\\Photos\\", "C:\\Photos\\"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(QuitaBarraFinal(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(SacaNombreCarpeta, TheLastNameWithTheCapitalsRule)
{
    // An all-capitals name keeps its first letter and lowers the rest, accented letters included,
    // while "Photos" and "photos" stay as they are. A trailing slash is kept, so callers who don't
    // want it strip it first.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ana/Photos", "Photos"}, {"/home/ana/Photos/", "Photos/"}, {"/", "/"},
        {"/media/DCIM", "Dcim"},        {"/DCIM", "Dcim"},                {"photos", "photos"},
        {"/mnt/100_FUJI", "100_fuji"},  {"/x/2024", "2024"},              {"", ""},
        {"/home/ÉTÉ", "Été"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(SacaNombreCarpeta(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

} // namespace
