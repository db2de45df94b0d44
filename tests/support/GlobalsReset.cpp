// Linked into every test program of the subsystems: each case starts from the globals' start
// values, whatever the case before it left in them.
#include "shell/Globals.h"

#include <gtest/gtest.h>

namespace {

class ResetGlobalsBeforeEachCase : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetGlobals(); }
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobalsBeforeEachCase);
    return true;
}();

} // namespace
