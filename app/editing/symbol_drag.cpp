/*
 * Drags a symbol across the diagram with the mouse and carries along what refers to its cell.
 * During the drag the engine's record really moves, from one empty cell to the next under the
 * pointer, and stays disabled until the release. Assignments, groups, panel buttons, action links,
 * probes and clips keep the starting address all that time and are moved once, from the first cell
 * to the last, after the drop. Reading the pointer's cell also scrolls the window, so each drag
 * step can shift the view.
 */
#include "app/editing/symbol_drag.h"

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/test_probe.h"
#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "app/display/drag_driver.h"
#include "app/display/pointers.h"
#include "app/editing/edit_services.h"
#include "app/editing/find_text.h"
#include "app/editing/symbol_cells.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/user/user.h"

namespace relaywright {

namespace {

constexpr int32_t kCrossHairPointer = 0;
constexpr int32_t kSizingPointer = 9;
constexpr int32_t kSymbolBoxArea = 1, kPowerPointArea = 10, kTransformerArea = 11;
constexpr int32_t kBreakerClass = 69;
constexpr int32_t kDragSwitchGroup = 0, kDragBreakerGroup = 1;
constexpr int32_t kDragPanelControlGroup = 1;
constexpr int32_t kActionLinksDocument = 2, kRepointLinks = 2;
constexpr int32_t kProbeIsAt = 18, kClipIsAt = 10, kReadPlacement = 2, kWritePlacement = 1;

// The engine takes and returns whole records, so the cell is read, changed in one field and
// written back.
void setEnabled(CellAddress3 at, int32_t enabled)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    cell.Enabled = enabled;
    SETLADINDEX(at.rung, at.plane, at.column, cell);
}

// The release: the cell shows again and its lines lose the drag's buffer flags.
void dropAt(CellAddress3 at)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    cell.Enabled = 1;
    // The clearing routine works on bytes, so both line fields pass through byte copies and are
    // stored back afterwards.
    uint8_t lines[2] = {static_cast<uint8_t>(cell.LTLine), static_cast<uint8_t>(cell.RBLine)};
    for (uint8_t& line : lines) CLEARCONNECTINGLINEBUFFER(line);
    cell.LTLine = lines[0];
    cell.RBLine = lines[1];
    SETLADINDEX(at.rung, at.plane, at.column, cell);
}

// Probes and clips attached at `from` are attached at `to`, keeping their
// connection point and side.
void moveProbesAndClips(CellAddress3 from, CellAddress3 to)
{
    // Asks first whether this probe or clip sits at `from` and leaves it alone if not. The
    // placement read fills m and k; only the address is then replaced, so both go back unchanged.
    const auto follow = [&](auto access, int32_t isAtOperation, int32_t which) {
        int32_t r = from.rung, p = from.plane, c = from.column, m = 0, k = 0;
        if (access(isAtOperation, which, r, p, c, m, k) == 0) return;
        access(kReadPlacement, which, r, p, c, m, k);
        r = to.rung, p = to.plane, c = to.column;
        access(kWritePlacement, which, r, p, c, m, k);
    };
    for (int32_t probe = 0; probe <= 1; ++probe) follow(ACCESSPROBE, kProbeIsAt, probe);
    for (int32_t clip = 1; clip <= 4; ++clip) follow(ACCESSJUMPER, kClipIsAt, clip);
    SetProbeButtonsState();
    UpdateJumperClipButtons();
}

} // namespace

bool isCellDropArea(int32_t kind)
{
    return kind == kSymbolBoxArea || kind == kPowerPointArea || kind == kTransformerArea;
}

// Answers the pointer in the window's client pixels and scrolls the bars when the engine asks for
// it. The point is taken before that scroll; without a main window or with an index other than 0
// or 1 it is (0, 0).
gdi::POINT dragPointerPoint(int32_t window)
{
    gdi::POINT point{};
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return point;
    DiagramSurfaceWidget& surface = main->picwindow(window);
    DiagramScrollBar& hBar = main->HScrollWindow(window);
    DiagramScrollBar& vBar = main->VScrollWindow(window);
    user::GetCursorPos(&point);
    user::ScreenToClient(surface.hwnd(), &point);
    int32_t pointer[2] = {point.x, point.y};
    int32_t dx = 0, dy = 0;
    AUTOSCROLLINGVALUES(window, pointer, surface.width(), surface.height(), hBar.value(), hBar.maximum(),
                        vBar.value(), vBar.maximum(), GETDISPLAYOVERLAPSIZE(window), 1, dx, 1, dy);
    if (dy != 0) vBar.setValue(vBar.value() + dy);
    if (dx != 0) hBar.setValue(hBar.value() + dx);
    return point;
}

DragPointerCell dragPointerCell(int32_t window)
{
    DragPointerCell at;
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return at;
    // Called for its scrolling alone. It has to come first so that the bar values passed below are
    // the ones after the scroll.
    dragPointerPoint(window);
    int32_t rect[4] = {};
    GETHOTAREA(main->picwindow(window).hwnd(), window, GETGLBPOWERSWITCH(), at.cell.rung, at.cell.plane,
               at.cell.column, at.kind, rect, main->HScrollWindow(window).value(), main->VScrollWindow(window).value(),
               0);
    return at;
}

void MoveSymbolReferences(CellAddress3 from, CellAddress3 to, int32_t symbolClass, int32_t assignmentLink,
                          int32_t deviceGroup)
{
    // A common point has its own position table and skips the group update. For other classes only
    // a negative link moves a child assignment; the group follows separately. Class 69 with link
    // -2 and group 3 therefore gets both updates, the second in the breaker group.
    if (symbolClass == kCommonPointClass)
        UPDATECOMMONPOINTPOSITION(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
    else if (assignmentLink < 0)
        UPDATECHILDASSIGNMENTPOSITION(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
    if (symbolClass != kCommonPointClass && deviceGroup > 0)
        UPDATEGROUPPOSITION(symbolClass == kBreakerClass ? kDragBreakerGroup : kDragSwitchGroup, from.rung, from.plane,
                            from.column, to.rung, to.plane, to.column);
    if (symbolClass > 0 && ISSYMBOLACLASSOF(kDragPanelControlGroup, symbolClass) != 0) {
        UPDATEPANELBUTTONASSIGNMENTS(from.rung, from.plane, from.column, to.rung, to.plane, to.column);
        // The service may be unset, in which case the action links are skipped.
        if (const auto& repoint = editServices().UpdateWorkbookActionLinks)
            repoint(kActionLinksDocument, kRepointLinks, from.rung, from.plane, from.column, to.rung, to.plane,
                    to.column);
    }
    moveProbesAndClips(from, to);
    // Runs last, when the references have their new addresses.
    RunFindSearch();
}

int32_t DragSymbolToCell(int32_t window, CellAddress3 start, CellAddress3& moved)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return 0;
    rw::LADINDEX record{};
    // The class, link and group are taken before the first move, because the references are
    // updated from them after the symbol has left this cell.
    GETLADINDEX(start.rung, start.plane, start.column, record);
    const int32_t symbolClass = record.SymbolCode > 0 ? GETLADSYMBOLCLASS(record.SymbolCode) : 0;
    setEnabled(start, 0);
    RedrawDiagramWindows();
    SetWindowCursor(window, kSizingPointer);

    CellAddress3 current = start;
    const auto step = [&] {
        const auto [target, kind] = dragPointerCell(window);
        // The cell the symbol is already in does not count as a target, so a pointer resting there
        // causes no move or redraw.
        const bool validCell = target.rung > 0 && target.column > 0 && !(target == current) && isCellDropArea(kind);
        if (!validCell) {
            SetWindowCursor(window, kSizingPointer);
            return;
        }
        // An occupied cell is never overwritten; the symbol waits in its last cell until the
        // pointer reaches an empty one.
        if (GETLADINDEXSYMBOLPTR(target.rung, target.plane, target.column) != kEmptyCell) {
            diagramPointers().show(window, PointerPicture{Qt::ForbiddenCursor, 0});
            return;
        }
        MOVESYMBOL(current.rung, current.plane, current.column, target.rung, target.plane, target.column);
        // Keeps the record disabled in its new cell until dropAt enables it.
        setEnabled(target, 0);
        current = target;
        SetWindowCursor(window, kSizingPointer);
        RedrawDiagramWindows();
    };
    // The step works on this function's locals, and the code below relies on `current` being final
    // when run returns.
    DragDriver::run(&main->picwindow(window), step);

    dropAt(current);
    SetWindowCursor(window, kCrossHairPointer);
    // Also true when the symbol was moved away and brought back. The references still name this
    // cell, so nothing needs updating and `moved` is left as it was.
    if (current == start) {
        RedrawDiagramWindows();
        return 0;
    }
    moved = current;
    // A drag from column 2 over column 4 to column 5 moves the record twice but the references
    // once, from 2 to 5.
    MoveSymbolReferences(start, current, symbolClass, record.AssignmentLink, record.DeviceGroup);
    RedrawDiagramWindows();
    return 1;
}

} // namespace relaywright
