#pragma once
// Whether the diagram may be changed now: the one rule the keyboard shortcuts,
// the command dispatch and the enable states share; with the project's
// permission flags every room reads.

#include <cstdint>

namespace relaywright {

// Project permission flags (ACCESSPERMISSIONFLAG operation 0).
namespace permission {
inline constexpr int32_t kFileSaving = 0;      // 0 allowed, 1 none
inline constexpr int32_t kDiagramChanges = 1;  // 0 allowed
inline constexpr int32_t kMainDocument = 2;    // 2..5: 0 normal, 1 locked, 2 hidden
inline constexpr int32_t kWireLabels = 3;
inline constexpr int32_t kWorkbook = 4;
inline constexpr int32_t kNotes = 5;
inline constexpr int32_t kSimulation = 6;      // 0 allowed
inline constexpr int32_t kAccessMode = 10;     // 1 troubleshooting
inline constexpr int32_t kTroubleshootingSaving = 13; // 1 allowed
inline constexpr int32_t kCount = 14;
} // namespace permission

// Power states of the engine's power switch (GETGLBPOWERSWITCH).
inline constexpr int32_t kPowerOff = 0;      // design
inline constexpr int32_t kPowerOn = 1;       // simulating
inline constexpr int32_t kPowerTripped = 2;  // main breaker opened by a short; power is off
inline constexpr int32_t kPowerDisabled = 3; // the switch cannot be used

// Off means off or disabled: the circuit is not running.
constexpr bool isPowerOff(int32_t powerState) { return powerState == kPowerOff || powerState == kPowerDisabled; }

// The rule over given values: power off, diagram changes allowed (permission
// flag 1 is 0) and not in troubleshooting access mode (flag 10 is 0).
constexpr bool canChangeDiagram(int32_t powerState, int32_t diagramLockFlag, int32_t accessModeFlag)
{
    return isPowerOff(powerState) && diagramLockFlag == 0 && accessModeFlag == 0;
}

// The rule over the engine's current power state and permission flags.
bool CanChangeDiagram();

} // namespace relaywright
