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
    // Cells along a rung: `first` and the cells right of it, `cells` in all.
    struct Run {
        Cell first;
        int32_t cells = 1;
    };

    explicit BlockCells(std::span<const Cell> cells)
    {
        build([&cells](auto&& add) {
            for (const Cell& at : cells) add(at, 1);
        });
    }
    explicit BlockCells(std::span<const Run> runs)
    {
        build([&runs](auto&& add) {
            for (const Run& run : runs) add(run.first, run.cells);
        });
    }

    bool surrounds(const Cell& at) const
    {
        const bool inside = at.rung >= firstRung_ && at.rung < firstRung_ + rungs_ && at.column >= firstColumn_ &&
                            at.column < firstColumn_ + columns_;
        return inside && surrounded_[indexOf(at.rung, at.column)] != 0;
    }

    // `surrounds` for each cell of a run at once: `flags` (resized to the
    // run) holds 1 for each surrounded cell, in order.
    void surroundedAlong(const Run& run, std::vector<uint8_t>& flags) const
    {
        flags.assign(static_cast<size_t>(std::max(run.cells, 0)), 0);
        const Cell& first = run.first;
        if (first.rung < firstRung_ || first.rung >= firstRung_ + rungs_) return;
        const int32_t from = std::max(first.column, firstColumn_);
        const int32_t to = std::min(first.column + run.cells, firstColumn_ + columns_);
        if (from >= to) return;
        std::copy_n(surrounded_.begin() + static_cast<ptrdiff_t>(indexOf(first.rung, from)), to - from,
                    flags.begin() + (from - first.column));
    }

private:
    static constexpr uint8_t kBothPlanes = 3;
    static uint8_t planeBit(int32_t plane) { return plane == 0 ? 1 : 2; }
    size_t indexOf(int32_t rung, int32_t column) const
    {
        return static_cast<size_t>(rung - firstRung_) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column - firstColumn_);
    }

    // `forEachRun(add)` calls add(first, cells) for each run of the block.
    template <class ForEachRun> void build(ForEachRun&& forEachRun)
    {
        int32_t lastRung = 0, lastColumn = 0;
        bool any = false;
        forEachRun([&](const Cell& first, int32_t cells) {
            if (cells < 1) return;
            const int32_t end = first.column + cells - 1;
            firstRung_ = any ? std::min(firstRung_, first.rung) : first.rung;
            lastRung = any ? std::max(lastRung, first.rung) : first.rung;
            firstColumn_ = any ? std::min(firstColumn_, first.column) : first.column;
            lastColumn = any ? std::max(lastColumn, end) : end;
            any = true;
        });
        if (!any) return;
        rungs_ = lastRung - firstRung_ + 1;
        columns_ = lastColumn - firstColumn_ + 1;
        std::vector<uint8_t> planes(static_cast<size_t>(rungs_) * static_cast<size_t>(columns_), 0);
        forEachRun([&](const Cell& first, int32_t cells) {
            uint8_t* run = planes.data() + indexOf(first.rung, first.column);
            const uint8_t bit = planeBit(first.plane);
            for (int32_t k = 0; k < cells; ++k) run[k] |= bit;
        });
        surrounded_ = surroundedPlaces(planes);
    }

    // 1 at each place whose 3 x 3 places around it (itself included) hold
    // both planes: first along each rung, then across three rungs.
    std::vector<uint8_t> surroundedPlaces(const std::vector<uint8_t>& planes) const
    {
        std::vector<uint8_t> across(planes.size(), 0);
        for (int32_t r = 0; r < rungs_; ++r)
            for (int32_t c = 1; c + 1 < columns_; ++c) {
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
                // All three hold both planes; no branch, so the loop runs many
                // places a step.
                across[i] = (planes[i - 1] & planes[i] & planes[i + 1]) == kBothPlanes;
            }
        std::vector<uint8_t> surrounded(planes.size(), 0);
        const auto width = static_cast<size_t>(columns_);
        for (int32_t r = 1; r + 1 < rungs_; ++r)
            for (int32_t c = 1; c + 1 < columns_; ++c) {
                const size_t i = static_cast<size_t>(r) * width + static_cast<size_t>(c);
                surrounded[i] = across[i - width] & across[i] & across[i + width];
            }
        return surrounded;
    }

    int32_t firstRung_ = 0, firstColumn_ = 0, rungs_ = 0, columns_ = 0;
    std::vector<uint8_t> surrounded_;
};

} // namespace rw
