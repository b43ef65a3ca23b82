/*
 * Draws the link lines and the connecting-line bands that lie over the ladder grid. The painters
 * registered by setUpEditOverlays turn a display pass into an OverlayView and hand it to the
 * public draw functions, while the uppercase entry points build the view from their arguments.
 * What to draw is read at painting time from the shared assignment-mode values, the
 * highlight-group entries and the connecting-line highlight; this code only reads them. Links
 * resolve a group or assignment number to cells, cells to boxes, and end in drawLinkLine. Bands go
 * cell by cell through highlightCell.
 */
#include "engine/display/edit_overlays.h"

#include "engine/display/display_frame.h"
#include "engine/display/highlight.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/assignments.h"
#include "engine/model/circuit_tables.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/project_access.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/records/record_codec.h"
#include "shared/vbmath.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace rw16 {
namespace {

// Scheme words of the link lines.
constexpr int32_t kWorkedOnLinkWord = 55;
constexpr int32_t kGroupLinkWord = 54;
constexpr int32_t kAssignmentLinkWord = 47;
// Extra pixels left free between a link line's end and the half box width it already stops short
// by.
constexpr int32_t kLinkClearance = 2;

// Parent kinds of the assignment-mode values and kinds of the highlight-group entries.
constexpr int32_t kSwitchGroupParent = 2;
constexpr int32_t kCommonPointParent = 5;
constexpr int32_t kBreakerGroupParent = 16;
// Entry kinds have a numbering of their own: 2 is a common point here but a switch group among the
// parent kinds above.
constexpr int32_t kCommonPointEntry = 2;
constexpr int32_t kSwitchGroupEntry = 3;
constexpr int32_t kBreakerGroupEntry = 4;

// Line-byte bits of the connecting-line highlight.
constexpr int32_t kLineBufferBit = 1;
// This is a mask, while kLineBufferBit is a shift count, so the two are tested differently in
// highlightedStub.
constexpr uint8_t kShortLine = 0x08;
// The band is measured from the centre line of the cell's box: a centre at y 100 gives a band from
// 96 to 105.
constexpr int32_t kBandAbove = 4;
constexpr int32_t kBandBelow = 5;
constexpr int32_t kCentreLineInset = 3;

struct Point {
    int32_t x;
    int32_t y;
};

// Halves the size before adding the near edge, so an odd size leaves the centre towards the left
// and top: 10 to 21 gives 10 + 5 = 15.
Point centreOf(const PixelBox& b)
{
    return {b.left + rw::vbIntDiv(b.right - b.left, 2), b.top + rw::vbIntDiv(b.bottom - b.top, 2)};
}

// The scroll goes into the box here, so callers draw with the result as it is and must not
// subtract the scroll again.
PixelBox boxOf(const OverlayView& view, CellAddress a)
{
    return symbolBox(view.zoom, a.rung, a.plane, a.column, view.hScroll, view.vScroll);
}

// The cells of group n of a kind in table order.
std::vector<CellAddress> groupCells(GroupKind kind, int32_t n)
{
    std::vector<CellAddress> cells;
    const rw::PTRRANGE* range = groupRanges(kind).at(n);
    if (!range) return cells;
    // First and Last are one-based and inclusive. A First of 0 fails the test at once, so an empty
    // range gives no cells, and a missing record ends the list with what was gathered so far.
    for (int32_t i = range->First; i >= 1 && i <= range->Last; ++i) {
        if (kind == GroupKind::CommonPoint) {
            const rw::CommonPointPacked* packed = commonPoints().at(i);
            if (!packed) break;
            rw::COMMONPOINT p{};
            rw::widen(*packed, p);
            cells.push_back({p.Rung, p.Plane, p.Column});
        } else {
            const rw::GROUPMEMBER* m = groupMembers(kind).at(i);
            if (!m) break;
            cells.push_back({m->MemberRung, m->MemberPlane, m->MemberColumn});
        }
    }
    return cells;
}

// From the group's first member to each other member.
void drawGroupLinks(const OverlayView& view, GroupKind kind, int32_t n, int32_t colour)
{
    const std::vector<CellAddress> cells = groupCells(kind, n);
    if (cells.empty()) return;
    const PixelBox first = boxOf(view, cells.front());
    // The first cell in table order is the hub of the star, so a group of one member draws no
    // line.
    for (size_t i = 1; i < cells.size(); ++i) drawLinkLine(view, first, boxOf(view, cells[i]), colour);
}

// From the parent of assignment n to each child not at the parent's cell.
void drawAssignmentLinks(const OverlayView& view, int32_t n, int32_t parentKind, int32_t colour)
{
    int32_t parent[3] = {};
    // The parent's cell comes back as rung, plane, column. A result of 0 ends the drawing, as
    // there is no point to start the lines from.
    if (GETPARENTPOSITIONFROMPTR(n, parentKind, 0, parent) == 0) return;
    const CellAddress at{parent[0], parent[1], parent[2]};
    const rw::PTRRANGE* range = assignmentRanges().at(n);
    if (!range) return;
    const PixelBox from = boxOf(view, at);
    for (int32_t i = range->First; i >= 1 && i <= range->Last; ++i) {
        const rw::LadAssignmentPacked* packed = assignmentTable().at(i);
        if (!packed) break;
        rw::LADASSIGNMENT record{};
        rw::widen(*packed, record);
        const CellAddress child{record.ChildRung, record.ChildPlane, record.ChildColumn};
        // A child in the parent's own cell has the same centre, so its line would have no length
        // or direction.
        if (child.rung == at.rung && child.plane == at.plane && child.column == at.column) continue;
        drawLinkLine(view, from, boxOf(view, child), colour);
    }
}

int32_t screenWord(int32_t word) { return schemeWord(kScreenScheme, word); }

// Entries 1 and 2 leave out what the assignment-mode links already show.
bool drawnByAssignmentMode(const HighlightGroupEntry& e)
{
    // The sign of the entry's number is dropped before comparing, so entries -7 and 7 both match
    // assignment 7 of the same kind.
    const AssignmentModeValues& m = assignmentModeValues();
    return e.kind == m.parentKind && std::abs(e.number) == m.assignmentNumber;
}

void drawEntryLinks(const OverlayView& view, const HighlightGroupEntry& e)
{
    const int32_t n = std::abs(e.number);
    // Common points are listed in a group table and are linked from their first member. Other
    // kinds pass their kind on to the parent lookup and are linked from the parent found.
    if (e.kind == kCommonPointEntry)
        drawGroupLinks(view, GroupKind::CommonPoint, n, screenWord(kGroupLinkWord));
    else
        drawAssignmentLinks(view, n, e.kind, screenWord(kAssignmentLinkWord));
}

// --- Connecting-line highlight ----------------------------------------------------------

struct HighlightLook {
    int32_t frame;
    int32_t fill;
    int32_t penStyle;
    // The symbol code a cell must hold for its box to be banded along with its stubs.
    int32_t boxCode;
};

// With erase 1 the bands are red with a solid centre line and mark wire cells. With other values
// they are green and dotted and mark cells of symbol code 0.
HighlightLook lookOf(int32_t erase)
{
    if (erase == 1) return {gdi::RGB(255, 0, 0), gdi::RGB(255, 245, 245), gdi::PS_SOLID, kWireCell};
    return {gdi::RGB(0, 255, 0), gdi::RGB(245, 255, 245), gdi::PS_DOT, 0};
}

// Only the extent along the line is tested, since highlightCell sets the extent across it to the
// fixed band width.
bool isEmpty(const PixelBox& b, int32_t plane)
{
    return plane == kHorizontalPlane ? b.right - b.left <= 0 : b.bottom - b.top <= 0;
}

// The stub of one end when its line state matches the look, shortened at its
// outer end by half the box for a short line.
std::optional<PixelBox> highlightedStub(const OverlayView& view, int32_t plane, LineSide side, const PixelBox& b,
                                        int32_t lineByte, int32_t erase)
{
    // Bit 0 must equal erase, so 1 picks ends whose bit is set and 0 those whose bit is clear; bit
    // 1 rules an end out either way. With erase 1, byte 0x09 passes and is shortened below, while
    // 0x03 gives no stub.
    if ((lineByte & 1) != erase || ((lineByte >> kLineBufferBit) & 1) != 0) return std::nullopt;
    PixelBox stub = lineSegment(view.zoom, plane, side, b, 0);
    if ((lineByte & kShortLine) == 0) return stub;
    // The end away from the box moves inwards. For a horizontal box from 40 to 60, the left stub's
    // left edge moves 10 to the right and the right stub's right edge 10 to the left.
    const bool first = side == LineSide::LeftOrTop;
    if (plane == kHorizontalPlane)
        (first ? stub.left : stub.right) += (first ? 1 : -1) * rw::vbIntDiv(b.right - b.left, 2);
    else
        (first ? stub.top : stub.bottom) += (first ? 1 : -1) * rw::vbIntDiv(b.bottom - b.top, 2);
    return stub;
}

void highlightCell(const OverlayView& view, CellAddress a, const HighlightLook& look, int32_t erase)
{
    const PackedCell* cell = ladderCell(a.rung, a.plane, a.column);
    if (!cell) return;
    const PixelBox b = boxOf(view, a);
    // The stub before the box, the box and the stub after it are tested separately, so a cell can
    // show one, two or three bands or none.
    std::optional<PixelBox> parts[3] = {
        highlightedStub(view, a.plane, LineSide::LeftOrTop, b, cellValue(*cell, cellfield::kLTLine), erase),
        cellValue(*cell, cellfield::kSymbolCode) == look.boxCode ? std::optional(b) : std::nullopt,
        highlightedStub(view, a.plane, LineSide::RightOrBottom, b, cellValue(*cell, cellfield::kRBLine), erase)};
    const Point centre = centreOf(b);
    for (std::optional<PixelBox>& part : parts) {
        if (!part) continue;
        PixelBox& p = *part;
        // All parts take their position across the line from the centre of the cell's box, which
        // keeps the bands of stubs and box in one row.
        if (a.plane == kHorizontalPlane)
            p.top = centre.y - kBandAbove, p.bottom = centre.y + kBandBelow;
        else
            p.left = centre.x - kBandAbove, p.right = centre.x + kBandBelow;
        // Shortening can use up a whole stub, which is then left out.
        if (isEmpty(p, a.plane)) continue;
        if (a.plane == kHorizontalPlane) {
            // One pixel is taken off both ends along the line, so neighbouring bands stay apart.
            RECTANGLEFILLABS(view.dc, p.left + 1, p.top, p.right - 1, p.bottom, look.frame, look.fill, gdi::PS_SOLID, 1,
                             0);
            // For a part from 10 to 40 the centre line runs from 13 to 37, inside the band's
            // frame.
            LINEABS(view.dc, p.left + kCentreLineInset, centre.y, p.right - kCentreLineInset, centre.y, 0,
                    look.penStyle, 1, 0);
        } else {
            RECTANGLEFILLABS(view.dc, p.left, p.top + 1, p.right, p.bottom - 1, look.frame, look.fill, gdi::PS_SOLID, 1,
                             0);
            LINEABS(view.dc, centre.x, p.top + kCentreLineInset, centre.x, p.bottom - kCentreLineInset, 0,
                    look.penStyle, 1, 0);
        }
    }
}

void highlightWholeLine(const OverlayView& view, const ConnectingLineHighlight& h)
{
    const DiagramExtent extent = diagramExtent();
    const HighlightLook look = lookOf(h.erase);
    if (h.rung <= 0 && h.column <= 0) return;
    // A rung takes precedence: when both numbers are set, the column is ignored.
    if (h.rung > 0) {
        if (h.rung > extent.rungs) return;
        for (int32_t i = 1; i <= extent.columns; ++i) highlightCell(view, {h.rung, kHorizontalPlane, i}, look, h.erase);
        return;
    }
    if (h.column > extent.columns) return;
    for (int32_t i = 1; i <= extent.rungs; ++i) highlightCell(view, {i, kVerticalPlane, h.column}, look, h.erase);
}

void highlightRange(const OverlayView& view, const ConnectingLineHighlight& h)
{
    const DiagramExtent extent = diagramExtent();
    const bool horizontal = h.plane == kHorizontalPlane;
    if (h.plane != kVerticalPlane && !horizontal) return;
    // Both numbers must lie on the diagram, although the one that runs along the line is replaced
    // by the loop index below.
    if (h.rung < 1 || h.rung > extent.rungs || h.column < 1 || h.column > extent.columns) return;
    // The range is inclusive and is refused as a whole, not clipped: with 10 columns, 8 to 11
    // draws nothing.
    if (h.first < 1 || h.last < h.first || h.last > (horizontal ? extent.columns : extent.rungs)) return;
    const HighlightLook look = lookOf(h.erase);
    for (int32_t i = h.first; i <= h.last; ++i)
        highlightCell(view, horizontal ? CellAddress{h.rung, kHorizontalPlane, i} : CellAddress{i, kVerticalPlane, h.column},
                      look, h.erase);
}

// The values are matched by position, so swapping the two scroll values would still compile.
OverlayView viewOf(const DisplayPass& pass) { return {pass.dc, pass.hScroll, pass.vScroll, pass.zoom}; }

} // namespace

void drawLinkLine(const OverlayView& view, const PixelBox& from, const PixelBox& to, int32_t colour)
{
    const Point p = centreOf(from);
    const Point q = centreOf(to);
    // Half the width of the target box serves for both ends and for every direction of the line.
    const int32_t half = rw::vbIntDiv(to.right - to.left, 2);
    const int32_t pq[2][2] = {{p.x, p.y}, {q.x, q.y}};
    int32_t start[2] = {};
    int32_t end[2] = {};
    GETPOINTONLINE(pq[0], pq[1], half + kLinkClearance, start);
    // Both points are measured from the first centre. With centres 100 apart and a box 40 wide,
    // the line runs from 20 + 2 = 22 to 100 - 20 - 2 = 78.
    GETPOINTONLINE(pq[0], pq[1], rw::roundHalfEven(GETDISTANCE(pq[0], pq[1]) - half - kLinkClearance), end);
    LINEABS(view.dc, start[0], start[1], end[0], end[1], colour, gdi::PS_SOLID, 1, 0);
}

void drawAssignmentLinks(const OverlayView& view)
{
    if (troubleshootingAccessMode()) return;
    const AssignmentModeValues& m = assignmentModeValues();
    const int32_t k = m.parentKind;
    const bool group = k == kSwitchGroupParent || k == kBreakerGroupParent;
    // Switch and breaker groups are found by the group number, other kinds, common points
    // included, by the assignment number. The sign is dropped, and 0 means nothing to draw.
    const int32_t n = std::abs(group ? m.groupNumber : m.assignmentNumber);
    if (n == 0) return;
    const int32_t colour = screenWord(kWorkedOnLinkWord);
    switch (k) {
    case kCommonPointParent: drawGroupLinks(view, GroupKind::CommonPoint, n, colour); break;
    case kSwitchGroupParent: drawGroupLinks(view, GroupKind::Switch, n, colour); break;
    case kBreakerGroupParent: drawGroupLinks(view, GroupKind::Breaker, n, colour); break;
    // The kind for the parent lookup comes from highlight-group entry 1 and not from k, so the
    // parent found depends on that entry too.
    default: drawAssignmentLinks(view, n, highlightGroupEntry(1).kind, colour); break;
    }
}

void drawGroupLinks(const OverlayView& view)
{
    if (troubleshootingAccessMode()) return;
    // A number of 0 marks an unused entry. Entry 0 is drawn without asking whether the assignment
    // mode shows it already.
    if (const HighlightGroupEntry e0 = highlightGroupEntry(0); e0.number != 0) drawEntryLinks(view, e0);
    if (const HighlightGroupEntry e1 = highlightGroupEntry(1); e1.number != 0 && !drawnByAssignmentMode(e1))
        drawEntryLinks(view, e1);
    const HighlightGroupEntry e2 = highlightGroupEntry(2);
    if (e2.number == 0 || drawnByAssignmentMode(e2)) return;
    const int32_t n = std::abs(e2.number);
    // Entry 2 draws switch and breaker groups only; another kind in it draws nothing.
    if (e2.kind == kSwitchGroupEntry) drawGroupLinks(view, GroupKind::Switch, n, screenWord(kGroupLinkWord));
    if (e2.kind == kBreakerGroupEntry) drawGroupLinks(view, GroupKind::Breaker, n, screenWord(kGroupLinkWord));
}

void drawConnectingLineHighlight(const OverlayView& view)
{
    const ConnectingLineHighlight& h = connectingLineHighlight();
    // Both branches check the numbers against the diagram themselves, so a highlight with rung and
    // column 0 draws nothing.
    if (h.mode == 0)
        highlightWholeLine(view, h);
    else
        highlightRange(view, h);
}

void setUpEditOverlays()
{
    // The painters capture nothing, so each pass reads the shared values afresh.
    setLayerPainter(DisplayLayer::AssignmentLinks, [](const DisplayPass& p) { drawAssignmentLinks(viewOf(p)); });
    setLayerPainter(DisplayLayer::GroupLinks, [](const DisplayPass& p) { drawGroupLinks(viewOf(p)); });
    setLayerPainter(DisplayLayer::ConnectingLineHighlights,
                    [](const DisplayPass& p) { drawConnectingLineHighlight(viewOf(p)); });
}

} // namespace rw16

using namespace rw16;

void DISPLAYDRAWHIGHLIGHTCONNECTINGLINESPROCEDURE(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom)
{
    drawConnectingLineHighlight({dc, hScroll, vScroll, zoom});
}

void DISPLAYDRAWHIGHLIGHTCONNECTINGLINES(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom, int32_t erase)
{
    // Works on a copy, so the caller's erase value does not reach the shared highlight. The mode
    // is not consulted: this entry draws the whole rung or column.
    ConnectingLineHighlight h = connectingLineHighlight();
    h.erase = erase;
    highlightWholeLine({dc, hScroll, vScroll, zoom}, h);
}

void DISPLAYDRAWHIGHLIGHTCONTIGUOUSCONNECTINGLINES(int32_t dc, int32_t hScroll, int32_t vScroll, float zoom,
                                                  int32_t erase)
{
    // Again a copy with the caller's erase value, drawn as a range whatever the mode says.
    ConnectingLineHighlight h = connectingLineHighlight();
    h.erase = erase;
    highlightRange({dc, hScroll, vScroll, zoom}, h);
}
