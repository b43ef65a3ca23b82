#pragma once
// The cells of a block of the ladder table, each asked whether every cell
// that can adjoin it (one rung and one column around, in either plane) lies
// in the block too. A cell's joint bits come only from the lines of those
// neighbours, so a cell surrounded by the block keeps its joint bits when the
// block is written or moved as a whole; only the cells at its edge (and their
// neighbours outside it) need a refresh.
//
// `Cell` is any position with the members rung, plane (0 or 1) and column.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rw {

template <class Cell> class BlockCells {
public:
    explicit BlockCells(std::span<const Cell> cells)
    {
        if (cells.empty()) return;
        const auto rungs = std::minmax_element(cells.begin(), cells.end(), byRung);
        const auto columns = std::minmax_element(cells.begin(), cells.end(), byColumn);
        firstRung_ = rungs.first->rung;
        firstColumn_ = columns.first->column;
        rungs_ = rungs.second->rung - firstRung_ + 1;
        columns_ = columns.second->column - firstColumn_ + 1;
        planes_.assign(static_cast<size_t>(rungs_) * static_cast<size_t>(columns_), 0);
        for (const Cell& at : cells) planes_[indexOf(at.rung, at.column)] |= planeBit(at.plane);
    }

    bool surrounds(const Cell& at) const
    {
        const bool inside = at.rung > firstRung_ && at.rung < firstRung_ + rungs_ - 1 && at.column > firstColumn_ &&
                            at.column < firstColumn_ + columns_ - 1;
        if (!inside) return false;
        for (int32_t rung = at.rung - 1; rung <= at.rung + 1; ++rung)
            for (int32_t column = at.column - 1; column <= at.column + 1; ++column)
                if (planes_[indexOf(rung, column)] != kBothPlanes) return false;
        return true;
    }

private:
    static constexpr uint8_t kBothPlanes = 3;
    static uint8_t planeBit(int32_t plane) { return plane == 0 ? 1 : 2; }
    static bool byRung(const Cell& a, const Cell& b) { return a.rung < b.rung; }
    static bool byColumn(const Cell& a, const Cell& b) { return a.column < b.column; }
    size_t indexOf(int32_t rung, int32_t column) const
    {
        return static_cast<size_t>(rung - firstRung_) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column - firstColumn_);
    }

    int32_t firstRung_ = 0, firstColumn_ = 0, rungs_ = 0, columns_ = 0;
    std::vector<uint8_t> planes_;
};

} // namespace rw
