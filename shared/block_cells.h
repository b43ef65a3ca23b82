#pragma once
// The cells of a block of the ladder table, each asked whether every cell
// that can adjoin it (one rung and one column around, in either plane) lies
// in the block too. A cell's joint bits come only from the lines of those
// neighbours, so a cell surrounded by the block keeps its joint bits when the
// block is written or moved as a whole; only the cells at its edge (and their
// neighbours outside it) need a refresh.
//
// `Cell` is any position with the members rung, plane (0 or 1) and column;
// the cells (or runs) given name each cell once.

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
        size_t count = 0;
        forEachRun([&](const Cell& first, int32_t cells) {
            if (cells < 1) return;
            const int32_t end = first.column + cells - 1;
            const bool any = count > 0;
            firstRung_ = any ? std::min(firstRung_, first.rung) : first.rung;
            lastRung = any ? std::max(lastRung, first.rung) : first.rung;
            firstColumn_ = any ? std::min(firstColumn_, first.column) : first.column;
            lastColumn = any ? std::max(lastColumn, end) : end;
            count += static_cast<size_t>(cells);
        });
        if (count == 0) return;
        rungs_ = lastRung - firstRung_ + 1;
        columns_ = lastColumn - firstColumn_ + 1;
        const size_t places = static_cast<size_t>(rungs_) * static_cast<size_t>(columns_);
        // Distinct cells filling both planes of their rectangle, as the whole
        // rungs or columns a line command moves: the places inside its border
        // are the surrounded ones.
        if (count == 2 * places) {
            surrounded_ = interiorPlaces();
            return;
        }
        std::vector<uint8_t> planes(places, 0);
        forEachRun([&](const Cell& first, int32_t cells) {
            for (int32_t k = 0; k < cells; ++k) planes[indexOf(first.rung, first.column + k)] |= planeBit(first.plane);
        });
        surrounded_ = surroundedPlaces(planes);
    }

    // 1 at each place of the rectangle but those on its border.
    std::vector<uint8_t> interiorPlaces() const
    {
        std::vector<uint8_t> interior(static_cast<size_t>(rungs_) * static_cast<size_t>(columns_), 0);
        for (int32_t r = 1; r + 1 < rungs_; ++r)
            std::fill_n(interior.begin() + static_cast<ptrdiff_t>(indexOf(firstRung_ + r, firstColumn_ + 1)),
                        std::max(columns_ - 2, 0), uint8_t{1});
        return interior;
    }

    // 1 at each place whose 3 x 3 places around it (itself included) hold
    // both planes: first along each rung, then across three rungs.
    std::vector<uint8_t> surroundedPlaces(const std::vector<uint8_t>& planes) const
    {
        std::vector<uint8_t> across(planes.size(), 0);
        for (int32_t r = 0; r < rungs_; ++r)
            for (int32_t c = 1; c + 1 < columns_; ++c) {
                const size_t i = static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
                across[i] = planes[i - 1] == kBothPlanes && planes[i] == kBothPlanes && planes[i + 1] == kBothPlanes;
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
