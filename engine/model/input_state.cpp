#include "engine/model/input_state.h"

#include "engine/rw16.h"
#include "platform/user/user.h"

#include <utility>

namespace rw16 {
namespace {
KeyStateReader keyStateReader;

constexpr uint16_t kKeyDownBit = 0x8000;
} // namespace

void setKeyStateReader(KeyStateReader reader) { keyStateReader = std::move(reader); }

int16_t asyncKeyState(int32_t virtualKey)
{
    return keyStateReader ? keyStateReader(virtualKey) : user::GetAsyncKeyState(virtualKey);
}

} // namespace rw16

// Any bit of the state counts, so a click since the previous reading also
// yields its button.
int32_t GETMOUSEBUTTON()
{
    if (rw16::asyncKeyState(rw16::kKeyLeftButton) != 0) return 1;
    if (rw16::asyncKeyState(rw16::kKeyRightButton) != 0) return 2;
    if (rw16::asyncKeyState(rw16::kKeyMiddleButton) != 0) return 3;
    return 0;
}

int32_t GETESCKEY()
{
    return (static_cast<uint16_t>(rw16::asyncKeyState(rw16::kKeyEscape)) & rw16::kKeyDownBit) != 0 ? 1 : 0;
}
