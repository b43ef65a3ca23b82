/*
 * Stands in for the application behind the poll, so that its decisions can be tested without a
 * window. A test sets the public answer fields, holds or releases keys through the helpers at the
 * end, runs the poll and compares take() with the expected texts. Some calls also change the
 * answers, so a later poll sees their effect, while others are silently ignored. Key and poll
 * state are global and not part of the fake, so resetInput() has to clear them between tests.
 */
#pragma once
// A fake of the poll services: answers the values a test sets and records
// every call that acts, in order, as text.

#include "app/input/poll_services.h"
#include "app/input/poll_state.h"
#include "platform/user/user.h"

#include <string>
#include <vector>

namespace relaywright::testing {

// The defaults describe a quiet diagram: main window in front, pointer at (40, 30) in window 0, no
// button or key, nothing selected and no editor open. A test then changes just the answers it is
// about.
class FakePollServices : public PollServices {
public:
    // Answers.
    int32_t displayType = 0;
    bool inFront = true;
    bool belongs = true;
    int32_t window = 0;
    // Reported by windowUnderCursor() whatever window is set to.
    gdi::POINT point{40, 30};
    int32_t button = 0;
    bool esc = false;
    int32_t mode = 0, momentary = 0, heldKey = 0;
    bool sync = false;
    // Decides alone whether changes are allowed. powerState() answers 0 in every case, so a test
    // of a locked diagram clears this field.
    bool canChange = true;
    bool drawingLayer = false, gridLayer = true;
    int32_t lastUsed = 0;
    int32_t selected = 0;
    int32_t handle = 0;
    int32_t objectUnder = 0;
    std::string moduleText;
    int32_t assignmentKind = 40;
    bool block = false;
    int32_t blockHit = 0;
    int32_t toolType = 0;
    bool clip = false;
    // -1 stands for no assignment pick, the value cancelAssignmentPick() goes back to.
    int32_t parentKind = -1;
    bool editor = false;
    int32_t hoverKind = -1;
    bool keepsKeys = false;
    bool documentsFocused = false;
    // Time stands still until the test moves it, which makes repeat delays exact.
    uint32_t now = 0;

    std::vector<std::string> calls;
    // Kept apart from calls, so pointer changes do not show up in take(). take() does not empty
    // this list either, and the window number is not kept.
    std::vector<int32_t> cursorKinds;

    int32_t mainDisplayType() override { return displayType; }
    bool mainWindowInFront() override { return inFront; }
    bool pressBelongsToDiagram() override { return belongs; }
    int32_t windowUnderCursor(gdi::POINT& p) override
    {
        p = point;
        return window;
    }
    bool focusInDocumentOrLogs() override { return documentsFocused; }
    bool focusKeepsKeys() override { return keepsKeys; }
    // Neither acts nor records, so expected lists need not mention it. The same goes for
    // setLastHotArea() and hideScriptAnimatedBorder().
    void focusDrawingSurface(int32_t) override {}
    void setWindowCursor(int32_t, int32_t kind) override { cursorKinds.push_back(kind); }
    void resetDiagramCursors() override { record("ResetDiagramCursors"); }
    void endClipGrabMode() override { record("EndClipGrabMode"); }
    void cancelDrawingTool(int32_t redraw) override { record("CancelDrawingTool " + std::to_string(redraw)); }
    void redrawDiagramWindows() override { record("Redraw"); }
    int32_t mouseButton() override { return button; }
    bool escKey() override { return esc; }
    int32_t interfaceMode() override { return mode; }
    int32_t interfaceMomentary() override { return momentary; }
    int32_t interfaceHeldKey() override { return heldKey; }
    // Records the three values, for example "SetInterfaceMode 2 1 0", and then stores them, so the
    // getters above answer with the new mode from the next question on.
    void setInterfaceMode(int32_t m, int32_t mo, int32_t k) override
    {
        record("SetInterfaceMode " + std::to_string(m) + " " + std::to_string(mo) + " " + std::to_string(k));
        mode = m;
        momentary = mo;
        heldKey = k;
    }
    void clickEditingModeItem() override
    {
        record("Editing");
        // Going back to editing clears the momentary flag and the held key too, or the following
        // poll would still see the old mode's key.
        mode = momentary = heldKey = 0;
    }
    bool syncButtonPressed(int32_t) override { return sync; }
    int32_t powerState() override { return 0; }
    bool canChangeDiagram() override { return canChange; }
    bool drawingLayerShown() override { return drawingLayer; }
    bool gridLayerShown() override { return gridLayer; }
    int32_t lastWindowUsed() override { return lastUsed; }
    // Stored but not recorded: a test checks lastUsed itself.
    void setLastWindowUsed(int32_t w) override { lastUsed = w; }
    int32_t selectedDrawingObjects() override { return selected; }
    // The type is set to 3 even when the answer is 0 for no handle. drawingObjectAt() sets 4
    // instead, so a text such as "type 4" from drawingObjectTypeName() shows which of the two
    // supplied the type.
    int32_t resizeHandleAt(int32_t, const gdi::POINT&, int32_t, int32_t, int32_t& type) override
    {
        type = 3;
        return handle;
    }
    int32_t drawingObjectAt(int32_t, const gdi::POINT&, int32_t, int32_t, int32_t& type) override
    {
        type = 4;
        return objectUnder;
    }
    std::string moduleTextAt(int32_t, const gdi::POINT&, int32_t, int32_t) override { return moduleText; }
    int32_t assignmentPointerKind(int32_t, int32_t, int32_t) override { return assignmentKind; }
    std::string drawingObjectTypeName(int32_t type) override { return "type " + std::to_string(type); }
    bool cellBlockHighlighted() override { return block; }
    int32_t hitTestHighlightedArea(int32_t, const gdi::POINT&, int32_t, int32_t) override { return blockHit; }
    int32_t drawingToolType() override { return toolType; }
    bool clipGrabMode() override { return clip; }
    int32_t assignmentParentKind() override { return parentKind; }
    void cancelAssignmentPick() override
    {
        record("CancelAssignmentPick");
        // Ends the pick for later questions as well, so a second poll does not cancel it again.
        parentKind = -1;
    }
    bool inPlaceEditorOpen() override { return editor; }
    int32_t updateHoverAtPoint(int32_t, const gdi::POINT&, int32_t flag) override
    {
        // The flag is the only argument kept. A check on the window or the point needs a change
        // here.
        record("Hover " + std::to_string(flag));
        return hoverKind;
    }
    // An empty text still leaves an entry, "Status " with its trailing space.
    void showHoverStatus(const std::string& text, int32_t, int32_t) override { record("Status " + text); }
    void clearHoverStatus() override { record("ClearHoverStatus"); }
    void clearHoverWhenIdle(int32_t) override { record("ClearHoverWhenIdle"); }
    void setLastHotArea(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void hideHoverBorder(int32_t) override { record("HideHoverBorder"); }
    void hideScriptAnimatedBorder() override {}
    void connectingLineModeMouseMove(int32_t, int32_t shift) override
    {
        record("ConnectingLineModeMouseMove " + std::to_string(shift));
    }
    void connectingLineModeMouseDown(int32_t, int32_t) override { record("ConnectingLineModeMouseDown"); }
    void assignmentModeMouseDown(int32_t, int32_t) override { record("AssignmentModeMouseDown"); }
    void captureDiagramArea(int32_t) override { record("CaptureDiagramArea"); }
    void drawingLayerMouseDown(int32_t, int32_t hit, const gdi::POINT&, int32_t b, int32_t) override
    {
        // The hit comes first and the button second, so "DrawingLayerMouseDown 0 1" is hit 0 with
        // button 1.
        record("DrawingLayerMouseDown " + std::to_string(hit) + " " + std::to_string(b));
    }
    void diagramEditMouseDown(int32_t, const gdi::POINT&, int32_t, int32_t) override
    {
        record("DiagramEditMouseDown");
    }
    void highlightedAreaMouseDown(int32_t, const gdi::POINT&, int32_t, int32_t hit) override
    {
        record("HighlightedAreaMouseDown " + std::to_string(hit));
    }
    void selectNextDrawingObject(int32_t backward) override
    {
        record("SelectNextDrawingObject " + std::to_string(backward));
    }
    // Leaves editor as it is, unlike the calls that store their effect. A test that polls on after
    // the edit has ended must clear the field itself.
    void endInPlaceTextEdits() override { record("EndInPlaceTextEdits"); }
    void clearSelectionAndRedraw() override { record("ClearSelectionAndRedraw"); }
    void updateDrawingPropertiesPanel() override { record("UpdateDrawingPropertiesPanel"); }
    void releaseDrawingToolButtons() override { record("ReleaseDrawingToolButtons"); }
    void releaseScriptToolbarItem() override { record("ReleaseScriptToolbarItem"); }
    void deleteSelectionCommand() override { record("DeleteSelectionCommand"); }
    void nudgeDrawingObjects(int32_t d, int32_t cell) override
    {
        // Direction first, then the cell argument, as in "Nudge 4 0".
        record("Nudge " + std::to_string(d) + " " + std::to_string(cell));
    }
    void resizeDrawingObjectStep(int32_t d) override { record("Resize " + std::to_string(d)); }
    // Recorded under a short name of its own, so that take(true) can show whether a poll got this
    // far.
    void symbolLibraryCheckForUpdate() override { record("Tail"); }
    int32_t positionWindowState() override { return 0; }
    uint32_t milliseconds() override { return now; }

    void record(const std::string& call) { calls.push_back(call); }
    // The calls recorded since the last take, without the tail's.
    std::vector<std::string> take(bool withTail = false)
    {
        std::vector<std::string> result;
        // A filtered "Tail" is lost as well, since the whole list is cleared below: {"Redraw",
        // "Tail"} yields {"Redraw"}, and a later take(true) does not bring the tail back.
        for (std::string& c : calls)
            if (withTail || c != "Tail") result.push_back(std::move(c));
        calls.clear();
        return result;
    }
};

// Every key up, a fresh poll state.
inline void resetInput()
{
    // Both resets are needed: a key left down would be read by the next poll, and an old poll
    // state would remember presses and repeats from an earlier test.
    user::ResetKeyState();
    pollState() = PollState{};
}

// The key stays down over any number of polls until release() or resetInput().
inline void hold(int virtualKey) { user::NotifyKeyDown(virtualKey); }
inline void release(int virtualKey) { user::NotifyKeyUp(virtualKey); }
// Counts from 1, so functionKey(1) is VK_F1 and functionKey(5) is VK_F1 + 4. This works because
// the virtual key codes of the function keys are consecutive.
inline int functionKey(int n) { return user::VK_F1 + n - 1; }

} // namespace relaywright::testing
