// The diagram as the engine draws it into window 0, for picture tests.
#pragma once

#include "app/colours/colour_schemes.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"

#include <QImage>

#include <array>
#include <memory>

namespace relaywright {

// Draws window 0 at the default colour scheme into a surface of its own and
// answers the picture; the window and its back buffer are gone afterwards.
inline QImage renderWindow(int32_t width, int32_t height)
{
    auto window = std::make_shared<user::SurfaceWindow>(QSize(width, height));
    const user::HWND id = user::RegisterWindow(window);
    user::BackBuffer buffer = user::CreateBackBuffer(id);
    SETDLLPICTUREBOXARRAY(0, user::GetDC(id), id, width, height);
    SETDLLBITMAPARRAY(0, rw::DisplayBitmap{buffer.bitmap, buffer.dc, buffer.previous});
    ColorScheme scheme{};
    SetDefaultColorScheme(scheme);
    handSchemeToEngine(0, scheme);
    std::array<int32_t, 38> area{};
    DISPLAYSCREEN(0, 1, area.data());
    QImage image = window->surface().image()->copy();
    user::DeleteBackBuffer(buffer);
    user::UnregisterWindow(id);
    return image;
}

} // namespace relaywright
