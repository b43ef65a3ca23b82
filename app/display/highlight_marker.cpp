/*
 * Keeps the one record in a function-local static and copies its bytes into the engine's array,
 * with their equal size checked at compile time.
 */
#include "app/display/highlight_marker.h"

#include <cstring>

namespace relaywright {

rw::HighlightedArea& highlightedArea()
{
    static rw::HighlightedArea area{};
    return area;
}

HighlightedAreaValues engineValues(const rw::HighlightedArea& area)
{
    static_assert(sizeof(HighlightedAreaValues) == sizeof(rw::HighlightedArea));
    HighlightedAreaValues values{};
    std::memcpy(values.data(), &area, sizeof area);
    return values;
}

} // namespace relaywright
