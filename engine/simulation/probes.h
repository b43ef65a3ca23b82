#pragma once
// The test probe while a circuit runs: two leads clipped to connection
// points and a meter whose lamp lights, in power mode, when the leads touch
// the two sides of a supply and, in continuity mode, when conductors join
// them. The probe is tested once per simulation pass; every action on it is
// logged in the troubleshooting log.

#include <cstdint>

namespace rw16 {

// TESTPROBE: 0, -1 when the lamp changed, -2 when in continuity mode a lead
// touches a live point.
int32_t testProbe();
// 1 when the conductors join the two leads' points (floods and clears a
// scratch source bit from lead 0), else 0.
int32_t traceProbeContinuity();
// The lamp becomes `lamp` (logged when it changes), is drawn and copied to
// the meter window; the lamp's sound follows it.
void setProbeLamp(int32_t lamp);
// The map point code where a lead at connection point 1..6 touches the flow
// map; 0 for another value.
int32_t mapPointCodeOfConnection(int32_t connection);

} // namespace rw16
