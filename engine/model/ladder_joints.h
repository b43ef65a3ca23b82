#pragma once
// Joint bits of the ladder cells. Each cell has up to four extra lines (bits
// 0, 2, 4, 6 of `ShortBits`) that leave a corner of its symbol box towards a
// neighbouring junction. Where an extra line meets the facing extra line of a
// cell of the other plane, both are drawn short: the joint bit (the bit above
// the line's bit) is set. Where a neighbour's extra line ends on this cell's
// connecting line and this cell has no extra line of its own there, bit 3 of
// that line byte (`LTLine` or `RBLine`) is set.

#include <array>
#include <cstdint>
#include <vector>

namespace rw16 {

struct CellAddress {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    bool operator==(const CellAddress&) const = default;
    // Rung, then plane, then column.
    auto operator<=>(const CellAddress&) const = default;
};

// One extra line of a cell and the extra line of the other plane it faces.
struct ExtraLineFacing {
    int32_t lineBit;      // bit of the cell's own extra line
    int32_t rungOffset;   // the facing cell, relative to this one
    int32_t columnOffset;
    int32_t facingBit;    // bit of the facing cell's extra line
    bool onLeftTopLine;   // which own line byte is marked when this cell has no line there
};

// The four extra lines of a cell of the plane, lines 1..4 in order.
const std::array<ExtraLineFacing, 4>& extraLineFacings(int32_t plane);

inline constexpr uint8_t kShortLineBit = 0x08;       // bit 3 of a line byte
inline constexpr uint8_t kJointBits = 0xAA;          // bits 1, 3, 5, 7 of ShortBits

struct JointResult {
    uint8_t shortBits = 0;
    bool shortenLeftTop = false;
    bool shortenRightBottom = false;
};

// Applies the joint rules to one cell: `facingBits` answers the `ShortBits`
// of a neighbour; neighbours outside 1..rungs, 1..columns do not count. Only
// sets bits: the result keeps every bit of `shortBits`.
template <typename FacingBits>
JointResult jointBits(uint8_t shortBits, CellAddress cell, int32_t rungs, int32_t columns, FacingBits facingBits)
{
    JointResult result{shortBits, false, false};
    const int32_t facingPlane = 1 - cell.plane;
    for (const ExtraLineFacing& f : extraLineFacings(cell.plane)) {
        const int32_t r = cell.rung + f.rungOffset;
        const int32_t c = cell.column + f.columnOffset;
        if (r < 1 || r > rungs || c < 1 || c > columns) continue;
        if (!(facingBits(CellAddress{r, facingPlane, c}) & (1u << f.facingBit))) continue;
        if (shortBits & (1u << f.lineBit))
            result.shortBits = static_cast<uint8_t>(result.shortBits | (1u << (f.lineBit + 1)));
        else if (f.onLeftTopLine)
            result.shortenLeftTop = true;
        else
            result.shortenRightBottom = true;
    }
    return result;
}

// The neighbours whose joint bits depend on a cell (cells of the other plane
// inside 1..rungs, 1..columns), in the order they are recomputed after the
// cell changes.
template <typename Visit> void forEachAdjoiningCell(CellAddress cell, int32_t rungs, int32_t columns, Visit visit)
{
    const int32_t r = cell.rung;
    const int32_t c = cell.column;
    const bool vertical = cell.plane == 0;
    const std::array<CellAddress, 4> order =
        vertical ? std::array<CellAddress, 4>{{{r - 1, 1, c - 1}, {r - 1, 1, c}, {r, 1, c - 1}, {r, 1, c}}}
                 : std::array<CellAddress, 4>{{{r, 0, c}, {r, 0, c + 1}, {r + 1, 0, c}, {r + 1, 0, c + 1}}};
    for (const CellAddress& a : order)
        if (a.rung >= 1 && a.rung <= rungs && a.column >= 1 && a.column <= columns) visit(a);
}
std::vector<CellAddress> adjoiningCells(CellAddress cell, int32_t rungs, int32_t columns);

} // namespace rw16
