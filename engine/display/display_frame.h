#pragma once
// The display frame: per diagram window (0 and 1) the window record, the back
// buffer the engine paints into and the visible block of cells, and the one
// full repaint that paints every layer of the diagram in a fixed order into
// the back buffer and copies it to the window.
//
// The layers are painted by other modules. Each installs its painter for its
// layer (`setLayerPainter`) in its set-up step; a layer without a painter is
// skipped. The frame alone decides the order and the conditions (power state,
// layer switches, window last used, highlighted block).

#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <functional>

namespace rw16 {

// The main program's window: its own device context and client size.
struct DisplayWindow {
    int32_t window = 0;
    int32_t dc = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The window's back buffer: bitmap, memory device context, replaced object.
struct BackBuffer {
    int32_t bitmap = 0;
    int32_t dc = 0;
    int32_t previous = 0;
};

// The block of cells a full repaint covers. Exchanged as 12 bytes: i16 first
// rung, i16 last rung, byte first plane, reserved byte, i16 first column, i16
// last column, reserved byte, byte last plane.
struct VisibleRange {
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstPlane = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    int32_t lastPlane = 0;
};
inline constexpr size_t kVisibleRangeSize = 12;

VisibleRange decodeVisibleRange(const uint8_t* block);
// Writes the fields; the reserved bytes keep what they hold.
void encodeVisibleRange(const VisibleRange& range, uint8_t* block);

// Null outside windows 0..1.
const DisplayWindow* displayWindow(int32_t window);
const BackBuffer* backBuffer(int32_t window);
// The range of the window's last full repaint; empty outside windows 0..1.
VisibleRange visibleRange(int32_t window);

// The cells that show in a client rectangle at a scroll position and zoom:
// from the cell under the top-left edge to three cells past what fits, cut to
// the diagram.
VisibleRange computeVisibleRange(int32_t hScroll, int32_t vScroll, const gdi::RECT& client, float zoom);

// Copies an inclusive rectangle of the window's back buffer to the window.
void copyToWindow(int32_t window, const gdi::RECT& inclusive);
// Resets the clip region of the window's back buffer to the whole window.
void setClipAreaToFull(int32_t window);

// The layers of a full repaint, in the order they are painted.
enum class DisplayLayer : size_t {
    Symbols,                  // cells, symbols, lines, power-point ids, rung numbers, contact locations
    TransformerLines,         // transformer lines and connection labels
    DescriptionTexts,
    TerminalIdTexts,
    WireNumberTexts,
    TransformerOrientation,   // stopped only
    SymbolStatus,             // running only: defect, stuck and lock labels
    Crossovers,
    MultiCellSymbols,
    ConnectionMarks,          // twice: probe marks, then jumper marks
    AssignmentLinks,          // stopped only
    GroupLinks,               // stopped only
    ConnectingLineHighlights, // stopped only
    // Drawing layer, stopped, in the window last used with the snap flag set.
    // The painter shows the grid only when it is switched on and both
    // spacings at the zoom exceed 2: it resets the clip area first and places
    // the dots at the snap offsets less (scroll mod spacing).
    SnapGrid,
    DrawingObjects,
    HighlightFill,            // the highlighted block's inverted marker
    HighlightFrame,
    Count
};

// What a layer painter works with: the device context, the window, the block
// of cells and the client rectangle (left, top, right, bottom), the scroll
// position and zoom, the main program's HighlightedArea (38 values, may be
// null), the snap-grid offsets, and the outlines flag as this layer gets it.
struct DisplayPass {
    gdi::HDC dc = 0;
    int32_t window = 0;
    int32_t firstRung = 0;
    int32_t lastRung = 0;
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    const int32_t* clientRect = nullptr;
    int32_t hScroll = 0;
    int32_t vScroll = 0;
    float zoom = 0.0f;
    int32_t* highlightedArea = nullptr;
    int32_t snapOffsetX = 0;
    int32_t snapOffsetY = 0;
    int32_t outlines = 0;
    // Connection marks: the size (scaled by the zoom) and colour of this pass.
    int32_t markSize = 0;
    int32_t markColour = -1;
};

using LayerPainter = std::function<void(const DisplayPass&)>;
// Installs the layer's painter (null removes it); returns the one it replaces.
LayerPainter setLayerPainter(DisplayLayer layer, LayerPainter painter);

} // namespace rw16
