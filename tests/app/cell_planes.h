#pragma once
// The two planes of a ladder cell, as the engine's cell calls take them.

#include <cstdint>

namespace relaywright {

inline constexpr int32_t kVertical = 0;
inline constexpr int32_t kHorizontal = 1;

} // namespace relaywright
