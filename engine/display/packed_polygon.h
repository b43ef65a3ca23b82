#pragma once
// A polyline keeps up to ten points of 5-bit x and y in eight 16-bit values:
// a 128-bit string, least significant bit first, point i at bits 11i..11i+10
// (present bit, then x, then y). The first absent point ends the list. In a
// drawing object the eight values are X1, Y1, X2, Y2, Param1..Param4, each
// sign-extended to 32 bits.

#include "shared/records/drawing_object.h"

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
using PackedPolygon = std::array<int32_t, kPackedPolygonValues>;

// Unpacks the eight values (only their low 16 bits count) into `points`,
// every unused entry (-1, -1); returns the number of points.
int32_t unpackPolygon(const PackedPolygon& values, PolylinePoints& points);

// Packs the points up to the first with a negative x or y (at most ten); each
// coordinate keeps its five low bits. Values come out sign-extended.
PackedPolygon packPolygon(const PolylinePoints& points);

PackedPolygon objectPolygon(const rw::DRAWINGOBJECT& object);
void storeObjectPolygon(rw::DRAWINGOBJECT& object, const PackedPolygon& values);

} // namespace rw16
