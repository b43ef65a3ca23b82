#pragma once
// The asynchronous key state the engine reads for the mouse buttons and the
// ESC key. By default it is the platform's key state, which the program feeds
// from its input events; tests install a fake.

#include <cstdint>
#include <functional>

namespace rw16 {

// Virtual-key numbers of the keys the engine polls.
inline constexpr int32_t kKeyLeftButton = 0x01;
inline constexpr int32_t kKeyRightButton = 0x02;
inline constexpr int32_t kKeyMiddleButton = 0x04;
inline constexpr int32_t kKeyEscape = 0x1B;

// The 16-bit state of a key: bit 15 set while the key is down, bit 0 set when
// it was pressed since the previous reading.
using KeyStateReader = std::function<int16_t(int32_t virtualKey)>;

// Installs the reader; an empty one restores the platform's key state.
void setKeyStateReader(KeyStateReader reader);
int16_t asyncKeyState(int32_t virtualKey);

} // namespace rw16
