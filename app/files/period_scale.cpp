/*
 * Turns an environment variable's text into a bounded whole number, kept after the first read.
 */
#include "app/files/period_scale.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace relaywright {

int32_t periodScaleFrom(const char* value)
{
    if (value == nullptr) return 1;
    const char* end = value + std::strlen(value);
    int32_t scale = 0;
    const auto [stop, error] = std::from_chars(value, end, scale);
    // from_chars reads 60 from "60x" but stops before the end, so the answer is 1.
    if (error != std::errc() || stop != end || scale < 1 || scale > kLargestPeriodScale) return 1;
    return scale;
}

int32_t PeriodScale()
{
    static const int32_t scale = periodScaleFrom(std::getenv(kPeriodScaleVariable));
    return scale;
}

} // namespace relaywright
