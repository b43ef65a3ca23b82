/*
 * Turns comma-separated texts into whole numbers and tests whether two such lists have one in
 * common, which the sound calls use to match symbol classes.
 */
#include "platform/rw16se/class_list.h"

#include <algorithm>
#include <charconv>

#include "shared/le_codec.h"

namespace rw16se {

std::vector<int32_t> parseClassList(std::string_view text)
{
    std::vector<int32_t> numbers;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string item = rw::le::trim(text.substr(0, comma));
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        // The whole item must be read as one number that fits 32 bits, so "2,3a,,7" gives 2 and 7.
        if (!item.empty() && ec == std::errc() && end == item.data() + item.size()) numbers.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

bool classListsMeet(std::string_view wanted, std::string_view offered)
{
    const std::vector<int32_t> want = parseClassList(wanted);
    // A wanted list without a valid number, such as "x", counts as empty too.
    if (want.empty()) return true;
    const std::vector<int32_t> offer = parseClassList(offered);
    return std::any_of(want.begin(), want.end(), [&](int32_t c) {
        return std::find(offer.begin(), offer.end(), c) != offer.end();
    });
}

} // namespace rw16se
