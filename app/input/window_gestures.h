#pragma once
// The gestures a press in a diagram window tries first: a synchronised drag
// (the window's synchronise button, or Ctrl+Shift) scrolls the other window
// along; Ctrl with the left button zooms to a band; Ctrl with the right
// button returns to the previous view.

#include "app/display/input_services.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

// `powerState` above 0 ends the gesture when the engine's power state
// changes; 3 counts as 0. The caller does nothing else with a press that
// gave a gesture.
WindowGesture HandleSyncAndZoomGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState);

} // namespace relaywright
