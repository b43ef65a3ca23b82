/*
 * Moves the highlighted block, either by a mouse drag or by given deltas. The shared
 * HighlightedArea carries the move: the drag offsets are set first, the engine and the helpers for
 * drawing objects and links read them, and only then are the first rung and column advanced and
 * the offsets zeroed. Changing that order would move the followers wrongly or not at all. During a
 * drag only the frame's rectangle changes; the cells move once, after the release, if the target
 * is free.
 */
#include "app/editing/block_move.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/editing/edit_services.h"
#include "app/editing/find_text.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/symbol_drag.h"
#include "app/editing/undo_service.h"
#include "app/files/shell.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/records/display.h"

#include <algorithm>
#include <vector>

namespace relaywright {

namespace {

constexpr int32_t kActionLinksDocument = 2, kRepointLinks = 2;
constexpr float kBlinkSeconds = 0.02F;

FrameLimits frameLimits(int32_t window)
{
    rw::DisplayRecord display{};
    GETDLLDISPLAYSTRUCTURE(display, window);
    return {display.CellSizeX, display.CellSizeY, display.TotalSizeX, display.TotalSizeY, display.OverlapSize};
}

BlockBounds blockBounds(const rw::HighlightedArea& area)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return {area.RungsSpanned, area.ColumnsSpanned, size.Rungs, size.Columns};
}

// The frame goes out and comes back once, so the user sees the drag take it.
void blinkFrame(int32_t window, const rw::HighlightedArea& area, int32_t hScroll, int32_t vScroll)
{
    // The frame is drawn inverted, so drawing it over itself removes it and a second drawing
    // restores it. The refresh in between makes the gap visible.
    DRAWCELLHIGHLIGHTFRAME(window, area, hScroll, vScroll);
    DISPLAYREFRESH(window);
    WaitSeconds(kBlinkSeconds);
    DRAWCELLHIGHLIGHTFRAME(window, area, hScroll, vScroll);
    DISPLAYREFRESH(window);
}

BlockPlace placeUnder(int32_t window, gdi::POINT point, int32_t hScroll, int32_t vScroll)
{
    int32_t plane = 0;
    // The rung is looked up first because plane passes from this call into the column's; the place
    // returned leaves it out.
    const int32_t rung = GETRUNGFROMY(window, point.y, vScroll, plane);
    return {rung, GETCOLUMNFROMX(window, point.x, hScroll, plane)};
}

// The span writes through to the caller's rectangle. Left and right move together, as do top and
// bottom, so the size stays the same.
void shiftRect(std::span<int32_t, 4> rect, int32_t dx, int32_t dy)
{
    rect[0] += dx;
    rect[2] += dx;
    rect[1] += dy;
    rect[3] += dy;
}

// The block now lies at its drag offsets: the record follows, this window's
// block rectangle is the frame less its widening, the other window's
// rectangles are measured again.
void settleMovedBlock(int32_t window, rw::HighlightedArea& area)
{
    // With a first rung of 4 and an offset of 2 the block now starts at rung 6. The offsets must
    // be zeroed afterwards, or the next drag, which starts from first cell plus offset, would
    // count them twice.
    area.FirstRung += area.RungOffset;
    area.FirstColumn += area.ColumnOffset;
    const auto block = blockRect(area, window);
    const auto working = workingRect(area, window);
    const auto ext = extension(area, window);
    for (size_t k = 0; k < 4; ++k) block[k] = working[k] - ext[k];
    // The windows are 0 and 1, so 1 - window is the other one.
    ExtendHighlightedAreaToObjects(1 - window);
    area.RungOffset = 0;
    area.ColumnOffset = 0;
}

bool moveBlockCells(int32_t window, rw::HighlightedArea& area)
{
    // When the engine refuses, the objects, links and modified mark stay untouched. The two
    // helpers need the offsets, so they run before settleMovedBlock clears them.
    if (MOVEHIGHLIGHTEDCELLS(area) == 0) return false;
    MoveBlockDrawingObjects(window, area);
    MoveBlockActionLinks(area);
    SetDiagramModified();
    return true;
}

} // namespace

BlockPlace clampBlockPlace(BlockPlace candidate, const BlockBounds& b)
{
    // In a grid of 20 rungs a block spanning 3 can start at rung 18 at most, so 19 becomes 18 and
    // -1 becomes 1. The lower limit is applied last, so a block larger than the grid still gets 1.
    candidate.rung = std::max(1, std::min(candidate.rung, b.rungs - b.rungsSpanned + 1));
    candidate.column = std::max(1, std::min(candidate.column, b.columns - b.columnsSpanned + 1));
    return candidate;
}

BlockPlace nextFramePlace(const int32_t (&frame)[4], BlockPlace from, BlockPlace candidate, const FrameLimits& limits)
{
    const int32_t dx = (candidate.column - from.column) * (limits.columnPitch - 1);
    const int32_t dy = (candidate.rung - from.rung) * (limits.rungPitch - 1);
    // The frame's right and bottom are exclusive; the diagram's size is its
    // last pixel.
    BlockPlace next = candidate;
    // With a pitch of 41, three columns make dx 120. A right edge of 91 puts the last pixel at
    // 210; with width 210 and margin 10 the limit is 200, so the column stays. The step is refused
    // whole, not shortened, and each axis is tested alone, so the frame can still slide along an
    // edge.
    if (frame[0] + dx < limits.margin || frame[2] - 1 + dx > limits.diagramWidth - limits.margin)
        next.column = from.column;
    if (frame[1] + dy < limits.margin || frame[3] - 1 + dy > limits.diagramHeight - limits.margin)
        next.rung = from.rung;
    return next;
}

int32_t IsBlockTargetFree(const rw::HighlightedArea& area, int32_t targetRung, int32_t targetColumn)
{
    // The offsets go into a copy, so the test leaves the real block's drag state alone.
    rw::HighlightedArea placed = area;
    placed.RungOffset = targetRung - area.FirstRung;
    placed.ColumnOffset = targetColumn - area.FirstColumn;
    const bool free = WalkHighlightedBlock(placed, BlockWalkShift::DragOffsets, [](const CellPosition& cell) {
        // A highlighted cell counts as free because it leaves with the block; this lets a block
        // move onto part of its own place.
        return GETLADINDEXHIGHLIGHT(cell.rung, cell.plane, cell.column) != 0 ||
               GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column) == 0;
    });
    return free ? 1 : 0;
}

void DragHighlightedBlock(int32_t window, const gdi::POINT& point)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return;
    rw::HighlightedArea& area = highlightedArea();
    RecordUndo(kUndoMoveBlock);
    DiagramScrollBar& hBar = main->HScrollWindow(window);
    DiagramScrollBar& vBar = main->VScrollWindow(window);
    blinkFrame(window, area, hBar.value(), vBar.value());

    const BlockBounds bounds = blockBounds(area);
    const FrameLimits limits = frameLimits(window);
    // Offsets left by an earlier refused drop are included, since the frame still lies there.
    BlockPlace last{area.FirstRung + area.RungOffset, area.FirstColumn + area.ColumnOffset};
    const BlockPlace pressed = placeUnder(window, point, hBar.value(), vBar.value());
    // Keeps the block under the same spot of the pointer: a press at rung 7 on a block at rung 5
    // gives a grab of 2, so a pointer at rung 9 asks for rung 7.
    const BlockPlace grab{pressed.rung - last.rung, pressed.column - last.column};
    // This is a view into the record, so shifting it in the step moves the frame that the next
    // redraw shows.
    const auto frame = workingRect(area, window);

    const auto step = [&] {
        const gdi::POINT pointer = dragPointerPoint(window);
        const BlockPlace under = placeUnder(window, pointer, hBar.value(), vBar.value());
        const BlockPlace candidate = clampBlockPlace({under.rung - grab.rung, under.column - grab.column}, bounds);
        if (candidate == last) return;
        const int32_t current[4] = {frame[0], frame[1], frame[2], frame[3]};
        const BlockPlace next = nextFramePlace(current, last, candidate, limits);
        if (next == last) return;
        // The shift uses the same pitch less one as nextFramePlace, so the frame lands exactly
        // where it was tested.
        shiftRect(frame, (next.column - last.column) * (limits.columnPitch - 1),
                  (next.rung - last.rung) * (limits.rungPitch - 1));
        last = next;
        RedrawDiagramWindows();
    };
    DragDriver::run(&main->picwindow(window), step);

    area.ColumnOffset = last.column - area.FirstColumn;
    area.RungOffset = last.rung - area.FirstRung;
    const bool moved = area.RungOffset != 0 || area.ColumnOffset != 0;
    // The order of the tests matters: the engine is asked only for a real move onto free cells,
    // and the record is settled only after the cells have moved.
    if (moved && IsBlockTargetFree(area, last.rung, last.column) != 0 && moveBlockCells(window, area))
        settleMovedBlock(window, area);
    RedrawDiagramWindows();
}

void MoveBlockDrawingObjects(int32_t window, const rw::HighlightedArea& area)
{
    if (FirstSelectedObjectOrContainer() <= 0) return;
    // The distance is measured in the reference entry's cell size, not the window's; the last call
    // below then sets the values for the window.
    const int32_t dx = area.ColumnOffset * (GETDISPLAYCELLSIZEX(kReferenceEntry) - 1);
    const int32_t dy = area.RungOffset * (GETDISPLAYCELLSIZEY(kReferenceEntry) - 1);
    OFFSETHIGHLIGHTEDDRAWINGOBJECTSGRIDREFERENCEVALUES(dx, dy, dx, dy);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(kReferenceEntry);
    SETHIGHLIGHTEDDRAWINGOBJECTGRIDREFERENCEVALUES(kReferenceEntry);
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window);
}

void MoveBlockActionLinks(const rw::HighlightedArea& area)
{
    const int32_t dr = area.RungOffset, dc = area.ColumnOffset;
    const EditServices& services = editServices();
    const auto& repoint = services.UpdateWorkbookActionLinks;
    if ((dr == 0 && dc == 0) || !repoint || !services.actionLinkCells) return;
    // Only the cells the links name are looked at, not the whole block. Links
    // name symbols; an empty cell has none to carry. The cells have moved
    // already, so a symbol is looked for at its new place.
    std::vector<CellPosition> cells = services.actionLinkCells(kActionLinksDocument);
    // The links still name the old places, so BlockHoldsCell needs the block's old first cell;
    // callers advance it only after this function.
    std::erase_if(cells, [&area, dr, dc](const CellPosition& cell) {
        return !BlockHoldsCell(area, cell) || GETLADINDEXSYMBOLPTR(cell.rung + dr, cell.plane, cell.column + dc) <= 0;
    });
    // Furthest along the move first: a cell's target is re-pointed before the
    // cell that moves onto it.
    const auto along = [dr, dc](const CellPosition& c) { return c.rung * dr + c.column * dc; };
    // For a move one column right, links on columns 3 and 4 score 3 and 4, so 4 goes to 5 before 3
    // goes to 4. In reverse, the link from 3 would reach 4 and be carried on to 5. For a move up
    // the scores are negative and the lowest rung number comes first.
    std::ranges::stable_sort(cells, [&](const CellPosition& a, const CellPosition& b) { return along(a) > along(b); });
    for (const CellPosition& c : cells)
        repoint(kActionLinksDocument, kRepointLinks, c.rung, c.plane, c.column, c.rung + dr, c.plane, c.column + dc);
}

int32_t HighlightCellRange(CellPosition first, CellPosition last)
{
    const int32_t marked =
        SETLADINDEXHIGHLIGHTROWS(first.rung, first.plane, last.rung, last.plane, first.column, last.column, 1);
    // When nothing was marked, the block record is left as it was.
    if (marked == 0) return 0;
    rw::HighlightedArea& area = highlightedArea();
    area.Present = 1;
    area.HiddenInWindow[0] = area.HiddenInWindow[1] = 0;
    // The block's size is taken from the fresh highlight before the rectangles are computed for
    // each window.
    GETHIGHLIGHTEDAREASIZE(0, area);
    ComputeHighlightedAreaRect(0, area, true, true);
    ComputeHighlightedAreaRect(1, area, true, true);
    return marked;
}

int32_t ShiftCellRange(CellPosition first, CellPosition last, int32_t deltaRungs, int32_t deltaColumns)
{
    if (HighlightCellRange(first, last) == 0) return 0;
    rw::HighlightedArea& area = highlightedArea();
    // The deltas are not clamped or tested for free cells here, and no undo is recorded; that is
    // up to the caller.
    area.RungOffset = deltaRungs;
    area.ColumnOffset = deltaColumns;
    // A transformer that cannot be placed again refuses the move whole.
    const bool moved = MOVEHIGHLIGHTEDCELLS(area) != 0;
    // Unlike a drag, this leaves the selected drawing objects where they are. The links are
    // handled before the first cell advances, because they are matched against the old place.
    if (moved) {
        MoveBlockActionLinks(area);
        SetDiagramModified();
        area.FirstRung += deltaRungs;
        area.FirstColumn += deltaColumns;
    }
    // Cleared after a refusal too, so that no stale offset reaches a later drag.
    area.RungOffset = 0;
    area.ColumnOffset = 0;
    RunFindSearch();
    return moved ? 1 : 0;
}

} // namespace relaywright
