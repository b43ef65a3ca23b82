#pragma once
// Multi-cell symbols: components (PLC I/O modules, terminal strips, drives,
// soft starters, legends) that cover a block of cells and are drawn as
// pictures of set-1 drawing objects. This module keeps the placed symbols,
// the placement record of every set-1 object (same index) and the library
// picture data; the data-file reader is multicell_data_file.h, the picture
// geometry engine/display/multicell_geometry.h.
//
// Block shape of a symbol at start rung r, start column c, width w, height h:
// the plane-1 cells of rungs r..r+h in columns c..c+w-1 and the plane-0 cells
// of rungs r+1..r+h in columns c..c+w. Every covered cell has symbol code -4.

#include "engine/model/engine_array.h"
#include "engine/model/ladder_joints.h"
#include "engine/model/model_services.h"
#include "shared/records/multicell.h"
#include "shared/records/symbol.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rw16 {

using MultiCellSymbolArray = EngineArray<rw::MULTICELLSYMBOL>;
using McsObjectInfoArray = EngineArray<rw::MCSOBJECTINFO>;

inline constexpr int32_t kMultiCellSymbolCode = -4;
inline constexpr int32_t kLastPictureItem = 25;

// Lower bound 0, element 0 unused, upper bound = number of records.
MultiCellSymbolArray& multiCellSymbols();
McsObjectInfoArray& mcsObjectInfos();
EngineArray<rw::SymbolDrawingObjectPacked>& libraryPictureData();

// Nullptr outside 1..upper bound.
rw::MULTICELLSYMBOL* multiCellSymbol(int32_t n);
MultiCellBlock blockOf(const rw::MULTICELLSYMBOL& symbol);

// Every cell of the block in rung order: plane 1 of the first rung, then
// planes 0 and 1 of each later rung, columns left to right; cut to the cell table.
std::vector<CellAddress> blockCells(const MultiCellBlock& block);
// The whole block lies in the cell table.
bool isBlockInsideTable(const MultiCellBlock& block);

// The block fits the diagram and every cell of it is empty (no symbol code,
// no connecting line). Start values below 1 count as 1.
bool isBlockFree(int32_t rung, int32_t column, int32_t width, int32_t height);
// The first free block from the start forward, else backward; none: empty.
std::optional<CellAddress> freeBlockPosition(int32_t rung, int32_t column, int32_t width, int32_t height);

// A range that names objects present in set 1 with their placement records:
// 1 <= first <= last <= both upper bounds. (0, 0) is empty, not usable.
bool isUsableRange(const rw::McsObjectRange& range);
// Resets a range that is neither usable nor empty to (0, 0).
void clearUnusableRange(rw::McsObjectRange& range);

// Removes the set-1 objects whose index is marked (remove[i] for object i),
// with their texts and placement records, and moves every symbol's ranges so
// they keep naming their own objects; a range whose objects all went becomes
// (0, 0). Answers how many objects were removed.
int32_t removePictureObjects(const std::vector<bool>& remove);

} // namespace rw16
