#pragma once
// What the diagram-window poll and the keyboard poll ask and call outside
// themselves. Every member defaults to the engine's call or to its owner's
// routine; the main window's services add
// what needs its widgets, and the table tests override members with fakes
// that answer given values and record the calls.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace relaywright {

// The main window's hover (app/mainwindow/hover.h) as the poll's hover
// members reach it. The start-up fills it in (InstallRoomServices) and never
// empties it: every member is required (app/files/service_calls.h), an empty
// one is reported (a debug build stops) and the pointer kind is -1.
struct PollHoverSteps {
    std::function<int32_t(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag)> updateAtPoint;
    std::function<void(const std::string& text, int32_t rung, int32_t column)> showStatus;
    std::function<void()> clearStatus;
    std::function<void(int32_t window)> clearWhenIdle;
    std::function<void(int32_t which)> hideBorder;
};
PollHoverSteps& pollHoverSteps();

class PollServices {
public:
    virtual ~PollServices() = default;

    // ---- The main window ----------------------------------------------------
    virtual int32_t mainDisplayType();
    // The main window is the foreground window, enabled and visible.
    virtual bool mainWindowInFront() { return false; }
    // The keyboard focus is on a drawing surface and the press under way began
    // on one (a press begun on another control never becomes a diagram press).
    virtual bool pressBelongsToDiagram() { return false; }
    // The diagram window under the cursor (0, 1; -1 neither) and the cursor in
    // its client pixels.
    virtual int32_t windowUnderCursor(gdi::POINT& clientPoint);
    virtual int32_t hScrollValue(int32_t /*window*/) { return 0; }
    virtual int32_t vScrollValue(int32_t /*window*/) { return 0; }
    // The focus is in a document text control, a log list or the script list.
    virtual bool focusInDocumentOrLogs() { return false; }
    // The focus is in a control that takes Delete and the arrow keys itself: a
    // text field (the properties pane's text box among them), a spin box, an
    // editable combo box or a scroll bar.
    virtual bool focusKeepsKeys() { return false; }
    virtual void focusDrawingSurface(int32_t /*window*/) {}
    virtual void setWindowCursor(int32_t window, int32_t kind);
    virtual void resetDiagramCursors();
    virtual void endClipGrabMode();
    virtual void cancelDrawingTool(int32_t redraw);
    virtual void redrawDiagramWindows();

    // ---- Input --------------------------------------------------------------
    virtual int32_t mouseButton();
    virtual bool escKey();

    // ---- Interface modes ----------------------------------------------------
    virtual int32_t interfaceMode();
    virtual int32_t interfaceMomentary();
    virtual int32_t interfaceHeldKey();
    virtual void setInterfaceMode(int32_t mode, int32_t momentary, int32_t key);
    // Item 1 of the interface-mode toolbar: back to editing.
    virtual void clickEditingModeItem();
    virtual bool syncButtonPressed(int32_t window);

    // ---- Engine state ---------------------------------------------------------
    virtual int32_t powerState();
    virtual bool canChangeDiagram();
    virtual bool drawingLayerShown();
    virtual bool gridLayerShown();
    virtual int32_t lastWindowUsed();
    virtual void setLastWindowUsed(int32_t window);
    virtual int32_t selectedDrawingObjects();
    // The resize handle of the selected drawing object under the point (1..11,
    // 0 none) and the object's type.
    virtual int32_t resizeHandleAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs,
                                   int32_t& objectType);
    // The topmost drawing object under the point (0 none) and its type.
    virtual int32_t drawingObjectAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs,
                                    int32_t& objectType);
    // The module text of the multi-cell symbol under the point; "" when none.
    virtual std::string moduleTextAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs);
    // The pointer kind assignment mode shows over the cursor's cell.
    virtual int32_t assignmentPointerKind(int32_t window, int32_t hs, int32_t vs);
    virtual std::string drawingObjectTypeName(int32_t type);

    // ---- Selection, tools and modes owned elsewhere -----------------------------
    virtual bool cellBlockHighlighted();
    virtual int32_t hitTestHighlightedArea(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs);
    virtual int32_t drawingToolType();
    virtual bool clipGrabMode();
    virtual int32_t assignmentParentKind();
    virtual void cancelAssignmentPick();
    virtual bool inPlaceEditorOpen();

    // ---- Hover (texts and borders) ----------------------------------------------
    virtual int32_t updateHoverAtPoint(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag);
    virtual void showHoverStatus(const std::string& text, int32_t rung, int32_t column);
    virtual void clearHoverStatus();
    virtual void clearHoverWhenIdle(int32_t window);
    virtual void setLastHotArea(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind);
    virtual void hideHoverBorder(int32_t which);
    virtual void hideScriptAnimatedBorder();

    // ---- Press handlers -------------------------------------------------------------
    virtual void connectingLineModeMouseMove(int32_t window, int32_t shift);
    virtual void connectingLineModeMouseDown(int32_t window, int32_t shift);
    virtual void assignmentModeMouseDown(int32_t window, int32_t shift);
    virtual void captureDiagramArea(int32_t window);
    virtual void drawingLayerMouseDown(int32_t window, int32_t hit, const gdi::POINT& point, int32_t button,
                                       int32_t cursorKind);
    virtual void diagramEditMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t shift);
    virtual void highlightedAreaMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t hit);

    // ---- Keyboard actions -------------------------------------------------------------
    virtual void selectNextDrawingObject(int32_t backward);
    virtual void endInPlaceTextEdits();
    virtual void clearSelectionAndRedraw();
    virtual void updateDrawingPropertiesPanel();
    virtual void releaseDrawingToolButtons();
    virtual void releaseScriptToolbarItem();
    virtual void deleteSelectionCommand();
    virtual void nudgeDrawingObjects(int32_t direction, int32_t cellStep);
    virtual void resizeDrawingObjectStep(int32_t direction);

    // ---- Tail -----------------------------------------------------------------------------
    virtual void symbolLibraryCheckForUpdate();
    virtual int32_t positionWindowState();
    virtual void unloadGetPositionWindow();

    // ---- Clock (milliseconds of a steady clock) ----------------------------------------------------
    virtual uint32_t milliseconds();
};

} // namespace relaywright
