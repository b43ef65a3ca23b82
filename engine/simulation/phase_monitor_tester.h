#pragma once
// The phase-monitor tester of the simulation pass (TESTPHASEMONITORS): 1 when
// a monitor changed (its contact moves may be pending), 2 when only a delay
// runs, else 0.

#include <cstdint>

namespace rw16 {

int32_t testPhaseMonitors();

} // namespace rw16
