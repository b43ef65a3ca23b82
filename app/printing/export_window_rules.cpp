/*
 * Works out what the export window needs from plain values, without touching a widget. Settings go
 * through three small helpers that pass a default and bounds when reading and write to the main
 * settings file. Texts, zoom limits, alignment moves and toolbar steps depend on their arguments
 * alone. The page drag is the exception: its lock keeps the chosen axis between calls, so a new
 * drag needs a new object.
 */
#include "app/printing/export_window_rules.h"

#include "app/settings/settings_ini.h"
#include "shared/code_page.h"
#include "shared/text_building.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr int32_t kDefaultWidthTwips = 14460;
constexpr int32_t kDefaultHeightTwips = 11730;
// Used in place of the default height for the default top, so the window starts lower than true
// centring would put it: on a screen 16200 twips high the top is (16200 - 9000) / 2 = 3600, not
// 2235.
constexpr int32_t kCentringHeightTwips = 9000;
constexpr int32_t kSmallestFormTwips = 3000;
constexpr double kSmallestUnitsPerPixel = 0.002;
constexpr double kLargestUnitsPerPixel = 0.6;

double number(std::string_view section, std::string_view key, double defaultValue, IniBound minimum,
              IniBound maximum)
{
    return iniNumber(GetIniValue("", section, key, defaultValue, kIniNumber, minimum, maximum));
}

int32_t whole(std::string_view section, std::string_view key, double defaultValue, IniBound minimum,
              IniBound maximum)
{
    return iniInt(GetIniValue("", section, key, defaultValue, kIniNumber, minimum, maximum));
}

void write(std::string_view section, std::string_view key, const std::string& value)
{
    WriteIniValue(MainSettingsFile(), section, key, value);
}

// The shortest text of a float (8.5, 11).
std::string shortest(float value) { return iniSingleText(value); }

} // namespace

FormPlacement ReadExportWindowPlacement(std::string_view section, const ScreenMetrics& screen)
{
    FormPlacement p;
    p.state = ReadPlacementKey(section, "Form State", 2, 0, 2);
    if (p.state == 1) p.state = 2;
    p.left = ReadPlacementKey(section, "Form Left", (screen.widthTwips - kDefaultWidthTwips) / 2, 0, kNotSet);
    p.top = ReadPlacementKey(section, "Form Top", (screen.heightTwips - kCentringHeightTwips) / 2, 0, kNotSet);
    p.width = ReadPlacementKey(section, "Form Width", kDefaultWidthTwips, kSmallestFormTwips, screen.widthTwips);
    p.height = ReadPlacementKey(section, "Form Height", kDefaultHeightTwips, kSmallestFormTwips, screen.heightTwips);
    return p;
}

PdfWindowSettings ReadPdfWindowSettings()
{
    const std::string_view s = kPdfExportSettingsSection;
    PdfWindowSettings settings;
    settings.scale = static_cast<float>(number(s, "Scale", 1, kDiagramScaleRange.minimum, kDiagramScaleRange.maximum));
    settings.zoom = static_cast<float>(number(s, "Zoom", 0.5, 0.1, 1));
    settings.pageOutputType = whole(s, "Page Output Type", 1, 0, 1);
    settings.legendScale =
        static_cast<float>(number(s, "Scale Legend", 1, kLegendScaleRange.minimum, kLegendScaleRange.maximum));
    // The two alignments count from different bases, horizontal 1 to 3 and vertical 0 to 2;
    // alignmentShift switches on these same numbers.
    settings.alignHorizontal = static_cast<int16_t>(whole(s, "Page Align Horizontal", 2, 1, 3));
    settings.alignVertical = static_cast<int16_t>(whole(s, "Page Align Vertical", 1, 0, 2));
    return settings;
}

void WritePdfWindowSettings(const PdfWindowSettings& settings)
{
    const std::string_view s = kPdfExportSettingsSection;
    // Named so that it lives until the function returns and spans the six writes; an unnamed
    // temporary would end before the first.
    const IniBatch oneWrite;
    write(s, "Scale Legend", shortest(settings.legendScale));
    write(s, "Scale", shortest(settings.scale));
    write(s, "Zoom", shortest(settings.zoom));
    write(s, "Page Output Type", iniIntText(settings.pageOutputType));
    write(s, "Page Align Horizontal", iniIntText(settings.alignHorizontal));
    write(s, "Page Align Vertical", iniIntText(settings.alignVertical));
}

bool ReadOpenPdfViewer() { return whole(kPdfExportSettingsSection, kOpenPdfViewerKey, 1, 0, 1) == 1; }

void WriteOpenPdfViewer(bool open) { write(kPdfExportSettingsSection, kOpenPdfViewerKey, open ? "1" : "0"); }

std::string ReadDxfVersion()
{
    // The stored text comes back without a check against the list; dxfVersionIndex maps an unknown
    // version to a valid row.
    return iniText(GetIniValue("", kDxfExportSettingsSection, "DXF Version", std::string("2013"), kIniText));
}

void WriteDxfVersion(std::string_view version)
{
    write(kDxfExportSettingsSection, "DXF Version", std::string(version));
}

int32_t dxfVersionIndex(std::string_view stored)
{
    for (size_t i = 0; i < kDxfVersions.size(); ++i)
        if (rw::codepage::equalsNoCase(stored, kDxfVersions[i])) return static_cast<int32_t>(i);
    return static_cast<int32_t>(kDxfVersions.size()) - 1;
}

std::string scalePercentText(float scale)
{
    // An exact half goes to the even neighbour: 0.125 gives 12.5 and shows "12%", 0.375 gives 37.5
    // and shows "38%".
    return std::to_string(rw::roundHalfEven(100.0 * static_cast<double>(scale))) + "%";
}

std::string pageDescriptionText(const ExportPageSettings& page)
{
    return shortest(page.PRV_PageWidthInches) + " x " + shortest(page.PRV_PageHeightInches) +
           (page.PRV_PageOrientation == 1 ? ", Landscape" : ", Portrait");
}

std::string drawingTipText(bool multiplePages, const PageHit& hit, bool pageSelected, int32_t pageCount)
{
    if (!multiplePages)
        return rw::joined({"Click the left mouse button on the page, and then drag the page to the desired "
                           "location.\n\n",
                           kWheelTipText});
    if (hit.page == 0 || pageCount <= 1) return kWheelTipText;
    return "Page " + std::to_string(hit.page) +
           (pageSelected ? ", click to unselect the page for printing." : ", click to select the page for printing.") +
           "\n\n" + kWheelTipText;
}

// Tests the present scale, not the one after the step. 400 pixels a unit is 0.0025 units a pixel
// and may still grow; 500 is exactly the limit and may not. The test for a positive scale comes
// first to keep zero out of the division.
bool canZoomIn(double pixelsPerUnit) { return pixelsPerUnit > 0 && 1.0 / pixelsPerUnit > kSmallestUnitsPerPixel; }

bool canZoomOut(double pixelsPerUnit) { return pixelsPerUnit > 0 && 1.0 / pixelsPerUnit < kLargestUnitsPerPixel; }

std::optional<bool> wheelZoomsIn(int32_t delta, bool reverse)
{
    // Zero must leave early: with `reverse` set, the comparison below would turn no movement into
    // zooming in.
    if (delta == 0) return std::nullopt;
    return (delta < 0) != reverse;
}

cad::Point alignmentShift(const cad::Box& page, const cad::Box& diagram, double legendHeight, int16_t horizontal,
                          int16_t vertical)
{
    const double lh = std::max(0.0, legendHeight);
    cad::Point shift;
    switch (horizontal) {
    case 1: shift.x = diagram.left - page.left; break;
    case 2: shift.x = (diagram.left - page.left) + (diagram.width() - page.width()) / 2; break;
    case 3: shift.x = diagram.right - page.right; break;
    default: break;
    }
    switch (vertical) {
    case 0: shift.y = diagram.top - page.top; break;
    // Lines up the tops, then splits the spare height evenly. With y upwards, a diagram 6 high, a
    // legend of 1 and a page of 8 give -(6 + 1 - 8) / 2 = 0.5, so the page reaches half a unit
    // above the diagram and half a unit below the legend.
    case 1: shift.y = (diagram.top - page.top) - (diagram.height() + lh - page.height()) / 2; break;
    default: shift.y = (diagram.bottom - page.bottom) - lh; break;
    }
    return shift;
}

cad::Point movePageStep(int32_t item, double stepLength)
{
    switch (item) {
    case 1: return {-stepLength, 0};
    case 2: return {stepLength, 0};
    case 3: return {0, stepLength};
    case 4: return {0, -stepLength};
    default: return {};
    }
}

cad::Point DragAxisLock::constrain(cad::Point now, cad::Point last)
{
    if (!locked_) return now;
    // The first call settles the axis for the object's life. Pressed at (0, 0), a first point (3,
    // 4) picks vertical, and a later (9, 5) still moves vertically.
    if (axis_ == Axis::Open) {
        axis_ = std::abs(now.y - pressedAt_.y) > std::abs(now.x - pressedAt_.x) ? Axis::Vertical : Axis::Horizontal;
    }
    if (axis_ == Axis::Vertical) now.x = last.x;
    else now.y = last.y;
    return now;
}

} // namespace relaywright
