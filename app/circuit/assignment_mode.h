#pragma once
// Assignment mode (interface mode 2): the first click on a symbol picks the
// parent, each further click links a free child to it or takes one of its
// children away again. The window work (hit test, cursor, redraw, panel) goes
// through services so that the clicks test without a window.

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

struct AssignmentHit {
    int32_t rung = 0, plane = 0, column = 0, kind = 0;
};

struct AssignmentModeServices {
    std::function<AssignmentHit(int32_t window)> hitTest;
    std::function<void(int32_t window, int32_t kind)> SetWindowCursor;
    std::function<void()> RedrawDiagramWindows;
    std::function<void(const std::string& title)> setPanelTitle;
    // Resets the panel's scroll offset and scroll bar to 0.
    std::function<void()> resetPanelScroll;
    // Measures, lays out and builds the panel for the current values.
    std::function<void()> rebuildPanel;
    // Yields to the message queue until the mouse button is up.
    std::function<void()> waitForButtonUp;
};
AssignmentModeServices& assignmentModeServices();
void resetAssignmentModeServices();

// A press in diagram window `window` (0 or 1) in mode 2.
void AssignmentModeMouseDown(int32_t window, int32_t shift);
// The press's work on the symbol box at (rung, plane, column) of `window`.
void AssignmentModeClick(int32_t window, int32_t rung, int32_t plane, int32_t column);
// ESC in mode 2: true when it dropped the chosen parent (mode kept), false
// when no parent was chosen (the caller leaves the mode).
bool AssignmentModeEscape();
// Mode entered or left: the values back to the idle state of that mode.
void ResetAssignmentModeValues(bool active);

inline constexpr int32_t kCursorAssignable = 38, kCursorRemovable = 39, kCursorAssignmentIdle = 40;

} // namespace relaywright
