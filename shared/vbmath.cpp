/*
 * Rounds and divides numbers with halves going to even.
 */
#include "shared/vbmath.h"

#include <cmath>
#include <limits>

namespace rw {

int32_t roundHalfEven(double value)
{
    if (std::isnan(value)) return 0;
    double r = std::floor(value);
    const double diff = value - r;
    // Since floor goes downward, diff is not negative for negative values either: -2.5 gives -3
    // and 0.5, and the odd -3 moves up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

double roundDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale; // the default rounding mode: halves to even
}

int32_t vbIntDiv(double dividend, double divisor)
{
    // 5.5 over 2.5 becomes 6 over 2, so 3, not the truncated 2.2.
    const int64_t a = roundHalfEven(dividend);
    const int64_t b = roundHalfEven(divisor);
    if (b == 0) return 0;
    return static_cast<int32_t>(a / b);
}

} // namespace rw
