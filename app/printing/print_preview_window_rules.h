#pragma once
// What the diagram print preview window (frmDiagramPrintPreview) and the
// print options dialog (frmDiagramPrintOptions) decide, apart from their
// widgets: the overview's geometry and scroll bars, the zoom and scale steps,
// the scale field, the wheel, the range boxes, page tips, the window's
// placement and settings, the options dialog's enabling rules and what its
// Ok writes. Plain functions over plain values; pixels unless said otherwise.

#include "app/printing/print_preview.h"
#include "app/dialogs/form_placement.h"
#include "app/settings/settings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaywright {

inline constexpr float kSmallestPreviewZoom = 0.1f;
inline constexpr float kLargestPreviewZoom = 1.0f;
inline constexpr int32_t kZoomRepeatFirstMs = 500;
inline constexpr int32_t kZoomRepeatMs = 50;
inline constexpr int32_t kScaleRepeatFirstMs = 500;
inline constexpr int32_t kScaleRepeatMs = 150;
// The largest percentage the scale field takes (the scale's maximum).
inline constexpr int32_t kLargestScalePercent = 300;

struct PageIndex {
    int32_t row = 0;
    int32_t column = 0;
    bool operator==(const PageIndex&) const = default;
};

// The thumbnails of the page grid on the overview's canvas.
struct OverviewGeometry {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    int32_t gap = 0; // 3 between individual pages, -1 (one pixel shared) between combined ones
    QSize canvas;

    // Page (row, column), from 1, on the canvas scrolled by (hScroll, vScroll).
    QRect pageRect(int32_t row, int32_t column, int32_t hScroll, int32_t vScroll) const;
    // The first page, row by row, holding the canvas point; nullopt off the pages.
    std::optional<PageIndex> pageAt(QPoint point, int32_t hScroll, int32_t vScroll) const;
};
OverviewGeometry overviewGeometry(int32_t pageWidth, int32_t pageHeight, float zoom, int32_t rows, int32_t columns,
                                  bool combined);
// The largest zoom of 1.00, 0.99, ... at which the whole grid fits the view
// (at least 0.1).
float FitZoomToView(int32_t pageWidth, int32_t pageHeight, int32_t rows, int32_t columns, bool combined, QSize view);

// A page's selection frame: its pen width (the page's smaller side x 0.045,
// rounded, 2 to 6) and the rectangle its pen runs on, inset by half the width + 2.
int32_t selectionFrameWidth(const QRect& page);
QRect selectionFrameRect(const QRect& page);

// The canvas's offset in the overview: centred when it is smaller, else 0.
int32_t canvasOffset(int32_t overviewExtent, int32_t canvasExtent);

// The overview's scroll bars for a canvas in a view of `inner` size whose
// bars are `barThickness` across.
struct OverviewScrollBar {
    bool shown = false;
    int32_t length = 0; // the room left along it
    int32_t largeChange = 0;
    int32_t smallChange = 0;
    int32_t maximum = 0;
};
struct OverviewScrollBars {
    OverviewScrollBar horizontal;
    OverviewScrollBar vertical;
    QSize visible; // the view less the bars shown
};
OverviewScrollBars overviewScrollBars(QSize inner, QSize canvas, int32_t barThickness);

// The toolbar items: 1 in (increase), 2 out (reduce). Zoom steps by 0.01
// within 0.1..1; scale by 0.01 within 0.05..3 (kept in hundredths).
float zoomStep(float zoom, int32_t item);
float scaleStep(float scale, int32_t item);
// round(100 x value), the zoom label's and the scale field's number.
int32_t percentOf(float value);
// The scale a typed percentage gives (above 300 it is 300; held to
// 0.05..3); nullopt when it equals the current scale.
std::optional<float> typedScale(int32_t percent, float scale);

// The item a wheel turn steps: 1 (in, increase) when the turn towards the
// user, unless `reverse`; `notches` positive away from the user.
int32_t wheelItem(int32_t notches, bool reverse);

// A range box left with `text`: its number held to 1..lastUsed.
int32_t heldRangeValue(std::string_view text, int32_t lastUsed);
// The four range boxes: rungs from, rungs to, columns from, columns to.
enum class RangeBox : int32_t { RungsFrom = 0, RungsTo = 1, ColumnsFrom = 2, ColumnsTo = 3 };
// The message for a box whose pair has from above to.
std::string_view rangeOrderMessage(RangeBox box);
// Sets the box's value in `range`; false (range unchanged) when it leaves from above to.
bool setRangeBox(CellRange& range, RangeBox box, int32_t value);
int32_t rangeBoxValue(const CellRange& range, RangeBox box);

// The tip over page (row, column).
std::string pageTipText(int32_t row, int32_t column, bool selected);

// [Print Options] placement of the window (app/dialogs/form_placement.h): 3/4
// of the screen, centred, by default; a stored 1 (minimised) reads as 0.
FormPlacement ReadPrintPreviewPlacement(const ScreenMetrics& screen);
// What Close writes: "Scale", "Zoom", "Pen Width" and the placement.
void WritePrintPreviewSettings(const PrintOptions& options, const FormPlacement& placement);

// The options dialog's controls enabled for a page usage, with and without
// legend objects, and the legend frame's caption.
struct PrintOptionsEnabling {
    bool clipDrawing = false;
    bool borderEntireDiagram = false;
    bool legendNone = false;
    bool legendBottom = false;
    bool legendEachPage = false;
    std::string legendCaption;
    bool operator==(const PrintOptionsEnabling&) const = default;
};
PrintOptionsEnabling printOptionsEnabling(int32_t pageUsage, bool hasLegend);
// A number as the options are written: a leading blank for 0 and above.
std::string optionText(int32_t value);
// Writes "Page Usage", "Clip Drawing", "Legend", "Border" and "Border Type".
void WritePageOptions(const PrintOptions& options);

} // namespace relaywright
