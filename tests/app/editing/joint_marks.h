#pragma once
// The cells' joint marks as the tests of pasting and of moving blocks read
// and scatter them on the engine's table.

#include "engine/rw16.h"
#include "tests/app/cell_planes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace relaywright::joint_test {

// A cell's code, ShortBits (extra lines in bits 0, 2, 4, 6, joint marks in
// bits 1, 3, 5, 7) and line bytes (bit 3 the short mark).
using CellMarks = std::array<int32_t, 4>;

// The marks of every cell of rungs 1..rungs and columns 1..columns, rung by
// rung, the vertical row before the horizontal one.
inline std::vector<CellMarks> everyCellMarks(int32_t rungs, int32_t columns)
{
    std::vector<CellMarks> marks;
    for (int32_t rung = 1; rung <= rungs; ++rung)
        for (int32_t plane : {kVertical, kHorizontal})
            for (int32_t column = 1; column <= columns; ++column) {
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                marks.push_back({cell.SymbolCode, cell.ShortBits, cell.LTLine, cell.RBLine});
            }
    return marks;
}

// From a fixed seed, on the cells of rungs firstRung..lastRung and columns
// 1..lastColumn: ShortBits within `shortBitsMask`, line bytes within
// `lineMask` (the codes stay).
inline void scatterLines(int32_t firstRung, int32_t lastRung, int32_t lastColumn, uint32_t seed, int32_t shortBitsMask,
                         int32_t lineMask)
{
    for (int32_t rung = firstRung; rung <= lastRung; ++rung)
        for (int32_t plane : {kVertical, kHorizontal})
            for (int32_t column = 1; column <= lastColumn; ++column) {
                seed = seed * 1103515245u + 12345u;
                rw::LADINDEX cell{};
                GETLADINDEX(rung, plane, column, cell);
                cell.ShortBits = static_cast<int32_t>((seed >> 8) & 0xFF) & shortBitsMask;
                cell.LTLine = static_cast<int32_t>((seed >> 16) & 0xFF) & lineMask;
                cell.RBLine = static_cast<int32_t>((seed >> 24) & 0xFF) & lineMask;
                SETLADINDEX(rung, plane, column, cell);
            }
}

} // namespace relaywright::joint_test
