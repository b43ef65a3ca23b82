#pragma once
// Bit operations on 32-bit words, done on unsigned values so that bit 31 is an
// ordinary bit. A bit number outside 0..31 selects no bit.

#include <cstdint>

namespace rw16convert {

inline uint32_t bitMask(int32_t bit) { return bit >= 0 && bit < 32 ? uint32_t{1} << bit : 0u; }

inline int32_t withBits(int32_t word, uint32_t set, uint32_t clear)
{
    return static_cast<int32_t>((static_cast<uint32_t>(word) & ~clear) | set);
}

} // namespace rw16convert
