/*
 * Works out the numbers and texts behind the print preview's overview and keeps no state between
 * calls. A page size, zoom and grid become an OverviewGeometry, whose canvas size then decides
 * which scroll bars are needed; the resulting scroll offsets go back into the geometry to place a
 * page or find the one under a point. Steps for zoom and scale, and edits to the print range,
 * return a limited or refused value for the caller to apply. The last part reads and writes the
 * window's placement and the print options in the main settings file.
 */
#include "app/printing/print_preview_window_rules.h"

#include "app/settings/settings_ini.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr int32_t kIndividualGap = 3;
// Negative, so neighbouring pages of a combined drawing overlap by one pixel and their edges fall
// on the same line.
constexpr int32_t kCombinedGap = -1;
constexpr double kFrameShare = 0.045;
constexpr int32_t kThinnestFrame = 2;
constexpr int32_t kThickestFrame = 6;
constexpr int32_t kFrameInset = 2;
constexpr int32_t kTwips = 15; // per pixel
// In pixels; the placement is kept in twips, so 718 becomes 718 * 15 = 10770 there.
constexpr int32_t kNarrowestWindow = 718;
constexpr int32_t kLowestWindow = 530;

// A value kept in hundredths, so repeated steps do not drift.
float hundredths(double value) { return static_cast<float>(std::round(value * 100.0) / 100.0); }

// One gap fewer than pages: 3 pages of 100 pixels take 306 with a gap of 3, and 298 with a gap of
// -1.
int32_t gridExtent(int32_t pages, int32_t thumb, int32_t gap) { return (pages - 1) * (thumb + gap) + thumb; }

} // namespace

// Rows and columns count from 1. With thumbnails 100 wide, a gap of 3 and a horizontal scroll of
// 50, column 2 starts at 103 - 50 = 53.
QRect OverviewGeometry::pageRect(int32_t row, int32_t column, int32_t hScroll, int32_t vScroll) const
{
    return {(column - 1) * (thumbWidth + gap) - hScroll, (row - 1) * (thumbHeight + gap) - vScroll, thumbWidth,
            thumbHeight};
}

// A point in the gap between pages hits nothing. Where combined pages overlap by a pixel, the
// lower row and column win because they are tried first.
std::optional<PageIndex> OverviewGeometry::pageAt(QPoint point, int32_t hScroll, int32_t vScroll) const
{
    for (int32_t row = 1; row <= rows; ++row)
        for (int32_t column = 1; column <= columns; ++column)
            if (pageRect(row, column, hScroll, vScroll).contains(point)) return PageIndex{row, column};
    return std::nullopt;
}

OverviewGeometry overviewGeometry(int32_t pageWidth, int32_t pageHeight, float zoom, int32_t rows, int32_t columns,
                                  bool combined)
{
    OverviewGeometry g;
    g.rows = rows;
    g.columns = columns;
    g.thumbWidth = rw::roundHalfEven(pageWidth * double(zoom));
    g.thumbHeight = rw::roundHalfEven(pageHeight * double(zoom));
    g.gap = combined ? kCombinedGap : kIndividualGap;
    // An empty grid leaves the canvas at QSize's invalid default of -1 by -1, which asks for no
    // scroll bars.
    if (rows > 0 && columns > 0)
        g.canvas = QSize(gridExtent(columns, g.thumbWidth, g.gap), gridExtent(rows, g.thumbHeight, g.gap));
    return g;
}

// Tries whole percentages from 100 down to 11 and takes the first that fits. It lays out the grid
// anew each time because the gap does not shrink with the zoom and thumbnail sizes are rounded, so
// a single division could miss by some pixels.
float FitZoomToView(int32_t pageWidth, int32_t pageHeight, int32_t rows, int32_t columns, bool combined, QSize view)
{
    for (int32_t percent = 100; percent > 10; --percent) {
        const OverviewGeometry g = overviewGeometry(pageWidth, pageHeight, percent / 100.0f, rows, columns, combined);
        if (g.canvas.width() <= view.width() && g.canvas.height() <= view.height()) return percent / 100.0f;
    }
    return kSmallestPreviewZoom;
}

// A page whose shorter side is 80 gives 3.6, rounded to 4; a side of 200 gives 9 and is held to 6.
int32_t selectionFrameWidth(const QRect& page)
{
    return std::clamp(rw::roundHalfEven(std::min(page.width(), page.height()) * kFrameShare), kThinnestFrame,
                      kThickestFrame);
}

QRect selectionFrameRect(const QRect& page)
{
    // Half the width is added because a pen is centred on the rectangle it draws; without it the
    // outer half would eat into the inset. A width of 4 gives an inset of 4.
    const int32_t inset = selectionFrameWidth(page) / 2 + kFrameInset;
    return page.adjusted(inset, inset, -inset, -inset);
}

int32_t canvasOffset(int32_t overviewExtent, int32_t canvasExtent)
{
    return canvasExtent < overviewExtent ? (overviewExtent - canvasExtent) / 2 : 0;
}

OverviewScrollBars overviewScrollBars(QSize inner, QSize canvas, int32_t barThickness)
{
    OverviewScrollBars bars;
    int32_t widthLeft = inner.width();
    int32_t heightLeft = inner.height();
    bool changed = true;
    // Showing one bar takes room from the other direction, so the check repeats until nothing
    // changes. With an inner size of 100 by 100, bars of 10 and a canvas of 95 by 105, the
    // vertical bar comes first, leaves a width of 90, and the second pass then needs the
    // horizontal one. A bar is never taken back, so the loop ends.
    while (changed) {
        changed = false;
        if (!bars.horizontal.shown && canvas.width() > widthLeft) {
            bars.horizontal.shown = changed = true;
            heightLeft -= barThickness;
        }
        if (!bars.vertical.shown && canvas.height() > heightLeft) {
            bars.vertical.shown = changed = true;
            widthLeft -= barThickness;
        }
    }
    const auto fill = [](OverviewScrollBar& bar, int32_t left, int32_t canvasExtent) {
        bar.length = std::max(0, left);
        bar.largeChange = std::max(1, bar.length / 2);
        bar.smallChange = std::max(1, bar.length / 10);
        // The maximum includes one large change beyond the farthest useful offset: a canvas of 105
        // in a length of 90 gives 105 + 45 - 90 = 60, and 60 - 45 = 15 is the part out of view.
        bar.maximum = std::max(0, canvasExtent + bar.largeChange - bar.length);
    };
    fill(bars.horizontal, widthLeft, canvas.width());
    fill(bars.vertical, heightLeft, canvas.height());
    bars.visible = QSize(std::max(0, widthLeft), std::max(0, heightLeft));
    return bars;
}

float zoomStep(float zoom, int32_t item)
{
    if (item == 1) return std::min(hundredths(zoom + 0.01), kLargestPreviewZoom);
    return std::max(hundredths(zoom - 0.01), kSmallestPreviewZoom);
}

float scaleStep(float scale, int32_t item)
{
    if (item == 1) return std::min(hundredths(scale + 0.01), PRV_MaxScale);
    // A scale already this low is returned as it is, not moved to the lower limit.
    if (scale <= 0.01f) return scale;
    return std::max(hundredths(scale - 0.01), kSmallestPrintScale);
}

int32_t percentOf(float value) { return rw::roundHalfEven(100.0 * value); }

// Returns nothing when the entry equals the current scale in whole percent, so typing 50 over
// 0.504 keeps 0.504. The cap comes before this comparison, so an oversized entry counts as its
// capped value.
std::optional<float> typedScale(int32_t percent, float scale)
{
    percent = std::min(percent, kLargestScalePercent);
    if (percentOf(scale) == percent) return std::nullopt;
    return std::clamp(percent / 100.0f, kSmallestPrintScale, PRV_MaxScale);
}

int32_t wheelItem(int32_t notches, bool reverse)
{
    // Zero notches would count as positive, so callers should pass only real movement.
    const int32_t towardsUser = notches < 0 ? 1 : -1;
    return (reverse ? -towardsUser : towardsUser) == 1 ? 1 : 2;
}

int32_t heldRangeValue(std::string_view text, int32_t lastUsed)
{
    const double number = LeadingNumber(text);
    // Clamping before rounding keeps huge numbers within int32_t; a value that is not finite
    // becomes 1.
    const int32_t value = std::isfinite(number) ? rw::roundHalfEven(std::clamp(number, -1e9, 1e9)) : 1;
    // The lower limit is applied last, so the result is 1 even when lastUsed is 0.
    return std::max(1, std::min(value, lastUsed));
}

std::string_view rangeOrderMessage(RangeBox box)
{
    switch (box) {
    case RangeBox::RungsFrom:
        return "The starting rung number must be equal to or smaller then the ending rung number.";
    case RangeBox::RungsTo: return "The ending rung number must be equal to or larger then the starting rung number.";
    case RangeBox::ColumnsFrom:
        return "The starting column number must be equal to or smaller then the ending column number.";
    case RangeBox::ColumnsTo:
        return "The ending column number must be equal to or larger then the starting column number.";
    }
    return {};
}

int32_t rangeBoxValue(const CellRange& range, RangeBox box)
{
    switch (box) {
    case RangeBox::RungsFrom: return range.firstRung;
    case RangeBox::RungsTo: return range.lastRung;
    case RangeBox::ColumnsFrom: return range.firstColumn;
    case RangeBox::ColumnsTo: return range.lastColumn;
    }
    return 0;
}

bool setRangeBox(CellRange& range, RangeBox box, int32_t value)
{
    // The change is tried on a copy, so a refused value leaves the range untouched. With rungs 3
    // to 5, a start of 5 is accepted and 6 is refused.
    CellRange changed = range;
    switch (box) {
    case RangeBox::RungsFrom: changed.firstRung = value; break;
    case RangeBox::RungsTo: changed.lastRung = value; break;
    case RangeBox::ColumnsFrom: changed.firstColumn = value; break;
    case RangeBox::ColumnsTo: changed.lastColumn = value; break;
    }
    if (changed.firstRung > changed.lastRung || changed.firstColumn > changed.lastColumn) return false;
    range = changed;
    return true;
}

std::string pageTipText(int32_t row, int32_t column, bool selected)
{
    return "Page Row: " + std::to_string(row) + ", Col: " + std::to_string(column) +
           (selected ? ", Click on the page to unselect it for printing."
                     : ", Click on the page to select it for printing.");
}

FormPlacement ReadPrintPreviewPlacement(const ScreenMetrics& screen)
{
    const std::string_view section = kPrintOptionsSection;
    FormPlacement p;
    p.state = ReadPlacementKey(section, "Form State", 0, kNotSet, kNotSet);
    if (p.state == 1) p.state = 0; // a window closed minimised comes back normal
    p.width =
        ReadPlacementKey(section, "Form Width", 0.75 * screen.widthTwips, kNarrowestWindow * kTwips, screen.widthTwips);
    p.height = ReadPlacementKey(section, "Form Height", 0.75 * screen.heightTwips, kLowestWindow * kTwips,
                                screen.heightTwips);
    // Width and height must be read first, since the default position centres the window with
    // them: a screen 28800 twips wide gives a width of 21600 and a left of 3600.
    p.left = ReadPlacementKey(section, "Form Left", (screen.widthTwips - p.width) / 2.0, 0, kNotSet);
    p.top = ReadPlacementKey(section, "Form Top", (screen.heightTwips - p.height) / 2.0, 0, kNotSet);
    return p;
}

void WritePrintPreviewSettings(const PrintOptions& options, const FormPlacement& placement)
{
    const std::string file = MainSettingsFile();
    // Must stay in scope until the placement is written too, so that those keys belong to the same
    // batch.
    const IniBatch oneWrite;
    const auto put = [&file](const char* key, const std::string& value) {
        WriteIniValue(file, kPrintOptionsSection, key, value);
    };
    put("Scale", iniSingleText(options.scale));
    put("Zoom", iniSingleText(options.zoom));
    put("Pen Width", iniIntText(options.penWidth));
    WriteFormPlacement(kPrintOptionsSection, placement);
}

PrintOptionsEnabling printOptionsEnabling(int32_t pageUsage, bool hasLegend)
{
    const bool combined = pageUsage == 1;
    PrintOptionsEnabling e;
    e.clipDrawing = !combined;
    e.borderEntireDiagram = combined;
    e.legendNone = e.legendEachPage = hasLegend;
    // A legend at the bottom needs both a legend and combined pages; with individual pages only
    // the other two legend choices are open.
    e.legendBottom = hasLegend && combined;
    e.legendCaption = hasLegend ? "Legend" : "Legend  [No legend has been selected]";
    return e;
}

// Non-negative numbers get a leading space where a minus sign would stand, as Visual Basic's Str
// does: 3 is written as " 3", -1 as "-1".
std::string optionText(int32_t value) { return value >= 0 ? rw::joined({" ", iniIntText(value)}) : iniIntText(value); }

void WritePageOptions(const PrintOptions& options)
{
    const std::string file = MainSettingsFile();
    const IniBatch oneWrite;
    WriteIniValue(file, kPrintOptionsSection, "Page Usage", optionText(options.pageUsage));
    WriteIniValue(file, kPrintOptionsSection, "Clip Drawing", optionText(options.clipDrawing));
    WriteIniValue(file, kPrintOptionsSection, "Legend", optionText(options.legend));
    WriteIniValue(file, kPrintOptionsSection, "Border", optionText(options.border));
    WriteIniValue(file, kPrintOptionsSection, "Border Type", optionText(options.borderType));
}

} // namespace relaywright
