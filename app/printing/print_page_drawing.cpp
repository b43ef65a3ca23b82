/*
 * Draws one page of the ladder diagram into a device context and composes the preview of
 * individual and combined pages from it. A preview method maps the page one to one, fills the
 * paper at the zoom, clips to the printable part and draws the cells at scale times zoom, then
 * returns to the zoom alone for legend and border. The origin methods and the page's start and
 * stop cells decide which part of the diagram lands at the margin. DrawPageContents and DrawLegend
 * report failure as -1, which the preview methods turn into an exception and then one message box.
 */
#include "app/printing/print_page_drawing.h"

#include "app/dialogs/message_box.h"
#include "app/editing/highlighted_area.h"
#include "app/printing/print_preview.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "shared/records/display.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <string>

namespace relaywright {

namespace {

constexpr int32_t kPrintingScheme = 1;
constexpr float kZoom1 = 1.0f;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kSolidPen = 0;
constexpr int32_t kLegendPrintMode = 1;
constexpr int32_t kOriginAllowance = 15;
constexpr float kShortStubBelowScale = 1.3f;

using EngineRange = std::array<int16_t, 4>;

// The engine takes a range as four 16-bit numbers in exactly this order, rungs before columns.
EngineRange engineRange(const PageRange& r) { return {r.firstRung, r.lastRung, r.firstColumn, r.lastColumn}; }

} // namespace

// 1 below a scale of 1.3, else 0: a scale of 1.0 gives 1, while 1.3 itself gives 0.
int32_t previewShortStubFlag(float scale) { return scale < kShortStubBelowScale ? 1 : 0; }

// Adds a neighbouring cell on all four sides of both planes, so that drawing which reaches over
// from next door is not lost at the page edge; the caller's clip region cuts off the surplus. The
// effective range is the limit: rungs 5 to 9 with effective rungs 1 to 9 become 4 to 9. The sums
// are done in 32 bits before going back to 16.
PagePlanes drawingRanges(const PagePlanes& page, const CellRange& effective)
{
    PagePlanes widened = page;
    for (PageRange& r : widened) {
        r.firstRung = static_cast<int16_t>(std::max<int32_t>(r.firstRung - 1, effective.firstRung));
        r.lastRung = static_cast<int16_t>(std::min<int32_t>(r.lastRung + 1, effective.lastRung));
        r.firstColumn = static_cast<int16_t>(std::max<int32_t>(r.firstColumn - 1, effective.firstColumn));
        r.lastColumn = static_cast<int16_t>(std::min<int32_t>(r.lastColumn + 1, effective.lastColumn));
    }
    return widened;
}

// Returns 0 when drawn and -1 for a null context or an exception, so callers must test the result.
// Plane 0 of `ranges` holds the vertical cells and plane 1 the horizontal ones. With both layers
// switched off it draws nothing and still returns 0.
int32_t DrawPageContents(gdi::HDC dc, const PagePlanes& ranges, const EngineClip& clip, int32_t xOffset,
                         int32_t yOffset, int32_t shortStub, int32_t target, int32_t penWidth)
{
    if (dc == 0) return -1;
    try {
        if (GETGLBDISPLAYGRIDLAYER() != 0) {
            const EngineRange vertical = engineRange(ranges[0]);
            const EngineRange horizontal = engineRange(ranges[1]);
            const int32_t power = GETGLBPOWERSWITCH();
            DISPLAYPDRAWSYMBOLS(dc, kReferenceEntry, clip.data(), vertical.data(), horizontal.data(), xOffset, yOffset,
                                power, shortStub, penWidth);
            DISPLAYPDRAWXFMRCONNECTINGLINES(dc, vertical.data(), horizontal.data(), xOffset, yOffset, power, shortStub,
                                            penWidth);
            // The text and crossover calls take a single range, so they get the span that covers
            // both planes: rungs 2 to 6 and 1 to 5 become 1 to 6.
            const int32_t firstRung = std::min(ranges[0].firstRung, ranges[1].firstRung);
            const int32_t lastRung = std::max(ranges[0].lastRung, ranges[1].lastRung);
            const int32_t firstColumn = std::min(ranges[0].firstColumn, ranges[1].firstColumn);
            const int32_t lastColumn = std::max(ranges[0].lastColumn, ranges[1].lastColumn);
            int32_t outlines = 0;
            // The zoom passed is 1 because the scale already lies in the mapping the caller has
            // set; another factor here would scale the drawing twice.
            DISPLAYDRAWDESCRIPTIONTEXT(dc, kWindow0, clip.data(), outlines, firstRung, lastRung, firstColumn,
                                       lastColumn, xOffset, yOffset, kPrintingScheme, kZoom1);
            DISPLAYDRAWWIRENUMBERSTEXT(dc, kWindow0, clip.data(), outlines, firstRung, lastRung, firstColumn,
                                       lastColumn, xOffset, yOffset, kPrintingScheme, kZoom1);
            DISPLAYDRAWTERMINALIDTEXT(dc, kWindow0, clip.data(), 0, firstRung, lastRung, firstColumn, lastColumn,
                                      xOffset, yOffset, kPrintingScheme, kZoom1);
            DISPLAYDRAWXOVERS(dc, kWindow0, firstRung, lastRung, firstColumn, lastColumn, xOffset, yOffset, 0,
                              clip.data(), 1);
            DISPLAYDRAWMULTICELLSYMBOLOBJECTS(dc, kWindow0, clip.data(), xOffset, yOffset, target, 0);
        }
        // Has its own layer switch, apart from the grid's, and comes last so that the drawing
        // objects lie over the cells.
        if (GETGLBDISPLAYDRAWINGLAYER() != 0)
            DISPLAYDRAWDRAWINGOBJECTS(dc, kReferenceEntry, clip.data(), xOffset, yOffset, target,
                                      GETGLBDISPLAYOUTLINES(), kZoom1, 0, penWidth);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Bit n of the code draws a rectangle n units inside the edge, so code 5 gives lines at 0 and 2
// with a gap at 1. With `absolute` the four values are the box itself. Without it pageLc and
// pageUr are a shift to the left and up, and pageRc and pageLr the full width and height: width
// 800 shifted by 100 runs from -100 to 699.
void PrintBorder(gdi::HDC dc, int32_t borderCode, int32_t pageLc, int32_t pageUr, int32_t pageRc, int32_t pageLr,
                 int32_t edgeOffset, bool absolute)
{
    for (int32_t n = 0; n <= kHighestBorderBit; ++n) {
        if ((borderCode & (1 << n)) == 0) continue;
        if (absolute) {
            RECTANGLEABS(dc, n + pageLc + edgeOffset, n + pageUr + edgeOffset, pageRc - n - edgeOffset - 1,
                         pageLr - n - edgeOffset - 1, kBlack, kSolidPen, 1, 0);
        } else {
            RECTANGLEABS(dc, n + edgeOffset - pageLc, n + edgeOffset - pageUr, pageRc - n - pageLc - edgeOffset - 1,
                         pageLr - n - pageUr - edgeOffset - 1, kBlack, kSolidPen, 1, 0);
        }
    }
}

// Places the legend by its lower right corner. The offsets are subtracted from diagram
// coordinates, so the right edge, left + width, lands at pageWidth - xInset - kLegendEdge. With
// left 1000, width 200, inset 10 and page width 800 the offset is 410 + kLegendEdge, which puts
// that edge at 790 - kLegendEdge.
int32_t DrawLegend(gdi::HDC dc, const EngineClip& clip, int32_t xInset, int32_t yInset, std::string_view pageText,
                   int32_t pageWidth, int32_t pageHeight)
{
    if (dc == 0) return -1;
    try {
        const int32_t width = ACCESSLEGENDSIZE(kLegendSizeGet, 1, 0);
        const int32_t height = ACCESSLEGENDSIZE(kLegendSizeGet, 2, 0);
        const int32_t left = ACCESSLEGENDSIZE(kLegendSizeGet, 3, 0);
        const int32_t top = ACCESSLEGENDSIZE(kLegendSizeGet, 4, 0);
        // A string_view need not end in a null character, which the engine's C string needs.
        const std::string text(pageText);
        DISPLAYDRAWLEGENDOBJECTS(dc, clip.data(), left + width + xInset - pageWidth + kLegendEdge,
                                 top + height + yInset - pageHeight + kLegendEdge, kLegendPrintMode, 0, text.c_str(),
                                 1.0f);
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Gives one unit per pixel from the top left corner. The mode comes first because the fixed modes
// ignore extents, and in the isotropic mode the window extent has to be set before the viewport
// extent. Later scaling changes the viewport alone, against this window.
void mapPage(gdi::HDC dc, int32_t windowWidth, int32_t windowHeight)
{
    gdi::SetMapMode(dc, gdi::MM_ISOTROPIC);
    gdi::SetWindowOrgEx(dc, 0, 0, nullptr);
    gdi::SetViewportOrgEx(dc, 0, 0, nullptr);
    gdi::SetWindowExtEx(dc, windowWidth, windowHeight, nullptr);
    gdi::SetViewportExtEx(dc, windowWidth, windowHeight, nullptr);
}

// The scale is viewport over window extent: a window of 800 with a viewport of 400 halves the
// drawing. The floor of 1 keeps a tiny zoom from rounding to an extent of 0.
void setViewport(gdi::HDC dc, double width, double height)
{
    gdi::SetViewportExtEx(dc, std::max(1, rw::roundHalfEven(width)), std::max(1, rw::roundHalfEven(height)), nullptr);
}

// Clip regions are in device pixels and ignore the mapping, so callers multiply by the zoom
// themselves. SelectClipRgn replaces the former region and keeps a copy, which is why the handle
// can be deleted at once.
void setClipRegion(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const gdi::HRGN region = gdi::CreateRectRgn(left, top, right, bottom);
    gdi::SelectClipRgn(dc, region);
    gdi::DeleteObject(region);
}

// --- the preview's pages ------------------------------------------------------------------

// The page starts where its first cells' drawing starts: the left of a
// vertical cell's texts, or the start of a horizontal cell's line stub.
int32_t DiagramPrintPreview::GetPageOriginX(int32_t row, int32_t column) const
{
    const PagePlanes& page = state.startStops.at(row, column);
    int32_t box[4] = {};
    // If both planes start at the same column, the vertical cell lies furthest left. Its text
    // width is taken off less the allowance: a box at 200 with a width of 60 gives 155.
    if (page[0].firstColumn == page[1].firstColumn) {
        GETSYMBOLBOXXY(kZoom1, 1, 0, page[0].firstColumn, box, 0, 0);
        return box[0] - GETVERTICALCELLLEFTWIDTH(kWindow0) + kOriginAllowance;
    }
    GETSYMBOLBOXXY(kZoom1, 1, 1, page[1].firstColumn, box, 0, 0);
    rw::SymbolSize size{};
    GETDLLSYMBOLSIZESTRUCTURE(size, kReferenceEntry);
    return box[0] - size.HorizontalLineLength;
}

// The top of a vertical cell's line stub, or of a horizontal cell's texts.
int32_t DiagramPrintPreview::GetPageOriginY(int32_t row, int32_t column) const
{
    const PagePlanes& page = state.startStops.at(row, column);
    int32_t box[4] = {};
    // The same test by rung: with equal first rungs the vertical cell's stub reaches highest,
    // otherwise the page begins with a horizontal cell.
    if (page[0].firstRung == page[1].firstRung) {
        GETSYMBOLBOXXY(kZoom1, page[0].firstRung, 0, 1, box, 0, 0);
        rw::SymbolSize size{};
        GETDLLSYMBOLSIZESTRUCTURE(size, kReferenceEntry);
        return box[1] - size.VerticalLineLength;
    }
    GETSYMBOLBOXXY(kZoom1, page[1].firstRung, 1, 1, box, 0, 0);
    return box[1] - GETHORIZONTALCELLUPPERHEIGHT(kWindow0) + kOriginAllowance;
}

// Measures the page by having the engine size a highlighted area: the cells of both planes are
// marked -1, the area is computed, and the marks are set to 0. This touches engine state although
// the method is const, and both area calls must run while the marks are set.
DiagramPrintPreview::CellBlockSize DiagramPrintPreview::pageCellBlock(int32_t row, int32_t column) const
{
    const PagePlanes& page = state.startStops.at(row, column);
    const auto highlight = [&](int32_t value) {
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t rung = page[plane].firstRung; rung <= page[plane].lastRung; ++rung)
                for (int32_t cell = page[plane].firstColumn; cell <= page[plane].lastColumn; ++cell)
                    SETLADINDEXHIGHLIGHT(rung, plane, cell, value);
    };
    highlight(-1);
    rw::HighlightedArea area{};
    GETHIGHLIGHTEDAREASIZE(kWindow0, area);
    ComputeHighlightedAreaRect(kWindow0, area, false, true);
    highlight(0);
    const std::span<int32_t, 4> rect = blockRect(area, kWindow0);
    return {rect[2] - rect[0], rect[3] - rect[1]};
}

// Rows and columns count from 1. A diagram of a single page is first and last in both directions,
// so all five flags are true.
PagePosition DiagramPrintPreview::positionOf(int32_t row, int32_t column) const
{
    const PreviewState& s = state;
    return {row == 1, row == s.totalRows, column == 1, column == s.totalCols,
            row == s.totalRows && column == s.totalCols};
}

LayoutInputs DiagramPrintPreview::pageInputs(int32_t W, int32_t H) const
{
    LayoutInputs in = layoutInputs();
    in.pageWidth = W;
    in.pageHeight = H;
    return in;
}

void DiagramPrintPreview::showPreviewError()
{
    ShowMessageBoxSimple("An error has occurred while accessing the printer. Check to make sure the printer is ready.",
                         msgbox::kOk, msgbox::kIconWarning, 0, kProgramTitle, nullptr);
}

void DiagramPrintPreview::DrawIndividualPagePreview(gdi::HDC dc, int32_t row, int32_t column, int32_t W, int32_t H,
                                                    int32_t lc, int32_t ur, float s, float z)
{
    const PreviewState& st = state;
    const int32_t B = st.borderMargin;
    mapPage(dc, W, H);
    try {
        const int32_t x0 = GetPageOriginX(row, column);
        const int32_t y0 = GetPageOriginY(row, column);
        const int32_t shortStub = previewShortStubFlag(s);
        setViewport(dc, W * z, H * z);
        RECTANGLEFILLABS(dc, -lc, -ur, W - lc - 2, H - ur - 2, 0xFFFFFF, 0xFFFFFF, kSolidPen, 1, 0);

        // Page units times the zoom give the device pixels the clip region needs: a margin of 20
        // at zoom 2, unscrolled, starts at 40.
        const double left = (B - lc) * double(z);
        const double top = (B - ur) * double(z);
        if (st.options.clipDrawing != 0) {
            // Clips to the size of the page's whole cells at print scale, so partial neighbours
            // drawn by the widened ranges do not show.
            const CellBlockSize block = pageCellBlock(row, column);
            setClipRegion(dc, rw::roundHalfEven(left), rw::roundHalfEven(top),
                          rw::roundHalfEven(left + (block.width + 1) * double(z) * s),
                          rw::roundHalfEven(top + (block.height + 1) * double(z) * s));
        } else {
            // Room for the legend is kept free at the bottom when it goes on each page, so that
            // cells do not run into it.
            const int32_t legend = st.options.legend == 2 ? st.legendHeight : 0;
            setClipRegion(dc, rw::roundHalfEven(left), rw::roundHalfEven(top),
                          rw::roundHalfEven((W - lc - B - 2) * double(z)),
                          rw::roundHalfEven((H - ur - legend - B - 2) * double(z)));
        }

        setViewport(dc, W * double(s) * z, H * double(s) * z);
        // The scroll and the margin are page units and are divided by the scale, because the
        // mapping multiplies by it again. With x0 155, scale 0.5, margin 20 and no scroll the
        // offset is 114, so diagram position 154 lands at (154 - 114) * 0.5 = 20, right at the
        // margin.
        const int32_t xOffset = rw::roundHalfEven(x0 - 1 + lc / double(s) - B / double(s));
        const int32_t yOffset = rw::roundHalfEven(y0 - 1 + ur / double(s) - B / double(s));
        const PagePlanes ranges = drawingRanges(st.startStops.at(row, column), st.effective);
        if (DrawPageContents(dc, ranges, kWholeDiagramClip, xOffset, yOffset, shortStub, kPreviewTarget,
                             st.options.penWidth) != 0)
            throw PrintRunTimeFailure(kPrintFailure);

        // Legend and border are sized in page units and lie outside the cells' clip, so both the
        // mapping and the region are reset before they are drawn.
        setViewport(dc, W * z, H * z);
        setClipRegion(dc, 0, 0, W, H);
        // DrawLegend adds kLegendEdge itself. Taking it off here puts the legend at the border
        // margin, or at kLegendEdge if the margin is smaller.
        const int32_t inset = std::max(B - kLegendEdge, 0);
        if (st.options.legend == 2 && DrawLegend(dc, kWholeDiagramClip, lc + inset, ur + inset, "", W, H) != 0)
            throw PrintRunTimeFailure(kPrintFailure);
        if (st.options.border == 2) PrintBorder(dc, GetPRVBorderCode(st.options.borderType), lc, ur, W, H, 0, false);
    } catch (const std::exception&) {
        showPreviewError();
    }
    // Runs after a failure too, so the caller gets the context back with one unit per pixel.
    gdi::SetWindowExtEx(dc, W, H, nullptr);
    gdi::SetViewportExtEx(dc, W, H, nullptr);
}

void DiagramPrintPreview::DrawCombinedPagePreview(gdi::HDC dc, int32_t row, int32_t column, int32_t W, int32_t H,
                                                  int32_t lc, int32_t ur, float s, float z, gdi::COLORREF pageColour)
{
    const PreviewState& st = state;
    const int32_t B = st.borderMargin;
    const PrintOptions& o = st.options;
    mapPage(dc, W, H);
    try {
        const int32_t shortStub = previewShortStubFlag(s);
        setViewport(dc, W * z, H * z);
        const auto colour = static_cast<int32_t>(pageColour);
        RECTANGLEFILLABS(dc, -lc, -ur, W - lc - 2, H - ur - 2, colour, colour, kSolidPen, 1, 0);

        const PagePosition at = positionOf(row, column);
        // The margins depend on where the page sits in the diagram and on the border and legend
        // choice, unlike the equal margins of an individual page.
        const PageSides sides = combinedPageSides(o.border, o.legend, B, st.legendHeight, at);
        const double zoom = z;
        // A side is rounded at the zoom before the scroll is taken off, and the result is rounded
        // again. A left side of 15 at zoom 1.5 is 22.5, rounded half to even to 22; a scroll of 10
        // takes off 15 and leaves 7.
        setClipRegion(dc, rw::roundHalfEven(rw::roundHalfEven(sides.left * zoom) - lc * zoom),
                      rw::roundHalfEven(rw::roundHalfEven(sides.top * zoom) - ur * zoom),
                      rw::roundHalfEven(W * zoom - lc * zoom - rw::roundHalfEven(sides.right * zoom)),
                      rw::roundHalfEven(H * zoom - ur * zoom - rw::roundHalfEven(sides.bottom * zoom) -
                                        rw::roundHalfEven(sides.legend * zoom)));

        const CellMetrics metrics = engineCellMetrics();
        // The origin is worked out from the page's row and column and the cell metrics, so that
        // neighbouring pages join up, rather than from the page's first cells.
        const DiagramOrigin origin = combinedPageOrigin(pageInputs(W, H), s, o.border, o.legend, row, column, metrics);
        const int32_t xOffset = rw::roundHalfEven(metrics.overlap + origin.x + lc / double(s) - B / double(s));
        const int32_t yOffset = rw::roundHalfEven(metrics.overlap + origin.y + ur / double(s) - B / double(s));
        setViewport(dc, W * double(s) * z, H * double(s) * z);
        const PagePlanes ranges = drawingRanges(st.startStops.at(row, column), st.effective);
        if (DrawPageContents(dc, ranges, kWholeDiagramClip, xOffset, yOffset, shortStub, kPreviewTarget, o.penWidth) !=
            0)
            throw PrintRunTimeFailure(kPrintFailure);

        setViewport(dc, W * z, H * z);
        setClipRegion(dc, 0, 0, W, H);
        const int32_t inset = std::max(B - kLegendEdge, 0);
        if (legendOnCombinedPage(o.legend, at) &&
            DrawLegend(dc, kWholeDiagramClip, lc + inset, ur + inset, "", W, H) != 0)
            throw PrintRunTimeFailure(kPrintFailure);
        setClipRegion(dc, 0, 0, rw::roundHalfEven(W * zoom - 1), rw::roundHalfEven(H * zoom - 1));
        const int32_t code = GetPRVBorderCode(o.borderType);
        if (o.border == 2) PrintBorder(dc, code, lc, ur, W, H, 0, false);
        // One rectangle around all pages, shifted by the pages before this one; the clip region
        // leaves the part that falls on this page. With W 800 and three columns, column 2 gets
        // sides at -800 and 1599, both off the page, while column 3 gets its right side at 799.
        if (o.border == 1)
            PrintBorder(dc, code, lc + W * (column - 1), ur + H * (row - 1), W * st.totalCols, H * st.totalRows, 0,
                        false);
    } catch (const std::exception&) {
        showPreviewError();
    }
    gdi::SetWindowExtEx(dc, W, H, nullptr);
    gdi::SetViewportExtEx(dc, W, H, nullptr);
}

} // namespace relaywright
