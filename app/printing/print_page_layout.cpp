/*
 * Turns a cell range, a scale and the border and legend options into a grid of pages, in one of
 * two ways. The individual layout makes one greedy pass across the columns and one down the rungs,
 * asking FitCellsToPage at each step what still fits, and crosses the two lists into a grid. The
 * combined layout counts pages from the scaled diagram size, then asks the engine which cells show
 * through each page's window, starting each scan from pages already filled. FitScaleToOnePage
 * repeats either layout, without storing pages, until at most one page results. A page left
 * without printable length is reported by throwing.
 */
#include "app/printing/print_page_layout.h"

#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace relaywright {

namespace {

// The plane numbers serve as indexes into PagePlanes and as the plane argument of the engine
// calls, and loops run from one to the other, so they must stay 0 and 1.
constexpr int32_t kVertical = 0;
constexpr int32_t kHorizontal = 1;
// These are the option values callers pass in. The page printing code compares the same options
// with plain 1 and 2, so the values must change together.
constexpr int32_t kBorderEntireDiagram = 1;
constexpr int32_t kBorderEachPage = 2;
constexpr int32_t kLegendBottomOfDiagram = 1;
constexpr int32_t kLegendEachPage = 2;

// The cast does not check its input, so rungs and columns have to stay within 32767.
int16_t narrow(int32_t value) { return static_cast<int16_t>(value); }

// Cells follow each other at one pixel less than their size.
int32_t pitch(int32_t size) { return std::max(1, size - 1); }

// The last rung or column a plane reaches from `first` with `room` left after its need.
int16_t reach(int32_t first, int32_t room, int32_t cellSize, int32_t last)
{
    // The first cell is already paid for by the need, so only further cells are counted here. From
    // column 1 with room 250 and cell size 101 the pitch is 100, 250 / 100 gives 2, and the last
    // column is 3 unless the range ends earlier.
    return narrow(std::min(last, first + room / pitch(cellSize)));
}

// --- individual pages ------------------------------------------------------------

// Which way a pass advances: the fields it moves along and the one it holds.
struct PassAxis {
    // Pointers to members let one loop in pass serve both directions; swapping kAcross for kDown
    // changes which fields move and which stay fixed.
    int16_t PageRange::*first;
    int16_t PageRange::*last;
    int16_t PageRange::*heldFirst;
};
constexpr PassAxis kAcross{&PageRange::firstColumn, &PageRange::lastColumn, &PageRange::firstRung};
constexpr PassAxis kDown{&PageRange::firstRung, &PageRange::lastRung, &PageRange::firstColumn};

// Pages along one axis: each starts after the previous page's last cell of
// each plane (where the previous page had any) until neither plane fits.
std::vector<PagePlanes> pass(const CellRange& range, const PassAxis& axis, int32_t start, int32_t held, int32_t width,
                             int32_t height, const CellMetrics& m)
{
    std::vector<PagePlanes> pages;
    // Each plane keeps its own next start, because the two planes can end a page on different
    // cells. The starts live outside the page since FitCellsToPage may overwrite a first rung with
    // 0.
    std::array<int32_t, 2> next{start, start};
    while (true) {
        PagePlanes page;
        for (int32_t plane = kVertical; plane <= kHorizontal; ++plane) {
            page[plane].*axis.heldFirst = narrow(held);
            page[plane].*axis.first = narrow(next[plane]);
        }
        FitCellsToPage(page[kVertical], page[kHorizontal], range.lastRung, range.lastColumn, width, height, m);
        // FitCellsToPage sets a plane's last rung and last column together, so testing the moving
        // field is enough to know that the plane holds nothing.
        if (page[kVertical].*axis.last == -1 && page[kHorizontal].*axis.last == -1) break;
        // A plane that did not fit keeps its start and is tried again on the next page. The loop
        // still ends: a kept page moves at least one plane forward by one cell or more, and a
        // plane past the end of the range fits nothing.
        for (int32_t plane = kVertical; plane <= kHorizontal; ++plane)
            if (page[plane].*axis.last != -1) next[plane] = page[plane].*axis.last + 1;
        pages.push_back(page);
    }
    return pages;
}

// Room across or down in diagram units: the page less what is taken, at the scale.
int32_t room(int32_t pageLength, int32_t taken, float scale)
{
    // For example, a page of 1000 units with 40 taken has room for 960 / 0.5 = 1920 diagram units
    // at scale 0.5.
    return rw::roundHalfEven((pageLength - taken) / double(scale));
}

// --- combined pages ------------------------------------------------------------------

int32_t ceilingOf(double value, int32_t divisor)
{
    // A started page counts as a whole one: 2100 over 1000 gives 3. The divisor must be above 0,
    // which both callers have ensured by throwing first.
    return std::max(0, static_cast<int32_t>(std::ceil(value / divisor)));
}

// The page length left for the diagram, and the diagram length with its border.
struct Lengths {
    int32_t page = 0;
    double diagram = 0;
};

Lengths withBorder(int32_t pageLength, double diagramLength, int32_t border, int32_t margin)
{
    if (border == kBorderEachPage) pageLength -= 2 * margin;
    if (border == kBorderEntireDiagram) diagramLength += 2 * margin;
    // The callers divide by the page length, so a margin that uses it up has to stop the layout
    // here.
    if (pageLength <= 0) throw PrintRunTimeFailure(kNoPrintableArea);
    return {pageLength, diagramLength};
}

// Where a combined page's window looks into the diagram and what it holds.
struct PageWindow {
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    std::array<int32_t, 4> rect{};
};

// The border sides count against the previous grid, the legend against this one.
PageWindow combinedWindow(const LayoutInputs& in, float scale, int32_t border, int32_t legend, int32_t row,
                          int32_t column, int32_t rows, int32_t columns, const CellMetrics& m)
{
    const double s = scale;
    const double b = in.borderMargin;
    const PagePosition at{row == 1, row == in.previousRows, column == 1, column == in.previousColumns,
                          row == rows && column == columns};
    const PageSides sides = combinedPageSides(border, legend, in.borderMargin, in.legendHeight, at);
    const DiagramOrigin origin = combinedPageOrigin(in, scale, border, legend, row, column, m);
    PageWindow w;
    // printPage computes its drawing offset with the same expression. The two must stay in step,
    // or the cells found for a page would no longer be those its drawing position shows.
    w.hScroll = rw::roundHalfEven(m.overlap + origin.x - b / s);
    w.vScroll = rw::roundHalfEven(m.overlap + origin.y - b / s);
    w.rect = {0, 0, rw::roundHalfEven(in.pageWidth / s - sides.left - sides.right),
              rw::roundHalfEven(in.pageHeight / s - sides.top - sides.bottom - sides.legend / s)};
    return w;
}

bool cellCounts(const PageWindow& w, int32_t rung, int32_t column)
{
    // One visible plane is enough, since both planes of a combined page receive the same range.
    return ISCELLVISIBLE(kWindow0, rung, kVertical, column, w.hScroll, w.vScroll, w.rect.data()) != 0 ||
           ISCELLVISIBLE(kWindow0, rung, kHorizontal, column, w.hScroll, w.vScroll, w.rect.data()) != 0;
}

void widenTo(PageRange& range, bool& any, int32_t rung, int32_t column)
{
    // Only the first counted cell sets the starts. Later cells cannot lie before it, because rungs
    // are scanned upward and each rung counts from the same start column without a gap.
    if (!any) {
        range.firstRung = narrow(rung);
        range.firstColumn = narrow(column);
        any = true;
    }
    range.lastRung = std::max(range.lastRung, narrow(rung));
    range.lastColumn = std::max(range.lastColumn, narrow(column));
}

// The cells of one combined page: rung by rung from `rungStart`, each rung
// from `columnStart` to its first cell that does not count; the scan ends
// at a rung whose first cell does not count after a rung that also ended on
// a cell that did not count.
PageRange scanCombinedPage(const PageWindow& w, const CellRange& range, int32_t rungStart, int32_t columnStart)
{
    // A page with no counted cell returns all zeros, not the -1 marks of the individual layout;
    // scanCombinedPages reads a zero as "start from 1".
    PageRange cells{0, 0, 0, 0};
    bool any = false;
    bool previousEndedUncounted = false;
    for (int32_t rung = rungStart; rung <= range.lastRung; ++rung) {
        bool endedUncounted = false;
        for (int32_t column = columnStart; column <= range.lastColumn; ++column) {
            if (cellCounts(w, rung, column)) {
                widenTo(cells, any, rung, column);
                continue;
            }
            // If rung 5 stops at column 4 and rung 6 fails on its first column, the scan ends. If
            // rung 5 ran through to the last column, a failure at the start of rung 6 only ends
            // that rung, and it takes a failure at the start of rung 7 to finish. One uncounted
            // rung at the very top is passed over in the same way.
            if (column == columnStart && previousEndedUncounted) return cells;
            endedUncounted = true;
            break;
        }
        previousEndedUncounted = endedUncounted;
    }
    return cells;
}

PageStartStops scanCombinedPages(const LayoutInputs& in, float scale, int32_t border, int32_t legend, int32_t rows,
                                 int32_t columns, const CellMetrics& m)
{
    PageStartStops pages(rows, columns);
    const int32_t rungStart = in.printRangeMode == 1 ? in.specificRungFrom : 1;
    const int32_t columnStart = in.printRangeMode == 1 ? in.specificColumnFrom : 1;
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t column = 1; column <= columns; ++column) {
            // A scan starts on the last rung or column of the neighboring page, not one after it,
            // because a cell cut by the page edge belongs to both pages. The row by row order
            // matters: the first page of the row above and the pages to the left in row 1 must
            // already be filled.
            const int32_t fromRung = row == 1 ? rungStart : pages.at(row - 1, 1)[kVertical].lastRung;
            const int32_t fromColumn = column == 1 ? columnStart : pages.at(1, column - 1)[kVertical].lastColumn;
            const PageWindow w = combinedWindow(in, scale, border, legend, row, column, rows, columns, m);
            const PageRange cells =
                scanCombinedPage(w, in.range, fromRung == 0 ? 1 : fromRung, fromColumn == 0 ? 1 : fromColumn);
            pages.at(row, column) = {cells, cells};
        }
    }
    return pages;
}

} // namespace

PrintRunTimeFailure::PrintRunTimeFailure(int32_t number)
    : std::runtime_error("print run-time error " + std::to_string(number)), number_(number)
{
}

int32_t printRunTimeErrorNumber(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const PrintRunTimeFailure*>(&error)) return failure->number();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kPrintOutOfMemory;
    // Other exceptions end here too, such as the std::out_of_range that PageStartStops::at can
    // raise.
    return kPrintFailure;
}

PageStartStops::PageStartStops(int32_t rows, int32_t columns)
    : rows_(std::max(0, rows)), columns_(std::max(0, columns)),
      pages_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_))
{
}

PagePlanes& PageStartStops::at(int32_t row, int32_t column)
{
    // Pages lie row after row: with 3 columns, row 2, column 1 is index 3. Only this flat index is
    // checked against the end, so callers must keep the column within 1 to columns().
    return pages_.at(static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(column - 1));
}

const PagePlanes& PageStartStops::at(int32_t row, int32_t column) const
{
    return pages_.at(static_cast<size_t>(row - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(column - 1));
}

CellMetrics engineCellMetrics()
{
    CellMetrics m;
    m.upperHeight = GETHORIZONTALCELLUPPERHEIGHT(kWindow0);
    m.lowerHeight = GETHORIZONTALCELLLOWERHEIGHT(kWindow0);
    m.leftWidth = GETVERTICALCELLLEFTWIDTH(kWindow0);
    m.rightWidth = GETVERTICALCELLRIGHTWIDTH(kWindow0);
    m.cellWidth = GETDISPLAYCELLSIZEX(kWindow0);
    m.cellHeight = GETDISPLAYCELLSIZEY(kWindow0);
    m.overlap = GETDISPLAYOVERLAPSIZE(kWindow0);
    return m;
}

void FitCellsToPage(PageRange& vertical, PageRange& horizontal, int32_t lastRung, int32_t lastColumn, int32_t width,
                    int32_t height, const CellMetrics& m)
{
    PageRange& p = vertical;
    PageRange& q = horizontal;
    // Both planes start out as "nothing fits", so every early return below leaves a valid answer.
    p.lastRung = p.lastColumn = q.lastRung = q.lastColumn = -1;
    if ((lastRung < p.firstRung && lastRung < q.firstRung) ||
        (lastColumn < p.firstColumn && lastColumn < q.firstColumn))
        return;

    const bool sameColumn = p.firstColumn == q.firstColumn;
    const bool sameRung = p.firstRung == q.firstRung;
    if (q.firstRung >= 1 && q.firstRung <= lastRung && q.firstColumn <= lastColumn) {
        // When both planes start at the same column, the page must also hold the left part of the
        // vertical cell. With left width 20, cell width 100 and page width 320 the need is 120,
        // leaving 200; at pitch 99 two more columns fit, so a start at column 1 ends at 3.
        const int32_t widthNeed = sameColumn ? m.leftWidth + m.cellWidth : m.cellWidth;
        const int32_t heightNeed = sameRung ? m.lowerHeight + m.cellHeight : m.upperHeight + m.lowerHeight + 1;
        if (height >= heightNeed && width >= widthNeed) {
            q.lastRung = reach(q.firstRung, height - heightNeed, m.cellHeight, lastRung);
            q.lastColumn = reach(q.firstColumn, width - widthNeed, m.cellWidth, lastColumn);
        }
    }

    // A first rung outside the range becomes 0 in the caller's range, marking a vertical plane
    // without a rung. The horizontal plane was worked out above and is not affected.
    if (p.firstRung < 1 || p.firstRung > lastRung) p.firstRung = 0;
    if (p.firstRung == 0 || p.firstColumn > lastColumn) return;
    // If the horizontal plane starts on an earlier rung, the height above that rung's line has to
    // fit as well.
    const int32_t heightNeed = m.cellHeight + (q.firstRung < p.firstRung ? m.upperHeight : 0);
    const int32_t widthNeed =
        q.firstColumn < p.firstColumn ? m.rightWidth + m.cellWidth : m.leftWidth + m.rightWidth + 1;
    if (height >= heightNeed && width >= widthNeed) {
        p.lastRung = reach(p.firstRung, height - heightNeed, m.cellHeight, lastRung);
        p.lastColumn = reach(p.firstColumn, width - widthNeed, m.cellWidth, lastColumn);
    }
}

PageLayout SetIndividualPageStartStops(const LayoutInputs& in, float scale, int32_t border, int32_t legend, bool store,
                                       const CellMetrics& m)
{
    PageLayout layout;
    const int32_t borders = border == kBorderEachPage ? 2 * in.borderMargin : 0;
    // The passes are independent. This one holds the first rung and gives up only the borders from
    // the width; the one below holds the first column and gives up borders and legend from the
    // height. Either pass coming back empty means no page can be made.
    const std::vector<PagePlanes> across = pass(in.range, kAcross, in.range.firstColumn, in.range.firstRung,
                                                room(in.pageWidth, borders, scale), room(in.pageHeight, 0, scale), m);
    if (across.empty()) {
        layout.error = kLayoutNoRoom;
        return layout;
    }
    const int32_t legendTaken = legend == kLegendEachPage ? in.legendHeight : 0;
    const std::vector<PagePlanes> down =
        pass(in.range, kDown, in.range.firstRung, in.range.firstColumn, room(in.pageWidth, 0, scale),
             room(in.pageHeight, legendTaken + borders, scale), m);
    if (down.empty()) {
        layout.error = kLayoutNoRoom;
        return layout;
    }
    layout.rows = static_cast<int32_t>(down.size());
    layout.columns = static_cast<int32_t>(across.size());
    // Callers that only need the grid size, such as the search for a fitting scale, stop before
    // the table is built.
    if (!store) return layout;
    layout.startStops = PageStartStops(layout.rows, layout.columns);
    for (int32_t row = 1; row <= layout.rows; ++row) {
        for (int32_t column = 1; column <= layout.columns; ++column) {
            PagePlanes& page = layout.startStops.at(row, column);
            for (int32_t plane = kVertical; plane <= kHorizontal; ++plane) {
                const PageRange& rungs = down[static_cast<size_t>(row - 1)][plane];
                const PageRange& columns = across[static_cast<size_t>(column - 1)][plane];
                // Rungs come from the page's row and columns from its page column, plane by plane,
                // so 3 pages down and 2 across make 6 pages from 5 fitted ones.
                page[plane] = {rungs.firstRung, rungs.lastRung, columns.firstColumn, columns.lastColumn};
            }
        }
    }
    return layout;
}

int32_t CountCombinedPageColumns(const LayoutInputs& in, float scale, int32_t border)
{
    const double width = GETDIAGRAMTOTALSIZEX(1.0f, in.range.lastColumn - in.range.firstColumn + 1, kVertical);
    const Lengths l = withBorder(in.pageWidth, width, border, in.borderMargin);
    return ceilingOf(rw::roundHalfEven(l.diagram * scale), l.page);
}

int32_t CountCombinedPageRows(const LayoutInputs& in, float scale, int32_t border, int32_t legend)
{
    const double height =
        std::max(1, GETDIAGRAMTOTALSIZEY(1.0f, in.range.lastRung - in.range.firstRung + 1, kHorizontal));
    Lengths l = withBorder(in.pageHeight, height, border, in.borderMargin);
    const int32_t scaled = rw::roundHalfEven(l.diagram * scale);
    if (legend == kLegendEachPage) {
        l.page -= in.legendHeight;
        // The legend can use up what the border left, so the length is checked again before it
        // becomes a divisor.
        if (l.page <= 0) throw PrintRunTimeFailure(kNoPrintableArea);
    }
    int32_t rows = ceilingOf(scaled, l.page);
    if (legend == kLegendBottomOfDiagram && l.page - scaled % l.page < in.legendHeight) ++rows;
    return rows;
}

PageLayout SetCombinedPageStartStops(const LayoutInputs& in, float scale, int32_t border, int32_t legend, bool store,
                                     const CellMetrics& m)
{
    PageLayout layout;
    layout.columns = CountCombinedPageColumns(in, scale, border);
    layout.rows = CountCombinedPageRows(in, scale, border, legend);
    // Counting comes first because the scan needs the final grid size to know which page is last
    // and carries a bottom legend.
    if (store) layout.startStops = scanCombinedPages(in, scale, border, legend, layout.rows, layout.columns, m);
    return layout;
}

PageLayout IndividualLayoutDroppingLegend(const LayoutInputs& in, float scale, int32_t border, int32_t& legend,
                                          bool store, const CellMetrics& m)
{
    PageLayout layout = SetIndividualPageStartStops(in, scale, border, legend, store, m);
    if (layout.error == kLayoutNoRoom && legend != 0) {
        // The caller's option is cleared even when the second try finds no room either, so the
        // error alone tells whether the layout worked.
        legend = 0;
        layout = SetIndividualPageStartStops(in, scale, border, legend, store, m);
    }
    return layout;
}

float FitScaleToOnePage(const LayoutInputs& in, int32_t pageUsage, int32_t border, int32_t legend, const CellMetrics& m)
{
    constexpr int32_t kSmallestHundredths = 5;
    for (int32_t hundredths = 100; hundredths >= 1; --hundredths) {
        const float scale = static_cast<float>(hundredths) / 100.0f;
        // Each scale starts from the requested legend again; a legend dropped at one scale neither
        // carries over to the next nor reaches the caller.
        int32_t legendTried = legend;
        const PageLayout layout = pageUsage == 1
                                      ? SetCombinedPageStartStops(in, scale, border, legend, false, m)
                                      : IndividualLayoutDroppingLegend(in, scale, border, legendTried, false, m);
        // A layout without room has 0 rows and 0 columns and also ends the search. Scales below
        // 0.05 are still tried but never returned: a first fit at 0.03 gives 0.05.
        if (layout.rows <= 1 && layout.columns <= 1) return std::max(hundredths, kSmallestHundredths) / 100.0f;
    }
    return kSmallestHundredths / 100.0f;
}

PageSides combinedPageSides(int32_t border, int32_t legend, int32_t borderMargin, int32_t legendHeight,
                            const PagePosition& at)
{
    PageSides sides;
    const bool every = border == kBorderEachPage;
    const bool outer = border == kBorderEntireDiagram;
    // With the entire-diagram border and two page columns, the left page keeps only its left
    // margin free and the right page only its right one; a single page keeps all four sides.
    if (every || (outer && at.firstColumn)) sides.left = borderMargin;
    if (every || (outer && at.lastColumn)) sides.right = borderMargin;
    if (every || (outer && at.firstRow)) sides.top = borderMargin;
    if (every || (outer && at.lastRow)) sides.bottom = borderMargin;
    if (legendOnCombinedPage(legend, at)) sides.legend = legendHeight;
    return sides;
}

bool legendOnCombinedPage(int32_t legend, const PagePosition& at)
{
    return legend == kLegendEachPage || (legend == kLegendBottomOfDiagram && at.lastPage);
}

DiagramOrigin combinedPageOrigin(const LayoutInputs& in, float scale, int32_t border, int32_t legend, int32_t row,
                                 int32_t column, const CellMetrics& m)
{
    const double s = scale;
    DiagramOrigin o;
    // Only this base is rounded; the deductions below can leave fractions, so callers round the
    // final sum. At page width 1000, scale 0.5, page column 3 and first diagram column 1 it is
    // 2000 / 0.5 = 4000, and an each-page border margin of 10 takes off 2 x 20 / 0.5 = 80, giving
    // 3920.
    o.x = rw::roundHalfEven(in.pageWidth * (column - 1) / s + m.cellWidth * double(in.range.firstColumn - 1));
    o.y = rw::roundHalfEven(in.pageHeight * (row - 1) / s + m.cellHeight * double(in.range.firstRung - 1));
    if (border == kBorderEachPage) {
        o.x -= (column - 1) * 2.0 * in.borderMargin / s;
        o.y -= (row - 1) * 2.0 * in.borderMargin / s;
    }
    if (legend == kLegendEachPage) o.y -= (row - 1) * double(in.legendHeight) / s;
    return o;
}

// Numbers run along a row first: with 3 columns, row 2, column 1 is page 4.
int32_t pageNumber(int32_t row, int32_t column, int32_t columns) { return (row - 1) * columns + column; }

std::string pageText(int32_t row, int32_t column, int32_t rows, int32_t columns)
{
    return "Page " + std::to_string(pageNumber(row, column, columns)) + " of " + std::to_string(rows * columns);
}

} // namespace relaywright
