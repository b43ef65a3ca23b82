#pragma once
// The engine's clock: one replaceable reader of the local date and time, so
// that tests and benchmarks drive time themselves. Everything else derives
// from it: the time of day as seconds since local midnight in a 32-bit float,
// the delay arithmetic every tester and the program's own timers share, and
// the date and time stamps of the troubleshooting log.

#include <cstdint>

namespace rw16 {

inline constexpr float kSecondsPerDay = 86400.0f;

struct ClockReading {
    int32_t year = 0;
    int32_t month = 0; // 1..12
    int32_t day = 0;   // 1..31
    int32_t millisecondsOfDay = 0;
};

using ClockReader = ClockReading (*)();

// The local wall clock, installed at load.
ClockReading readWallClock();
// Installs a reader (nullptr restores the wall clock); answers the previous one.
ClockReader setClockReader(ClockReader reader);
ClockReading readClock();

// Seconds since local midnight of a reading, milliseconds resolved.
float timeOfDayOf(const ClockReading& reading);
float timeOfDay();

// Seconds from start to end; an end earlier than the start lies past midnight
// and counts a whole day more.
float elapsedSeconds(float start, float end);
// Remaining time of a delay of `length` started at `start`, measured at `now`;
// -1 when the delay is over (nothing remains), else 0.
int32_t delayElapsed(float now, float start, float length, float& remaining);

} // namespace rw16
