#pragma once
// The page layout of the diagram print: the effective print range cut into a
// grid of pages at a print scale, for each page and plane the rungs and
// columns it shows.
//
// Units: page units are the printer's printable area in screen pixels (1/96
// inch); diagram units are pixels of the diagram at zoom 1 on diagram window
// 0. A page holds page width / scale diagram units across. Rounding is to the
// nearest integer, halves to even; the divisions of FitCellsToPage drop the
// remainder.
//
// - Individual pages fit whole cells into every page: one page column per run
//   of diagram columns, one page row per run of rungs, so every column and
//   rung shows unclipped on at least one page.
// - Combined pages cut the diagram drawing into page-sized tiles that join
//   into one sheet; a page shows the cells that meet its tile.
//
// Safe form: a plane whose first column lies beyond the last column fits
// nothing, so a pass ends even while the other plane cannot fit anything
// (it would otherwise lay out pages without end). The work tables are
// growing vectors, so any number of pages completes. A combined layout whose
// border or legend leaves the page no room fails with kNoPrintableArea.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace relaywright {

// The run-time errors of the print preview: any failure a layout or a page
// drawing reports, with the number the error-code message shows.
enum PrintRunTimeError : int32_t {
    kPrintOutOfMemory = 7,
    kNoPrintableArea = 11, // a page without width or height (the layout would divide by it)
    kPrintFailure = 51,    // any other failure
    kNoPageLaidOut = 1001, // the layout gives no page, even without the legend
};
class PrintRunTimeFailure : public std::runtime_error {
public:
    explicit PrintRunTimeFailure(int32_t number);
    int32_t number() const { return number_; }

private:
    int32_t number_;
};
// The number of a failure caught as `error` (a PrintRunTimeFailure its own,
// running out of memory 7, anything else 51).
int32_t printRunTimeErrorNumber(const std::exception& error);

// The rungs and columns of one plane on a page; -1 in the last rung or last
// column: nothing of the plane lies on the page. 16-bit, as the engine's
// print drawing takes them.
struct PageRange {
    int16_t firstRung = 0;
    int16_t lastRung = -1;
    int16_t firstColumn = 0;
    int16_t lastColumn = -1;

    bool operator==(const PageRange&) const = default;
};
// Plane 0 (vertical cells) and plane 1 (horizontal cells).
using PagePlanes = std::array<PageRange, 2>;

// The page start/stops: one PagePlanes per page, rows and columns from 1.
class PageStartStops {
public:
    PageStartStops() = default;
    PageStartStops(int32_t rows, int32_t columns);
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    PagePlanes& at(int32_t row, int32_t column);
    const PagePlanes& at(int32_t row, int32_t column) const;

private:
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<PagePlanes> pages_;
};

struct CellRange {
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;

    bool operator==(const CellRange&) const = default;
};

// The engine's cell sizes of window 0 the layout works with.
struct CellMetrics {
    int32_t upperHeight = 0; // U: above a horizontal cell's rung line
    int32_t lowerHeight = 0; // L: below it
    int32_t leftWidth = 0;   // VL: left of a vertical cell's line
    int32_t rightWidth = 0;  // VR: right of it
    int32_t cellWidth = 0;   // CW
    int32_t cellHeight = 0;  // CH
    int32_t overlap = 0;     // O: the display overlap size
};
CellMetrics engineCellMetrics();

// What a layout reads of the preview's state.
struct LayoutInputs {
    CellRange range;            // the effective range
    int32_t printRangeMode = 0; // 0 all, 1 specific
    int32_t specificRungFrom = 1;
    int32_t specificColumnFrom = 1;
    int32_t pageWidth = 0;  // page units
    int32_t pageHeight = 0; // page units
    int32_t borderMargin = 0;
    int32_t legendHeight = 0; // page units
    // The grid of the previous layout (the combined layout's border sides).
    int32_t previousRows = 0;
    int32_t previousColumns = 0;
};

inline constexpr int32_t kLayoutNoRoom = 3; // no page can hold anything (individual layout)

struct PageLayout {
    int32_t error = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    PageStartStops startStops; // filled only when asked for
};

// Fits the cells of the two planes from their first rung and column into a
// width by height (diagram units) with last rung R and last column C: sets
// each plane's last rung and column, -1 where nothing fits.
void FitCellsToPage(PageRange& vertical, PageRange& horizontal, int32_t lastRung, int32_t lastColumn, int32_t width,
                    int32_t height, const CellMetrics& m);

// The layouts at `scale` with border option `border` (0 none, 1 entire
// diagram, 2 each page) and legend option `legend` (0 none, 1 bottom of
// diagram, 2 each page); the start/stops only when `store`.
PageLayout SetIndividualPageStartStops(const LayoutInputs& in, float scale, int32_t border, int32_t legend, bool store,
                                       const CellMetrics& m);
PageLayout SetCombinedPageStartStops(const LayoutInputs& in, float scale, int32_t border, int32_t legend, bool store,
                                     const CellMetrics& m);
int32_t CountCombinedPageColumns(const LayoutInputs& in, float scale, int32_t border);
int32_t CountCombinedPageRows(const LayoutInputs& in, float scale, int32_t border, int32_t legend);

// The individual layout, without the legend when it leaves no room
// (`legend` is then set to 0).
PageLayout IndividualLayoutDroppingLegend(const LayoutInputs& in, float scale, int32_t border, int32_t& legend,
                                          bool store, const CellMetrics& m);

// The largest scale of 1.00, 0.99, ... down to 0.05 at which the layout of
// `pageUsage` (0 individual, 1 combined) is one page or none.
float FitScaleToOnePage(const LayoutInputs& in, int32_t pageUsage, int32_t border, int32_t legend,
                        const CellMetrics& m);

// Where a page lies in the grid, for the sides a combined page keeps free.
struct PagePosition {
    bool firstRow = false;
    bool lastRow = false;
    bool firstColumn = false;
    bool lastColumn = false;
    bool lastPage = false; // the last row and the last column, where a bottom-of-diagram legend goes
};
// The sides a combined page keeps free, in page units: the border margin
// (on every side with border option 2, on the outer sides of the grid with
// option 1) and, below, the legend height (legend option 2, or 1 on the last
// page).
struct PageSides {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t legend = 0;
};
PageSides combinedPageSides(int32_t border, int32_t legend, int32_t borderMargin, int32_t legendHeight,
                            const PagePosition& at);
// Whether a combined page shows the legend: option 2 each page, option 1 the last.
bool legendOnCombinedPage(int32_t legend, const PagePosition& at);
// Where a combined page starts in the diagram (diagram units, unrounded):
// the page's share of the diagram from the effective first column and rung,
// less the borders and legends of the pages before it.
struct DiagramOrigin {
    double x = 0;
    double y = 0;
};
DiagramOrigin combinedPageOrigin(const LayoutInputs& in, float scale, int32_t border, int32_t legend, int32_t row,
                                 int32_t column, const CellMetrics& m);

// Page (row r, column c) is number (r - 1) x columns + c; its page text is
// "Page n of rows x columns".
int32_t pageNumber(int32_t row, int32_t column, int32_t columns);
std::string pageText(int32_t row, int32_t column, int32_t rows, int32_t columns);

} // namespace relaywright
