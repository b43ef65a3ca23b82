#pragma once
// Rounding rules the engine's arithmetic follows: integers are rounded half to
// even, and integer division rounds both operands before it truncates.

#include <cstdint>

namespace rw {

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2),
// saturated to the 32-bit range.
int32_t roundHalfEven(double value);

// `value` to `decimals` places, halves to the even digit (as the value stands
// in double: the single 6.3499999 of 0.25 inch in millimetres gives 6.3).
double roundDecimals(double value, int decimals);

// Integer division: both operands rounded half to even, then the quotient
// truncated toward zero. A zero divisor gives 0 rather than a fault.
int32_t vbIntDiv(double dividend, double divisor);

// Whether bit `bit` (0..31) of `word` is set.
inline bool bitSet(int32_t word, int32_t bit) { return ((static_cast<uint32_t>(word) >> bit) & 1u) != 0; }

} // namespace rw
