#pragma once
// What the main power switch shows for each state, and which state an
// interface refresh gives it: plain functions of the state, the two
// "Power Switch" settings and the project's permissions, so they test
// without a window.

#include "app/display/change_rules.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <QColor>

namespace relaywright {

// The states (kPowerOff, kPowerOn, kPowerTripped, kPowerDisabled) are
// app/display's (change_rules.h), held by the engine (GETGLBPOWERSWITCH).
namespace powerswitch {
inline constexpr int32_t kPictures = 8;
} // namespace powerswitch

// The picture of imagelistPowerButton (1..8) for a state: state + 1, or
// state + 5 with "Label Type" set; 0 (no picture) for a state outside 0..3.
int32_t powerSwitchPictureIndex(int32_t state, int32_t labelType);

// The switch's tool tip; nullopt for a state outside 0..3 (the tip stays).
std::optional<std::string_view> powerSwitchTip(int32_t state);

// The indicator's colour number in the 16-colour console palette: on 12 (red),
// off 10 (green), swapped with "Indicator Type" set; tripped 14 (yellow),
// disabled 8 (grey); any other state 0 (black).
int32_t powerIndicatorColourNumber(int32_t state, int32_t indicatorType);
QColor powerIndicatorColour(int32_t state, int32_t indicatorType);

// The caption of the main menu's power command (id 3) for a state.
std::string_view powerCommandCaption(int32_t state);

// The switch state an interface refresh sets, or nullopt when it leaves the
// state alone. requestedState is the power state the caller passes (-1: derive
// it from currentState); simulationFlag is permission flag 6 (0 simulation
// allowed), accessFlag permission flag 10 (1 troubleshooting access).
std::optional<int32_t> refreshedPowerSwitchState(int32_t requestedState, int32_t currentState, int32_t simulationFlag,
                                                 int32_t accessFlag, bool gridVisible);

// Whether a press may switch the power on: simulation permitted (flag 6 is 0)
// or troubleshooting access (flag 10 is 1).
constexpr bool simulationPermitted(int32_t simulationFlag, int32_t accessFlag)
{
    return simulationFlag == 0 || accessFlag == 1;
}

} // namespace relaywright
