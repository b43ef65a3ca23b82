/*
 * Turns a device kind into the texts, picture and control places of the delay dialog.
 * DelayKindLayoutFor chooses the wording, form height and picture; DelayFormGeometryFor takes that
 * result with the same kind and stacks picture, frames and options downwards, while the buttons
 * hang from the bottom edge. No function here keeps state, so the one order to respect is layout
 * first, form geometry second.
 */
#include "app/circuit/delay_setting_kinds.h"

#include <tuple>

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
// Shared by kinds 39 and 40, whose layouts differ only in the caption.
const char* const kOneShotOn = "When the coil is ENERGIZED and the dry contact closed, any contacts assigned will wait "
                               "until this delay duration has elapsed before changing to their ACTIVATED state.";
const char* const kOneShotOff = "At the completion of the DELAY TO ACTIVATION cycle any contacts assigned will wait "
                                "until this delay duration has elapsed before changing to their DE-ACTIVATED state.";

} // namespace

// Layouts are filled by position, so the values must follow the member order of DelayKindLayout;
// swapping two neighbouring strings would still compile. Values left off the end keep their
// defaults: kind 18 stops after picture 23 and so has neither cycle options nor stacked frames.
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
        // The one kind whose layout depends on symbolClass: class 13 gets picture 27, other
        // classes picture 23. Both leave offTitle empty, so there is no OFF frame and the lowest
        // form, 4830, is enough.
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

// Each cycling kind has two neighbouring pictures, the OFF-first chart and then the ON-first one:
// 49 and 50 for kind 50, otherwise 25 and 26. The option is added unchecked, so it must be 0 or 1;
// 2 would turn 25 into 27, the latching chart.
int32_t CyclePicture(int32_t kind, int32_t option) { return (kind == kRecyclingDry ? 49 : 25) + option; }

namespace {

constexpr int32_t kFormWidth = 9210, kDesignFormHeight = 6450;
// The frame and caption the form sizes include (7 and 25 pixels).
constexpr int32_t kFrameWidthTwips = 105, kFrameHeightTwips = 375;
constexpr int32_t kEdge = 120, kGap = 225, kExplanationDrop = 60;
constexpr int32_t kDesignPictureHeight = 1140, kPictureHeight = 1425, kStackedPictureHeight = 1965;
constexpr int32_t kFrameWidth = 3600, kFrameHeight = 1275, kOptionsHeight = 600;
constexpr int32_t kButtonWidth = 1215, kButtonHeight = 375, kButtonGap = 195, kButtonsAboveBottom = 300;

// The kind is tested before the flag, so 18 and 64 get 1425 whatever `stacked` says. The rest get
// 1965 when stacked and otherwise 1140, which is also the height for an unknown kind.
int32_t pictureHeightOf(int32_t kind, bool stacked)
{
    if (kind == kStandard || kind == kSwitch) return kPictureHeight;
    return stacked ? kStackedPictureHeight : kDesignPictureHeight;
}

} // namespace

std::pair<TwipsRect, TwipsRect> DelayButtonsIn(int32_t clientWidth, int32_t clientHeight)
{
    const int32_t top = clientHeight - kButtonsAboveBottom - kButtonHeight;
    // Centres the pair as one block: in a client area 9105 wide, (9105 - 195) / 2 - 1215 puts "Ok"
    // at 3240 and "Cancel" at 4650, which ends at 5865 and leaves 3240 on the right too.
    const int32_t okLeft = (clientWidth - kButtonGap) / 2 - kButtonWidth;
    return {{okLeft, top, kButtonWidth, kButtonHeight}, {okLeft + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight}};
}

// Works downwards, each top taken from the bottom of the rectangle before it, so the statements
// cannot be reordered. For kind 18 the client area is 9105 by 6075, the picture ends at 1545, the
// ON frame runs from 1770 to 3045, the OFF frame from 3270 to 4545, and the options start at 4770.
DelayFormGeometry DelayFormGeometryFor(int32_t kind, const std::optional<DelayKindLayout>& layout)
{
    DelayFormGeometry g;
    g.formWidth = kFormWidth;
    g.formHeight = layout ? layout->formHeight : kDesignFormHeight;
    g.clientWidth = g.formWidth - kFrameWidthTwips;
    g.clientHeight = g.formHeight - kFrameHeightTwips;
    const bool stacked = layout && layout->stacked;
    g.picture = {kEdge, kEdge, g.clientWidth - 2 * kEdge, pictureHeightOf(kind, stacked)};
    // One margin to the right of the frames: 120 + 3600 + 120 = 3840, which leaves 9105 - 120 -
    // 3840 = 5145 for the text.
    const int32_t explanationLeft = kEdge + kFrameWidth + kEdge;
    const auto explanationBeside = [&](const TwipsRect& frame) {
        return TwipsRect{explanationLeft, frame.top + kExplanationDrop, g.clientWidth - kEdge - explanationLeft,
                         frame.height - kExplanationDrop};
    };
    g.onFrame = {kEdge, g.picture.bottom() + kGap, kFrameWidth, kFrameHeight};
    g.onExplanation = explanationBeside(g.onFrame);
    // Computed even for kind 21, which has no OFF frame. There it would span 2985 to 4260 and
    // overlap the buttons at 3780, so that kind relies on the frame not being shown.
    g.offFrame = {kEdge, g.onFrame.bottom() + kGap, kFrameWidth, kFrameHeight};
    g.offExplanation = explanationBeside(g.offFrame);
    g.options = {kEdge, g.offFrame.bottom() + kGap, g.clientWidth - 2 * kEdge, kOptionsHeight};
    std::tie(g.ok, g.cancel) = DelayButtonsIn(g.clientWidth, g.clientHeight);
    return g;
}

DelayFrameGeometry DelayFrameGeometryOf()
{
    constexpr int32_t kInner = 120, kFieldTop = 525, kFieldWidth = 495, kFieldHeight = 315, kFieldStep = 600;
    DelayFrameGeometry f;
    f.heading = {kInner, 270, kFrameWidth - 2 * kInner, 240};
    for (int32_t i = 0; i < 4; ++i) f.fields[i] = {kInner + i * kFieldStep, kFieldTop, kFieldWidth, kFieldHeight};
    // Starts at 2580 and takes the width left before the inner margin, 900. The button is 60
    // taller than the fields, so starting 30 above them centres it on their row.
    f.clear = {kInner + 4 * kFieldStep + 60, kFieldTop - 30, kFrameWidth - (kInner + 4 * kFieldStep + 60) - kInner,
               kButtonHeight};
    return f;
}

} // namespace relaywright
