#pragma once
// The items of the "Change The Wire Color" popup (the Edit menu's and the
// block's context menu): the diagram's named wire styles.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

// The names of the diagram's wire styles 1..n as the engine holds them,
// trailing blanks cut (element 0 unused).
std::vector<std::string> readWireStyleNames();

// The trimmed name of each named wire style with its index.
struct WireColourItem {
    std::string caption;
    int32_t styleIndex = 0;
};
std::vector<WireColourItem> wireColourItems(const std::vector<std::string>& wireStyleNames);

} // namespace relaywright
