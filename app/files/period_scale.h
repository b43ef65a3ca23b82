#pragma once
// The one setting a test process has for the program's fixed periods: with
// RW_TEST_PERIOD_SCALE=n in its environment the auto-save's minutes run n
// times faster, so a test of the program whose subject is not the period
// (which folder an auto-save goes to) need not wait a real minute. Unset, or
// anything but a whole number from 1 to kLargestPeriodScale, it is 1: the
// real periods. It shortens no limit by which this run judges another's
// files (a lock file's liveness): another run may keep the real periods.

#include <cstdint>

namespace relaywright {

inline constexpr const char* kPeriodScaleVariable = "RW_TEST_PERIOD_SCALE";
inline constexpr int32_t kLargestPeriodScale = 600;

// The scale a value of the variable gives (nullptr: unset).
int32_t periodScaleFrom(const char* value);
// This process's scale, read once.
int32_t PeriodScale();

} // namespace relaywright
