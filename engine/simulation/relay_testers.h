#pragma once
// The eleven relay testers of the simulation pass: on every pass each decides
// whether its relays' coils are energized, times their delays, sets their
// pictures, writes their log lines and stores in the status word which of the
// assigned contacts must move. They move nothing themselves: the pass runs
// the break and make steps over a list whose tester reported a change, and
// those steps consume the pending bits.

#include <cstdint>

namespace rw16 {

// `RelayStatusBits`: the status word of a relay (and, bits 1..8, of a motor's
// associated switches). Bits 1..4 are the pending moves of the instantaneous
// contacts (reaction type 0), bits 5..8 the same for the delayed ones.
namespace relaybit {
inline constexpr int32_t kEnergized = 0;
inline constexpr int32_t kActivateNC = 1;
inline constexpr int32_t kDeactivateNC = 2;
inline constexpr int32_t kActivateNO = 3;
inline constexpr int32_t kDeactivateNO = 4;
inline constexpr int32_t kDelayedOffset = 4; // bit n + 4: the delayed contacts
inline constexpr int32_t kDelayRunning = 9;
// Latching relays: reset request (the program's run-time click); interval
// relays: the interval is over.
inline constexpr int32_t kResetRequest = 10;
// 3-wire alternating relays: the program's requests when locked.
inline constexpr int32_t kActivateAllRequest = 15;
inline constexpr int32_t kDeactivateAllRequest = 16;
} // namespace relaybit

// `StatusPattern`: the whole words the testers store (a store replaces the word).
namespace statuspattern {
inline constexpr int32_t kSupplied = 1;
inline constexpr int32_t kInstantActivate = 11;
inline constexpr int32_t kInstantDeactivate = 20;
inline constexpr int32_t kDelayedActivate = 161;
inline constexpr int32_t kAllActivate = 171;
inline constexpr int32_t kDelayedDeactivate = 320;
inline constexpr int32_t kAllDeactivate = 340;
inline constexpr int32_t kAllDeactivateEnergized = 341;
inline constexpr int32_t kCycleOff = 512;
inline constexpr int32_t kOnDelayStarted = 523;
inline constexpr int32_t kOffDelayStarted = 532;
inline constexpr int32_t kIntervalStarted = 672;
inline constexpr int32_t kCycleOn = 673;
inline constexpr int32_t kAllActivateInterval = 682;
inline constexpr int32_t kOffCycleStarted = 832;
inline constexpr int32_t kIntervalOver = 1364;
} // namespace statuspattern

// Bits of a 3-wire alternating relay's bit property: the two locks and the
// edge it toggles on are the program's; the tester keeps the state bit.
namespace alternatingbit {
inline constexpr int32_t kLockedFirst = 0;
inline constexpr int32_t kLockedSecond = 1;
inline constexpr int32_t kTogglesOnPowerApplied = 2;
inline constexpr int32_t kSecondState = 3;
} // namespace alternatingbit
// Bit 0 of a one-shot relay's bit property: it can be re-triggered.
inline constexpr int32_t kOneShotRetriggerBit = 0;

// The testers; each answers the pass result of its list (0, 1 or 2).
int32_t testTwoWireStandardRelays();
int32_t testTwoWireIntervalRelays();
int32_t testTwoWireRecycleRelays();
int32_t testTwoWireLatchingRelays();
int32_t testTwoWireAlternatingRelays();
int32_t testThreeWireLatchingRelays();
int32_t testThreeWireAlternatingRelays();
int32_t testThreeWireStandardRelays();
int32_t testFourWireStandardRelays();
int32_t testFourWireOneShotRelays();
int32_t testFourWireRecycleRelays();

} // namespace rw16
