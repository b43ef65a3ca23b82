#pragma once
// The gestures a press in a diagram window tries first: a synchronised drag
// (the window's synchronise button, or Ctrl+Shift) scrolls the other window
// along; Ctrl with the left button zooms to a band; Ctrl with the right
// button returns to the previous view.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

enum class WindowGesture : int32_t { None = 0, BandZoom = 1, SyncDrag = 2, PreviousView = 3 };

// `powerState` above 0 ends the gesture when the engine's power state
// changes; 3 counts as 0. The caller does nothing else with a press that
// gave a gesture.
WindowGesture HandleSyncAndZoomGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState);

// Where the other window scrolls so that the diagram point under the cursor
// (`scroll` + `cursor` in this window) comes to its centre; `ratio` is the
// other window's total size over this one's.
int32_t syncedScrollValue(int32_t scroll, int32_t cursor, double ratio, int32_t otherFrameSize);

} // namespace relaywright
