#pragma once
// Paste: a clipboard file or diagram template (copy_data_file.h) back into
// the diagram. The whole file is read and checked before anything changes;
// then the block is placed at the first empty place from the window's first
// shown cell, every cell recreated with fresh references (symbols matched by
// library and name, assignments, common points, switch and breaker groups,
// texts, crossovers), then power point sets, transformers, drawing objects
// (with their fonts, texts and groups) and multi-cell symbols. The pasted
// block ends highlighted.
//
// Safe forms and mends:
// - A file whose counts, indexes or positions break the rules is "not valid"
//   as a whole and places nothing.
// - A template that fails leaves the clipboard's PasteContentKind alone (only
//   a failed read of the clipboard file resets it).
// - Pasted cells never keep a reference of the file: assignment and group
//   references are given by the passes alone, and the texts of multi-cell
//   parts (which the writer does not carry) are dropped.

#include "shared/records/highlighted_area.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr int32_t kUndoInsertTemplate = 8;

namespace pastemessage {
inline constexpr std::string_view kNotValid = "The data file used for pasting is not valid.";
inline constexpr std::string_view kNewerVersion =
    "The template file you are trying to load was created with a newer version of The Relaywright. You will need "
    "to get a newer updated version of the program before you can load this file.";
inline constexpr std::string_view kNothing = "There is nothing to paste";
inline constexpr std::string_view kGridLocked =
    "The information that you are pasting contains grid layer items, but the grid layer is locked. You will need to "
    "unlock the grid layer before you can paste the information.";
inline constexpr std::string_view kDrawingLocked =
    "The information that you are pasting contains drawing layer items, but the drawing layer is locked. You will "
    "need to unlock the drawing layer before you can paste the information.";
inline constexpr std::string_view kLayersShown =
    "One or more layers have been reactivated so that all of the information being pasted is visible.";
inline constexpr std::string_view kNoCellArea =
    "The diagram does not have an area available that is large enough to support the number of diagram cells you "
    "are trying to paste.";
inline constexpr std::string_view kNoObjectArea =
    "The diagram does not have an area available that is large enough to support the drawing objects that you are "
    "trying to paste. You must increase the diagram size before pasting.";
inline constexpr std::string_view kObjectsTooLarge =
    "The objects you are trying to paste are larger then the current work area.";
inline constexpr std::string_view kPowerPointSets =
    "One or more sets of power points could not be added during the pasting procedure. The maximum number of power "
    "points and transformers combined cannot exceed fifteen.";
inline constexpr std::string_view kTransformers =
    "One or more transformers could not be added during the pasting procedure. The maximum number of power points "
    "and transformers combined cannot exceed fifteen.";
inline constexpr std::string_view kObjectLimit =
    "The maximum number of drawing objects has been reached. One or more drawing objects could not be added.";
inline constexpr std::string_view kUnknown =
    "An unknown error has occurred during the pasting process. Unable to continue the pasting process.";
std::string fileMissing(std::string_view path);
std::string cannotOpen(std::string_view path);
} // namespace pastemessage

// The Paste command (Edit 4 when no in-place text box has the focus).
void PasteCopyData();

// -1 failure, 0 nothing pasted, 1 drawing objects, 2 cells, 3 both. Rung and
// column: the wished first cell (below 1: the window's first shown cell);
// keepSelection 0 clears all selections afterwards, else the window scrolls
// to the block; force pastes whatever PasteContentKind and the main view.
int32_t PasteFromDataFile(const std::string& path, int32_t fileType, int32_t rung, int32_t column,
                          int32_t keepSelection, bool force);

// The first empty place for the block from (startRung, startColumn): 1 with
// the place, 0 no empty place, -1 to -4 empty places exist but the block's
// drawing objects do not fit at any.
int32_t FindPasteArea(int32_t window, const rw::HighlightedArea& area, int32_t startRung, int32_t startColumn,
                      int32_t& outRung, int32_t& outColumn);

// -1 grid layer locked, -2 drawing layer locked (each with its message), 1 a
// hidden layer was shown (with its message), 0 all well.
int32_t CheckPasteLayers(int32_t cellsFlag, int32_t objectCount);

} // namespace relaywright
