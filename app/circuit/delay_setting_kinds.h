#pragma once
// What the delay setting dialog shows for each kind of device: caption, form
// height, frame titles, explanations and timing-chart picture.

#include <cstdint>
#include <optional>
#include <string>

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

} // namespace relaywright
