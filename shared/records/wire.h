#pragma once
// Wire records, one layout each: the wire style entry (84 bytes; the engine
// reads only its colour) and WIRENUMBERLABELCOUNT (48 bytes).

#include "shared/records/record_codec.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct WireStyleEntry {
    char Name[32];
    int32_t Value1;
    char Text1[16];
    char Text2[16];
    char Text3[8];
    int32_t WireColour;
    int32_t Value2;
};
static_assert(sizeof(WireStyleEntry) == 84 && offsetof(WireStyleEntry, WireColour) == 76);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, WireStyleEntry>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 32, w.Name);
    c.i32(32, w.Value1);
    c.text(36, 16, w.Text1);
    c.text(52, 16, w.Text2);
    c.text(68, 8, w.Text3);
    c.i32(76, w.WireColour);
    c.i32(80, w.Value2);
}

struct WIRENUMBERLABELCOUNT {
    char LabelName[40];
    int32_t UsedCount;
    int32_t CustomFlag;
};
static_assert(sizeof(WIRENUMBERLABELCOUNT) == 48);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, WIRENUMBERLABELCOUNT>
constexpr void mapFields(C& c, W& w)
{
    c.text(0, 40, w.LabelName);
    c.i32(40, w.UsedCount);
    c.i32(44, w.CustomFlag);
}

} // namespace rw
