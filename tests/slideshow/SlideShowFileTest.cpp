// The slide show file without the dialog: the writer's bytes and the reader's tables.
#include "slideshow/SlideShowFile.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Checks the slide show file format in memory: SlideShowFileText and IntervalLine turn data into
// lines, and ParseSlideShowText turns bytes back into data or into nothing when the header is not
// recognised. The locale is passed in on every call, so the tests do not touch the default one.
// Most reader tests build a text line by line, and because the format is purely positional, one
// line too many or too few shifts every value after it. The current header has a line for the file
// name option that the older ones lack.
const QLocale kDotLocale(QLocale::English, QLocale::UnitedStates);
// Writes the decimal separator as a comma, to tell the file's fixed dot from the text the user
// types and sees.
const QLocale kComa(QLocale::German, QLocale::Germany);

// Has one unchecked item between two checked ones, and options both on and off, so that both marks
// and both option values appear in the written text.
SlideShowData SampleData()
{
    SlideShowData d;
    d.folder = QStringLiteral("/home/ana/Fotos");
    d.items = {{"a.jpg", true}, {"b.jpg", false}, {"c.jpg", true}};
    d.repeat = true;
    d.fit = true;
    d.automatic = true;
    d.intervalText = QStringLiteral("2.5");
    return d;
}

// Each line gets its CR LF, the last one included, so a writer that leaves the final line open
// fails the comparison.
QByteArray LinesOf(std::initializer_list<const char *> l)
{
    QByteArray out;
    for (const char *s : l)
        out += QByteArray(s) + "\r\n";
    return out;
}

// Automatic advance is written as mode "0", and the unchecked b.jpg starts with a space where the
// others have a dot.
TEST(SlideShowFileWriter, WritesTheTwelveLinesOfTheExample)
{
    EXPECT_EQ(SlideShowFileText(SampleData(), kDotLocale),
              LinesOf({"Zindora 6.2 SlideShow", "/home/ana/Fotos", "3", ".a.jpg", " b.jpg", ".c.jpg", "0", "1", "1",
                      "0", "0", "2.5"}));
}

// The mode is left at its default, manual, which is written as "1" after the four options. The
// letter ñ is expected as the two UTF-8 bytes C3 B1.
TEST(SlideShowFileWriter, ManualModeAndEveryOptionAndUtf8Names)
{
    SlideShowData d;
    d.folder = QStringLiteral("/fotos/Año");
    d.items = {{QStringLiteral("niño.JPG"), true}};
    d.random = d.repeat = d.fit = d.showName = true;
    d.intervalText = QStringLiteral("3");
    EXPECT_EQ(SlideShowFileText(d, kDotLocale),
              LinesOf({"Zindora 6.2 SlideShow", "/fotos/A\xc3\xb1o", "1", ".ni\xc3\xb1o.JPG", "1", "1", "1", "1", "1",
                      "3"}));
}

// Header, folder, count, four options, mode and interval make nine lines. An interval that was not
// filled in is written as "0".
TEST(SlideShowFileWriter, AnEmptyListStillWritesItsNineLines)
{
    SlideShowData d;
    d.folder = QStringLiteral("/x");
    EXPECT_EQ(SlideShowFileText(d, kDotLocale), LinesOf({"Zindora 6.2 SlideShow", "/x", "0", "0", "0", "0", "0", "1", "0"}));
}

// The typed text is read in the given locale, rounded to one decimal and written with a dot and no
// leading zero. Halves go away from zero: 2.25 gives 2.3 and 0.05 gives .1, while 0.04 falls to 0.
// Text that is no number gives 0, and surrounding spaces or a plus sign are dropped.
TEST(SlideShowFileWriter, IntervalLines)
{
    // The locale is held by reference, which works because both locales are constants that outlive
    // the table.
    struct Case {
        const char *text;
        const QLocale &locale;
        const char *line;
    } cases[] = {
        {"0.04", kDotLocale, "0"},      {"0.05", kDotLocale, ".1"},    {"2.75", kDotLocale, "2.8"},   {"7", kDotLocale, "7"},
        {"", kDotLocale, "0"},          {"abc", kDotLocale, "0"},      {"2.24", kDotLocale, "2.2"},   {"2.25", kDotLocale, "2.3"},
        {"9999.9", kDotLocale, "9999.9"}, {"-0.5", kDotLocale, "-.5"}, {"-2.5", kDotLocale, "-2.5"},  {"0,04", kComa, "0"},
        {"0,05", kComa, ".1"},      {"2,75", kComa, "2.8"},    {" 3 ", kDotLocale, "3"},      {"1e21", kDotLocale, "1E+21"},
        {"+4", kDotLocale, "4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntervalLine(QString::fromLatin1(c.text), c.locale), QString::fromLatin1(c.line)) << c.text;
}

TEST(SlideShowFileReader, ReadsBackWhatWasWritten)
{
    for (const QLocale &l : {kDotLocale, kComa}) {
        SlideShowData d = SampleData();
        // The interval is typed as the locale writes it. The file holds 2.5 in both passes, so the
        // comma has to come back on reading.
        d.intervalText = l.decimalPoint() == u',' ? QStringLiteral("2,5") : QStringLiteral("2.5");
        const auto r = ParseSlideShowText(SlideShowFileText(d, l), l);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->folder, d.folder);
        // Checked with ASSERT, since the loop below indexes the items and must not run past a
        // shorter list.
        ASSERT_EQ(r->items.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(r->items[i].name, d.items[i].name);
            EXPECT_EQ(r->items[i].checked, d.items[i].checked);
        }
        EXPECT_FALSE(r->random);
        EXPECT_TRUE(r->repeat);
        EXPECT_TRUE(r->fit);
        EXPECT_FALSE(r->showName);
        EXPECT_TRUE(r->automatic);
        EXPECT_EQ(r->intervalText, d.intervalText);
    }
}

// Case and surrounding spaces do not matter, but a leading tab or a space before the 50 makes the
// header unknown.
TEST(SlideShowFileReader, Headers)
{
    // The last field says whether the header belongs to the layout with the extra option line; it
    // decides how the same lines after the item are understood.
    struct Case {
        const char *header;
        bool read;
        bool hasShowNameLine;
    } cases[] = {{"Zindora 6.2 SlideShow", true, true}, {"ZINDORA 6.2 SLIDESHOW", true, true},
                 {"  SLIDESHOW50  ", true, false},     {"slideshow50", true, false},
                 {"SlideShow", true, false},           {" slideshow", true, false},
                 {"slideshow 50", false, false},       {"Zindora 6.2", false, false},
                 {"", false, false},                   {"\tslideshow", false, false}};
    for (const Case &c : cases) {
        // Show file name on in the current layout; in the older ones that line is the mode.
        const QByteArray text = QByteArray(c.header) + "\r\n/f\r\n1\r\n.a.png\r\n0\r\n0\r\n0\r\n1\r\n0\r\n5\r\n";
        const auto r = ParseSlideShowText(text, kDotLocale);
        // Only the presence of a result is compared here; a refused header has no data for the
        // checks further down.
        EXPECT_EQ(bool(r), c.read) << c.header;
        if (!r)
            continue;
        EXPECT_EQ(r->showName, c.hasShowNameLine) << c.header;
        // Current: mode "0" = automatic, interval 5. Older: mode "1" = manual, interval "0".
        EXPECT_EQ(r->automatic, c.hasShowNameLine) << c.header;
        EXPECT_EQ(r->intervalText, c.hasShowNameLine ? QStringLiteral("5") : QStringLiteral("0")) << c.header;
    }
}

TEST(SlideShowFileReader, CountsAndMarks)
{
    // The random field shows where the items ended. With a count of 3 the next line is "7", which
    // is not zero, so random is on. With 2 it is "x.jpg", which has no number, so it is off. With
    // 4 the "7" itself is used up as a mark with an empty name, and random is read from the "0"
    // after it.
    struct Case {
        const char *count;
        std::vector<std::pair<const char *, bool>> items; // name, checked
        bool random;                                       // the line after the items
    } cases[] = {
        {"3", {{"a.jpg", true}, {"b.jpg", false}, {".jpg", true}}, true},
        {"2.5", {{"a.jpg", true}, {"b.jpg", false}}, false}, // halves to even
        {"3.5", {{"a.jpg", true}, {"b.jpg", false}, {".jpg", true}, {"", true}}, false},
        {"0", {}, false},
        {"-2", {}, false},
        {"abc", {}, false},
        {"  2xyz", {{"a.jpg", true}, {"b.jpg", false}}, false},
        {"3e0", {{"a.jpg", true}, {"b.jpg", false}, {".jpg", true}}, true},
        {"99999999999", {}, false},
    };
    for (const Case &c : cases) {
        // Items: ".a.jpg", " b.jpg", "x.jpg" (no mark: the x is taken as one), then "7".
        const QByteArray text = "slideshow50\r\n/f\r\n" + QByteArray(c.count) +
                                "\r\n.a.jpg\r\n b.jpg\r\nx.jpg\r\n7\r\n0\r\n0\r\n0\r\n3\r\n";
        const auto r = ParseSlideShowText(text, kDotLocale);
        ASSERT_TRUE(r) << c.count;
        ASSERT_EQ(r->items.size(), c.items.size()) << c.count;
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(r->items[i].name, QString::fromLatin1(c.items[i].first)) << c.count << " " << i;
            EXPECT_EQ(r->items[i].checked, c.items[i].second) << c.count << " " << i;
        }
        EXPECT_EQ(r->random, c.random) << c.count;
    }
}

// A blank line inside the items counts as an item. Skipping it would take the first option as an
// item and shift the mode, which is expected to be manual here.
TEST(SlideShowFileReader, AnEmptyItemLineIsCheckedAndNamedEmpty)
{
    const auto r = ParseSlideShowText("Zindora 6.2 SlideShow\n/f\n2\n\n \n0\n0\n0\n0\n1\n3\n", kDotLocale);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->items.size(), 2u);
    EXPECT_TRUE(r->items[0].checked);
    EXPECT_EQ(r->items[0].name, QString());
    EXPECT_FALSE(r->items[1].checked);
    EXPECT_EQ(r->items[1].name, QString());
    EXPECT_FALSE(r->automatic);
}

// With the current header and with slideshow50 the leading number is read with a dot and then
// shown in the locale's form, so ".5" becomes "0,5" and "1,5" stops at the comma and gives 1. With
// the plain slideshow header the line goes into the box unchanged, even if it is no number.
TEST(SlideShowFileReader, IntervalLinesByHeaderAndLocale)
{
    struct Case {
        const char *header;
        const char *line;
        const QLocale &locale;
        const char *box;
    } cases[] = {
        {"Zindora 6.2 SlideShow", "2.5", kDotLocale, "2.5"}, {"Zindora 6.2 SlideShow", "2.5", kComa, "2,5"},
        {"Zindora 6.2 SlideShow", ".5", kDotLocale, "0.5"},  {"Zindora 6.2 SlideShow", ".5", kComa, "0,5"},
        {"Zindora 6.2 SlideShow", "1,5", kComa, "1"},    {"Zindora 6.2 SlideShow", "abc", kDotLocale, "0"},
        {"Zindora 6.2 SlideShow", "", kDotLocale, "0"},      {"Zindora 6.2 SlideShow", "-3", kDotLocale, "-3"},
        {"Zindora 6.2 SlideShow", "1E+21", kDotLocale, "1E+21"},
        {"slideshow50", "1,5", kDotLocale, "1"},             {"slideshow50", "7", kComa, "7"},
        {"slideshow", "1,5", kDotLocale, "1,5"},             {"slideshow", " junk ", kDotLocale, " junk "},
    };
    for (const Case &c : cases) {
        // The current layout needs one more zero, for the file name option; without it the
        // interval would be read as the mode.
        const bool current = QByteArray(c.header).startsWith("Zindora");
        const QByteArray text = QByteArray(c.header) + "\r\n/f\r\n0\r\n0\r\n0\r\n0\r\n" +
                                (current ? "0\r\n" : "") + "0\r\n" + c.line + "\r\n";
        const auto r = ParseSlideShowText(text, c.locale);
        ASSERT_TRUE(r) << c.header << " " << c.line;
        EXPECT_EQ(r->intervalText, QString::fromLatin1(c.box)) << c.header << " " << c.line;
        EXPECT_TRUE(r->automatic);
    }
}

// Any leading number other than zero turns an option on, so 2 and -1 do. "0.0" and "yes" both
// count as zero.
TEST(SlideShowFileReader, OptionAndModeLinesByTheirLeadingNumber)
{
    const auto r = ParseSlideShowText("Zindora 6.2 SlideShow\r\n/f\r\n0\r\n2\r\n-1\r\n0.0\r\nyes\r\nmanual\r\n1\r\n",
                                      kDotLocale);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->random);
    EXPECT_TRUE(r->repeat);
    EXPECT_FALSE(r->fit);
    EXPECT_FALSE(r->showName);
    EXPECT_TRUE(r->automatic); // a non-numeric mode line selects automatic advance
}

// CR LF must count as one line end. Counted as two, it would put an empty line after the header,
// and the folder would be lost.
TEST(SlideShowFileReader, LineEndsOfEveryKind)
{
    for (const char *end : {"\r\n", "\n", "\r"}) {
        QByteArray text;
        for (const char *l : {"Zindora 6.2 SlideShow", "/f", "2", ".a", " b", "1", "0", "0", "1", "1", "4"})
            text += QByteArray(l) + end;
        const auto r = ParseSlideShowText(text, kDotLocale);
        ASSERT_TRUE(r) << end;
        ASSERT_EQ(r->items.size(), 2u);
        EXPECT_EQ(r->items[1].name, QStringLiteral("b"));
        EXPECT_TRUE(r->random);
        EXPECT_TRUE(r->showName);
        EXPECT_FALSE(r->automatic);
        EXPECT_EQ(r->intervalText, QStringLiteral("4"));
    }
}

// Lines that are missing read as zero: options off, automatic mode and interval "0".
TEST(SlideShowFileReader, FilesThatEndEarly)
{
    // In the last row the count is the largest 32-bit number, yet the list stops at the four lines
    // there are: ".a", "0", "1" and "0". Nothing is left for the options, so repeat stays off.
    struct Case {
        const char *text;
        size_t items;
        bool repeat;
        bool automatic;
    } cases[] = {
        {"slideshow50", 0, false, true},                                // nothing after the header
        {"Zindora 6.2 SlideShow\r\n/f", 0, false, true},                // no count
        {"Zindora 6.2 SlideShow\r\n/f\r\n5", 0, false, true},           // a count and no items
        {"Zindora 6.2 SlideShow\r\n/f\r\n5\r\n.a\r\n.b", 2, false, true}, // fewer items than counted
        {"Zindora 6.2 SlideShow\r\n/f\r\n1\r\n.a\r\n0\r\n1", 1, true, true}, // options cut off
        {"Zindora 6.2 SlideShow\r\n/f\r\n2147483647\r\n.a\r\n0\r\n1\r\n0", 4, false, true},
    };
    for (const Case &c : cases) {
        const auto r = ParseSlideShowText(QByteArray(c.text), kDotLocale);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->items.size(), c.items) << c.text;
        EXPECT_EQ(r->repeat, c.repeat) << c.text;
        EXPECT_EQ(r->automatic, c.automatic) << c.text;
        EXPECT_EQ(r->intervalText, QStringLiteral("0")) << c.text;
    }
}

TEST(SlideShowFileReader, HostileBytes)
{
    // Binary noise, NUL bytes, an invalid UTF-8 sequence read as Latin-1, a mark that is
    // one character of two UTF-16 units.
    const QByteArray ruido("\x00\xff\xfe\r\r\n\n\x80", 8);
    EXPECT_FALSE(ParseSlideShowText(ruido, kDotLocale));
    // A lone E9 byte is not valid UTF-8, so the text is taken as Latin-1, where E9 is é. The dot
    // is still removed as the mark.
    const auto latin = ParseSlideShowText("slideshow\n/f\xe9\n1\n.\xe9t\xe9.jpg\n", kDotLocale);
    ASSERT_TRUE(latin);
    EXPECT_EQ(latin->folder, QStringLiteral("/fé"));
    EXPECT_EQ(latin->items.at(0).name, QStringLiteral("été.jpg"));
    const auto emoji = ParseSlideShowText("slideshow\n/f\n1\n\xf0\x9f\x98\x80x.jpg\n", kDotLocale);
    ASSERT_TRUE(emoji);
    // Removing just one UTF-16 unit would leave half of the emoji in front of the name.
    EXPECT_EQ(emoji->items.at(0).name, QStringLiteral("x.jpg"));
    EXPECT_TRUE(emoji->items.at(0).checked);
    static const char kNul[] = "slideshow\n/f\n1\n.a\0b\n";
    // One less than sizeof drops the closing NUL but keeps the one inside the name.
    const QByteArray nul(kNul, sizeof kNul - 1);
    const auto conNul = ParseSlideShowText(nul, kDotLocale);
    ASSERT_TRUE(conNul);
    // The letters a and b with the NUL between them: the name is not cut short at the NUL.
    EXPECT_EQ(conNul->items.at(0).name.size(), 3);
}

// A list longer than one can usefully show keeps its first items; the options after the
// lines passed over are still read.
TEST(SlideShowFileReader, ItemsBeyondWhatAListCanShowArePassedOver)
{
    // Measured from the limit itself, so the test still goes 5000 lines past it if the limit
    // changes.
    const size_t lines = kMaxSlideShowItems + 5000;
    QByteArray text = "Zindora 6.2 SlideShow\r\n/f\r\n" + QByteArray::number(qulonglong(lines)) + "\r\n";
    for (size_t i = 0; i < lines; ++i)
        text += ".\r\n";
    // Were the extra item lines not passed over, random would be read from one of them, a lone
    // dot, and come out off.
    text += "1\r\n1\r\n0\r\n1\r\n0\r\n4\r\n";
    const auto r = ParseSlideShowText(text, kDotLocale);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->items.size(), kMaxSlideShowItems);
    EXPECT_EQ(r->items.back().name, QString());
    EXPECT_TRUE(r->random);
    EXPECT_TRUE(r->repeat);
    EXPECT_FALSE(r->fit);
    EXPECT_TRUE(r->showName);
    EXPECT_TRUE(r->automatic);
    EXPECT_EQ(r->intervalText, QStringLiteral("4"));
}

} // namespace
