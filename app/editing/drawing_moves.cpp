/*
 * Moves and resizes the selected drawing objects by turning a change into base-geometry
 * differences of the two corners and adding these to the objects' grid references. The mouse
 * operations work at the window's zoom first, with an outline or a band, and baseChangesOf
 * translates the result; the steps compute in base geometry from the start. Both routes end in
 * offsetSelection. The engine's object array is shared state: it holds the coordinates of the
 * display entry computed last, so an entry must be computed before its coordinates are read. The
 * references keep the old place until offsetSelection runs.
 */
#include "app/editing/drawing_moves.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/display/key_state.h"
#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/find_text.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/rubber_band.h"
#include "app/editing/undo_service.h"
#include "app/help/active_help.h"
#include "app/records/colour_scheme_record.h"
#include "app/records/engine_codes.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

#include <algorithm>
#include <cstdlib>

namespace relaywright {

namespace {

constexpr int32_t kOutlineColour = kBasicColours[8]; // dark grey
// Counted in x,y pairs. The outline fills the first two with its corners; the x of the others
// stays -1.
constexpr int32_t kOutlinePoints = 10;
// Matches status 1 alone, so the members (2) and the container (4) of a multiple selection are not
// found and a resize step refuses them.
constexpr int32_t kOnlySelectedMask = 1;

// Object n with its coordinates computed for display entry `entry`.
rw::DRAWINGOBJECT objectAt(int32_t entry, int32_t n)
{
    // Has to come before the read: the record otherwise still carries the coordinates of the entry
    // computed last.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(entry, n);
    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, n, record);
    return record;
}

rw::DrawingObjectGridReference gridReferenceOf(int32_t n)
{
    rw::DrawingObjectGridReference reference{};
    GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(n, reference);
    return reference;
}

void redrawWindow(int32_t window) { DISPLAYSCREEN(window, 1, engineValues(highlightedArea()).data()); }

bool selectionLocked() { return GETDOHIGHLIGHTEDOBJECTSLOCKED() == 1; }

// Sets a flag of drawingLayerActivity() for the life of the scope.
class ActivityFlag {
public:
    explicit ActivityFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // Lowers the flag instead of restoring an earlier value, so two scopes on the same flag must
    // not nest.
    ~ActivityFlag() { flag_ = false; }
    ActivityFlag(const ActivityFlag&) = delete;
    ActivityFlag& operator=(const ActivityFlag&) = delete;

private:
    bool& flag_;
};

// The selected objects' references shifted by base-geometry changes of the
// first and second corner, then every object placed again: the selected
// objects take the cells their new corners lie in, and the window `entry`
// gets its coordinates.
void offsetSelection(CornerChanges changes, int32_t entry)
{
    OFFSETHIGHLIGHTEDDRAWINGOBJECTSGRIDREFERENCEVALUES(changes[0], changes[1], changes[2], changes[3]);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kBaseGeometry);
    // Works from the base coordinates the line before has computed, so the two calls must keep
    // this order and the same display entry.
    SETHIGHLIGHTEDDRAWINGOBJECTGRIDREFERENCEVALUES(kBaseGeometry);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(entry);
}

// The base-geometry changes of object n's corners when its window coordinates
// became `moved` (the object's reference is put back afterwards).
CornerChanges baseChangesOf(int32_t window, int32_t n, const rw::DRAWINGOBJECT& moved, const rw::DRAWINGOBJECT& oldBase)
{
    // Lets the engine do the zoom conversion: the window coordinates are written to the object, a
    // reference is derived from them, and the base coordinates are read back from that reference.
    // With an old base X1 of 40 and a new one of 45 the first change is 5.
    const rw::DrawingObjectGridReference saved = gridReferenceOf(n);
    rw::DRAWINGOBJECT record = moved;
    ACCESSDRAWINGOBJECTSTRUCTURE(kSetOperation, kDiagramObjectSet, n, record);
    SETDRAWINGOBJECTGRIDREFERENCEVALUESBYOBJECTNUM(window, n);
    const rw::DRAWINGOBJECT newBase = objectAt(kBaseGeometry, n);
    // offsetSelection adds the changes to the reference later, so leaving the new one in place
    // would count the move twice. The undo snapshot of a drag needs the old one too.
    SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(n, saved);
    return {newBase.X1 - oldBase.X1, newBase.Y1 - oldBase.Y1, newBase.X2 - oldBase.X2, newBase.Y2 - oldBase.Y2};
}

// A move of `delta` kept within lo..hi by whole steps, so it keeps its phase.
int32_t withinByWholeSteps(int32_t delta, int32_t lo, int32_t hi, int32_t step)
{
    // Keeps the divisions below from dividing by zero when a step is 0. With delta 37, hi 30 and
    // step 5, two steps are taken off and 27 remains, the same remainder of 2 as before.
    step = std::max(step, 1);
    if (delta > hi) delta -= (delta - hi + step - 1) / step * step;
    // Tested last, so the lower limit wins when the range holds no position of this phase; the
    // result may then lie above hi.
    if (delta < lo) delta += (lo - delta + step - 1) / step * step;
    return delta;
}

// Rounds to the nearest multiple, halves away from zero, so that both drag directions behave
// alike: with step 8, 12 gives 16 and -12 gives -16, while 11 gives 8. A step of 1 or less leaves
// the value unchanged.
int32_t roundToStep(int32_t value, int32_t step)
{
    if (step <= 1) return value;
    const int32_t half = step / 2;
    return value >= 0 ? (value + half) / step * step : -((-value + half) / step * step);
}

// The outline of the dragged selection, drawn inverted into the back buffer.
class SelectionDrag {
public:
    SelectionDrag(DiagramSurfaces& main, int32_t window, const rw::DRAWINGOBJECT& carrier, gdi::POINT press, bool snap)
        : main_(main), window_(window), carrier_(carrier), snap_(snap)
    {
        // The smaller of the window's and the base geometry's overlap is the margin kept free on
        // all four sides.
        const int32_t overlap = std::min(GETDISPLAYOVERLAPSIZE(window), GETDISPLAYOVERLAPSIZE(kBaseGeometry));
        minX_ = overlap;
        minY_ = overlap;
        maxX_ = GETDISPLAYTOTALSIZEX(window) - overlap - 1;
        maxY_ = GETDISPLAYTOTALSIZEY(window) - overlap - 1;
        // Adding the scroll values turns the press into diagram pixels, so it stays comparable
        // with later cursor positions after the window has scrolled.
        pressed_ = gdi::POINT{press.x + hScroll(), press.y + vScroll()};
        const int32_t pointer[2] = {pressed_.x, pressed_.y};
        GETOBJECTSBOUNDARYOFSANDSIZEFROMPOINTER(carrier, pointer, xOffset_, width_, yOffset_, height_);
        // The object's left edge follows from the pointer's distance to it: a press at 130 with an
        // offset of 30 gives 100.
        left_ = pressed_.x - xOffset_;
        top_ = pressed_.y - yOffset_;
        // Starting from the carrier's own corners makes delta() zero when no step has run.
        corners_ = {carrier.X1, carrier.Y1, carrier.X2, carrier.Y2};
    }

    // Read from the scroll bar at each use, because step() changes the scroll position during the
    // drag.
    int32_t hScroll() const { return main_.HScrollWindow(window_).value(); }
    int32_t vScroll() const { return main_.VScrollWindow(window_).value(); }
    // The move so far, pixels at the window's zoom.
    gdi::POINT delta() const { return {corners_[0] - carrier_.X1, corners_[1] - carrier_.Y1}; }

    void step()
    {
        gdi::POINT cursor{};
        user::GetCursorPos(&cursor);
        user::ScreenToClient(main_.picwindow(window_).hwnd(), &cursor);
        int32_t pointer[2] = {cursor.x, cursor.y};
        int32_t dx = 0, dy = 0;
        const QWidget& surface = main_.picwindow(window_);
        const DiagramScrollBar& h = main_.HScrollWindow(window_);
        const DiagramScrollBar& v = main_.VScrollWindow(window_);
        AUTOSCROLLINGVALUES(window_, pointer, surface.width(), surface.height(), h.value(), h.maximum(), v.value(),
                            v.maximum(), GETDISPLAYOVERLAPSIZE(window_), 1, dx, 1, dy);
        if (dx != 0 || dy != 0) {
            invertOutline();
            if (dx != 0) main_.HScrollWindow(window_).setValue(hScroll() + dx);
            if (dy != 0) main_.VScrollWindow(window_).setValue(vScroll() + dy);
            place(cursor);
            invertOutline();
            return;
        }
        const std::array<int32_t, 4> before = corners_;
        place(cursor);
        // Unchanged corners need no drawing, which is common while the pointer moves within one
        // snap step. The first outline has to be drawn even so, hence the test of drawn_.
        if (drawn_ && before == corners_) return;
        const std::array<int32_t, 4> now = corners_;
        if (drawn_) {
            // Inverting erases only the very pixels that were inverted before, so the old corners
            // are put back for the erasing pass and the new ones restored after it.
            corners_ = before;
            invertOutline();
            corners_ = now;
        }
        invertOutline();
        drawn_ = true;
    }

    void finish()
    {
        if (drawn_) invertOutline();
    }

private:
    // The outline's corners for the pointer at `cursor` (window pixels).
    void place(gdi::POINT cursor)
    {
        // Ctrl is asked for on each call, so pressing or releasing it during the drag switches
        // between cells and snap steps at once.
        const DrawingStep step = GetDrawingObjectStep(window_, IsCtrlKeyDown(), snap_);
        int32_t dx = cursor.x + hScroll() - pressed_.x;
        int32_t dy = cursor.y + vScroll() - pressed_.y;
        if (IsCtrlKeyDown()) {
            // Here the top left corner itself is snapped, not the move. snapToDiagramGrid is given
            // window pixels, so the scroll values are taken off before the call and added again
            // after it.
            const gdi::POINT corner{left_ + dx - hScroll(), top_ + dy - vScroll()};
            const gdi::POINT onCells = snapToDiagramGrid(window_, snap_, corner, hScroll(), vScroll());
            dx = onCells.x + hScroll() - left_;
            dy = onCells.y + vScroll() - top_;
        } else {
            // Rounds the move and not the position, so the object keeps its own distance from the
            // grid: a left edge at 103 dragged by 17 with step 10 moves 20, to 123.
            dx = roundToStep(dx, step.x);
            dy = roundToStep(dy, step.y);
        }
        // The limits are those of the move: with minX_ 5, maxX_ 300, a left edge at 100 and a
        // width of 50, dx may run from -95 to 150.
        dx = withinByWholeSteps(dx, minX_ - left_, maxX_ - width_ - left_, step.x);
        dy = withinByWholeSteps(dy, minY_ - top_, maxY_ - height_ - top_, step.y);
        // The pointer is rebuilt from the corrected move, so the engine places the object by the
        // snapped and limited distance and not by the raw cursor.
        const int32_t pointer[2] = {pressed_.x + dx, pressed_.y + dy};
        int32_t first[2] = {carrier_.X1, carrier_.Y1};
        int32_t second[2] = {carrier_.X2, carrier_.Y2};
        GETOBJECTSNEWPOSITION(pointer, carrier_.ObjectType, first, second, xOffset_, width_, yOffset_, height_, minX_,
                              minY_, maxX_, maxY_);
        corners_ = {first[0], first[1], second[0], second[1]};
    }

    void invertOutline()
    {
        // Without a device context for the window's back buffer there is nothing to draw on.
        const int32_t dc = DisplayBitmaps().at(static_cast<size_t>(window_)).DeviceContext;
        if (dc == 0) return;
        std::array<int32_t, 2 * kOutlinePoints> points{};
        for (size_t i = 0; i < points.size(); i += 2) points[i] = -1;
        points[0] = corners_[0] - hScroll();
        points[1] = corners_[1] - vScroll();
        points[2] = corners_[2] - hScroll();
        points[3] = corners_[3] - vScroll();
        // R2_NOT inverts the pixels under the pen, so drawing the same outline twice restores
        // them. The previous mode is put back below because the context belongs to the window's
        // back buffer.
        const int previous = gdi::SetROP2(dc, gdi::R2_NOT);
        DRAWCURRENTOBJECTBOUNDARY(dc, carrier_.ObjectType, gdi::PS_SOLID, 1, kRoundedCornerSize, kOutlineColour,
                                  points.data(), 1.0f);
        gdi::SetROP2(dc, previous);
        const QWidget& surface = main_.picwindow(window_);
        const int32_t whole[4] = {0, 0, surface.width(), surface.height()};
        // The drawing went to the back buffer, so the window has to be invalidated for it to
        // appear.
        INVALIDATEDISPLAYRECT(window_, whole, 0);
    }

    DiagramSurfaces& main_;
    int32_t window_;
    // Stays as it was at the press. place() and delta() measure from it and not from the step
    // before, so rounding does not add up over a drag.
    rw::DRAWINGOBJECT carrier_;
    bool snap_;
    gdi::POINT pressed_{}; // the press, diagram pixels
    int32_t xOffset_ = 0, yOffset_ = 0, width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    // Diagram pixels at the window's zoom; the scroll values are taken off only when drawing.
    std::array<int32_t, 4> corners_{};
    bool drawn_ = false;
};

// The object's corners after `changes`, and whether the result keeps within
// the drawing area and the size limit (a shape that is not a line needs a
// width and a height).
bool resizedCorners(const rw::DRAWINGOBJECT& object, const CornerChanges& changes, rw::DRAWINGOBJECT& resized)
{
    // The caller's record is filled even when the answer is false, so it may be used only after
    // true.
    resized = object;
    resized.X1 += changes[0];
    resized.Y1 += changes[1];
    resized.X2 += changes[2];
    resized.Y2 += changes[3];
    // Absolute values, because a step may carry one corner past the other: X1 20 and X2 25 with a
    // change of -10 to X2 give 20 and 15, accepted with width 5. The caller orders the corners
    // afterwards.
    const int32_t width = std::abs(resized.X2 - resized.X1), height = std::abs(resized.Y2 - resized.Y1);
    if (object.ObjectType != kLineObject && (width == 0 || height == 0)) return false;
    if (width > kDrawingObjectSizeLimit || height > kDrawingObjectSizeLimit) return false;
    const DrawingArea area = drawingAreaOf(kBaseGeometry);
    return area.holds(resized.X1, resized.Y1) && area.holds(resized.X2, resized.Y2);
}

void orderCorners(rw::DRAWINGOBJECT& o)
{
    // Lines keep their corners as drawn: ordering x and y separately would turn a line from (0,10)
    // to (10,0) into one from (0,0) to (10,10), with the opposite slope.
    if (o.ObjectType <= kLineObject) return;
    int32_t unused1 = 0, unused2 = 0;
    SETBOXXYORDER(o.X1, o.Y1, o.X2, o.Y2, unused1, unused2);
}

// After a step: both windows show it, and the diagram is changed for good.
void afterStep()
{
    RedrawDiagramWindows();
    SetDiagramModified();
    ResetUndoRedo();
}

} // namespace

bool DragDrawingObjects(int32_t window, int32_t object, gdi::POINT point, bool snap)
{
    DiagramSurfaces* main = diagramWindows();
    // Object numbers start at 1, and only windows 0 and 1 can be dragged in; the base geometry is
    // entry 2 and is refused as a window.
    if (!main || window < 0 || window > 1 || object <= 0 || object > diagramObjectsUpper()) return false;
    ActivityFlag dragging(drawingLayerActivity().DraggingDrawingObjects);
    // The base is read first and the window second, so the array is left with the window's
    // coordinates for the redraw below.
    const rw::DRAWINGOBJECT oldBase = objectAt(kBaseGeometry, object);
    const rw::DRAWINGOBJECT carrier = objectAt(window, object);
    // Takes the object out of the picture while its outline moves. `carrier` was read before this,
    // so carrier.Status still holds the status to return to.
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, object, kObjectHiddenWhileMoved);
    redrawWindow(window);

    SelectionDrag drag(*main, window, carrier, point, snap);
    DragDriver::run(&main->picwindow(window), [&drag] { drag.step(); });
    drag.finish();

    const gdi::POINT delta = drag.delta();
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, object);
    ASSIGNNEWPOSITIONTOOBJECT(diagramObjects(), diagramObjectsUpper(), object, carrier.Status, delta.x, delta.y);
    rw::DRAWINGOBJECT moved{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, object, moved);
    const CornerChanges changes = baseChangesOf(window, object, moved, oldBase);
    // Judged in base pixels, so a move at the window's zoom that comes to no base pixel counts as
    // none and records no undo.
    const bool wasMoved = changes[0] != 0 || changes[1] != 0;
    // The snapshot saves objects from their references, which hold the old place now.
    if (wasMoved) RecordUndo(kUndoMoveKind);
    // The first corner's change serves both corners, so that rounding between zooms cannot alter
    // the size: changes of 5,3,6,3 are applied as 5,3,5,3.
    offsetSelection({changes[0], changes[1], changes[0], changes[1]}, window);
    RunFindSearch();
    RedrawDiagramWindows();
    return wasMoved;
}

bool ResizeDrawingObjectWithHandle(int32_t window, int32_t object, int32_t handle, bool snap)
{
    if (!diagramWindows() || window < 0 || window > 1 || object <= 0 || object > diagramObjectsUpper() || handle < 1 ||
        handle > 8)
        return false;
    ActivityFlag resizing(drawingLayerActivity().ResizingDrawingObject);
    const rw::DRAWINGOBJECT oldBase = objectAt(kBaseGeometry, object);
    const rw::DRAWINGOBJECT before = objectAt(window, object);
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, object, kObjectHiddenWhileMoved);
    redrawWindow(window);

    const HandleDrag drag = handleDragOf(handle, before);
    const bool textBox = before.ObjectType == kTextBoxObject;
    ShapeBand band;
    band.window = window;
    band.type = before.ObjectType;
    // A text box is tracked with a solid pen of 1 whatever line style and width its record holds.
    band.penStyle = textBox ? gdi::PS_SOLID : before.LineStyle;
    band.penWidth = textBox ? 1 : before.LineWidth;
    band.anchor = drag.anchor;
    // On a fixed axis the band keeps the moving point's own coordinate and does not scroll, so
    // only the other dimension follows the pointer.
    if (drag.fixedX) band.fixedX = drag.moving.x;
    if (drag.fixedY) band.fixedY = drag.moving.y;
    band.scrollX = !drag.fixedX;
    band.scrollY = !drag.fixedY;
    band.snapGrid = snap;
    ShowActiveHelpTopic(GETACTIVEHELPID(10, 0, before.ObjectType, 0, 0));
    gdi::POINT anchor{}, moving{};
    const bool tracked = TrackShapeBand(band, anchor, moving) == kRubberBandDone;

    bool changed = false;
    // An abandoned band leaves the reference alone; only the status below has to be put back.
    if (tracked) {
        DrawingObjectAttributes attributes = attributesOf(before);
        if (textBox) attributes.penWidth = 1;
        rw::DRAWINGOBJECT resized{};
        SetDrawingObjectGeometry(resized, before.ObjectType, before.Flags, before.GroupNumber, attributes, anchor,
                                 moving, anchor, moving);
        // The record is built anew from the band's two points, so the fields
        // SetDrawingObjectGeometry is not given are carried over by hand.
        resized.Spare1 = before.Spare1;
        resized.Spare2 = before.Spare2;
        resized.Spare3 = before.Spare3;
        resized.Spare4 = before.Spare4;
        resized.Options = before.Options;
        resized.Handle = before.Handle;
        // baseChangesOf writes the whole record into the array, status included, so the object
        // counts as selected again before offsetSelection shifts the selection.
        resized.Status = kObjectOnlySelected;
        orderCorners(resized);
        changed = resized.X1 != before.X1 || resized.Y1 != before.Y1 || resized.X2 != before.X2 ||
                  resized.Y2 != before.Y2;
        const CornerChanges changes = baseChangesOf(window, object, resized, oldBase);
        // Unlike a drag, all four changes are passed, since each edge may move by a different
        // amount.
        offsetSelection(changes, window);
    }
    // Needed on both paths: after an abandoned band the object would otherwise stay hidden.
    ACCESSDRAWINGOBJECTSTATUS(kSetOperation, kDiagramObjectSet, object, kObjectOnlySelected);
    RedrawDiagramWindows();
    return changed;
}

bool NudgeDrawingObjects(int32_t direction, bool cellStep)
{
    // The carrier is the single selected object or the container around several, so testing its
    // corners below stands for the whole selection.
    const int32_t carrier = FINDOBJECTWITHSTATUS(diagramObjects(), diagramObjectsUpper(), 0, kHandleCarrierMask, 0);
    if (highlightedArea().Present != 0 || carrier <= 0 || selectionLocked()) return false;
    const DrawingStep step = GetDrawingObjectStep(kBaseGeometry, cellStep, GETSNAPGRIDENABLED() != 0);
    CornerChanges changes{};
    switch (direction) {
    case 1: changes = {0, -step.y, 0, -step.y}; break;
    case 2: changes = {0, step.y, 0, step.y}; break;
    case 3: changes = {-step.x, 0, -step.x, 0}; break;
    case 4: changes = {step.x, 0, step.x, 0}; break;
    default: return false;
    }
    const rw::DRAWINGOBJECT object = objectAt(kBaseGeometry, carrier);
    const DrawingArea area = drawingAreaOf(kBaseGeometry);
    // A step that does not fit is refused whole and not shortened: with 4 pixels left and a step
    // of 10 nothing moves.
    if (!area.holds(object.X1 + changes[0], object.Y1 + changes[1]) ||
        !area.holds(object.X2 + changes[2], object.Y2 + changes[3]))
        return false;
    // The step was computed in base geometry; the last used window is named so that the array ends
    // with that window's coordinates.
    offsetSelection(changes, GETLASTWINDOWUSEDINDEX());
    afterStep();
    return true;
}

bool ResizeDrawingObjectStep(int32_t direction, bool byKeyboard)
{
    const int32_t n = FINDOBJECTWITHSTATUS(diagramObjects(), diagramObjectsUpper(), 0, kOnlySelectedMask, 0);
    if (highlightedArea().Present != 0 || n <= 0) return false;
    const rw::DRAWINGOBJECT object = objectAt(kBaseGeometry, n);
    // Tests the object's own lock bit, in the record just read.
    if ((object.Flags & kObjectLockedFlag) != 0) return false;
    DrawingStep step = GetDrawingObjectStep(kBaseGeometry, IsCtrlKeyDown(), GETSNAPGRIDENABLED() != 0);
    // A proportional shape takes the same step both ways and stays square.
    if (ISDRAWINGOBJECTAPROPORTIONALTYPE(object.ObjectType) != 0) step.y = step.x;
    if (byKeyboard) direction = keyboardResizeDirection(object.ObjectType, direction);
    const CornerChanges changes = resizeStepChanges(object.ObjectType, direction, step);
    rw::DRAWINGOBJECT resized{};
    // No change at all means the direction has no effect on this type, and the step ends before
    // anything is marked modified.
    if (changes == CornerChanges{} || !resizedCorners(object, changes, resized)) return false;
    orderCorners(resized);
    // The changes are taken again from the ordered corners. In the case of X1 20 and X2 25 with X2
    // changed by -10, ordering gives 15 and 20, so both corners change by -5.
    offsetSelection({resized.X1 - object.X1, resized.Y1 - object.Y1, resized.X2 - object.X2, resized.Y2 - object.Y2},
                    GETLASTWINDOWUSEDINDEX());
    afterStep();
    return true;
}

} // namespace relaywright
