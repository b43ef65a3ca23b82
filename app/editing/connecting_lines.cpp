/*
 * Draws, erases, fills and toggles wires by rewriting cell records through the engine. A drag
 * works from a snapshot: the press finds the run of cells along the line and saves their records,
 * and each new pointer position restores them before the stretch from the press is written again.
 * A fill instead steps from the clicked cell until an occupied cell, a crossing wire or the
 * diagram's edge stops it. Both write wires through SetCellConnectingLine, which marks the diagram
 * modified but leaves redrawing to its caller. Fills record undo, while drags and toggles reset
 * it.
 */
#include "app/editing/connecting_lines.h"

#include "app/display/diagram_modified.h"
#include "app/display/diagram_poll.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

namespace relaywright {

namespace {

// These are the plane numbers of the cell records, so they are passed directly as the engine's
// plane argument.
constexpr int32_t kVertical = 0;
constexpr int32_t kHorizontal = 1;
constexpr int32_t kWireReference = -1;
constexpr int32_t kDrawMode = 1;
constexpr int32_t kEraseMode = 0;
constexpr int32_t kPlainLine = 1;
constexpr int32_t kDashedEnds = (1 << 4) | (1 << 5); // line-style bits of ends 5 and 6
constexpr int32_t kDashedType = 1, kDefectiveSolidType = 2, kDefectiveDashedType = 3;
constexpr int32_t kFillUndoKind = 10;
constexpr int32_t kClearHighlight = -1, kHoverHighlight = 0, kRangeHighlight = 1;
constexpr int32_t kConnectingLineExtent = 1;
constexpr int keyF = 'F';

rw::DIAGRAMSIZE diagramSize()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size;
}

// A plain line (present or absent) in a line byte, keeping the saved copy.
int32_t plainLine(int32_t byte, int32_t present)
{
    // The engine edits a byte in place, so the value is copied into one and returned for the
    // caller to store.
    auto line = static_cast<uint8_t>(byte);
    SETCONNECTINGLINE(line, present, 0, 0, 0, 0);
    return line;
}

void makeWire(rw::LADINDEX& cell)
{
    cell.SymbolCode = kWireReference;
    cell.Enabled = 1;
    cell.LineCode = 1;
    // A wire carries -1 in these four fields where makeEmpty writes 0, so the two states differ in
    // more than the symbol code.
    cell.WireIdText1 = cell.WireIdText2 = cell.IdBoxText1 = cell.IdBoxText2 = -1;
    const int32_t type = ConnectingWireType();
    // Type 3 sets both the defective flag and the dashed bits, type 2 only the flag, type 1 only
    // the bits.
    if (type == kDefectiveSolidType || type == kDefectiveDashedType) cell.Defective = 1;
    if (type == kDashedType || type == kDefectiveDashedType) cell.LineStyleBits |= kDashedEnds;
}

void makeEmpty(rw::LADINDEX& cell)
{
    cell.SymbolCode = 0;
    cell.Enabled = 1;
    cell.LineCode = 0;
    cell.WireIdText1 = cell.WireIdText2 = cell.IdBoxText1 = cell.IdBoxText2 = 0;
    cell.Defective = 0;
    cell.LineStyleBits = 0;
}

int32_t withoutLineBuffer(int32_t line)
{
    auto byte = static_cast<uint8_t>(line);
    CLEARCONNECTINGLINEBUFFER(byte);
    return byte;
}

void refreshAfterLineChange()
{
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    RedrawDiagramWindows();
}

// The main window whose poll calls the mode's handlers.
DiagramSurfaces* pollingWindow()
{
    // Null when no poll is set up, so callers must test the result before using a window.
    DiagramPoll* driver = diagramPoll();
    return driver ? &driver->window() : nullptr;
}

// The connecting-line hit test under the cursor in diagram window `window`.
LineHit lineHitUnderCursor(int32_t window)
{
    LineHit hit;
    DiagramSurfaces* main = pollingWindow();
    // The untouched hit has kind 0, which isCell rejects, so a missing window reads as a pointer
    // over nothing.
    if (!main || window < 0 || window > 1) return hit;
    int32_t rect[4] = {};
    GETHOTAREA(main->picwindow(window).hwnd(), window, GETGLBPOWERSWITCH(), hit.rung, hit.plane, hit.column, hit.kind,
               rect, main->HScrollWindow(window).value(), main->VScrollWindow(window).value(), kConnectingLineExtent);
    return hit;
}

bool isCell(const LineHit& hit) { return hit.kind != 0 && hit.rung > 0 && hit.column > 0; }

// The high bit tells that the key is down now; the low bit can stem from an earlier press and is
// masked out.
bool keyHeld(int key) { return (static_cast<uint16_t>(user::GetAsyncKeyState(key)) & 0x8000) != 0; }

void clearLineHighlight() { SETHIGHLIGHTCONNECTINGLINEVALUES(kClearHighlight, 0, 0, 0, 0, 0, 0, 0, 0); }

// ---- fills ----------------------------------------------------------------

enum class FillDirection { Left, Right, Up, Down };

bool horizontalFill(FillDirection d) { return d == FillDirection::Left || d == FillDirection::Right; }
// Left and Up step to smaller indexes, which is also the side of the left/top stub.
bool towardsLower(FillDirection d) { return d == FillDirection::Left || d == FillDirection::Up; }

// A wire crosses the grid node at rung line r, column position p (not merely
// branches off to one side of it).
bool wireCrossesVertically(int32_t r, int32_t p, int32_t lastRung)
{
    // The wire has to be there on both sides of the node: the lower end of rung r and the upper
    // end of rung r + 1. Below the last rung there is no cell, so the first half decides alone.
    // The comparison is exact, so a line byte with further bits set is not a crossing.
    return GETLADINDEXRBLINE(r, kVertical, p) == kPlainLine &&
           (r == lastRung || GETLADINDEXLTLINE(r + 1, kVertical, p) == kPlainLine);
}

bool wireCrossesHorizontally(int32_t r, int32_t c)
{
    // The same test turned by 90 degrees: the left end of column c and the right end of column c -
    // 1, with no left neighbour to ask at column 1.
    return GETLADINDEXLTLINE(r, kHorizontal, c) == kPlainLine &&
           (c == 1 || GETLADINDEXRBLINE(r, kHorizontal, c - 1) == kPlainLine);
}

void makeWireWithBothLines(int32_t rung, int32_t plane, int32_t column)
{
    // The record is built from zeros rather than read, so this is only for cells known to be
    // empty. Style -1 picks the current wire style for both ends, and the 0 after it is ignored.
    SetCellConnectingLine(rung, plane, column, 1, -1, 0, kDrawMode, 1, 1, 0);
}

// The start cell of a fill: an occupied cell gets its clicked stub's line;
// answers whether the fill goes on from it.
bool fillStartCell(FillDirection d, int32_t stubSide, int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    if (cell.SymbolCode == 0) {
        makeWireWithBothLines(rung, plane, column);
        return true;
    }
    const bool leftTop = stubSide == 0;
    // Only the clicked end's line byte changes; the symbol and the other end stay as read.
    auto line = static_cast<uint8_t>(leftTop ? cell.LTLine : cell.RBLine);
    SETCONNECTINGLINEPROCEDURE(line, 1, 0, 0, 0, rung, plane, column, 0);
    (leftTop ? cell.LTLine : cell.RBLine) = line;
    SETLADINDEX(rung, plane, column, cell);
    // The short marks are recomputed from the record as written.
    SETSYMBOLLINESHORTBITS(rung, plane, column);
    // The fill goes on only when the clicked stub points in its direction. On an occupied cell,
    // stub 0 with Left continues, while stub 0 with Right draws that stub and ends there.
    return leftTop == towardsLower(d);
}

void fillLine(FillDirection d, int32_t stubSide, int32_t rung, int32_t column)
{
    RecordUndo(kFillUndoKind);
    const bool horizontal = horizontalFill(d);
    const int32_t plane = horizontal ? kHorizontal : kVertical;
    const rw::DIAGRAMSIZE size = diagramSize();
    // A start cell outside the diagram ends the fill before any cell is written or the diagram is
    // marked modified.
    if (rung < 1 || rung > size.Rungs || column < 1 || column > size.Columns) return;
    if (fillStartCell(d, stubSide, rung, plane, column)) {
        const int32_t step = towardsLower(d) ? -1 : 1;
        const int32_t last = horizontal ? size.Columns : size.Rungs;
        int32_t index = horizontal ? column : rung;
        for (int32_t next = index + step; next >= 1 && next <= last; index = next, next += step) {
            // The grid node between this cell and the next.
            const int32_t node = step > 0 ? next : index;
            const bool crossed = horizontal ? wireCrossesVertically(rung, node, size.Rungs)
                                            : wireCrossesHorizontally(step > 0 ? index : next, column);
            if (crossed) break;
            const int32_t r = horizontal ? rung : next;
            const int32_t c = horizontal ? next : column;
            // The occupied cell itself is left unchanged, and the wire ends at the cell before it.
            if (GETLADINDEXSYMBOLPTR(r, plane, c) != 0) break;
            makeWireWithBothLines(r, plane, c);
        }
    }
    SETRUNGUSAGEARRAY(0, 0);
    SetDiagramModified();
    refreshAfterLineChange();
}

void toggleLine(bool leftTop, int32_t rung, int32_t plane, int32_t column)
{
    const int32_t line = leftTop ? GETLADINDEXLTLINE(rung, plane, column) : GETLADINDEXRBLINE(rung, plane, column);
    // The present bit alone decides; other bits in the byte do not make the line count as on.
    const int32_t toggled = (line & kLinePresent) != 0 ? 0 : 1;
    if (leftTop) SETLADINDEXLTLINE(rung, plane, column, toggled);
    else SETLADINDEXRBLINE(rung, plane, column, toggled);
    SETSYMBOLLINESHORTBITS(rung, plane, column);
    SetDiagramModified();
    ResetUndoRedo();
    refreshAfterLineChange();
}

} // namespace

rw::LADINDEX ConnectingLineRecord(rw::LADINDEX cell, int32_t style1, int32_t style2, int32_t mode, int32_t leftTop,
                                  int32_t rightBottom)
{
    // Neither helper touches the line bytes or the wire styles, so these are settled by the steps
    // below in every mode.
    if (mode == kDrawMode) makeWire(cell);
    else if (mode == kEraseMode) makeEmpty(cell);
    if (leftTop == 0 || leftTop == 1) cell.LTLine = plainLine(cell.LTLine, leftTop);
    if (rightBottom == 0 || rightBottom == 1) cell.RBLine = plainLine(cell.RBLine, rightBottom);
    // Must follow plainLine, which keeps the saved copy in the byte; clearing comes last so that
    // the record leaves without it.
    cell.LTLine = withoutLineBuffer(cell.LTLine);
    cell.RBLine = withoutLineBuffer(cell.RBLine);
    // With style1 at -1 the passed style2 is overwritten too.
    if (style1 == -1) style1 = style2 = GetCurrentWireStyle();
    cell.WireStyle5 = static_cast<uint8_t>(style1);
    cell.WireStyle6 = static_cast<uint8_t>(style2);
    return cell;
}

void SetCellConnectingLine(int32_t rung, int32_t plane, int32_t column, int32_t setShortBits, int32_t style1,
                           int32_t style2, int32_t mode, int32_t leftTop, int32_t rightBottom, int32_t readFirst)
{
    rw::LADINDEX cell{};
    if (readFirst != 0) GETLADINDEX(rung, plane, column, cell);
    SETLADINDEX(rung, plane, column, ConnectingLineRecord(cell, style1, style2, mode, leftTop, rightBottom));
    if (setShortBits != 0) SETSYMBOLLINESHORTBITS(rung, plane, column);
    SetDiagramModified();
}

// ---- the drag ---------------------------------------------------------------

bool LineRunDrag::horizontal() const { return start_.plane == kHorizontal; }

// Measures along the run; the other coordinate stays that of the press for the whole drag.
int32_t LineRunDrag::indexOf(const LineHit& at) const { return horizontal() ? at.column : at.rung; }

bool LineRunDrag::begin(const LineHit& press, bool toFarEnd)
{
    if (press.kind != kRunBody && press.kind != kRunLeftTopStub && press.kind != kRunRightBottomStub) return false;
    start_ = press;
    startIndex_ = indexOf(press);
    run_ = ScanLineRun(press.rung, press.plane, press.column, press.kind, erase_ ? 1 : 0);
    // A position combines the cell index with the part of the cell, so follow can compare places
    // within one cell as well as between cells. A 0 for either end means there is no usable run.
    lowest_ = RunPosition(run_.first, run_.last, run_.first, run_.firstKind);
    highest_ = RunPosition(run_.first, run_.last, run_.last, run_.lastKind);
    if (lowest_ == 0 || highest_ == 0) return false;
    // Cell i is kept at slot i - first: a run from 4 to 7 has four records, and cell 6 is in slot
    // 2. The copies must be taken before apply, which writes all of them back.
    saved_.assign(static_cast<size_t>(run_.last - run_.first + 1), rw::LADINDEX{});
    for (int32_t i = run_.first; i <= run_.last; ++i) {
        rw::LADINDEX& cell = saved_[static_cast<size_t>(i - run_.first)];
        if (horizontal()) GETLADINDEX(start_.rung, kHorizontal, i, cell);
        else GETLADINDEX(i, kVertical, start_.column, cell);
    }
    highlight();
    // The press already changes the diagram, before the pointer has moved.
    if (toFarEnd) apply(run_.last, run_.lastKind);
    else apply(startIndex_, press.kind);
    return true;
}

void LineRunDrag::follow(const LineHit& pointer)
{
    // Only the plane and the index along the run are compared: during a drag on rung 3, a pointer
    // over a horizontal part at rung 5, column 6 still counts as column 6.
    if (!isCell(pointer) || pointer.plane != start_.plane) return;
    const int32_t index = indexOf(pointer);
    const int32_t position = RunPosition(run_.first, run_.last, index, pointer.kind);
    // A pointer beyond the run leaves the last applied cells standing, and one resting on the same
    // part causes no rewriting.
    if (position < lowest_ || position > highest_ || position == applied_) return;
    highlight();
    apply(index, pointer.kind);
}

void LineRunDrag::highlight() const
{
    SETHIGHLIGHTCONNECTINGLINEVALUES(kRangeHighlight, erase_ ? 1 : 0, start_.rung, start_.column, start_.plane,
                                     run_.first, run_.firstKind, run_.last, run_.lastKind);
}

void LineRunDrag::apply(int32_t index, int32_t kind)
{
    ResetUndoRedo();
    // Restoring the whole run first is what lets a drag shrink: after going from column 4 to 7 and
    // back to 5, cells 6 and 7 have their saved records again and only the stretch from 4 to 5 is
    // written.
    for (int32_t i = run_.first; i <= run_.last; ++i) {
        const rw::LADINDEX& cell = saved_[static_cast<size_t>(i - run_.first)];
        if (horizontal()) SETLADINDEX(start_.rung, kHorizontal, i, cell);
        else SETLADINDEX(i, kVertical, start_.column, cell);
    }
    std::vector<LineRunCell> cells;
    BuildLineRunCells(startIndex_, start_.kind, index, kind, erase_ ? 0 : 1, cells);
    for (const LineRunCell& c : cells) {
        const int32_t rung = horizontal() ? start_.rung : c.index;
        const int32_t column = horizontal() ? c.index : start_.column;
        // The cell is read first, so the fields and line ends that the run leaves alone come from
        // the record just restored.
        SetCellConnectingLine(rung, start_.plane, column, 1, -1, 0, c.mode, c.leftTop, c.rightBottom, 1);
    }
    applied_ = RunPosition(run_.first, run_.last, index, kind);
    refreshRungUsage();
    refreshAfterLineChange();
}

// A vertical run changes cells of every rung from its first to its last (the
// saved cells written back included), so each of those rungs is refreshed.
void LineRunDrag::refreshRungUsage() const
{
    if (horizontal()) {
        // A horizontal run stays on one rung, so a single refresh covers it.
        SETRUNGUSAGEARRAY(start_.rung, kHorizontal);
        return;
    }
    for (int32_t rung = run_.first; rung <= run_.last; ++rung) SETRUNGUSAGEARRAY(rung, kVertical);
}

// ---- the mode's pointer handlers ----------------------------------------------

void ConnectingLineModeMouseMove(int32_t window, int32_t erase)
{
    clearLineHighlight();
    const LineHit hit = lineHitUnderCursor(window);
    if (isCell(hit)) {
        // Only the coordinate that fixes the line is passed, the other being 0: a horizontal hit
        // at rung 3, column 8 gives rung 3, column 0.
        const int32_t rung = hit.plane == kHorizontal ? hit.rung : 0;
        const int32_t column = hit.plane == kVertical ? hit.column : 0;
        SETHIGHLIGHTCONNECTINGLINEVALUES(kHoverHighlight, erase != 0 ? 1 : 0, rung, column, hit.plane, 0, 0, 0, 0);
    }
    RedrawDiagramWindows();
}

void ConnectingLineModeMouseDown(int32_t window, int32_t erase)
{
    clearLineHighlight();
    DiagramSurfaces* main = pollingWindow();
    const LineHit press = lineHitUnderCursor(window);
    if (!main || !isCell(press)) {
        RedrawDiagramWindows();
        // A press off the lines still runs the drag driver, with a step that does nothing, so
        // moving on to a wire during that press draws nothing.
        if (main && window >= 0 && window <= 1) DragDriver::run(&main->picwindow(window), [] {});
        return;
    }
    LineRunDrag drag(erase);
    if (!drag.begin(press, keyHeld(keyF))) return;
    // The step holds drag by reference, so it must not be called once run has returned. Each step
    // repeats the hit test in the window of the press.
    DragDriver::run(&main->picwindow(window), [&] { drag.follow(lineHitUnderCursor(window)); });
    // Removes the range highlight that begin and follow set.
    clearLineHighlight();
    RedrawDiagramWindows();
}

void FillLineLeft(int32_t stubSide, int32_t rung, int32_t column) { fillLine(FillDirection::Left, stubSide, rung, column); }
void FillLineRight(int32_t stubSide, int32_t rung, int32_t column) { fillLine(FillDirection::Right, stubSide, rung, column); }
void FillLineUp(int32_t stubSide, int32_t rung, int32_t column) { fillLine(FillDirection::Up, stubSide, rung, column); }
void FillLineDown(int32_t stubSide, int32_t rung, int32_t column) { fillLine(FillDirection::Down, stubSide, rung, column); }

void ToggleLeftTopLine(int32_t rung, int32_t plane, int32_t column) { toggleLine(true, rung, plane, column); }
void ToggleRightBottomLine(int32_t rung, int32_t plane, int32_t column) { toggleLine(false, rung, plane, column); }

} // namespace relaywright
