// The engine clock and the delay arithmetic (TIMERDLL, ELAPSED, ELAPSED2,
// GETELAPSEDTIME), and the held clock of the program's tests (SETENGINECLOCK).

#include "engine/simulation/clock.h"

#include "engine/rw16.h"

#include <chrono>
#include <ctime>

namespace rw16 {
namespace {
// Never null, as setClockReader swaps a null for the wall clock; readClock and timeOfDay call it
// unchecked.
ClockReader clockReader = &readWallClock;
}

ClockReading readWallClock()
{
    using namespace std::chrono;
    // One sample supplies both the seconds and the milliseconds, so the two parts belong to the
    // same instant.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0. A time of 13:30:15.250 gives 46800000 + 1800000
    // + 15000 + 250 = 48615250.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            static_cast<int32_t>(local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000 +
                                 milliseconds)};
}

ClockReader setClockReader(ClockReader reader)
{
    const ClockReader previous = clockReader;
    clockReader = reader ? reader : &readWallClock;
    return previous;
}

ClockReading readClock() { return clockReader(); }

float timeOfDayOf(const ClockReading& reading)
{
    return static_cast<float>(static_cast<double>(reading.millisecondsOfDay) / 1000.0);
}

float timeOfDay() { return timeOfDayOf(clockReader()); }

float elapsedSeconds(float start, float end)
{
    if (end >= start) return end - start;
    // Start 86390 and end 5 give 5 + 86400 - 86390 = 15 seconds. Equal times give 0, not a whole
    // day.
    return end + kSecondsPerDay - start;
}

int32_t delayElapsed(float now, float start, float length, float& remaining)
{
    // Written for both answers and negative after an overrun: length 5, start 100 and now 107
    // leave -2 and answer -1.
    remaining = length - elapsedSeconds(start, now);
    return remaining <= 0.0f ? -1 : 0;
}

} // namespace rw16

void TIMERDLL(float& time) { time = rw16::timeOfDay(); }

int32_t ELAPSED(float start, float length, float& remaining)
{
    return rw16::delayElapsed(rw16::timeOfDay(), start, length, remaining);
}

int32_t ELAPSED2(float now, float start, float length, float& remaining)
{
    return rw16::delayElapsed(now, start, length, remaining);
}

float GETELAPSEDTIME(float start, float end) { return rw16::elapsedSeconds(start, end); }

namespace {
rw16::ClockReading heldReading;
rw16::ClockReading readHeldClock() { return heldReading; }
} // namespace

int32_t SETENGINECLOCK(int32_t held, int32_t year, int32_t month, int32_t day, int32_t millisecondsOfDay)
{
    if (held == 0) {
        rw16::setClockReader(nullptr);
        return -1;
    }
    constexpr int32_t kMillisecondsPerDay = 86400000;
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= 31 && millisecondsOfDay >= 0 &&
                       millisecondsOfDay < kMillisecondsPerDay;
    // A refused call keeps the installed reader and the held reading; 86399999 is the last
    // millisecond accepted.
    if (!valid) return 0;
    // Stored before the reader is installed, so readHeldClock cannot answer an earlier reading.
    heldReading = {year, month, day, millisecondsOfDay};
    rw16::setClockReader(&readHeldClock);
    return -1;
}
