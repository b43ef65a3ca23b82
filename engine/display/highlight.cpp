/*
 * Marks the ladder cells under a dragged rectangle, measures the marked block and draws the rubber
 * band and the block's marker. The highlight value stored in each cell is the state that ties
 * these steps together: the rubber-band scan sets it, the measuring functions read it back and the
 * reset clears it. The overlay values are separate, kept in file-level variables that setters
 * write and accessors hand out. The set-up function clears those variables and installs the two
 * marker painters, so it has to run before overlay values are set. Rectangles are held without
 * scrolling, and the scroll offsets are subtracted only when drawing.
 */
#include "engine/display/highlight.h"

#include "engine/display/display_frame.h"
#include "engine/display/symbol_box.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rw16 {
namespace {

// One set of values serves all windows. The accessors return the first two by reference, so a
// caller that keeps the reference sees later changes made by the setters.
ConnectingLineHighlight lineHighlight;
AssignmentModeValues modeValues;
std::array<HighlightGroupEntry, kHighlightGroupEntries> groupEntries{};
ObjectOutlineDrawer outlineDrawer;

constexpr int32_t kRubberBandColourWord = 21;
constexpr int32_t kRectangleTool = 3;
constexpr int32_t kMostDragPixels = 2000;
constexpr double kCornerAtZoom1 = 70.0;
// Each point takes two values, so the array handed to an outline drawer has 2 * 10 = 20 entries.
constexpr int32_t kOutlinePoints = 10;
constexpr int32_t kFrameWidth = 3;
constexpr CellField kSelectionGroupField{rw::LadIndexOffset::SelectionGroup, 2};

// Class types and the class that ISCELLHIGHLIGHTED and the assignment-mode
// parent test name.
constexpr int32_t kParentClassTypeA = 14;
constexpr int32_t kParentClassTypeB = 19;
constexpr int32_t kSwitchClassType = 2;
constexpr int32_t kCommonPointClassType = 5;
constexpr int32_t kBreakerClassType = 16;
constexpr int32_t kBreakerClass = 69;

// Offsets of the marker rectangles in the HighlightedArea values.
constexpr size_t kFillRectValue = 12;
// The 8 values between the two offsets hold one fill rectangle of four values for window 0 and one
// for window 1, so the frame rectangles begin at 12 + 2 * 4 = 20.
constexpr size_t kFrameRectValue = 20;
constexpr size_t kRectValues = 4;

// Accepts any nonzero highlight value, while isHighlighted below accepts 1 alone. Run lengths use
// this wider test; the search for the block's start and its row count use the narrow one. A cell
// that does not exist counts as unmarked in both.
bool isMarked(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    return cell && cellValue(*cell, cellfield::kHighlight) != 0;
}

bool isHighlighted(int32_t rung, int32_t plane, int32_t column)
{
    const PackedCell* cell = ladderCell(rung, plane, column);
    return cell && cellValue(*cell, cellfield::kHighlight) == 1;
}

// Marked cells of a row from a column on, up to the first unmarked one.
int32_t markedRun(int32_t rung, int32_t plane, int32_t column, int32_t lastColumn)
{
    // The result is 0 when the first cell is unmarked or the start lies past lastColumn, which the
    // callers take as a plane with no cells in the block.
    int32_t count = 0;
    while (column + count <= lastColumn && isMarked(rung, plane, column + count)) ++count;
    return count;
}

gdi::RECT orderedCorners(const int32_t* p1, const int32_t* p2)
{
    // A drag can go up or to the left, so the corners need ordering. The ordering works on copies,
    // which leaves the caller's corners in the direction of the drag.
    int32_t x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], work1 = 0, work2 = 0;
    SETBOXXYORDER(x1, y1, x2, y2, work1, work2);
    return {x1, y1, x2, y2};
}

// Calls `visit` for every cell whose symbol box overlaps the rectangle of the
// two corners (unscrolled pixels of the window); returns how many there were.
// The scan starts under the rectangle's top-left corner, leaves a row at the
// first box right of or above the rectangle and ends at the first box below.
template <class Visit> int32_t scanRubberBand(int32_t window, const int32_t* p1, const int32_t* p2, Visit visit)
{
    const rw::DisplayRecord* display = displayRecord(window);
    // The cell sizes are divisors below, so a display record without positive sizes gives a count
    // of 0.
    if (!display || !p1 || !p2 || display->CellSizeX <= 0 || display->CellSizeY <= 0) return 0;
    const gdi::RECT band = orderedCorners(p1, p2);
    const float zoom = zoomFactor(window);
    const DiagramExtent extent = scanExtent();
    // Truncating division estimates the first rung, and the lower bound of 1 matches the numbering
    // of rungs and columns. With a cell height of 100, a band top of 250 starts the scan at rung 2
    // and a band top of 40 at rung 1.
    const int32_t firstRung = std::max(band.top / display->CellSizeY, 1);
    const int32_t firstColumn = std::max(band.left / display->CellSizeX, 1);
    int32_t count = 0;
    for (int32_t r = firstRung; r <= extent.rungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = firstColumn; c <= extent.columns; ++c) {
                const PixelBox b = symbolBox(zoom, r, p, c, 0, 0);
                // Leaving the whole scan here relies on boxes lying no higher as the scan goes on:
                // rung by rung, and plane 0 before plane 1 within a rung. A different loop order
                // would lose cells.
                if (band.bottom < b.top) return count;
                if (b.bottom < band.top || band.right < b.left) break;
                const gdi::RECT box{b.left, b.top, b.right, b.bottom};
                gdi::RECT overlap{};
                // The tests above only cut the scan short. This one decides whether the cell
                // counts, and it passes over boxes left of the band, which the estimated first
                // column can let in.
                if (gdi::IntersectRect(&overlap, &band, &box)) {
                    visit(r, p, c);
                    ++count;
                }
            }
    return count;
}

// R2_NOT inverts the pixels already there, so drawing the same rectangle a second time with the
// same scroll offsets restores the picture. The previous drawing mode is put back at the end,
// since later drawing on the same device context would otherwise invert too.
void invertRectangle(int32_t dc, const int32_t* rect, int32_t hScroll, int32_t vScroll, bool filled)
{
    const int previous = gdi::SetROP2(dc, gdi::R2_NOT);
    const int32_t left = rect[0] - hScroll, top = rect[1] - vScroll;
    const int32_t right = rect[2] - hScroll, bottom = rect[3] - vScroll;
    if (filled)
        RECTANGLEFILLABS(dc, left, top, right, bottom, 0, 0, gdi::PS_SOLID, 1, 0);
    else
        RECTANGLEABS(dc, left, top, right, bottom, 0, gdi::PS_SOLID, kFrameWidth, 0);
    gdi::SetROP2(dc, previous);
}

// Guards markerRect, which does no range check of its own and would read outside the window's
// rectangle for another index.
bool isDiagramWindow(int32_t window) { return window >= 0 && window <= kLastDiagramWindow; }

// The marker rectangle of a window within the HighlightedArea values as the
// full repaint hands them on (38 int32).
const int32_t* markerRect(const int32_t* values, size_t firstValue, int32_t window)
{
    // For window 1 the fill rectangle starts at value 12 + 1 * 4 = 16 and the frame rectangle at
    // 20 + 1 * 4 = 24.
    return values + firstValue + static_cast<size_t>(window) * kRectValues;
}

// Keeps a dragged coordinate within 2000 pixels of its start on either side: from 100, a target of
// 2500 becomes 2100 and a target of -3000 becomes -1900.
int32_t clampedDrag(int32_t from, int32_t to)
{
    return std::clamp(to, from - kMostDragPixels, from + kMostDragPixels);
}

// Stands in while no outline drawer is installed. It has the drawer's parameter list but ignores
// type, corner size and zoom, and uses just the first two of the ten points.
void drawCornerRectangle(int32_t dc, int32_t, int32_t style, int32_t width, int32_t, int32_t colour,
                         const int32_t* points, float)
{
    RECTANGLEABS(dc, points[0], points[1], points[2], points[3], colour, style, width, 1);
}

} // namespace

const ConnectingLineHighlight& connectingLineHighlight() { return lineHighlight; }
const AssignmentModeValues& assignmentModeValues() { return modeValues; }

HighlightGroupEntry highlightGroupEntry(int32_t entry)
{
    return entry >= 0 && entry < kHighlightGroupEntries ? groupEntries[static_cast<size_t>(entry)]
                                                         : HighlightGroupEntry{};
}

// Passing an empty function removes the installed drawer, and DRAWRUBBERBAND then falls back to
// the plain rectangle.
void setObjectOutlineDrawer(ObjectOutlineDrawer drawer) { outlineDrawer = std::move(drawer); }

// The outline drawer is not reset here, so it may be installed before or after this call. The
// painters draw on the device context of the pass, unlike the DRAWCELLHIGHLIGHT functions, which
// fetch the window's back buffer themselves.
void setUpHighlightOverlays()
{
    lineHighlight = {};
    modeValues = {};
    groupEntries = {};
    setLayerPainter(DisplayLayer::HighlightFill, [](const DisplayPass& pass) {
        if (pass.highlightedArea && isDiagramWindow(pass.window))
            invertRectangle(pass.dc, markerRect(pass.highlightedArea, kFillRectValue, pass.window), pass.hScroll,
                            pass.vScroll, true);
    });
    setLayerPainter(DisplayLayer::HighlightFrame, [](const DisplayPass& pass) {
        if (pass.highlightedArea && isDiagramWindow(pass.window))
            invertRectangle(pass.dc, markerRect(pass.highlightedArea, kFrameRectValue, pass.window), pass.hScroll,
                            pass.vScroll, false);
    });
}

} // namespace rw16

using namespace rw16;

// --- marking and measuring ------------------------------------------------------

int32_t SETCELLSINRUBBERBAND(int32_t window, rw::HighlightedArea& area, const int32_t* corner1,
                             const int32_t* corner2)
{
    // Cells are only ever added to the marked ones here. A selection that must not include earlier
    // marks needs RESETALLHIGHLIGHTEDCELLS first.
    const int32_t count = scanRubberBand(window, corner1, corner2, [](int32_t r, int32_t p, int32_t c) {
        setCellValue(*ladderCell(r, p, c), cellfield::kHighlight, 1);
    });
    // When the band touches no cell the area keeps its earlier values, Present included.
    if (count != 0) {
        area.Present = 1;
        area.HiddenInWindow[0] = 0;
        area.HiddenInWindow[1] = 0;
        area.FillRect[0][0] = 0;
    }
    return count;
}

// Runs the same scan with a visitor that does nothing, so the count equals what
// SETCELLSINRUBBERBAND would return for these corners, without changing a cell.
int32_t GETTOTALCELLSINRUBBERBAND(int32_t window, const int32_t* corner1, const int32_t* corner2)
{
    return scanRubberBand(window, corner1, corner2, [](int32_t, int32_t, int32_t) {});
}

// The first highlighted cell in rung, plane, column order. The table keeps
// the rungs of one plane and column next to each other, so the scan walks
// down each column (in memory order) and stops each walk at the best rung
// found so far.
void GETHIGHLIGHTEDAREAUPPERLEFT(int32_t group, int32_t& rung, int32_t& plane, int32_t& column)
{
    const DiagramExtent extent = scanExtent();
    // The best rung starts one past the last, so the first match on any rung beats it. A best
    // column of 0 means nothing was found, as columns count from 1.
    int32_t bestRung = extent.rungs + 1, bestPlane = 0, bestColumn = 0;
    for (int32_t c = 1; c <= extent.columns; ++c)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t r = 1; r <= std::min(bestRung, extent.rungs); ++r) {
                const PackedCell& cell = *ladderCell(r, p, c);
                if (cellValue(cell, cellfield::kHighlight) != 1) continue;
                // Group 0 accepts highlighted cells of every group.
                if (group != 0 && cellValue(cell, kSelectionGroupField) != group) continue;
                // A later column wins only on an earlier rung, or the same rung's
                // vertical plane over a horizontal cell found before.
                if (r < bestRung || p < bestPlane) {
                    // The loop bound keeps r from exceeding bestRung, so the plane test matters
                    // only on an equal rung. After a match at rung 5, plane 1, column 2, a cell at
                    // rung 5, plane 0, column 3 replaces it; one at rung 5, plane 1, column 3 does
                    // not.
                    bestRung = r;
                    bestPlane = p;
                    bestColumn = c;
                }
                break;
            }
    // With no match the three outputs stay as the caller set them, which is why
    // GETHIGHLIGHTEDAREASIZE presets them to 0 and tests the rung.
    if (bestColumn == 0) return;
    rung = bestRung;
    plane = bestPlane;
    column = bestColumn;
}

// Measures from the upper-left cell along its first row in each plane and down the rungs. The
// fields are zeroed first, so an area without highlighted cells reads as all zeros; Present is
// left alone.
void GETHIGHLIGHTEDAREASIZE(int32_t group, rw::HighlightedArea& area)
{
    area.FirstRung = area.FirstColumn = area.FirstPlane = area.ColumnShift = 0;
    area.ColumnsSpanned = area.RungsSpanned = area.Plane0Cells = area.Plane1Cells = area.Rows = 0;
    int32_t R = 0, P = 0, C = 0;
    GETHIGHLIGHTEDAREAUPPERLEFT(group, R, P, C);
    if (R == 0) return;
    const DiagramExtent extent = scanExtent();
    const int32_t N = extent.rungs, M = extent.columns;
    int32_t shift = 0, cells0 = 0, cells1 = 0, rows = 0;
    if (P == 0) {
        // Within a rung the plane 0 row comes before the plane 1 row, which may begin one column
        // further left. If plane 0 starts at column 3 and the plane 1 cell at column 2 is
        // highlighted, the shift is 1.
        shift = C > 1 && isHighlighted(R, 1, C - 1) ? 1 : 0;
        cells0 = markedRun(R, 0, C, M);
        cells1 = markedRun(R, 1, C - shift, M);
        // Each rung adds one row per plane, and the first rung with neither ends the block.
        // Highlighted rows in planes 0 and 1 of rung 5 and plane 0 of rung 6 give 2 + 1 = 3 rows.
        for (int32_t r = R; r <= N; ++r) {
            const int32_t d = (isHighlighted(r, 0, C) ? 1 : 0) + (cells1 > 0 && isHighlighted(r, 1, C - shift) ? 1 : 0);
            if (d == 0) break;
            rows += d;
        }
    } else {
        cells1 = markedRun(R, 1, C, M);
        // A block that begins in plane 1 continues with plane 0 of the next rung, whose row may
        // start in the same column or one to the right. The same column is preferred when both
        // cells are highlighted.
        if (R < N && (isHighlighted(R + 1, 0, C) || (C < M && isHighlighted(R + 1, 0, C + 1)))) {
            shift = isHighlighted(R + 1, 0, C) ? 0 : 1;
            cells0 = markedRun(R + 1, 0, C + shift, M);
        }
        // Pairs plane 1 of a rung with plane 0 of the next, the order in which the rows follow
        // each other here. Rows in plane 1 of rung 5 and both planes of rung 6 count 2 at r = 5
        // and 1 at r = 6.
        for (int32_t r = R; r <= N; ++r) {
            const int32_t d = (isHighlighted(r, 1, C) ? 1 : 0) + (r < N && isHighlighted(r + 1, 0, C + shift) ? 1 : 0);
            if (d == 0) break;
            rows += d;
        }
    }
    area.FirstRung = R;
    area.FirstPlane = P;
    // The shift points left for a block starting in plane 0 and right for one starting in plane 1,
    // so only the first case moves the leftmost column.
    area.FirstColumn = P == 0 ? C - shift : C;
    area.ColumnShift = shift;
    area.Plane0Cells = cells0;
    area.Plane1Cells = cells1;
    area.Rows = rows;
    if (P == 0) {
        // With both planes present, 3 rows starting in plane 0 cover (3 + 1) / 2 = 2 rungs. With
        // one plane each row is a rung of its own.
        area.RungsSpanned = cells1 == 0 ? rows : (rows + 1) / 2;
        area.ColumnsSpanned = shift + cells0;
    } else {
        area.RungsSpanned = cells0 == 0 ? rows : rows / 2 + 1;
        // Adds a column when the plane 0 row ends further right than the plane 1 row. Plane 1 in
        // columns 2 to 3 and plane 0 in columns 3 to 4 have equal counts and shift 1, so the block
        // spans 2 + 1 = 3 columns.
        const bool widen = (shift == 1 && cells1 == cells0) || (shift == 0 && cells1 < cells0);
        area.ColumnsSpanned = cells1 + (widen ? 1 : 0);
    }
}

void RESETALLHIGHLIGHTEDCELLS(int32_t& present)
{
    const DiagramExtent extent = scanExtent();
    forEachCellInTableOrder(1, extent.rungs, 1, extent.columns, [](CellAddress, PackedCell& cell) {
        setCellValue(cell, cellfield::kHighlight, 0);
        // Masks out the buffer flag alone, so the other bits of both line bytes survive the reset.
        cell[rw::LadIndexOffset::LTLine] &= static_cast<uint8_t>(~rw::LineByte::BufferFlag);
        cell[rw::LadIndexOffset::RBLine] &= static_cast<uint8_t>(~rw::LineByte::BufferFlag);
    });
    present = 0;
}

// Each cell is given as rung, plane, column. The result is at the window's zoom without scrolling,
// and a null pointer among the arguments leaves the outputs untouched.
void GETCELLSBOUNDINGRECT(int32_t window, const int32_t* cell1, const int32_t* cell2, const int32_t* cell3,
                          const int32_t* cell4, int32_t* topLeft, int32_t* bottomRight)
{
    if (!cell1 || !cell2 || !cell3 || !cell4 || !topLeft || !bottomRight) return;
    const float zoom = zoomFactor(window);
    const int32_t* cells[4] = {cell1, cell2, cell3, cell4};
    const PixelBox first = symbolBox(zoom, cell1[0], cell1[1], cell1[2], 0, 0);
    int32_t left = first.left, top = first.top, right = first.left, bottom = first.top;
    for (const int32_t* cell : cells) {
        const PixelBox b = symbolBox(zoom, cell[0], cell[1], cell[2], 0, 0);
        // Both edges go into the minimum and the maximum, so a box whose edges come in reverse
        // order is still enclosed.
        left = std::min({left, b.left, b.right});
        top = std::min({top, b.top, b.bottom});
        right = std::max({right, b.left, b.right});
        bottom = std::max({bottom, b.top, b.bottom});
    }
    topLeft[0] = left;
    topLeft[1] = top;
    bottomRight[0] = right;
    bottomRight[1] = bottom;
}

// --- drawing ------------------------------------------------------------------------

void DRAWRUBBERBAND(int32_t dc, int32_t type, int32_t style, int32_t width, const int32_t* corner1,
                    int32_t* corner2, float zoom)
{
    if (!corner1 || !corner2) return;
    if (type == 0) {
        RECTANGLEABS(dc, corner1[0], corner1[1], corner2[0], corner2[1], 0, style, width, 0);
        return;
    }
    // The limited corner is written back to the caller's corner2, so the caller goes on with the
    // corner that was drawn. The rectangle tool and type 0 are not limited.
    if (type != kRectangleTool) {
        corner2[0] = clampedDrag(corner1[0], corner2[0]);
        corner2[1] = clampedDrag(corner1[1], corner2[1]);
    }
    int32_t points[2 * kOutlinePoints];
    // An x of -1 marks a point as unused, so a drawer can tell that only the first two are set.
    std::fill(std::begin(points), std::end(points), -1);
    points[0] = corner1[0];
    points[1] = corner1[1];
    points[2] = corner2[0];
    points[3] = corner2[1];
    // The corner size is scaled here and the drawer then receives a zoom of 1.0. At zoom 0.75 the
    // product is 52.5, which rounds to the even 52.
    const int32_t corner = rw::roundHalfEven(static_cast<double>(zoom) * kCornerAtZoom1);
    const int32_t colour = schemeWord(kScreenScheme, kRubberBandColourWord);
    if (outlineDrawer)
        outlineDrawer(dc, type, style, width, corner, colour, points, 1.0f);
    else
        drawCornerRectangle(dc, type, style, width, corner, colour, points, 1.0f);
}

// Draws nothing when the window has no back buffer. As the drawing inverts, a second call with the
// same area and scroll offsets takes the marker away again.
void DRAWCELLHIGHLIGHTRECTANGLE(int32_t window, const rw::HighlightedArea& area, int32_t hScroll, int32_t vScroll)
{
    if (const BackBuffer* buffer = backBuffer(window))
        invertRectangle(buffer->dc, area.FillRect[window], hScroll, vScroll, true);
}

void DRAWCELLHIGHLIGHTFRAME(int32_t window, const rw::HighlightedArea& area, int32_t hScroll, int32_t vScroll)
{
    if (const BackBuffer* buffer = backBuffer(window))
        invertRectangle(buffer->dc, area.FrameRect[window], hScroll, vScroll, false);
}

// --- overlay values ------------------------------------------------------------------

void SETHIGHLIGHTCONNECTINGLINEVALUES(int32_t mode, int32_t erase, int32_t rung, int32_t column, int32_t plane,
                                      int32_t first, int32_t spare1, int32_t last, int32_t spare2)
{
    if (mode < 0) {
        lineHighlight = {};
        return;
    }
    // A mode of 0 or more is stored as 0 or 1, so -1 remains the mark of the cleared state.
    lineHighlight = {mode != 0 ? 1 : 0, erase != 0 ? 1 : 0, rung, column, plane, first, spare1, last, spare2};
}

void SETASSIGNMENTMODEVALUES(const int32_t* values)
{
    // The array follows the order of the struct's fields, with column at index 4 and plane at 5. A
    // null pointer keeps the current values.
    if (values) modeValues = {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// Class type 16 counts only together with symbol class 69. The types listed here answer -1 and the
// rest get the answer of ISALOADCLASS, so test the result against 0 rather than 1.
int32_t ISASSIGNMENTMODEVALIDPARENT(int32_t classType, int32_t symbolClass)
{
    if (classType == kParentClassTypeB || classType == kParentClassTypeA || classType == kSwitchClassType || classType == kCommonPointClassType ||
        (classType == kBreakerClassType && symbolClass == kBreakerClass))
        return -1;
    return ISALOADCLASS(classType);
}

// The number is narrowed to 16 bits, and an entry outside 0 to 2 is ignored.
void SETGLBHIGHLIGHTGROUPPTR(int32_t entry, int32_t number)
{
    if (entry >= 0 && entry < kHighlightGroupEntries)
        groupEntries[static_cast<size_t>(entry)].number = static_cast<int16_t>(number);
}

int32_t GETGLBHIGHLIGHTGROUPPTR(int32_t entry) { return highlightGroupEntry(entry).number; }

void SETGLBHIGHLIGHTGROUPTYPES(int32_t entry, int32_t kind)
{
    if (entry >= 0 && entry < kHighlightGroupEntries)
        groupEntries[static_cast<size_t>(entry)].kind = static_cast<uint8_t>(kind);
}

int32_t GETGLBHIGHLIGHTGROUPTYPES(int32_t entry) { return highlightGroupEntry(entry).kind; }

// Signs are ignored, so number -12 matches link 12. The kind then restricts the match to its
// class; kind 0, an unused entry, never highlights even when both numbers are 0.
int32_t ISCELLHIGHLIGHTED(int32_t number, int32_t kind, int32_t link, int32_t classType, int32_t symbolClass)
{
    if (std::abs(number) != std::abs(link)) return 0;
    switch (kind) {
    case 1: return classType != kCommonPointClassType ? 1 : 0;
    case 2: return classType == kCommonPointClassType ? 1 : 0;
    case 3: return classType == kSwitchClassType ? 1 : 0;
    case 4: return classType == kBreakerClassType && symbolClass == kBreakerClass ? 1 : 0;
    default: return 0;
    }
}
