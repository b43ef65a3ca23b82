#pragma once
// Whether the diagram may be changed now: the one rule the keyboard shortcuts,
// the command dispatch and the enable states share.

#include <cstdint>

namespace relaywright {

// Power states of the engine's power switch (GETGLBPOWERSWITCH).
inline constexpr int32_t kPowerOff = 0;
inline constexpr int32_t kPowerOn = 1;
inline constexpr int32_t kPowerTripped = 2;
inline constexpr int32_t kPowerDisabled = 3;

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
