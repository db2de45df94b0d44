// The parameter dialog's description language: the tokenizer, the reader's rules and the
// eighteen descriptions, as tables.
#include "edit/DescriptionReader.h"
#include "edit/Descriptions.h"
#include "tests/support/LocaleScope.h"

#include <gtest/gtest.h>

namespace {

// Checks how a comma-separated description becomes a list of dialog elements, from single tokens
// up to the descriptions of real dialogs. SacaElemento cuts one token at a time and moves a
// position that counts from 1; ReadDescription turns the tokens into elements, with grid numbers
// multiplied by 120. Whole-number settings carry over between elements within one reading, so the
// order of elements matters. The last tests read the description of each class and compare its
// sliders, boxes, captions and help topic with tables.
struct Token {
    QString element;
    int32_t position;
    bool last;
};

// Reads a fixed number of tokens, feeding each returned position into the next call. It does not
// stop when the last token is reported, so that reads past the end are recorded too.
std::vector<Token> Tokens(const QString &text, int reads, int32_t start = 1, const QString &sep = QStringLiteral(","))
{
    std::vector<Token> out;
    int32_t position = start;
    for (int i = 0; i < reads; ++i) {
        // Both outputs start with values that the expected results would expose, so a call that
        // failed to set them shows up.
        QString element = QStringLiteral("unchanged");
        bool last = false;
        SacaElemento(text, position, element, last, sep);
        out.push_back({element, position, last});
    }
    return out;
}

void ExpectTokens(const std::vector<Token> &got, const std::vector<Token> &want)
{
    // The sizes must match before the loop, which indexes both lists by the length of the expected
    // one.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].element, want[i].element) << "read " << i;
        EXPECT_EQ(got[i].position, want[i].position) << "read " << i;
        EXPECT_EQ(got[i].last, want[i].last) << "read " << i;
    }
}

TEST(SacaElemento, ReadsTokensWithTheirPositions)
{
    // The position returned is the start of the next token: after "a" it is 3, just past the comma
    // at 2. At the end it stays at 5, one past the last character, and further reads give empty
    // tokens.
    ExpectTokens(Tokens("a,,b", 4), {{"a", 3, false}, {"", 4, false}, {"b", 5, true}, {"", 5, true}});
    ExpectTokens(Tokens("", 2), {{"", 1, true}, {"", 1, true}});
    ExpectTokens(Tokens("abc", 2), {{"abc", 4, true}, {"", 4, true}});
    // A closing comma is followed by one more token, an empty one. The first read is therefore not
    // the last, although its position is already past the end.
    ExpectTokens(Tokens("ab,", 3), {{"ab", 4, false}, {"", 4, true}, {"", 4, true}});
    ExpectTokens(Tokens(",x", 2), {{"", 2, false}, {"x", 3, true}});
    // A separator of several characters, and blanks that are kept.
    ExpectTokens(Tokens(" a :: b ", 2, 1, "::"), {{" a ", 6, false}, {" b ", 9, true}});
    // A start past the end, below 1, or with an empty separator never loops.
    ExpectTokens(Tokens("a,b", 1, 9), {{"", 4, true}});
    // A start of 0 reads as 1, while the start of 9 above comes back as 4, one past the three
    // characters. With an empty separator the whole text is one token.
    ExpectTokens(Tokens("a,b", 1, 0), {{"a", 3, false}});
    ExpectTokens(Tokens("a,b", 1, 1, ""), {{"a,b", 4, true}});
}

DesignReading Read(const char *description) { return ReadDescription(QString::fromUtf8(description)); }

// Whole numbers go by the locale.
using ReadDescriptionTest = zt::UnitedStatesTest;

TEST(ReadDescription, EndsAtTheFinalTokenWhichIsNeverAKeyword)
{
    EXPECT_TRUE(Read("").elements.empty());
    EXPECT_TRUE(Read("pre").elements.empty());
    // The label is complete before "pre", which is the final token and so starts nothing.
    EXPECT_EQ(Read("let,1,1,A,pre").elements.size(), 1u);
    // The last field of an element is read as a field even though it is the final token.
    const DesignReading r = Read("pre,24");
    ASSERT_EQ(r.elements.size(), 1u);
    EXPECT_EQ(r.elements[0].kind, DesignKind::Preview);
    // 24 grid units times 120 make 2880; the missing y field counts as 0.
    EXPECT_FLOAT_EQ(r.elements[0].x, 2880);
    EXPECT_FLOAT_EQ(r.elements[0].y, 0);
}

TEST(ReadDescription, KeywordsInAnyCaseOtherTokensSkippedOneByOne)
{
    // The rows vary the keyword's case or put unknown tokens in front, an empty one among them.
    // Each must yield the same single label.
    for (const char *d : {"LET,1,1,X", "let,1,1,X", "Let,1,1,X", "xyz,1,2,let,1,1,X", "9,,let,1,1,X"}) {
        const DesignReading r = Read(d);
        ASSERT_EQ(r.elements.size(), 1u) << d;
        EXPECT_EQ(r.elements[0].kind, DesignKind::Label) << d;
        EXPECT_EQ(r.elements[0].text, "X") << d;
        EXPECT_FLOAT_EQ(r.elements[0].x, 120) << d;
        EXPECT_EQ(r.elements[0].tabIndex, 0) << d;
    }
    // Captions are used unchanged: case, blanks, ampersands.
    EXPECT_EQ(Read("let,1,1, &Hue: ,").elements[0].text, " &Hue: ");
}

TEST(ReadDescription, FieldsSwallowKeywords)
{
    // "let" as the label's y field is a grid number without digits: 0.
    DesignReading r = Read("let,1,let,X");
    ASSERT_EQ(r.elements.size(), 1u);
    EXPECT_FLOAT_EQ(r.elements[0].y, 0);
    EXPECT_EQ(r.elements[0].text, "X");
    // A caption "tex" is a caption; what follows it is read afresh.
    r = Read("let,1,1,tex,bot,1,2,3,Go,");
    ASSERT_EQ(r.elements.size(), 2u);
    EXPECT_EQ(r.elements[0].text, "tex");
    EXPECT_EQ(r.elements[1].kind, DesignKind::Button);
    EXPECT_EQ(r.elements[1].text, "Go");
    // The fields of an unknown element are skipped one by one, and a keyword among them
    // starts an element.
    r = Read("foo,let,2,3,Y,z");
    // "foo" uses up only itself, so "let" right after it is seen as a keyword and takes 2, 3 and Y
    // as its fields.
    ASSERT_EQ(r.elements.size(), 1u);
    EXPECT_EQ(r.elements[0].text, "Y");
}

TEST_F(ReadDescriptionTest, GridNumbersAndMissingFields)
{
    struct Case {
        const char *description;
        float x, y, width;
        int32_t link;
    };
    // One grid unit is 120 twips, so 27.5 gives 3300 and 0.25 gives 30. Reading stops at the first
    // character that does not fit: "2x" is 2 and "1e2" is 1. Negative widths are passed on
    // unchanged, -1 becoming -120.
    const Case cases[] = {
        {"tex,1,3,4,1,", 120, 360, 480, 1},
        {"tex,1,3,4", 120, 360, 480, 0},            // the link missing at the end
        {"tex,27.5,10.5,0.25,2,", 3300, 1260, 30, 2}, // fractions of the grid
        {"tex,2x,,-1,3,", 240, 0, -120, 3},           // leading numbers only; empty is 0
        {"tex, 3,1e2,+4,1,", 360, 120, 480, 1},       // no exponent; blanks and signs lead
    };
    for (const Case &c : cases) {
        const DesignReading r = Read(c.description);
        ASSERT_EQ(r.elements.size(), 1u) << c.description;
        const DesignElement &e = r.elements[0];
        EXPECT_EQ(e.kind, DesignKind::TextBox) << c.description;
        EXPECT_FLOAT_EQ(e.x, c.x) << c.description;
        EXPECT_FLOAT_EQ(e.y, c.y) << c.description;
        EXPECT_FLOAT_EQ(e.width, c.width) << c.description;
        EXPECT_EQ(e.link, c.link) << c.description;
    }
}

TEST_F(ReadDescriptionTest, WholeNumberSettingsAreCarriedFromElementToElement)
{
    // A field that does not convert keeps the value last read for that setting, even from another
    // kind of element. The second slider keeps -5, 50 and link 2 but takes its own value, 2. The
    // text box after it inherits the link, and so does the next slider. Only the explicit 0 at the
    // end clears it.
    const DesignReading r = Read("con,1,1,10,-5,50,25,2,"   // all four set
                                 "con,1,5,10,x,,2.5,z,"      // min, max, link kept; 2.5 rounds to 2
                                 "tex,1,1,4,abc,"             // the link of the slider before
                                 "con,1,1,1, 7 ,3.5,-1,,"     // blanks allowed; 3.5 rounds to 4
                                 "tex,1,1,4,0");
    struct Settings {
        int32_t min, max, value, link;
    };
    const Settings want[] = {{-5, 50, 25, 2}, {-5, 50, 2, 2}, {0, 0, 0, 2}, {7, 4, -1, 2}, {0, 0, 0, 0}};
    ASSERT_EQ(r.elements.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const DesignElement &e = r.elements[i];
        EXPECT_EQ(e.link, want[i].link) << "element " << i;
        // Text boxes have no range or value, so the zeros in their rows are not compared; the link
        // is checked for both kinds.
        if (e.kind == DesignKind::Slider) {
            EXPECT_EQ(e.min, want[i].min) << "element " << i;
            EXPECT_EQ(e.max, want[i].max) << "element " << i;
            EXPECT_EQ(e.value, want[i].value) << "element " << i;
        }
    }
    // Never set: 0.
    const DesignReading first = Read("con,1,1,1,a,b,c,d,");
    // This reading starts afresh: the link of 2 from the description above must not show up here.
    ASSERT_EQ(first.elements.size(), 1u);
    EXPECT_EQ(first.elements[0].min, 0);
    EXPECT_EQ(first.elements[0].max, 0);
    EXPECT_EQ(first.elements[0].link, 0);
}

TEST(ReadDescription, NumbersUnderADecimalCommaLocale)
{
    const char *description = "tex,27.5,1.5,4,7,tex,1,1,4,1.000,tex,1,1,4, -3 ,";
    zt::LocaleScope locale(zt::Germany());
    // The same text is read once under each locale. The conversion happens during the reading, so
    // the German result can be checked after the locale has changed.
    const DesignReading de = Read(description);
    locale.set(zt::UnitedStates());
    const DesignReading en = Read(description);
    ASSERT_EQ(de.elements.size(), 3u);
    ASSERT_EQ(en.elements.size(), 3u);
    // Grid numbers read "." whatever the locale.
    EXPECT_FLOAT_EQ(de.elements[0].x, 3300);
    EXPECT_FLOAT_EQ(de.elements[0].y, 180);
    EXPECT_EQ(de.elements[0].link, 7);
    // Whole numbers go by the locale: "." groups thousands in German.
    EXPECT_EQ(de.elements[1].link, 1000);
    EXPECT_EQ(en.elements[1].link, 1);
    EXPECT_EQ(de.elements[2].link, -3);
}

TEST(ReadDescription, TabPositionsCountTheControlsInOrder)
{
    const DesignReading r = Read(
            "cla,X,ven,10,10,T,let,1,1,A,tex,1,1,1,1,pre,1,1,con,1,1,1,0,1,0,1,che,1,1,1,C,opt,1,1,1,O,bot,1,1,1,B,");
    std::vector<int> tabs;
    for (const DesignElement &e : r.elements)
        tabs.push_back(e.tabIndex);
    // The class, the window and the preview take no tab position and get -1. Labels do take one,
    // so the label is 0 and the text box after it is 1, and the six counted controls end at 5.
    EXPECT_EQ(tabs, (std::vector<int>{-1, -1, 0, 1, -1, 2, 3, 4, 5}));
    EXPECT_EQ(r.tabCount, 6);
    // A window's fields are width, height and caption, with no position, so the first 10 is its
    // width: 10 times 120 is 1200.
    EXPECT_EQ(r.elements[1].width, 1200);
    EXPECT_EQ(r.elements[1].height, 1200);
    EXPECT_EQ(r.elements[1].text, "T");
}

TEST(TickFrequency, QuarterOfTheRangeHalvesToEven)
{
    struct Case {
        int32_t min, max, tick;
    };
    // The range is divided by four and rounded: 1 to 63 gives 15.5 and so 16, while 1 to 10 gives
    // 2.25 and so 2. A reversed range gives a negative result. In the last row the difference is
    // 4294967295, which does not fit in 32 bits, so it has to be computed in a wider type.
    const Case cases[] = {{-100, 100, 50}, {1, 9, 2},     {1, 63, 16},   {0, 255, 64},
                          {1, 10, 2},      {1, 1000, 250}, {-10, 10, 5}, {1, 25, 6},
                          {1, 20, 5},      {1, 128, 32},  {-180, 180, 90}, {-1000, 1000, 500},
                          {0, 0, 0},       {5, 0, -1},    {INT32_MIN, INT32_MAX, 1073741824}};
    for (const Case &c : cases)
        EXPECT_EQ(TickFrequency(c.min, c.max), c.tick) << c.min << ".." << c.max;
}

// ---- The eighteen descriptions

struct Row {
    QString label;
    int32_t min, max, value;
};

// Pairs each slider with the nearest label before it that has an access key. A description without
// sliders gives no rows, whatever labels it has.
std::vector<Row> RowsOf(const DesignReading &r)
{
    std::vector<Row> rows;
    QString label;
    for (const DesignElement &e : r.elements) {
        // Labels without an ampersand are passed over, such as "Left" and "Right" in Rotate, which
        // would otherwise replace "&Angle:" as the slider's name.
        if (e.kind == DesignKind::Label && e.text.contains(QLatin1Char('&')))
            label = e.text;
        if (e.kind == DesignKind::Slider)
            rows.push_back({label, e.min, e.max, e.value});
    }
    return rows;
}

TEST(Descriptions, EachClassReadsAsItsDialog)
{
    struct Case {
        const char *clase;
        const char *caption;
        float width, height;        // grid units
        std::vector<Row> rows;
        float previewX;             // grid units; 0 for none
        int options, buttons, checks, boxes;
    };
    const std::vector<Row> value100 = {{"&Value:", -100, 100, 0}};
    const Case cases[] = {
        {"Brightness", "Brightness", 40, 27, value100, 24, 0, 0, 0, 1},
        {"Contrast", "Contrast", 40, 27, value100, 24, 0, 0, 0, 1},
        {"Gamma", "Gamma", 40, 27, {{"&Value:", 1, 1000, 100}}, 24, 0, 0, 0, 1},
        {"Hsl", "Hue / Saturation / Luminance", 40, 28,
         {{"&Hue:", -100, 100, 0}, {"&Saturation:", -100, 100, 0}, {"&Luminance:", -100, 100, 0}}, 24, 0, 0, 0, 3},
        {"Rgb", "Red / Green / Blue", 40, 28,
         {{"&Red:", -100, 100, 0}, {"&Green:", -100, 100, 0}, {"&Blue:", -100, 100, 0}}, 24, 0, 0, 0, 3},
        {"Solarize", "Solarize", 40, 27, {{"&Value:", 0, 255, 0}}, 24, 0, 0, 0, 1},
        {"Blend", "Blend", 40, 27, {{"&Value:", 0, 100, 0}}, 24, 0, 0, 0, 1},
        {"Mosaic", "Mosaic", 43, 27, {{"&Block size:", 1, 63, 1}}, 27, 0, 0, 0, 1},
        {"MotionBlur", "Motion Blur", 44, 28,
         {{"&Horizontal speed:", -10, 10, 0}, {"&Vertical speed:", -10, 10, 0}, {"&Intensity:", 1, 25, 1}}, 28, 0, 0, 0, 3},
        {"Noise", "Noise", 41, 27, {{"&Frequency:", 1, 20, 1}, {"&Intensity:", 1, 128, 1}}, 25, 0, 0, 0, 2},
        {"Sharpen", "Sharpen", 40, 27, {{"&Value:", 1, 9, 1}}, 24, 0, 0, 0, 1},
        {"Soften", "Soften", 40, 27, {{"&Value:", 1, 9, 1}}, 24, 0, 0, 0, 1},
        {"Perspective", "Perspective", 40, 27.5, {{"&Value:", 0, 100, 0}}, 24, 4, 0, 0, 1},
        {"Pinch", "Pinch", 40, 27, value100, 24, 0, 0, 0, 1},
        {"Resize", "Resize", 27, 27, {}, 0, 0, 0, 1, 4},
        {"Ripple", "Ripple", 41, 28.5, {{"&Frequency:", 1, 100, 1}, {"&Intensity:", 1, 100, 1}}, 25, 2, 0, 0, 2},
        {"Rotate", "Rotate", 40, 27, {{"&Angle:", -180, 180, 0}}, 24, 0, 3, 0, 1},
        {"Swirl", "Swirl", 42, 27, {{"&Angle:", -1000, 1000, 0}}, 26, 0, 0, 0, 1},
    };
    // The lookups below show that each row has a class; the equal count makes a class without a
    // row fail too.
    ASSERT_EQ(DesignClasses().size(), std::size(cases));
    for (const Case &c : cases) {
        const QString clase = QString::fromUtf8(c.clase);
        EXPECT_TRUE(DesignClasses().contains(clase));
        const DesignReading r = ReadDescription(DescriptionOf(clase));
        // The class and the window are read by index next, so both must exist.
        ASSERT_GE(r.elements.size(), 2u) << c.clase;
        EXPECT_EQ(r.elements[0].kind, DesignKind::Class);
        EXPECT_EQ(r.elements[0].text, clase);
        EXPECT_EQ(r.elements[1].kind, DesignKind::Window);
        EXPECT_EQ(r.elements[1].text, QString::fromUtf8(c.caption));
        EXPECT_FLOAT_EQ(r.elements[1].width, c.width * 120) << c.clase;
        EXPECT_FLOAT_EQ(r.elements[1].height, c.height * 120) << c.clase;
        const std::vector<Row> rows = RowsOf(r);
        // The sliders are compared one by one with the expected rows, so the counts must agree
        // before either list is indexed.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.clase;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].label, c.rows[i].label) << c.clase;
            EXPECT_EQ(rows[i].min, c.rows[i].min) << c.clase;
            EXPECT_EQ(rows[i].max, c.rows[i].max) << c.clase;
            EXPECT_EQ(rows[i].value, c.rows[i].value) << c.clase;
        }
        int options = 0, buttons = 0, checks = 0, boxes = 0, slider = 0, box = 0;
        float previewX = 0;
        for (const DesignElement &e : r.elements) {
            options += e.kind == DesignKind::Option;
            buttons += e.kind == DesignKind::Button;
            checks += e.kind == DesignKind::CheckBox;
            // previewX stays 0 when there is no preview, which is what the Resize row expects.
            // Where there is one, it sits one grid unit from the top.
            if (e.kind == DesignKind::Preview) {
                previewX = e.x;
                EXPECT_FLOAT_EQ(e.y, 120) << c.clase;
            }
            // Value box n and slider n link to each other; Resize's boxes link nowhere.
            if (e.kind == DesignKind::TextBox) {
                ++boxes;
                // The counter moves on only when the class has sliders: in Hsl the boxes must link
                // to 1, 2 and 3, while the four boxes of Resize must all have 0.
                EXPECT_EQ(e.link, c.rows.empty() ? 0 : ++box) << c.clase;
            }
            if (e.kind == DesignKind::Slider) {
                EXPECT_EQ(e.link, ++slider) << c.clase;
            }
        }
        EXPECT_FLOAT_EQ(previewX, c.previewX * 120) << c.clase;
        EXPECT_EQ(options, c.options) << c.clase;
        EXPECT_EQ(buttons, c.buttons) << c.clase;
        EXPECT_EQ(checks, c.checks) << c.clase;
        EXPECT_EQ(boxes, c.boxes) << c.clase;
    }
}

TEST(Descriptions, CaptionsTheCommandsReadBack)
{
    // Collects the texts of one kind of element in the order of the description. Whole lists are
    // compared, so a control that is added, missing or moved fails as well as a changed caption.
    auto captions = [](const char *clase, DesignKind kind) {
        QStringList out;
        for (const DesignElement &e : ReadDescription(DescriptionOf(QString::fromUtf8(clase))).elements)
            if (e.kind == kind)
                out << e.text;
        return out;
    };
    // The order matters beyond the display, because the command passes the number of the chosen
    // option, counted from 0: "&Left to right" is 2.
    EXPECT_EQ(captions("Perspective", DesignKind::Option),
              QStringList({"&Bottom to top", "&Top to bottom", "&Left to right", "&Right to left"}));
    EXPECT_EQ(captions("Ripple", DesignKind::Option), QStringList({"&Horizontal direction", "&Vertical direction"}));
    EXPECT_EQ(captions("Rotate", DesignKind::Button), QStringList({"-90", "90", "180"}));
    EXPECT_EQ(captions("Resize", DesignKind::CheckBox), QStringList({"&Keep aspect ratio"}));
    EXPECT_EQ(captions("Resize", DesignKind::Label),
              QStringList({"Actual width:", "Actual height:", "&New width:", "N&ew height:"}));
    EXPECT_EQ(captions("Rotate", DesignKind::Label), QStringList({"&Angle:", "Left", "Right"}));
}

TEST(Descriptions, HelpTopicsByClassCaseSensitive)
{
    struct Case {
        const char *clase;
        const char *topic;
    };
    // The last three rows fail to match by case, by being empty and by a trailing blank. An
    // unmatched name gives an empty topic, so callers must be ready for one.
    const Case cases[] = {
        {"Brightness", "Colors Menu"}, {"Contrast", "Colors Menu"},  {"Gamma", "Colors Menu"},
        {"Hsl", "Colors Menu"},        {"Rgb", "Colors Menu"},       {"Solarize", "Colors Menu"},
        {"Blend", "Image Filters"},    {"Mosaic", "Image Filters"},  {"MotionBlur", "Image Filters"},
        {"Noise", "Image Filters"},    {"Sharpen", "Image Filters"}, {"Soften", "Image Filters"},
        {"Perspective", "Image Menu"}, {"Pinch", "Image Menu"},      {"Resize", "Image Menu"},
        {"Ripple", "Image Menu"},      {"Rotate", "Image Menu"},     {"Swirl", "Image Menu"},
        {"brightness", ""},            {"", ""},                     {"Swirl ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HelpTopicOf(QString::fromUtf8(c.clase)), QString::fromUtf8(c.topic)) << c.clase;
    // The descriptions are looked up by exact case as well, and an unknown class gives an empty
    // text, which reads as no elements.
    EXPECT_TRUE(DescriptionOf(QStringLiteral("brightness")).isEmpty());
}

} // namespace
