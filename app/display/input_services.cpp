#include "app/display/input_services.h"

namespace relaywright {

InputServices& inputServices()
{
    static InputServices services;
    return services;
}

WindowGesture TryWindowGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState)
{
    const auto& gesture = inputServices().windowGesture;
    return gesture ? gesture(window, point, button, powerState) : WindowGesture::None;
}

int32_t MainWindowUnderCursor(gdi::POINT& clientPoint)
{
    clientPoint = gdi::POINT{};
    const auto& under = inputServices().windowUnderCursor;
    return under ? under(clientPoint) : -1;
}

bool MainWindowSyncButtonPressed(int32_t window)
{
    const auto& pressed = inputServices().syncButtonPressed;
    return pressed && pressed(window);
}

void UpdateMainWindowHover(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag)
{
    if (const auto& update = inputServices().updateHoverAtPoint) update(window, point, emptyCellFlag);
}

} // namespace relaywright
