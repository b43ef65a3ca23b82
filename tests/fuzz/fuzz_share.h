#pragma once
// For the targets that check a costly property (a write and a read back) on
// a share of their inputs only: the choice is made by the input's bytes, so
// a run with a fixed seed makes the same checks on every machine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace fuzz {

// Whether the input is one of the one in `share` whose property is checked.
inline bool chosenOneIn(const uint8_t* data, size_t size, size_t share)
{
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(data), size}) % share == 0;
}

} // namespace fuzz
