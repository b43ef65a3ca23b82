/*
 * Checks the map that spreads electrical power over a ladder diagram, drawn as a grid of points.
 * One array holds a byte per point saying what lies there, a second holds a 64-bit mask of the
 * power sources that reach the point, and a third is a modified copy of the masks. The tests turn
 * cell addresses into map points, lay conductors in the byte array, flood or clear bits from a
 * start point and compare the masks. The arrays are global, so the fixture sizes them before each
 * test and releases them afterwards; the sizes must be set before the maps are reset.
 */
#include "engine/simulation/flow_map.h"

#include "engine/model/configuration.h"
#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rw16;

namespace {

// A flow map for a diagram whose used area ends at `bottomRung` and
// `rightColumn`, with the cell table of the same size.
class PowerFlowMap : public ::testing::Test {
protected:
    void SetUp() override { makeMap(2, 3); }
    void TearDown() override
    {
        // The arrays outlive the fixture object, so a map left here would carry its bytes and
        // masks into the next test.
        ERASEFLOWMAPARRAY();
        ERASEFLOWMAPTESTARRAY();
        makeDiagram(0, 0);
    }

    static void makeDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZERUNGUSAGEARRAY();
        SIZELADINDEXARRAY(rungs, columns);
    }

    // Each rung and column takes eight points and the map has two more, so 2 rungs by 3 columns
    // give 18 rows by 26 columns. May be called again inside a test to get a larger map.
    static void makeMap(int16_t bottomRung, int16_t rightColumn)
    {
        makeDiagram(bottomRung, rightColumn);
        *rungUsageTable().at(0) = {0, 0, 1, 1, bottomRung, rightColumn};
        // The resets come after entry 0 of the usage table is written because they take their
        // extent from it; run earlier, they would size the maps for the previous content.
        RESETFLOWMAPARRAY();
        RESETFLOWMAPTESTARRAY();
        RESETFLOWMAPTESTMODIFIEDARRAY();
    }

    static void setByte(MapPoint p, int32_t value) { SETFLOWMAPFLAG(p.row, p.column, value); }

    // Lays the conductor of a cell's line, along 0..8 on across 3; points
    // outside the map are left out.
    static void layCell(CellAddress cell)
    {
        // Position 8 is the junction shared with the next cell, so neighbouring cells join without
        // a gap. The contact in column 2 covers map columns 11..19; the coil in column 3 would
        // cover 19..27, and column 27 is dropped by the bounds check of the 26-column map.
        for (int32_t along = 0; along <= 8; ++along) setByte(mapPointByPosition(along, 3, cell, 0), kConductor);
    }
    // Opens the cell's symbol between its terminals (along 3..5).
    static void openSymbol(CellAddress cell)
    {
        // Must follow layCell, which would otherwise write the conductor back. For the contact in
        // column 2 this opens map columns 14..16 of row 8.
        for (int32_t along = 3; along <= 5; ++along) setByte(mapPointByPosition(along, 3, cell, 0), kNoConductor);
    }
    // A straight line of conductor points from a to b, both included.
    static void layLine(MapPoint a, MapPoint b)
    {
        // The ends may come in either order. If they differ in both row and column, the whole
        // rectangle between them is filled, which the large-area test uses.
        for (int32_t r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r)
            for (int32_t c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
                setByte({r, c}, kConductor);
    }

    static int64_t mask(MapPoint p) { return flowMapTest().valueAt(p); }
    // The cast makes the shift work on unsigned bits, also for a mask of -1. The bit must be
    // 0..63, since a wider shift of a 64-bit value is undefined.
    static bool hasBit(MapPoint p, int32_t bit) { return (static_cast<uint64_t>(mask(p)) >> bit) & 1; }

    // Row by row over the current extent, so two results can be compared only if the map was not
    // resized in between.
    static std::vector<int64_t> allMasks()
    {
        std::vector<int64_t> masks;
        for (int32_t r = 1; r <= GETFLOWMAPTESTSARRAYMAXY(); ++r)
            for (int32_t c = 1; c <= GETFLOWMAPTESTSARRAYMAXX(); ++c) masks.push_back(mask({r, c}));
        return masks;
    }

    static MapPoint centre(CellAddress cell) { return *mapPointOfCode(kSymbolCentre, cell); }
    static void flood(int32_t bit, MapPoint p) { FLOWPOWERINMAP(bit, p.row, p.column); }
};

// Rung 1: wire, contact, coil in columns 1..3 of the horizontal plane.
constexpr CellAddress kWireCellPlace{1, 1, 1};
constexpr CellAddress kContact{1, 1, 2};
constexpr CellAddress kCoil{1, 1, 3};

} // namespace

TEST(MapPointCodes, NamedPointsOfBothPlanes)
{
    // Offsets from (8R, 8C) for R = 3, C = 2.
    struct Case {
        int32_t code;
        int32_t hRow, hColumn, vRow, vColumn;
    };
    // Rung and column differ, so a swap of the two would show. Code 13 gives row 24, column 17 in
    // the horizontal plane and row 22, column 11 in the vertical one.
    const Case cases[] = {
        {1, 0, -1, -4, -5}, {7, 0, -4, -7, -5}, {12, 0, -3, -6, -5}, {13, 0, 1, -2, -5},
        {8, 0, 2, -1, -5},  {9, 0, 3, 0, 3},    {14, 2, -3, -6, -7}, {15, -2, -3, -6, -3},
        {16, 2, 1, -2, -7}, {17, -2, 1, -2, -3},
    };
    for (const Case& c : cases) {
        int32_t row = 0, column = 0;
        LADDERTOMAPPOS(c.code, 3, 1, 2, row, column);
        EXPECT_EQ(row, 24 + c.hRow) << c.code;
        EXPECT_EQ(column, 16 + c.hColumn) << c.code;
        LADDERTOMAPPOS(c.code, 3, 0, 2, row, column);
        EXPECT_EQ(row, 24 + c.vRow) << c.code;
        EXPECT_EQ(column, 16 + c.vColumn) << c.code;
    }
    // Any plane but 0 is the horizontal one; an unknown code leaves the outputs.
    int32_t row = -7, column = -7;
    LADDERTOMAPPOS(1, 3, 5, 2, row, column);
    EXPECT_EQ(row, 24);
    EXPECT_EQ(column, 15);
    // The value -7 is no result of a valid code here, so finding it again proves that the outputs
    // were not written.
    row = column = -7;
    LADDERTOMAPPOS(10, 3, 1, 2, row, column);
    EXPECT_EQ(row, -7);
    EXPECT_EQ(column, -7);
}

TEST(MapPointCodes, CodesRoundTripThroughPositions)
{
    // Every named point but the end junction of a vertical cell is the point
    // of its (along, across) position in the cell.
    const struct {
        // Code 9 is missing because in a vertical cell it lies a whole cell to the right of the
        // cell's own line: for rung 3, column 2 it is (24, 19), while along 8 across 3 is (24,
        // 11).
        int32_t code, along, across;
    } positions[] = {{1, 4, 3},  {7, 1, 3},  {12, 2, 3}, {13, 6, 3}, {8, 7, 3},
                     {14, 2, 1}, {15, 2, 5}, {16, 6, 1}, {17, 6, 5}};
    for (int32_t plane : {0, 1})
        for (const auto& p : positions) {
            int32_t row = 0, column = 0, posRow = 0, posColumn = 0;
            LADDERTOMAPPOS(p.code, 4, plane, 3, row, column);
            LADDERTOMAPBYPOSITION(p.along, p.across, 4, plane, 3, 0, posRow, posColumn);
            EXPECT_EQ(row, posRow) << p.code << " plane " << plane;
            EXPECT_EQ(column, posColumn) << p.code << " plane " << plane;
        }
}

TEST(MapPointCodes, MirroringByTheRotatedByte)
{
    // (along 1, across 1) of the horizontal cell (1, 1) and the vertical cell
    // (2, 1) after mirroring; bit 0 wins over bits 2 and 3, bit 2 over bit 3.
    struct Case {
        int32_t rotated;
        int32_t hAlong, hAcross, vAlong, vAcross;
    };
    // Bit 2 mirrors the rows and bit 3 the columns in both planes, so they act on across and along
    // in a horizontal cell but on along and across in a vertical one. Bit 0 mirrors both: along
    // becomes 8 - along and across becomes 6 - across.
    const Case cases[] = {
        {0x00, 1, 1, 1, 1}, {0x01, 7, 5, 7, 5}, {0x04, 1, 5, 7, 1},
        {0x08, 7, 1, 1, 5}, {0x0D, 7, 5, 7, 5}, {0x0C, 1, 5, 7, 1},
    };
    for (const Case& c : cases) {
        int32_t row = 0, column = 0;
        LADDERTOMAPBYPOSITION(1, 1, 1, 1, 1, c.rotated, row, column);
        // Across counts against the map rows: across 1 is row 10, and mirrored to across 5 by 0x04
        // it is row 6.
        EXPECT_EQ(row, 8 + 3 - c.hAcross) << c.rotated;
        EXPECT_EQ(column, 3 + c.hAlong) << c.rotated;
        LADDERTOMAPBYPOSITION(1, 1, 2, 0, 1, c.rotated, row, column);
        // A vertical cell of rung 2 hangs from rung 1, so its rows count down from 8; along 7 is
        // row 15.
        EXPECT_EQ(row, 8 + c.vAlong) << c.rotated;
        EXPECT_EQ(column, c.vAcross) << c.rotated;
    }
}

TEST_F(PowerFlowMap, ArraysTakeTheirExtentFromRungUsage)
{
    int32_t rows = 0, columns = 0;
    GETFLOWMAPTESTUBOUNDS(rows, columns);
    // Rows are 8 * 2 + 2 and columns 8 * 3 + 2.
    EXPECT_EQ(rows, 18);
    EXPECT_EQ(columns, 26);
    EXPECT_EQ(flowMap().lastRow(), 18);
    EXPECT_EQ(flowMapTestModified().lastColumn(), 26);

    ERASEFLOWMAPARRAY();
    ERASEFLOWMAPTESTARRAY();
    // An erased map reports an extent of 1, unlike the map of an empty diagram, which reports -1.
    EXPECT_EQ(GETFLOWMAPTESTSARRAYMAXY(), 1);
    EXPECT_EQ(GETFLOWMAPTESTSARRAYMAXX(), 1);
    EXPECT_EQ(flowMap().first(), 0);
}

TEST_F(PowerFlowMap, ResetZeroesEveryPointAndKeepsItsStorage)
{
    SETFLOWMAPFLAG(18, 26, 1);
    SETFLOWMAPTESTS(5, 7, -1);
    FLOWMAPPOWERPOINTS(0); // resets the masks anew
    EXPECT_EQ(GETFLOWMAPTESTVALUE(5, 7), 0.0);
    // The address of the first point is kept to show that a reset to the same size clears in
    // place.
    const int64_t* masks = flowMapTest().at({1, 1});
    SETFLOWMAPTESTS(18, 26, 3);
    RESETFLOWMAPTESTARRAY();
    EXPECT_EQ(flowMapTest().at({1, 1}), masks) << "same size, same storage";
    EXPECT_EQ(GETFLOWMAPTESTVALUE(18, 26), 0.0);
    RESETFLOWMAPARRAY();
    EXPECT_EQ(GETFLOWMAPFLAGVALUE(18, 26), 0);

    ERASEFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTARRAY();
    EXPECT_EQ(GETFLOWMAPTESTVALUE(18, 26), 0.0) << "a map grown again from its erased form is zeroed";
}

TEST_F(PowerFlowMap, EmptyDiagramLeavesArraysWithoutPoints)
{
    *rungUsageTable().at(0) = {0, 0, 0, 0, -1, -1};
    RESETFLOWMAPARRAY();
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    EXPECT_EQ(GETFLOWMAPTESTSARRAYMAXY(), -1);
    EXPECT_EQ(GETFLOWMAPTESTSARRAYMAXX(), -1);
    EXPECT_EQ(flowMap().lastRow(), -1);
    // None of these calls has a point to work on; they must return without touching storage, and
    // the reads below must give zero.
    SETFLOWMAPFLAG(1, 1, 1);
    FLOWPOWERINMAP(3, 1, 1);
    RESETPOWERINMAP(3, 1, 1);
    SYNCHRONIZEFLOWMAPTESTS();
    COPYFLOWMAPTESTID(3, 0);
    EXPECT_EQ(GETFLOWMAPFLAGVALUE(1, 1), 0);
    EXPECT_EQ(GETFLOWMAPTESTVALUE(1, 1), 0.0);
}

TEST_F(PowerFlowMap, SinglePointsAreBoundsChecked)
{
    // The last point of the map is still inside; the value is wider than the byte that holds it.
    SETFLOWMAPFLAG(18, 26, 0x1FF);
    EXPECT_EQ(GETFLOWMAPFLAGVALUE(18, 26), 255);
    SETFLOWMAPTESTS(5, 7, -1); // widened with its sign
    EXPECT_EQ(GETFLOWMAPTESTVALUE(5, 7), -1.0);
    EXPECT_EQ(mask({5, 7}), -1);

    // One step beyond each of the four edges, then a point negative in both directions.
    const MapPoint outside[] = {{0, 1}, {1, 0}, {19, 1}, {1, 27}, {-5, -5}};
    for (const MapPoint& p : outside) {
        SETFLOWMAPFLAG(p.row, p.column, 1);
        SETFLOWMAPTESTS(p.row, p.column, 1);
        EXPECT_EQ(GETFLOWMAPFLAGVALUE(p.row, p.column), 0);
        EXPECT_EQ(GETFLOWMAPTESTVALUE(p.row, p.column), 0.0);
        // Nothing is checked after these two calls; they only have to return for a start point
        // outside the map.
        FLOWPOWERINMAP(1, p.row, p.column);
        ERASEPOWERINMAP(-1, p.row, p.column);
    }
}

TEST_F(PowerFlowMap, FloodFollowsTheRungThroughAClosedContact)
{
    for (CellAddress cell : {kWireCellPlace, kContact, kCoil}) layCell(cell);
    flood(5, centre(kWireCellPlace));

    // Row 8 from the junction J(1, 1) at column 3 to the map's last column.
    for (int32_t c = 1; c <= 26; ++c) EXPECT_EQ(hasBit({8, c}, 5), c >= 3) << c;
    // The rows beside the line have no conductor, so the flood must not widen.
    for (int32_t r : {7, 9}) EXPECT_EQ(mask({r, 10}), 0);
    EXPECT_EQ(lastFlowBit(mask(centre(kCoil))), 5);
}

TEST_F(PowerFlowMap, OpenContactStopsTheFlood)
{
    for (CellAddress cell : {kWireCellPlace, kContact, kCoil}) layCell(cell);
    openSymbol(kContact);
    flood(5, centre(kWireCellPlace));
    // The contact starts at column 11 and its symbol opens column 14, so 13 is the last point
    // reached.
    for (int32_t c = 3; c <= 26; ++c) EXPECT_EQ(hasBit({8, c}, 5), c <= 13) << c;

    // A start point without conductor does nothing, even beside a live point.
    flood(6, {8, 14});
    // Only bit 5 is present, so the flood of bit 6 did not jump from its dead start point to the
    // live neighbour.
    EXPECT_EQ(mask({8, 13}), int64_t{1} << 5);
    EXPECT_EQ(mask({8, 14}), 0);
}

TEST_F(PowerFlowMap, FloodBranchesDownAVerticalCell)
{
    for (CellAddress cell : {kWireCellPlace, kContact, kCoil, CellAddress{2, 1, 1}}) layCell(cell);
    layCell({2, 0, 1}); // from J(1, 1) down to J(2, 1)
    openSymbol(kContact);
    // The open contact cuts the coil's side off at column 17, so bit 9 cannot reach the branch at
    // column 3.
    flood(9, centre(kCoil));
    EXPECT_FALSE(hasBit({12, 3}, 9));
    flood(2, centre(kWireCellPlace));
    // The vertical cell runs from row 8 to row 16 in column 3, both junctions included.
    for (int32_t r = 8; r <= 16; ++r) EXPECT_TRUE(hasBit({r, 3}, 2)) << r;
    EXPECT_TRUE(hasBit(centre({2, 1, 1}), 2));
    EXPECT_FALSE(hasBit(centre(kCoil), 2));
}

TEST_F(PowerFlowMap, FloodIsANoOpOnAFloodedRegion)
{
    for (CellAddress cell : {kWireCellPlace, kContact, kCoil}) layCell(cell);
    flood(4, centre(kWireCellPlace));
    const std::vector<int64_t> before = allMasks();
    // The start point already carries bit 4, so starting from the other end must change nothing.
    flood(4, centre(kCoil));
    EXPECT_EQ(allMasks(), before);
}

TEST_F(PowerFlowMap, CrossoverPassesStraightThrough)
{
    // The rung-1 line crosses the vertical line of column 2 at J(1, 2).
    layLine({8, 3}, {8, 26});
    layLine({1, 11}, {18, 11});
    // Replaces the conductor that both lines laid at their common point; otherwise the flood would
    // turn into the other line there.
    setByte({8, 11}, kCrossoverPoint);

    flood(7, {8, 3});
    // The walk continues on the opposite side of the crossover, but the crossover point itself
    // takes no bit.
    for (int32_t c = 3; c <= 26; ++c) EXPECT_EQ(hasBit({8, c}, 7), c != 11) << c;
    for (int32_t r = 1; r <= 18; ++r) EXPECT_FALSE(hasBit({r, 11}, 7)) << r;

    flood(8, {1, 11});
    for (int32_t r = 1; r <= 18; ++r) EXPECT_EQ(hasBit({r, 11}, 8), r != 8) << r;
    EXPECT_FALSE(hasBit({8, 10}, 8));
}

TEST_F(PowerFlowMap, CrossoverOnTheMapEdgeEndsTheWalk)
{
    layLine({8, 20}, {8, 26});
    // Going straight on from here would lead to column 27, outside the map, so the walk has to
    // end.
    setByte({8, 26}, kCrossoverPoint);
    layLine({1, 26}, {7, 26});
    flood(1, {8, 20});
    EXPECT_TRUE(hasBit({8, 25}, 1));
    EXPECT_EQ(mask({8, 26}), 0);
    // The conductor directly above the crossover stays dead, because a walk that arrives along the
    // row may not turn.
    EXPECT_EQ(mask({7, 26}), 0);
}

TEST_F(PowerFlowMap, FloodOfALoopEndsWithEveryPointMarkedOnce)
{
    layLine({8, 3}, {8, 19});
    layLine({16, 3}, {16, 19});
    layLine({8, 3}, {16, 3});
    layLine({8, 19}, {16, 19});
    // Starting in the middle of the left side sends the flood both ways round; it ends because
    // marked points are not entered again. Bit 60 is the highest source bit.
    flood(60, {12, 3});
    for (int32_t r = 1; r <= 18; ++r)
        for (int32_t c = 1; c <= 26; ++c) {
            const bool onRow = (r == 8 || r == 16) && c >= 3 && c <= 19;
            const bool onColumn = (c == 3 || c == 19) && r >= 8 && r <= 16;
            const bool onLoop = onRow || onColumn;
            EXPECT_EQ(mask({r, c}), onLoop ? int64_t{1} << 60 : 0) << r << "," << c;
        }
}

TEST_F(PowerFlowMap, FloodReachesTheMapEdgesWithoutLeavingTheMap)
{
    // A frame along all four edges and one line across the middle.
    layLine({1, 1}, {1, 26});
    layLine({18, 1}, {18, 26});
    layLine({1, 1}, {18, 1});
    layLine({1, 26}, {18, 26});
    layLine({9, 1}, {9, 26});
    flood(3, {9, 12});
    for (MapPoint p : {MapPoint{1, 1}, MapPoint{1, 26}, MapPoint{18, 1}, MapPoint{18, 26}}) EXPECT_TRUE(hasBit(p, 3));
}

TEST_F(PowerFlowMap, FloodOfALargeSolidAreaNeedsNoRecursion)
{
    makeMap(60, 60);
    // Opposite corners fill the whole 482 by 482 map, 232,324 points, a depth that one recursive
    // call per point could not be relied on to survive.
    layLine({1, 1}, {482, 482});
    flood(2, {241, 241});
    // Bit 2 alone is the value 4. The assertion stops at the first wrong point instead of
    // reporting each one.
    for (int64_t m : allMasks()) ASSERT_EQ(m, 4);
}

TEST_F(PowerFlowMap, BitsOutsideTheMaskDoNothing)
{
    layLine({8, 3}, {8, 26});
    // Bit 0 is set at the start point so that a shift count wrapped modulo 64 shows up: erasing
    // bit 64 would then clear bit 0, and copying bit 64 to bit 1 would turn the mask 1 into 3.
    SETFLOWMAPTESTS(8, 5, 1);
    const std::vector<int64_t> before = allMasks();
    for (int32_t bit : {64, 65, 1000, -1, -64}) flood(bit, {8, 5});
    for (int32_t bit : {64, 100}) {
        ERASEPOWERINMAP(bit, 8, 5);
        RESETPOWERINMAP(bit, 8, 5);
    }
    // For a reset, -1 is just an invalid bit; only the erase takes it as the whole mask.
    RESETPOWERINMAP(-1, 8, 5);
    COPYFLOWMAPTESTID(0, 64);
    COPYFLOWMAPTESTID(64, 1);
    COPYFLOWMAPTESTID(-1, 1);
    EXPECT_EQ(allMasks(), before);
}

TEST_F(PowerFlowMap, ResetRemovesTheBitFromItsRegionOnly)
{
    for (CellAddress cell : {kWireCellPlace, kContact, kCoil}) layCell(cell);
    layLine({16, 3}, {16, 26}); // rung 2, not joined to rung 1
    flood(11, centre(kWireCellPlace));
    flood(11, {16, 10});
    flood(12, centre(kWireCellPlace));

    // Opening the contact afterwards does not cut the region of the bit.
    openSymbol(kContact);
    // The reset follows the points that carry the bit, not the conductors, so it crosses the
    // opened columns 14..16 and clears the far side too. Rung 2 keeps bit 11 because no marked
    // point joins it.
    RESETPOWERINMAP(11, 8, 3);
    for (int32_t c = 3; c <= 26; ++c) {
        EXPECT_FALSE(hasBit({8, c}, 11)) << c;
        EXPECT_TRUE(hasBit({8, c}, 12)) << c;
        EXPECT_TRUE(hasBit({16, c}, 11)) << c;
    }

    // A start point without the bit changes nothing.
    const std::vector<int64_t> before = allMasks();
    RESETPOWERINMAP(11, 8, 3);
    RESETPOWERINMAP(13, 16, 10);
    EXPECT_EQ(allMasks(), before);
}

TEST_F(PowerFlowMap, EraseWholeMasksStopsAtZeroMasks)
{
    layLine({8, 3}, {8, 26});
    // The masks hold bits 1, 2 and 9, with a gap at column 11.
    for (int32_t c = 3; c <= 20; ++c) SETFLOWMAPTESTS(8, c, c == 11 ? 0 : 0x206);
    ERASEPOWERINMAP(-1, 8, 5);
    // The erase starts at column 5 and spreads over nonzero masks, clearing 3..10; the zero at
    // column 11 stops it although the conductor goes on, so 12..20 keep their value.
    for (int32_t c = 3; c <= 20; ++c) EXPECT_EQ(mask({8, c}), c <= 10 ? 0 : c == 11 ? 0 : 0x206) << c;
}

TEST_F(PowerFlowMap, EraseOneBitKeepsTheOthers)
{
    layLine({8, 3}, {8, 26});
    flood(1, {8, 3});
    flood(9, {8, 3});
    // Starts inside the line, so the bit has to be removed in both directions.
    ERASEPOWERINMAP(1, 8, 20);
    for (int32_t c = 3; c <= 26; ++c) EXPECT_EQ(mask({8, c}), int64_t{1} << 9) << c;
}

TEST_F(PowerFlowMap, CopyAndSynchroniseMasks)
{
    SETFLOWMAPTESTS(2, 2, 0x08);
    SETFLOWMAPTESTS(3, 3, 0x01);
    SETFLOWMAPTESTS(4, 4, 0x09);
    // Bit 0 is overwritten with the state of bit 3, not merged with it: 0x08 becomes 0x09, while
    // 0x01 loses its bit and becomes 0.
    COPYFLOWMAPTESTID(3, 0);
    EXPECT_EQ(mask({2, 2}), 0x09);
    EXPECT_EQ(mask({3, 3}), 0x00);
    EXPECT_EQ(mask({4, 4}), 0x09);

    SYNCHRONIZEFLOWMAPTESTS();
    EXPECT_EQ(flowMapTestModified().valueAt({2, 2}), 0x09);
    EXPECT_EQ(flowMapTestModified().valueAt({4, 4}), 0x09);
    EXPECT_EQ(flowMapTestModified().valueAt({18, 26}), 0);
}

TEST_F(PowerFlowMap, ConnectionPointMasksOfACell)
{
    // Filled with ones so that the zeros below prove that the call writes all six entries.
    int64_t masks[6] = {1, 1, 1, 1, 1, 1};
    GETPOWERFLOWFLAGS(1, 1, 2, masks);
    for (int64_t m : masks) EXPECT_EQ(m, 0);

    // Extra lines at start across 1 and end across 5, both side lines.
    PackedCell& cell = *ladderCell(kContact);
    setCellValue(cell, cellfield::kShortBits, 0x41);
    setCellValue(cell, cellfield::kLTLine, 1);
    setCellValue(cell, cellfield::kRBLine, 1);
    // The codes stand in the order of the result entries: the four extra-line points first, then
    // the left and the right side point. Entry i gets the mask 1 << (i + 1), so a mixed-up entry
    // is recognisable.
    const int32_t codes[] = {14, 15, 16, 17, 12, 13};
    for (int32_t i = 0; i < 6; ++i) {
        int32_t row = 0, column = 0;
        LADDERTOMAPPOS(codes[i], 1, 1, 2, row, column);
        SETFLOWMAPTESTS(row, column, 1 << (i + 1));
    }
    GETPOWERFLOWFLAGS(1, 1, 2, masks);
    EXPECT_EQ(masks[0], 0x02);
    // The map holds 0x04 and 0x08 at these two points, but the cell has no line there, so the
    // entries are zero.
    EXPECT_EQ(masks[1], 0);
    EXPECT_EQ(masks[2], 0);
    EXPECT_EQ(masks[3], 0x10);
    EXPECT_EQ(masks[4], 0x20);
    EXPECT_EQ(masks[5], 0x40);

    // Where the side point is a crossover, the point next to the junction counts.
    int32_t row = 0, column = 0;
    // The side point is (8, 13) and keeps its mask 0x20; the point read in its place is (8, 12),
    // which gets 0x80.
    LADDERTOMAPPOS(12, 1, 1, 2, row, column);
    SETFLOWMAPFLAG(row, column, kCrossoverPoint);
    LADDERTOMAPPOS(7, 1, 1, 2, row, column);
    SETFLOWMAPTESTS(row, column, 0x80);
    GETPOWERFLOWFLAGS(1, 1, 2, masks);
    EXPECT_EQ(masks[4], 0x80);

    // The array still holds the results of the previous call, so zeros show that a missing cell
    // clears it.
    GETPOWERFLOWFLAGS(9, 1, 2, masks); // outside the cell table
    for (int64_t m : masks) EXPECT_EQ(m, 0);
}

TEST(SourceMasks, LastFlowBit)
{
    // Only bits 1..60 count as sources. The result 0 means that none is set, so bit 0 alone and
    // bits 61..63 alone both give 0, and a full mask gives 60.
    const struct {
        uint64_t mask;
        int32_t bit;
    } cases[] = {
        {0, 0}, {1, 0}, {uint64_t{7} << 61, 0}, {(1u << 3) | (1u << 17), 17}, {uint64_t{1} << 60, 60},
        {~uint64_t{0}, 60}, {2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lastFlowBit(static_cast<int64_t>(c.mask)), c.bit) << c.mask;
        // The same mask passed as its low and high 32-bit halves; bit 60 is bit 28 of the high
        // half.
        EXPECT_EQ(GETLASTFLOWBIT(static_cast<int32_t>(c.mask & 0xFFFFFFFFu), static_cast<int32_t>(c.mask >> 32)),
                  c.bit)
            << c.mask;
    }
}

TEST(SourceMasks, CompareSourceMasks)
{
    // The result is 1 if the masks share a source bit, -1 if both are entirely zero and 0
    // otherwise. Masks of 6 and 4 share bit 2 and give 1; two masks of 1 give 0, not -1, because
    // they are not zero even though they hold no source.
    const struct {
        uint64_t a, b;
        int32_t result;
    } cases[] = {
        {0, 0, -1},
        {0, 4, 0},
        {4, 0, 0},
        {uint64_t{1} << 40, (uint64_t{1} << 40) | 2, 1},
        {6, 4, 1},
        {1, 1, 0},                               // bit 0 is no source
        {uint64_t{1} << 62, uint64_t{1} << 62, 0}, // nor are bits above 60
        {2, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compareSourceMasks(static_cast<int64_t>(c.a), static_cast<int64_t>(c.b)), c.result)
            << c.a << " " << c.b;
}
