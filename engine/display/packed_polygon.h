#pragma once
// A polyline keeps up to ten points of 5-bit x and y in eight 16-bit values:
// a 128-bit string, least significant bit first, point i at bits 11i..11i+10
// (present bit, then x, then y). The first absent point ends the list.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw16 {

inline constexpr int32_t kPackedPolygonValues = 8;
inline constexpr int32_t kPackedPolygonPoints = 10;

struct PolylinePoint {
    int32_t x = -1;
    int32_t y = -1;
};
using PolylinePoints = std::array<PolylinePoint, kPackedPolygonPoints>;

// Unpacks the eight values (only their low 16 bits count) into `points`,
// every unused entry (-1, -1); returns the number of points.
int32_t unpackPolygon(const std::array<int32_t, kPackedPolygonValues>& values, PolylinePoints& points);

} // namespace rw16
