#pragma once
// The counter testers of the simulation pass (TESTSTANDARDCOUNTERS,
// TESTUPDOWNCOUNTERS): 1 when a counter reset, tripped or un-tripped (its
// contact moves are pending), else 0.

#include <cstdint>

namespace rw16 {

int32_t testStandardCounters();
int32_t testUpDownCounters();

} // namespace rw16
