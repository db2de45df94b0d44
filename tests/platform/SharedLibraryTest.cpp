// Libraries opened when first needed: a library that is there gives its functions, and a
// missing library or function is reported in the loader's words.
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SharedLibrary, AnInstalledLibraryGivesItsFunctions)
{
    plat::SharedLibrary c("libc.so.6");
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(c.resolve(length, "strlen")) << c.error().toStdString();
    EXPECT_EQ(length("zindora"), 7u);
    EXPECT_TRUE(c.ok());
    EXPECT_TRUE(c.error().isEmpty());
}

TEST(SharedLibrary, WhatIsMissingIsNamed)
{
    const struct {
        const char *what;
        const char *file;
        const char *function;
        const char *named; // what the reason names
    } cases[] = {
            {"missing library", "libzindora-not-installed.so.9", "strlen", "libzindora-not-installed.so.9"},
            {"missing function", "libc.so.6", "zindora_no_such_function", "zindora_no_such_function"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        plat::SharedLibrary library(c.file);
        void (*function)() = reinterpret_cast<void (*)()>(1);
        EXPECT_FALSE(library.resolve(function, c.function));
        EXPECT_EQ(function, nullptr);
        EXPECT_FALSE(library.ok());
        EXPECT_TRUE(library.error().contains(QLatin1String(c.named))) << library.error().toStdString();
    }
}

} // namespace
