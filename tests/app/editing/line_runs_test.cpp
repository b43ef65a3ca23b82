// Runs of connecting lines: part numbering, the scan over a row of cells in
// the engine, and the cells a run writes.

#include "app/editing/line_runs.h"

#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace relaywright;

namespace {

// One expected part number for a cell index and a hot-area kind inside a run from `first` to
// `last`. The fields are filled by position, so their order must match the rows of the table
// below.
struct PositionCase {
    int32_t first, last, index, kind, expected;
};

// Three parts are counted per cell, so the number is 3 * (index - first) plus 1 for the left/top
// stub, 2 for the body and 3 for the right/bottom stub. Index 2 of run 1..4 at its left stub gives
// 3 * 1 + 1 = 4, and index 4 at its right stub gives 3 * 3 + 3 = 12. Stop stubs count like plain
// ones.
TEST(RunPosition, NumbersThePartsOfARun)
{
    // Zero means "not part of the run": a first or last below 1, a last before the first, an index
    // outside the run, or a kind that is neither stub nor body (9 and 0 here).
    const PositionCase cases[] = {
        {1, 4, 1, kRunLeftTopStub, 1},  {1, 4, 1, kRunBody, 2},        {1, 4, 1, kRunRightBottomStub, 3},
        {1, 4, 2, kRunLeftTopStop, 4},  {1, 4, 4, kRunRightBottomStop, 12}, {3, 3, 3, kRunBody, 2},
        {0, 4, 1, kRunBody, 0},          {1, 0, 1, kRunBody, 0},        {3, 2, 3, kRunBody, 0},
        {2, 4, 1, kRunBody, 0},          {2, 4, 5, kRunBody, 0},        {1, 4, 2, 9, 0},
        {1, 4, 2, 0, 0},
    };
    for (const PositionCase& c : cases)
        EXPECT_EQ(RunPosition(c.first, c.last, c.index, c.kind), c.expected)
            << c.first << ".." << c.last << " index " << c.index << " kind " << c.kind;
}

// The request is two ends, each a cell index and the part it touches, plus the value to write.
// Each expected entry is the cell index followed by its left/top, body and right/bottom parts.
struct BuildCase {
    const char* name;
    int32_t from, fromKind, to, toKind, value;
    std::vector<LineRunCell> expected;
};

// Parts outside the two ends carry kKeepPart. From the body of cell 2 to the body of cell 4, cell
// 2 keeps its left part, cell 3 is written whole and cell 4 keeps its right part. Swapped ends, or
// swapped kinds within one cell, must give the same list as the ordered ones.
TEST(BuildLineRunCells, OneTriplePerCellFromTheLowerIndex)
{
    constexpr int32_t K = kKeepPart;
    const BuildCase cases[] = {
        {"body to body", 2, kRunBody, 4, kRunBody, 1, {{2, K, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, K}}},
        {"to below from", 4, kRunBody, 2, kRunBody, 1, {{2, K, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, K}}},
        {"stubs to stubs", 2, kRunLeftTopStop, 3, kRunRightBottomStop, 5, {{2, 1, 1, 1}, {3, 1, 1, 1}}},
        {"right stub to left stub", 2, kRunRightBottomStub, 4, kRunLeftTopStub, 0, {{2, K, K, 0}, {3, 0, 0, 0}, {4, 0, K, K}}},
        {"one cell, kinds in the wrong order", 3, kRunRightBottomStub, 3, kRunLeftTopStub, 1, {{3, 1, 1, 1}}},
        {"one cell, body before its left stub", 3, kRunBody, 3, kRunLeftTopStub, 1, {{3, 1, 1, K}}},
        {"one cell, left stub only", 3, kRunLeftTopStub, 3, kRunLeftTopStub, 1, {{3, 1, K, K}}},
        {"one cell, right stub only", 3, kRunRightBottomStub, 3, kRunRightBottomStub, 0, {{3, K, K, 0}}},
        {"one cell, body only", 3, kRunBody, 3, kRunBody, 1, {{3, K, 1, K}}},
        {"from below 1", 0, kRunBody, 3, kRunBody, 1, {}},
        {"to below 1", 2, kRunBody, 0, kRunBody, 1, {}},
    };
    for (const BuildCase& c : cases) {
        // The list starts with a junk entry, so a builder that only appended would fail. The two
        // cases with an index below 1 expect even this entry to be gone.
        std::vector<LineRunCell> list{{9, 9, 9, 9}};
        BuildLineRunCells(c.from, c.fromKind, c.to, c.toKind, c.value, list);
        EXPECT_EQ(list, c.expected) << c.name;
    }
}

// A row of cells written as tokens "<left/top><body><right/bottom>": body
// '.' empty, 'w' wire, 'S' a symbol; a line '0' absent, '1' present, 'f' the
// present line of a fixed stub, 'F' a fixed stub without line, 's' / 'x' a
// stop stub with / without line.
int32_t lineCode(char c)
{
    // The codes are bit flags and may be combined: 'f' is a line that is present and fixed, 's'
    // one that is present and stops runs. '0' falls to the default, as does any letter not listed.
    switch (c) {
    case '1': return kLinePresent;
    case 'f': return kLinePresent | kLineFixed;
    case 'F': return kLineFixed;
    case 's': return kLinePresent | kLineStopsRun;
    case 'x': return kLineStopsRun;
    default: return 0;
    }
}

int32_t bodyCode(char c) { return c == 'w' ? -1 : c == 'S' ? 20 : 0; }

// The diagram has 4 rungs and 6 columns. The unequal sizes tell the two directions apart: an empty
// column must end at 4, an empty rung at 6.
class ScanLineRunTest : public ::testing::Test {
protected:
    static constexpr int16_t kRungs = 4, kColumns = 6;
    void SetUp() override
    {
        SIZELADINDEXARRAY(kRungs, kColumns);
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{kRungs, kColumns});
    }
    // The cell array belongs to the engine and outlives the fixture, so it is emptied for the
    // tests that follow.
    void TearDown() override { SIZELADINDEXARRAY(0, 0); }

    // Writes the row along rung 2 (plane 1) or down column 2 (plane 0).
    static void writeRow(int32_t plane, const std::string& row)
    {
        // Cells are not cleared between cases. A row therefore needs a token for every cell, 6 on
        // plane 1 and 4 on plane 0, or cells of the preceding case would show through. Each token
        // needs its three characters.
        std::istringstream tokens(row);
        std::string token;
        for (int32_t i = 1; tokens >> token; ++i) {
            rw::LADINDEX cell{};
            cell.LTLine = lineCode(token[0]);
            cell.SymbolCode = bodyCode(token[1]);
            cell.RBLine = lineCode(token[2]);
            if (plane == 1) SETLADINDEX(2, 1, i, cell);
            else SETLADINDEX(i, 0, 2, cell);
        }
    }
};

// `index` is the column on plane 1 and the rung on plane 0. `expected` lists first cell, its kind,
// last cell, its kind, the order in which ScanLineRun takes its outputs.
struct ScanCase {
    const char* name;
    int32_t plane;
    const char* row;
    int32_t index, kind, erase;
    LineRun expected;
};

// Drawing passes through empty cells and ends at a symbol's free stub, before a blocked stub or at
// an existing line; erasing follows lines that are present. With "1w1" in column 3, drawing from
// column 1 ends at the right stub of column 2. Where no run can start, both ends come back as the
// start index with kind 0.
TEST_F(ScanLineRunTest, WalksToTheEndsARunCanReach)
{
    const ScanCase cases[] = {
        {"empty rung to both ends", 1, "0.0 0.0 0.0 0.0 0.0 0.0", 3, kRunBody, 0, {1, 7, 6, 8}},
        {"from a right stub", 1, "0.0 0.0 0.0 0.0 0.0 0.0", 3, kRunRightBottomStub, 0, {1, 7, 6, 8}},
        {"from the left stub of the first column", 1, "x.0 0.0 0.0 0.0 0.0 0.0", 1, kRunLeftTopStub, 0, {1, 12, 6, 8}},
        {"empty column to the last rung", 0, "0.0 0.0 0.0 0.0", 2, kRunBody, 0, {1, 7, 4, 8}},
        {"up to a symbol's free left stub", 1, "0.0 0.0 0.0 0.0 0S0 0.0", 2, kRunBody, 0, {1, 7, 5, 7}},
        {"back to a symbol's free right stub", 1, "0.0 0S0 0.0 0.0 0.0 0.0", 4, kRunBody, 0, {2, 8, 6, 8}},
        {"not past a fixed stub", 1, "0.0 0.0 0.0 0.0 FS0 0.0", 2, kRunBody, 0, {1, 7, 4, 8}},
        {"not past a stop stub", 1, "0.0 0Sx 0.0 0.0 xS0 0.0", 3, kRunBody, 0, {3, 7, 4, 8}},
        {"a stop stub where the run starts", 1, "0.0 0.0 0.0 0.0 xS0 0.0", 5, kRunLeftTopStub, 0, {5, 12, 5, 7}},
        {"a wire ends a drawn run at its line", 1, "0.0 0.0 1w1 0.0 0.0 0.0", 1, kRunBody, 0, {1, 7, 2, 8}},
        {"a present line ends it at the cell's body", 1, "0.0 0.1 0.0 0.0 0.0 0.0", 1, kRunBody, 0, {1, 7, 2, 1}},
        {"erasing follows the wires", 1, "0.0 1w1 1w1 1w1 0.0 0.0", 3, kRunBody, 1, {2, 7, 4, 8}},
        {"erasing reaches a symbol's line", 1, "0.0 1w1 1w1 1S0 0.0 0.0", 2, kRunBody, 1, {2, 7, 4, 7}},
        {"erasing a wire's half line", 1, "0.0 1w1 1w0 0.0 0.0 0.0", 2, kRunBody, 1, {2, 7, 3, 1}},
        {"a body that is not empty starts nothing", 1, "0.0 0.0 1w1 0.0 0.0 0.0", 3, kRunBody, 0, {3, 0, 3, 0}},
        {"erasing an empty cell starts nothing", 1, "0.0 0.0 0.0 0.0 0.0 0.0", 3, kRunBody, 1, {3, 0, 3, 0}},
        {"a fixed stub starts nothing", 1, "0.0 0.0 FS0 0.0 0.0 0.0", 3, kRunLeftTopStub, 0, {3, 0, 3, 0}},
        {"a stub with a line starts no drawing", 1, "0.0 0.0 1S0 0.0 0.0 0.0", 3, kRunLeftTopStub, 0, {3, 0, 3, 0}},
        {"a hot area that is no run part", 1, "0.0 0.0 0.0 0.0 0.0 0.0", 3, 2, 0, {3, 0, 3, 0}},
    };
    for (const ScanCase& c : cases) {
        writeRow(c.plane, c.row);
        const int32_t rung = c.plane == 1 ? 2 : c.index;
        const int32_t column = c.plane == 1 ? c.index : 2;
        // A new run for each case keeps the ends found for the preceding case out of the
        // comparison.
        LineRun run;
        ScanLineRun(rung, c.plane, column, c.kind, c.erase, run.first, run.firstKind, run.last, run.lastKind);
        EXPECT_EQ(run.first, c.expected.first) << c.name;
        EXPECT_EQ(run.firstKind, c.expected.firstKind) << c.name;
        EXPECT_EQ(run.last, c.expected.last) << c.name;
        EXPECT_EQ(run.lastKind, c.expected.lastKind) << c.name;
    }
}

} // namespace
