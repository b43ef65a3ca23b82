// The block walk on hand-made block shapes: row order, the column shift of
// vertical rows, when the rung offset grows, drag offsets and stopping.

#include "app/editing/block_walk.h"

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {

// Fields not set here, the drag offsets among them, start at zero. `rows` counts rows of either
// plane, not rungs, so three rows can cover just two rungs.
rw::HighlightedArea shape(int32_t rung, int32_t column, int32_t plane, int32_t shift, int32_t vertical,
                          int32_t horizontal, int32_t rows)
{
    rw::HighlightedArea area{};
    area.Present = 1;
    area.FirstRung = rung;
    area.FirstColumn = column;
    area.FirstPlane = plane;
    // Moves plane 0 rows only: with first column 3 and shift 1, vertical cells start at column 4,
    // horizontal ones at 3.
    area.ColumnShift = shift;
    area.Plane0Cells = vertical;
    area.Plane1Cells = horizontal;
    area.Rows = rows;
    return area;
}

struct WalkCase {
    const char* name;
    rw::HighlightedArea area;
    // In rung, plane, column order; the comparison also fails when the right cells come in the
    // wrong sequence.
    std::vector<CellPosition> cells;
};

TEST(BlockWalk, VisitsEachShapeInRowOrder)
{
    // Where both planes have cells, rows alternate and the rung grows only from a horizontal row
    // to the next vertical one: four rows from horizontal rung 5 give 5, 6, 6, 7.
    const WalkCase cases[] = {
        {"one vertical row: every row moves a rung down",
         shape(4, 2, 0, 0, 2, 0, 3),
         {{4, 0, 2}, {4, 0, 3}, {5, 0, 2}, {5, 0, 3}, {6, 0, 2}, {6, 0, 3}}},
        {"one horizontal row", shape(3, 5, 1, 0, 0, 3, 2), {{3, 1, 5}, {3, 1, 6}, {3, 1, 7}, {4, 1, 5}, {4, 1, 6}, {4, 1, 7}}},
        {"vertical first row with the horizontal cell on its left: vertical rows start one column right",
         shape(2, 3, 0, 1, 2, 3, 3),
         {{2, 0, 4}, {2, 0, 5}, {2, 1, 3}, {2, 1, 4}, {2, 1, 5}, {3, 0, 4}, {3, 0, 5}}},
        {"horizontal first row with the vertical row below",
         shape(5, 2, 1, 0, 3, 2, 4),
         {{5, 1, 2}, {5, 1, 3}, {6, 0, 2}, {6, 0, 3}, {6, 0, 4}, {6, 1, 2}, {6, 1, 3}, {7, 0, 2}, {7, 0, 3}, {7, 0, 4}}},
        {"horizontal first row, vertical rows shifted right",
         shape(1, 1, 1, 1, 2, 2, 2),
         {{1, 1, 1}, {1, 1, 2}, {2, 0, 2}, {2, 0, 3}}},
        {"no rows", shape(1, 1, 0, 0, 3, 3, 0), {}},
        {"a negative row count", shape(1, 1, 0, 0, 2, 2, -1), {}},
    };
    for (const WalkCase& c : cases) EXPECT_EQ(HighlightedBlockCells(c.area), c.cells) << c.name;
}

TEST(BlockWalk, DragOffsetsMoveEveryCellAndAVisitorCanStop)
{
    rw::HighlightedArea area = shape(2, 3, 0, 1, 1, 2, 2);
    area.RungOffset = 3;
    area.ColumnOffset = -2;
    // Without a shift argument the walk ignores the drag offsets.
    EXPECT_EQ(HighlightedBlockCells(area), (std::vector<CellPosition>{{2, 0, 4}, {2, 1, 3}, {2, 1, 4}}));
    // The first cell lands on rung 2 + 3 = 5 and column 3 + 1 - 2 = 2.
    EXPECT_EQ(HighlightedBlockCells(area, BlockWalkShift::DragOffsets),
              (std::vector<CellPosition>{{5, 0, 2}, {5, 1, 1}, {5, 1, 2}}));

    std::vector<CellPosition> seen;
    // The cell is recorded before the answer, so the horizontal cell that stops the walk is still
    // in `seen`, while {2, 1, 4} is not reached.
    const bool finished = WalkHighlightedBlock(area, BlockWalkShift::None, [&seen](const CellPosition& cell) {
        seen.push_back(cell);
        return cell.plane == 0;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, (std::vector<CellPosition>{{2, 0, 4}, {2, 1, 3}}));
    EXPECT_TRUE(WalkHighlightedBlock(area, BlockWalkShift::None, [](const CellPosition&) { return true; }));
}

} // namespace
} // namespace relaywright
