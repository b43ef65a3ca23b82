// Printing the selected pages of the diagram, one print job a page.

#include "app/dialogs/message_box.h"
#include "app/printing/print_page_drawing.h"
#include "app/printing/print_preview.h"
#include "app/printing/printer_selection.h"
#include "app/printing/printers.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_page.h"
#include "shared/vbmath.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace relaywright {

namespace {

constexpr int32_t kPortrait = 1;
constexpr int32_t kOutsideGrid = 100; // how far an inner page's frame lies beyond the paper
constexpr float kPauseSeconds = 1.0f;

// The number counts the selected pages printed so far, not the place in the grid: with pages 2 and
// 5 selected, page 5 is shown as 2 of 2.
std::string printingStatus(int32_t page, int32_t pages)
{
    return "Printing page " + std::to_string(page) + " of " + std::to_string(pages) + " selected page(s).";
}

} // namespace

void DiagramPrintPreview::PrintPages()
{
    view_.LetMessagesRun(0);
    view_.LetMessagesRun(0);
    if (state.selection.selectedCount() == 0) {
        ShowMessageBoxSimple("You don't have any pages selected for printing.", msgbox::kOk, msgbox::kIconInformation,
                             0, kProgramTitle, nullptr);
        return;
    }
    // A flag left set by an earlier cancel would end the new run before its first page.
    state.cancelPrinting = false;
    view_.EnableControls(false);
    view_.EnableCancel(true);
    view_.ShowStatusPanel(true);
    view_.LetMessagesRun(0);
    int32_t result = -1;
    try {
        result = PrintSelectedPages();
    } catch (const std::exception&) {
        // The exception stops here so that the status panel and the controls below are restored
        // after a failure too.
        result = -1;
    }
    if (result != 0) showPreviewError();
    view_.ShowStatusPanel(false);
    view_.EnableControls(true);
}

// Only sets the flag and updates the view. PrintSelectedPages and the pause look at the flag
// between pages, so a page already being drawn is finished.
void DiagramPrintPreview::CancelPrinting()
{
    state.cancelPrinting = true;
    view_.SetStatusText("Canceling printing...");
    view_.EnableCancel(false);
    view_.LetMessagesRun(0);
}

int32_t DiagramPrintPreview::PrintSelectedPages()
{
    const PreviewState& s = state;
    const int32_t pages = s.selection.selectedCount();
    if (pages > 0) view_.SetStatusText(printingStatus(1, pages));
    view_.LetMessagesRun(0);
    PrinterPageSettings snapshot;
    // The settings are saved once and applied again before each job, so each page starts from the
    // same ones.
    SavePrinterPageSettings(snapshot);
    int32_t printed = 0;
    for (int32_t row = 1; row <= s.totalRows; ++row) {
        for (int32_t column = 1; column <= s.totalCols; ++column) {
            const std::string text = pageText(row, column, s.totalRows, s.totalCols);
            // A cancel returns 0, the same as success, so PrintPages shows no error for it.
            if (s.cancelPrinting) return 0;
            if (!s.selection.isSelected(row, column)) continue;
            ApplyDevModeToPrinter(snapshot);
            view_.SetStatusText(printingStatus(++printed, pages));
            if (!pauseBetweenPages()) return 0;
            if (printPage(row, column, text) != 0) return -1;
        }
    }
    // Both layouts put the snapshot back: here every system counts as the NT family.
    ApplyDevModeToPrinter(snapshot);
    return 0;
}

// Waits up to a second before a page while messages keep running, which gives CancelPrinting its
// chance to act. False means the run was canceled and the page must not be started.
bool DiagramPrintPreview::pauseBetweenPages()
{
    float start = 0.0f;
    TIMERDLL(start);
    float remaining = kPauseSeconds;
    while (!state.cancelPrinting && ELAPSED(start, kPauseSeconds, remaining) == 0)
        view_.LetMessagesRun(std::max(1, static_cast<int32_t>(std::ceil(remaining * 1000.0f))));
    return !state.cancelPrinting;
}

// The job opens with its page surface (no blank character is printed to
// open it) and ends when the surface finishes, so each page is a job.
int32_t DiagramPrintPreview::printPage(int32_t row, int32_t column, const std::string& text)
{
    const std::unique_ptr<QPrinter> job = currentPrinter().StartJob(kProgramTitle);
    if (!job) return -1;
    // The surface refers to the job, so it is declared after it and the local reference is
    // released first.
    const auto surface = std::make_shared<gdi::PrinterPageSurface>(*job, job->logicalDpiX());
    const gdi::HDC dc = gdi::CreatePrinterPageDC(surface);
    if (dc == 0) return -1;

    const PreviewState& st = state;
    const PrintOptions& o = st.options;
    const double s = o.scale;
    const double r = st.caps.ratio;
    const int32_t B = st.borderMargin;
    const int32_t W = st.pageWidth;
    const int32_t H = st.pageHeight;
    const bool combined = o.pageUsage == 1;
    const PagePosition at = positionOf(row, column);
    const PageSides sides = combinedPageSides(o.border, o.legend, B, st.legendHeight, at);

    // One diagram unit becomes s x r printer pixels.
    const bool portrait = currentPrinter().Properties().orientation == kPortrait;
    const int32_t x = portrait ? 800 : 600;
    const int32_t y = portrait ? 600 : 800;
    mapPage(dc, x, y);
    // The window extent cancels out, leaving s x r pixels per unit on both axes. With s 0.5 and r
    // 6.25, an extent of 800 maps to 2500 pixels, or 3.125 a unit.
    setViewport(dc, x * s * r, y * s * r);

    int32_t xOffset = 0;
    int32_t yOffset = 0;
    if (combined) {
        // Clip regions are in device pixels and ignore the mapping, so page units are multiplied
        // by r here. The strips left out stay free for border and legend.
        setClipRegion(dc, rw::roundHalfEven(sides.left * r), rw::roundHalfEven(sides.top * r),
                      st.caps.horzRes - rw::roundHalfEven(sides.right * r),
                      st.caps.vertRes - rw::roundHalfEven((sides.bottom + sides.legend) * r));
        const CellMetrics metrics = engineCellMetrics();
        const DiagramOrigin origin =
            combinedPageOrigin(layoutInputs(), o.scale, o.border, o.legend, row, column, metrics);
        // Taking off B / s moves the diagram in by the border margin: with B 10 and s 0.5 that is
        // 20 diagram units, which print as 10 page units.
        xOffset = rw::roundHalfEven(origin.x + metrics.overlap - B / s);
        yOffset = rw::roundHalfEven(origin.y + metrics.overlap - B / s);
    } else {
        const int32_t edge = rw::roundHalfEven(B * r);
        if (o.clipDrawing != 0) {
            const CellBlockSize block = pageCellBlock(row, column);
            setClipRegion(dc, edge, edge, rw::roundHalfEven(B * r + (block.width + 2) * s * r),
                          rw::roundHalfEven(B * r + (block.height + 2) * s * r));
        } else {
            // Only the each-page legend takes height from an individual page, matching
            // SetIndividualPageStartStops.
            const int32_t legend = o.legend == 2 ? st.legendHeight : 0;
            setClipRegion(dc, edge, edge, rw::roundHalfEven(st.caps.horzRes - (B + 2) * r),
                          rw::roundHalfEven(st.caps.vertRes - (legend + B + 2) * r));
        }
        xOffset = rw::roundHalfEven(GetPageOriginX(row, column) - r / 2 - B / s);
        yOffset = rw::roundHalfEven(GetPageOriginY(row, column) - r / 2 - B / s);
    }
    // The engine's clip is in diagram units, so a page 800 wide at scale 0.5 gives 1600.
    const EngineClip clip{0, 0, rw::roundHalfEven(W / s), rw::roundHalfEven(H / s)};
    const PagePlanes ranges = drawingRanges(st.startStops.at(row, column), st.effective);
    int32_t result = DrawPageContents(dc, ranges, clip, xOffset, yOffset, 0, kPrinterTarget, o.penWidth);

    // One page unit becomes r printer pixels.
    setViewport(dc, x * r, y * r);
    // The drawing's clip left out the margins and the legend strip; without opening it to the full
    // page, the border and legend would be cut off.
    setClipRegion(dc, 0, 0, st.caps.horzRes, st.caps.vertRes);
    const bool legendHere = combined ? legendOnCombinedPage(o.legend, at) : o.legend == 2;
    const int32_t inset = std::max(B - kLegendEdge, 0);
    if (result == 0 && legendHere) result = DrawLegend(dc, kWholeDiagramClip, inset, inset, text, W, H);
    const int32_t edge = rw::roundHalfEven(r) / 2;
    const int32_t code = GetPRVBorderCode(o.borderType);
    if (result == 0 && o.border == 2) PrintBorder(dc, code, 0, 0, W, H, edge, false);
    // Inner sides are pushed beyond the paper so that only the outer edges print and the joined
    // sheets show one frame. On the left page of two, the frame runs from 0 to W + 100 and its
    // right line falls outside.
    if (result == 0 && combined && o.border == 1)
        PrintBorder(dc, code, at.firstColumn ? 0 : -kOutsideGrid, at.firstRow ? 0 : -kOutsideGrid,
                    at.lastColumn ? W : W + kOutsideGrid, at.lastRow ? H : H + kOutsideGrid, edge, true);

    gdi::DeleteDC(dc);
    // The surface is finished even after a drawing error, and a job that does not complete turns a
    // good result into -1.
    return surface->finish() && jobOutputComplete(*job) ? result : -1;
}

} // namespace relaywright
