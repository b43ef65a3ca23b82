#pragma once
// The 8-byte crossover record: bytes 0 and 1 the crossover box sizes of the
// two diagram windows (15 at every zoom), 2 the number of crossover variants
// a crossing may take, 3 the style of crossings that join (0 no dot, 1 dot),
// 4 the style of crossings that do not (0 hops, 1 gap), 5..7 the drawing
// style of crossover bytes 0 (joined), 1 and 2 (not joined).

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw16 {

inline constexpr uint8_t kCrossoverBoxSize = 15;

enum CrossoverByte : size_t {
    kCrossoverBoxWindow0 = 0,
    kCrossoverBoxWindow1 = 1,
    kCrossoverVariantCount = 2,
    kCrossoverConnectionStyle = 3,
    kCrossoverNoConnectionStyle = 4,
    kCrossoverStyleEntry0 = 5,
};

std::array<uint8_t, 8>& crossoverOptions();

} // namespace rw16
