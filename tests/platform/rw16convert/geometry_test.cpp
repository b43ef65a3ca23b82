/*
 * Checks the integer geometry helpers, the drawing-object type tables and the transformer cell
 * lookups against tables of expected values. The geometry calls change their coordinates in place,
 * so each case works on fresh copies or deliberately feeds one result into the next call. The
 * transformer lookup gets its cells from a registered reader that outlives a call; its test
 * therefore registers a small made-up diagram first and clears it at the end.
 */
#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Rw16ConvertGeometry, BoxCornersAreOrderedInBothAxes)
{
    struct Case {
        int32_t x1, y1, x2, y2;
        int32_t ex1, ey1, ex2, ey2;
    };
    // The axes are ordered independently: the third case swaps only x, and the last has equal x
    // values and swaps only y.
    const Case cases[] = {
        {10, 20, 30, 40, 10, 20, 30, 40},
        {30, 40, 10, 20, 10, 20, 30, 40},
        {30, 20, 10, 40, 10, 20, 30, 40},
        {-5, 7, -5, -7, -5, -7, -5, 7},
    };
    for (const auto& c : cases) {
        // The two work arguments get arbitrary values, and nothing is expected of them afterwards.
        int32_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, work1 = 11, work2 = 22;
        SETBOXXYORDER(x1, y1, x2, y2, work1, work2);
        EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), (std::array<int32_t, 4>{c.ex1, c.ey1, c.ex2, c.ey2}));
    }
}

TEST(Rw16ConvertGeometry, PointInRectangleIncludesItsEdges)
{
    const int16_t rect[4] = {10, 20, 30, 40};
    // Each limit is tried from both sides: x 10 and 30 are inside, 9 and 31 outside; y 20 and 40
    // are inside, 19 and 41 outside.
    const std::pair<std::array<int16_t, 2>, int32_t> cases[] = {
        {{10, 20}, 1}, {{30, 40}, 1}, {{20, 30}, 1}, {{9, 30}, 0}, {{31, 30}, 0}, {{20, 19}, 0}, {{20, 41}, 0},
    };
    for (const auto& [point, inside] : cases) EXPECT_EQ(PTINRECTSHORT(rect, point.data()), inside);
    // The point is a corner that counted as inside above, so the 0 comes from the null rectangle
    // alone.
    EXPECT_EQ(PTINRECTSHORT(nullptr, cases[0].first.data()), 0);
}

TEST(Rw16ConvertGeometry, QuarterTurnMovesCornersOnInTheirSense)
{
    // Clockwise on the screen (y down): top-left, top-right, bottom-right,
    // bottom-left.
    const std::array<std::pair<int16_t, int16_t>, 4> corners{{{0, 0}, {30, 0}, {30, 30}, {0, 30}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        int16_t x = corners[i].first, y = corners[i].second;
        ROTATEPOINT(0, x, y, 0, 0, 30, 30);
        EXPECT_EQ(std::make_pair(x, y), corners[(i + 1) % 4]);
        // The first turn overwrote x and y, so the corner is set again before turning the other
        // way.
        x = corners[i].first;
        y = corners[i].second;
        ROTATEPOINT(1, x, y, 0, 0, 30, 30);
        // Adding 3 modulo 4 steps back one corner without taking the unsigned index below zero:
        // corner 0 goes to corner 3.
        EXPECT_EQ(std::make_pair(x, y), corners[(i + 3) % 4]);
    }
    // A library symbol's left end goes to the top when turned for plane 0.
    int16_t x = 0, y = 15;
    ROTATEPOINT(0, x, y, 0, 0, 30, 30);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(int16_t{15}, int16_t{0}));
}

TEST(Rw16ConvertGeometry, QuarterTurnsStayInTheBoxAndUndoEachOther)
{
    // All 31 by 31 points are tried, edges included, because an off-by-one in the turn would push
    // an edge point out of the box.
    for (int32_t startX = 0; startX <= 30; ++startX)
        for (int32_t startY = 0; startY <= 30; ++startY) {
            int32_t x = startX, y = startY;
            ROTATEPOINTLONG(0, x, y, 0, 0, 30, 30);
            ASSERT_TRUE(x >= 0 && x <= 30 && y >= 0 && y <= 30);
            ROTATEPOINTLONG(-1, x, y, 0, 0, 30, 30);
            ASSERT_EQ(std::make_pair(x, y), std::make_pair(startX, startY));
            // The reverse turn has already restored the start point, so these four turns begin
            // there and must close the full circle.
            for (int turn = 0; turn < 4; ++turn) ROTATEPOINTLONG(0, x, y, 0, 0, 30, 30);
            ASSERT_EQ(std::make_pair(x, y), std::make_pair(startX, startY));
        }
}

TEST(Rw16ConvertGeometry, QuarterTurnWorksInAnOffsetBox)
{
    // The symbol editor turns a selection within the square around it.
    int32_t x = 12, y = 5;
    // The box offset has to be taken off and put back: x becomes 10 + (9 - 5) = 14 and y becomes 5
    // + (12 - 10) = 7.
    ROTATEPOINTLONG(0, x, y, 10, 5, 14, 9);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(14, 7));
    ROTATEPOINTLONG(-1, x, y, 10, 5, 14, 9);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(12, 5));
}

TEST(Rw16ConvertGeometry, FlipMirrorsWithinTheSize)
{
    // With size 30, 7 goes to 23 and back, while 15 is its own mirror image. The first argument
    // differs between the two flips, yet both mirror in the same way.
    for (int16_t v : {int16_t{0}, int16_t{7}, int16_t{15}, int16_t{30}}) {
        int16_t value = v;
        FLIPPOINT(0, value, 30);
        EXPECT_EQ(value, 30 - v);
        FLIPPOINT(1, value, 30);
        EXPECT_EQ(value, v);
    }
}

TEST(Rw16ConvertDrawingObjects, TypePredicatesAndTwins)
{
    struct Case {
        int32_t type, filled, convertible, proportional, toFilled, toOutline;
    };
    // The outline and filled twins are 3/4, 5/6, 8/9, 15/16, 17/18 and 19/20. The outline number
    // is even in 8/9 and odd in the others, so parity cannot tell them apart. A type without a
    // twin converts to 0, not to itself.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},    {1, 0, 0, 0, 0, 0},    {2, 0, 0, 0, 0, 0},    {3, 0, 1, 0, 4, 3},
        {4, 1, 1, 0, 4, 3},    {5, 0, 1, 0, 6, 5},    {6, 1, 1, 0, 6, 5},    {7, 0, 0, 0, 0, 0},
        {8, 0, 1, 0, 9, 8},    {9, 1, 1, 0, 9, 8},    {10, 0, 0, 0, 0, 0},   {11, 0, 0, 0, 0, 0},
        {12, 0, 0, 0, 0, 0},   {13, 0, 0, 0, 0, 0},   {14, 0, 0, 0, 0, 0},   {15, 0, 1, 1, 16, 15},
        {16, 1, 1, 1, 16, 15}, {17, 0, 1, 1, 18, 17}, {18, 1, 1, 1, 18, 17}, {19, 0, 1, 1, 20, 19},
        {20, 1, 1, 1, 20, 19}, {21, 0, 0, 0, 0, 0},   {-3, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        EXPECT_EQ(ISDRAWINGOBJECTAFILLEDTYPE(c.type), c.filled);
        EXPECT_EQ(ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(c.type), c.convertible);
        EXPECT_EQ(ISDRAWINGOBJECTAPROPORTIONALTYPE(c.type), c.proportional);
        EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPE(c.type, 1), c.toFilled);
        EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPE(c.type, 0), c.toOutline);
    }
}

TEST(Rw16ConvertTransformers, CellKindsBySymbolCode)
{
    // The values 1, 2, 10 and 11 fix both limits of the middle range, and -4 and -1 border the two
    // end codes.
    const std::pair<int32_t, int32_t> cases[] = {{-3, 3}, {-2, 1}, {-4, 0}, {-1, 0}, {0, 0}, {1, 0},
                                                 {2, 2},  {10, 2}, {11, 0}, {250, 0}};
    for (const auto& [code, kind] : cases) EXPECT_EQ(ISCELLPARTOFXFMR(code, 0), kind) << code;
}

// A small diagram: a horizontal transformer (plane 1) at column 4, rungs 2-4,
// and a vertical one (plane 0) on rung 7, columns 1-3; an orphan end cell at
// rung 9, column 9, plane 1.
int32_t fakeSymbolCode(int32_t rung, int32_t plane, int32_t column)
{
    // The ends carry -2 and -3, and the middle holds a code from 2 to 10. In plane 1 the parts
    // follow each other by rung, in plane 0 by column.
    if (plane == 1 && column == 4 && rung >= 2 && rung <= 4) return rung == 2 ? -2 : rung == 3 ? 5 : -3;
    if (plane == 0 && rung == 7 && column >= 1 && column <= 3) return column == 1 ? -2 : column == 2 ? 7 : -3;
    if (plane == 1 && rung == 9 && column == 9) return -2;
    return 0;
}

TEST(Rw16ConvertTransformers, CellsOfOneTransformer)
{
    rw16convert::setSymbolCodeReader(nullptr);
    // These are the same cells as in the first lookup with a reader, so only the missing reader
    // explains the 0.
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(2, 1, 4, 4, 1, 4), 0); // no reader: no answer
    rw16convert::setSymbolCodeReader(fakeSymbolCode);
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(2, 1, 4, 4, 1, 4), 1);
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(3, 1, 4, 2, 1, 4), 1);
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(3, 1, 4, 3, 1, 4), 1);
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(7, 0, 1, 7, 0, 3), 1);
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(2, 1, 4, 7, 0, 2), 0); // two transformers
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(2, 1, 4, 5, 1, 4), 0); // a cell outside
    // Naming one cell twice is not enough for a 1: the middle cell at rung 3 passed that way, but
    // here the next rung is empty.
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(9, 1, 9, 9, 1, 9), 0); // an end without its middle
    rw16convert::setSymbolCodeReader(nullptr);
}

} // namespace
