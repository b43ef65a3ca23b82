/*
 * Turns a power switch state into what the user sees of it, and works out the state an interface
 * refresh should set. Nothing is stored and the engine is not called: the caller passes in the
 * state, settings and permission flags and applies the answer itself. A state outside the known
 * range gets a neutral answer, such as picture 0 or black.
 */
#include "app/circuit/power_switch_rules.h"

namespace relaywright {

namespace {
constexpr int32_t kLabelSetOffset = 4;
constexpr int32_t kRed = 12, kGreen = 10, kYellow = 14, kGrey = 8, kBlack = 0;

bool isSwitchState(int32_t state) { return state >= kPowerOff && state <= kPowerDisabled; }
} // namespace

int32_t powerSwitchPictureIndex(int32_t state, int32_t labelType)
{
    if (!isSwitchState(state)) return 0;
    // State 2 (tripped) gives picture 3, or 2 + 1 + 4 = 7 with the second label set.
    return state + 1 + (labelType != 0 ? kLabelSetOffset : 0);
}

std::optional<std::string_view> powerSwitchTip(int32_t state)
{
    switch (state) {
    case kPowerOn: return "Main Power Switch (Power Is ON)";
    case kPowerOff: return "Main Power Switch (Power Is OFF)";
    case kPowerTripped: return "Main Power Switch (Power Is OFF, Switch Is TRIPPED)";
    case kPowerDisabled: return "Main Power Switch (Power Is Disabled)";
    default: return std::nullopt;
    }
}

int32_t powerIndicatorColourNumber(int32_t state, int32_t indicatorType)
{
    const bool swapped = indicatorType != 0;
    switch (state) {
    case kPowerOn: return swapped ? kGreen : kRed;
    case kPowerOff: return swapped ? kRed : kGreen;
    case kPowerTripped: return kYellow;
    case kPowerDisabled: return kGrey;
    default: return kBlack;
    }
}

QColor powerIndicatorColour(int32_t state, int32_t indicatorType)
{
    switch (powerIndicatorColourNumber(state, indicatorType)) {
    case kRed: return QColor(255, 0, 0);
    case kGreen: return QColor(0, 255, 0);
    case kYellow: return QColor(255, 255, 0);
    case kGrey: return QColor(128, 128, 128);
    default: return QColor(0, 0, 0);
    }
}

std::string_view powerCommandCaption(int32_t state)
{
    switch (state) {
    case kPowerOn: return "Powe&r Off";
    case kPowerTripped: return "Powe&r Reset";
    // Off, disabled and unknown states share this caption.
    default: return "Powe&r On";
    }
}

std::optional<int32_t> refreshedPowerSwitchState(int32_t requestedState, int32_t currentState, int32_t simulationFlag,
                                                 int32_t accessFlag, bool gridVisible)
{
    // A hidden grid layer disables the switch whatever the state.
    if (!gridVisible) return kPowerDisabled;
    if (requestedState != -1) return std::nullopt;
    // With the grid visible, a derived refresh leaves a running or tripped circuit alone, so it
    // neither stops a run nor clears a trip. A disabled switch returns to off once simulation is
    // permitted.
    const bool stopped = currentState != kPowerOn && currentState != kPowerTripped;
    if (!stopped) return std::nullopt;
    return simulationPermitted(simulationFlag, accessFlag) ? kPowerOff : kPowerDisabled;
}

} // namespace relaywright
