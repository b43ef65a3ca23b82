#pragma once
// Operations on single cells that the editing shares (erase, line codes,
// deleting a cell's texts with the renumbering of every other cell), the
// diagram search over cell texts and text boxes, and the cell information
// pairs. Cells covered by a multi-cell symbol (symbol code -4) hold flow
// references, not text indexes, in their ID-box fields: text deletion never
// renumbers them and the search does not read them as texts.

#include "engine/model/ladder_cells.h"
#include "shared/records/search.h"

#include <cstdint>
#include <vector>

namespace rw16 {

// Text kinds of a cell: 2 description, 3..6 ID boxes 1..4.
inline constexpr int32_t kDescriptionTextKind = 2;
inline constexpr int32_t kFirstIdBoxTextKind = 3;
inline constexpr int32_t kLastIdBoxTextKind = 6;

// A line byte after a reset: the lines saved in its upper half.
inline uint8_t savedLines(uint8_t line) { return static_cast<uint8_t>(line >> 4); }

// A cell's record cleared as ERASECELLSTRUCTURE clears it: every field but
// the two line bytes, which keep the lines saved in their upper half (moved
// down to be the lines). The caller marks the diagram modified. Inline: a
// block move clears every cell it moves, and marks the diagram once.
inline void clearCellRecord(PackedCell& cell)
{
    using O = rw::LadIndexOffset;
    const uint8_t top = savedLines(cell[O::LTLine]);
    const uint8_t bottom = savedLines(cell[O::RBLine]);
    cell.fill(0);
    cell[O::LTLine] = top;
    cell[O::RBLine] = bottom;
}

// ERASECELLSTRUCTURE on a cell of the table.
inline void eraseCell(PackedCell& cell)
{
    clearCellRecord(cell);
    markDiagramModified();
}

// The current hit list, 1-based (element 0 unused).
const std::vector<rw::SEARCHHIT>& searchHits();

} // namespace rw16
