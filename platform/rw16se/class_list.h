#pragma once
// Class lists: symbol class types written as decimal numbers separated by ","
// ("2,3,7"; -1 a main breaker sound, -2 a background sound).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rw16se/sel_format.h"

namespace rw16se {

// The numbers of the list in order; blanks around an item are ignored, an item
// that is not a whole number is skipped.
std::vector<int32_t> parseClassList(std::string_view text);
// True when the two lists share a class type, or when `wanted` is empty.
bool classListsMeet(std::string_view wanted, std::string_view offered);

} // namespace rw16se
