#pragma once
// Copy and Cut: the diagram selection (the highlighted block, the selected
// drawing objects, or both) into the clipboard file "CopyData.dat" in the
// program files folder; the same writer saves diagram templates. The writer
// gathers everything the block's cells refer to, renumbered into the file's
// own lists (copy_data_file.h), and writes the file whole under a temporary
// name renamed over the old one, so a failed write leaves the old file and a
// second instance never reads half a file.

#include "app/editing/block_walk.h"
#include "app/editing/copy_data_file.h"
#include "shared/file_header.h"
#include "shared/records/highlighted_area.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

inline constexpr std::string_view kPartialPowerPointSetMessage =
    "One or more power point sets are only partially highlighted. All points of a power point set must be in the "
    "selected area before the power point set can be copied.";
inline constexpr std::string_view kCopyFileLockedMessage =
    "A file needed for the copy process is currently in use by another user or is locked.";

// What the clipboard file holds, for the Paste command (CopyContentKind).
struct ClipboardState {
    int32_t PasteContentKind = 0;
};
ClipboardState& clipboardState();

// "CopyData.dat" in the program files folder.
std::string copyDataFilePath();

// The Copy command and the first half of Cut: the new PasteContentKind, 0
// when nothing was copied.
int32_t CopySelection();
// The Cut command: CopySelection, then the Delete command when something was copied.
void CutSelection();

// Writes the selection to `path` with `header` (its content kind is set to
// what was written): 0 nothing was selected (header and prologue written),
// 1 objects, 2 cells, 3 both, -1 the file could not be written, -2 a power
// point set is only partly highlighted (nothing written).
int32_t CopyToDataFile(const std::string& path, const rw::FileHeader& header);

// The selection as a clipboard file, read from the engine.
CopyDataFile GatherCopyData(const rw::FileHeader& header);

// The first list entry (from 1) whose library description and symbol name
// equal the given ones, trailing blanks cut and upper-cased; 0 when none.
int32_t FindStoredSymbol(const std::vector<rw::LADSYMBOL>& symbols, std::string_view library,
                         std::string_view name);

// The block's cells whose reference equals `value`: with which 0 the
// assignment reference (cells of the common-point class when kind is 6, of
// any other class otherwise), with which 1 the group reference of cells of
// class type 2 (kind 2), with which 2 that of cells of class 69 (kind 69).
std::vector<CellPosition> ListBlockCellsWithReference(const rw::HighlightedArea& area, int32_t value, int32_t kind,
                                                      int32_t which);
int32_t CountBlockCellsWithReference(const rw::HighlightedArea& area, int32_t value, int32_t kind, int32_t which);

} // namespace relaywright
