#pragma once
// The 8-byte crossover record: bytes 0 and 1 the crossover box sizes of the
// two diagram windows, the rest the crossover style options.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw16 {

inline constexpr uint8_t kCrossoverBoxSize = 15;

std::array<uint8_t, 8>& crossoverOptions();

} // namespace rw16
