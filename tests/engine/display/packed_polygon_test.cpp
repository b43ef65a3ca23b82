/*
 * Checks how up to ten small points are packed into eight 16-bit words, and the bounds, offsets
 * and tool names of drawing objects. The helpers form a round trip: a point list is closed with -1
 * entries, packed into words, then unpacked again with the point count as the result. The same
 * words can be stored in a drawing object, so the object functions are checked through the packed
 * form as well.
 */
#include "engine/display/packed_polygon.h"
#include "engine/rw16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using Points = std::array<int32_t, 20>;

// Takes at most ten pairs. The entries after the last pair stay -1, which ends the list for
// packing.
Points pointList(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    Points list;
    list.fill(-1);
    size_t i = 0;
    for (const auto& [x, y] : points) {
        list[i++] = x;
        list[i++] = y;
    }
    return list;
}

std::array<int32_t, 8> pack(const Points& points)
{
    std::array<int32_t, 8> v{};
    FILLPOLYLINEINTEGERSFROMPOINTARRAY(points.data(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    return v;
}

int32_t unpack(const std::array<int32_t, 8>& v, Points& points)
{
    return FILLPOLYLINEPOINTARRAYFROMINTEGERS(points.data(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

rw::DRAWINGOBJECT polylineObject(const Points& points)
{
    rw::DRAWINGOBJECT object{};
    object.ObjectType = 11;
    rw16::storeObjectPolygon(object, pack(points));
    return object;
}

TEST(PackedPolygon, PackAndUnpack)
{
    const std::array<int32_t, 8> packed = pack(pointList({{0, 0}, {31, 31}}));
    // A point takes 11 bits: a presence bit, then five bits for each coordinate. (0, 0) sets just
    // bit 0; (31, 31) sets its presence bit 11 and bits 12..21, which gives 0xF801 in word 0 and
    // 0x003F in word 1.
    EXPECT_EQ(packed[0], -2047); // 0xF801 sign-extended
    EXPECT_EQ(static_cast<uint16_t>(packed[0]), 0xF801);
    EXPECT_EQ(packed[1], 0x003F);
    for (size_t i = 2; i < 8; ++i) EXPECT_EQ(packed[i], 0);
    Points back;
    EXPECT_EQ(unpack(packed, back), 2);
    EXPECT_EQ(back, pointList({{0, 0}, {31, 31}}));

    EXPECT_EQ(unpack({}, back), 0);
    EXPECT_EQ(back, pointList({}));

    // Packing stops at the first (-1, -1), so (5, 6) is dropped. Five bits of a coordinate
    // survive: 40 & 31 = 8.
    EXPECT_EQ(pack(pointList({{3, 4}, {-1, -1}, {5, 6}})), pack(pointList({{3, 4}})));
    unpack(pack(pointList({{40, 2}})), back);
    EXPECT_EQ(back, pointList({{8, 2}}));

    // Ten points use bits 0..109; bits 110..127 stay clear.
    Points ten = pointList({});
    for (int i = 0; i < 10; ++i) ten[2 * i] = ten[2 * i + 1] = 31;
    const std::array<int32_t, 8> full = pack(ten);
    EXPECT_EQ(full[6] & 0xC000, 0);
    EXPECT_EQ(full[7], 0);
    EXPECT_EQ(unpack(full, back), 10);
}

TEST(PackedPolygon, PackingEveryEntry)
{
    const Points list = pointList({{1, 2}});
    std::array<int16_t, 8> values{};
    // This variant does not stop at (-1, -1): the nine unused entries get a presence bit too,
    // hence the count of 10.
    FILLPOLYLINEINTEGERARRAYFROMPOINTARRAY(list.data(), values.data());
    Points back;
    EXPECT_EQ(unpack({values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]}, back),
              10);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[2], 31); // (-1, -1) stored as (31, 31)
    EXPECT_EQ(back[19], 31);
}

TEST(PackedPolygon, OffsetsAndBounds)
{
    Points list = pointList({{1, 2}, {3, 4}});
    OFFSETPOLYLINEPOINTARRAY(list.data(), 2, -1);
    EXPECT_EQ(list, pointList({{3, 1}, {5, 3}}));

    rw::DRAWINGOBJECT object = polylineObject(pointList({{5, 20}, {12, 3}}));
    int32_t l = 0, t = 0, r = 0, b = 0;
    GETPACKEDPOLYGONBOUNDS(object, l, t, r, b);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{5, 3, 12, 20}));

    OFFSETPACKEDPOLYGON(object, 1, 1);
    GETPACKEDPOLYGONBOUNDS(object, l, t, r, b);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{6, 4, 13, 21}));

    OFFSETPACKEDPOLYGON(object, 0, -4); // (6, 17), (13, 0)
    OFFSETPACKEDPOLYGON(object, 0, -1); // the second point goes below 0 and is lost
    Points back;
    EXPECT_EQ(unpack(rw16::objectPolygon(object), back), 1);
    EXPECT_EQ(back, pointList({{6, 16}}));

    rw::DRAWINGOBJECT empty{};
    // The four values still hold 6, 4, 13 and 21 here, so the zeros show that an object without
    // points overwrites them.
    GETPACKEDPOLYGONBOUNDS(empty, l, t, r, b);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{0, 0, 0, 0}));
}

TEST(PackedPolygon, DrawingToolNames)
{
    const std::pair<int32_t, std::string> cases[] = {
        {2, "Line"}, {9, "Filled Rounded Rectangle"}, {20, "Filled Rounded Box"}, {7, ""}, {11, ""}, {13, ""},
        {21, ""}};
    for (const auto& [type, name] : cases) {
        char* text = GETDRAWINGTOOLDESCRIPTION(type);
        // A type without a name gives an empty string, not null, and the caller frees the result
        // in either case.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), name) << type;
        RW16_FREESTRING(text);
    }
}

} // namespace
