/*
 * Carries out a mouse press on the drawing layer: creating an object with the current tool, or
 * moving or resizing the selection. `DrawingLayerMouseDown` checks the preconditions and passes
 * the press to `createObject` or `moveOrResize`. A new object's corners go from window pixels
 * through the rubber band to the base geometry, so what is stored does not depend on the zoom or
 * scroll. Its place in the object array is reserved before its size is checked and given back when
 * it is too small. The tool state is shared and ends during creation, so values needed later are
 * copied first.
 */
#include "app/editing/drawing_layer_mouse.h"

#include "app/circuit/script_commands.h"
#include "app/circuit/script_list.h"
#include "app/dialogs/message_box.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/input_services.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_moves.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/drawing_tools.h"
#include "app/editing/edit_mouse.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/in_place_text.h"
#include "app/editing/rubber_band.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

namespace relaywright {

namespace {

// Commands of different engine calls: `kGrowArrayCommand` and `kNewHandleCommand` share the number
// 2 but are not interchangeable.
constexpr int32_t kKeepArrayCommand = 1, kGrowArrayCommand = 2, kNewHandleCommand = 2;
constexpr int32_t kObjectHelpGroup = 10;
constexpr RubberBandBounds kNewObjectBounds{0, 0, 32767, 32767};

struct CellPoint {
    int32_t rung = 0, plane = 0, column = 0, xOffset = 0, yOffset = 0;
};

// The cell a point lies in (or nearest to) and the point's offset in it at 100 %.
CellPoint cellPointOf(int32_t window, gdi::POINT point, int32_t hScroll, int32_t vScroll)
{
    CellPoint at;
    GETSYMBOLGRIDREFERENCEFROMPOINT(0, window, point.x, point.y, hScroll, vScroll, at.rung, at.plane, at.column,
                                    at.xOffset, at.yOffset);
    return at;
}

// The point as the cell grid gives it back at `zoom`, less the scroll.
gdi::POINT pointOnCells(const CellPoint& at, float zoom, int32_t hScroll, int32_t vScroll)
{
    // The offset is kept at 100 %, so it is scaled before being added to the cell's origin, and
    // halves round to the even number: an offset of 5 at zoom 0.5 is 2.5 and becomes 2, while 7 is
    // 3.5 and becomes 4. Subtracting the scroll turns diagram pixels into window pixels.
    return {GETSYMBOLLC(zoom, at.column, at.plane) + rw::roundHalfEven(double(at.xOffset) * zoom) - hScroll,
            GETSYMBOLUR(zoom, at.rung, at.plane) + rw::roundHalfEven(double(at.yOffset) * zoom) - vScroll};
}

// A corner of the band (diagram pixels of the window) in the base geometry.
gdi::POINT baseCorner(int32_t window, gdi::POINT corner)
{
    // Scroll 0 both ways, because the band's corners are already diagram pixels; zoom 1 on the way
    // back gives the base geometry.
    return pointOnCells(cellPointOf(window, corner, 0, 0), 1.0f, 0, 0);
}

// The tool ends without an object: buttons up, the properties pane empty.
void endToolWithoutObject()
{
    CancelDrawingTool(1);
    ReleaseDrawingToolButtons(0);
    ReleaseScriptToolbarItem();
    UpdateDrawingPropertiesPanel(kPanelEmpty);
}

int32_t optionsOf(const DrawingToolState& tool)
{
    int32_t options = 0;
    if (tool.AnchorPosition != 0) options |= kObjectAnchorPositionFlag;
    // A proportional type does not get the size anchor even when the tool asks for it.
    if (tool.AnchorSize != 0 && ISDRAWINGOBJECTAPROPORTIONALTYPE(tool.ToolType) == 0) options |= kObjectAnchorSizeFlag;
    return options;
}

// Stores the new object n of the tool between the base corners.
void storeNewObject(int32_t n, const DrawingToolState& tool, gdi::POINT corner1, gdi::POINT corner2)
{
    // Order matters here. `SetDrawingObjectGeometry` clears the whole record, so the handle is set
    // after it. The script lines need that handle, and the grid reference is worked out by object
    // number, so the record must already be stored under n.
    const DrawingPen pen = toolPen(tool);
    DrawingObjectAttributes attributes;
    attributes.penStyle = pen.style;
    attributes.penWidth = pen.width;
    attributes.lineColor = tool.LineColor;
    attributes.fillColor = tool.FillColor;
    attributes.textColor = tool.TextColor;
    attributes.fontIndex = ADDFONTNAMETOFONTTABLE(tool.FontName.c_str());
    attributes.fontSize = tool.FontSize;
    attributes.styleBits = tool.StyleBits;
    attributes.textHeight = tool.TextHeight;
    // Only a text box shows a text; no other shape keeps one in the pool.
    if (tool.ToolType == kTextBoxObject)
        attributes.textIndex = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(kDiagramObjectSet, tool.Text.c_str(), 0);
    rw::DRAWINGOBJECT record{};
    // The last two points just repeat the corners: only arcs, polylines and chords read them.
    SetDrawingObjectGeometry(record, tool.ToolType, optionsOf(tool), 0, attributes, corner1, corner2, corner1, corner2);
    record.Handle = ACCESSDRAWINGOBJECTHANDLE(kNewHandleCommand, 0, 0);
    if (tool.Purpose == 1) AddDrawingObjectScriptLines(tool.ToolType, record.Handle);
    ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, kDiagramObjectSet, n, record);
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(kBaseGeometry, n);
    SetDiagramModified();
}

// The new object after it was stored: a text box goes into in-place editing,
// anything else is selected with its handles.
void showNewObject(int32_t window, int32_t n, int32_t type, int32_t hScroll, int32_t vScroll, float zoom)
{
    const bool snapGrid = GETSNAPGRIDENABLED() != 0;
    if (type == kTextBoxObject) {
        // The object is marked as being edited and the windows are redrawn before the in-place
        // editor opens over it.
        ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, n, kObjectTextEditing);
        SETSNAPGRIDVISIBLE(0);
        CancelDrawingTool(0);
        ReleaseDrawingToolButtons(0);
        RedrawDiagramWindows();
        BeginTextBoxObjectEdit(window, kDiagramObjectSet, n, hScroll, vScroll, zoom);
        return;
    }
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, n, kObjectOnlySelected);
    CancelDrawingTool(0);
    ReleaseDrawingToolButtons(0);
    UpdateDrawingPropertiesPanel(kPanelForObjects);
    if (snapGrid) SETSNAPGRIDVISIBLE(1);
    RedrawDiagramWindows();
}

// Creates one object from press to release. `point` is changed for the caller too, since it is
// moved onto the cell grid's pixels.
void createObject(DiagramSurfaces& main, int32_t window, gdi::POINT& point, int32_t button)
{
    const int32_t hScroll = main.HScrollWindow(window).value(), vScroll = main.VScrollWindow(window).value();
    // The gesture is tried before the button is tested, so a press of another button still reaches
    // `TryWindowGesture`. Once a gesture has taken the press, no object is started.
    if (TryWindowGesture(window, point, button, 0) != WindowGesture::None || button != kLeftButton) return;
    const float zoom = GETSCREENZOOMVALUE(window);
    // Going to the cell and back puts the start point where the cell grid would reproduce it at
    // this zoom, so the band starts from a position that can be stored.
    point = pointOnCells(cellPointOf(window, point, hScroll, vScroll), zoom, hScroll, vScroll);
    DrawingToolState& tool = drawingToolState();
    const DrawingPen pen = toolPen(tool);
    gdi::POINT corner1{}, corner2{};
    const int32_t band = TrackRubberBand(window, GETSNAPGRIDENABLED() != 0, point, true, kNewObjectBounds, corner1,
                                         corner2, pen.style, pen.width, 0);
    // An unmoved band is a plain click and goes on: a line may be a single point, while other
    // shapes are turned down by the size check below. Any other outcome ends the tool.
    if (band != kRubberBandDone && band != kRubberBandUnmoved) {
        endToolWithoutObject();
        return;
    }
    corner1 = baseCorner(window, corner1);
    corner2 = baseCorner(window, corner2);
    const int32_t n = ACCESSDRAWINGOBJECTARRAY(kGrowArrayCommand, kDiagramObjectSet, 0);
    // 0 means the set is full. Nothing was reserved, so nothing has to be given back, and the tool
    // stays current.
    if (n == 0) {
        ShowMessageBoxSimple("The maximum number of drawing objects has been reached.", msgbox::kOk,
                             msgbox::kIconInformation, 0, kProgramTitle, nullptr);
        return;
    }
    // A line keeps its corners as drawn, because ordering them could change its slope: (50,10) to
    // (10,40) would become (10,10) to (50,40), the other diagonal.
    if (tool.ToolType != kLineObject) {
        int32_t unused1 = 0, unused2 = 0;
        SETBOXXYORDER(corner1.x, corner1.y, corner2.x, corner2.y, unused1, unused2);
    }
    if (!IsNewDrawingObjectLargeEnough(tool.ToolType, corner1, corner2)) {
        // Gives back the place reserved above: if n is 13, the set returns to 12 objects. Without
        // this an empty record would remain at the end.
        ACCESSDRAWINGOBJECTARRAY(kKeepArrayCommand, kDiagramObjectSet, n - 1);
        endToolWithoutObject();
        return;
    }
    // Cleared only once the object is certain to be made, so a cancelled or too small one leaves
    // the undo history as it was.
    ResetUndoRedo();
    // `tool` refers to the shared state and `showNewObject` ends the tool, so the type and purpose
    // needed afterwards are copied now.
    const int32_t type = tool.ToolType;
    const bool forScript = tool.Purpose == 1;
    storeNewObject(n, tool, corner1, corner2);
    showNewObject(window, n, type, hScroll, vScroll, zoom);
    if (forScript) RedrawDiagramWindows();
    ShowActiveHelpTopic(GETACTIVEHELPID(kObjectHelpGroup, 0, type, 0, 0));
}

void moveOrResize(int32_t window, int32_t hit, gdi::POINT point, int32_t handle)
{
    // The carrier is the selected object that shows the handles; without one there is nothing to
    // drag or resize.
    const int32_t carrier = FINDOBJECTWITHSTATUS(GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet),
                                                 GETUBDRAWINGOBJECTS(kDiagramObjectSet), 0, kHandleCarrierMask, 0);
    if (carrier <= 0) return;
    const bool snap = GETSNAPGRIDENABLED() != 0;
    if (hit == kMoveDrawingObjects) {
        if (snap) SETSNAPGRIDVISIBLE(1);
        if (GETDOHIGHLIGHTEDOBJECTSLOCKED() == 1) return;
        // The diagram counts as modified only if the drag reports a change. Unlike a resize, a
        // move leaves undo and redo alone here.
        if (DragDrawingObjects(window, carrier, point, snap)) SetDiagramModified();
    } else if (hit >= 1 && hit <= 8 && handle >= 1 && handle <= 8) {
        if (ResizeDrawingObjectWithHandle(window, carrier, handle, snap)) {
            SetDiagramModified();
            ResetUndoRedo(); // a mouse resize cannot be undone
        }
    }
}

} // namespace

// Any button may reach `createObject`, which sorts them out itself, whereas moving and resizing
// need the left one. Hit 0 without a current tool does nothing but refresh the toolbars.
void DrawingLayerMouseDown(int32_t window, int32_t hit, gdi::POINT& point, int32_t button, int32_t handle)
{
    DiagramSurfaces* main = diagramWindows();
    // The poll calls with button 0 while a tool waits for its press.
    if (!main || button == 0 || GETGLBDISPLAYDRAWINGLAYER() == 0 || window < 0 || window > 1 || !CanChangeDiagram())
        return;
    if (hit == kCreateDrawingObject) {
        if (drawingToolState().ToolType != kNoDrawingTool) createObject(*main, window, point, button);
    } else if (button == kLeftButton) {
        moveOrResize(window, hit, point, handle);
    }
    // Both windows' toolbars are refreshed whichever window was pressed, even when the press
    // changed nothing.
    main->UpdateWindowToolbar(0);
    main->UpdateWindowToolbar(1);
}

} // namespace relaywright
