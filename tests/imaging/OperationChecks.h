// The checks every size-keeping operation of the engine goes through, run over a table of
// operations with their values.
#pragma once

#include "imaging/Engine.h"
#include "tests/imaging/EngineImages.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test {

struct Op {
    std::string name;
    std::function<bool(img::Engine&)> run;
};

inline std::vector<Op> Joined(std::vector<Op> a, const std::vector<Op>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each accepted and changing nothing.
inline void ExpectNoChange(const std::vector<Op>& ops, const QImage& source)
{
    for (const Op& op : ops) {
        img::Engine e = EngineWith(source);
        EXPECT_TRUE(op.run(e)) << op.name;
        EXPECT_EQ(e.image(), source) << op.name;
    }
}

// Each changes something inside the area and nothing outside it, keeps the size and every
// alpha, and gives inside it what it gives on the area cut out alone: neighbours are read
// clamped to the area.
inline void ExpectAreaAsAlone(const std::vector<Op>& ops, const QImage& source, const QRect& area)
{
    for (const Op& op : ops) {
        img::Engine e = EngineWith(source);
        e.setProcessArea(area);
        ASSERT_TRUE(op.run(e)) << op.name;
        EXPECT_EQ(e.image().size(), source.size()) << op.name;
        EXPECT_EQ(Differences(e.image(), source, area, false), 0) << op.name;
        EXPECT_GT(Differences(e.image(), source, area, true), 0) << op.name;
        EXPECT_EQ(AlphaDifferences(e.image(), source), 0) << op.name;
        img::Engine alone = EngineWith(source.copy(area));
        ASSERT_TRUE(op.run(alone)) << op.name;
        EXPECT_EQ(e.image().copy(area), alone.image()) << op.name;
    }
}

// Each accepted on pictures and areas of one or two pixels across, keeping the size, what lies
// outside the area and every alpha.
inline void ExpectSaneOnTinyShapes(const std::vector<Op>& ops)
{
    struct Shape {
        QSize size;
        QRect area;
    };
    const Shape shapes[] = {
        {{1, 1}, {0, 0, 1, 1}},   {{1, 9}, {0, 0, 1, 9}},   {{9, 1}, {0, 0, 9, 1}},  {{2, 2}, {0, 0, 2, 2}},
        {{13, 9}, {12, 0, 1, 9}}, {{13, 9}, {0, 8, 13, 1}}, {{13, 9}, {3, 2, 2, 3}},
    };
    for (const Shape& s : shapes)
        for (const Op& op : ops) {
            const QImage source = Grainy(s.size.width(), s.size.height(), 7, true);
            img::Engine e = EngineWith(source);
            e.setProcessArea(s.area);
            EXPECT_TRUE(op.run(e)) << op.name << " on " << s.size.width() << "x" << s.size.height();
            EXPECT_EQ(e.image().size(), source.size()) << op.name;
            EXPECT_EQ(Differences(e.image(), source, s.area, false), 0) << op.name;
            EXPECT_EQ(AlphaDifferences(e.image(), source), 0) << op.name;
        }
}

// Each refused leaves the picture as it was; so does each accepted one without a picture or
// with an area that misses the picture.
inline void ExpectRefusals(const std::vector<Op>& refused, const std::vector<Op>& accepted)
{
    const QImage source = Grainy(12, 10);
    for (const Op& op : refused) {
        img::Engine e = EngineWith(source);
        EXPECT_FALSE(op.run(e)) << op.name;
        EXPECT_EQ(e.image(), source) << op.name;
    }
    for (const Op& op : accepted) {
        img::Engine none;
        EXPECT_FALSE(op.run(none)) << op.name;
        img::Engine missed = EngineWith(source);
        missed.setProcessArea(QRect(-20, 30, 5, 5));
        EXPECT_FALSE(op.run(missed)) << op.name;
        EXPECT_EQ(missed.image(), source) << op.name;
    }
}

} // namespace test
