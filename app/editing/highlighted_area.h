#pragma once
// The program's one highlighted block of cells and its rectangles in the two
// diagram windows. The record is rw::HighlightedArea; its fields read as:
//   Present                 a block is highlighted
//   FirstRung .. Rows       the block's shape, filled by the engine
//                           (ColumnShift: the first row is vertical and the
//                           horizontal cell on its left is highlighted too)
//   HiddenInWindow[w]       the block is not shown in window w and is never hit there
//   FillRect[w]             the block rectangle: diagram pixels at the window's
//                           zoom, no scroll, right and bottom exclusive
//   FrameRect[w]            the working rectangle: the block rectangle widened
//                           to the selected drawing objects, moved while dragged
//   ProgramValues[4w..4w+3] how far the working rectangle exceeds the block
//                           rectangle (left, top <= 0; right, bottom >= 0)
//   RungOffset, ColumnOffset the drag offsets of a pending move
// The engine draws the marker from this record (RedrawDiagramWindows hands it
// over), so every change is seen at the next redraw.

#include "app/display/highlight_marker.h"
#include "shared/records/drawing_object.h"
#include "shared/records/highlighted_area.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <span>

namespace relaywright {

// One window's rectangle or extensions (left, top, right, bottom); window 0 or 1.
std::span<int32_t, 4> blockRect(rw::HighlightedArea& area, int32_t window);
std::span<int32_t, 4> workingRect(rw::HighlightedArea& area, int32_t window);
std::span<int32_t, 4> extension(rw::HighlightedArea& area, int32_t window);

// Sets the window's block and working rectangles from the first and last
// cells of each plane's rows, with the line stubs and (withDescriptions) the
// description boxes; the extensions and both drag offsets become 0. The first
// cell comes from the engine's highlight flags (fromEngine) or from the
// record. Answers false, changing nothing, for a window other than 0 or 1 or
// when there is no first cell.
bool ComputeHighlightedAreaRect(int32_t window, rw::HighlightedArea& area, bool fromEngine, bool withDescriptions);

// Resets the window's working rectangle to the block rectangle and widens it
// to the object's rectangle (its corners for that window); the extensions say
// by how much.
void ExtendHighlightRectToBounds(int32_t window, rw::HighlightedArea& area, const rw::DRAWINGOBJECT& object);

// The first drawing object of the diagram that is the one selected object or
// a group container (around several selected ones); 0 when there is none.
int32_t FirstSelectedObjectOrContainer();

// Widens the window's working rectangle to the first selected drawing object
// or group container, whose corners are first refreshed for the window.
// Answers false when nothing is selected.
bool WidenToFirstSelectedObject(int32_t window, rw::HighlightedArea& area);

// Recomputes the window's rectangles of the program's block (with
// descriptions) and widens them to the first selected drawing object or group
// container.
void ExtendHighlightedAreaToObjects(int32_t window);

// Both working rectangles back to the block rectangles, extensions and drag
// offsets 0: the drawing objects no longer widen the block.
void ResetWorkingRects(rw::HighlightedArea& area);

// Where a point of the window's client area lies: 2 in the working rectangle,
// 1 in the block rectangle, 0 elsewhere (all edges inside; the rectangles are
// moved by the scroll values). 0 for a window other than 0 or 1, a window the
// block is hidden in, or no block.
inline constexpr int32_t kHitWorkingRect = 2;
inline constexpr int32_t kHitBlockRect = 1;
int32_t HitTestHighlightedArea(int32_t window, const rw::HighlightedArea& area, gdi::POINT point, int32_t hScroll,
                               int32_t vScroll);

} // namespace relaywright
