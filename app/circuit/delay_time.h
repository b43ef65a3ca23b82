#pragma once
// One delay as a cell stores it (seconds in a float, its sign choosing the
// device's second option) and as the dialogs show it (hours, minutes,
// seconds, hundredths).

#include <cstdint>

namespace relaywright {

struct DelayParts {
    int32_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    bool operator==(const DelayParts&) const = default;
};

// "Manual Reset" with a zero delay (a negative zero cannot be stored apart from 0).
inline constexpr float kZeroDelayWithAlternative = -999999.0f;
// 23:59:59.99, the largest delay the fields can express.
inline constexpr double kLargestDelaySeconds = 86399.99;

// Seconds from the four fields, in double precision.
double DelayTime(const DelayParts& parts);
// The four fields of a delay's absolute value; 100 hundredths carry into the
// seconds (and on up), so 59.996 s shows 0:01:00.00.
DelayParts SplitDelayTime(double seconds);
// The stored property of a delay; with `alternative` negative, or the
// zero-with-alternative value when the delay is 0.
float StoredDelay(const DelayParts& parts, bool alternative);
// The fields and the option of a stored property.
DelayParts StoredDelayParts(float stored);
bool StoredDelayAlternative(float stored);

} // namespace relaywright
