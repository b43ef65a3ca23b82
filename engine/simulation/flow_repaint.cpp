// The repaint of the power flow while the power is on, and the redraws of
// single cells, groups, children and probes into the diagram windows' back
// buffers.

#include "engine/simulation/flow_repaint.h"

#include "engine/display/connecting_lines.h"
#include "engine/display/display_frame.h"
#include "engine/display/display_options.h"
#include "engine/display/status_overlays.h"
#include "engine/display/symbol_drawing.h"
#include "engine/display/symbol_geometry.h"
#include "engine/display/zoom_state.h"
#include "engine/model/assignments.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/incremental_flow.h"
#include "engine/simulation/probe_records.h"
#include "engine/simulation/run_hooks.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <array>
#include <optional>
#include <vector>

namespace rw16 {
namespace {

// Bit 0 of a side's line code. A side without it has no line, so its mask is neither compared nor
// drawn.
constexpr int32_t kLinePresentBit = 1;
constexpr int32_t kLinePenWidth = 1;
constexpr int32_t kStubOverhang = 1; // as the grid painting draws the extra stubs
constexpr int32_t kSwitchClassType = 2;
// Connection points 5 and 6 (the LTLine and RBLine sides) in GETPOWERFLOWFLAGS order.
constexpr size_t kStartSideMask = 4;
// Connection points count from 1 but the mask array from 0, so point 5 is read at index 4 and
// point 6 at index 5.
constexpr size_t kEndSideMask = 5;

// One window's drawing state for a repaint.
struct WindowPaint {
    int32_t window = 0;
    int32_t dc = 0;
    // Left, top, right, bottom. The origin is 0, so the last two are also the width and height.
    std::array<int32_t, 4> client{};
    float zoom = 1.0f;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
};

// Gathers what a pass needs to know of one window, copied once so that zoom and scroll stay the
// same throughout the pass. A window without a display record or a back buffer yields nothing and
// is skipped by the caller.
std::optional<WindowPaint> windowPaint(int32_t window)
{
    const DisplayWindow* target = displayWindow(window);
    const BackBuffer* buffer = backBuffer(window);
    if (!target || !buffer) return std::nullopt;
    return WindowPaint{window,
                       buffer->dc,
                       {0, 0, target->width, target->height},
                       zoomFactor(window),
                       horizontalScroll(window),
                       verticalScroll(window)};
}

// Runs the callback for window 0 and, with a split screen, window 1. The WindowPaint lives just
// for the length of the call, so the callback must not keep a reference to it.
template <typename Paint>
void forEachWindowInUse(Paint paint)
{
    for (int32_t window = 0; window <= lastWindowInUse(); ++window)
        if (const std::optional<WindowPaint> w = windowPaint(window)) paint(*w);
}

// The colour a source mask draws in: its highest source's flow colour for
// the screen, or the plain wire colour when that is basic colour 0 (no
// source colours it), as the full repaint draws unpowered wires.
struct MaskColour {
    int32_t colour;
    // True when the colour is the plain wire colour because no source colours the mask. It lets a
    // power point choose its other side.
    bool none;
};
// With bits 3 and 7 set, lastFlowBit gives 7 and the line takes source 7's colour. An empty mask,
// or one with just the scratch bit, asks for the colour of source 0. A negative flow colour counts
// as 0, and the basic colour test is made on the raw value, before the scheme conversion.
MaskColour maskColour(int64_t mask)
{
    const int32_t flow = modelServices().powerPointFlowColour(lastFlowBit(mask));
    const int32_t raw = flow < 0 ? 0 : flow;
    if (closestBasicColourIndex(raw) == 0) return {schemeWord(kScreenScheme, kWireColourWord), true};
    return {convertToSchemeColor(kScreenScheme, raw), false};
}

// The map point whose mask decides a line side: the side point next to the
// symbol, or the line point where that is a crossover point.
MapPoint sidePoint(CellAddress cell, int32_t sideCode, int32_t lineCode)
{
    // The results are dereferenced unchecked, so callers must pass known point codes;
    // mapPointOfCode returns nothing for others.
    const MapPoint side = *mapPointOfCode(sideCode, cell);
    if (flowMap().valueAt(side) != kCrossoverPoint) return side;
    return *mapPointOfCode(lineCode, cell);
}

// Compares whole masks, not colours: if source 5 joins a point that source 9 already reaches, the
// point counts as changed although it still draws in source 9's colour. A point outside both maps
// reads 0 on each side and so counts as unchanged.
bool maskChanged(MapPoint p) { return flowMapTest().valueAt(p) != flowMapTestModified().valueAt(p); }

// One pass over one window. Cells are drawn first, then the crossovers their lines touched, then
// the multi-cell symbols and the connection marks. The pass reads the difference between the masks
// and the modified copy but leaves both alone, so the same difference can be painted in another
// window.
class ChangedFlowPainter {
public:
    explicit ChangedFlowPainter(const WindowPaint& w)
        : w_(w), powerState_(GETGLBPOWERSWITCH()), crossovers_(crossoverStore())
    {
        // The store outlives the painter, so positions left by the previous window or pass must go
        // before this one collects its own.
        crossovers_.clear();
    }

    void paint()
    {
        const VisibleRange range = computeVisibleRange(
            w_.hScroll, w_.vScroll, {w_.client[0], w_.client[1], w_.client[2], w_.client[3]}, w_.zoom);
        setClipAreaToFull(w_.window);
        // The plane is the innermost loop, vertical before horizontal. rememberCrossover relies on
        // this order to see repeated positions one right after the other.
        for (int32_t rung = range.firstRung; rung <= range.lastRung; ++rung)
            for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column)
                for (int32_t plane = kVerticalPlane; plane <= kHorizontalPlane; ++plane)
                    if (const PackedCell* cell = ladderCell(rung, plane, column))
                        paintCell({rung, plane, column}, *cell);
        // Crossovers wait until the cell loop is over, so that a line drawn for a later cell
        // cannot cover one already restored.
        for (const auto& [rung, column] : crossovers_)
            runHooks().cellCrossovers(w_.dc, w_.window, rung, column, w_.hScroll, w_.vScroll, w_.client.data());
        DISPLAYDRAWMULTICELLSYMBOLOBJECTS(w_.dc, w_.window, w_.client.data(), w_.hScroll, w_.vScroll, 0, 0);
        paintConnectionMarks(range);
    }

private:
    void paintCell(CellAddress at, const PackedCell& cell)
    {
        const int32_t code = cellValue(cell, cellfield::kSymbolCode);
        if (code == 0) return;
        // Comes before the visibility test, so a transformer cell whose own box is out of view
        // still gets the transformer lines drawn.
        if (ISCELLPARTOFXFMR(code) != 0)
            runHooks().transformerLines(w_.dc, w_.window, w_.client.data(), w_.hScroll, w_.vScroll);
        std::array<int32_t, 4> box{};
        // Also fills in the pixel box that the drawing below uses.
        if (ISSYMBOLAREAVISIBLE(w_.zoom, at.rung, at.plane, at.column, w_.hScroll, w_.vScroll, w_.client.data(),
                                box.data()) == 0)
            return;
        std::array<int64_t, 6> masks{};
        GETPOWERFLOWFLAGS(at.rung, at.plane, at.column, masks.data());
        const MaskColour start = maskColour(masks[kStartSideMask]);
        const MaskColour end = maskColour(masks[kEndSideMask]);
        bool changed = false;
        const int32_t ltLine = cellValue(cell, cellfield::kLTLine);
        // The compared point and the colour come from the same side of the cell, but a crossover
        // point beside the symbol shifts the comparison to the line point, since walks pass
        // through crossovers.
        if ((ltLine & kLinePresentBit) != 0 && maskChanged(sidePoint(at, kStartSidePoint, kStartLinePoint))) {
            DRAWLTCONNECTINGLINE(w_.zoom, w_.dc, at.plane, box.data(), start.colour, ltLine & kShortLineBit,
                                 gdi::PS_SOLID, kLinePenWidth);
            changed = true;
            rememberCrossover(at);
        }
        const int32_t rbLine = cellValue(cell, cellfield::kRBLine);
        if ((rbLine & kLinePresentBit) != 0 && maskChanged(sidePoint(at, kEndSidePoint, kEndLinePoint))) {
            DRAWRBCONNECTINGLINE(w_.zoom, w_.dc, at.plane, box.data(), end.colour, rbLine & kShortLineBit,
                                 gdi::PS_SOLID, kLinePenWidth);
            changed = true;
            rememberCrossover(at);
        }
        // A redrawn side takes the centre with it even when the centre's own mask is unchanged: a
        // plain wire's centre is coloured from the start side's mask, and a power point's from
        // either side's.
        if (changed || maskChanged(*mapPointOfCode(kSymbolCentre, at))) paintCentre(at, code, box, start, end);
        // Extra lines have no change test and come after the centre, so a symbol just redrawn does
        // not hide them.
        ExtraLinePaint stubs;
        stubs.powerState = powerState_;
        stubs.overhang = kStubOverhang;
        stubs.penWidth = kLinePenWidth;
        if (const rw::SymbolSize* size = symbolSize(w_.window))
            drawExtraLines(w_.dc, *size, cell, at, toPixelBox(box.data()), stubs);
    }

    // A wire follows its start side. Codes below the power point other than the wire draw nothing,
    // and a power point draws nothing when the window has no symbol size.
    void paintCentre(CellAddress at, int32_t code, const std::array<int32_t, 4>& box, MaskColour start,
                     MaskColour end) const
    {
        const rw::SymbolSize* size = symbolSize(w_.window);
        if (code == kWireCell && size) {
            // When both sides of a power point carry a source the start side wins; when neither
            // does, both colours are the plain wire colour.
            DRAWLINE(w_.dc, *size, at.plane, box.data(), start.colour, gdi::PS_SOLID, 0);
        } else if (code == kPowerPointSymbol && size) {
            // A power point takes the colour of whichever side a source reaches.
            DRAWLINE(w_.dc, *size, at.plane, box.data(), start.none ? end.colour : start.colour, gdi::PS_SOLID, 0);
        } else if (code > kPowerPointSymbol) {
            DRAWSYMBOL(w_.dc, at.rung, at.plane, at.column, box.data(), kDrawPowerOn, 0, w_.zoom, kLinePenWidth);
        }
    }

    // The probes' and the clips' connection marks, shown while one is being
    // placed, go back over what the pass drew (the stubs and multi-cell
    // symbols are drawn on every pass), last as in the full repaint.
    void paintConnectionMarks(const VisibleRange& range) const
    {
        const StatusBlock block{w_.dc, w_.window, toPixelBox(w_.client.data()), range.firstRung, range.lastRung,
                                range.firstColumn, range.lastColumn, w_.hScroll, w_.vScroll};
        // Probe marks go first, so a clip mark at the same spot ends up on top.
        for (const MarkerSettings* marks : {&probeMarkers(), &jumperMarkers()})
            drawConnectionMarks(block, marks->size, marks->colour);
    }

    // The crossover position of the cell's own end junction: the rung and,
    // for a horizontal cell, its column, for a vertical one the column before.
    void rememberCrossover(CellAddress at)
    {
        // On rung 3 the horizontal cell of column 4 gives (3, 4), and the vertical cell of column
        // 5, visited next, gives (3, 4) again. Comparing with the last entry is therefore enough
        // to drop the repeat, as it is when both sides of one cell changed.
        const std::pair<int32_t, int32_t> position{at.rung, at.plane == kHorizontalPlane ? at.column : at.column - 1};
        if (crossovers_.empty() || crossovers_.back() != position) crossovers_.push_back(position);
    }

    using Crossovers = std::vector<std::pair<int32_t, int32_t>>;
    // One store for every repaint (they never nest), so a pass that repaints
    // keeps its storage and allocates nothing.
    static Crossovers& crossoverStore()
    {
        static Crossovers store;
        return store;
    }

    // Held by reference, so the WindowPaint must outlive the painter.
    const WindowPaint& w_;
    int32_t powerState_;
    Crossovers& crossovers_;
};

// Fills the symbol's box with the background before drawing, so that nothing of its former state
// shows through. There is no visibility test here, and the caller picks the power mode.
void clearAndDrawSymbol(const WindowPaint& w, CellAddress at, int32_t mode)
{
    const PixelBox box = symbolBox(w.zoom, at.rung, at.plane, at.column, w.hScroll, w.vScroll);
    const int32_t background = backgroundColour();
    RECTANGLEFILLABS(w.dc, box.left, box.top, box.right, box.bottom, background, background, gdi::PS_SOLID, 1, 0);
    std::array<int32_t, 4> rect{};
    storePixelBox(box, rect.data());
    DRAWSYMBOL(w.dc, at.rung, at.plane, at.column, rect.data(), mode, 0, w.zoom, kLinePenWidth);
}

CellAddress memberPosition(const rw::GROUPMEMBER& m) { return {m.MemberRung, m.MemberPlane, m.MemberColumn}; }

// Group numbers start at 1. The group's range gives the first and last index into the member
// table; a range whose last is below its first draws nothing, and absent member records are passed
// over.
void repaintGroupFlow(GroupKind kind, int32_t group)
{
    if (group < 1) return;
    const rw::PTRRANGE* range = groupRanges(kind).at(group);
    if (!range) return;
    for (int32_t n = range->First; n <= range->Last; ++n)
        if (const rw::GROUPMEMBER* member = groupMembers(kind).at(n)) repaintTestSpots(memberPosition(*member));
}

// Works in the back buffer first and invalidates last. The status box is derived from the symbol's
// box and the cell's plane, and a cell out of view needs no work.
void eraseStatusBoxInWindow(const WindowPaint& w, CellAddress cell)
{
    std::array<int32_t, 4> box{};
    if (ISSYMBOLAREAVISIBLE(w.zoom, cell.rung, cell.plane, cell.column, w.hScroll, w.vScroll, w.client.data(),
                            box.data()) == 0)
        return;
    const PixelBox r = runningStatusBox(cell.plane, toPixelBox(box.data()), w.zoom);
    const int32_t background = backgroundColour();
    RECTANGLEFILLABS(w.dc, r.left, r.top, r.right, r.bottom, background, background, gdi::PS_SOLID, 1, 0);
    // The texts go back before the box reaches the screen, so it never shows them missing.
    const int32_t noOutlines = 0;
    // The same rung and column are given as first and last, which limits the text drawing to this
    // one cell.
    DISPLAYDRAWDESCRIPTIONTEXT(w.dc, w.window, w.client.data(), noOutlines, cell.rung, cell.rung, cell.column,
                               cell.column, w.hScroll, w.vScroll, kScreenScheme, w.zoom);
    DISPLAYDRAWTERMINALIDTEXT(w.dc, w.window, w.client.data(), noOutlines, cell.rung, cell.rung, cell.column,
                              cell.column, w.hScroll, w.vScroll, kScreenScheme, w.zoom);
    // One pixel more on each side: a box of 10, 20, 30, 40 is invalidated as 9, 19, 31, 41.
    const int32_t grown[4] = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    INVALIDATEDISPLAYRECT(w.window, grown, 0);
}

} // namespace

int32_t lastWindowInUse() { return splitScreenType() != 0 ? 1 : 0; }

// The copy is synchronised once, after the last window. Doing it inside the loop would make the
// masks and the copy equal, and a second window would find nothing changed.
void repaintChangedFlowAreas()
{
    forEachWindowInUse([](const WindowPaint& w) { ChangedFlowPainter(w).paint(); });
    synchronizeFlowCopy();
}

void repaintMajorFlowAreas()
{
    // Must precede the repaint, which draws from the masks as it finds them and then brings the
    // copy in step.
    FLOWMAPPOWERPOINTS(0);
    repaintChangedFlowAreas();
}

// Draws in the power-on mode without asking the switch, unlike updateSymbolByLocation. A position
// with no ladder cell is ignored.
void repaintTestSpots(CellAddress cell)
{
    if (!ladderCell(cell)) return;
    forEachWindowInUse([&](const WindowPaint& w) { clearAndDrawSymbol(w, cell, kDrawPowerOn); });
}

void updateSymbolByLocation(CellAddress cell)
{
    if (!ladderCell(cell)) return;
    // Read once, before the loop, so both windows show the symbol in the same mode.
    const int32_t mode = isPowerRunning(GETGLBPOWERSWITCH()) ? kDrawPowerOn : kDrawPowerOff;
    forEachWindowInUse([&](const WindowPaint& w) {
        setClipAreaToFull(w.window);
        clearAndDrawSymbol(w, cell, mode);
    });
}

void repaintSwitchGroupFlow(int32_t group) { repaintGroupFlow(GroupKind::Switch, group); }
void repaintBreakerGroupFlow(int32_t group) { repaintGroupFlow(GroupKind::Breaker, group); }

// Walks the parent's range in the assignment table and repaints each child cell. A parent below 1
// or without a range does nothing, and absent records are skipped.
void repaintAuxiliaryContactFlow(int32_t parent)
{
    if (parent < 1) return;
    const rw::PTRRANGE* range = assignmentRanges().at(parent);
    if (!range) return;
    for (int32_t n = range->First; n <= range->Last; ++n) {
        const rw::LadAssignmentPacked* packed = assignmentTable().at(n);
        if (!packed) continue;
        rw::LADASSIGNMENT child{};
        rw::widen(*packed, child);
        const CellAddress at{child.ChildRung, child.ChildPlane, child.ChildColumn};
        repaintTestSpots(at);
        const PackedCell* cell = ladderCell(at);
        // A switch child shares its state with its device group, so the group's members are
        // repainted too. A group of 0 ends in repaintGroupFlow without drawing.
        if (cell && symbolClassTypeOf(cellValue(*cell, cellfield::kSymbolCode)) == kSwitchClassType)
            repaintSwitchGroupFlow(cellValue(*cell, cellfield::kDeviceGroup));
    }
}

void refreshProbes()
{
    // Probes are numbered from 0, so these are 0 and 1; the clips below are numbered from 1.
    constexpr int32_t kProbes = 2;
    forEachWindowInUse([](const WindowPaint& w) {
        for (int32_t probe = 0; probe < kProbes; ++probe) DRAWPROBE(w.dc, probe, w.hScroll, w.vScroll, w.zoom);
    });
}

void refreshJumpers()
{
    constexpr int32_t kDrawnClips = 4;
    forEachWindowInUse([](const WindowPaint& w) {
        for (int32_t clip = 1; clip <= kDrawnClips; ++clip) DRAWJUMPER(w.dc, clip, w.hScroll, w.vScroll, w.zoom);
    });
}

// The cell is checked once here, and then each window decides for itself whether the cell is in
// view.
void eraseRunningStatusBox(CellAddress cell)
{
    if (!ladderCell(cell)) return;
    forEachWindowInUse([&](const WindowPaint& w) { eraseStatusBoxInWindow(w, cell); });
}

void refreshAllScreens()
{
    DISPLAYREFRESH(0);
    if (splitScreenType() > 0) DISPLAYREFRESH(1);
}

} // namespace rw16

using namespace rw16;

void REPAINTCHANGEDPOWERFLOWAREAS() { repaintChangedFlowAreas(); }
void REPAINTMAJORPOWERFLOWAREAS() { repaintMajorFlowAreas(); }
// The three integers go into the cell address in the order rung, plane, column; swapping two would
// still compile but address another cell.
void REPAINTTESTSPOTSINALLWINDOWS(int32_t rung, int32_t plane, int32_t column)
{
    repaintTestSpots({rung, plane, column});
}
void UPDATESYMBOLBYLOCATION(int32_t rung, int32_t plane, int32_t column)
{
    updateSymbolByLocation({rung, plane, column});
}
void REPAINTSWITCHGROUPPOWERFLOW(int32_t group) { repaintSwitchGroupFlow(group); }
void REPAINTCIRCUITBREAKERGROUPPOWERFLOW(int32_t group) { repaintBreakerGroupFlow(group); }
void REPAINTAUXILIARYCONTACTPOWERFLOW(int32_t parent) { repaintAuxiliaryContactFlow(parent); }
void REFRESHPROBES() { refreshProbes(); }
void REFRESHJUMPERS() { refreshJumpers(); }
void REFRESHALLSCREENS() { refreshAllScreens(); }
void ERASERUNNINGSTATUSBOX(int32_t rung, int32_t plane, int32_t column) { eraseRunningStatusBox({rung, plane, column}); }
