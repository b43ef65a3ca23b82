/*
 * Answers the poll's questions and carries out its orders, largely by passing them to the engine
 * or to the display, editing and circuit routines that own the matter. Mode, selection and tool
 * state are read from their owners at the moment of the call, so a tick sees changes made by its
 * own earlier steps. Several hover calls go through the replaceable set in pollHoverSteps().
 * Resize handles, module texts and the assignment pointer are worked out here from engine records.
 * Window lookup and the sync button answer as if there were no main window; MainWindowPollServices
 * serves callers that have one.
 */
#include "app/input/poll_services.h"

#include "app/display/diagram_window_widgets.h"
#include "app/display/main_view_state.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/in_place_text.h"
#include "app/files/service_calls.h"
#include "app/input/interface_modes.h"

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/diagram_overlays.h"
#include "app/circuit/hot_area.h"
#include "app/circuit/hover_texts.h"
#include "app/circuit/script_commands.h"
#include "app/display/change_rules.h"
#include "app/display/clip_grab_mode.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/pointers.h"
#include "app/editing/block_delete.h"
#include "app/editing/cell_selection.h"
#include "app/editing/drawing_layer_mouse.h"
#include "app/editing/drawing_moves.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/edit_mouse.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/position_window.h"
#include "app/input/diagram_polling.h"
#include "app/records/engine_codes.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace relaywright {

namespace {

// The two status bits together make 5; resizeHandleAt compares with 4 alone to recognise a group
// container.
constexpr int32_t kSelectedOrGroupStatus = 1 | 4;
constexpr int32_t kGroupContainerStatus = 4;
constexpr int32_t kLockedFlag = 1;
constexpr int32_t kHandleMinimumHalfSize = 8;
constexpr int32_t kSymbolBoxArea = 1;
constexpr int32_t kGroupParentKinds[] = {2, 16};

} // namespace

int32_t PollServices::mainDisplayType() { return MainDisplayType(); }

int32_t PollServices::windowUnderCursor(gdi::POINT& clientPoint)
{
    // The point is zeroed as well, so a caller cannot go on with coordinates from an earlier tick;
    // -1 means no window.
    clientPoint = gdi::POINT{};
    return -1;
}

void PollServices::setWindowCursor(int32_t window, int32_t kind) { SetWindowCursor(window, kind); }
void PollServices::resetDiagramCursors() { ResetDiagramCursors(); }
void PollServices::endClipGrabMode() { EndClipGrabMode(); }
void PollServices::cancelDrawingTool(int32_t redraw) { CancelDrawingTool(redraw); }
void PollServices::redrawDiagramWindows() { RedrawDiagramWindows(); }

int32_t PollServices::mouseButton() { return GETMOUSEBUTTON(); }
bool PollServices::escKey() { return GETESCKEY() != 0; }

int32_t PollServices::interfaceMode() { return InterfaceModeState().Mode; }
int32_t PollServices::interfaceMomentary() { return InterfaceModeState().Momentary; }
int32_t PollServices::interfaceHeldKey() { return InterfaceModeState().HeldKey; }
void PollServices::setInterfaceMode(int32_t mode, int32_t momentary, int32_t key)
{
    // The redraw argument is left at its default, so the diagram windows are redrawn as part of
    // the change.
    SetInterfaceMode(mode, momentary, key);
}
// Item 1 stands for mode 0. Going through the click keeps its checks, and the interface state is
// updated afterwards, which setInterfaceMode above does not do.
void PollServices::clickEditingModeItem() { InterfaceModeItemClick(1); }
// Without the main window there are no window toolbars.
bool PollServices::syncButtonPressed(int32_t) { return false; }

int32_t PollServices::powerState() { return GETGLBPOWERSWITCH(); }
bool PollServices::canChangeDiagram() { return CanChangeDiagram(); }
bool PollServices::drawingLayerShown() { return GETGLBDISPLAYDRAWINGLAYER() != 0; }
bool PollServices::gridLayerShown() { return GETGLBDISPLAYGRIDLAYER() != 0; }
int32_t PollServices::lastWindowUsed() { return GETLASTWINDOWUSEDINDEX(); }
void PollServices::setLastWindowUsed(int32_t window) { SETLASTWINDOWUSEDINDEX(window); }

int32_t PollServices::selectedDrawingObjects()
{
    return GETTOTALRESIZEFLAGSSET(GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet), GETUBDRAWINGOBJECTS(kDiagramObjectSet));
}

// Finds the resize handle under the point for the object the status search returns. With no such
// object the answer is 0 and objectType is left untouched, so the caller must give it a value
// beforehand.
int32_t PollServices::resizeHandleAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs,
                                     int32_t& objectType)
{
    const intptr_t objects = GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet);
    const int32_t upper = GETUBDRAWINGOBJECTS(kDiagramObjectSet);
    const int32_t n = FINDOBJECTWITHSTATUS(objects, upper, 0, kSelectedOrGroupStatus, 0);
    if (n <= 0) return 0;
    // Has to come before the record is fetched, so that the handles are computed from the values
    // set for this window.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, n);
    rw::DRAWINGOBJECT object{};
    ACCESSDRAWINGOBJECTSTRUCTURE(kGetOperation, kDiagramObjectSet, n, object);
    objectType = object.ObjectType;
    // Group containers and locked objects get -1 for both midpoint arguments. Flags of 5 contain
    // the locked bit (5 & 1 is 1) and give -1; flags of 4 with a status of 1 give 0.
    const int32_t noMidpoints =
        (object.Status == kGroupContainerStatus || (object.Flags & kLockedFlag) != 0) ? -1 : 0;
    rw::ResizeHandleSet handles{};
    GETRESIZEHANDLEXYS(handles, object, kHandleMinimumHalfSize, kHandleMinimumHalfSize, noMidpoints, noMidpoints);
    const int32_t at[2] = {point.x, point.y};
    return GETRESIZEHANDLEHOTSPOT(handles, at, object, 1, hs, vs, GETDOHIGHLIGHTEDOBJECTSLOCKED());
}

int32_t PollServices::drawingObjectAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs,
                                      int32_t& objectType)
{
    return DrawingObjectAt(window, point, hs, vs, objectType);
}

// An empty text means that no module lies under the point; ids of 0 and below count as none.
std::string PollServices::moduleTextAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs)
{
    const int32_t id = GETMULTICELLSYMBOLIDFROMXY(window, point.x, point.y, hs, vs);
    if (id <= 0) return {};
    rw::MULTICELLSYMBOL record{};
    GETMULTICELLSYMBOLSTRUCTURE(id, record);
    // The length is bounded by the size of the field, so a name that fills it without a
    // terminating zero is not read past its end. A name of M1 gives a text ending in "Module
    // (M1)".
    const std::string name = rw::le::trim(std::string_view(record.Name, strnlen(record.Name, sizeof record.Name)));
    return ModuleKindName(record.Kind) + " Module (" + name + ")";
}

// Chooses the pointer in two stages. While no parent is picked, the symbol under the cursor is
// judged as a possible parent; afterwards it is judged as a child, and its present link is
// compared with the picked one.
int32_t PollServices::assignmentPointerKind(int32_t window, int32_t hs, int32_t vs)
{
    constexpr int32_t kPickable = 38, kRemovable = 39, kNotHere = 40;
    const DiagramHotArea area = HotAreaUnderCursor(window, 0, hs, vs);
    // Only the symbol box of a cell counts, so text boxes and line stubs give the "not here"
    // pointer.
    if (area.kind != kSymbolBoxArea) return kNotHere;
    rw::LADINDEX cell{};
    GETLADINDEX(area.rung, area.plane, area.column, cell);
    // An empty cell has no symbol to look up, so it is turned away before the symbol record is
    // fetched.
    if (cell.SymbolCode <= 0) return kNotHere;
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    const std::array<int32_t, 6>& values = AssignmentModeValues();
    if (values[0] == -1) return ISASSIGNMENTMODEVALIDPARENT(symbol.ClassType, symbol.Class) != 0 ? kPickable : kNotHere;
    if (IsValidAssignmentChild(values, area.rung, area.plane, area.column, cell, symbol) == 0)
        return kNotHere;
    // Parent kinds 2 and 16 link by device group and compare with values[2]; other kinds link by
    // assignment and compare with values[1].
    const bool byGroup = values[0] == kGroupParentKinds[0] || values[0] == kGroupParentKinds[1];
    // The sign is dropped before comparing. With kind 2 and values[2] at 7, a DeviceGroup of -7
    // becomes 7 and gives 39 (removable), 0 gives 38 (pickable) and 9 gives 40, as the cell
    // belongs to another group.
    const int32_t cellReference = std::abs(byGroup ? cell.DeviceGroup : cell.AssignmentLink);
    const int32_t pickedReference = byGroup ? values[2] : values[1];
    // Must stand before the equality test: 0 and 0 are equal too, and an unlinked cell would
    // otherwise show as removable.
    if (cellReference == 0 && pickedReference == 0) return kPickable;
    if (cellReference == pickedReference) return kRemovable;
    if (cellReference == 0) return kPickable;
    return kNotHere;
}

std::string PollServices::drawingObjectTypeName(int32_t type) { return DrawingObjectTypeName(type); }

bool PollServices::cellBlockHighlighted() { return highlightedArea().Present != 0; }
int32_t PollServices::hitTestHighlightedArea(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs)
{
    return HitTestHighlightedArea(window, highlightedArea(), point, hs, vs);
}
int32_t PollServices::drawingToolType() { return drawingToolState().ToolType; }
bool PollServices::clipGrabMode() { return ClipGrabMode().Active != 0; }
// -1 while assignment mode waits for a parent, 0 outside that mode; resetAssignmentMode sets both.
int32_t PollServices::assignmentParentKind() { return AssignmentModeValues()[0]; }

void PollServices::cancelAssignmentPick()
{
    AssignmentModeEscape();
}

// FocusedInPlaceBox() answers -1 when no box has the focus, so an index of 0 counts as open.
bool PollServices::inPlaceEditorOpen() { return FocusedInPlaceBox() != -1; }

// One set shared by the whole program. The steps are looked up at each call, so a replaced step
// takes effect from the next call on.
PollHoverSteps& pollHoverSteps()
{
    static PollHoverSteps steps;
    return steps;
}

int32_t PollServices::updateHoverAtPoint(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag)
{
    const auto& update = pollHoverSteps().updateAtPoint;
    // An unfilled step gives -1, the same answer as a hover that has no pointer kind to offer.
    return requireFilled("PollHoverSteps::updateAtPoint", update) ? update(window, point, emptyCellFlag) : -1;
}

void PollServices::showHoverStatus(const std::string& text, int32_t rung, int32_t column)
{
    callRequired("PollHoverSteps::showStatus", pollHoverSteps().showStatus, text, rung, column);
}
void PollServices::clearHoverStatus()
{
    callRequired("PollHoverSteps::clearStatus", pollHoverSteps().clearStatus);
}
void PollServices::clearHoverWhenIdle(int32_t window)
{
    callRequired("PollHoverSteps::clearWhenIdle", pollHoverSteps().clearWhenIdle, window);
}
void PollServices::setLastHotArea(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind)
{
    SetLastHotArea(window, rung, plane, column, kind);
}
void PollServices::hideHoverBorder(int32_t which)
{
    callRequired("PollHoverSteps::hideBorder", pollHoverSteps().hideBorder, which);
}
void PollServices::hideScriptAnimatedBorder() { HideScriptAnimatedBorder(); }

void PollServices::connectingLineModeMouseMove(int32_t window, int32_t shift)
{
    ConnectingLineModeMouseMove(window, shift);
}
void PollServices::connectingLineModeMouseDown(int32_t window, int32_t shift)
{
    ConnectingLineModeMouseDown(window, shift);
}
void PollServices::assignmentModeMouseDown(int32_t window, int32_t shift)
{
    AssignmentModeMouseDown(window, shift);
}
void PollServices::captureDiagramArea(int32_t window) { CaptureDiagramArea(window); }
void PollServices::drawingLayerMouseDown(int32_t window, int32_t hit, const gdi::POINT& point, int32_t button,
                                         int32_t cursorKind)
{
    // The point arrives as const; the routine gets a copy, so nothing it does to it reaches the
    // caller.
    gdi::POINT at = point;
    DrawingLayerMouseDown(window, hit, at, button, cursorKind);
}
void PollServices::diagramEditMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t shift)
{
    DiagramEditMouseDown(window, point, button, shift);
}
void PollServices::highlightedAreaMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t hit)
{
    HighlightedAreaMouseDown(window, point, button, hit);
}

// Any nonzero value means backward; the keyboard poll passes -1 when Shift is held with Ctrl+Tab
// and 0 otherwise.
void PollServices::selectNextDrawingObject(int32_t backward) { SelectNextDrawingObject(backward != 0, false, false); }
void PollServices::endInPlaceTextEdits() { EndInPlaceTextEdits(); }
void PollServices::clearSelectionAndRedraw() { ClearSelectionAndRedraw(); }
void PollServices::updateDrawingPropertiesPanel() { UpdateDrawingPropertiesPanel(0); }
void PollServices::releaseDrawingToolButtons() { ReleaseDrawingToolButtons(0); }
void PollServices::releaseScriptToolbarItem() { ReleaseScriptToolbarItem(); }
void PollServices::deleteSelectionCommand() { DeleteSelectionCommand(); }
void PollServices::nudgeDrawingObjects(int32_t direction, int32_t cellStep)
{
    // The keyboard poll passes -1 for Ctrl with an arrow and 0 for the arrow alone, hence the test
    // against 0 and not for a positive number.
    NudgeDrawingObjects(direction, cellStep != 0);
}
void PollServices::resizeDrawingObjectStep(int32_t direction) { ResizeDrawingObjectStep(direction, true); }

void PollServices::symbolLibraryCheckForUpdate() { SymbolLibraryCheckForUpdate(); }
int32_t PollServices::positionWindowState() { return GetPositionWindowState(); }
void PollServices::unloadGetPositionWindow() { UnloadGetPositionWindow(); }

// The count wraps to 0 after about 49.7 days. Callers should compare times by unsigned
// subtraction, as handleArrow does: from 0xFFFFFFF0 to 0x10 still gives 32 ms.
uint32_t PollServices::milliseconds() { return user::GetTickCount(); }

} // namespace relaywright
