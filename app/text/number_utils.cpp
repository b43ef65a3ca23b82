/*
 * Converts lengths between units and computes window indexes and vector angles without keeping
 * state.
 */
#include "app/text/number_utils.h"

#include <cmath>
#include <cstdlib>

namespace relaywright {

namespace {
constexpr double kDegreesPerRadian = 57.29577951308238;
}

float MillimetersToInches(float millimeters)
{
    return millimeters / 25.4f;
}

float InchesToMillimeters(float inches)
{
    return 25.4f * inches;
}

int32_t GetOtherWindowIndex(int32_t window)
{
    return std::abs(window - 1);
}

double VectorAngleDegrees(int32_t x, int32_t y)
{
    if (x == 0) return y < 0 ? -90.0 : 90.0;
    double degrees = std::atan(static_cast<double>(y) / x) * kDegreesPerRadian;
    // atan covers only the right half-plane: (-1, 1) gives -45 + 180 = 135 and (-1, -1) gives 45 -
    // 180 = -135.
    if (x < 0) degrees += y < 0 ? -180.0 : 180.0;
    return degrees;
}

} // namespace relaywright
