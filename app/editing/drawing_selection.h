#pragma once
// The selection of the diagram's drawing objects: what a rubber band
// touches, the next object (Ctrl+Tab), deselecting, and the display order
// of the selected objects (the engine draws them in array order, so the last
// lies on top).
//
// A multiple selection is shown by the group container, a temporary
// rectangle (status 4) around the objects with status 2; it is removed
// before every change of the selection and made again for a multiple one.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

// Selects the objects the band of the two corners (diagram pixels of the
// window) contains or touches, whole groups together, skipping locked ones
// when asked; several get a group container. Any selected object enables
// Cut and Copy. Answers how many were selected.
int32_t SelectDrawingObjectsInRubberBand(int32_t window, gdi::POINT corner1, gdi::POINT corner2, bool skipLocked);
// Selects the object after (or before) the first selected one, skipping the
// container and grouped objects that do not come first in their group, with
// the filters of visibility in the last-used window and of text boxes; its
// cell is scrolled into view. Nothing while a cell block is highlighted, no
// object is selected or the diagram has at most one object.
void SelectNextDrawingObject(bool backward, bool visibleOnly, bool textBoxesOnly);
// Every object leaves the selection (and in-place editing status); the
// highlighted block's rectangles no longer reach over objects; the snap
// grid hides. Each step goes on when another fails.
void DeselectDrawingObjects();
// The selected objects to the end (front) or the start (back) of the array,
// in their own order; the diagram is marked modified (no undo).
void BringDrawingObjectsToFront();
void SendDrawingObjectsToBack();
// The diagram's drawing object at a client point of the window (scroll values
// hs, vs) with its type; 0 when none is there.
int32_t DrawingObjectAt(int32_t window, const gdi::POINT& point, int32_t hs, int32_t vs, int32_t& objectType);

} // namespace relaywright
