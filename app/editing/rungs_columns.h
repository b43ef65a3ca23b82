#pragma once
// Rungs and columns: inserting an empty rung or column inside the grid by
// moving the cells behind it one step on (into an empty last line), deleting
// one by clearing its cells and moving the cells behind it back, and filling
// the empty cells after a rung-number cell with rung numbers. The grid's size
// never changes here. The insert/delete window is position_window.h, the
// rung-number options window rung_number_dialog.h.
//
// Safe forms and mends:
// - A line through a transformer is refused for every transformer of the
//   line, not only the first one met: inserting refuses a transformer that the
//   new line would split (stacked ones for a rung, side-by-side ones for a
//   column); deleting refuses any transformer with a cell in the crossing
//   plane of the line.
// - A multi-cell symbol is checked on every cell of the line too; deleting a
//   line that holds part of one reaching beyond the line is refused (the
//   delete would leave the symbol with a hole), one lying wholly in the line
//   is deleted with it.

#include "app/editing/block_walk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr int32_t kUndoInsertRung = 4, kUndoDeleteRung = 5, kUndoInsertColumn = 6, kUndoDeleteColumn = 7;
inline constexpr int32_t kUndoFillRungNumbers = 9;
inline constexpr int32_t kRungNumberClassType = 12;

// The kind of a grid line as the commands number it.
enum class GridLine : int32_t { Rung = 1, Column = 2 };

// The insert/delete window's choices, kept for the program's run.
struct PositionWindowChoices {
    int32_t insertDelete = 0; // 0 insert, 1 delete
    int32_t rungColumn = 0;   // 0 rung, 1 column
    // Drawing objects anchored in the moved range move with the cells, and
    // those anchored to the last line make it count as occupied.
    bool updateDrawingObjectPositions = false;
};
PositionWindowChoices& positionWindowChoices();

// ---- Rules and texts (no engine) ---------------------------------------------
// "Insert Rung", "Delete Column", ...
std::string positionOkCaption(int32_t insertDelete, int32_t rungColumn);
// The largest line number the window takes: rungs - 1 or columns - 1.
int32_t positionMaximum(int32_t rungColumn, int32_t rungs, int32_t columns);
std::string positionMaximumText(int32_t maximum);
// The message that refuses the typed number; none for a valid one.
std::optional<std::string> positionNumberRefusal(std::string_view text, int32_t maximum);

// Transformer part codes met in a line (1 first end, 2 middle, 3 last end).
struct TransformerParts {
    bool first = false, middle = false, last = false;
    bool any() const { return first || middle || last; }
};
// Inserting splits a transformer whose middle or last end lies in the line;
// deleting takes a cell from any transformer met.
bool transformerRefusesInsertion(const TransformerParts& parts);
bool transformerRefusesDeletion(const TransformerParts& parts);

std::string lastLineOccupiedMessage(GridLine line);
std::string transformerInsertionMessage(GridLine line, int32_t n);
std::string transformerDeletionMessage(GridLine line, int32_t n);
std::string multiCellInsertionMessage(GridLine line, int32_t n, std::string_view name);
std::string multiCellDeletionMessage(GridLine line, int32_t n, std::string_view name);

// ---- The commands -----------------------------------------------------------
// The window's Ok for a valid number: undo of the command's kind, then the
// command, then a redraw.
void RunPositionCommand(int32_t insertDelete, int32_t rungColumn, int32_t n);

void InsertRung(int32_t rung);
void InsertColumn(int32_t column);
// kind 1 rung, 2 column.
void DeleteRungOrColumn(int32_t kind, int32_t index);
// Deletes the cells of lines first..last and moves the cells behind them
// back. 1 when it finished (also for lines without cells), 0 when the user
// declined the deletion.
int32_t DeleteCellLine(int32_t kind, int32_t first, int32_t last);

// The first diagram symbol table index of class type `classType`; 0 none.
int32_t FindSymbolOfClassType(int32_t classType);
// Fills the empty cells after the rung-number cell (down the column for a
// horizontal cell, along the rung for a vertical one) up to the first
// occupied cell or the grid's edge. Undo kind 9.
void FillWithRungNumbers(int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
