#pragma once
// Deleting the highlighted block of cells and the Delete command on the
// current selection (cells, drawing objects or both).
//
// Decisions: the command asks its one question (assignments reaching outside
// the block) before anything changes, so No deletes nothing, drawing objects
// included, and leaves undo as it was; with nothing selected it does nothing
// (no undo step of an edit that did not happen). DeleteHighlightedArea answers
// -1 only after No, so a rung deletion answered Yes closes the gap.

#include "app/display/cell_position.h"
#include "shared/records/highlighted_area.h"

#include <cstdint>
#include <string_view>

namespace relaywright {

inline constexpr int32_t kUndoDeleteSelection = 1;
inline constexpr float kDeleteProgressSeconds = 0.5F;

inline constexpr std::string_view kOutsideAssignmentsQuestion =
    "One or more items in the highlighted area have contacts or switches assigned to them which are not in the "
    "highlighted area. If you continue, the assignments to these contacts or switches which are outside the "
    "highlighted area will be deleted. Do you still wish to continue?";

// True when the block may go: no highlighted parent has a child outside it,
// or the user answered Yes to the question.
bool ConfirmBlockDeletion(const rw::HighlightedArea& area);

// The walk's step on one cell of the block: a power point takes its whole
// set, a transformer's middle cell the transformer (its ends alone do
// nothing), a wire cell is erased, anything else loses its symbol
// (RemoveSymbolFromCell).
void DeleteBlockCell(const CellPosition& cell);

// Asks (ConfirmBlockDeletion); -1 after No, nothing deleted. Otherwise every
// multi-cell symbol whose first cell is in the block, symbol, wire,
// power-point set (one cell of it is enough) and transformer (its middle
// cell) of the block goes, the block is no longer highlighted and
// the answer is 0. With `showProgress` the "Deleting..." window shows the
// walk and stays at least half a second.
int32_t DeleteHighlightedArea(rw::HighlightedArea& area, bool showProgress);

// The Delete command: only while the ladder diagram is the main view and no
// document has the keyboard focus. Records undo kind 1, deletes the block
// (with the progress window), then the selected drawing objects; Cut and Copy
// are disabled.
void DeleteSelection();
// The entry of the Edit menu's Delete, the Delete key and the confirmed
// delete of a multi-cell symbol.
void DeleteSelectionCommand();

} // namespace relaywright
