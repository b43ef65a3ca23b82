#include "app/circuit/delay_setting_kinds.h"

namespace relaywright {

namespace {

using namespace delaykind;

constexpr int32_t kLatchOnlyClass = 13;

const char* const kStandardOn =
    "When the coil is ENERGIZED, any contacts assigned as 'Delayed' will wait until this delay duration has elapsed "
    "before changing to it's ACTIVATED state. Contacts assigned as 'Instantaneous' are not effected by this delay.";
const char* const kStandardOff =
    "When the coil is DE-ENERGIZED, any contacts assigned as 'Delayed' will wait until this delay duration has "
    "elapsed before changing to it's DE-ACTIVATED state. Contacts assigned as 'Instantaneous' are not effected by "
    "this delay.";
const char* const kCycleOn = "The 'ON CYCLE' determines how long the the contacts will stay in the ACTIVATED state.";
const char* const kCycleOff =
    "The 'OFF CYCLE' determines how long the the contacts will stay in the DE-ACTIVATED state.";
const char* const kOneShotOn = "When the coil is ENERGIZED and the dry contact closed, any contacts assigned will wait "
                               "until this delay duration has elapsed before changing to their ACTIVATED state.";
const char* const kOneShotOff = "At the completion of the DELAY TO ACTIVATION cycle any contacts assigned will wait "
                                "until this delay duration has elapsed before changing to their DE-ACTIVATED state.";

} // namespace

std::optional<DelayKindLayout> DelayKindLayoutFor(int32_t kind, int32_t symbolClass)
{
    DelayKindLayout k;
    switch (kind) {
    case kStandard:
        k = {"  Standard Relay", 6450, "Delay To ON", "Delay To OFF", kStandardOn, kStandardOff, 23};
        break;
    case kInterval:
        k = {" Interval Relay", 6450, "Delay To ON", "Interval",
             "When the coil is energized, all contacts will wait until this delay duration has elapsed before they "
             "change to their ACTIVATED state.",
             "This delay duration will begin once the coil has reached it's ON state. At the end of this delay all "
             "contacts will return to their DE-ACTIVATED state.",
             24};
        break;
    case kRecycling:
        k = {" Recycling Relay", 7460, "ON Cycle", "OFF Cycle", kCycleOn, kCycleOff, 25, true};
        break;
    case kLatching:
        if (symbolClass == kLatchOnlyClass)
            k = {" Latching Relay", 4830, "Delay Before Latching", "",
                 "All contacts will wait until this delay has elapsed before they change to their ACTIVATED state.",
                 "", 27};
        else
            k = {" Latching Relay", 4830, "Delay Before Latching/Unlatching", "",
                 "All contacts will wait until this delay has elapsed before they change to either their ACTIVATED "
                 "or DE-ACTIVATED state.",
                 "", 23};
        break;
    case kDryTrigger:
        k = {" Standard Relay With Dry Contact Trigger", 7650, "Delay To Activation", "Delay To De-Activation",
             "When the coil is ENERGIZED and the dry contact is closed, any contacts assigned as 'Delayed' will wait "
             "until this delay duration has elapsed before changing to their ACTIVATED state. Contacts assigned as "
             "'Instantaneous' are not effected by this delay.",
             "When the coil is ENERGIZED and the dry contact is open, any contacts assigned as 'Delayed' will wait "
             "until this delay duration has elapsed before changing to their DE-ACTIVATED state. Contacts assigned "
             "as 'Instantaneous' are not effected by this delay.",
             39, false, true};
        break;
    case kOneShotDry:
        k = {" One Shot Relay With Dry Contact Trigger", 6720, "Delay To Activation", "Delay To De-Activation",
             kOneShotOn, kOneShotOff, 39, false, true};
        break;
    case kOneShotPower:
        k = {" One Shot Relay With Power Trigger", 6720, "Delay To Activation", "Delay To De-Activation",
             kOneShotOn, kOneShotOff, 39, false, true};
        break;
    case kRecyclingDry:
        k = {" Recycling Relay With Dry Contact", 7560, "ON Cycle", "OFF Cycle", kCycleOn, kCycleOff, 49, true, true};
        break;
    case kSwitch:
        k = {"  Switch", 6450, "Delay To Activated", "Delay To De-Activated",
             "When the load is ENERGIZED, any switches that have a DELAY TO ACTIVATE value will wait until the delay "
             "duration has elapsed before changing to their activated state.",
             "When the load is DE-ENERGIZED, any switches that have a DELAY TO DE-ACTIVATE value will wait until the "
             "delay duration has elapsed before changing to their deactivated state.",
             57};
        break;
    default: return std::nullopt;
    }
    return k;
}

int32_t CyclePicture(int32_t kind, int32_t option) { return (kind == kRecyclingDry ? 49 : 25) + option; }

} // namespace relaywright
