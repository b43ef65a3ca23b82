/*
 * Changes which drawing objects are selected, and their display order, by setting statuses and
 * positions in the engine's object array, which is the state shared by these functions. A new
 * selection is made in a fixed order: the group container goes, the old statuses are cleared, then
 * the new object gets its handles. The properties panel, the Cut and Copy state and the windows
 * are brought up to date afterwards where the change affects them.
 */
#include "app/editing/drawing_selection.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/editing/drawing_tool_state.h"
#include "app/editing/edit_mouse.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/editing/selection_services.h"
#include "engine/rw16.h"

#include <cstdlib>

namespace relaywright {

namespace {

constexpr int32_t kWholeOrTouchedMode = 1;

int32_t firstSelectedObject()
{
    // The mask takes status 1 or 2, so a real object is found and not the container.
    return FINDOBJECTWITHSTATUS(diagramObjects(), diagramObjectsUpper(), 0, kSelectedMask, 0);
}

// Whether object n may not become the next selected one.
bool unfitForNext(int32_t n, int32_t lastWindow, bool visibleOnly, bool textBoxesOnly)
{
    if (textBoxesOnly && GETDRAWINGOBJECTTYPE(kDiagramObjectSet, n) != kTextBoxObject) return true;
    if (visibleOnly && ISDRAWINGOBJECTVISIBLE(lastWindow, n) == 0) return true;
    if (ACCESSDRAWINGOBJECTSTATUS(0, kDiagramObjectSet, n, 0) == kObjectGroupContainer) return true;
    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, n, record);
    // A group is reached through its first member alone, so that stepping visits it once and not
    // once for each member.
    return record.GroupNumber > 0 && ISOBJECTFIRSTINGROUP(n) == 0;
}

int32_t stepIndex(int32_t n, bool backward, int32_t upper)
{
    // Wraps round within 1..upper: with 5 objects, forward from 5 gives 1 and backward from 1
    // gives 5.
    if (backward) return n <= 1 ? upper : n - 1;
    return n >= upper ? 1 : n + 1;
}

void scrollObjectIntoView(int32_t window, int32_t n)
{
    // The cell lookups below need this window's coordinates in the record.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, n);
    rw::DRAWINGOBJECT record{};
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, n, record);
    int32_t plane = 0, rungPlane = 0;
    const int32_t column = GETCOLUMNFROMX(window, record.X1, 0, plane);
    const int32_t rung = GETRUNGFROMY(window, record.Y1, 0, rungPlane);
    // Only the first corner's cell is brought into view, and a corner for which no rung or column
    // is found scrolls nothing. The plane comes from the column lookup; the one from the rung
    // lookup is not used.
    if (rung > 0 && column > 0) ScrollCellIntoView(window, rung, plane, column);
}

} // namespace

int32_t SelectDrawingObjectsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool skipLocked)
{
    const int32_t first[2] = {corner1.x, corner1.y};
    const int32_t second[2] = {corner2.x, corner2.y};
    const int32_t selected =
        SETOBJECTSINRUBBERBANDPROCEDURE(window, kDiagramObjectSet, first, second, kWholeOrTouchedMode, skipLocked ? 1 : 0);
    // A single object carries its own handles, so the container is made from two objects on. With
    // none selected, Cut and Copy keep their state.
    if (selected > 1) CREATEDOGROUPCONTAINER(window);
    if (selected > 0) selection::SetCutCopyEnabled(true);
    return selected;
}

void SelectNextDrawingObject(bool backward, bool visibleOnly, bool textBoxesOnly)
{
    const int32_t upper = diagramObjectsUpper();
    const int32_t start = firstSelectedObject();
    if (highlightedArea().Present != 0 || start <= 0 || upper <= 1) return;
    const int32_t lastWindow = GETLASTWINDOWUSEDINDEX();
    int32_t candidate = stepIndex(start, backward, upper);
    // Ends after one round at the latest: when no other object fits, the candidate is `start`
    // again, which is accepted without the filters.
    while (candidate != start && unfitForNext(candidate, lastWindow, visibleOnly, textBoxesOnly))
        candidate = stepIndex(candidate, backward, upper);

    DELETEDOGROUPCONTAINER();
    // The bound is asked for again because the container has just been removed; `upper` dates from
    // before that.
    RESETALLRESIZEFLAGSTOOFF(diagramObjects(), diagramObjectsUpper());
    constexpr int32_t kNoShift = 0, kNotLocked = 0;
    SETDORESIZEHANDLES(lastWindow, candidate, kNoShift, kLeftButton, kNotLocked);
    UpdateDrawingPropertiesPanel(kPanelForObjects);
    scrollObjectIntoView(lastWindow, candidate);
    RedrawDiagramWindows();
}

void DeselectDrawingObjects()
{
    rw::HighlightedArea& area = highlightedArea();
    // With a cell block highlighted Cut and Copy still have something to work on, so they are
    // switched off only when there is none.
    if (area.Present != 0)
        ResetWorkingRects(area);
    else
        selection::SetCutCopyEnabled(false);
    SETSNAPGRIDVISIBLE(0);
    DELETEDOGROUPCONTAINER();
    RESETALLRESIZEFLAGSTOOFF(diagramObjects(), diagramObjectsUpper());
    selection::UpdateWindowToolbars();
    UpdateDrawingPropertiesPanel(kPanelEmpty);
}

void BringDrawingObjectsToFront()
{
    MOVEHIGHLIGHTEDDRAWINGOBJECTTOTOP();
    RedrawDiagramWindows();
    SetDiagramModified();
}

void SendDrawingObjectsToBack()
{
    MOVEHIGHLIGHTEDDRAWINGOBJECTTOBOTTOM();
    RedrawDiagramWindows();
    SetDiagramModified();
}

int32_t DrawingObjectAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs, int32_t& objectType)
{
    constexpr int32_t kHitPenWidth = 9;
    const int32_t hit = GETDRAWINGOBJECTINDEX(window, hitTestSurface(), point.x, point.y, hs, vs, 1.0f, kHitPenWidth);
    // `objectType` is left untouched when nothing is hit, so callers must look at the answer
    // first.
    if (hit == 0) return 0;
    rw::DRAWINGOBJECT object{};
    // The hit may come back negative; its absolute value is the object's number.
    ACCESSDRAWINGOBJECTSTRUCTURE(0, kDiagramObjectSet, std::abs(hit), object);
    objectType = object.ObjectType;
    return std::abs(hit);
}

} // namespace relaywright
