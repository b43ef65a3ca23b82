/*
 * Gives the wide records of the assignment and group tables and, for each, the field list that
 * ties it to its bytes. One list serves both directions: the codec passed as `c` meets the fields
 * one by one with their offsets, and `W` may be const when the wide record is only read. A field
 * that is added or moved has to change in the struct, the offsets and the list together.
 */
#pragma once
// Records of the assignment and group tables: LADASSIGNMENT (20 packed, 48
// wide) and GROUPMEMBER (16 bytes, one layout everywhere).

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct LADASSIGNMENT {
    int32_t ChildRung;
    int32_t ChildPlane;
    int32_t ChildColumn;
    int32_t ChildClass;
    int32_t Mode;
    int32_t Reserved7;
    int32_t Reserved8;
    int32_t Reserved9;
    int32_t Reserved10;
    int32_t Reserved11;
    float ShownDelay;
    int32_t Reserved16;
};
static_assert(sizeof(LADASSIGNMENT) == 48 && std::is_standard_layout_v<LADASSIGNMENT>);

using LadAssignmentPacked = std::array<uint8_t, 20>;

// The packed bytes have no padding: `ChildColumn` takes bytes 3 and 4, so it is not aligned and
// can't be read through an int16 pointer.
struct LadAssignmentOffset {
    static constexpr size_t ChildRung = 0;   // int16
    static constexpr size_t ChildPlane = 2;  // byte
    static constexpr size_t ChildColumn = 3; // int16
    static constexpr size_t ChildClass = 5;  // byte
    static constexpr size_t Mode = 6;        // byte
    static constexpr size_t Reserved7 = 7;   // 5 bytes, Reserved7..Reserved11
    static constexpr size_t ShownDelay = 12; // float32
    static constexpr size_t Reserved16 = 16; // int32
};

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LADASSIGNMENT>
constexpr void mapFields(C& c, W& w)
{
    using O = LadAssignmentOffset;
    c.i16(O::ChildRung, w.ChildRung);
    c.u8(O::ChildPlane, w.ChildPlane);
    c.i16(O::ChildColumn, w.ChildColumn);
    c.u8(O::ChildClass, w.ChildClass);
    c.u8(O::Mode, w.Mode);
    // Five single bytes at 7..11; the last, 7 + 4 = 11, ends right where `ShownDelay` begins.
    c.u8(O::Reserved7, w.Reserved7);
    c.u8(O::Reserved7 + 1, w.Reserved8);
    c.u8(O::Reserved7 + 2, w.Reserved9);
    c.u8(O::Reserved7 + 3, w.Reserved10);
    c.u8(O::Reserved7 + 4, w.Reserved11);
    c.f32(O::ShownDelay, w.ShownDelay);
    c.i32(O::Reserved16, w.Reserved16);
}
static_assert(kPackedSize<LADASSIGNMENT> == std::tuple_size_v<LadAssignmentPacked>);

struct GROUPMEMBER {
    int32_t MemberClass;
    int32_t MemberRung;
    int32_t MemberPlane;
    int32_t MemberColumn;
};
static_assert(sizeof(GROUPMEMBER) == 16);

// The offsets are those of the struct in memory, so nothing is narrowed.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, GROUPMEMBER>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.MemberClass);
    c.i32(4, w.MemberRung);
    c.i32(8, w.MemberPlane);
    c.i32(12, w.MemberColumn);
}

} // namespace rw
