/*
 * Reads the wire style names from the engine and turns them into menu items that keep each style's
 * index.
 */
#include "app/editing/wire_colour_items.h"

#include "engine/rw16.h"
#include "shared/le_codec.h"

namespace relaywright {

std::vector<std::string> readWireStyleNames()
{
    constexpr int32_t kGet = 0;
    // The one empty element at the start makes style i land at position i.
    std::vector<std::string> names(1);
    const int32_t upper = ACCESSDIAGRAMWIRESTYLEARRAY(kGet, 0);
    for (int32_t i = 1; i <= upper; ++i) {
        rw::WireStyleEntry entry{};
        ACCESSDIAGRAMWIRESTYLESTRUCTUREINARRAY(kGet, i, entry);
        names.push_back(rw::le::trimRight(std::string_view(entry.Name, sizeof entry.Name)));
    }
    return names;
}

std::vector<WireColourItem> wireColourItems(const std::vector<std::string>& wireStyleNames)
{
    std::vector<WireColourItem> items;
    for (size_t i = 1; i < wireStyleNames.size(); ++i) {
        std::string name = rw::le::trim(wireStyleNames[i]);
        // Blank names are skipped without renumbering: "", "Red", " ", "Blue" give Red with 1 and
        // Blue with 3.
        if (!name.empty()) items.push_back({std::move(name), static_cast<int32_t>(i)});
    }
    return items;
}

} // namespace relaywright
