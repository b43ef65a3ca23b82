#pragma once
// Power-point sets and transformers in the editor: the Components menu's Add
// commands, dragging a power point or a whole transformer (turning it between
// side by side and stacked on the way), the cell-menu commands that remove,
// delete, rotate, convert and recolour them, and stepping the crossover style
// of a grid node.
//
// None of these edits can be undone: each clears undo and redo (a later Undo
// would otherwise revert it together with the edit before) and marks the
// diagram modified.

#include "app/editing/symbol_drag.h"
#include "shared/records/power.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace relaywright {

// ---- Transformer cells ---------------------------------------------------------
// First end, middle and last end of a transformer whose middle cell is given
// (stacked in plane 1, side by side in plane 0).
std::array<CellAddress3, 3> transformerCellsAround(CellAddress3 middle);
// The middle cell of the transformer a cell of it belongs to (the cell itself
// when it is no transformer end).
CellAddress3 transformerMiddleOf(CellAddress3 cell);
// The index of the transformer that owns the cell (any of its three); 0 none.
int32_t transformerAt(CellAddress3 cell);
// The same, with its record read into `record` when there is one.
int32_t readTransformerAt(CellAddress3 cell, rw::XFMR& record);

// ---- The Components menu's Add commands ------------------------------------
// What an Add command asks of the engine: a power-point set of `type`, or a
// transformer of `type` with primary winding `subtype`.
struct PowerPointAddition {
    bool transformer = false;
    int32_t type = 0;
    int32_t subtype = 0;
};
// The addition of command kind 0..14 (the menu's arguments); none for another.
std::optional<PowerPointAddition> powerPointAdditionOf(int32_t kind);

// The engine's placing calls, replaceable so tests can record them.
struct PowerPointPlacing {
    std::function<int32_t(int32_t type, int32_t wireStyle, int32_t startRung, int32_t startColumn,
                          const int32_t* positions, int32_t showMessages, int32_t setLines, int32_t& firstRung,
                          int32_t& firstColumn)>
        setPowerPoints;
    std::function<int32_t(int32_t type, int32_t subtype, int32_t wireStyle, int32_t startRung,
                          int32_t orientationRequest, int32_t startColumn, int32_t showMessages, int32_t lineMode,
                          int32_t& firstRung, int32_t& firstColumn)>
        setTransformer;
};
PowerPointPlacing& powerPointPlacing();
void resetPowerPointPlacing();

// Where an Add starts its search on one axis: the first rung or column shown
// in window 0, plus 2 when it is above 1.
int32_t additionSearchStart(int32_t firstShown);

// Adds the set or transformer of command kind `kind` in free cells from the
// search start (side by side first), clears undo and redo and scrolls window
// 0 to the first cell placed. The engine reports its own refusals.
void InsertPowerPointsOrTransformer(int32_t kind);

// ---- Drags -------------------------------------------------------------------
// Drags the power point at the cell like a symbol; its record follows.
void DragPowerPointSymbol(int32_t window, int32_t rung, int32_t plane, int32_t column);

// Whether transformer cells may go to the middle cell `target` while the
// transformer's middle cell is `current`: the three target cells are empty
// or the transformer's own, and neither of the two cells of the other plane
// that cross the target holds another transformer's blocking part.
bool IsTransformerTargetFree(CellAddress3 current, CellAddress3 target);
// Whether a middle cell leaves room for the transformer's ends inside the
// diagram (rungs 2..R-1 stacked, columns 2..C-1 side by side).
bool transformerFitsAt(CellAddress3 middle);

// The transformer drag's mouse loop: moves transformer `transformer` with
// the pointer until the button is released. 1 when its middle cell ended
// elsewhere (the out values get it), else 0.
int32_t DragPowerPointCells(int32_t window, int32_t transformer, int32_t& rung, int32_t& plane, int32_t& column);
// Drags the transformer whose middle cell is given, with its power points,
// test probes and jumper clips.
void DragPowerPointSet(int32_t window, int32_t rung, int32_t plane, int32_t column);

// ---- Removing, as part of another edit (no question, undo left alone) -------
// Deletes power-point set `set` with the probes and clips attached to it.
void ErasePowerPointSet(int32_t set);
// Deletes the transformer whose middle cell is given, with the probes and
// clips attached to it; nothing when no transformer is there.
void EraseTransformer(CellAddress3 middle);

// ---- Cell-menu commands ------------------------------------------------------
// Asks, then removes the power-point set at the cell with the probes and
// clips attached to it.
void RemovePowerPointSet(int32_t rung, int32_t plane, int32_t column);
// Deletes the transformer at the cell (any of its three cells) and detaches
// the probes and clips on it.
void DeleteTransformer(int32_t rung, int32_t plane, int32_t column);
// Turns the transformer at the cell (any of its three cells) by 180 degrees.
void RotateTransformer(int32_t rung, int32_t plane, int32_t column);
// Converts the set of the power point at the cell to power type `newType`
// (1, 2, 3 or 7); probes and clips on a dropped point are detached.
void ConvertPowerPointSetType(int32_t rung, int32_t plane, int32_t column, int32_t newType);
// Asks for a new flow colour of the power point at the cell.
void ChangePowerPointFlowColor(int32_t rung, int32_t plane, int32_t column);
// Asks for the three flow colours of the secondary of the transformer that
// owns the cell (frmXfmrColorPalette).
void ChangeXfmrPowerFlowColors(int32_t rung, int32_t plane, int32_t column);

// Steps the crossover style of the grid node (rung, column), past the
// engine's highest style back to 0.
void CycleCrossOverStyle(int32_t rung, int32_t column);

} // namespace relaywright
