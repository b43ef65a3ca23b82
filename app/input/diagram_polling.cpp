/*
 * Works out, once per tick, what mouse and keys mean for the diagram window under the cursor, and
 * has the services act on it. PollDiagramWindows gathers the input in a Tick, gives PollKeyboard
 * the first turn, lets choosePointer pick the pointer and do the mode's move handling, and then
 * passes a new press to one handler. What must outlast a tick, such as the last point, the latches
 * and the wish for a follow-up tick, is kept in the shared PollState. hoverPointerKind stands
 * apart and derives a pointer kind from its inputs alone.
 */
#include "app/input/diagram_polling.h"

#include "app/display/change_rules.h"
#include "app/display/interface_mode_state.h"
#include "app/input/keyboard.h"

#include <utility>

namespace relaywright {

namespace {

constexpr int32_t kDrawLineKindPointer = 15;
constexpr int32_t kAssignmentDefaultPointer = 40;
constexpr int32_t kArrowPointer = 11;
constexpr int32_t kBlockPointer = 9;

// Wins over the assignment test below wherever both are asked, in choosePointer as in
// dispatchPress.
bool isConnectingLinesKey(int32_t key) { return key == 3 || key == 11; }
bool isAssignmentKey(int32_t key) { return key == 2 || key == 12; }

// What one tick knows once it has looked at the window under the cursor.
struct Tick {
    int32_t window = -1;
    gdi::POINT point{};
    int32_t hs = 0, vs = 0;
    int32_t button = 0;
    int32_t shift = 0;
    int32_t key = 0;
    bool ctrl = false;
    bool escPressed = false;
    // Pointer kind for setWindowCursor; -1 means nothing has claimed the pointer yet, and the
    // steps of editingCase run only while it is -1.
    int32_t kind = -1;
    // Tells a resize handle from other pointer kinds, since kind then holds the handle's number
    // and dispatchPress passes it on as such.
    bool handleHit = false;
};

void rememberPoint(PollState& state, const Tick& t)
{
    state.LastX = t.point.x;
    state.LastY = t.point.y;
}

bool pointOrShiftChanged(const PollState& state, const Tick& t)
{
    return t.point.x != state.LastX || t.point.y != state.LastY || t.shift != state.LastShift;
}

void clickEditingModeItem(PollServices& s, PollState& state)
{
    s.clickEditingModeItem();
    // The mode has changed after this tick read its input, so the driver is asked for another tick
    // to act under the new mode.
    state.FollowUpTick = true;
}

// A momentary mode ends when its key is released or a lower-numbered function
// key joins it; a held key of the mode starts it.
void switchMomentaryMode(PollServices& s, PollState& state, const Tick& t, int32_t mode, bool keyOfMode)
{
    if (s.interfaceMomentary() != 0) {
        // If key 3 started the mode and key 2 is now reported, the mode ends here and the
        // follow-up tick can start the assignment mode. A mode that is not momentary skips this
        // test and outlasts the key.
        if (t.key != s.interfaceHeldKey()) clickEditingModeItem(s, state);
    } else if (keyOfMode && s.interfaceMode() != mode) {
        s.setInterfaceMode(mode, 1, t.key);
        state.FollowUpTick = true;
    }
}

void connectingLinesCase(PollServices& s, PollState& state, Tick& t)
{
    switchMomentaryMode(s, state, t, kConnectingLinesMode, isConnectingLinesKey(t.key));
    // The switch above may just have ended the mode. Returning before rememberPoint leaves a moved
    // point to count as a move on a later tick.
    if (s.interfaceMode() != kConnectingLinesMode) return;
    t.kind = kDrawLineKindPointer;
    if (s.updateHoverAtPoint(t.window, t.point, 0) == -1) s.clearHoverStatus();
    // Shift counts as a change too, so pressing it over a resting pointer still reaches the move
    // handler.
    if (pointOrShiftChanged(state, t)) {
        s.connectingLineModeMouseMove(t.window, t.shift);
        rememberPoint(state, t);
        state.LastShift = t.shift;
    }
}

void assignmentEscape(PollServices& s, PollState& state, Tick& t)
{
    // Escape works in two stages: with a pick under way it cancels that and stays in the mode, and
    // with none (-1) it leaves the mode.
    if (s.assignmentParentKind() == -1) {
        clickEditingModeItem(s, state);
        return;
    }
    s.cancelAssignmentPick();
    t.kind = kAssignmentDefaultPointer;
    s.redrawDiagramWindows();
}

void assignmentCase(PollServices& s, PollState& state, Tick& t)
{
    switchMomentaryMode(s, state, t, kAssignmentMode, isAssignmentKey(t.key));
    if (s.interfaceMode() != kAssignmentMode) return;
    if (s.updateHoverAtPoint(t.window, t.point, 0) == -1) s.clearHoverStatus();
    if (pointOrShiftChanged(state, t)) {
        // Asked again only after a move or a Shift change; on other ticks kind stays -1.
        t.kind = s.assignmentPointerKind(t.window, t.hs, t.vs);
        rememberPoint(state, t);
        state.LastShift = t.shift;
    }
}

void showModuleText(PollServices& s, const Tick& t, int32_t& kind)
{
    const std::string text = s.moduleTextAt(t.window, t.point, t.hs, t.vs);
    if (text.empty()) return;
    s.showHoverStatus(text, 0, 0);
    kind = kArrowPointer;
}

// Editing: handles of the selected drawing object, the highlighted block,
// drawing objects, cells. Answers false when a drawing tool took the tick.
bool editingCase(PollServices& s, PollState& state, Tick& t)
{
    // Stored before any hit test, so PollDiagramWindows finds the point unchanged and can dispatch
    // a press that arrived together with a move.
    rememberPoint(state, t);
    if (s.drawingToolType() > 0) {
        s.setLastWindowUsed(t.window);
        s.setWindowCursor(t.window, 0);
        // The tool acts on a press once; later ticks of the same press pass no button.
        int32_t button = 0;
        if (t.button != 0 && !state.PressDispatched) {
            button = t.button;
            state.PressDispatched = true;
        }
        s.drawingLayerMouseDown(t.window, 0, t.point, button, -1);
        return false;
    }
    // Shift claims the pointer at once, so the hit tests below are skipped and no handle can be
    // grabbed.
    if (t.shift != 0) t.kind = kArrowPointer;
    // Handles are looked for only in the window last used, and not while a cell block is
    // highlighted.
    if (t.kind == -1 && t.window == s.lastWindowUsed() && s.drawingLayerShown()) {
        if (s.cellBlockHighlighted()) {
            if (s.hitTestHighlightedArea(t.window, t.point, t.hs, t.vs) != 0) t.kind = kBlockPointer;
        } else {
            int32_t type = 0;
            const int32_t handle = s.resizeHandleAt(t.window, t.point, t.hs, t.vs, type);
            if (handle != 0) {
                t.kind = handle;
                t.handleHit = true;
                s.setLastHotArea(-1, 0, 0, 0, 0);
                s.showHoverStatus(s.drawingObjectTypeName(type), 0, 0);
            }
        }
    }
    // Reached for a block in the other window or with the drawing layer hidden. The module text is
    // shown, but its pointer is thrown away because the block's pointer wins.
    if (t.kind == -1 && s.cellBlockHighlighted() && s.hitTestHighlightedArea(t.window, t.point, t.hs, t.vs) != 0) {
        int32_t ignored = 0;
        showModuleText(s, t, ignored);
        t.kind = kBlockPointer;
    }
    if (t.kind == -1 && s.drawingLayerShown()) {
        int32_t type = 0;
        if (s.drawingObjectAt(t.window, t.point, t.hs, t.vs, type) != 0) {
            t.kind = kArrowPointer;
            s.setLastHotArea(-1, 0, 0, 0, 0);
            s.showHoverStatus(s.drawingObjectTypeName(type), 0, 0);
        }
    }
    if (t.kind == -1 && s.gridLayerShown()) {
        t.kind = s.updateHoverAtPoint(t.window, t.point, 1);
        // A module text replaces whatever kind the hover gave, even -1, with the arrow pointer.
        showModuleText(s, t, t.kind);
    }
    if (t.kind == -1) {
        s.clearHoverStatus();
        t.kind = 0;
    }
    return true;
}

// Step 7: chooses the pointer and runs the mode's move handling. Answers
// false when the tick ends here (a drawing tool took it).
bool choosePointer(PollServices& s, PollState& state, Tick& t)
{
    const int32_t mode = s.interfaceMode();
    // The sync button and then Ctrl come before the modes. While either holds, switchMomentaryMode
    // does not run, so a momentary mode whose key goes up ends on a later tick.
    if (s.syncButtonPressed(t.window)) {
        rememberPoint(state, t);
        // Window 0 gives pointer 12 and window 1 gives 13.
        t.kind = 12 + t.window;
    } else if (t.ctrl) {
        rememberPoint(state, t);
        t.kind = t.shift != 0 ? 12 + t.window : 16;
    } else if (mode == kConnectingLinesMode && t.escPressed) {
        clickEditingModeItem(s, state);
    } else if (mode == kConnectingLinesMode || isConnectingLinesKey(t.key)) {
        connectingLinesCase(s, state, t);
    } else if (mode == kAssignmentMode && t.escPressed) {
        assignmentEscape(s, state, t);
    } else if (mode == kAssignmentMode || isAssignmentKey(t.key)) {
        assignmentCase(s, state, t);
    } else {
        return editingCase(s, state, t);
    }
    return true;
}

// Step 10: one press, one handler.
void dispatchPress(PollServices& s, const Tick& t)
{
    // Done before the lock check, so even a refused press makes this the window where editingCase
    // looks for handles.
    s.setLastWindowUsed(t.window);
    const int32_t mode = s.interfaceMode();
    const bool connecting = (mode == kConnectingLinesMode || isConnectingLinesKey(t.key)) && !t.ctrl;
    const bool assigning = !connecting && (mode == kAssignmentMode || isAssignmentKey(t.key)) && !t.ctrl;
    // Wires and assignments change the diagram: a locked diagram or the
    // troubleshooting access takes no such press, toolbar mode or function key.
    if ((connecting || assigning) && !s.canChangeDiagram()) return;
    if (connecting) {
        s.connectingLineModeMouseDown(t.window, t.shift);
    } else if (assigning) {
        s.assignmentModeMouseDown(t.window, t.shift);
    } else if (s.clipGrabMode()) {
        s.captureDiagramArea(t.window);
    } else if (t.handleHit) {
        // Here kind is the handle number found by editingCase, not a plain pointer kind.
        s.drawingLayerMouseDown(t.window, t.kind, t.point, t.button, t.kind);
    } else if (!s.cellBlockHighlighted() || t.shift != 0) {
        // Shift sends the press to normal editing even when a block is highlighted.
        s.diagramEditMouseDown(t.window, t.point, t.button, t.shift);
    } else {
        const int32_t hit = s.hitTestHighlightedArea(t.window, t.point, t.hs, t.vs);
        s.highlightedAreaMouseDown(t.window, t.point, t.button, hit);
    }
}

void runTail(PollServices& s)
{
    s.symbolLibraryCheckForUpdate();
    if (s.positionWindowState() < 0) s.unloadGetPositionWindow();
}

} // namespace

PollState& pollState()
{
    static PollState instance;
    return instance;
}

int32_t& DiagramWindowIndex()
{
    // Stays -1 until a tick finds the cursor over a diagram window, and returns to -1 when a tick
    // gets this far with the cursor elsewhere.
    static int32_t index = -1;
    return index;
}

void PollDiagramWindows(PollServices& s)
{
    PollState& state = pollState();
    state.FollowUpTick = false;
    Tick t;
    // ESC acts once per press, on the first tick that sees it held, or
    // on the tick after a press let go before it came (a quick tap).
    const bool escDown = s.escKey();
    // A held key gives true on the first tick and false afterwards, as the latch is set by then.
    // When the first half is true the noted press is not consumed here; the driver drops it after
    // the tick.
    t.escPressed = (escDown && !state.EscLatched) || std::exchange(state.EscPressed, false);
    // Updated before the display check, so an Escape already held in another view does not count
    // as new on return.
    state.EscLatched = escDown;

    if (s.mainDisplayType() != 0) return;
    t.ctrl = IsCtrlKeyDown();
    if (t.ctrl) {
        s.hideHoverBorder(-1);
        s.hideScriptAnimatedBorder();
    }
    t.button = s.mouseButton();
    // Release re-arms the dispatch; until then a held button cannot start a second action.
    if (t.button == 0) state.PressDispatched = false;
    // A press that belongs elsewhere ends the tick before the keyboard step and the tail.
    if (t.button != 0 && !s.pressBelongsToDiagram()) return;

    const int32_t window = s.windowUnderCursor(t.point);
    // A true answer means the Escape is used up, so the mode handling below must not act on it
    // again. DiagramWindowIndex() still holds the previous tick's window during this call.
    if (PollKeyboard(s, t.escPressed)) t.escPressed = false;
    DiagramWindowIndex() = window;
    if (window < 0) {
        runTail(s);
        return;
    }
    t.window = window;
    t.hs = s.hScrollValue(window);
    t.vs = s.vScrollValue(window);
    t.shift = IsShiftKeyDown() ? -1 : 0;
    t.key = GetFunctionKeyDown();

    if (!choosePointer(s, state, t)) {
        runTail(s);
        return;
    }
    if (!s.clipGrabMode()) s.setWindowCursor(window, t.kind);

    // Most branches have stored the point by now and compare equal. A difference remains where a
    // branch left early, as when Escape ends a mode, and then a press waits for a later tick.
    if (t.point.x != state.LastX || t.point.y != state.LastY) {
        state.IdleHandled = 0;
    } else if (t.button != 0) {
        if (!state.PressDispatched) {
            // Set before the handler runs and kept even if the press is refused, so holding the
            // button does not retry it.
            state.PressDispatched = true;
            dispatchPress(s, t);
        }
    } else if (state.IdleHandled == 0) {
        // Clears the hover once per rest, not on each tick over a resting pointer.
        state.IdleHandled = -1;
        s.clearHoverWhenIdle(window);
    }
    runTail(s);
}

int32_t hoverPointerKind(const HoverInputs& in)
{
    if (in.mode == kConnectingLinesMode) return kDrawLineKindPointer;
    if (in.troubleshooting && isPowerOff(in.powerState)) return -1;
    // Together with the line above, only a powered-off diagram with no editor open and no
    // troubleshooting gets past this point.
    if (in.editorOpen || !isPowerOff(in.powerState)) return -1;
    if (in.rung < 1 || in.column < 1) return -1;
    const int32_t area = in.hotAreaKind;
    if (in.symbolReference == 0) {
        if (in.emptyCellFlag == 0) return -1;
        if (area == 1) return 14;
        if (area == 7 || area == 8) return kDrawLineKindPointer;
        return -1;
    }
    // With a symbol present, area 4 gives 17 while area 1 falls through to the arrow pointer, 11;
    // in an empty cell area 1 gives 14.
    if ((area >= 2 && area <= 6) || area == 19) return 17;
    return kArrowPointer;
}

} // namespace relaywright
