#pragma once
// What the input room (app/input) offers the rooms below it beyond its poll
// (app/display/diagram_poll.h): entering an interface mode, a press's window
// gestures and what the main window's poll services know of the pointer.
// The input room fills the record in when the program sets up
// (InstallInputServices, called by the start-up's InstallRoomServices) and
// never empties it: every member is required (app/files/service_calls.h), an
// empty one is reported (a debug build stops) and the queries answer "none".

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <functional>

namespace relaywright {

enum class WindowGesture : int32_t { None = 0, BandZoom = 1, SyncDrag = 2, PreviousView = 3 };

struct InputServices {
    // SetInterfaceMode; `redrawWindows` false leaves the redraw to the caller.
    std::function<void(int32_t mode, int32_t momentary, int32_t heldKey, bool redrawWindows)> setInterfaceMode;
    // HandleSyncAndZoomGesture.
    std::function<WindowGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState)> windowGesture;
    // The main window's poll services (without a main window: -1, false, nothing).
    std::function<int32_t(gdi::POINT& clientPoint)> windowUnderCursor;
    std::function<bool(int32_t window)> syncButtonPressed;
    std::function<void(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag)> updateHoverAtPoint;
};
InputServices& inputServices();

// The gestures a press in a diagram window tries first: a synchronised drag
// (the window's synchronise button, or Ctrl+Shift) scrolls the other window
// along; Ctrl with the left button zooms to a band; Ctrl with the right
// button returns to the previous view. `powerState` above 0 ends the gesture
// when the engine's power state changes; 3 counts as 0. The caller does
// nothing else with a press that gave a gesture.
WindowGesture TryWindowGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState);

// The main window's diagram window under the cursor (0, 1; -1 neither) and
// the cursor in its client pixels.
int32_t MainWindowUnderCursor(gdi::POINT& clientPoint);
// Whether diagram window `window`'s synchronise button is pressed.
bool MainWindowSyncButtonPressed(int32_t window);
// The hover text and border at a point of diagram window `window`.
void UpdateMainWindowHover(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag);

} // namespace relaywright
