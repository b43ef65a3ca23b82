#pragma once
// What the delay setting dialog shows for each kind of device: caption, form
// height, frame titles, explanations and timing-chart picture.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace relaywright {

namespace delaykind {
inline constexpr int32_t kStandard = 18, kInterval = 19, kRecycling = 20, kLatching = 21, kDryTrigger = 34,
                         kOneShotDry = 39, kOneShotPower = 40, kRecyclingDry = 50, kSwitch = 64;
}

struct DelayKindLayout {
    std::string caption;
    int32_t formHeight = 0; // twips
    std::string onTitle, offTitle; // offTitle empty: no OFF frame
    std::string onExplanation, offExplanation;
    int32_t picture = 0;
    bool showsCycleOptions = false;
    bool stacked = false; // frames stacked below a taller picture
};

// The layout of `kind` for a device of `symbolClass`; nothing for an unknown kind.
std::optional<DelayKindLayout> DelayKindLayoutFor(int32_t kind, int32_t symbolClass);
// The picture of a cycling kind with "Begin with ON cycle" (option 1) or not.
int32_t CyclePicture(int32_t kind, int32_t option);

// Where the dialog's controls sit, in twips of its client area. The form is
// 9210 twips wide and as high as its kind says; the picture box is 1425 high
// for kinds 18 and 64, 1965 for the stacked kinds (34, 39, 40, 50), whose
// frames follow it 225 apart with their explanations 60 below each frame's
// top; "Ok" and "Cancel" are centred 195 apart, 300 above the bottom. What
// the kinds leave alone keeps the form's design places.
struct TwipsRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t right() const { return left + width; }
    int32_t bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};
struct DelayFormGeometry {
    int32_t formWidth = 0, formHeight = 0;     // with frame and caption
    int32_t clientWidth = 0, clientHeight = 0; // the form less its frame and caption
    TwipsRect picture, onFrame, onExplanation, offFrame, offExplanation, options, ok, cancel;
};
// `layout` nothing: the design places (an unknown kind).
DelayFormGeometry DelayFormGeometryFor(int32_t kind, const std::optional<DelayKindLayout>& layout);
// Inside a frame: the heading, the four fields (hours, minutes, seconds,
// hundredths) and "Clear".
struct DelayFrameGeometry {
    TwipsRect heading;
    std::array<TwipsRect, 4> fields;
    TwipsRect clear;
};
DelayFrameGeometry DelayFrameGeometryOf();
// "Ok" and "Cancel" in a client area of that size.
std::pair<TwipsRect, TwipsRect> DelayButtonsIn(int32_t clientWidth, int32_t clientHeight);

} // namespace relaywright
