#pragma once
// The registry procedures with the desktop's side recorded instead of done: each notice of
// changed associations and each folder verb change is counted, and the store is the
// sandbox's own.
#include "files/modRegistro.h"

#include <gtest/gtest.h>
#include <vector>

namespace zt {

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopFollower(DesktopFollower{[this] { ++avisos; }, [this](bool p) { verbos.push_back(p); }});
    }
    void TearDown() override { SetDesktopFollower(DesktopFollower{}); }

    int avisos = 0;
    std::vector<bool> verbos;
};

} // namespace zt
