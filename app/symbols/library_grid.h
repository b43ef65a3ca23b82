#pragma once
// The library window's grid as plain arithmetic: cell boxes by zoom, cells
// across and down, the visible range and its normalisation, the scroll bar,
// the hit test, the zoom steps, the selection lists and the caption. The
// window (symbol_library_window.h) draws what these decide.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr int32_t kCellBoxAtZoom1 = 38;
inline constexpr float kLeastLibraryZoom = 0.2F;
inline constexpr float kMostLibraryZoom = 8.0F;
inline constexpr float kLibraryZoomStep = 0.1F;
// ZoomLibraryProcedure's value types: a step added to the zoom, or the zoom itself.
inline constexpr int32_t kZoomByStep = 0;
inline constexpr int32_t kZoomAbsolute = -1;

// Cells across: max(width \ box, 1), the box rounded first; the leftover pixels.
int32_t CalcLibCellWide(int32_t dispWidth, float boxSize, int32_t& remainder);
// Cells down: max(height \ box, 1); the leftover pixels.
int32_t CalcLibCellsHigh(int32_t dispHeight, int32_t boxSize, int32_t& remainder);
// 38 x zoom, halves to even: 8 at 0.2, 304 at 8.
int32_t cellBoxForZoom(float zoom);

// A zoom request: the new zoom (limited to 0.2..8), the two buttons' states,
// and whether anything changes (an absolute request always does).
struct LibraryZoomChange {
    float zoom = 1;
    bool zoomInEnabled = true;
    bool zoomOutEnabled = true;
    bool changes = false;
};
LibraryZoomChange libraryZoomChange(float current, float value, int32_t valueType);

// What the vertical scroll bar shows.
struct LibraryScrollBar {
    bool enabled = false;
    int32_t maximum = 0;
    int32_t value = 0;
};

// The hit test's answers besides a display position p (> 0) or -p (an empty
// cell past the list).
inline constexpr int32_t kNoCell = 0;

// The grid's geometry and the visible range. Display positions are 1-based.
struct LibraryGrid {
    float zoom = 1;
    int32_t box = kCellBoxAtZoom1;
    int32_t cellsWide = 1, cellsHigh = 1;
    int32_t totalRows = 0;
    int32_t displayTotal = 0;
    int32_t first = 0, last = -1; // 0 and -1: nothing shown

    // Cells across and down for the grid's inner size, and the rows needed.
    void fitTo(int32_t innerWidth, int32_t innerHeight);
    int32_t CalcCellTotalHeight(int32_t displayTotalSymbols) const;
    void setLastVisible();
    bool IsLibraryCellVisible(int32_t cell) const { return first <= cell && cell <= last; }
    // Nothing shown, or the first cell shown (a fresh list of `total` cells).
    void showList(int32_t total);
    // Snaps the first cell to its row and pulls the view back so that it
    // ends with the last row.
    void normalise();
    LibraryScrollBar scrollBar() const;
    // The first visible row becomes `value` (0-based).
    void scrollTo(int32_t value);
    // The scroll value that makes the cell's row the top row; -1 when it is visible.
    int32_t scrollValueShowing(int32_t cell) const;
    // Display position under a grid pixel: kNoCell outside the cells and on
    // the one-pixel gap (each cell's last column and row), -p past the list.
    int32_t hitTest(int32_t x, int32_t y) const;
    // Top-left pixel of a visible cell; false when it is not visible.
    bool cellOrigin(int32_t cell, int32_t& x, int32_t& y) const;
};

// The selection list and the pick state. Directory indexes are 1-based.
struct LibrarySelectionState {
    // Element 0: the selected symbol (0 none); 1..n the multiple selection in
    // the order added, no duplicates.
    std::vector<int32_t> list{0};
    bool MultipleSelectionActive = false;
    // The symbol last clicked since the window was activated: 0 after
    // activation, -1 after a Ctrl-click or a deactivation without a pick.
    int32_t PickedSymbol = 0;

    int32_t selected() const { return list.front(); }
    bool inMultiple(int32_t directoryIndex) const;
    // 1-based place in the multiple selection; 0 when not there.
    int32_t placeOf(int32_t directoryIndex) const;
    // AddCopyHighlight for a directory index: 0 added, its place when there.
    int32_t add(int32_t directoryIndex);
    void remove(int32_t directoryIndex);
    // ResetCopySelections: element 0 kept.
    void resetMultiple();
};

// "Symbol Library (No Library Loaded)" or "Symbol Library - <name>,  N% Full".
std::string libraryCaption(bool loaded, const std::string& libraryName, int32_t percentFull);

// The current-symbol picture's scale at the screen's twips per pixel.
float currentSymbolPictureScale(int32_t twipsPerPixel);

} // namespace relaywright
