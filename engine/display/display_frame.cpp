/*
 * Keeps a window record, a back buffer record and a raw block of visible cells for each diagram
 * window, and repaints the diagram through them. DISPLAYSCREEN erases the buffer, works out and
 * stores the visible cells, has DISPLAYDRAW run the installed layer painters, and copies the
 * buffer to the window if asked. DISPLAYDRAW can also be called directly, for a smaller block of
 * cells or another device context. setUpDisplayFrame has to run first, because it sizes the arrays
 * in which the windows are looked up; the window and buffer handles then come in through the two
 * SETDLL calls.
 */
#include "engine/display/display_frame.h"

#include "engine/display/display_geometry.h"
#include "engine/display/display_options.h"
#include "engine/display/primitives.h"
#include "engine/display/symbol_box.h"
#include "engine/display/zoom_state.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/engine_array.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "engine/simulation/probe_records.h"
#include "platform/gdi/gdi.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <utility>

namespace rw16 {
namespace {

using VisibleRangeBlock = std::array<uint8_t, kVisibleRangeSize>;

EngineArray<DisplayWindow> windows;
EngineArray<BackBuffer> backBuffers;
// Kept as the block the main program exchanges, reserved bytes and all.
EngineArray<VisibleRangeBlock> visibleRanges;

// Made on first use: painters are installed by set-up steps that run as the
// library loads, possibly before this file's static objects are initialised.
std::array<LayerPainter, static_cast<size_t>(DisplayLayer::Count)>& painters()
{
    static std::array<LayerPainter, static_cast<size_t>(DisplayLayer::Count)> installed;
    return installed;
}

// Values of the main program's HighlightedArea record.
constexpr size_t kAreaPresent = 0;
// Window 1's value follows at index 11; nonzero hides the block in that window.
constexpr size_t kAreaHiddenInWindow0 = 10;
// Margin around the erased block, in pixels at every zoom.
constexpr int32_t kEraseMargin = 10;
// The range ends this many cells past the cells that fit.
constexpr double kExtraCellsInCount = 2;
constexpr int32_t kExtraCellsAfterFirst = 1;
constexpr int32_t kProbes = 2;
constexpr int32_t kJumperClips = 4;

void paintLayer(DisplayLayer layer, const DisplayPass& pass)
{
    if (const LayerPainter& painter = painters()[static_cast<size_t>(layer)]) painter(pass);
}

// Both states select the stopped layers; any other state selects the running ones, although the
// probes need kPowerOn itself.
bool isStopped(int32_t powerState) { return powerState == kPowerOff || powerState == kPowerDisabled; }

// Fills a rectangle (right and bottom left out) with the background colour.
void paintBackground(gdi::HDC dc, const gdi::RECT& r)
{
    // Rectangle draws its border with the pen and its inside with the brush, so both get the
    // background colour; another pen would leave a frame around the erased area.
    const gdi::COLORREF colour = static_cast<gdi::COLORREF>(backgroundColour());
    ToolSelection tools(dc);
    tools.selectOwned(gdi::CreatePen(gdi::PS_SOLID, 1, colour));
    tools.selectOwned(gdi::CreateSolidBrush(colour));
    gdi::Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

// Cells whose index lies under the window's edge: the pitch is that of the
// 100 % reference at the window's zoom.
int32_t firstVisibleCell(int32_t scroll, double pitch)
{
    // Scroll 250 at pitch 100 gives 2.5, which rounds half to even to 2. Scroll 40 gives 0 and is
    // raised to 1, because cells count from 1.
    return std::max(1, rw::roundHalfEven(scroll / pitch));
}

int32_t lastVisibleCell(int32_t first, int32_t clientExtent, double pitch, int32_t diagramCells)
{
    // With a client extent of 800, a pitch of 100 and first cell 1, the count is 10 and the last
    // cell 12, or the diagram's last cell if that is smaller. The sum is taken in 64 bits so that
    // a large first cell cannot overflow before the cut.
    const int32_t count = rw::roundHalfEven(kExtraCellsInCount + clientExtent / pitch);
    const int64_t last = int64_t{count} + first + kExtraCellsAfterFirst;
    return static_cast<int32_t>(std::min<int64_t>(last, diagramCells));
}

double cellPitch(float zoom, int32_t referencePitch)
{
    // The reference pitch is raised to at least 2 before the zoom is applied, so a cell size of 0
    // in the reference record does not make the pitch zero, by which the callers divide.
    return static_cast<double>(divisorZoom(zoom)) * std::max(referencePitch, kSmallestCellPitch);
}

// The marks of the probes' or the jumper clips' connection points, with the
// size and colour the simulation set for them.
void paintConnectionMarks(DisplayPass pass, const MarkerSettings& marks)
{
    // The pass is taken by value, so this size and colour stay out of the caller's pass and do not
    // leak into the layers painted after it.
    pass.markColour = marks.colour;
    pass.markSize = marks.size;
    paintLayer(DisplayLayer::ConnectionMarks, pass);
}

void paintGridLayer(const DisplayPass& pass, int32_t powerState)
{
    // Later layers paint over earlier ones, so the order of these calls decides what stays on top.
    // The stopped and running variants differ in one layer in the middle and in everything after
    // the connection marks.
    const bool stopped = isStopped(powerState);
    paintLayer(DisplayLayer::Symbols, pass);
    paintLayer(DisplayLayer::TransformerLines, pass);
    paintLayer(DisplayLayer::DescriptionTexts, pass);
    paintLayer(DisplayLayer::TerminalIdTexts, pass);
    paintLayer(DisplayLayer::WireNumberTexts, pass);
    paintLayer(stopped ? DisplayLayer::TransformerOrientation : DisplayLayer::SymbolStatus, pass);
    paintLayer(DisplayLayer::Crossovers, pass);
    paintLayer(DisplayLayer::MultiCellSymbols, pass);
    paintConnectionMarks(pass, probeMarkers());
    paintConnectionMarks(pass, jumperMarkers());
    if (stopped) {
        paintLayer(DisplayLayer::AssignmentLinks, pass);
        paintLayer(DisplayLayer::GroupLinks, pass);
        paintLayer(DisplayLayer::ConnectingLineHighlights, pass);
        return;
    }
    // Probes need power fully on, while the jumper clips below are drawn in every state that is
    // not stopped. Probes count from 0, clips from 1.
    if (powerState == kPowerOn)
        for (int32_t probe = 0; probe < kProbes; ++probe)
            DRAWPROBE(pass.dc, probe, pass.hScroll, pass.vScroll, pass.zoom);
    for (int32_t clip = 1; clip <= kJumperClips; ++clip)
        DRAWJUMPER(pass.dc, clip, pass.hScroll, pass.vScroll, pass.zoom);
}

// Drawing objects show no outlines while the diagram runs.
void paintDrawingLayer(DisplayPass pass, int32_t powerState, bool snapWanted)
{
    if (isStopped(powerState)) {
        // The snap grid goes first so that the drawing objects lie over its dots.
        if (pass.window == lastWindowUsed() && snapWanted) paintLayer(DisplayLayer::SnapGrid, pass);
    } else {
        // This changes only the local copy of the pass; the highlight layers painted later still
        // get the original outlines flag.
        pass.outlines = 0;
    }
    paintLayer(DisplayLayer::DrawingObjects, pass);
}

bool highlightShows(const int32_t* area, int32_t window)
{
    // A null area means no highlight. For window 1 the hidden value is read at index 11, so the
    // window has to be 0 or 1 here.
    return area && area[kAreaPresent] != 0 && area[kAreaHiddenInWindow0 + static_cast<size_t>(window)] == 0;
}

} // namespace

void setUpDisplayFrame()
{
    // The three arrays share the same bounds, so a window index that finds a record in one finds
    // one in the others as well; DISPLAYSCREEN relies on this.
    windows.dim(0, kLastDiagramWindow);
    backBuffers.dim(0, kLastDiagramWindow);
    visibleRanges.dim(0, kLastDiagramWindow);
}

VisibleRange decodeVisibleRange(const uint8_t* block)
{
    // Bytes 5 and 10 are the reserved ones and are skipped. Rungs and columns are signed 16-bit
    // values, the planes single bytes.
    return {rw::le::loadI16(block), rw::le::loadI16(block + 2), rw::le::loadU8(block + 4),
            rw::le::loadI16(block + 6), rw::le::loadI16(block + 8), rw::le::loadU8(block + 11)};
}

void encodeVisibleRange(const VisibleRange& range, uint8_t* block)
{
    // The casts keep only the low 16 or 8 bits, so rungs and columns have to stay within 32767 to
    // read back unchanged.
    rw::le::storeI16(block, static_cast<int16_t>(range.firstRung));
    rw::le::storeI16(block + 2, static_cast<int16_t>(range.lastRung));
    rw::le::storeU8(block + 4, static_cast<uint8_t>(range.firstPlane));
    rw::le::storeI16(block + 6, static_cast<int16_t>(range.firstColumn));
    rw::le::storeI16(block + 8, static_cast<int16_t>(range.lastColumn));
    rw::le::storeU8(block + 11, static_cast<uint8_t>(range.lastPlane));
}

const DisplayWindow* displayWindow(int32_t window) { return windows.at(window); }
const BackBuffer* backBuffer(int32_t window) { return backBuffers.at(window); }

VisibleRange visibleRange(int32_t window)
{
    // Decoded from the raw block on each call, so a block the main program stored with
    // SETDISPLAYSTARTSTOPSTRUCTURE shows up here as well as one from a repaint.
    const VisibleRangeBlock* block = visibleRanges.at(window);
    return block ? decodeVisibleRange(block->data()) : VisibleRange{};
}

VisibleRange computeVisibleRange(int32_t hScroll, int32_t vScroll, const gdi::RECT& client, float zoom)
{
    // The cell size comes from the reference entry and is scaled by the zoom passed in, not taken
    // from the window's own record, whose sizes are already zoomed and rounded.
    const rw::DisplayRecord& reference = *displayRecord(kReferenceEntry);
    const double width = cellPitch(zoom, reference.CellSizeX);
    const double height = cellPitch(zoom, reference.CellSizeY);
    const DiagramExtent extent = diagramExtent();
    VisibleRange range;
    range.firstColumn = firstVisibleCell(hScroll, width);
    range.firstRung = firstVisibleCell(vScroll, height);
    // The right and bottom edges serve as width and height, so the client rectangle has to start
    // at 0, 0.
    range.lastColumn = lastVisibleCell(range.firstColumn, client.right, width, extent.columns);
    range.lastRung = lastVisibleCell(range.firstRung, client.bottom, height, extent.rungs);
    range.firstPlane = kVerticalPlane;
    range.lastPlane = kHorizontalPlane;
    return range;
}

void copyToWindow(int32_t window, const gdi::RECT& r)
{
    const DisplayWindow* target = windows.at(window);
    const BackBuffer* source = backBuffers.at(window);
    if (!target || !source) return;
    // The rectangle includes its right and bottom edges, hence the added 1: left 0 and right 639
    // copy 640 pixels.
    gdi::BitBlt(target->dc, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, source->dc, r.left, r.top,
                gdi::SRCCOPY);
}

void setClipAreaToFull(int32_t window)
{
    const DisplayWindow* target = windows.at(window);
    const BackBuffer* buffer = backBuffers.at(window);
    if (!target || !buffer) return;
    const gdi::HRGN region = gdi::CreateRectRgn(0, 0, target->width, target->height);
    // SelectClipRgn works with a copy of the region, so the handle made here still has to be
    // deleted, and can be at once.
    gdi::SelectClipRgn(buffer->dc, region);
    gdi::DeleteObject(region);
}

LayerPainter setLayerPainter(DisplayLayer layer, LayerPainter painter)
{
    // An index outside the table stores nothing and hands the caller's own painter back.
    if (layer >= DisplayLayer::Count) return painter;
    return std::exchange(painters()[static_cast<size_t>(layer)], std::move(painter));
}

} // namespace rw16

using namespace rw16;

// The device context comes before the window handle here; the record keeps the
// handle first.
void SETDLLPICTUREBOXARRAY(int32_t window, int32_t dc, int32_t handle, int32_t width, int32_t height)
{
    if (DisplayWindow* record = windows.at(window)) *record = {handle, dc, width, height};
}

void SETDLLBITMAPARRAY(int32_t window, const rw::DisplayBitmap& buffer)
{
    // Only the handle values are kept; nothing in this module creates or releases the bitmap or
    // its device context.
    if (BackBuffer* record = backBuffers.at(window))
        *record = {buffer.Bitmap, buffer.DeviceContext, buffer.PreviousObject};
}

void ERASEDISPLAY(int32_t window)
{
    const DisplayWindow* target = windows.at(window);
    const BackBuffer* buffer = backBuffers.at(window);
    if (!target || !buffer) return;
    // Rectangle leaves out the right and bottom edges, so the added 1 makes the fill reach the
    // pixel column at width and the row at height. The window itself does not change until the
    // buffer is copied.
    paintBackground(buffer->dc, {0, 0, target->width + 1, target->height + 1});
}

void DISPLAYREFRESH(int32_t window)
{
    // copyToWindow expects inclusive edges, so a width of 640 is passed as right edge 639.
    if (const DisplayWindow* target = windows.at(window))
        copyToWindow(window, {0, 0, target->width - 1, target->height - 1});
}

void INVALIDATEDISPLAYRECT(int32_t window, const int32_t* rect, int32_t fill)
{
    const DisplayWindow* target = windows.at(window);
    if (!target || !rect) return;
    const gdi::RECT r{rect[0], rect[1], rect[2], rect[3]};
    // The fill goes straight to the window and has to come before the copy, which then puts the
    // buffer's picture over it.
    if (fill != 0) paintBackground(target->dc, drawingRect(r.left, r.top, r.right, r.bottom, false));
    copyToWindow(window, r);
}

void SETCLIPAREATOFULL(int32_t window) { setClipAreaToFull(window); }

void GETDISPLAYSTARTEND(int32_t, int32_t hScroll, int32_t vScroll, const int32_t* rect, uint8_t* range, float zoom)
{
    if (!rect || !range) return;
    // The result goes only to the caller's block; the range stored for the window stays as it was,
    // and the window argument plays no part.
    encodeVisibleRange(computeVisibleRange(hScroll, vScroll, {rect[0], rect[1], rect[2], rect[3]}, zoom), range);
}

void SETDISPLAYSTARTSTOPSTRUCTURE(int32_t window, const uint8_t* block)
{
    VisibleRangeBlock* stored = visibleRanges.at(window);
    if (stored && block) std::copy_n(block, kVisibleRangeSize, stored->begin());
}

void GETDISPLAYSTARTSTOPSTRUCTURE(int32_t window, uint8_t* block)
{
    const VisibleRangeBlock* stored = visibleRanges.at(window);
    if (stored && block) std::copy_n(stored->begin(), kVisibleRangeSize, block);
}

int32_t GETDLLDISPLAYSTARTSTOPRUNGSTART(int32_t window) { return visibleRange(window).firstRung; }
int32_t GETDLLDISPLAYSTARTSTOPCOLSTART(int32_t window) { return visibleRange(window).firstColumn; }

void DISPLAYERASEBACKGROUND(int32_t dc, const rw::FONTOPTIONS& terminalStyle, const rw::FONTOPTIONS& wireStyle,
                            int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn,
                            int32_t hScroll, int32_t vScroll, float zoom)
{
    const PixelBox a = symbolBox(zoom, firstRung, kVerticalPlane, firstColumn, hScroll, vScroll);
    const PixelBox b = symbolBox(zoom, lastRung, kHorizontalPlane, lastColumn, hScroll, vScroll);
    const rw::SymbolSize& s = *symbolSize(kReferenceEntry);
    const double z = zoom;
    // The block grows beyond its corner boxes to take in the lines and labels around them. Lengths
    // and label widths scale with the zoom, the margin does not: at zoom 0.5, a left edge of 200
    // and a label width of 40 give 200 - 20 - 10 = 170.
    const gdi::RECT area{
        rw::roundHalfEven(a.left - z * wireStyle.BoxWidth1 - kEraseMargin),
        rw::roundHalfEven(a.top - z * s.VerticalLineLength - kEraseMargin),
        rw::roundHalfEven(z * (double(terminalStyle.BoxWidth1) + s.HorizontalLineLength) + b.right + kEraseMargin),
        b.bottom + kEraseMargin};
    paintBackground(dc, area);
}

void DISPLAYDRAW(int32_t dc, int32_t window, int32_t firstRung, int32_t lastRung, int32_t firstColumn,
                 int32_t lastColumn, int32_t erase, const int32_t* rect, int32_t hScroll, int32_t vScroll,
                 int32_t* area, int32_t snapOffsetX, int32_t snapOffsetY, int32_t snap)
{
    const rw::FONTOPTIONS* terminalStyle = textStyle(TextStyleKind::TerminalId, window);
    const rw::FONTOPTIONS* wireStyle = textStyle(TextStyleKind::WireId, window);
    if (!terminalStyle || !wireStyle) return;
    const float zoom = zoomFactor(window);
    // Read once, so that all layers of this draw agree on whether the diagram is running.
    const int32_t powerState = GETGLBPOWERSWITCH();

    if (powerState == kPowerOn) FLOWMAPPOWERPOINTS(0);
    if (erase != 0)
        DISPLAYERASEBACKGROUND(dc, *terminalStyle, *wireStyle, firstRung, lastRung, firstColumn, lastColumn,
                               hScroll, vScroll, zoom);

    const DisplayPass pass{dc,      window,  firstRung, lastRung, firstColumn,  lastColumn,   rect,
                           hScroll, vScroll, zoom,      area,     snapOffsetX,  snapOffsetY,  outlinesFlag()};
    if (layerSwitches().gridShown != 0) paintGridLayer(pass, powerState);
    if (layerSwitches().drawingShown != 0) paintDrawingLayer(pass, powerState, snap != 0);
    // Drops whatever clip region the layers left on the window's back buffer, so that the
    // highlight is not cut by it. This acts on the window's buffer even when dc is another device
    // context.
    setClipAreaToFull(window);
    if (highlightShows(area, window)) {
        paintLayer(DisplayLayer::HighlightFill, pass);
        paintLayer(DisplayLayer::HighlightFrame, pass);
    }
}

void DISPLAYSCREEN(int32_t window, int32_t refresh, int32_t* area)
{
    const DisplayWindow* target = windows.at(window);
    const BackBuffer* buffer = backBuffers.at(window);
    if (!target || !buffer) return;
    ERASEDISPLAY(window);
    const int32_t rect[4] = {0, 0, target->width, target->height};
    const VisibleRange range = computeVisibleRange(horizontalScroll(window), verticalScroll(window),
                                                   {rect[0], rect[1], rect[2], rect[3]}, zoomFactor(window));
    // Stored before the draw, so a painter that asks for visibleRange gets the cells being painted
    // now. The block exists because the window record was found and the arrays have equal bounds.
    encodeVisibleRange(range, visibleRanges.at(window)->data());
    // The whole buffer is erased already, so the draw need not erase its cells again.
    DISPLAYDRAW(buffer->dc, window, range.firstRung, range.lastRung, range.firstColumn, range.lastColumn, 0, rect,
                horizontalScroll(window), verticalScroll(window), area, 0, 0, 1);
    // With refresh 0 the new picture stays in the back buffer until DISPLAYREFRESH or another copy
    // shows it.
    if (refresh != 0) DISPLAYREFRESH(window);
}
