#include "app/input/keyboard.h"

#include "app/input/poll_state.h"
#include "platform/user/user.h"

#include <utility>

namespace relaywright {

namespace {

// True on the first poll that sees the key held after it was up.
bool pressedNow(bool down, bool& latched)
{
    const bool fresh = down && !latched;
    latched = down;
    return fresh;
}

void handleEscape(PollServices& s, bool& consumed)
{
    if (s.inPlaceEditorOpen()) {
        s.endInPlaceTextEdits();
    } else if (s.clipGrabMode()) {
        s.endClipGrabMode();
    } else if (s.cellBlockHighlighted() || s.selectedDrawingObjects() > 0) {
        s.clearSelectionAndRedraw();
        s.resetDiagramCursors();
        consumed = true;
    } else if (s.drawingToolType() > 0) {
        s.cancelDrawingTool(1);
        s.updateDrawingPropertiesPanel();
        s.releaseDrawingToolButtons();
        s.releaseScriptToolbarItem();
    }
}

// Arrows move or size the selected drawing objects: a change of the diagram,
// so only when the diagram may change.
void actOnArrow(PollServices& s, int32_t direction)
{
    if (!s.canChangeDiagram()) return;
    if (IsShiftKeyDown())
        s.resizeDrawingObjectStep(direction);
    else
        s.nudgeDrawingObjects(direction, IsCtrlKeyDown() ? -1 : 0);
}

void handleArrow(PollServices& s, PollState& state, int32_t direction)
{
    const uint32_t now = s.milliseconds();
    switch (state.ArrowPhase) {
    case ArrowRepeat::Idle:
        actOnArrow(s, direction);
        state.ArrowPhase = ArrowRepeat::Waiting;
        state.ArrowLastAction = now;
        break;
    case ArrowRepeat::Waiting:
        if (now - state.ArrowLastAction < kArrowFirstRepeatMs) break;
        actOnArrow(s, direction);
        state.ArrowPhase = ArrowRepeat::Repeating;
        state.ArrowLastAction = now;
        break;
    case ArrowRepeat::Repeating:
        if (now - state.ArrowLastAction < kArrowRepeatMs) break;
        actOnArrow(s, direction);
        state.ArrowLastAction = now;
        break;
    }
}

} // namespace

bool PollKeyboard(PollServices& s, bool escPressed)
{
    PollState& state = pollState();
    // Latched before anything else, so a press made where the keys belong to
    // another control never acts later.
    // A press let go before this tick came (a quick tap) acts as one still held.
    const bool tabHeld = pressedNow(IsTabKeyDown(), state.TabLatched);
    const bool tabTapped = std::exchange(state.TabPressed, false);
    const bool tabPressed = tabHeld || tabTapped;
    const bool deleteHeld = pressedNow(IsDeleteKeyDown(), state.DeleteLatched);
    const bool deleteTapped = std::exchange(state.DeletePressed, false);
    const bool deletePressed = deleteHeld || deleteTapped;
    const int32_t arrowPressed = std::exchange(state.ArrowPressed, 0);

    if (!s.mainWindowInFront() || s.mainDisplayType() != 0) return false;
    if (s.focusInDocumentOrLogs()) return false;

    if (tabPressed && IsCtrlKeyDown()) s.selectNextDrawingObject(IsShiftKeyDown() ? -1 : 0);

    bool escConsumed = false;
    if (escPressed) handleEscape(s, escConsumed);

    if (deletePressed && !s.focusKeepsKeys() && s.canChangeDiagram() &&
        (s.cellBlockHighlighted() || s.selectedDrawingObjects() > 0))
        s.deleteSelectionCommand();

    // Every press acts at once, also one let go before this tick came (a
    // quick tap); only a held key repeats.
    const int32_t held = GetArrowKeyDown();
    const int32_t direction = held != 0 ? held : arrowPressed;
    if (direction != 0 && !s.focusKeepsKeys()) {
        s.focusDrawingSurface(0);
        if (arrowPressed != 0) state.ArrowPhase = ArrowRepeat::Idle;
        handleArrow(s, state, direction);
        if (held == 0) state.ArrowPhase = ArrowRepeat::Idle;
        return escConsumed;
    }
    state.ArrowPhase = ArrowRepeat::Idle;
    return escConsumed;
}

} // namespace relaywright
