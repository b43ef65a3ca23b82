/*
 * Turns a window size, a zoom and a list length into the cells on view, and answers where a cell
 * lies and which cell a pixel hits. The box size has to be set first, because fitTo derives the
 * columns, rows and total rows from it. The methods that move first then call setLastVisible,
 * which keeps first and last a matching pair. Scroll values count rows from 0, while cells count
 * from 1 along the rows.
 */
#include "app/symbols/library_grid.h"

#include "shared/le_codec.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

// Zoom steps of 0.1 add up to values such as 0.20000005; four decimals keep
// the limits exact.
float withoutDrift(float zoom) { return static_cast<float>(std::round(static_cast<double>(zoom) * 10000.0) / 10000.0); }

int32_t ceilDiv(int32_t a, int32_t b) { return b <= 0 || a <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

// The remainder comes from the plain division, even when the count is raised to 1: width 30 with
// box 38 gives one cell and remainder 30.
int32_t CalcLibCellWide(int32_t dispWidth, float boxSize, int32_t& remainder)
{
    const int32_t box = std::max<int32_t>(rw::roundHalfEven(boxSize), 1);
    remainder = dispWidth % box;
    return std::max(dispWidth / box, 1);
}

int32_t CalcLibCellsHigh(int32_t dispHeight, int32_t boxSize, int32_t& remainder)
{
    const int32_t box = std::max(boxSize, 1);
    remainder = dispHeight % box;
    return std::max(dispHeight / box, 1);
}

int32_t cellBoxForZoom(float zoom) { return rw::roundHalfEven(static_cast<double>(kCellBoxAtZoom1) * zoom); }

LibraryZoomChange libraryZoomChange(float current, float value, int32_t valueType)
{
    LibraryZoomChange change;
    float zoom = withoutDrift(valueType == kZoomByStep ? current + value : value);
    // Tested before the upper limit is applied, so a request for exactly 8 already turns zooming
    // in off. A step up from 8 is cut back to 8, equals current and reports no change.
    change.zoomInEnabled = zoom < kMostLibraryZoom;
    zoom = std::min(zoom, kMostLibraryZoom);
    change.zoomOutEnabled = zoom > kLeastLibraryZoom;
    zoom = std::max(zoom, kLeastLibraryZoom);
    change.zoom = zoom;
    change.changes = valueType == kZoomAbsolute || zoom != current;
    return change;
}

void LibraryGrid::fitTo(int32_t innerWidth, int32_t innerHeight)
{
    int32_t remainder = 0;
    cellsWide = CalcLibCellWide(innerWidth, static_cast<float>(box), remainder);
    cellsHigh = CalcLibCellsHigh(innerHeight, box, remainder);
    // Needs the new cellsWide, so it comes after it. The visible range is not touched here;
    // normalise or setLastVisible must follow.
    totalRows = CalcCellTotalHeight(displayTotal);
}

int32_t LibraryGrid::CalcCellTotalHeight(int32_t displayTotalSymbols) const
{
    return ceilDiv(displayTotalSymbols, cellsWide);
}

void LibraryGrid::setLastVisible()
{
    if (first <= 0 || displayTotal <= 0) {
        first = 0;
        last = -1;
        return;
    }
    last = std::min(first + cellsWide * cellsHigh - 1, displayTotal);
}

void LibraryGrid::showList(int32_t total)
{
    displayTotal = std::max(total, 0);
    totalRows = CalcCellTotalHeight(displayTotal);
    first = displayTotal > 0 ? std::max(first, 1) : 0;
    setLastVisible();
}

// With 4 columns, 3 rows, 14 cells and first 11, snapping gives 9 and last 14. Only 2 rows are
// then in use, so first moves up one row to 5.
void LibraryGrid::normalise()
{
    if (first <= 0) return;
    first = ((first - 1) / cellsWide) * cellsWide + 1;
    setLastVisible();
    // setLastVisible zeroes first when the list is empty.
    if (first <= 0) return;
    const int32_t rowsInUse = ceilDiv(last - first + 1, cellsWide);
    if (rowsInUse < cellsHigh) first = std::max(first - (cellsHigh - rowsInUse) * cellsWide, 1);
    setLastVisible();
}

LibraryScrollBar LibraryGrid::scrollBar() const
{
    LibraryScrollBar bar;
    if (cellsHigh >= totalRows) return bar;
    bar.enabled = true;
    bar.maximum = totalRows - cellsHigh;
    bar.value = first > 0 ? std::clamp((first - 1) / cellsWide, 0, bar.maximum) : 0;
    return bar;
}

void LibraryGrid::scrollTo(int32_t value)
{
    if (displayTotal <= 0) return;
    first = std::max(value, 0) * cellsWide + 1;
    setLastVisible();
}

// Near the end the value stops at the last full page: with 4 columns, 3 rows and 14 cells, cell 14
// lies in row 3 but yields 1.
int32_t LibraryGrid::scrollValueShowing(int32_t cell) const
{
    if (IsLibraryCellVisible(cell)) return -1;
    return std::clamp((cell - 1) / cellsWide, 0, std::max(totalRows - cellsHigh, 0));
}

int32_t LibraryGrid::hitTest(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x > cellsWide * box - 1 || y > cellsHigh * box - 1) return kNoCell;
    if (x % box == box - 1 || y % box == box - 1) return kNoCell;
    const int32_t column = x / box + 1, row = y / box + 1;
    // With 4 columns and first 5, row 3 and column 3 give 5 + 8 + 2 = 15, returned as -15 when the
    // list has 14 cells.
    const int32_t cell = std::max(first, 1) + (row - 1) * cellsWide + column - 1;
    return first <= 0 || cell > displayTotal ? -cell : cell;
}

bool LibraryGrid::cellOrigin(int32_t cell, int32_t& x, int32_t& y) const
{
    if (!IsLibraryCellVisible(cell)) return false;
    const int32_t offset = cell - first;
    x = (offset % cellsWide) * box;
    y = (offset / cellsWide) * box;
    return true;
}

bool LibrarySelectionState::inMultiple(int32_t directoryIndex) const { return placeOf(directoryIndex) > 0; }

int32_t LibrarySelectionState::placeOf(int32_t directoryIndex) const
{
    // Skipping element 0 keeps the selected symbol out of the search and makes the vector index
    // equal the 1-based place. The list must therefore keep at least one element.
    const auto found = std::find(list.begin() + 1, list.end(), directoryIndex);
    return found == list.end() ? 0 : static_cast<int32_t>(found - list.begin());
}

int32_t LibrarySelectionState::add(int32_t directoryIndex)
{
    if (const int32_t place = placeOf(directoryIndex); place > 0) return place;
    list.push_back(directoryIndex);
    return 0;
}

void LibrarySelectionState::remove(int32_t directoryIndex)
{
    if (const int32_t place = placeOf(directoryIndex); place > 0) list.erase(list.begin() + place);
    MultipleSelectionActive = MultipleSelectionActive && list.size() > 1;
}

void LibrarySelectionState::resetMultiple()
{
    MultipleSelectionActive = false;
    list.resize(1);
}

std::string libraryCaption(bool loaded, const std::string& libraryName, int32_t percentFull)
{
    if (!loaded) return "Symbol Library (No Library Loaded)";
    const std::string number = rw::joined({percentFull >= 0 ? " " : "", std::to_string(percentFull)});
    return rw::joined({"Symbol Library - ", rw::le::trim(libraryName), ", ", number, "% Full"});
}

float currentSymbolPictureScale(int32_t twipsPerPixel)
{
    // The general formula would give 3.0 at 10 and 2.5 at 12, so these two need their own values;
    // at 15 it gives 2.0.
    if (twipsPerPixel == 10) return 3.23F;
    if (twipsPerPixel == 12) return 2.64F;
    return 2.0F * 15.0F / static_cast<float>(std::max(twipsPerPixel, 1));
}

} // namespace relaywright
