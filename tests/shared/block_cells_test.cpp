#include "shared/block_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Cell {
    int32_t rung, plane, column;
};

// "#" a place holding both planes, "v" the vertical plane only, "." none;
// rows are rungs from 1, characters columns from 1.
std::vector<Cell> cellsOf(const std::vector<std::string>& picture)
{
    std::vector<Cell> cells;
    for (size_t r = 0; r < picture.size(); ++r)
        for (size_t c = 0; c < picture[r].size(); ++c) {
            const int32_t rung = static_cast<int32_t>(r) + 1, column = static_cast<int32_t>(c) + 1;
            if (picture[r][c] != '.') cells.push_back({rung, 0, column});
            if (picture[r][c] == '#') cells.push_back({rung, 1, column});
        }
    return cells;
}

// "S" where the block surrounds the place, "." elsewhere, over the picture's
// area and one place around it.
std::vector<std::string> surroundedPlaces(const rw::BlockCells<Cell>& block, const std::vector<std::string>& picture)
{
    std::vector<std::string> rows;
    for (int32_t rung = 0; rung <= static_cast<int32_t>(picture.size()) + 1; ++rung) {
        std::string row;
        for (int32_t column = 0; column <= static_cast<int32_t>(picture[0].size()) + 1; ++column)
            row += block.surrounds({rung, 0, column}) && block.surrounds({rung, 1, column}) ? 'S' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The block given as runs along its rungs.
std::vector<rw::BlockCells<Cell>::Run> runsOf(std::vector<Cell> cells)
{
    std::ranges::sort(cells, {}, [](const Cell& c) { return std::tuple{c.rung, c.plane, c.column}; });
    std::vector<rw::BlockCells<Cell>::Run> runs;
    for (const Cell& cell : cells) {
        rw::BlockCells<Cell>::Run* last = runs.empty() ? nullptr : &runs.back();
        if (last && last->first.rung == cell.rung && last->first.plane == cell.plane &&
            last->first.column + last->cells == cell.column)
            ++last->cells;
        else
            runs.push_back({cell, 1});
    }
    return runs;
}

} // namespace

// A place is surrounded when the 3 x 3 places around it hold both planes;
// the block given cell by cell and given as runs along its rungs agree, and
// a run asked at once agrees with its cells asked one by one.
TEST(BlockCells, APlaceIsSurroundedWhenEveryPlaceAroundItHoldsBothPlanes)
{
    struct Case {
        std::vector<std::string> picture, expected;
    };
    const std::vector<Case> cases{
        {{"#####.", "######", "##v###", "######", "######"},
         {"........", "........", "........", ".....S..", ".....S..", "........", "........"}},
        {{"#####", "#####", "#####", "#####"},
         {".......", ".......", "..SSS..", "..SSS..", ".......", "......."}},
        {{"###", "###", "###"}, {".....", ".....", "..S..", ".....", "....."}},
        {{"###", "###"}, {".....", ".....", ".....", "....."}},
        {{"######"}, {"........", "........", "........"}},
    };
    for (const Case& c : cases) {
        const std::vector<Cell> cells = cellsOf(c.picture);
        EXPECT_EQ(surroundedPlaces(rw::BlockCells<Cell>(cells), c.picture), c.expected) << c.picture[0];
        const std::vector<rw::BlockCells<Cell>::Run> runs = runsOf(cells);
        EXPECT_LT(runs.size(), cells.size());
        EXPECT_EQ(surroundedPlaces(rw::BlockCells<Cell>(runs), c.picture), c.expected) << c.picture[0];
        // Asked a run at a time, over the picture and one place around it.
        const rw::BlockCells<Cell> block(runs);
        const auto width = static_cast<int32_t>(c.picture[0].size());
        std::vector<uint8_t> flags;
        for (int32_t rung = 0; rung <= static_cast<int32_t>(c.picture.size()) + 1; ++rung)
            for (int32_t first = 0; first <= width + 1; ++first) {
                const int32_t length = width + 2 - first;
                block.surroundedAlong({{rung, 1, first}, length}, flags);
                ASSERT_EQ(flags.size(), static_cast<size_t>(length));
                for (int32_t k = 0; k < length; ++k)
                    EXPECT_EQ(flags[static_cast<size_t>(k)] != 0, block.surrounds({rung, 1, first + k}))
                        << c.picture[0] << " rung " << rung << " column " << first + k;
            }
    }
    EXPECT_FALSE(rw::BlockCells<Cell>(std::vector<Cell>{}).surrounds({1, 0, 1}));
}
