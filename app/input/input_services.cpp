/*
 * Connects the display code's table of input callbacks to the mode, gesture and poll routines. The
 * callbacks look up the main window when called, not at installation, so installing works before
 * that window exists.
 */
#include "app/input/input_services.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/input_services.h"
#include "app/input/diagram_poll_driver.h"
#include "app/input/interface_modes.h"
#include "app/input/window_gestures.h"

namespace relaywright {

void InstallInputServices()
{
    InputServices& s = inputServices();
    // The caller's plain bool becomes a ModeRedraw; false leaves the redraw to the caller.
    s.setInterfaceMode = [](int32_t mode, int32_t momentary, int32_t heldKey, bool redrawWindows) {
        SetInterfaceMode(mode, momentary, heldKey, redrawWindows ? ModeRedraw::Windows : ModeRedraw::LeftToCaller);
    };
    s.windowGesture = HandleSyncAndZoomGesture;
    // Without a main window the answer is -1 and the point stays as it was.
    s.windowUnderCursor = [](gdi::POINT& clientPoint) {
        DiagramSurfaces* main = diagramWindows();
        return main ? MainWindowPollServices(*main).windowUnderCursor(clientPoint) : -1;
    };
    s.syncButtonPressed = [](int32_t window) {
        DiagramSurfaces* main = diagramWindows();
        return main && MainWindowPollServices(*main).syncButtonPressed(window);
    };
    s.updateHoverAtPoint = [](int32_t window, const gdi::POINT& point, int32_t emptyCellFlag) {
        if (DiagramSurfaces* main = diagramWindows())
            MainWindowPollServices(*main).updateHoverAtPoint(window, point, emptyCellFlag);
    };
}

} // namespace relaywright
