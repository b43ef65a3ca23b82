/*
 * Works out the toolbar's layout, its choice of pictures and the text form of an item from plain
 * values, without touching a widget. The toolbar passes in its records and metrics and applies the
 * results; nothing is kept between calls.
 */
#include "app/controls/picture_toolbar_items.h"

#include "app/settings/settings_ini.h"

#include <algorithm>

namespace relaywright {

namespace {

constexpr char kFieldSeparator = '\x01';
constexpr size_t kFieldCount = 7;

} // namespace

int32_t clampToolbarValue(int32_t value, int32_t minimum, int32_t maximum)
{
    return std::clamp(value, minimum, maximum);
}

int32_t clampPictureIndex(int32_t index) { return clampToolbarValue(index, 0, toolbarrange::kPictureIndexMax); }

int32_t toolbarHeight(const ToolbarMetrics& metrics)
{
    // The frame's gap counts above and below: item height 24, yofs 2 and gap 3 give 24 + 2 + 6 =
    // 32.
    return metrics.itemHeight + metrics.yofs + 2 * metrics.borderOfs;
}

std::vector<std::optional<int32_t>> toolbarItemLefts(const std::vector<ToolbarItem>& items,
                                                     const ToolbarMetrics& metrics, int32_t placeWidth)
{
    std::vector<std::optional<int32_t>> lefts(items.size());
    int32_t x = metrics.xofs;
    for (size_t k = 1; k < items.size(); ++k) {
        if (!items[k].visible) continue;
        // Hidden items keep an empty entry and do not advance x: with xofs 4, places 20 wide and
        // spacing 2, items 1 and 3 land at 4 and 26 when item 2 is hidden.
        lefts[k] = x;
        x += placeWidth + metrics.itemSpace;
    }
    return lefts;
}

int32_t toolbarPictureShown(const ToolbarItem& item, bool enabled, int32_t imageCount)
{
    const auto inList = [imageCount](int32_t index) { return index > 0 && index <= imageCount; };
    int32_t chosen = item.normalPicture;
    // A disabled item without a usable disabled picture falls back to its normal one.
    if (!enabled && inList(item.disabledPicture)) chosen = item.disabledPicture;
    return inList(chosen) ? chosen : 0;
}

std::string toolbarItemPropertyString(const ToolbarItem& item)
{
    const int32_t fields[kFieldCount] = {item.value1,  item.value2,        item.visible ? 1 : 0,
                                         item.enabled ? 1 : 0, item.value3, item.normalPicture,
                                         item.disabledPicture};
    std::string text;
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (i > 0) text += kFieldSeparator;
        text += std::to_string(fields[i]);
    }
    return text;
}

std::optional<ToolbarItem> parseToolbarItemPropertyString(std::string_view text)
{
    std::vector<int32_t> parts;
    for (;;) {
        const size_t end = text.find(kFieldSeparator);
        parts.push_back(iniInt(std::string(text.substr(0, end))));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // The count must match exactly: empty text yields one part and a trailing separator an eighth,
    // and both are rejected.
    if (parts.size() != kFieldCount) return std::nullopt;
    return ToolbarItem{parts[0], parts[1], parts[2] != 0, parts[3] != 0, parts[4], parts[5], parts[6]};
}

} // namespace relaywright
