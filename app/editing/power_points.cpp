/*
 * Adds, drags, converts, recolours, rotates and removes power point sets and transformers, and
 * cycles crossover styles. The diagram data lives in the engine: a command turns the cell it is
 * given into a power point record or a transformer's middle cell, changes the engine's records,
 * then refreshes what depends on them, such as rung usage, pictures, probe and clip buttons. A
 * transformer covers three cells in a line and is addressed by the middle one. Its cells, its own
 * record and its power point records are separate, so a move must update them all. None of these
 * edits can be undone, so they reset the undo history.
 */
#include "app/editing/power_points.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/test_probe.h"
#include "app/dialogs/form_helpers.h"
#include "app/dialogs/message_box.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/display/pointers.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/new_diagram.h"
#include "app/editing/scroll_cell_into_view.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/transformer_dialogs.h"
#include "app/editing/undo_service.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <array>
#include <vector>

namespace relaywright {

namespace {

// Set n owns the records 4n-3 to 4n: set 1 has 1 to 4, set 2 has 5 to 8. Records of a set that are
// not in use have rung 0.
constexpr int32_t kPointsPerSet = 4;
constexpr int32_t kCrossHairPointer = 0;
constexpr int32_t kSizingPointer = 9;

// Test probes 0 and 1 and jumper clips 1 to 4 follow or leave the cells they are on.
constexpr int32_t kFirstProbe = 0, kLastProbe = 1, kFirstClip = 1, kLastClip = 4;
constexpr int32_t kStoreAttachment = 1, kReadAttachment = 2;
constexpr int32_t kProbeIsAt = 18, kClipIsAt = 10;
constexpr int32_t kDetachProbesAt = 22, kDetachClipsAt = 13;

// The command's kind is the index, so the order of the rows must not change. Each row holds
// whether it is a transformer, the type and the subtype.
constexpr std::array<PowerPointAddition, 15> kAdditions{{
    {false, 3, 0}, // 0: three phase
    {false, 1, 0}, // 1: single phase, two wire
    {false, 2, 0}, // 2: single phase, three wire
    {true, 6, 0},  // 3: three-phase transformer
    {true, 5, 0},  // 4..6: CT secondary, single, parallel, series winding primary
    {true, 5, 1},
    {true, 5, 2},
    {true, 4, 0}, // 7..9: two-wire secondary
    {true, 4, 1},
    {true, 4, 2},
    {false, 7, 0}, // 10: three phase, four wire
    {true, 8, 0},  // 11: parallel secondary, parallel primary
    {true, 9, 0},  // 12: series secondary, parallel primary
    {true, 11, 0}, // 13: parallel secondary, series primary
    {true, 10, 0}, // 14: series secondary, series primary
}};

// No undo step is recorded for these edits, so older steps would no longer match the diagram; the
// history is dropped together with setting the modified mark.
void afterUnundoableEdit()
{
    SetDiagramModified();
    ResetUndoRedo();
}

void refreshProbeAndClipButtons()
{
    SetProbeButtonsState();
    UpdateJumperClipButtons();
}

void refreshAfterRemoval()
{
    UpdateRungUsage(0, 0);
    RefreshMultiCellSymbolPictures();
    refreshProbeAndClipButtons();
    RedrawDiagramWindows();
}

void detachProbesAndClipsAt(CellAddress3 at)
{
    int32_t r = at.rung, p = at.plane, c = at.column, v4 = 0, v5 = 0;
    ACCESSPROBE(kDetachProbesAt, 0, r, p, c, v4, v5);
    // The engine takes these by reference and may have changed them in the first call, so the
    // address is set again for the clips.
    r = at.rung, p = at.plane, c = at.column;
    ACCESSJUMPER(kDetachClipsAt, 0, r, p, c, v4, v5);
}

CellAddress3 powerPointCell(int32_t record)
{
    rw::POWERPOINT point{};
    GETPOWERPOINTSTRUCTURE(record, point);
    return {point.Rung, point.Plane, point.Column};
}

void setPowerPointCell(int32_t record, CellAddress3 at)
{
    // The record is read first and written back whole, so that its fields other than the address
    // are kept.
    rw::POWERPOINT point{};
    GETPOWERPOINTSTRUCTURE(record, point);
    point.Rung = at.rung;
    point.Plane = at.plane;
    point.Column = at.column;
    SETPOWERPOINTSTRUCTURE(record, point);
}

// Callers take set 0 as "no power point in this cell".
struct PowerPointAt {
    int32_t record = 0, set = 0, terminal = 0;
};
PowerPointAt powerPointAt(int32_t rung, int32_t plane, int32_t column)
{
    PowerPointAt at;
    GETPOWERPOINTNUMBER(rung, plane, column, at.record, at.set, at.terminal);
    return at;
}

// The source set of the power point at the cell; none for a transformer's
// terminal, whose set only the transformer's own commands may change.
std::optional<PowerPointAt> sourcePowerPointAt(int32_t rung, int32_t plane, int32_t column)
{
    const PowerPointAt at = powerPointAt(rung, plane, column);
    if (at.set == 0) return std::nullopt;
    const int32_t type = GETPOWERPOINTPOWERTYPE(at.record);
    // The same four types as the rows of kAdditions that are not transformers.
    if (type != 1 && type != 2 && type != 3 && type != 7) return std::nullopt;
    return at;
}

bool sameTransformer(CellAddress3 a, CellAddress3 b)
{
    return ARECELLSPARTOFSAMEXFMR(a.rung, a.plane, a.column, b.rung, b.plane, b.column) != 0;
}

// The parts of a transformer that block a crossing cell: the pictures that
// draw across it and the end marker on the crossing side.
bool blocksCrossing(int32_t symbolCode, bool stackedTarget)
{
    // Pictures 2, 3 and 5 block in both directions, while only one end marker does: -2 for a
    // stacked target, -3 for one lying side by side.
    constexpr int32_t kFirstEndMarker = -2, kLastEndMarker = -3;
    return symbolCode == 2 || symbolCode == 3 || symbolCode == 5 ||
           symbolCode == (stackedTarget ? kFirstEndMarker : kLastEndMarker);
}

rw::LADINDEX cellRecord(CellAddress3 at)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    return cell;
}

void setCellEnabled(CellAddress3 at, int32_t enabled) { SETLADINDEXENABLED(at.rung, at.plane, at.column, enabled); }

void clearLineBuffers(CellAddress3 at)
{
    rw::LADINDEX cell = cellRecord(at);
    // The engine clears the flag in a byte passed by reference, so both line values go through
    // byte copies and are then stored back into the cell.
    uint8_t lines[2] = {static_cast<uint8_t>(cell.LTLine), static_cast<uint8_t>(cell.RBLine)};
    for (uint8_t& line : lines) CLEARCONNECTINGLINEBUFFER(line);
    cell.LTLine = lines[0];
    cell.RBLine = lines[1];
    SETLADINDEX(at.rung, at.plane, at.column, cell);
}

void showNoDrop(int32_t window) { diagramPointers().show(window, PointerPicture{Qt::ForbiddenCursor, 0}); }

// A probe or clip on a transformer cell before a drag: which of its cells
// (0 first end, 1 middle, 2 last end) and what it holds.
struct Attachment {
    bool probe = false;
    int32_t which = 0;
    size_t cell = 0;
    // Slots 0 to 2 are rung, plane and column; slots 3 and 4 are handed back to the engine as they
    // were read.
    std::array<int32_t, 5> values{};
};

// Gives at most one entry for each probe or clip, since the search ends at the first cell that
// matches. The cells must be those the probes and clips still refer to, which after a drag means
// the old ones.
std::vector<Attachment> attachmentsOn(const std::array<CellAddress3, 3>& cells)
{
    std::vector<Attachment> found;
    const auto classify = [&](bool probe, int32_t which) {
        // The middle first, then the first end, then the last end.
        for (size_t index : {size_t{1}, size_t{0}, size_t{2}}) {
            int32_t r = cells[index].rung, p = cells[index].plane, c = cells[index].column, v4 = 0, v5 = 0;
            const int32_t isAt = probe ? ACCESSPROBE(kProbeIsAt, which, r, p, c, v4, v5)
                                       : ACCESSJUMPER(kClipIsAt, which, r, p, c, v4, v5);
            if (isAt == 0) continue;
            Attachment a{probe, which, index, {}};
            auto& v = a.values;
            if (probe) ACCESSPROBE(kReadAttachment, which, v[0], v[1], v[2], v[3], v[4]);
            else ACCESSJUMPER(kReadAttachment, which, v[0], v[1], v[2], v[3], v[4]);
            found.push_back(a);
            return;
        }
    };
    for (int32_t probe = kFirstProbe; probe <= kLastProbe; ++probe) classify(true, probe);
    for (int32_t clip = kFirstClip; clip <= kLastClip; ++clip) classify(false, clip);
    return found;
}

// The new address comes from the remembered cell index, so a probe on the last end stays on the
// last end even if the transformer changed plane. The entry is taken by value because its address
// is overwritten here.
void attachAgain(Attachment a, const std::array<CellAddress3, 3>& cells)
{
    auto& v = a.values;
    v[0] = cells[a.cell].rung;
    v[1] = cells[a.cell].plane;
    v[2] = cells[a.cell].column;
    if (a.probe) ACCESSPROBE(kStoreAttachment, a.which, v[0], v[1], v[2], v[3], v[4]);
    else ACCESSJUMPER(kStoreAttachment, a.which, v[0], v[1], v[2], v[3], v[4]);
}

} // namespace

// Gives first end, middle and last end, in that order. In the horizontal plane the cells are
// stacked over the rungs: middle rung 5, column 3 gives rungs 4, 5 and 6. In the other plane they
// lie side by side: columns 2, 3 and 4 of rung 5. Nothing is checked against the diagram's edges;
// transformerFitsAt does that.
std::array<CellAddress3, 3> transformerCellsAround(CellAddress3 m)
{
    if (m.plane == kHorizontalPlane) return {{{m.rung - 1, m.plane, m.column}, m, {m.rung + 1, m.plane, m.column}}};
    return {{{m.rung, m.plane, m.column - 1}, m, {m.rung, m.plane, m.column + 1}}};
}

// Part 1 lies before the middle and moves forward by one, part 3 lies after it and moves back by
// one. With a stacked transformer on rungs 4 to 6, rung 4 becomes 5 and rung 6 becomes 5. Any
// other part value leaves the cell unchanged, so the result is a middle only if the cell belongs
// to a transformer.
CellAddress3 transformerMiddleOf(CellAddress3 cell)
{
    const int32_t part = ISCELLPARTOFXFMR(GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column));
    const int32_t shift = part == 1 ? 1 : part == 3 ? -1 : 0;
    if (cell.plane == kHorizontalPlane) cell.rung += shift;
    else cell.column += shift;
    return cell;
}

int32_t transformerAt(CellAddress3 cell)
{
    const CellAddress3 middle = transformerMiddleOf(cell);
    return GETXFMRINDEXFROMLOCATION(middle.rung, middle.plane, middle.column);
}

// Returns 0 and leaves the record untouched when no transformer is found, so callers must test the
// result before they use the record.
int32_t readTransformerAt(CellAddress3 cell, rw::XFMR& record)
{
    const int32_t index = transformerAt(cell);
    if (index != 0) ACCESSXFMRSTRUCTURE(index, record, 0);
    return index;
}

// ---------------------------------------------------------------------------
std::optional<PowerPointAddition> powerPointAdditionOf(int32_t kind)
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (kind < 0 || kind >= static_cast<int32_t>(kAdditions.size())) return std::nullopt;
    return kAdditions[static_cast<size_t>(kind)];
}

// The insert command calls the engine through this replaceable pair of functions; a replacement
// stays in force until resetPowerPointPlacing puts the engine's own back.
PowerPointPlacing& powerPointPlacing()
{
    static PowerPointPlacing placing{&SETPOWERPOINTS, &SETXFMR};
    return placing;
}

void resetPowerPointPlacing() { powerPointPlacing() = PowerPointPlacing{&SETPOWERPOINTS, &SETXFMR}; }

// Once the window is scrolled, the search starts two cells further in: a first shown cell of 1
// stays 1, while 2 gives 4 and 5 gives 7.
int32_t additionSearchStart(int32_t firstShown) { return firstShown > 1 ? firstShown + 2 : firstShown; }

void InsertPowerPointsOrTransformer(int32_t kind)
{
    const std::optional<PowerPointAddition> addition = powerPointAdditionOf(kind);
    if (!addition) return;
    constexpr int32_t kShowMessages = 1, kSideBySideFirst = 1, kSetLines = 1, kPlainLines = 0;
    const int32_t style = GetCurrentWireStyle();
    const int32_t rung = additionSearchStart(GETDLLDISPLAYSTARTSTOPRUNGSTART(0));
    const int32_t column = additionSearchStart(GETDLLDISPLAYSTARTSTOPCOLSTART(0));
    int32_t firstRung = 0, firstColumn = 0;
    const PowerPointPlacing& placing = powerPointPlacing();
    const int32_t result =
        addition->transformer
            ? placing.setTransformer(addition->type, addition->subtype, style, rung, kSideBySideFirst, column,
                                     kShowMessages, kPlainLines, firstRung, firstColumn)
            : placing.setPowerPoints(addition->type, style, rung, column, nullptr, kShowMessages, kSetLines,
                                     firstRung, firstColumn);
    // These refreshes and the reset of the undo history run whatever the result; only the modified
    // mark and the scrolling depend on success, which is result 0.
    UpdateRungUsage(0, 0);
    RefreshMultiCellSymbolPictures();
    ResetUndoRedo();
    // A refused set reports a found cell too; only a placed one is shown.
    if (result == 0) {
        SetDiagramModified();
        if (firstRung > 0) ScrollCellIntoView(0, firstRung, kHorizontalPlane, firstColumn);
    }
    RedrawDiagramWindows();
}

// ---------------------------------------------------------------------------
void DragPowerPointSymbol(int32_t window, int32_t rung, int32_t plane, int32_t column)
{
    const PowerPointAt point = powerPointAt(rung, plane, column);
    if (point.set == 0) return;
    const CellAddress3 from{rung, plane, column};
    CellAddress3 to;
    // On 0 the symbol has not moved and the target is not used. Otherwise the symbol is in its new
    // cell, but the power point's record still names the old one until it is set below.
    if (DragSymbolToCell(window, from, to) == 0) return;
    afterUnundoableEdit();
    setPowerPointCell(point.record, to);
    UpdateRungUsage(from.rung, from.plane);
    UpdateRungUsage(to.rung, to.plane);
    RefreshMultiCellSymbolPictures();
}

// The middle needs a neighbour on both sides along the transformer's line. With 10 rungs a stacked
// middle may stand on rungs 2 to 9.
bool transformerFitsAt(CellAddress3 middle)
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    if (middle.plane == kHorizontalPlane) return middle.rung > 1 && middle.rung < size.Rungs;
    return middle.column > 1 && middle.column < size.Columns;
}

// Cells of the dragged transformer itself count as free, otherwise it could not move by a single
// cell onto part of its own place. The target must have passed transformerFitsAt, so that the
// neighbouring cells looked up here exist.
bool IsTransformerTargetFree(CellAddress3 current, CellAddress3 target)
{
    for (const CellAddress3& cell : transformerCellsAround(target))
        if (GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column) != kEmptyCell && !sameTransformer(cell, current))
            return false;
    // The cells of the other plane that cross the transformer's line. A stacked target at rung 5,
    // column 3 is crossed by the vertical-plane cells of rungs 5 and 6 in column 3; a side-by-side
    // one by the horizontal-plane cells of columns 2 and 3 on rung 5.
    const bool stacked = target.plane == kHorizontalPlane;
    const int32_t r = target.rung, c = target.column;
    const std::array<CellAddress3, 2> crossing =
        stacked ? std::array<CellAddress3, 2>{{{r, kVerticalPlane, c}, {r + 1, kVerticalPlane, c}}}
                : std::array<CellAddress3, 2>{{{r, kHorizontalPlane, c - 1}, {r, kHorizontalPlane, c}}};
    for (const CellAddress3& cell : crossing)
        if (blocksCrossing(GETLADINDEXSYMBOLPTR(cell.rung, cell.plane, cell.column), stacked) &&
            !sameTransformer(cell, current))
            return false;
    return true;
}

// Moves the three cells and the transformer's record live while the pointer moves, and returns 1
// only if it ended somewhere else. The power point records, probes and clips are left for
// DragPowerPointSet to update. The output address is not written when the arguments are refused.
int32_t DragPowerPointCells(int32_t window, int32_t transformer, int32_t& rung, int32_t& plane, int32_t& column)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1 || transformer < 1 || transformer > GETUBXFMR()) return 0;
    rw::XFMR record{};
    ACCESSXFMRSTRUCTURE(transformer, record, 0);
    const CellAddress3 start{record.Rung, record.Plane, record.Column};
    // Taken before the first move, because the moves themselves set the flag and a drag back to
    // the start has to restore it.
    const bool wasModified = ACCESSDIAGRAMMODIFIEDFLAG(2) != 0;
    std::array<rw::LADINDEX, 3> saved{};
    const std::array<CellAddress3, 3> startCells = transformerCellsAround(start);
    // Saved before the middle is disabled. Each move writes these same copies, so the cells'
    // content does not pick up changes made during the drag.
    for (size_t i = 0; i < saved.size(); ++i) saved[i] = cellRecord(startCells[i]);
    setCellEnabled(start, 0);
    RedrawDiagramWindows();
    SetWindowCursor(window, kSizingPointer);

    CellAddress3 current = start;
    const auto moveTo = [&](CellAddress3 target) {
        // All old cells are erased before a new one is written, because the two places can
        // overlap. Moving from columns 4 to 6 to columns 5 to 7 and erasing last would wipe
        // columns 5 and 6 again.
        for (const CellAddress3& cell : transformerCellsAround(current))
            ERASECELLSTRUCTURE(cell.rung, cell.plane, cell.column);
        const std::array<CellAddress3, 3> cells = transformerCellsAround(target);
        for (size_t i = 0; i < cells.size(); ++i) SETLADINDEX(cells[i].rung, cells[i].plane, cells[i].column, saved[i]);
        // The saved middle still carries its enabled state from before the drag, so it is disabled
        // again after each write, until the release.
        setCellEnabled(target, 0);
        SETXFMRCONNECTINGLINES(record.Kind, target.rung, target.plane, target.column, record.Orientation, 1);
        record.Rung = target.rung;
        record.Plane = target.plane;
        record.Column = target.column;
        // Mode 1 writes the record, mode 0 above reads it. It follows every move, so the record
        // and the cells agree throughout the drag.
        ACCESSXFMRSTRUCTURE(transformer, record, 1);
        current = target;
    };
    const auto step = [&] {
        const auto [target, kind] = dragPointerCell(window);
        if (target.rung <= 0 || target.column <= 0) {
            SetWindowCursor(window, kSizingPointer);
            return;
        }
        // Tested ahead of IsTransformerTargetFree, which reads the cells on both sides of the
        // target.
        if (!transformerFitsAt(target)) {
            showNoDrop(window);
            return;
        }
        // Still over the same middle cell, so nothing is erased, written or redrawn.
        if (target == current) return;
        // The pointer is over a cell but not in a part of it that accepts a drop, so the
        // transformer stays at its last place.
        if (!isCellDropArea(kind)) {
            SetWindowCursor(window, kSizingPointer);
            return;
        }
        if (!IsTransformerTargetFree(current, target)) {
            showNoDrop(window);
            return;
        }
        SetWindowCursor(window, kSizingPointer);
        moveTo(target);
        RedrawDiagramWindows();
    };
    DragDriver::run(&main->picwindow(window), step);

    // The drag's lines carry the highlight-buffer flag; the release clears it
    // wherever the transformer ended, its start included.
    setCellEnabled(current, 1);
    for (const CellAddress3& cell : transformerCellsAround(current)) clearLineBuffers(cell);
    SetWindowCursor(window, kCrossHairPointer);
    rung = current.rung;
    plane = current.plane;
    column = current.column;
    if (!(current == start)) return 1;
    // Back where it started: the cells are as they were, and so is the flag
    // the engine set on the way.
    if (!wasModified) ACCESSDIAGRAMMODIFIEDFLAG(0);
    return 0;
}

// Needs the middle cell, since the address is looked up without being shifted from an end to the
// middle. The cells are dragged first; then the three power point records and the probes and clips
// follow.
void DragPowerPointSet(int32_t window, int32_t rung, int32_t plane, int32_t column)
{
    const CellAddress3 from{rung, plane, column};
    // Looked up before the drag, while both the transformer and its power points are still
    // recorded at this address.
    const int32_t middleRecord = powerPointAt(rung, plane, column).record;
    const int32_t transformer = GETXFMRINDEXFROMLOCATION(rung, plane, column);
    if (transformer == 0 || middleRecord == 0) return;
    CellAddress3 to;
    if (DragPowerPointCells(window, transformer, to.rung, to.plane, to.column) == 0) {
        RedrawDiagramWindows();
        return;
    }
    afterUnundoableEdit();
    // The drag has not touched the probes and clips, so they are still found at the old cells.
    const std::vector<Attachment> attachments = attachmentsOn(transformerCellsAround(from));
    const std::array<CellAddress3, 3> cells = transformerCellsAround(to);
    // The three terminals have consecutive records in the order of the cells: middle record 6
    // means 5, 6 and 7.
    for (size_t i = 0; i < cells.size(); ++i) setPowerPointCell(middleRecord - 1 + static_cast<int32_t>(i), cells[i]);
    for (const Attachment& a : attachments) attachAgain(a, cells);
    refreshProbeAndClipButtons();
    UpdateRungUsage(0, 0);
    RefreshMultiCellSymbolPictures();
    RedrawDiagramWindows();
}

// ---------------------------------------------------------------------------
void ErasePowerPointSet(int32_t set)
{
    for (int32_t record = kPointsPerSet * set - 3; record <= kPointsPerSet * set; ++record) {
        // Rung 0 marks a record without a cell, which has nothing to detach.
        const CellAddress3 cell = powerPointCell(record);
        if (cell.rung > 0) detachProbesAndClipsAt(cell);
    }
    DELETEPOWERPOINTSET(set, -1);
}

// Takes the middle cell and does nothing if no transformer is there. Like ErasePowerPointSet, it
// leaves the modified mark and the refresh to its caller.
void EraseTransformer(CellAddress3 middle)
{
    const int32_t transformer = GETXFMRINDEXFROMLOCATION(middle.rung, middle.plane, middle.column);
    if (transformer == 0) return;
    // Three groups of rung, plane and column, one for each cell; the second cell is in slots 3 to
    // 5. They are read before the deletion, while the transformer can still be asked for them.
    int32_t positions[9] = {};
    GETXFMRCELLPOSITIONS(transformer, positions);
    for (int32_t i = 0; i < 3; ++i) detachProbesAndClipsAt({positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]});
    DELETEXFMR(middle.rung, middle.plane, middle.column, nullptr);
}

// ---------------------------------------------------------------------------
void RemovePowerPointSet(int32_t rung, int32_t plane, int32_t column)
{
    const std::optional<PowerPointAt> found = sourcePowerPointAt(rung, plane, column);
    if (!found) return;
    const PowerPointAt point = *found;
    // "No" is the default button, so pressing Enter at once keeps the set.
    if (ShowMessageBoxSimple("Are you sure you want to remove this power point set?", msgbox::kYesNo,
                             msgbox::kIconQuestion, msgbox::kDefaultButton2, kProgramTitle,
                             nullptr) != msgbox::kResultYes)
        return;
    afterUnundoableEdit();
    ErasePowerPointSet(point.set);
    refreshAfterRemoval();
}

void DeleteTransformer(int32_t rung, int32_t plane, int32_t column)
{
    // Any of the three cells will do, as an end is first shifted to the middle.
    const CellAddress3 middle = transformerMiddleOf({rung, plane, column});
    if (GETXFMRINDEXFROMLOCATION(middle.rung, middle.plane, middle.column) == 0) return;
    afterUnundoableEdit();
    EraseTransformer(middle);
    refreshAfterRemoval();
}

void RotateTransformer(int32_t rung, int32_t plane, int32_t column)
{
    const CellAddress3 middle = transformerMiddleOf({rung, plane, column});
    if (GETXFMRINDEXFROMLOCATION(middle.rung, middle.plane, middle.column) == 0) return;
    afterUnundoableEdit();
    ROTATEXFMR(middle.rung, middle.plane, middle.column);
    RedrawDiagramWindows();
}

void ConvertPowerPointSetType(int32_t rung, int32_t plane, int32_t column, int32_t newType)
{
    const std::optional<PowerPointAt> found = sourcePowerPointAt(rung, plane, column);
    if (!found) return;
    const PowerPointAt point = *found;
    // The cells are noted before and after the conversion, to find the points that the new type no
    // longer has.
    int32_t before[3 * kPointsPerSet] = {};
    GETPOWERPOINTCELLPOSITIONS(point.set, before);
    const int32_t oldType = GETPOWERPOINTPOWERTYPE(point.record);
    CONVERTPOWERPOINTTYPE(point.set, oldType, newType);
    // The engine may leave the type as it was; then the diagram is not marked and the undo history
    // survives.
    if (GETPOWERPOINTPOWERTYPE(point.record) != oldType) afterUnundoableEdit();
    int32_t after[3 * kPointsPerSet] = {};
    GETPOWERPOINTCELLPOSITIONS(point.set, after);
    // A point that had a cell and now has rung 0 is gone. Its old address is used for detaching,
    // since the new one is empty: for the third point that is slots 6 to 8 of the earlier list.
    for (int32_t i = 0; i < kPointsPerSet; ++i)
        if (before[3 * i] > 0 && after[3 * i] == 0)
            detachProbesAndClipsAt({before[3 * i], before[3 * i + 1], before[3 * i + 2]});
    refreshProbeAndClipButtons();
    RedrawDiagramWindows();
}

// Unlike the removal and the conversion, this also accepts a transformer's terminal, because the
// power type is not tested.
void ChangePowerPointFlowColor(int32_t rung, int32_t plane, int32_t column)
{
    const PowerPointAt point = powerPointAt(rung, plane, column);
    if (point.set == 0) return;
    const int32_t old = GETPOWERPOINTFLOWCOLOR(point.record);
    const int32_t chosen = ShowColorDialog(old);
    // A negative value means that no colour was chosen. Choosing the old colour again changes
    // nothing either, so the undo history is kept.
    if (chosen < 0 || chosen == old) return;
    afterUnundoableEdit();
    SETPOWERPOINTFLOWCOLOR(point.record, chosen);
    RedrawDiagramWindows();
}

void ChangeXfmrPowerFlowColors(int32_t rung, int32_t plane, int32_t column)
{
    rw::XFMR record{};
    if (readTransformerAt({rung, plane, column}, record) == 0) return;
    // The three terminals follow one another from here: a first record of 5 gives 5, 6 and 7, and
    // the form's colours are stored in that order.
    const int32_t first = record.FirstPowerPoint;
    frmXfmrColorPalette form;
    form.Setup("Transformer Power Flow Color Selection", GETPOWERPOINTFLOWCOLOR(first),
               GETPOWERPOINTFLOWCOLOR(first + 1), GETPOWERPOINTFLOWCOLOR(first + 2), record.Kind, record.WindingType);
    form.exec();
    // Left before anything is written, so a cancelled form keeps the colours and the undo history.
    if (form.Form_Canceled) return;
    afterUnundoableEdit();
    SETPOWERPOINTFLOWCOLOR(first, form.Ret_FlowColor1);
    SETPOWERPOINTFLOWCOLOR(first + 1, form.Ret_FlowColor2);
    SETPOWERPOINTFLOWCOLOR(first + 2, form.Ret_FlowColor3);
    RedrawDiagramWindows();
}

void CycleCrossOverStyle(int32_t rung, int32_t column)
{
    const int32_t next = GETLADXOVER(rung, column) + 1;
    // The highest style itself is still allowed and the one after it wraps to 0: with a maximum of
    // 3, style 2 becomes 3 and style 3 becomes 0.
    SETLADXOVER(rung, column, next > GETXOVERMAXSELECTIONS() ? 0 : next);
    afterUnundoableEdit();
}

} // namespace relaywright
