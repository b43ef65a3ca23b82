#include "engine/display/packed_polygon.h"

namespace rw16 {
namespace {

constexpr int32_t kBitsPerPoint = 11;
constexpr int32_t kCoordinateBits = 5;

// Bits first..first+count-1 of the 128-bit string, bit `first` lowest.
int32_t packedBits(const std::array<int32_t, kPackedPolygonValues>& values, int32_t first, int32_t count)
{
    int32_t result = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t bit = first + i;
        const auto word = static_cast<uint32_t>(values[static_cast<size_t>(bit / 16)]) & 0xFFFFu;
        if (word & (1u << (bit % 16))) result |= 1 << i;
    }
    return result;
}

} // namespace

int32_t unpackPolygon(const std::array<int32_t, kPackedPolygonValues>& values, PolylinePoints& points)
{
    points.fill(PolylinePoint{});
    int32_t count = 0;
    for (; count < kPackedPolygonPoints; ++count) {
        const int32_t start = count * kBitsPerPoint;
        if (packedBits(values, start, 1) == 0) break;
        points[static_cast<size_t>(count)] = {packedBits(values, start + 1, kCoordinateBits),
                                              packedBits(values, start + 1 + kCoordinateBits, kCoordinateBits)};
    }
    return count;
}

} // namespace rw16
