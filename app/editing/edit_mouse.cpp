/*
 * Routes a mouse press in a diagram window to the one operation that should handle it.
 * DiagramEditMouseDown packs the press and its scroll position into a Press and offers it in turn
 * to window gestures, drawing objects, multi-cell symbols and grid cells; a step that takes the
 * press ends the chain, and what is left counts as an empty place. HighlightedAreaMouseDown does
 * the same job while a cell block is highlighted, judging by the hit code it is given. Both work
 * on the shared highlighted area and cell context, so the context has to be set before a menu is
 * built from it.
 */
#include "app/editing/edit_mouse.h"

#include "app/circuit/diagram_overlays.h"
#include "app/circuit/hot_area.h"
#include "app/dialogs/form_helpers.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/input_services.h"
#include "app/display/pointers.h"
#include "app/editing/block_move.h"
#include "app/editing/cell_selection.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/context_menu.h"
#include "app/editing/drawing_moves.h"
#include "app/editing/drawing_selection.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/edit_services.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/multicell_components.h"
#include "app/editing/power_points.h"
#include "app/editing/rubber_band.h"
#include "app/editing/selection_services.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/symbol_drag.h"
#include "app/editing/symbol_menu.h"
#include "app/editing/troubleshooting_menu.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

namespace relaywright {

namespace {

constexpr int32_t kGetPermission = 0;
constexpr int32_t kModificationsPermission = 1;
constexpr int32_t kModificationsNone = 1;
constexpr int32_t kAccessModePermission = 10;

constexpr int32_t kGroupContainerStatus = 4;
constexpr int32_t kLockedObjectFlag = 1;
constexpr int32_t kPanelForText = 2;

constexpr int32_t kCrossHairPointer = 0;
constexpr int32_t kSizingPointer = 9;

// Hot-area kinds.
constexpr int32_t kSymbolBox = 1, kDescriptionBox = 2, kFirstIdBox = 3, kLastIdBox = 6, kLeftTopStub = 7,
                  kRightBottomStub = 8, kCrossoverBox = 9, kPowerPointCell = 10, kTransformerCell = 11,
                  kWireIdBox = 19;
// Context-menu kinds.
constexpr int32_t kSymbolMenu = 47, kTransformerMenu = 136, kBlockMenu = 141, kEmptyPlaceMenu = 154,
                  kRungNumberMenu = 160, kContactLocationMenu = 170, kPowerPointMenu = 180, kWireIdMenu = 195,
                  kDescriptionMenu = 196;
// Indexed by plane after rightPressOnCell has reduced it to 0 or 1.
constexpr int32_t kLeftStubMenu[2] = {35, 20};  // by plane: vertical, horizontal
constexpr int32_t kRightStubMenu[2] = {41, 28};
constexpr int32_t kRungNumberClassType = 12;
// Tested as a mask: a line byte of 3 is locked, one of 1 is not.
constexpr int32_t kStubLocked = 2; // bit 1 of a line byte
constexpr int32_t kTransformerMiddleCell = 2;
constexpr int32_t kSelectionBandPen = 2;

// All zeros stand for no hit, which is also what remains when the grid layer cannot be used.
struct HotArea {
    int32_t rung = 0, plane = 0, column = 0, kind = 0;
};

bool diagramChangesForbidden()
{
    return ACCESSPERMISSIONFLAG(kGetPermission, kModificationsPermission, 0) == kModificationsNone;
}

// A layer takes presses only while it is shown and not locked.
bool gridLayerUsable() { return GETGLBDISPLAYGRIDLAYER() != 0 && GETGLBDISPLAYGRIDLAYERLOCK() == 0; }
bool drawingLayerUsable() { return GETGLBDISPLAYDRAWINGLAYER() != 0 && GETGLBDISPLAYDRAWINGLAYERLOCK() == 0; }

bool anyObjectSelected() { return GETTOTALRESIZEFLAGSSET(diagramObjects(), diagramObjectsUpper()) > 0; }

// One press with the scroll values read once, so that each hit test and editor started from it
// works with the same offsets. `main` is a reference, so a Press must not outlive the call that
// made it.
struct Press {
    DiagramSurfaces& main;
    int32_t window;
    gdi::POINT point;
    int32_t button;
    bool shift;
    int32_t hScroll;
    int32_t vScroll;
};

// The engine fills the fields of `area` through references; the rectangle it also returns is not
// needed here and is dropped.
HotArea hotAreaAt(const Press& press)
{
    HotArea area;
    int32_t rect[4] = {};
    constexpr int32_t kEditMode = 0;
    GETHOTAREA(press.main.picwindow(press.window).hwnd(), press.window, kEditMode, area.rung, area.plane,
               area.column, area.kind, rect, press.hScroll, press.vScroll, 0);
    return area;
}

// Only a right press on a symbol box gets a menu; other hits are just recorded as the last hot
// area. After the menu the hover borders are hidden and the record is cleared with window -1.
void troubleshootingPress(const Press& press)
{
    if (press.button != kRightButton || !gridLayerUsable()) return;
    const HotArea area = hotAreaAt(press);
    SetLastHotArea(press.window, area.rung, area.plane, area.column, area.kind);
    if (area.kind != kSymbolBox) return;
    currentCellContext() = GetCellContext(area.rung, area.plane, area.column);
    ShowTroubleshootingMenu(area.rung, area.plane, area.column);
    HideHoverBorders(-1);
    SetLastHotArea(-1, 0, 0, 0, 0);
}

void beginTextBoxEdit(const Press& press, int32_t objectSet, int32_t object)
{
    BeginTextBoxObjectEdit(press.window, objectSet, object, press.hScroll, press.vScroll,
                           GETSCREENZOOMVALUE(press.window));
}

// Drags the selected objects (one hit or the group container) unless locked.
void dragObjects(const Press& press, int32_t object)
{
    SetWindowCursor(press.window, kSizingPointer);
    if (DragDrawingObjects(press.window, object, press.point, GETSNAPGRIDENABLED() != 0)) SetDiagramModified();
}

// A press on a drawing object; true when the drawing layer took the press.
bool drawingLayerPress(const Press& press)
{
    // With a tool current the press is not meant for existing objects, so it is passed on.
    if (drawingToolState().ToolType != kNoDrawingTool || !drawingLayerUsable()) return false;
    int32_t objectType = 0;
    const int32_t object = DrawingObjectAt(press.window, press.point, press.hScroll, press.vScroll, objectType);
    rw::HighlightedArea& area = highlightedArea();
    const bool cellsHighlighted = area.Present != 0;
    if (object == 0) {
        // Dropping an object selection does not use up the press: false lets the same click go on
        // to the cell or empty place under it.
        if (!cellsHighlighted && anyObjectSelected()) {
            DeselectDrawingObjects();
            RedrawDiagramWindows();
            selection::ResetDiagramCursors();
            return false;
        }
        // With nothing to deselect, a Shift press beside the objects ends here, while a plain one
        // goes on to the grid.
        return press.shift;
    }

    if (!cellsHighlighted && GETSNAPGRIDENABLED() != 0) SETSNAPGRIDVISIBLE(1);
    if (SETDORESIZEHANDLES(press.window, object, press.shift, press.button, GETDOHIGHLIGHTEDOBJECTSLOCKED()) == -1)
        DeselectDrawingObjects();
    // A highlighted block can be cut or copied by itself, so without selected objects the commands
    // are switched off only when no block is there either.
    if (anyObjectSelected())
        selection::SetCutCopyEnabled(true);
    else if (!cellsHighlighted)
        selection::SetCutCopyEnabled(false);

    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, object, record);
    const bool locked = (record.Flags & kLockedObjectFlag) != 0;
    // Looked up after the selection was updated, since this press may have changed which object is
    // the group container.
    const int32_t container =
        FINDOBJECTWITHSTATUS(diagramObjects(), diagramObjectsUpper(), 0, kGroupContainerStatus, 0);
    if (container > 0) {
        UpdateDrawingPropertiesPanel(kPanelForObjects);
        if (press.shift && cellsHighlighted) {
            rw::DRAWINGOBJECT bounds{};
            ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, container, bounds);
            ExtendHighlightRectToBounds(press.window, area, bounds);
            RedrawDiagramWindows();
        } else if (!press.shift) {
            // The container is dragged in place of the object hit, so the group moves as one; a
            // lock among the highlighted objects leaves only the redraw.
            if (GETDOHIGHLIGHTEDOBJECTSLOCKED() != 0)
                RedrawDiagramWindows();
            else
                dragObjects(press, container);
        }
    } else if (press.shift) {
        if (cellsHighlighted)
            WidenToFirstSelectedObject(press.window, area);
        else
            UpdateDrawingPropertiesPanel(kPanelForObjects);
        RedrawDiagramWindows();
    } else if (press.button == kLeftButton && objectType == kTextBoxObject) {
        // The grid is hidden and the windows redrawn before the editor opens over the text box. A
        // locked box is still selected and shown in the panel, but not opened.
        SETSNAPGRIDVISIBLE(0);
        RedrawDiagramWindows();
        UpdateDrawingPropertiesPanel(kPanelForText);
        if (!locked) beginTextBoxEdit(press, kDiagramObjectSet, object);
    } else if (press.button == kLeftButton) {
        UpdateDrawingPropertiesPanel(kPanelForObjects);
        if (!locked) dragObjects(press, object);
    } else {
        // Another button, such as the right one, selects the object without dragging or opening
        // it.
        UpdateDrawingPropertiesPanel(kPanelForObjects);
        RedrawDiagramWindows();
    }
    selection::UpdateWindowToolbars();
    return true;
}

// A press on a multi-cell symbol; true when one took it.
bool multiCellSymbolPress(const Press& press)
{
    const int32_t symbol =
        GETMULTICELLSYMBOLIDFROMXY(press.window, press.point.x, press.point.y, press.hScroll, press.vScroll);
    if (symbol <= 0) return false;
    // Looked up before the button is tested, because a press on a text box must pass the check
    // below even when it has just ended another edit.
    const int32_t textBox = GETMULTICELLSYMBOLTEXTBOXID(press.window, symbol, press.point.x, press.point.y,
                                                        press.hScroll, press.vScroll);
    // The click that stored a text being typed does no more here.
    if (textBox <= 0 && PressEndedAnInPlaceEdit()) {
        WaitForMouseRelease();
        return true;
    }
    // This test comes before the text box one, so a right press on a text box opens the symbol's
    // menu and not the editor.
    if (press.button != kLeftButton) {
        ShowMultiCellSymbolMenu(symbol);
        return true;
    }
    if (textBox > 0) {
        constexpr int32_t kMultiCellObjects = 1, kTextBeingEdited = 16;
        // The status is set on the object before the editor opens for it.
        ACCESSDRAWINGOBJECTSTATUS(1, kMultiCellObjects, textBox, kTextBeingEdited);
        beginTextBoxEdit(press, kMultiCellObjects, textBox);
        return true;
    }
    // The symbol is selected first because the drag works on the highlighted block; the redraw
    // shows that selection before the drag starts.
    SelectMultiCellSymbol(symbol);
    RedrawDiagramWindows();
    DragHighlightedBlock(press.window, press.point);
    return true;
}

// The band of a left press on an empty place selects the cells and objects it touches.
void selectWithRubberBand(const Press& press)
{
    gdi::POINT corner1{}, corner2{};
    // A band that does not finish returns here and leaves the selection as it was.
    if (TrackRubberBand(press.window, false, press.point, true, RubberBandBounds{}, corner1, corner2,
                        kSelectionBandPen, 1, 0) != kRubberBandDone)
        return;
    const int32_t a[2] = {corner1.x, corner1.y}, b[2] = {corner2.x, corner2.y};
    bool cellsSelected = false;
    bool refused = false;
    if (gridLayerUsable() && GETTOTALCELLSINRUBBERBAND(press.window, a, b) > 0) {
        // Cells go first because their result decides how objects are treated. A nonzero answer
        // means refused: everything is cleared and the objects are not tried.
        refused = SelectCellsInRubberBand(press.window, corner1, corner2, true) != 0;
        if (refused) ClearAllSelections();
        cellsSelected = !refused && highlightedArea().Present != 0;
    }
    if (!refused && drawingLayerUsable()) {
        constexpr int32_t kCountBoth = 1;
        int32_t unlocked = 0, locked = 0;
        GETTOTALOBJECTSINRUBBERBAND(press.window, a, b, kCountBoth, unlocked, locked);
        // Objects join a cell block only if at least one is unlocked; with 0 unlocked and 2 locked
        // the block stays as it is. Afterwards the block is widened in both windows, not just the
        // one pressed in.
        if (cellsSelected && unlocked > 0) {
            SelectDrawingObjectsInRubberBand(press.window, corner1, corner2, true);
            UpdateDrawingPropertiesPanel(kPanelForText);
            for (int32_t w = 0; w <= 1; ++w) WidenToFirstSelectedObject(w, highlightedArea());
        } else if (!cellsSelected && unlocked + locked > 0) {
            // The last argument is true only for a mix: 3 unlocked and 1 locked give true, 0
            // unlocked and 2 locked give false.
            SelectDrawingObjectsInRubberBand(press.window, corner1, corner2, unlocked > 0 && locked > 0);
            if (GETSNAPGRIDENABLED() != 0) SETSNAPGRIDVISIBLE(1);
            UpdateDrawingPropertiesPanel(kPanelForObjects);
        }
    }
    RedrawDiagramWindows();
}

// The menu gets a MenuCell with just the window set, as there is no cell to act on. The toolbars
// are updated last, once the band may have changed the selection.
void emptyPlacePress(const Press& press)
{
    if (press.button == kLeftButton)
        selectWithRubberBand(press);
    else if (press.button == kRightButton)
        BuildContextMenu(kEmptyPlaceMenu, currentCellContext(), MenuCell{press.window});
    selection::UpdateWindowToolbars();
}

// Follow-up of a placed or moved symbol or a changed connecting line: the rung's usage first, then
// the pictures of the multi-cell symbols.
void afterCellChange(int32_t rung, int32_t plane)
{
    UpdateRungUsage(rung, plane);
    RefreshMultiCellSymbolPictures();
}

// Picks the menu for the part of the cell that was hit. `context` refers to the shared cell
// context, which cellPress has filled for this cell just before.
void rightPressOnCell(const Press& press, const HotArea& at, const rw::LADINDEX& cell)
{
    // A plane other than 0 becomes 1, which keeps the index inside the two-entry stub menu tables.
    const size_t plane = at.plane == 0 ? 0 : 1;
    const MenuCell menuCell{press.window, at.rung, at.plane, at.column};
    const CellContext& context = currentCellContext();
    const auto menu = [&](int32_t kind) { return BuildContextMenu(kind, context, menuCell); };
    switch (at.kind) {
    case kSymbolBox:
        if (cell.SymbolCode > 0) {
            const int32_t classType = GETLADSYMBOLCLASSTYPE(cell.SymbolCode);
            if (classType == kRungNumberClassType) {
                menu(kRungNumberMenu);
            } else if (classType == kContactLocationClassType) {
                menu(kContactLocationMenu);
            } else {
                // Only this menu's answer is carried out here; 0 means there is no command to run.
                const int32_t command = menu(kSymbolMenu);
                if (command != 0)
                    ExecuteSymbolMenuCommand(command, press.window, at.rung, at.plane, at.column, cell, context.frame,
                                             context.classType, context.symbolClass);
            }
        } else if (cell.SymbolCode == kWireCell) {
            // A wire is erased at once, without a menu. The redraw stands here because the
            // right-button path has no common one at its end, as leftPressOnCell has.
            EraseWireCell(at.rung, at.plane, at.column);
            RedrawDiagramWindows();
        } else if (cell.SymbolCode == kEmptyCell) {
            // The hook may be empty, in which case the press does nothing.
            if (const auto& arm = editServices().armLibraryPick) arm(at.rung, at.plane, at.column);
        }
        break;
    case kDescriptionBox: menu(kDescriptionMenu); break;
    case kWireIdBox: menu(kWireIdMenu); break;
    case kLeftTopStub:
        if ((cell.LTLine & kStubLocked) == 0) menu(kLeftStubMenu[plane]);
        break;
    case kRightBottomStub:
        if ((cell.RBLine & kStubLocked) == 0) menu(kRightStubMenu[plane]);
        break;
    case kPowerPointCell: menu(kPowerPointMenu); break;
    case kTransformerCell: menu(kTransformerMenu); break;
    default: break;
    }
}

// A result of 0 ends the drag without marking the diagram modified or resetting undo. Otherwise
// both rungs are updated, the source first, and the pictures are refreshed once after both.
void dragSymbol(const Press& press, const HotArea& at)
{
    const CellAddress3 from{at.rung, at.plane, at.column};
    CellAddress3 to;
    if (DragSymbolToCell(press.window, from, to) == 0) return;
    SetDiagramModified();
    ResetUndoRedo();
    UpdateRungUsage(from.rung, from.plane);
    afterCellChange(to.rung, to.plane);
}

// Does nothing without a selected library symbol, or when the placing returns 0; undo is reset
// only after a symbol has gone in.
void placeCurrentSymbol(const HotArea& at)
{
    const auto& selected = editServices().librarySymbolSelected;
    if (!selected || !selected()) return;
    if (PlaceSymbolInCell(at.rung, at.plane, at.column, 0, true) == 0) return;
    ResetUndoRedo();
    afterCellChange(at.rung, at.plane);
}

// Kinds 3 to 6 become 1 to 4: kind 5 gives 5 - 3 + 1 = 3, the first wire id text. Other kinds
// would fall into the default, so the caller checks the range first.
int32_t idBoxTextReference(const rw::LADINDEX& cell, int32_t kind)
{
    switch (kind - kFirstIdBox + 1) {
    case 1: return cell.IdBoxText1;
    case 2: return cell.IdBoxText2;
    case 3: return cell.WireIdText1;
    default: return cell.WireIdText2;
    }
}

void leftPressOnCell(const Press& press, const HotArea& at, const rw::LADINDEX& cell)
{
    switch (at.kind) {
    case kSymbolBox:
        // A wire cell can be dragged like a symbol, although its code is tested separately from
        // the positive ones.
        if (cell.SymbolCode > 0 || cell.SymbolCode == kWireCell)
            dragSymbol(press, at);
        else if (cell.SymbolCode == kEmptyCell)
            placeCurrentSymbol(at);
        break;
    case kLeftTopStub:
    case kRightBottomStub: {
        const int32_t line = at.kind == kLeftTopStub ? cell.LTLine : cell.RBLine;
        // The line changes only in an empty cell whose stub is unlocked; the side hit decides
        // which line byte is tested for the lock.
        if (cell.SymbolCode != kEmptyCell || (line & kStubLocked) != 0) break;
        ResetUndoRedo();
        SetCellConnectingLine(at.rung, at.plane, at.column, 1, -1, 0, 1, 1, 1, 0);
        afterCellChange(at.rung, at.plane);
        break;
    }
    case kDescriptionBox:
    case kWireIdBox:
        // Reference 0 is valid and opens the editor; only a negative one does not.
        if (cell.DescriptionText >= 0)
            EditDescriptionInPlace(press.window, at.rung, at.plane, at.column, press.hScroll, press.vScroll);
        break;
    case kCrossoverBox: CycleCrossOverStyle(at.rung, at.column); break;
    case kPowerPointCell: DragPowerPointSymbol(press.window, at.rung, at.plane, at.column); break;
    case kTransformerCell:
        // The set is dragged by its middle cell; a press on another of its cells falls through to
        // the redraw.
        if (ISCELLPARTOFXFMR(cell.SymbolCode) == kTransformerMiddleCell)
            DragPowerPointSet(press.window, at.rung, at.plane, at.column);
        break;
    default:
        // The range test has to come before the lookup, which would return the second wire id text
        // for a foreign kind.
        if (at.kind >= kFirstIdBox && at.kind <= kLastIdBox && idBoxTextReference(cell, at.kind) >= 0)
            EditTerminalIdInPlace(press.window, at.rung, at.plane, at.column, at.kind, press.hScroll, press.vScroll);
        break;
    }
    RedrawDiagramWindows();
}

// Sets the shared context before either handler runs, since the menus read it. The handlers get
// the cell as it stood at the press, even if they go on to change the grid.
void cellPress(const Press& press, const HotArea& at)
{
    currentCellContext() = GetCellContext(at.rung, at.plane, at.column);
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    if (press.button == kRightButton)
        rightPressOnCell(press, at, cell);
    else if (press.button == kLeftButton)
        leftPressOnCell(press, at, cell);
    RESETINVALIDXOVERS();
}

} // namespace

void DiagramEditMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t shift)
{
    DiagramSurfaces* main = diagramWindows();
    if (window < 0 || window > 1 || !main || diagramChangesForbidden()) return;
    const Press press{*main, window, point, button, shift != 0, main->HScrollWindow(window).value(),
                      main->VScrollWindow(window).value()};
    // Cleared before the first early return below, so that a gesture or an object press leaves no
    // earlier cell recorded.
    SetLastHotArea(window, 0, 0, 0, 0);
    if (TryWindowGesture(window, point, button, 0) != WindowGesture::None) return;
    // Gestures were tried above and so work in this mode too; a nonzero answer cuts off all
    // editing and leaves only the troubleshooting menu.
    if (ACCESSPERMISSIONFLAG(kGetPermission, kAccessModePermission, 0) != 0) {
        troubleshootingPress(press);
        return;
    }
    if (drawingLayerPress(press)) return;

    // Stays zero when the grid layer is hidden or locked, which sends the press to
    // emptyPlacePress, where a band can still select objects.
    HotArea at;
    if (gridLayerUsable()) {
        if (multiCellSymbolPress(press)) return;
        at = hotAreaAt(press);
        SetLastHotArea(window, at.rung, at.plane, at.column, at.kind);
    }
    // A hit without a positive rung and column names no cell and is handled as an empty place.
    if (at.kind == 0 || at.rung <= 0 || at.column <= 0)
        emptyPlacePress(press);
    else
        cellPress(press, at);
}

void HighlightedAreaMouseDown(int32_t window, const gdi::POINT& point, int32_t button, int32_t hit)
{
    DiagramSurfaces* main = diagramWindows();
    rw::HighlightedArea& area = highlightedArea();
    // The window range is checked before HiddenInWindow is indexed with it below.
    if (window < 0 || window > 1 || !main || area.Present == 0) return;
    const int32_t hScroll = main->HScrollWindow(window).value();
    const int32_t vScroll = main->VScrollWindow(window).value();
    const bool excluded = area.HiddenInWindow[window] != 0;

    if (button == kLeftButton && !excluded && hit == kHitBlockRect) {
        // The frame is drawn from the area's present state, so this call must come before the
        // offsets and rectangles are reset, and the second one after them.
        DRAWCELLHIGHLIGHTFRAME(window, area, hScroll, vScroll);
        area.RungOffset = 0;
        area.ColumnOffset = 0;
        ResetWorkingRects(area);
        WidenToFirstSelectedObject(window, area);
        SetWindowCursor(window, kSizingPointer);
        DRAWCELLHIGHLIGHTFRAME(window, area, hScroll, vScroll);
        DragHighlightedBlock(window, point);
        SetWindowCursor(window, kCrossHairPointer);
    } else if (button == kLeftButton && !excluded && hit == kHitWorkingRect) {
        // Here the offsets and rectangles are kept, so the drag goes on from where the block was
        // last put.
        SetWindowCursor(window, kSizingPointer);
        DragHighlightedBlock(window, point);
        SetWindowCursor(window, kCrossHairPointer);
    } else if (button == kLeftButton) {
        // Reached by a left press outside the block, and by one on it in a window where the block
        // is hidden.
        ClearAllSelections();
        RESETINVALIDXOVERS();
        RedrawDiagramWindows();
    } else if (button == kRightButton && (hit == kHitBlockRect || hit == kHitWorkingRect)) {
        // If the block is part of a multi-cell symbol, the symbol is found from the block's first
        // cell and not from the point pressed.
        if (DOESHIGHLIGHTEDCELLBLOCKUSESAMESYMBOLPTR(area) == kMultiCellPart)
            ShowMultiCellSymbolMenu(GETMULTICELLSYMBOLIDFROMPOSITION(area.FirstRung, area.FirstPlane, area.FirstColumn));
        else
            BuildContextMenu(kBlockMenu, currentCellContext(), MenuCell{window});
    } else if (button == kRightButton) {
        // The block is dropped and the windows redrawn before a menu opens for what lies under the
        // pointer.
        ClearAllSelections();
        RedrawDiagramWindows();
        const int32_t symbol = GETMULTICELLSYMBOLIDFROMXY(window, point.x, point.y, hScroll, vScroll);
        if (symbol > 0)
            ShowMultiCellSymbolMenu(symbol);
        else
            BuildContextMenu(kEmptyPlaceMenu, currentCellContext(), MenuCell{window});
    }
}

} // namespace relaywright
