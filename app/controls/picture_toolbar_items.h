#pragma once
// What the picture toolbar (ucToolbar) decides, as plain functions: its item
// records, the ranges its properties are held to, its height, where each
// visible item stands, which picture an item shows and the item's property
// string.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

// One item of the strip. The three values are free for the caller.
struct ToolbarItem {
    int32_t value1 = 0;
    int32_t value2 = 0;
    bool visible = true;
    bool enabled = true;
    int32_t value3 = 0;
    int32_t normalPicture = 0;   // image-list index, 0 none
    int32_t disabledPicture = 0; // image-list index, 0 none
    bool operator==(const ToolbarItem&) const = default;
};

// The layout properties, in pixels.
struct ToolbarMetrics {
    int32_t xofs = 4;       // left edge of the first item
    int32_t yofs = 4;       // top edge of every item
    int32_t borderSize = 2; // kept only: the drawing does not use it
    int32_t borderOfs = 4;  // gap between an item and its hover frame
    int32_t itemSpace = 3;  // gap between two visible items
    int32_t itemWidth = 32; // kept only
    int32_t itemHeight = 32;
};

// The ranges the property setters hold their values to.
namespace toolbarrange {
inline constexpr int32_t kOffsetMax = 10;     // xofs, yofs, BorderSize, BorderOfs: 0..10
inline constexpr int32_t kItemSpaceMax = 25;  // ItemSpace: 0..25
inline constexpr int32_t kItemSizeMin = 5;    // ItemWidth, ItemHeight: 5..100
inline constexpr int32_t kItemSizeMax = 100;
inline constexpr int32_t kPictureIndexMax = 100; // picture indexes: 0..100
} // namespace toolbarrange

// The side of an item's place (pixels).
inline constexpr int32_t kToolbarPlaceSize = 32;
// The default background: red 255, green 224, blue 192.
inline constexpr int32_t kToolbarDefaultBackground = 12640511;

int32_t clampToolbarValue(int32_t value, int32_t minimum, int32_t maximum);
int32_t clampPictureIndex(int32_t index);

// ItemHeight + yofs + 2 x BorderOfs.
int32_t toolbarHeight(const ToolbarMetrics& metrics);

// The left edge of every place (element k for item k, element 0 unused); a
// hidden item takes no room and gets nullopt.
std::vector<std::optional<int32_t>> toolbarItemLefts(const std::vector<ToolbarItem>& items,
                                                     const ToolbarMetrics& metrics,
                                                     int32_t placeWidth = kToolbarPlaceSize);

// The image-list index an item shows (0 none) when it is drawn enabled or
// disabled: enabled, its normal picture; disabled, its disabled picture when
// the list holds it, else its normal picture; an index the list lacks shows
// nothing.
int32_t toolbarPictureShown(const ToolbarItem& item, bool enabled, int32_t imageCount);

// The seven fields in record order as decimal text joined by character 1
// (the flags as 1 or 0); and back: nullopt unless there are exactly seven
// parts, each read by its leading number.
std::string toolbarItemPropertyString(const ToolbarItem& item);
std::optional<ToolbarItem> parseToolbarItemPropertyString(std::string_view text);

} // namespace relaywright
