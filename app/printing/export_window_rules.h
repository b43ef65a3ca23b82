#pragma once
// What the export window (frmCreatePDF) decides apart from its widgets: its
// settings in "PDF Export Settings" / "DXF Export Settings", the DXF version
// list, the texts of its fields and tips, the zoom limits and the wheel, the
// single page's nine alignments and one-pixel steps, and the Shift lock of a
// page drag. Plain functions over plain values.

#include "app/printing/export_page_layout.h"
#include "app/dialogs/form_placement.h"
#include "app/settings/settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaywright {

// Repeats of the held toolbar items: first delay, then interval (ms).
struct RepeatTiming {
    int32_t firstMs;
    int32_t intervalMs;
};
inline constexpr RepeatTiming kExportZoomRepeat{250, 50};
inline constexpr RepeatTiming kExportScaleRepeat{400, 100};
inline constexpr RepeatTiming kExportLegendRepeat{400, 10};
inline constexpr RepeatTiming kExportMoveRepeat{250, 50};
inline constexpr int32_t kExportTipDelayMs = 250;
inline constexpr int32_t kExportWindowMinimumPixels = 350;

// --- settings ------------------------------------------------------------------

// The window's placement (app/dialogs/form_placement.h): maximised by
// default, state 0 or 2 (a stored 1, minimised, reads as 2).
FormPlacement ReadExportWindowPlacement(std::string_view section, const ScreenMetrics& screen);

// The PDF window's own choices.
struct PdfWindowSettings {
    float scale = 1;
    float zoom = 0.5f;
    int32_t pageOutputType = 1; // 0 "Single Page", 1 "Multiple Pages"
    float legendScale = 1;
    int16_t alignHorizontal = 2; // 1 left, 2 centre, 3 right
    int16_t alignVertical = 1;   // 0 upper, 1 middle, 2 lower
    bool operator==(const PdfWindowSettings&) const = default;
};
PdfWindowSettings ReadPdfWindowSettings();
// "Scale Legend", "Scale", "Zoom", "Page Output Type", "Page Align
// Horizontal", "Page Align Vertical", in this order.
void WritePdfWindowSettings(const PdfWindowSettings& settings);

inline constexpr const char* kOpenPdfViewerKey = "Open PDF Viewer";
bool ReadOpenPdfViewer();
void WriteOpenPdfViewer(bool open);

// The version list and its choice: the entry equal to `stored` ignoring
// case, else the last ("2013").
inline constexpr std::array<const char*, 7> kDxfVersions{"12", "14", "2000", "2004", "2007", "2010", "2013"};
std::string ReadDxfVersion();
void WriteDxfVersion(std::string_view version);
int32_t dxfVersionIndex(std::string_view stored);

// --- texts ---------------------------------------------------------------------

// A scale as its field shows it: whole percent (halves to even) and "%".
std::string scalePercentText(float scale);
// "8.5 x 11, Portrait": the paper upright, then its orientation.
std::string pageDescriptionText(const ExportPageSettings& page);

inline constexpr const char* kWheelTipText =
    "Spin the mouse wheel to zoom the display, or click the mouse wheel while dragging to pan the display.";
// The drawing's tip at a point: `hit` the page under it, `pageCount` the grid's pages.
std::string drawingTipText(bool multiplePages, const PageHit& hit, bool pageSelected, int32_t pageCount);

// --- zoom and wheel ------------------------------------------------------------

inline constexpr double kZoomButtonFactor = 1.05;
inline constexpr double kZoomWheelFactor = 1.15;
// Zooming in stops at 0.002 drawing units a pixel, out at 0.6.
bool canZoomIn(double pixelsPerUnit);
bool canZoomOut(double pixelsPerUnit);
// What a wheel delta does: true zoom in, false zoom out, none for 0. A
// negative delta (towards the user) zooms in unless `reverse`.
std::optional<bool> wheelZoomsIn(int32_t delta, bool reverse);

// --- single-page placement -----------------------------------------------------

// The move that puts the page (its box `page`) over the diagram (`diagram`)
// for an alignment, with a legend `legendHeight` high kept below the
// diagram: horizontal 1 left edges, 2 centred, 3 right edges (else none);
// vertical 0 top edges, 1 centred on the diagram and legend, 2 (or any
// other) the page's bottom the legend's height below the diagram's.
cad::Point alignmentShift(const cad::Box& page, const cad::Box& diagram, double legendHeight, int16_t horizontal,
                          int16_t vertical);

// Items of the move-page toolbar: 1 left, 2 right, 3 up, 4 down; the move of
// one step of `stepLength` drawing units.
cad::Point movePageStep(int32_t item, double stepLength);

// The Shift lock of a page drag: without it every point counts as it is;
// with it the first movement picks the axis (vertical when the vertical
// distance from the press is larger, else horizontal, ties included) and
// the other coordinate stays the last point's.
class DragAxisLock {
public:
    DragAxisLock(cad::Point pressedAt, bool locked) : pressedAt_(pressedAt), locked_(locked) {}
    cad::Point constrain(cad::Point now, cad::Point last);

private:
    enum class Axis { Open, Horizontal, Vertical };
    cad::Point pressedAt_;
    bool locked_;
    Axis axis_ = Axis::Open;
};

} // namespace relaywright
