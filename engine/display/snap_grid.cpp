/*
 * Keeps the grid settings and, for two windows, a tile and a mask bitmap that are laid over the
 * diagram as dots. DRAWSNAPGRIDONBITMAP queues a request when the context is the window's own tile
 * or mask and draws at once on other contexts. DISPLAYSNAPGRID empties the window's queue before
 * it copies mask and tile, so both are current when used. Size and bitmaps have to be handed over
 * before that; DELETESNAPGRIDBITMAP frees the bitmaps.
 */
#include "engine/display/snap_grid.h"

#include "engine/display/display_frame.h"
#include "engine/display/zoom_state.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rw16 {
namespace {

constexpr int32_t kWindows = 2;
// In pixels after zooming. The limit also keeps a spacing of 0 away from the loops of drawTile,
// which would not end, and from the remainder in patternOrigin.
constexpr int32_t kSmallestSpacing = 3;

// One drawing of the dots on a tile or a mask, with the size, spacings and
// colours it was asked with.
struct TileDrawing {
    int32_t dc = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    int32_t dot = 0;
    int32_t background = 0;
};

// The drawings of a window's own tile and mask wait, in order, until the dots
// are laid on a window: a zoom step or a resize while the grid is hidden (as
// it mostly is) then costs nothing.
struct WindowGrid {
    int32_t width = 0;
    int32_t height = 0;
    SnapGridBitmap tile;
    SnapGridBitmap mask;
    std::vector<TileDrawing> pending;
};

std::array<WindowGrid, kWindows>& windowGrids()
{
    static std::array<WindowGrid, kWindows> grids;
    return grids;
}

WindowGrid* windowGrid(int32_t window)
{
    return window >= 0 && window < kWindows ? &windowGrids()[static_cast<size_t>(window)] : nullptr;
}

int32_t spacingAt(int32_t which, float zoom)
{
    const SnapGridSettings& s = snapGridSettings();
    return zoomed(zoom, which == 0 ? s.spacingX : s.spacingY);
}

bool dotsShowAt(float zoom)
{
    return snapGridSettings().visible != 0 && spacingAt(0, zoom) >= kSmallestSpacing &&
           spacingAt(1, zoom) >= kSmallestSpacing;
}

// The pattern's place on the window: the dots lie on the diagram's grid lines
// at every scroll position.
int32_t patternOrigin(int32_t offset, int32_t scroll, int32_t spacing) { return offset - scroll % spacing; }

void drawTile(const TileDrawing& d)
{
    RECTANGLEFILLABS(d.dc, 0, 0, d.width, d.height, d.background, d.background, gdi::PS_SOLID, 1, 0);
    for (int32_t x = 0; x <= d.width; x += d.spacingX) gdi::SetPixel(d.dc, x, 0, static_cast<gdi::COLORREF>(d.dot));
    for (int32_t y = d.spacingY; y <= d.height; y += d.spacingY)
        gdi::BitBlt(d.dc, 0, y, d.width, 1, d.dc, 0, 0, gdi::SRCCOPY);
}

// A window without bitmaps holds contexts of 0, which a dc of 0 would match without the first
// test.
bool ownsDc(const WindowGrid& grid, int32_t dc) { return dc != 0 && (dc == grid.tile.dc || dc == grid.mask.dc); }

// A later drawing that covers an earlier one on the same context leaves
// nothing of it.
void queueDrawing(WindowGrid& grid, const TileDrawing& d)
{
    // drawTile repaints its whole area, so a waiting 200 x 100 drawing goes when another 200 x 100
    // comes; a 300 x 100 one stays, since its right part would still show.
    std::erase_if(grid.pending, [&](const TileDrawing& earlier) {
        return earlier.dc == d.dc && earlier.width <= d.width && earlier.height <= d.height;
    });
    grid.pending.push_back(d);
}

// Draws what waits on the context (every context: 0), in the order asked.
void drawPending(WindowGrid& grid, int32_t dc)
{
    // The predicate draws an entry and then has erase_if remove it; it is applied once to each
    // entry, so nothing is drawn twice.
    std::erase_if(grid.pending, [&](const TileDrawing& d) {
        if (dc != 0 && d.dc != dc) return false;
        drawTile(d);
        return true;
    });
}

void drawPendingOn(int32_t dc)
{
    for (WindowGrid& grid : windowGrids()) drawPending(grid, dc);
}

void dropPending(WindowGrid& grid, int32_t dc)
{
    std::erase_if(grid.pending, [&](const TileDrawing& d) { return d.dc == dc; });
}

// A bitmap put in another's place keeps the drawings asked of it.
void replaceBitmap(WindowGrid& grid, SnapGridBitmap& held, const SnapGridBitmap& next)
{
    // Drawings waiting for the old context are carried out before its record is overwritten; an
    // unchanged context keeps its queue. The old bitmap is not freed here.
    if (held.dc != next.dc) drawPending(grid, held.dc);
    held = next;
}

void releaseBitmap(WindowGrid& grid, SnapGridBitmap& b)
{
    // The order counts: waiting drawings go first so that none is later drawn on a deleted
    // context, and the previous object is selected back because GDI does not delete a bitmap still
    // selected into a context. Clearing the record lets a second release do nothing.
    dropPending(grid, b.dc);
    if (b.dc != 0) {
        gdi::SelectObject(b.dc, b.previous);
        gdi::DeleteDC(b.dc);
    }
    if (b.bitmap != 0) gdi::DeleteObject(b.bitmap);
    b = {};
}

void paintSnapGridLayer(const DisplayPass& pass)
{
    const float zoom = zoomFactor(pass.window);
    if (!dotsShowAt(zoom)) return;
    setClipAreaToFull(pass.window);
    DISPLAYSNAPGRID(pass.dc, pass.window, patternOrigin(pass.snapOffsetX, pass.hScroll, spacingAt(0, zoom)),
                    patternOrigin(pass.snapOffsetY, pass.vScroll, spacingAt(1, zoom)));
}

} // namespace

SnapGridSettings& snapGridSettings()
{
    static SnapGridSettings settings;
    return settings;
}

int32_t snapToGrid(int32_t min, int32_t max, int32_t s, int32_t v, int32_t e)
{
    int32_t t = v; // a spacing of 0 snaps nothing (instead of dividing by it)
    if (s != 0) {
        // With s = 10, 27 has remainder 7 and goes to 30, 25 goes to 20, and -27 goes to -20, as a
        // negative remainder never exceeds s / 2.
        int32_t q = v / s;
        if (v % s > s / 2) ++q;
        t = s * q;
    }
    // The limits apply before e is added, so the result can lie outside min..max by e, and a limit
    // need not be a multiple of s.
    if (t < min) t = min;
    if (t > max) t = max;
    return t + e;
}

void setUpSnapGrid()
{
    snapGridSettings() = {};
    // Only the records are reset; bitmaps and contexts still held are not freed, so they have to
    // be released with DELETESNAPGRIDBITMAP first.
    windowGrids() = {};
    setLayerPainter(DisplayLayer::SnapGrid, paintSnapGridLayer);
}

} // namespace rw16

using namespace rw16;

void SETSNAPGRIDVALUESTRUCTURE(const int32_t* spacing)
{
    if (!spacing) return;
    snapGridSettings().spacingX = spacing[0];
    snapGridSettings().spacingY = spacing[1];
}

void SETSNAPGRIDVALUE(int32_t which, int32_t value)
{
    (which == 0 ? snapGridSettings().spacingX : snapGridSettings().spacingY) = value;
}

int32_t GETSNAPGRIDVALUE(int32_t which, float zoom) { return spacingAt(which, zoom); }

void GETSNAPGRIDVALUESTRUCTURE(int32_t* spacing, float zoom)
{
    if (!spacing) return;
    spacing[0] = spacingAt(0, zoom);
    spacing[1] = spacingAt(1, zoom);
}

void SETSNAPGRIDVISIBLE(int32_t flag) { snapGridSettings().visible = flag; }
int32_t GETSNAPGRIDVISIBLE() { return snapGridSettings().visible; }

void SETSNAPGRIDENABLED(int32_t flag)
{
    snapGridSettings().enabled = flag;
    if (flag == 0) snapGridSettings().visible = 0;
}
int32_t GETSNAPGRIDENABLED() { return snapGridSettings().enabled; }

void SETSNAPGRIDCOLOR(int32_t colour) { snapGridSettings().colour = colour; }
int32_t GETSNAPGRIDCOLOR() { return snapGridSettings().colour; }

void SETSNAPGRIDBITMAPSIZESTRUCTURE(int32_t window, int32_t width, int32_t height)
{
    if (WindowGrid* grid = windowGrid(window)) {
        // Drawings already waiting keep the size they were asked with; the new size counts for
        // later requests and for the copy to the window.
        grid->width = width;
        grid->height = height;
    }
}

int32_t GETSNAPGRIDBITMAPSIZE(int32_t window, int32_t which)
{
    const WindowGrid* grid = windowGrid(window);
    return grid ? (which != 0 ? grid->height : grid->width) : 0;
}

void SETSNAPGRIDBITMAPSTRUCTURE(int32_t window, const int32_t* record)
{
    if (WindowGrid* grid = windowGrid(window); grid && record)
        replaceBitmap(*grid, grid->tile, {record[0], record[1], record[2]});
}

void GETSNAPGRIDBITMAPSTRUCTURE(int32_t window, int32_t* record)
{
    if (const WindowGrid* grid = windowGrid(window); grid && record) {
        record[0] = grid->tile.bitmap;
        record[1] = grid->tile.dc;
        record[2] = grid->tile.previous;
    }
}

void SETSNAPGRIDBITMAPMASKSTRUCTURE(int32_t window, const int32_t* record)
{
    if (WindowGrid* grid = windowGrid(window); grid && record)
        replaceBitmap(*grid, grid->mask, {record[0], record[1], record[2]});
}

void GETSNAPGRIDBITMAPMASKSTRUCTURE(int32_t window, int32_t* record)
{
    if (const WindowGrid* grid = windowGrid(window); grid && record) {
        record[0] = grid->mask.bitmap;
        record[1] = grid->mask.dc;
        record[2] = grid->mask.previous;
    }
}

int32_t GETSNAPGRIDBITMAPHDC(int32_t window)
{
    const WindowGrid* grid = windowGrid(window);
    return grid ? grid->tile.dc : 0;
}

int32_t GETSNAPGRIDBITMAPMASKHDC(int32_t window)
{
    const WindowGrid* grid = windowGrid(window);
    return grid ? grid->mask.dc : 0;
}

void DRAWSNAPGRIDONBITMAP(int32_t dc, int32_t window, int32_t dot, int32_t background)
{
    WindowGrid* grid = windowGrid(window);
    const float zoom = zoomFactor(window);
    const int32_t sx = spacingAt(0, zoom);
    const int32_t sy = spacingAt(1, zoom);
    if (!grid || sx < kSmallestSpacing || sy < kSmallestSpacing) return;
    const TileDrawing drawing{dc, grid->width, grid->height, sx, sy, dot, background};
    if (ownsDc(*grid, dc)) {
        queueDrawing(*grid, drawing);
        return;
    }
    // The context may be the other window's tile or mask, so what waits on it is drawn first to
    // keep the order of requests.
    drawPendingOn(dc);
    drawTile(drawing);
}

void DISPLAYSNAPGRID(int32_t dc, int32_t window, int32_t x, int32_t y)
{
    WindowGrid* grid = windowGrid(window);
    if (!grid) return;
    drawPending(*grid, 0);
    // AND with the mask, then XOR with the tile: where the mask is white and the tile black the
    // diagram stays, and where the mask is black the tile's colour appears. The two steps cannot
    // be swapped.
    gdi::BitBlt(dc, x, y, grid->width, grid->height, grid->mask.dc, 0, 0, gdi::SRCAND);
    gdi::BitBlt(dc, x, y, grid->width, grid->height, grid->tile.dc, 0, 0, gdi::SRCINVERT);
}

void DISPLAYSNAPGRIDPROCEDURE(int32_t window, int32_t hScroll, int32_t vScroll)
{
    const BackBuffer* buffer = backBuffer(window);
    const float zoom = zoomFactor(window);
    if (!buffer || !dotsShowAt(zoom)) return;
    setClipAreaToFull(window);
    DISPLAYSNAPGRID(buffer->dc, window, patternOrigin(0, hScroll, spacingAt(0, zoom)),
                    patternOrigin(0, vScroll, spacingAt(1, zoom)));
    DISPLAYREFRESH(window);
}

void DELETESNAPGRIDBITMAP(int32_t window)
{
    if (WindowGrid* grid = windowGrid(window)) {
        releaseBitmap(*grid, grid->tile);
        releaseBitmap(*grid, grid->mask);
    }
}

int32_t CALCSNAPGRIDVALUE(int32_t, int32_t min, int32_t max, int32_t spacing, int32_t value, int32_t offset)
{
    // The unnamed first argument has no effect, and the enabled flag is not consulted, so whether
    // to snap is up to the caller.
    return snapToGrid(min, max, spacing, value, offset);
}
