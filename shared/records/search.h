#pragma once
// Records of the diagram search and the cell information queries, one layout
// each: SEARCHHIT (12 bytes: rung, plane, column of a matching cell, or -1, 0
// and the index of a matching text-box drawing object) and CELLINFOPAIR (8
// bytes: kind and value).

#include "shared/records/record_codec.h"

#include <cstdint>
#include <type_traits>

namespace rw {

struct SEARCHHIT {
    int32_t Rung;
    int32_t Plane;
    int32_t Column;
    bool operator==(const SEARCHHIT&) const = default;
};
static_assert(sizeof(SEARCHHIT) == 12);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SEARCHHIT>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.Rung);
    c.i32(4, w.Plane);
    c.i32(8, w.Column);
}

struct CELLINFOPAIR {
    int32_t Kind;
    int32_t Value;
    bool operator==(const CELLINFOPAIR&) const = default;
};
static_assert(sizeof(CELLINFOPAIR) == 8);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, CELLINFOPAIR>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.Kind);
    c.i32(4, w.Value);
}

} // namespace rw
