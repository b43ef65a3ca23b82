/*
 * Tests how sets of power points are placed on the ladder diagram, converted between types and
 * deleted, together with the searches for empty cells that placement relies on. Each set takes
 * four consecutive records whatever its type, and its active records point at diagram cells, so
 * most tests check both the records and the cells. Results come back as codes: 0 for success, 1
 * when the cells cannot be had and 2 when the limit is reached. The shared fixture supplies the
 * diagram and collects the messages that would be shown.
 */
#include "engine/model/power_point_sets.h"

#include "engine/model/configuration.h"
#include "engine/model/texts_and_fonts.h"
#include "tests/engine/model/circuit_editing_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace rw16;
using namespace circuit_editing;

namespace {

using PowerPointSets = CircuitEditing;
using Cells = std::vector<CellAddress>;

const ShownMessage kNoRoom{"There are not enough empty cells for placement of the power points. Be sure there are "
                           "enough empty cells in the diagram for the type of power points that you are trying to add.",
                           "The Relaywright", 48};
const ShownMessage kFifteen{"The total number of power points and transformers combined cannot exceed fifteen.",
                            "The Relaywright", 48};
const ShownMessage kNoCellToConvert{"An empty cell is needed for placement of the additional power point. Make sure "
                                    "an empty cell is available before converting it.",
                                    "The Relaywright", 48};

// Lets the engine choose the cells, searching from the given start, and draws lines. The reported
// rung and column are dropped, so tests that need them call SETPOWERPOINTS themselves. With show 0
// a failure comes back as a code without a message.
int32_t addSet(int32_t type, int32_t startRung = 1, int32_t startColumn = 1, int32_t show = 1)
{
    int32_t rung = 0, column = 0;
    return SETPOWERPOINTS(type, 3, startRung, startColumn, nullptr, show, 1, rung, column);
}

// Direction 1 looks for neighbours along a rung, 0 for neighbours down a column. The engine fills
// three parallel arrays, each of which must have room for count values; a return of 0 means no run
// was found and becomes nullopt.
std::optional<Cells> contiguous(int32_t count, int32_t direction, int32_t rung, int32_t column)
{
    std::vector<int32_t> rungs(static_cast<size_t>(count)), planes(rungs), columns(rungs);
    if (GETEMPTYCONTINGENTCELLS(count, direction, rung, column, rungs.data(), planes.data(), columns.data()) == 0)
        return std::nullopt;
    Cells cells;
    for (size_t i = 0; i < rungs.size(); ++i) cells.push_back({rungs[i], planes[i], columns[i]});
    return cells;
}

// The engine writes four triples of rung, plane and column. Filling with -7 first exposes a slot
// it leaves unwritten, since unused terminals must read as zeros.
Cells positionsOfSet(int32_t set)
{
    std::array<int32_t, 12> out{};
    out.fill(-7);
    GETPOWERPOINTCELLPOSITIONS(set, out.data());
    Cells cells;
    for (size_t t = 0; t < 4; ++t) cells.push_back({out[3 * t], out[3 * t + 1], out[3 * t + 2]});
    return cells;
}

} // namespace

TEST_F(PowerPointSets, FirstSetOnAnEmptyDiagramLiesAlongTheStartRung)
{
    int32_t rung = 0, column = 0;
    ASSERT_EQ(SETPOWERPOINTS(1, 3, 2, 4, nullptr, 1, 1, rung, column), 0);
    EXPECT_EQ(rung, 2);
    EXPECT_EQ(column, 4);
    // A two-point set still takes four records. Terminals 3 and 4 exist but are inactive, which
    // lets a later conversion to a larger type activate them in place.
    EXPECT_EQ(GETUBPOWERPOINT(), 4);
    EXPECT_EQ(positionsOfSet(1), (Cells{{2, 0, 4}, {2, 0, 5}, {0, 0, 0}, {0, 0, 0}}));
    const std::array<int32_t, 4> colours{qbColor(12), qbColor(11), qbColor(12), 0};
    for (int32_t t = 1; t <= 4; ++t) {
        const rw::POWERPOINT p = powerPoint(t);
        EXPECT_EQ(p.PowerType, 1);
        EXPECT_EQ(p.SetNumber, 1);
        EXPECT_EQ(p.TerminalNumber, t);
        EXPECT_EQ(p.PointCount, 2);
        EXPECT_EQ(p.RecordIndex, t);
        EXPECT_EQ(p.DisplayId, 1);
        EXPECT_EQ(p.Active, t <= 2 ? 1 : 0);
        EXPECT_EQ(p.FlowColour, colours[static_cast<size_t>(t - 1)]) << t;
    }
    rw::LADINDEX cell{};
    GETLADINDEX(2, 0, 5, cell);
    EXPECT_EQ(cell.SymbolCode, 1);
    EXPECT_EQ(cell.Enabled, 1);
    EXPECT_EQ(cell.Rotated, 2);
    EXPECT_EQ(cell.LineCode, 1);
    EXPECT_EQ(cell.WireStyle5, 3);
    EXPECT_EQ(cell.WireStyle6, 3);
    EXPECT_EQ(cell.LTLine & 1, 1);
    EXPECT_EQ(cell.RBLine & 1, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(GETNEXTPOWERPOINTDISPLAYID(), 2);
}

TEST_F(PowerPointSets, FifteenSetsAtMostWithTheMessageOnlyWhenAsked)
{
    // All sets ask for the same start, so the search has to move on for each. Fifteen sets make 15
    // * 4 = 60 records.
    for (int32_t i = 1; i <= 15; ++i) ASSERT_EQ(addSet(1), 0) << i;
    EXPECT_EQ(GETUBPOWERPOINT(), 60);
    EXPECT_EQ(addSet(1, 1, 1, 0), 2);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(addSet(3), 2);
    EXPECT_EQ(messages, std::vector<ShownMessage>{kFifteen});
    EXPECT_EQ(GETUBPOWERPOINT(), 60);
    // Counts occupied cells over 6 rungs, 2 planes and 6 columns. Exactly 15 * 2 = 30 shows that
    // no two sets share a cell and that the refused calls placed nothing.
    int32_t used = 0;
    for (int32_t r = 1; r <= 6; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= 6; ++c) used += symbolCodeAt(r, p, c) != 0;
    EXPECT_EQ(used, 30);
}

TEST_F(PowerPointSets, NoRoomLeavesTheDiagramAlone)
{
    fillAllBut({{3, 1, 2}, {5, 0, 6}});
    // Type 2 needs three cells and two are free, so the call must fail without adding records.
    EXPECT_EQ(addSet(2), 1);
    EXPECT_EQ(messages, std::vector<ShownMessage>{kNoRoom});
    EXPECT_EQ(GETUBPOWERPOINT(), 0);
    // Two scattered cells are enough for a two-point set.
    EXPECT_EQ(addSet(1), 0);
    EXPECT_EQ(positionsOfSet(1)[0], (CellAddress{3, 1, 2}));
    EXPECT_EQ(positionsOfSet(1)[1], (CellAddress{5, 0, 6}));
}

TEST_F(PowerPointSets, GivenPositionsArePlacedWithoutLines)
{
    // Triples of rung, plane and column, one for each point; the start rung and column are not
    // used to search.
    const std::array<int32_t, 9> positions{4, 1, 2, 4, 1, 3, 5, 0, 1};
    int32_t rung = 0, column = 0;
    ASSERT_EQ(SETPOWERPOINTS(3, 2, -1, 0, positions.data(), 0, 0, rung, column), 0);
    EXPECT_EQ(positionsOfSet(1), (Cells{{4, 1, 2}, {4, 1, 3}, {5, 0, 1}, {0, 0, 0}}));
    rw::LADINDEX cell{};
    GETLADINDEX(5, 0, 1, cell);
    EXPECT_EQ(cell.SymbolCode, 1);
    EXPECT_EQ(cell.LTLine, 0);
    // A position outside the diagram is refused.
    const std::array<int32_t, 6> outside{1, 0, 1, 99, 0, 1};
    // The second triple has rung 99. The set is refused as a whole, so the record count stays at
    // 4.
    EXPECT_EQ(SETPOWERPOINTS(1, 2, -1, 0, outside.data(), 0, 0, rung, column), 1);
    EXPECT_EQ(GETUBPOWERPOINT(), 4);
}

TEST_F(PowerPointSets, ContiguousFinderPassesWithTheStartClamped)
{
    occupy(1, 0, 2);
    occupy(3, 1, 4);
    struct Case {
        int32_t count, direction, rung, column;
        std::optional<Cells> expected;
    };
    // Along a rung, plane 0 is tried across its columns before plane 1: cell 2 is taken, so the
    // first pair is columns 3 and 4. Down a column, plane 1 comes first: in column 4 its rung 3 is
    // taken, so three cells fit from rung 4, although plane 0 is free higher up. Seven cells fit
    // in no direction, and a count of 0 finds nothing.
    const Case cases[] = {
        {2, 1, 1, 1, Cells{{1, 0, 3}, {1, 0, 4}}},
        {3, 0, 1, 4, Cells{{4, 1, 4}, {5, 1, 4}, {6, 1, 4}}},
        // Pass 2 starts from rung 1 with windows ending at the start column.
        {2, 1, 6, 6, Cells{{1, 0, 3}, {1, 0, 4}}},
        // Starts far outside the diagram are clamped in both passes.
        {2, 1, 99, 99, Cells{{1, 0, 3}, {1, 0, 4}}},
        {2, 0, 500, -20, Cells{{1, 1, 1}, {2, 1, 1}}},
        {2, 1, -3, 0, Cells{{1, 0, 3}, {1, 0, 4}}},
        {7, 1, 1, 1, std::nullopt},
        {0, 1, 1, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contiguous(c.count, c.direction, c.rung, c.column), c.expected)
            << c.count << " " << c.direction << " " << c.rung << " " << c.column;
}

TEST_F(PowerPointSets, ContiguousFinderNeverTriesCellsBehindTheStart)
{
    // Only rung 1 right of the start column and rung 4 left of it are free.
    fillAllBut({{1, 0, 5}, {1, 0, 6}, {4, 0, 1}, {4, 0, 2}});
    // Starting at rung 3, column 4, pass 1 skips rung 4's pair because it lies left of the start,
    // and pass 2 skips rung 1's pair because it ends right of it. The search therefore fails with
    // two pairs free.
    EXPECT_EQ(contiguous(2, 1, 3, 4), std::nullopt);
    EXPECT_EQ(contiguous(2, 1, 1, 4), (Cells{{1, 0, 5}, {1, 0, 6}}));
    // Pass 1 begins at column 2 and cannot use column 1; pass 2 accepts the pair because it ends
    // at the start column.
    EXPECT_EQ(contiguous(2, 1, 4, 2), (Cells{{4, 0, 1}, {4, 0, 2}}));
}

TEST_F(PowerPointSets, AnyEmptyCellsAndNextEmptyCellOrder)
{
    fillAllBut({{2, 1, 5}, {2, 0, 6}, {4, 0, 1}, {6, 1, 6}});
    std::array<int32_t, 3> rungs{}, planes{}, columns{};
    // Cells come in order of rung, then plane, then column, so column 6 on plane 0 precedes column
    // 5 on plane 1. Success is -1, not 1.
    ASSERT_EQ(GETANYEMPTYCELLS(3, rungs.data(), planes.data(), columns.data()), -1);
    EXPECT_EQ(rungs, (std::array<int32_t, 3>{2, 2, 4}));
    EXPECT_EQ(planes, (std::array<int32_t, 3>{0, 1, 0}));
    EXPECT_EQ(columns, (std::array<int32_t, 3>{6, 5, 1}));
    std::array<int32_t, 5> more{};
    // Four cells are free, so asking for five fails. One buffer serves all three outputs because
    // its contents are not looked at.
    EXPECT_EQ(GETANYEMPTYCELLS(5, more.data(), more.data(), more.data()), 0);

    // The last argument is the symbol code, and 0 empties the cell. Both planes of rung 2, column
    // 5 are now free, which the plane cases below need.
    occupy(2, 1, 5, 0);
    occupy(2, 0, 5, 0);
    struct Case {
        int32_t rung, plane, column;
        std::optional<CellAddress> expected;
    };
    // Columns left of the start are skipped on the lower rungs too: from rung 3, column 4 the free
    // cell at rung 4, column 1 is passed over and rung 6 is found.
    const Case cases[] = {
        {2, 0, 5, CellAddress{2, 0, 5}},
        {2, 1, 5, CellAddress{2, 1, 5}}, // plane 1 skips plane 0 of the first cell only
        {2, 0, 6, CellAddress{2, 0, 6}},
        {5, 0, 2, CellAddress{6, 1, 6}},
        {6, 1, 6, CellAddress{6, 1, 6}},
        {99, 0, 99, CellAddress{6, 1, 6}},
        {5, 0, 1, CellAddress{6, 1, 6}},
        {3, 0, 4, CellAddress{6, 1, 6}},
        {-4, 0, -4, CellAddress{2, 0, 5}},
    };
    for (const Case& c : cases) {
        int32_t r = 0, p = 0, col = 0;
        const int32_t found = GETNEXTEMPTYCELL(c.rung, c.plane, c.column, r, p, col);
        EXPECT_EQ(found == -1 ? std::optional<CellAddress>(CellAddress{r, p, col}) : std::nullopt, c.expected)
            << c.rung << " " << c.plane << " " << c.column;
    }
    // Pass 2 runs from the top to one rung and column past the start.
    occupy(6, 1, 6);
    int32_t r = 0, p = 0, col = 0;
    ASSERT_EQ(GETNEXTEMPTYCELL(3, 0, 6, r, p, col), -1);
    EXPECT_EQ((CellAddress{r, p, col}), (CellAddress{2, 0, 5}));
    occupy(2, 0, 5);
    occupy(2, 1, 5);
    occupy(2, 0, 6);
    ASSERT_EQ(GETNEXTEMPTYCELL(3, 0, 2, r, p, col), -1); // rungs 1..4, columns 1..3
    EXPECT_EQ((CellAddress{r, p, col}), (CellAddress{4, 0, 1}));
    occupy(4, 0, 1);
    // The diagram is now full, so both passes fail and the result is 0.
    EXPECT_EQ(GETNEXTEMPTYCELL(1, 0, 1, r, p, col), 0);
}

TEST_F(PowerPointSets, TwoWireToFourWireNeedsTwoCellsAndRollsBack)
{
    ASSERT_EQ(addSet(1, 3, 1), 0); // (3,0,1) and (3,0,2)
    // This overwrites the set's own two cells as well, so the next two lines write back symbol
    // code 1, the code of a placed power point.
    fillAllBut({{3, 0, 3}});
    occupy(3, 0, 1, 1);
    occupy(3, 0, 2, 1);
    // Going from two to four points needs two cells and one is free. The conversion must leave
    // that cell empty and the records unchanged, with no half-finished set.
    CONVERTPOWERPOINTTYPE(1, 1, 7);
    EXPECT_EQ(messages, std::vector<ShownMessage>{kNoCellToConvert});
    EXPECT_EQ(symbolCodeAt(3, 0, 3), 0);
    EXPECT_EQ(powerPoint(1).PowerType, 1);
    EXPECT_EQ(powerPoint(3).Active, 0);

    occupy(3, 0, 4, 0);
    CONVERTPOWERPOINTTYPE(1, 1, 7);
    // Still the one message from the failed attempt; success adds none.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(positionsOfSet(1), (Cells{{3, 0, 1}, {3, 0, 2}, {3, 0, 3}, {3, 0, 4}}));
    const std::array<int32_t, 4> colours{qbColor(9), qbColor(9), qbColor(9), qbColor(10)};
    for (int32_t t = 1; t <= 4; ++t) {
        EXPECT_EQ(powerPoint(t).PowerType, 7);
        EXPECT_EQ(powerPoint(t).PointCount, 4);
        EXPECT_EQ(powerPoint(t).FlowColour, colours[static_cast<size_t>(t - 1)]);
    }
    EXPECT_EQ(symbolCodeAt(3, 0, 4), 1);
}

TEST_F(PowerPointSets, FourWireToThreeWireAndTwoWireEraseTheDroppedCells)
{
    ASSERT_EQ(addSet(7, 2, 1), 0); // (2,0,1)..(2,0,4)
    SIZEDESCRIPTIONTEXTARRAY(2);
    SETDESCRIPTIONTEXT(1, "keep");
    SETDESCRIPTIONTEXT(2, "fourth");
    SETLADINDEXDESCRIPTIONPTR(2, 0, 1, 1);
    SETLADINDEXDESCRIPTIONPTR(2, 0, 4, 2);
    // Dropping to three points erases terminal 4's cell and removes its description, so the text
    // table shrinks from 2 to 1 while the text of the first cell stays.
    CONVERTPOWERPOINTTYPE(1, 7, 2);
    EXPECT_EQ(symbolCodeAt(2, 0, 4), 0);
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 1);
    EXPECT_EQ(positionsOfSet(1), (Cells{{2, 0, 1}, {2, 0, 2}, {2, 0, 3}, {0, 0, 0}}));
    EXPECT_EQ(powerPoint(3).FlowColour, qbColor(12));
    // The point count is kept on all four records, including the unused fourth.
    EXPECT_EQ(powerPoint(4).PointCount, 3);

    CONVERTPOWERPOINTTYPE(1, 2, 1);
    EXPECT_EQ(symbolCodeAt(2, 0, 3), 0);
    EXPECT_EQ(positionsOfSet(1), (Cells{{2, 0, 1}, {2, 0, 2}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(powerPoint(1).PowerType, 1);
    EXPECT_TRUE(messages.empty());
    SIZEDESCRIPTIONTEXTARRAY(0);
}

TEST_F(PowerPointSets, DeletingASetMovesTheLaterSetsAndTransformersDown)
{
    ASSERT_EQ(addSet(1, 1, 1), 0);
    ASSERT_EQ(addSet(1, 2, 1), 0);
    ASSERT_EQ(addSet(2, 3, 1), 0);
    // Transformers whose sets lie at records 5 and 9.
    SIZEXFMRARRAY(2);
    rw::XFMR x{};
    x.FirstPowerPoint = 5;
    ACCESSXFMRSTRUCTURE(1, x, 1);
    x.FirstPowerPoint = 9;
    ACCESSXFMRSTRUCTURE(2, x, 1);

    // Set 3 moves from records 9 to 12 down to 5 to 8. The second argument 1 also renumbers
    // display numbers, so its 3 becomes 2.
    DELETEPOWERPOINTSET(2, 1);
    EXPECT_EQ(GETUBPOWERPOINT(), 8);
    EXPECT_EQ(symbolCodeAt(2, 0, 1), 0);
    EXPECT_EQ(symbolCodeAt(2, 0, 2), 0);
    for (int32_t t = 1; t <= 4; ++t) {
        const rw::POWERPOINT p = powerPoint(4 + t);
        EXPECT_EQ(p.SetNumber, 2);
        EXPECT_EQ(p.RecordIndex, 4 + t);
        EXPECT_EQ(p.DisplayId, 2);
        EXPECT_EQ(p.PowerType, 2);
    }
    // A reference behind the deleted records drops by 4, from 9 to 5. The first transformer's 5 is
    // not behind them and stays.
    EXPECT_EQ(transformer(1).FirstPowerPoint, 5);
    EXPECT_EQ(transformer(2).FirstPowerPoint, 5);

    int32_t record = -1, set = -1, terminal = -1;
    // The third terminal of set 2 is record 4 + 3 = 7.
    GETPOWERPOINTNUMBER(3, 0, 3, record, set, terminal);
    EXPECT_EQ((std::array<int32_t, 3>{record, set, terminal}), (std::array<int32_t, 3>{7, 2, 3}));
    // For a cell without a power point the set and terminal become 0 but the record keeps its old
    // 7, so callers must test the set and not the record.
    GETPOWERPOINTNUMBER(2, 0, 1, record, set, terminal);
    EXPECT_EQ((std::array<int32_t, 3>{record, set, terminal}), (std::array<int32_t, 3>{7, 0, 0}));

    // With 0 the remaining set keeps display number 2 although it is now the first, and the next
    // free number follows from that, giving 3.
    DELETEPOWERPOINTSET(1, 0);
    EXPECT_EQ(powerPoint(1).DisplayId, 2);
    EXPECT_EQ(GETNEXTPOWERPOINTDISPLAYID(), 3);
}
