/*
 * Converts a delay between four clock fields and the single float a cell stores, whose sign
 * carries the option.
 */
#include "app/circuit/delay_time.h"

#include <cmath>

namespace relaywright {

double DelayTime(const DelayParts& p)
{
    return p.hours * 3600.0 + p.minutes * 60.0 + p.seconds + p.hundredths / 100.0;
}

DelayParts SplitDelayTime(double seconds)
{
    double rest = std::fabs(seconds);
    DelayParts p;
    p.hours = static_cast<int32_t>(rest / 3600.0);
    rest -= p.hours * 3600.0;
    p.minutes = static_cast<int32_t>(rest / 60.0);
    rest -= p.minutes * 60.0;
    p.seconds = static_cast<int32_t>(rest);
    p.hundredths = static_cast<int32_t>(std::lround((rest - p.seconds) * 100.0));
    // Carries run from the smallest unit up, since each can fill the next: 3599.996 gives 0:59:59
    // and 100 hundredths, which end as 1:00:00.00.
    if (p.hundredths == 100) {
        p.hundredths = 0;
        ++p.seconds;
    }
    if (p.seconds == 60) {
        p.seconds = 0;
        ++p.minutes;
    }
    if (p.minutes == 60) {
        p.minutes = 0;
        ++p.hours;
    }
    return p;
}

float StoredDelay(const DelayParts& parts, bool alternative)
{
    const float value = static_cast<float>(DelayTime(parts));
    if (!alternative) return value;
    return value == 0.0f ? kZeroDelayWithAlternative : -value;
}

DelayParts StoredDelayParts(float stored)
{
    // The marker is tested first, because the split takes absolute values and would show it as
    // 277:46:39.
    return stored == kZeroDelayWithAlternative ? DelayParts{} : SplitDelayTime(stored);
}

bool StoredDelayAlternative(float stored) { return stored < 0.0f; }

} // namespace relaywright
