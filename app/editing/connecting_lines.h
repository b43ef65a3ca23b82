#pragma once
// Connecting lines (wires) of the ladder cells: the line state of one cell,
// the connecting-lines interface mode (a drag along a rung or column line
// draws wires, with Shift erases them), the fills of empty cells in one
// direction and the toggles of one end of a cell.

#include "app/editing/line_runs.h"
#include "shared/records/ladindex.h"

#include <cstdint>
#include <vector>

namespace relaywright {

// mode 1 makes the cell a wire (reference -1) of the current wire type, 0 an
// empty cell, any other value keeps those fields; leftTop / rightBottom 1
// write a plain present line, 0 a plain absent line, any other value keeps the
// byte. style1 -1 gives both ends the current wire style. With readFirst the
// cell's record is the starting point, else zeros. Marks the diagram modified.
void SetCellConnectingLine(int32_t rung, int32_t plane, int32_t column, int32_t setShortBits, int32_t style1,
                           int32_t style2, int32_t mode, int32_t leftTop, int32_t rightBottom, int32_t readFirst);
// The record SetCellConnectingLine writes over `cell` (its line buffers
// cleared), for a caller that writes it with other changes; the joint bits
// are left as they were.
rw::LADINDEX ConnectingLineRecord(rw::LADINDEX cell, int32_t style1, int32_t style2, int32_t mode, int32_t leftTop,
                                  int32_t rightBottom);

// The connecting-lines mode's pointer handlers; erase is the Shift state.
void ConnectingLineModeMouseMove(int32_t window, int32_t erase);
void ConnectingLineModeMouseDown(int32_t window, int32_t erase);

// A part of a cell the pointer is over, as the connecting-line hit test
// reports it (kind 0: nothing).
struct LineHit {
    int32_t rung = 0, plane = 0, column = 0, kind = 0;
};

// One connecting-line drag: the run through the press, its saved cells and
// the last position applied. Each application writes the saved cells back
// and then the run from the start to the pointer, so any order or rate of
// pointer positions gives the same cells.
class LineRunDrag {
public:
    explicit LineRunDrag(int32_t erase) : erase_(erase != 0) {}
    // The press: false when it cannot start a run. With toFarEnd the run is
    // applied to its far end at once, else to the press.
    bool begin(const LineHit& press, bool toFarEnd);
    // A later pointer position: applied when it lies in the run's plane and
    // range and differs from the last one applied.
    void follow(const LineHit& pointer);
    const LineRun& run() const { return run_; }

private:
    bool horizontal() const;
    int32_t indexOf(const LineHit& at) const;
    void highlight() const;
    void apply(int32_t index, int32_t kind);
    void refreshRungUsage() const;

    bool erase_;
    LineHit start_;
    int32_t startIndex_ = 0;
    LineRun run_;
    int32_t lowest_ = 0, highest_ = 0, applied_ = 0;
    std::vector<rw::LADINDEX> saved_;
};

// Fills empty cells with wire from the cell in one direction (stubSide 0:
// the menu was opened on the left/top stub, 1 on the right/bottom stub).
// Left and Right work on the horizontal cell, Up and Down on the vertical one.
void FillLineLeft(int32_t stubSide, int32_t rung, int32_t column);
void FillLineRight(int32_t stubSide, int32_t rung, int32_t column);
void FillLineUp(int32_t stubSide, int32_t rung, int32_t column);
void FillLineDown(int32_t stubSide, int32_t rung, int32_t column);

// Switches one end line of a cell on or off.
void ToggleLeftTopLine(int32_t rung, int32_t plane, int32_t column);
void ToggleRightBottomLine(int32_t rung, int32_t plane, int32_t column);

} // namespace relaywright
