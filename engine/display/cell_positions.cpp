// Position queries: the rung or column (and plane) under a window or diagram
// coordinate, the outermost cells that show in a window, and whether a cell
// is a power point or a transformer terminal.

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"
#include "engine/display/zoom_state.h"
#include "engine/model/circuit_table_services.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/power_point_sets.h"
#include "engine/rw16.h"
#include "engine/simulation/grid_queries.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace rw16 {
namespace {

// The parts of a cell the visible-area searches report.
enum VisiblePart : int32_t { kNoPart = 0, kBoxPart = 1, kLeftTopPart = 7, kRightBottomPart = 8 };

// Each plane's box is widened by this many pixels at both ends before the hit test, so a symbol
// spanning 40..60 is hit from 38 to 62.
constexpr int32_t kPlaneBoxGrowth = 2;

// Cells repeat every pitch - 1 pixels: with overlap 10, v 205, margin 20 and pitch 66 the result
// is 195 / 65 = 3. The division truncates toward zero, so a point less than one step before the
// first cell still gives 0.
int32_t cellIndexAt(int64_t overlap, int64_t v, int64_t margin, int32_t pitch)
{
    // The lower bound of 1 keeps a pitch of 0 or 1 from causing a division by zero.
    const int64_t step = std::max(1, pitch - 1);
    return static_cast<int32_t>(std::clamp<int64_t>((overlap + v - margin) / step, INT32_MIN, INT32_MAX));
}

// Plane 0 when v lies within the plane-0 span; else plane 1 when it lies within
// the plane-1 span or nearer to its start than to the plane-0 span's end.
int32_t planeAcross(int64_t v, int64_t start0, int64_t end0, int64_t start1, int64_t end1)
{
    if (v >= start0 && v <= end0) return kVerticalPlane;
    // With spans 10..30 and 50..70, v = 41 is 9 from the second start and 11 from the first end,
    // so it goes to plane 1. At v = 40 the distances tie and plane 0 wins, as it does where the
    // spans overlap.
    if ((v >= start1 && v <= end1) || std::llabs(v - start1) < std::llabs(v - end0)) return kHorizontalPlane;
    return kVerticalPlane;
}

// The default value, index 0 with kNoPart, stands for "nothing found"; index 0 alone does not.
struct CellPart {
    int32_t index = 0;
    int32_t part = kNoPart;
};

CellBox boxOf(int32_t part)
{
    if (part == kLeftTopPart) return CellBox::LeftTopLine;
    if (part == kRightBottomPart) return CellBox::RightBottomLine;
    return CellBox::Symbol;
}

// The first cell, walking the outer index from `outerFrom` to `outerTo` and the
// inner one over its range, of which one of the parts (in the order given)
// shows in the window's client area.
template <typename CellOf>
CellPart firstVisible(int32_t window, int32_t outerFrom, int32_t outerTo, int32_t innerFirst, int32_t innerLast,
                      const std::array<int32_t, 3>& parts, CellOf cellOf)
{
    const DisplayWindow* w = displayWindow(window);
    if (!w) return {};
    // The edges are inclusive, hence the - 1 on width and height.
    const std::array<int32_t, 4> client{0, 0, w->width - 1, w->height - 1};
    // The direction follows from the order of the two bounds, and stopping at outerTo + step
    // includes both: 5 to 2 visits 5, 4, 3, 2.
    const int32_t step = outerFrom <= outerTo ? 1 : -1;
    for (int32_t outer = outerFrom; outer != outerTo + step; outer += step)
        for (int32_t inner = innerFirst; inner <= innerLast; ++inner)
            for (int32_t part : parts)
                if (cellBoxMeets(boxOf(part), window, cellOf(outer, inner), horizontalScroll(window),
                                 verticalScroll(window), client.data()))
                    return {outer, part};
    return {};
}

// Both outputs are overwritten even when the search found nothing, so a caller must look at part
// before using index.
void writeCellPart(const CellPart& found, int32_t& index, int32_t& part)
{
    index = found.index;
    part = found.part;
}

// The outer index comes first in both helpers, so firstVisible can walk columns for one plane and
// rungs for the other with the same call.
CellAddress horizontalCell(int32_t column, int32_t rung) { return {rung, kHorizontalPlane, column}; }
CellAddress verticalCell(int32_t rung, int32_t column) { return {rung, kVerticalPlane, column}; }

} // namespace
} // namespace rw16

using namespace rw16;

// Without a valid window or display record the result is 0 and plane keeps the caller's value. The
// plane is judged against the boxes of the rung after it was capped, so a point below the diagram
// is compared with the last rung.
int32_t GETRUNGFROMY(int32_t window, int32_t y, int32_t vScroll, int32_t& plane)
{
    const rw::DisplayRecord* d = isWindow(window) ? displayRecord(window) : nullptr;
    if (!d) return 0;
    const float zoom = zoomFactor(window);
    // Adding the scroll offset gives an unscrolled coordinate, which matches the box edges below,
    // as they are asked for without any scroll. The sum is made in 64 bits so it cannot overflow.
    const int64_t v = int64_t{y} + vScroll;
    const int32_t rung = std::min(cellIndexAt(d->OverlapSize, v, d->UpperMargin, d->CellSizeY), diagramExtent().rungs);
    plane = planeAcross(v, symbolBoxTop(zoom, rung, kVerticalPlane) - kPlaneBoxGrowth,
                        symbolBoxBottom(zoom, rung, kVerticalPlane) + kPlaneBoxGrowth,
                        symbolBoxTop(zoom, rung, kHorizontalPlane) - kPlaneBoxGrowth,
                        symbolBoxBottom(zoom, rung, kHorizontalPlane) + kPlaneBoxGrowth);
    return rung;
}

// Works as GETRUNGFROMY does, but along x: left margin, horizontal pitch, and the left and right
// box edges choose the plane. It also leaves plane untouched when it returns 0 for a missing
// window or record.
int32_t GETCOLUMNFROMX(int32_t window, int32_t x, int32_t hScroll, int32_t& plane)
{
    const rw::DisplayRecord* d = isWindow(window) ? displayRecord(window) : nullptr;
    if (!d) return 0;
    const float zoom = zoomFactor(window);
    const int64_t v = int64_t{x} + hScroll;
    const int32_t column =
        std::min(cellIndexAt(d->OverlapSize, v, d->LeftMargin, d->CellSizeX), diagramExtent().columns);
    plane = planeAcross(v, symbolBoxLeft(zoom, column, kVerticalPlane) - kPlaneBoxGrowth,
                        symbolBoxRight(zoom, column, kVerticalPlane) + kPlaneBoxGrowth,
                        symbolBoxLeft(zoom, column, kHorizontalPlane) - kPlaneBoxGrowth,
                        symbolBoxRight(zoom, column, kHorizontalPlane) + kPlaneBoxGrowth);
    return column;
}

namespace {
// v / (pitch - 1) rounded up to the next whole cell.
int32_t diagramCellIndex(int64_t v, int32_t pitch)
{
    const int64_t step = std::max(1, pitch - 1);
    // For a pitch of 66 the step is 65, so 130 gives 2 and 131 gives 3; an exact multiple is not
    // raised.
    return static_cast<int32_t>(std::clamp<int64_t>(v / step + (v % step != 0 ? 1 : 0), INT32_MIN, INT32_MAX));
}
} // namespace

// Takes its measures from display record 0 and adds no scroll, as y is already a diagram
// coordinate. Unlike GETRUNGFROMY it does not cap the result at the diagram's extent.
int32_t GETRUNGFROMDIAGRAMY(int32_t y)
{
    const rw::DisplayRecord* d = displayRecord(0);
    return d ? diagramCellIndex(int64_t{y} - d->UpperMargin, d->CellSizeY) : 0;
}

int32_t GETCOLFROMDIAGRAMX(int32_t x)
{
    const rw::DisplayRecord* d = displayRecord(0);
    return d ? diagramCellIndex(int64_t{x} - d->LeftMargin, d->CellSizeX) : 0;
}

void GETLEFTVISIBLEHORIZONTALCELLAREA(int32_t window, int32_t& column, int32_t& part)
{
    const VisibleRange r = visibleRange(window);
    writeCellPart(firstVisible(window, r.firstColumn, r.lastColumn, r.firstRung, r.lastRung,
                               {kLeftTopPart, kBoxPart, kRightBottomPart}, horizontalCell),
                  column, part);
}

// Passing the last column first makes firstVisible walk leftwards, and the parts are listed from
// right to left to match.
void GETRIGHTVISIBLEHORIZONTALCELLAREA(int32_t window, int32_t& column, int32_t& part)
{
    const VisibleRange r = visibleRange(window);
    writeCellPart(firstVisible(window, r.lastColumn, r.firstColumn, r.firstRung, r.lastRung,
                               {kRightBottomPart, kBoxPart, kLeftTopPart}, horizontalCell),
                  column, part);
}

// Rungs are the outer index here and only vertical-plane cells are tested, so the answer is the
// topmost rung with a visible part.
void GETTOPVISIBLEVERTICALCELLAREA(int32_t window, int32_t& rung, int32_t& part)
{
    const VisibleRange r = visibleRange(window);
    writeCellPart(firstVisible(window, r.firstRung, r.lastRung, r.firstColumn, r.lastColumn,
                               {kLeftTopPart, kBoxPart, kRightBottomPart}, verticalCell),
                  rung, part);
}

void GETBOTTOMVISIBLEVERTICALCELLAREA(int32_t window, int32_t& rung, int32_t& part)
{
    const VisibleRange r = visibleRange(window);
    writeCellPart(firstVisible(window, r.lastRung, r.firstRung, r.firstColumn, r.lastColumn,
                               {kRightBottomPart, kBoxPart, kLeftTopPart}, verticalCell),
                  rung, part);
}

int32_t ISCELLPOWERPOINT(int32_t rung, int32_t plane, int32_t column)
{
    return firstPowerPoint([&](const rw::POWERPOINT& p) {
        return isSourcePowerType(p.PowerType) && isRecordAtCell(p, rung, plane, column);
    });
}

// Matches the records that ISCELLPOWERPOINT rejects: each power type that is not a source counts
// here, so one record can satisfy only one of the two queries.
int32_t ISCELLXFMR(int32_t rung, int32_t plane, int32_t column)
{
    return firstPowerPoint([&](const rw::POWERPOINT& p) {
        return !isSourcePowerType(p.PowerType) && isRecordAtCell(p, rung, plane, column);
    });
}
