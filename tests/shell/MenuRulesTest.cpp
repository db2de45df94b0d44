/*
 * Checks which menu commands are enabled for a given program state, without building a menu. Each
 * row of the table holds one MenuState and the expected answers of five rule functions, and the
 * parameterised test asks all five about that same state. The rules are thus pinned as
 * combinations of file mode, view, loaded image, selection and current item.
 */
#include "shell/MenuRules.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct RuleCase {
    const char *name;
    MenuState state;
    FileMenuEnabled file;
    EditMenuEnabled edit;
    ViewMenuEnabled view;
    bool imageColors;
    bool wallpaper;
};

// Builds a state by position. Several neighbouring arguments are bools, so two swapped ones still
// compile and quietly describe another state; the last three default to false to keep the common
// rows short.
MenuState st(int32_t fileMode, int32_t view, bool image, bool sel, int32_t indice, bool item,
             bool meta = false, bool undo = false, bool redo = false)
{
    return {fileMode, view, image, sel, indice, item, meta, undo, redo};
}

constexpr FileMenuEnabled kFileNone{false, false, false, false, false, false, false, false, false};
constexpr FileMenuEnabled kFileAll{true, true, true, true, true, true, true, true, true};

// The list rows follow item, even with indice 0, whereas both thumbnail rows have item set and
// differ in indice: 3 goes with enabled file commands, 0 leaves just the first. Thumbnails also
// switch off all edit commands although undo, redo and a selection are present. A metafile loses
// imageColors but keeps wallpaper.
const RuleCase kRules[] = {
    {"nothing open", st(0, 0, false, false, 0, false), kFileNone, {false, false, false, false},
     {false, false, false}, false, false},
    {"single file shown", st(1, 0, true, false, 0, false, false, true, false), kFileAll,
     {true, false, true, false}, {false, true, true}, true, true},
    {"single file without a loaded image", st(1, 0, false, false, 0, false), kFileAll,
     {false, false, false, false}, {false, false, false}, false, false},
    {"folder, list view, no item", st(2, 1, false, false, 0, false),
     {true, false, false, false, false, false, false, false, false},
     {false, false, false, false}, {true, false, false}, false, false},
    {"folder, list view, item loaded with a selection",
     st(2, 1, true, true, 0, true, false, true, true), kFileAll, {true, true, true, true},
     {true, true, true}, true, true},
    {"folder, item selected but not loaded", st(2, 1, false, false, 0, true),
     {true, false, false, true, true, true, true, false, true}, {false, false, false, false},
     {true, false, false}, false, false},
    {"thumbnails with a current thumbnail", st(2, 2, true, true, 3, true, false, true, true),
     {true, false, false, true, true, true, true, true, true}, {false, false, false, false},
     {true, false, true}, false, true},
    {"thumbnails without a current thumbnail", st(2, 2, true, false, 0, true),
     {true, false, false, false, false, false, false, false, false},
     {false, false, false, false}, {true, false, false}, false, false},
    {"metafile shown", st(1, 0, true, true, 0, false, true, true, true), kFileAll,
     {true, true, true, true}, {false, true, true}, false, true},
};

class MenuRulesTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(MenuRulesTable, EnablesPerState)
{
    const RuleCase &c = GetParam();
    // EXPECT rather than ASSERT, so one wrong menu does not hide the results of the others.
    EXPECT_EQ(fileMenuEnabled(c.state), c.file);
    EXPECT_EQ(editMenuEnabled(c.state), c.edit);
    EXPECT_EQ(viewMenuEnabled(c.state), c.view);
    EXPECT_EQ(imageCommandsEnabled(c.state), c.imageColors);
    EXPECT_EQ(setWallpaperEnabled(c.state), c.wallpaper);
}

INSTANTIATE_TEST_SUITE_P(States, MenuRulesTable, ::testing::ValuesIn(kRules),
                         zt::CaseName());

} // namespace
