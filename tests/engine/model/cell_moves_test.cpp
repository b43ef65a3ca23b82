/*
 * Checks moving a highlighted block of cells and what has to travel with it: transformers, power
 * points, probes, child records and panel-button entries. A move returns -1 when done and 0 when
 * refused, and a refused move must leave the diagram as it was. The tests set up a diagram, mark a
 * block with a rung and column offset, move it and read back both the old and new places. For
 * lines, joints and crossovers, a plain cell-by-cell move written here gives the expected result
 * for the engine's block move. Two smaller calls are covered as well: the single-symbol move and
 * the test for one symbol shared by a whole block.
 */
#include "engine/model/constants.h"
#include "engine/model/panel_buttons.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "platform/rw16convert/rw16convert.h"
#include "tests/engine/model/circuit_editing_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace rw16;
using namespace circuit_editing;

namespace {

// A block of whole rows of one plane.
rw::HighlightedArea planeBlock(int32_t plane, int32_t firstRung, int32_t firstColumn, int32_t rungs, int32_t columns,
                               int32_t dr = 0, int32_t dc = 0)
{
    rw::HighlightedArea area{};
    area.Present = 1;
    area.FirstRung = firstRung;
    area.FirstColumn = firstColumn;
    area.FirstPlane = plane;
    // Only the chosen plane gets a width, so one row stands for one rung. A block with cells on
    // both planes needs two rows for each rung.
    area.Plane0Cells = plane == 0 ? columns : 0;
    area.Plane1Cells = plane == 1 ? columns : 0;
    area.Rows = rungs;
    area.RungOffset = dr;
    area.ColumnOffset = dc;
    return area;
}

class CellMoves : public CircuitEditing {
protected:
    void TearDown() override
    {
        // Probes are not part of the cells, so the ones a test attached are reset here before the
        // diagram itself is taken down.
        setUpProbesAndJumpers();
        CircuitEditing::TearDown();
    }
};

// Command 2 reads the probe into the variables passed, and command 1 writes it; only the position
// matters to these tests.
std::array<int32_t, 3> probeAt(int32_t probe)
{
    int32_t r = 0, p = 0, c = 0, m = 0, k = 0;
    ACCESSPROBE(2, probe, r, p, c, m, k);
    return {r, p, c};
}

void attachProbe(int32_t probe, int32_t rung, int32_t plane, int32_t column)
{
    int32_t m = 0, k = 3;
    ACCESSPROBE(1, probe, rung, plane, column, m, k);
}

// The label is a fixed field of four characters with no room for an ending zero, so the length
// must be given.
std::string labelText(const char (&label)[4]) { return std::string(label, 4); }

} // namespace

// Every overlapping direction keeps each cell: a 2 x 2 block of distinct
// symbols moved by one rung or column lands whole, the cells it left are
// empty, and the diagram is marked modified.
TEST_F(CellMoves, OverlappingMovesKeepEveryCell)
{
    struct Case {
        int32_t dr, dc;
    };
    // Each offset makes the old and new places overlap. For 1,1 symbol 21 lands on (4, 1, 4),
    // where 24 stood, so 24 must have left first; the opposite directions need the opposite order.
    for (const Case m : {Case{1, 0}, Case{0, 1}, Case{-1, 0}, Case{0, -1}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(m.dr) + "," + std::to_string(m.dc));
        small_diagram::makeDiagram(6, 6);
        occupy(3, 1, 3, 21), occupy(3, 1, 4, 22), occupy(4, 1, 3, 23), occupy(4, 1, 4, 24);
        // Clears the flag, so that a set flag afterwards can only come from the move.
        ACCESSDIAGRAMMODIFIEDFLAG(0);
        ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(planeBlock(1, 3, 3, 2, 2, m.dr, m.dc)), -1);
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1) << "the move marks the diagram modified"; // 2 reads
        EXPECT_EQ(symbolCodeAt(3 + m.dr, 1, 3 + m.dc), 21);
        EXPECT_EQ(symbolCodeAt(3 + m.dr, 1, 4 + m.dc), 22);
        EXPECT_EQ(symbolCodeAt(4 + m.dr, 1, 3 + m.dc), 23);
        EXPECT_EQ(symbolCodeAt(4 + m.dr, 1, 4 + m.dc), 24);
        // Counts the symbols on the whole plane: more than four would mean that an old cell was
        // not emptied, fewer that one was overwritten.
        int32_t codes = 0;
        for (int32_t r = 1; r <= 6; ++r)
            for (int32_t c = 1; c <= 6; ++c) codes += symbolCodeAt(r, 1, c) != 0;
        EXPECT_EQ(codes, 4);
    }
}

TEST_F(CellMoves, PlaneZeroTransformerKeepsTurnLabelsStylesAndColours)
{
    int32_t outRung = 0, outColumn = 0;
    ASSERT_EQ(SETXFMR(5, 1, 4, 2, 1, 2, 0, 1, outRung, outColumn), 0); // cells (2, 0, 2..4)
    // Turns the transformer away from its starting orientation, so that a move which merely set it
    // up afresh would lose the turn.
    ROTATEXFMR(2, 0, 3);
    rw::XFMR x = transformer(1);
    std::memcpy(x.Label1, "P1  ", 4);
    std::memcpy(x.Label7, "S7  ", 4);
    ACCESSXFMRSTRUCTURE(1, x, 1);
    SETPOWERPOINTFLOWCOLOR(x.FirstPowerPoint + 1, 0x123456);
    // Gives the last cell wire styles of its own. A move that rebuilt the transformer's cells
    // without carrying the styles over would lose these two values.
    PackedCell& last = *ladderCell(2, 0, 4);
    last[rw::LadIndexOffset::WireStyle1 + 4] = 7;
    last[rw::LadIndexOffset::WireStyle1 + 5] = 8;
    // Read before the move, because the source cells are empty afterwards.
    const std::array<uint8_t, 2> middleStyles{(*ladderCell(2, 0, 3))[rw::LadIndexOffset::WireStyle1 + 4],
                                              (*ladderCell(2, 0, 3))[rw::LadIndexOffset::WireStyle1 + 5]};

    // Rung 2, columns 2 to 4 go down two and right one, to rung 4, columns 3 to 5. The
    // transformer's own position is its middle cell, so it goes from (2, 0, 3) to (4, 0, 4).
    ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(planeBlock(0, 2, 2, 1, 3, 2, 1)), -1);

    // There must still be one transformer, under the same number; a second record would mean that
    // the old one had been left behind.
    ASSERT_EQ(GETUBXFMR(), 1);
    const rw::XFMR moved = transformer(1);
    EXPECT_EQ((std::array<int32_t, 5>{moved.Rung, moved.Plane, moved.Column, moved.Kind, moved.Orientation}),
              (std::array<int32_t, 5>{4, 0, 4, 5, 1}));
    EXPECT_EQ(labelText(moved.Label1) + labelText(moved.Label7), "P1  S7  ");
    EXPECT_EQ(GETPOWERPOINTFLOWCOLOR(moved.FirstPowerPoint + 1), 0x123456);
    const PackedCell& movedLast = *ladderCell(4, 0, 5);
    EXPECT_EQ(movedLast[rw::LadIndexOffset::WireStyle1 + 4], 7);
    EXPECT_EQ(movedLast[rw::LadIndexOffset::WireStyle1 + 5], 8);
    const PackedCell& movedMiddle = *ladderCell(4, 0, 4);
    EXPECT_EQ((std::array<uint8_t, 2>{movedMiddle[rw::LadIndexOffset::WireStyle1 + 4],
                                      movedMiddle[rw::LadIndexOffset::WireStyle1 + 5]}),
              middleStyles);
    EXPECT_EQ(cellValue(movedMiddle, cellfield::kRotated), 1);
    for (int32_t c = 2; c <= 4; ++c) EXPECT_EQ(symbolCodeAt(2, 0, c), 0);
}

// A transformer that cannot go back at its moved place refuses the whole move.
TEST_F(CellMoves, MoveThatCannotPlaceItsTransformerChangesNothing)
{
    int32_t outRung = 0, outColumn = 0;
    ASSERT_EQ(SETXFMR(4, 1, 4, 2, 1, 2, 0, 1, outRung, outColumn), 0); // (2, 0, 2..4)
    occupy(2, 1, 2, 31);
    occupy(3, 0, 5, 32);
    attachProbe(0, 2, 1, 2);
    struct Case {
        const char* why;
        int32_t dr, dc;
    };
    // The transformer would need (3, 0, 3..5), where 32 stands in the last cell, then columns 5 to
    // 7, then rung 0. In the first case the plane-1 cell would land on the free cell (3, 1, 3), so
    // the refusal comes from the transformer alone.
    for (const Case m : {Case{"onto a symbol", 1, 1}, Case{"off the right edge", 0, 3}, Case{"above rung 1", -2, 0}}) {
        SCOPED_TRACE(m.why);
        rw::HighlightedArea area = planeBlock(0, 2, 2, 1, 3, m.dr, m.dc);
        area.Plane1Cells = 1; // plus the plane-1 cell (2, 1, 2) on a second row
        area.Rows = 2;
        EXPECT_EQ(MOVEHIGHLIGHTEDCELLS(area), 0);
        // The plane-1 symbol and its probe could have been moved before the transformer failed, so
        // they are checked along with the transformer.
        EXPECT_EQ(GETUBXFMR(), 1);
        EXPECT_EQ(transformer(1).Column, 3);
        EXPECT_EQ(symbolCodeAt(2, 1, 2), 31);
        EXPECT_EQ(symbolCodeAt(2, 0, 3), 6);
        EXPECT_EQ(probeAt(0), (std::array<int32_t, 3>{2, 1, 2}));
    }
}

TEST_F(CellMoves, ProbeOnTheBlockFollowsAndOthersStay)
{
    occupy(2, 1, 2, 21);
    occupy(5, 1, 5, 22);
    attachProbe(0, 2, 1, 2);
    attachProbe(1, 5, 1, 5);
    // The block is the single cell (2, 1, 2), moved one rung down and two columns right. Only
    // probe 0 stands on it.
    ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(planeBlock(1, 2, 2, 1, 1, 1, 2)), -1);
    EXPECT_EQ(probeAt(0), (std::array<int32_t, 3>{3, 1, 4}));
    EXPECT_EQ(probeAt(1), (std::array<int32_t, 3>{5, 1, 5}));
}

TEST_F(CellMoves, PowerPointKeepsSetAndTerminalWithItsNewPosition)
{
    // Three points as rung, plane, column. The block holds the first two, and the third at (5, 0,
    // 1) stays outside.
    const std::array<int32_t, 9> positions{2, 1, 2, 2, 1, 3, 5, 0, 1};
    int32_t rung = 0, column = 0;
    ASSERT_EQ(SETPOWERPOINTS(3, 2, -1, 0, positions.data(), 0, 0, rung, column), 0);
    ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(planeBlock(1, 2, 2, 1, 2, 2, 0)), -1);
    int32_t record = 0, set = 0, terminal = 0;
    GETPOWERPOINTNUMBER(4, 1, 3, record, set, terminal);
    // The second point is still record 2, terminal 2 of set 1 and only its position has changed.
    // Giving it a new record would break the numbering within its set.
    EXPECT_EQ((std::array<int32_t, 3>{record, set, terminal}), (std::array<int32_t, 3>{2, 1, 2}));
    const rw::POWERPOINT first = powerPoint(1);
    EXPECT_EQ((std::array<int32_t, 3>{first.Rung, first.Plane, first.Column}), (std::array<int32_t, 3>{4, 1, 2}));
    EXPECT_EQ(symbolCodeAt(4, 1, 2), 1);
}

// The move takes the cell's record with it and, across planes, turns a mirror.
TEST_F(CellMoves, MoveSymbolCarriesTheRecordAndKeepsTheTargetLines)
{
    // A reference into the live diagram, not a copy: once the symbol has moved, it shows the
    // emptied cell.
    PackedCell& source = *ladderCell(2, 1, 2);
    setCellValue(source, cellfield::kSymbolCode, 21);
    setCellValue(source, cellfield::kDescriptionText, 9);
    setCellValue(source, cellfield::kRotated, 0x04 | 0x01);
    setCellValue(source, cellfield::kRBLine, 0x01);
    // The target has a line of its own in LTLine and the source one in RBLine. Finding both
    // afterwards shows that the lines are merged and neither side's is lost.
    setCellValue(*ladderCell(4, 0, 3), cellfield::kLTLine, 0x01);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    MOVESYMBOL(2, 1, 2, 4, 0, 3);
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 1); // 2 reads the flag
    const PackedCell& target = *ladderCell(4, 0, 3);
    EXPECT_EQ(cellValue(target, cellfield::kSymbolCode), 21);
    EXPECT_EQ(cellValue(target, cellfield::kDescriptionText), 9);
    // Moving from plane 1 to plane 0 swaps mirror bit 0x04 for 0x08, while the turn in bit 0x01 is
    // kept.
    EXPECT_EQ(cellValue(target, cellfield::kRotated), 0x08 | 0x01);
    EXPECT_EQ(cellValue(target, cellfield::kLTLine) & 1, 1);
    EXPECT_EQ(cellValue(target, cellfield::kRBLine) & 1, 1);
    EXPECT_EQ(symbolCodeAt(2, 1, 2), 0);
    EXPECT_EQ(cellValue(*ladderCell(2, 1, 2), cellfield::kDescriptionText), 0);
}

TEST_F(CellMoves, SharedSymbolOfTheBlock)
{
    EXPECT_EQ(DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(planeBlock(1, 2, 2, 2, 2)), 0); // empty cells share 0
    occupy(2, 1, 2, 21), occupy(2, 1, 3, 21);
    EXPECT_EQ(DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(planeBlock(1, 2, 2, 1, 2)), 21);
    // The third column is empty, so the block mixes 21 with 0 and has no shared symbol. The result
    // is 0, the same as for a block that is wholly empty.
    EXPECT_EQ(DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(planeBlock(1, 2, 2, 1, 3)), 0);
    // A block without rows has no cell to compare and gives -32000, a value apart from the 0 for
    // mixed or empty cells.
    EXPECT_EQ(DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(planeBlock(1, 2, 2, 0, 3)), -32000);
}

namespace {

// Cells of both planes with lines (high bits too), extra lines and stale
// joint bits, from a fixed seed. Sparse: extra lines only in the cells of
// rung 5, column 4 (the rest keep their stale joint bits).
void fillWithLinesAndJoints(int32_t rungs, int32_t columns, bool sparse = false)
{
    // The seed is set on every call, so two fills of the same size give the same diagram. The
    // comparison of the two moves rests on this.
    uint32_t seed = 12345;
    // The unsigned product wraps around without harm. Bits 8 to 15 are taken because the lowest
    // bits of such a generator repeat after very few steps.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFu;
    };
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= columns; ++c) {
                PackedCell& cell = *ladderCell(r, p, c);
                setCellValue(cell, cellfield::kSymbolCode, next() % 3 == 0 ? 0 : 21);
                setCellValue(cell, cellfield::kLTLine, static_cast<int32_t>(next()));
                setCellValue(cell, cellfield::kRBLine, static_cast<int32_t>(next()));
                // Drawn before the sparse test, so the sparse and the full fill use up the same
                // numbers and differ only in the extra lines.
                const int32_t shortBits = static_cast<int32_t>(next());
                const bool extraLines = !sparse || (r == 5 && c == 4);
                setCellValue(cell, cellfield::kShortBits, extraLines ? shortBits : shortBits & kJointBits);
            }
    // The | 1 keeps every crossover byte from being zero, so a byte that was lost can be told from
    // one that was carried along.
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t c = 1; c <= columns; ++c) *crossoverByte(r, c) = static_cast<uint8_t>(next() | 1);
}

// Every cell's joint bits computed from its neighbours' lines, as a diagram
// the program wrote holds them.
void refreshEveryJoint(int32_t rungs, int32_t columns)
{
    // Clears the stale bits of the whole diagram first, so that no leftover bit is still about
    // when the second pass works out the joints.
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= columns; ++c) clearJointBits(*ladderCell(r, p, c));
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= columns; ++c) setJointBits({r, p, c});
}

std::vector<PackedCell> everyCell(int32_t rungs, int32_t columns)
{
    std::vector<PackedCell> cells;
    // Starts at rung 0 and column 0, since one of the moves puts cells into column 0.
    for (int32_t r = 0; r <= rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 0; c <= columns; ++c) cells.push_back(*ladderCell(r, p, c));
    return cells;
}

std::vector<uint8_t> everyCrossover(int32_t rungs, int32_t columns)
{
    std::vector<uint8_t> bytes;
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t c = 1; c <= columns; ++c) bytes.push_back(*crossoverByte(r, c));
    return bytes;
}

// The cell-by-cell move: each cell's joints and its neighbours' refreshed
// as it moves, in the block's move order; a horizontal cell's crossover byte
// goes with it (none where it came from outside the crossover table).
void moveCellByCell(const rw::HighlightedArea& area)
{
    // The block's addresses are gathered into rows before anything moves, because the order of the
    // rows, and of the cells in them, depends on the direction.
    std::vector<std::vector<CellAddress>> rows;
    int32_t rowRung = -1, rowPlane = -1;
    forEachBlockCell(area, [&](CellAddress a, PackedCell&) {
        // A new row starts whenever the rung or the plane changes; the -1 values only hold until
        // the first cell has been seen.
        if (rows.empty() || a.rung != rowRung || a.plane != rowPlane) rows.emplace_back();
        rowRung = a.rung, rowPlane = a.plane;
        rows.back().push_back(a);
    });
    // For a move down, the lowest row must go first. With rungs 2 and 3 moving down by one, 3
    // leaves for 4 before 2 is written over it. Moves up or left are right in the given order
    // already, and columns are turned round below for a move to the right.
    if (area.RungOffset >= 1) std::reverse(rows.begin(), rows.end());
    // A cell's joints depend on the lines next to it, so both the cell and those adjoining it are
    // worked out again, once for the place left and once for the place reached.
    const auto refresh = [](CellAddress a) {
        setJointBits(a);
        refreshAdjoiningJointBits(a);
    };
    for (std::vector<CellAddress>& row : rows) {
        if (area.ColumnOffset >= 1) std::reverse(row.begin(), row.end());
        for (const CellAddress from : row) {
            const CellAddress to{from.rung + area.RungOffset, from.plane, from.column + area.ColumnOffset};
            // Only cells of plane 1 take a crossover byte along. The pointer is null where the
            // target lies outside the table, as column 0 does, and then no byte is written.
            if (from.plane == 1)
                if (uint8_t* newByte = crossoverByte(to.rung, to.column)) {
                    const uint8_t* oldByte = crossoverByte(from.rung, from.column);
                    *newByte = oldByte ? *oldByte : 0;
                }
            // Must be a copy, because the next call empties the cell it was read from.
            const PackedCell moved = *ladderCell(from);
            ERASECELLSTRUCTURE(from.rung, from.plane, from.column);
            refresh(from);
            PackedCell& target = *ladderCell(to);
            // The target's lines are saved before the record is overwritten, then the moved cell's
            // lines are added to them. So a line that already stood at the target is kept.
            uint8_t top = target[rw::LadIndexOffset::LTLine], bottom = target[rw::LadIndexOffset::RBLine];
            target = moved;
            const auto addLines = [&](uint8_t& line, uint8_t bits) {
                // Only the low four bits of the moved cell's line byte are added; the high bits of
                // the result come from the target's byte. The closing 1 asks for lines to be
                // added, so a zero bit removes nothing.
                SETCONNECTINGLINE(line, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1, 1);
            };
            addLines(top, moved[rw::LadIndexOffset::LTLine]);
            addLines(bottom, moved[rw::LadIndexOffset::RBLine]);
            target[rw::LadIndexOffset::LTLine] = top;
            target[rw::LadIndexOffset::RBLine] = bottom;
            RESETSYMBOLLINESHORTBITS(target.data());
            refresh(to);
        }
    }
}

} // namespace

// The block move refreshes the joints once at its end and leaves every cell
// exactly as moving and refreshing cell by cell does: rung inserts and
// deletes (whole rows down or up), column moves and diagonal moves, with
// extra lines everywhere and with a single cell of them, and a block moved
// onto column 0, outside the crossover table. The joints start as the lines
// give them: a cell moved with all its neighbours keeps its bits.
TEST_F(CellMoves, BatchMoveEqualsTheCellByCellMove)
{
    constexpr int32_t kRungs = 9, kColumns = 8;
    struct Case {
        int32_t firstRung, firstColumn, rungs, columns, dr, dc;
    };
    // The blocks reach the edge but not past it: rungs 1 to 8 move down to 2 to 9 of 9, and
    // columns 2 to 7 move right to 3 to 8 of 8. The last case moves columns 1 to 4 onto 0 to 3.
    for (const Case m : {Case{1, 1, 8, 8, 1, 0}, Case{2, 1, 8, 8, -1, 0}, Case{2, 2, 5, 6, 0, 1},
                         Case{3, 3, 4, 5, 0, -2}, Case{2, 2, 4, 4, 2, 2}, Case{4, 4, 3, 3, -1, -1},
                         Case{2, 1, 3, 4, 0, -1}}) {
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(std::to_string(m.dr) + "," + std::to_string(m.dc) + (sparse ? " sparse" : ""));
            rw::HighlightedArea area{};
            area.Present = 1;
            area.FirstRung = m.firstRung;
            area.FirstColumn = m.firstColumn;
            area.Plane0Cells = area.Plane1Cells = m.columns;
            // Both planes are in the block, so each rung counts as two rows.
            area.Rows = 2 * m.rungs;
            area.RungOffset = m.dr;
            area.ColumnOffset = m.dc;
            small_diagram::makeDiagram(kRungs, kColumns);
            fillWithLinesAndJoints(kRungs, kColumns, sparse);
            refreshEveryJoint(kRungs, kColumns);
            moveCellByCell(area);
            // Must be taken before the diagram is built again, as the second run starts by
            // replacing these cells.
            const std::vector<PackedCell> expected = everyCell(kRungs, kColumns);
            const std::vector<uint8_t> expectedCrossovers = everyCrossover(kRungs, kColumns);
            small_diagram::makeDiagram(kRungs, kColumns);
            fillWithLinesAndJoints(kRungs, kColumns, sparse);
            refreshEveryJoint(kRungs, kColumns);
            ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(area), -1);
            EXPECT_TRUE(everyCell(kRungs, kColumns) == expected);
            EXPECT_EQ(everyCrossover(kRungs, kColumns), expectedCrossovers);
        }
    }
}

// Child records and panel-button entries name their cells after a block move
// (rows down as a rung insert does, up as a delete does, right as a column
// insert does); what names a cell outside the block stays.
TEST_F(CellMoves, ChildRecordsAndPanelButtonsFollowTheirCells)
{
    // Becomes the lowest class number that the engine takes as a contact. The loop ends only
    // because there is such a class.
    int32_t contactClass = 1;
    while (ISANYTYPEOFCONTACTCLASS(contactClass) == 0) ++contactClass;
    constexpr int32_t kContact = 11;
    struct Case {
        const char* name;
        rw::HighlightedArea block;
        std::vector<CellAddress> inside;
        CellAddress outside;
    };
    // Each block is five columns wide on plane 1, and the cell outside it tests a different edge.
    // In the last case (4, 1, 6) lies just where the block's fifth column lands, yet entries that
    // name it must not change.
    const std::vector<Case> cases{
        {"rows down", planeBlock(1, 2, 1, 4, 5, 1, 0), {{2, 1, 2}, {4, 1, 3}, {5, 1, 5}}, {1, 1, 4}},
        {"rows up", planeBlock(1, 3, 1, 4, 5, -1, 0), {{3, 1, 1}, {6, 1, 3}}, {2, 1, 6}},
        {"columns right", planeBlock(1, 1, 1, 6, 5, 0, 1), {{1, 1, 1}, {6, 1, 5}, {3, 1, 2}}, {4, 1, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        small_diagram::makeDiagram(6, 6);
        small_diagram::setSymbolClasses({{1, contactClass}});
        SIZEPANELBUTTONASSIGNMENTARRAY(kLastPanelButton);
        std::vector<CellAddress> named = c.inside;
        named.push_back(c.outside);
        rw::PBASSIGNMENT button{};
        for (size_t i = 0; i < named.size(); ++i) {
            const CellAddress a = named[i];
            occupy(a.rung, a.plane, a.column, kContact);
            rw::LADASSIGNMENT child{};
            child.ChildRung = a.rung, child.ChildPlane = a.plane, child.ChildColumn = a.column;
            // The first child also creates the parent at (6, 0, 6), on the plane that none of the
            // blocks touch, so the parent itself stays put.
            if (i == 0) CREATEFIRSTASSIGNMENT(6, 0, 6, child);
            else APPENDASSIGNMENT(child);
            // The entries in the other order; two buttons name every cell.
            const size_t e = named.size() - i;
            // Entries count from 1. With four names, i = 0 fills entry 4 and i = 3 fills entry 1,
            // so an update that took child order for entry order would be caught.
            button.Rung[e] = a.rung, button.Plane[e] = a.plane, button.Column[e] = a.column;
        }
        button.EntryCount = static_cast<int32_t>(named.size());
        SETPANELBUTTONSTRUCTURE(0, button);
        SETPANELBUTTONSTRUCTURE(7, button);

        ASSERT_EQ(MOVEHIGHLIGHTEDCELLS(c.block), -1);
        // Cells in the block are expected at their shifted place and the outside cell unchanged,
        // in the order in which the children were added. The move may change positions but not
        // reorder the records.
        std::vector<CellAddress> expected;
        for (const CellAddress& a : c.inside)
            expected.push_back({a.rung + c.block.RungOffset, a.plane, a.column + c.block.ColumnOffset});
        expected.push_back(c.outside);
        for (size_t i = 0; i < expected.size(); ++i) {
            rw::LADASSIGNMENT child{};
            GETLADASSIGNMENTSTRUCTURE(static_cast<int32_t>(i + 1), child);
            EXPECT_EQ((CellAddress{child.ChildRung, child.ChildPlane, child.ChildColumn}), expected[i]) << i;
        }
        for (const int32_t b : {0, 7}) {
            rw::PBASSIGNMENT moved{};
            GETPANELBUTTONSTRUCTURE(b, moved);
            for (size_t i = 0; i < expected.size(); ++i) {
                const size_t e = expected.size() - i;
                EXPECT_EQ((CellAddress{moved.Rung[e], moved.Plane[e], moved.Column[e]}), expected[i]) << b << " " << i;
            }
        }
        // Empties the child table between cases, so that the next case's children count from 1
        // again, as the check above reads them.
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        panelButtons() = {};
    }
}
