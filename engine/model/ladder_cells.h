#pragma once
// The ladder cell table: packed 61-byte cells addressed (rung, plane, column),
// dimensioned (0..rungs, 0..1, 0..columns), and the crossover bytes
// (1..rungs, 1..columns). The engine works on the packed cells directly; only
// the whole-cell exports convert to the wide layout.

#include "engine/model/configuration.h"
#include "engine/model/ladder_joints.h"
#include "shared/le_codec.h"
#include "shared/records/ladindex.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace rw16 {

using PackedCell = rw::LadIndexPacked;

// A numeric field of the packed cell: bytes read unsigned, words signed.
struct CellField {
    size_t offset;
    size_t width; // 1, 2 or 4
};

namespace cellfield {
using O = rw::LadIndexOffset;
inline constexpr CellField kSymbolCode{O::SymbolCode, 2};
inline constexpr CellField kLTLine{O::LTLine, 1};
inline constexpr CellField kRBLine{O::RBLine, 1};
inline constexpr CellField kShortBits{O::ShortBits, 1};
inline constexpr CellField kWireIdText1{O::WireIdText1, 2};
inline constexpr CellField kWireIdText2{O::WireIdText2, 2};
inline constexpr CellField kIdBoxText1{O::IdBoxText1, 2};
inline constexpr CellField kIdBoxText2{O::IdBoxText2, 2};
inline constexpr CellField kDescriptionText{O::DescriptionText, 2};
inline constexpr CellField kAssignmentLink{O::AssignmentLink, 2};
inline constexpr CellField kDeviceGroup{O::DeviceGroup, 2};
inline constexpr CellField kEnabled{O::Enabled, 1};
inline constexpr CellField kRotated{O::Rotated, 1};
inline constexpr CellField kRunState{O::RunState, 4};
inline constexpr CellField kDefective{O::Defective, 1};
inline constexpr CellField kFrame{O::Frame, 1};
inline constexpr CellField kHighlight{O::Highlight, 1};
inline constexpr CellField kBitProperty{O::BitProperty, 2};
inline constexpr CellField kSoundEffectIndex{O::SoundEffectIndex, 1};
} // namespace cellfield

// Inline: the grid painting and the block moves read fields of every cell.
inline int32_t cellValue(const PackedCell& cell, CellField field)
{
    const uint8_t* p = cell.data() + field.offset;
    switch (field.width) {
    case 1: return rw::le::loadU8(p);
    case 2: return rw::le::loadI16(p);
    default: return rw::le::loadI32(p);
    }
}
// Stores the low 8 or 16 bits of the value, as the field is wide.
inline void setCellValue(PackedCell& cell, CellField field, int32_t value)
{
    uint8_t* p = cell.data() + field.offset;
    switch (field.width) {
    case 1: rw::le::storeU8(p, static_cast<uint8_t>(value)); break;
    case 2: rw::le::storeI16(p, static_cast<int16_t>(value)); break;
    default: rw::le::storeI32(p, value); break;
    }
}
float cellFloat(const PackedCell& cell, size_t offset);
void setCellFloat(PackedCell& cell, size_t offset, float value);

// A cell is occupied when it has a connecting line or a symbol code (its
// first four bytes). Inline: the rung usage and the save ask it of every cell.
inline bool isOccupied(const PackedCell& cell)
{
    using O = rw::LadIndexOffset;
    return cell[O::LTLine] != 0 || cell[O::RBLine] != 0 || cell[O::SymbolCode] != 0 || cell[O::SymbolCode + 1] != 0;
}

// A table allocated zeroed by calloc, freed by free.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T>
using ZeroedTable = std::unique_ptr<T[], FreeDeleter>;

// A cell table with its crossover bytes, built aside and swapped in whole:
// the diagram reader fills one from a file and swaps it in only once the
// whole file was read. The engine's own tables are one of these.
class CellTables {
public:
    // Both tables zeroed at the dimensions; false, with the failed table left
    // empty, for negative or oversized dimensions or a failed allocation.
    bool create(int32_t rungs, int32_t columns);
    bool createCells(int32_t rungs, int32_t columns);
    bool createCrossovers(int32_t rungs, int32_t columns);
    // A new table: both tables as `other` holds them; false when an
    // allocation failed.
    bool copyOf(const CellTables& other);

    // Nullptr outside the tables (cells 0..rungs, 0..1, 0..columns;
    // crossovers 1..rungs, 1..columns). Inline: every scan of the grid asks
    // for its cells one by one.
    PackedCell* cell(int32_t rung, int32_t plane, int32_t column)
    {
        if (rung < 0 || rung > rungs_ || column < 0 || column > columns_) return nullptr;
        if (plane != 0 && plane != 1) return nullptr; // vertical, horizontal
        const auto rungCount = static_cast<size_t>(rungs_ + 1);
        const size_t index = static_cast<size_t>(rung) + static_cast<size_t>(plane) * rungCount +
                             static_cast<size_t>(column) * 2 * rungCount;
        return &cells_[index];
    }
    uint8_t* crossover(int32_t rung, int32_t column)
    {
        if (rung < 1 || rung > crossoverRungs_ || column < 1 || column > crossoverColumns_) return nullptr;
        return &crossovers_[static_cast<size_t>(rung - 1) +
                            static_cast<size_t>(column - 1) * static_cast<size_t>(crossoverRungs_)];
    }

    // Cells from one to the next along a rung (same rung and plane).
    ptrdiff_t columnStride() const { return 2 * static_cast<ptrdiff_t>(rungs_ + 1); }

    int32_t rungs() const { return rungs_; }
    int32_t columns() const { return columns_; }
    int32_t crossoverRungs() const { return crossoverRungs_; }
    int32_t crossoverColumns() const { return crossoverColumns_; }

private:
    // Cells with the rung varying fastest, then the plane, then the column:
    // (r, p, c) is element r + p (R + 1) + c 2 (R + 1).
    int32_t rungs_ = -1;
    int32_t columns_ = -1;
    ZeroedTable<PackedCell> cells_;
    // (r, c) at (r - 1) + (c - 1) R.
    int32_t crossoverRungs_ = 0;
    int32_t crossoverColumns_ = 0;
    ZeroedTable<uint8_t> crossovers_;
};

// Exchanges the engine's cell and crossover tables with the given ones.
void swapCellTables(CellTables& tables);

// Erases the table and creates it zeroed; negative or oversized dimensions
// leave no table.
void sizeCellTable(int32_t rungs, int32_t columns);
// Upper bounds of the created table; -1 before one is created.
int32_t cellTableRungs();
int32_t cellTableColumns();
namespace detail {
// The engine's own tables; read through ladderCell and crossoverByte.
extern CellTables liveTables;
} // namespace detail

// Nullptr outside the table.
inline PackedCell* ladderCell(int32_t rung, int32_t plane, int32_t column)
{
    return detail::liveTables.cell(rung, plane, column);
}
inline PackedCell* ladderCell(CellAddress a) { return ladderCell(a.rung, a.plane, a.column); }
// The cell a column right of a cell of the table is this many cells on
// (same rung and plane): a walk along a rung steps instead of looking up.
inline ptrdiff_t ladderColumnStride() { return detail::liveTables.columnStride(); }

// Visits visit(address, cell) for the cells of rungs first..last, both planes,
// in columns first..last (cut to the table) in the table's own order: column
// by column, a plane's cells of the column rung by rung. Those lie together,
// so the walk steps through memory instead of looking each cell up.
template <typename Visit>
void forEachCellInTableOrder(int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn, Visit visit)
{
    firstRung = std::max(firstRung, 0);
    lastRung = std::min(lastRung, cellTableRungs());
    for (int32_t c = std::max(firstColumn, 0); c <= std::min(lastColumn, cellTableColumns()); ++c)
        for (int32_t p = 0; p <= 1; ++p) {
            PackedCell* cell = ladderCell(firstRung, p, c);
            if (!cell) continue;
            for (int32_t r = firstRung; r <= lastRung; ++r, ++cell) visit(CellAddress{r, p, c}, *cell);
        }
}

void sizeCrossoverTable(int32_t rungs, int32_t columns);
// Dimensions of the crossover table; 0 before one is created.
int32_t crossoverTableRungs();
int32_t crossoverTableColumns();
// Nullptr outside 1..rungs, 1..columns of the table.
inline uint8_t* crossoverByte(int32_t rung, int32_t column) { return detail::liveTables.crossover(rung, column); }
// The crossover byte a column right of another is this many bytes on.
inline ptrdiff_t crossoverColumnStride() { return detail::liveTables.crossoverRungs(); }

// The rungs and columns every scan covers: the diagram size, cut to the
// table so that a size stored before the table is re-created never reads
// past it.
DiagramExtent scanExtent();

// Clears the joint bits (1, 3, 5, 7 of ShortBits) and bit 3 of both lines.
// Inline: a block move clears them in every cell at its edge.
inline void clearJointBits(PackedCell& cell)
{
    using O = rw::LadIndexOffset;
    cell[O::ShortBits] = static_cast<uint8_t>(cell[O::ShortBits] & ~kJointBits);
    cell[O::LTLine] = static_cast<uint8_t>(cell[O::LTLine] & ~kShortLineBit);
    cell[O::RBLine] = static_cast<uint8_t>(cell[O::RBLine] & ~kShortLineBit);
}
// Sets the joint bits of a cell from its neighbours; only sets bits.
void setJointBits(CellAddress cell);
// Clears and recomputes the joint bits of the cell's neighbours.
void refreshAdjoiningJointBits(CellAddress cell);

// The joint bits after a batch of cell changes, recomputed once at its end.
// Each change is noted as it happens; `apply` then gives every bit exactly
// as refreshing the changed cell and its neighbours at each change would
// (setJointBits on the cell, refreshAdjoiningJointBits), since joint bits
// depend only on line bits, final by then: the last change near a cell
// decides whether its bits are cleared first.
class JointRefresh {
public:
    JointRefresh();
    // The cell was erased: its joint bits are then only added to.
    void erased(CellAddress cell);
    // The cell was written with its joint bits cleared.
    void written(CellAddress cell);
    // A cell moved from record `from` to record `to` of the table the refresh
    // was made for, together with every neighbour, its joint bits kept: the
    // place it left is refreshed, the place it reached is not (a refresh noted
    // there so far is dropped). Inline, and by record rather than address: a
    // block move notes every cell it moves, and has their records at hand.
    void movedKeepingJoints(const PackedCell& from, const PackedCell& to)
    {
        refresh_[static_cast<size_t>(&from - firstCell_)] = kClearFirst;
        refresh_[static_cast<size_t>(&to - firstCell_)] = kNone;
    }
    void apply();

private:
    enum Refresh : uint8_t { kNone, kAddOnly, kClearFirst };
    void note(CellAddress a, Refresh refresh)
    {
        // The bounds of the table the refresh was made for, as ladderCell's.
        const bool inTable = a.rung >= 0 && a.rung <= rungs_ && a.column >= 0 && a.column <= columns_ &&
                             (a.plane == 0 || a.plane == 1); // vertical, horizontal
        if (!inTable) return;
        refresh_[indexOf(a)] = refresh;
    }
    void noteNeighbours(CellAddress cell);
    size_t indexOf(CellAddress a) const
    {
        return (static_cast<size_t>(a.column) * 2 + static_cast<size_t>(a.plane)) * static_cast<size_t>(rungs_ + 1) +
               static_cast<size_t>(a.rung);
    }

    int32_t rungs_;
    int32_t columns_;
    DiagramExtent extent_;
    // The table's cell (0, 0, 0): a record's place in the table is its note's.
    const PackedCell* firstCell_;
    std::vector<Refresh> refresh_;
};

// The defect byte operations: command 1 set/clear bit a; 2 store defect code
// a as code b (1: bits 0-2, 2: bits 3-5); -1 read bit a; -2 read code a.
int32_t accessDefectiveValue(int32_t command, uint8_t& defect, int32_t a, int32_t b);

} // namespace rw16
