/*
 * Tells which keys are held by asking the platform layer afresh on each call and keeping nothing,
 * so two tests in a row can see different states.
 */
#include "app/display/key_state.h"

#include "platform/user/user.h"

namespace relaywright {
namespace {

// The top bit of the 16-bit state means held now; masking it out ignores the low bit, which can be
// set without the key being down.
bool keyDown(int virtualKey) { return (static_cast<uint16_t>(user::GetAsyncKeyState(virtualKey)) & 0x8000) != 0; }

} // namespace

bool IsCtrlKeyDown() { return keyDown(user::VK_CONTROL); }
bool IsShiftKeyDown() { return keyDown(user::VK_SHIFT); }
bool IsTabKeyDown() { return keyDown(user::VK_TAB); }
bool IsDeleteKeyDown() { return keyDown(user::VK_DELETE); }
bool IsSpaceKeyDown() { return keyDown(user::VK_SPACE); }
bool IsUpKeyDown() { return keyDown(user::VK_UP); }
bool IsDownKeyDown() { return keyDown(user::VK_DOWN); }
bool IsLeftKeyDown() { return keyDown(user::VK_LEFT); }
bool IsRightKeyDown() { return keyDown(user::VK_RIGHT); }

int32_t GetArrowKeyDown()
{
    if (IsUpKeyDown()) return 1;
    if (IsDownKeyDown()) return 2;
    if (IsLeftKeyDown()) return 3;
    if (IsRightKeyDown()) return 4;
    return 0;
}

int32_t ArrowDirectionOfKey(int virtualKey)
{
    switch (virtualKey) {
    case user::VK_UP: return 1;
    case user::VK_DOWN: return 2;
    case user::VK_LEFT: return 3;
    case user::VK_RIGHT: return 4;
    default: return 0;
    }
}

int32_t GetFunctionKeyDown()
{
    // The function key codes are consecutive: n = 5 tests VK_F1 + 4, which is F5.
    for (int32_t n = 1; n <= 12; ++n)
        if (keyDown(user::VK_F1 + n - 1)) return n;
    return 0;
}

} // namespace relaywright
