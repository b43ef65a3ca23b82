/*
 * Computes the pixel rectangles of the highlighted block, for each window on its own, and tests
 * points against them. A few cells that bound the block are turned into boxes and merged into the
 * block rectangle; the working rectangle starts as a copy and may then be widened to a selected
 * drawing object. The block rectangle must therefore be computed before any widening, which
 * measures its extension from it. The rung and column offsets are shared by both windows and go
 * back to 0 on each recomputation.
 */
#include "app/editing/highlighted_area.h"

#include "app/editing/block_walk.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"

#include <algorithm>
#include <vector>

namespace relaywright {
namespace {

// Status masks of drawing objects: the one selected object, a group container.
constexpr int32_t kSelectedOrContainerMask = 1 | 4;

bool isDiagramWindow(int32_t window) { return window == 0 || window == 1; }

size_t index(int32_t window) { return static_cast<size_t>(window); }

// Bounding rectangle of the contributions; a rectangle with neither width nor
// height adds nothing.
struct Bounds {
    bool empty = true;
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    void add(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        // Only a single point is dropped. A line has one side of length 0 and must still count,
        // since the cells' connecting lines are added in that form.
        if (l == r && t == b) return;
        const int32_t x1 = std::min(l, r), x2 = std::max(l, r), y1 = std::min(t, b), y2 = std::max(t, b);
        // The first contribution sets all four sides; merging it with the initial zeros would pull
        // the rectangle to the origin.
        if (empty) {
            left = x1, top = y1, right = x2, bottom = y2;
            empty = false;
            return;
        }
        left = std::min(left, x1), top = std::min(top, y1);
        right = std::max(right, x2), bottom = std::max(bottom, y2);
    }
};

// The cells whose boxes bound the block: the first cell, the first cell of
// the other plane's rows, and the last cell of each plane's rows. `first` is
// the block's first highlighted cell (for a vertical first row, its own
// column, not the block's leftmost one).
std::vector<CellPosition> boundingCells(const rw::HighlightedArea& a, CellPosition first)
{
    const int32_t R = first.rung, C = first.column, shift = a.ColumnShift, rows = a.Rows;
    std::vector<CellPosition> cells{first};
    if (first.plane == kHorizontalPlane) {
        const bool vertical = a.Plane0Cells > 0;
        if (vertical) cells.push_back({R + 1, kVerticalPlane, C + shift});
        // Rows of the two planes alternate, the horizontal one first. With R = 10 and 5 rows they
        // are horizontal 10, vertical 11, horizontal 11, vertical 12, horizontal 12, so the last
        // horizontal rung is 10 + 4 / 2 = 12 and the last vertical one 10 + 5 / 2 = 12. Without
        // vertical cells each row is a rung of its own.
        cells.push_back({vertical ? R + (rows - 1) / 2 : R + rows - 1, kHorizontalPlane, C + a.Plane1Cells - 1});
        if (vertical) cells.push_back({R + rows / 2, kVerticalPlane, C + a.Plane0Cells + shift - 1});
    } else {
        const bool horizontal = a.Plane1Cells > 0;
        if (horizontal) cells.push_back({R, kHorizontalPlane, C - shift});
        // Here the vertical row comes first and shares its rung with the horizontal row after it.
        // With R = 10 and 4 rows the order is vertical 10, horizontal 10, vertical 11, horizontal
        // 11, so both last rungs are 11; the horizontal one needs the extra - 1.
        cells.push_back({horizontal ? R + (rows - 1) / 2 : R + rows - 1, kVerticalPlane, C + a.Plane0Cells - 1});
        // C is the column of the vertical row, so the shift is taken off again to reach the
        // horizontal cells: C = 6, shift 1 and 3 cells end at column 7.
        if (horizontal) cells.push_back({R + rows / 2 - 1, kHorizontalPlane, C + a.Plane1Cells - shift - 1});
    }
    return cells;
}

CellPosition engineFirstCell()
{
    CellPosition cell;
    GETHIGHLIGHTEDAREAUPPERLEFT(0, cell.rung, cell.plane, cell.column);
    return cell;
}

// The record keeps the block's leftmost column; a vertical first row starts
// ColumnShift columns to the right of it.
CellPosition recordFirstCell(const rw::HighlightedArea& a)
{
    // Any plane value other than the horizontal one is read as vertical.
    const int32_t plane = a.FirstPlane == kHorizontalPlane ? kHorizontalPlane : kVerticalPlane;
    return {a.FirstRung, plane, a.FirstColumn + (plane == kVerticalPlane ? a.ColumnShift : 0)};
}

struct CellGeometry {
    float zoom;
    rw::SymbolSize lines;
    bool withDescriptions;
    int32_t layoutType;
};

// A cell's symbol box, its two line stubs as lines without thickness
// (horizontal cell: left along the box's top edge, right along its bottom
// edge; vertical cell: above and below) and, when asked, its description box.
void addCell(Bounds& bounds, const CellGeometry& g, const CellPosition& cell)
{
    int32_t box[4] = {};
    GETSYMBOLBOXXY(g.zoom, cell.rung, cell.plane, cell.column, box, 0, 0);
    bounds.add(box[0], box[1], box[2], box[3]);
    if (cell.plane == kHorizontalPlane) {
        bounds.add(box[0] - g.lines.HorizontalLineLength, box[1], box[0], box[1]);
        bounds.add(box[2], box[3], box[2] + g.lines.HorizontalLineLength, box[3]);
    } else {
        bounds.add(box[0], box[1] - g.lines.VerticalLineLength, box[0], box[1]);
        bounds.add(box[2], box[3], box[2], box[3] + g.lines.VerticalLineLength);
    }
    if (g.withDescriptions) {
        // Starts as the symbol box, so a description box the engine leaves untouched does not
        // widen the bounds.
        int32_t description[4] = {box[0], box[1], box[2], box[3]};
        GETDESCBOXXY(g.zoom, g.layoutType, cell.rung, cell.plane, cell.column, box, description);
        bounds.add(description[0], description[1], description[2], description[3]);
    }
}

std::span<int32_t, 4> rectOf(int32_t (&rects)[2][4], int32_t window) { return std::span<int32_t, 4>(rects[index(window)]); }

bool insideShifted(const int32_t* rect, gdi::POINT p, int32_t hScroll, int32_t vScroll)
{
    return rect[0] - hScroll <= p.x && p.x <= rect[2] - hScroll && rect[1] - vScroll <= p.y &&
           p.y <= rect[3] - vScroll;
}

} // namespace

std::span<int32_t, 4> blockRect(rw::HighlightedArea& area, int32_t window) { return rectOf(area.FillRect, window); }
std::span<int32_t, 4> workingRect(rw::HighlightedArea& area, int32_t window) { return rectOf(area.FrameRect, window); }

std::span<int32_t, 4> extension(rw::HighlightedArea& area, int32_t window)
{
    // The eight values hold two groups of four: window 0 uses elements 0 to 3 and window 1
    // elements 4 to 7. The span is a view into the record and must not outlive it.
    return std::span<int32_t, 4>(area.ProgramValues + 4 * index(window), 4);
}

bool ComputeHighlightedAreaRect(int32_t window, rw::HighlightedArea& area, bool fromEngine, bool withDescriptions)
{
    if (!isDiagramWindow(window)) return false;
    const CellPosition first = fromEngine ? engineFirstCell() : recordFirstCell(area);
    // A rung or column of 0 means there is no block; the record is left exactly as it was.
    if (first.rung == 0 || first.column == 0) return false;

    CellGeometry geometry{GETSCREENZOOMVALUE(window), {}, withDescriptions, 0};
    GETDLLSYMBOLSIZESTRUCTURE(geometry.lines, window);
    // The layout type matters only to the description boxes, so the engine is asked for it only
    // when they are wanted.
    if (withDescriptions) geometry.layoutType = ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(0, 0);
    Bounds bounds;
    for (const CellPosition& cell : boundingCells(area, first)) addCell(bounds, geometry, cell);

    const auto block = blockRect(area, window);
    block[0] = bounds.left;
    block[1] = bounds.top;
    // Right and bottom go one pixel past the bounds: cells reaching from 40 to 100 give a block
    // from 40 to 101.
    block[2] = bounds.right + 1;
    block[3] = bounds.bottom + 1;
    // Drops any earlier widening, so rectangle and extension agree again: working equals block
    // plus extension, side by side.
    std::ranges::copy(block, workingRect(area, window).begin());
    std::ranges::fill(extension(area, window), 0);
    area.RungOffset = 0;
    area.ColumnOffset = 0;
    return true;
}

void ExtendHighlightRectToBounds(int32_t window, rw::HighlightedArea& area, const rw::DRAWINGOBJECT& object)
{
    if (!isDiagramWindow(window)) return;
    const auto block = blockRect(area, window);
    const auto ext = extension(area, window);
    // The extension only grows the block: left and top are 0 or negative, right and bottom 0 or
    // positive. A block {100, 50, 200, 150} with an object from (80, 60) to (230, 140) gives {-20,
    // 0, 30, 0} and a working rectangle {80, 50, 230, 150}. Starting from the block each time
    // keeps repeated calls from adding up.
    ext[0] = std::min(0, std::min(object.X1, object.X2) - block[0]);
    ext[1] = std::min(0, std::min(object.Y1, object.Y2) - block[1]);
    ext[2] = std::max(0, std::max(object.X1, object.X2) - block[2]);
    ext[3] = std::max(0, std::max(object.Y1, object.Y2) - block[3]);
    const auto working = workingRect(area, window);
    for (size_t k = 0; k < 4; ++k) working[k] = block[k] + ext[k];
}

int32_t FirstSelectedObjectOrContainer()
{
    return FINDOBJECTWITHSTATUS(GETDRAWINGOBJECTARRAYPTR(kDiagramObjectSet), GETUBDRAWINGOBJECTS(kDiagramObjectSet), 0,
                                kSelectedOrContainerMask, 0);
}

bool WidenToFirstSelectedObject(int32_t window, rw::HighlightedArea& area)
{
    if (!isDiagramWindow(window)) return false;
    const int32_t n = FirstSelectedObjectOrContainer();
    if (n <= 0) return false;
    // Brings the object's coordinates up to date for this window before they are read; otherwise
    // they could belong to the other window's zoom.
    SETDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window, n);
    rw::DRAWINGOBJECT object{};
    ACCESSDRAWINGOBJECTSTRUCTURE(kGetOperation, kDiagramObjectSet, n, object);
    ExtendHighlightRectToBounds(window, area, object);
    return true;
}

void ExtendHighlightedAreaToObjects(int32_t window)
{
    rw::HighlightedArea& area = highlightedArea();
    // Widening is tried only after the block rectangle was computed, because it would otherwise
    // start from stale values.
    if (ComputeHighlightedAreaRect(window, area, true, true)) WidenToFirstSelectedObject(window, area);
}

void ResetWorkingRects(rw::HighlightedArea& area)
{
    // Undoes the widening for both windows without asking the engine, so the block rectangles must
    // still be valid.
    for (int32_t window = 0; window <= 1; ++window) {
        std::ranges::copy(blockRect(area, window), workingRect(area, window).begin());
        std::ranges::fill(extension(area, window), 0);
    }
    area.RungOffset = 0;
    area.ColumnOffset = 0;
}

int32_t HitTestHighlightedArea(int32_t window, const rw::HighlightedArea& area, gdi::POINT point, int32_t hScroll,
                               int32_t vScroll)
{
    if (!isDiagramWindow(window) || area.Present == 0 || area.HiddenInWindow[index(window)] != 0) return 0;
    // The working rectangle is tested first, so a point inside both is reported as a hit on it.
    // The rectangles are kept without scrolling: a left edge of 100 with hScroll 30 is compared at
    // 70, and points on an edge count as inside.
    if (insideShifted(area.FrameRect[index(window)], point, hScroll, vScroll)) return kHitWorkingRect;
    if (insideShifted(area.FillRect[index(window)], point, hScroll, vScroll)) return kHitBlockRect;
    return 0;
}

} // namespace relaywright
