/*
 * Passes calls on to the functions held in one shared record, which is created on first use and
 * filled in elsewhere. The two queries written out here test their function before calling it,
 * since calling an empty std::function throws.
 */
#include "app/display/input_services.h"

#include "app/files/service_calls.h"

namespace relaywright {

InputServices& inputServices()
{
    static InputServices services;
    return services;
}

WindowGesture TryWindowGesture(int32_t window, gdi::POINT point, int32_t button, int32_t powerState)
{
    const auto& gesture = inputServices().windowGesture;
    return requireFilled("InputServices::windowGesture", gesture) ? gesture(window, point, button, powerState)
                                                                  : WindowGesture::None;
}

int32_t MainWindowUnderCursor(gdi::POINT& clientPoint)
{
    // Cleared before the test, so the caller gets (0, 0) rather than an old position when there is
    // no function to write it.
    clientPoint = gdi::POINT{};
    const auto& under = inputServices().windowUnderCursor;
    return requireFilled("InputServices::windowUnderCursor", under) ? under(clientPoint) : -1;
}

bool MainWindowSyncButtonPressed(int32_t window)
{
    return callRequired("InputServices::syncButtonPressed", inputServices().syncButtonPressed, window);
}

void UpdateMainWindowHover(int32_t window, const gdi::POINT& point, int32_t emptyCellFlag)
{
    callRequired("InputServices::updateHoverAtPoint", inputServices().updateHoverAtPoint, window, point, emptyCellFlag);
}

} // namespace relaywright
