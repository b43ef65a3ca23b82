#pragma once
// A cell of the diagram by its rung, plane (0 vertical, 1 horizontal) and
// column: the one position type the rooms that walk, assign or link cells share.

#include <compare>
#include <cstdint>

namespace relaywright {

struct CellPosition {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    bool operator==(const CellPosition&) const = default;
    // Rung, then plane, then column.
    auto operator<=>(const CellPosition&) const = default;
};

} // namespace relaywright
