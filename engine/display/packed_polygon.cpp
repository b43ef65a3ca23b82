/*
 * Converts polylines between a list of up to ten points and eight 16-bit values, which a drawing
 * object holds in its corner and parameter fields. Reading takes the bits out point by point until
 * a present bit is 0; writing builds unsigned words first and sign-extends them last. The routines
 * that move or measure a polyline object unpack it, work on the points and, for a move, pack them
 * again into the same fields. Apart from this, a small table gives the tool name of an object
 * type.
 */
#include "engine/display/packed_polygon.h"

#include "engine/model/caller_text.h"
#include "engine/rw16.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace rw16 {
namespace {

// One present bit and two coordinates of five bits. Ten points fill bits 0 to 109; the remaining
// 18 are left at 0 when packing.
constexpr int32_t kBitsPerPoint = 11;
constexpr int32_t kCoordinateBits = 5;
constexpr int32_t kCoordinateMask = (1 << kCoordinateBits) - 1;
constexpr int32_t kLargestCoordinate = kCoordinateMask;

// The 128 bits as eight 16-bit words.
using PackedBits = std::array<uint16_t, kPackedPolygonValues>;

// Bits first..first+count-1 of the 128-bit string, bit `first` lowest.
int32_t packedBits(const PackedPolygon& values, int32_t first, int32_t count)
{
    int32_t result = 0;
    for (int32_t i = 0; i < count; ++i) {
        // A field may cross words: point 1 has its x at bits 12 to 16, four from word 0 and the
        // highest from word 1.
        const int32_t bit = first + i;
        const auto word = static_cast<uint32_t>(values[static_cast<size_t>(bit / 16)]) & 0xFFFFu;
        if (word & (1u << (bit % 16))) result |= 1 << i;
    }
    return result;
}

// Bits are only set, never cleared, so the words must start at 0.
void setBits(PackedBits& bits, int32_t first, int32_t count, int32_t value)
{
    for (int32_t i = 0; i < count; ++i) {
        if (((value >> i) & 1) == 0) continue;
        const int32_t bit = first + i;
        bits[static_cast<size_t>(bit / 16)] |= static_cast<uint16_t>(1u << (bit % 16));
    }
}

void setPoint(PackedBits& bits, int32_t index, const PolylinePoint& point)
{
    // Point 0 at (3, 4) gives 1 + (3 << 1) + (4 << 6) = 263 in word 0.
    const int32_t start = index * kBitsPerPoint;
    setBits(bits, start, 1, 1);
    setBits(bits, start + 1, kCoordinateBits, point.x & kCoordinateMask);
    setBits(bits, start + 1 + kCoordinateBits, kCoordinateBits, point.y & kCoordinateMask);
}

PackedPolygon signExtended(const PackedBits& bits)
{
    PackedPolygon values{};
    // A word with its top bit set comes out negative, 0xFFFF as -1. Unpacking looks at the low 16
    // bits only, so nothing is lost.
    for (size_t i = 0; i < bits.size(); ++i) values[i] = static_cast<int16_t>(bits[i]);
    return values;
}

PolylinePoints readPointArray(const int32_t* pairs)
{
    PolylinePoints points;
    // Reads all ten pairs, so the caller's array needs 20 integers even for a short list.
    for (size_t i = 0; i < points.size(); ++i) points[i] = {pairs[2 * i], pairs[2 * i + 1]};
    return points;
}

void writePointArray(const PolylinePoints& points, int32_t* pairs)
{
    for (size_t i = 0; i < points.size(); ++i) {
        pairs[2 * i] = points[i].x;
        pairs[2 * i + 1] = points[i].y;
    }
}

// Tool names of the drawing object types; types without a tool have none.
constexpr std::array<std::pair<int32_t, std::string_view>, 14> kToolNames{{
    {2, "Line"},
    {3, "Rectangle"},
    {4, "Filled Rectangle"},
    {5, "Ellipse"},
    {6, "Filled Ellipse"},
    {8, "Rounded Rectangle"},
    {9, "Filled Rounded Rectangle"},
    {10, "Text Box"},
    {15, "Box"},
    {16, "Filled Box"},
    {17, "Circle"},
    {18, "Filled Circle"},
    {19, "Rounded Box"},
    {20, "Filled Rounded Box"},
}};

} // namespace

int32_t unpackPolygon(const PackedPolygon& values, PolylinePoints& points)
{
    // Clears whatever the caller left in the array; packPolygon later stops at the first entry
    // still holding (-1, -1).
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

PackedPolygon packPolygon(const PolylinePoints& points)
{
    PackedBits bits{};
    for (int32_t i = 0; i < kPackedPolygonPoints; ++i) {
        const PolylinePoint& p = points[static_cast<size_t>(i)];
        if (p.x < 0 || p.y < 0) break;
        setPoint(bits, i, p);
    }
    return signExtended(bits);
}

PackedPolygon objectPolygon(const rw::DRAWINGOBJECT& object)
{
    // This order is the bit order: X1 holds bits 0 to 15 and Param4 bits 112 to 127.
    // storeObjectPolygon must match it.
    return {object.X1, object.Y1, object.X2, object.Y2, object.Param1, object.Param2, object.Param3, object.Param4};
}

void storeObjectPolygon(rw::DRAWINGOBJECT& object, const PackedPolygon& v)
{
    object.X1 = v[0];
    object.Y1 = v[1];
    object.X2 = v[2];
    object.Y2 = v[3];
    object.Param1 = v[4];
    object.Param2 = v[5];
    object.Param3 = v[6];
    object.Param4 = v[7];
}

} // namespace rw16

using namespace rw16;

int32_t FILLPOLYLINEPOINTARRAYFROMINTEGERS(int32_t* points, int32_t v0, int32_t v1, int32_t v2, int32_t v3,
                                           int32_t v4, int32_t v5, int32_t v6, int32_t v7)
{
    PolylinePoints unpacked;
    const int32_t count = unpackPolygon({v0, v1, v2, v3, v4, v5, v6, v7}, unpacked);
    if (points) writePointArray(unpacked, points);
    return count;
}

void FILLPOLYLINEINTEGERSFROMPOINTARRAY(const int32_t* points, int32_t& v0, int32_t& v1, int32_t& v2, int32_t& v3,
                                        int32_t& v4, int32_t& v5, int32_t& v6, int32_t& v7)
{
    // A null array leaves the eight values as they were.
    if (!points) return;
    const PackedPolygon v = packPolygon(readPointArray(points));
    v0 = v[0];
    v1 = v[1];
    v2 = v[2];
    v3 = v[3];
    v4 = v[4];
    v5 = v[5];
    v6 = v[6];
    v7 = v[7];
}

// Every entry counts as a present point, whatever it holds: (-1, -1) is
// stored as (31, 31).
void FILLPOLYLINEINTEGERARRAYFROMPOINTARRAY(const int32_t* points, int16_t* values)
{
    if (!points || !values) return;
    const PolylinePoints list = readPointArray(points);
    PackedBits bits{};
    for (int32_t i = 0; i < kPackedPolygonPoints; ++i) setPoint(bits, i, list[static_cast<size_t>(i)]);
    for (size_t i = 0; i < bits.size(); ++i) values[i] = static_cast<int16_t>(bits[i]);
}

void OFFSETPOLYLINEPOINTARRAY(int32_t* points, int32_t dx, int32_t dy)
{
    if (!points) return;
    // x alone marks the end, and it is tested before it is moved. Coordinates are not cut to five
    // bits here; that happens on packing.
    for (int32_t i = 0; i < kPackedPolygonPoints && points[2 * i] != -1; ++i) {
        points[2 * i] += dx;
        points[2 * i + 1] += dy;
    }
}

// A point moved below 0 ends the list when packed again; one moved beyond 31
// keeps its five low bits.
void OFFSETPACKEDPOLYGON(rw::DRAWINGOBJECT& object, int32_t dx, int32_t dy)
{
    PolylinePoints points;
    const int32_t count = unpackPolygon(objectPolygon(object), points);
    for (int32_t i = 0; i < count; ++i) {
        points[static_cast<size_t>(i)].x += dx;
        points[static_cast<size_t>(i)].y += dy;
    }
    // With dx 3, an x of 30 becomes 33 and is stored as 1. With dx -3, an x of 2 becomes -1, and
    // this point and those after it are dropped.
    storeObjectPolygon(object, packPolygon(points));
}

void GETPACKEDPOLYGONBOUNDS(const rw::DRAWINGOBJECT& object, int32_t& left, int32_t& top, int32_t& right,
                            int32_t& bottom)
{
    PolylinePoints points;
    const int32_t count = unpackPolygon(objectPolygon(object), points);
    if (count == 0) {
        left = top = right = bottom = 0;
        return;
    }
    // Unpacked coordinates lie in 0 to 31, so starting at 31 and 0 lets the first point set all
    // four edges.
    left = top = kLargestCoordinate;
    right = bottom = 0;
    for (int32_t i = 0; i < count; ++i) {
        const PolylinePoint& p = points[static_cast<size_t>(i)];
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
}

char* GETDRAWINGTOOLDESCRIPTION(int32_t objectType)
{
    for (const auto& [type, name] : kToolNames)
        if (type == objectType) return newCallerText(name);
    return newCallerText("");
}
