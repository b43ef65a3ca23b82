#pragma once
// FONTOPTIONS, a text style: 92 bytes (23 x 32-bit), the same in memory, at the
// boundary and in current diagram files. Older files hold a 48-byte packed form
// with 16-bit fields (the size stays a 32-bit float).

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct FONTOPTIONS {
    int32_t FontIndex;
    float FontSize;
    int32_t TextColour;
    int32_t StyleBits;
    int32_t BoxLeft0;
    int32_t BoxLeft1;
    int32_t BoxLeft2;
    int32_t BoxLeft3;
    int32_t BoxTop0;
    int32_t BoxTop1;
    int32_t BoxTop2;
    int32_t BoxTop3;
    int32_t BoxWidth0;
    int32_t BoxWidth1;
    int32_t BoxWidth2;
    int32_t BoxWidth3;
    int32_t BoxHeight0;
    int32_t BoxHeight1;
    int32_t BoxHeight2;
    int32_t BoxHeight3;
    int32_t Reserved20;
    int32_t Reserved21;
    int32_t LineHeight;
};
static_assert(sizeof(FONTOPTIONS) == 92 && std::is_standard_layout_v<FONTOPTIONS>);
static_assert(offsetof(FONTOPTIONS, BoxLeft0) == 16 && offsetof(FONTOPTIONS, LineHeight) == 88);

using FontOptionsPacked = std::array<uint8_t, 48>;

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, FONTOPTIONS>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.FontIndex);
    c.f32(2, w.FontSize);
    c.i16(6, w.TextColour);
    c.i16(8, w.StyleBits);
    c.i16(10, w.BoxLeft0);
    c.i16(12, w.BoxLeft1);
    c.i16(14, w.BoxLeft2);
    c.i16(16, w.BoxLeft3);
    c.i16(18, w.BoxTop0);
    c.i16(20, w.BoxTop1);
    c.i16(22, w.BoxTop2);
    c.i16(24, w.BoxTop3);
    c.i16(26, w.BoxWidth0);
    c.i16(28, w.BoxWidth1);
    c.i16(30, w.BoxWidth2);
    c.i16(32, w.BoxWidth3);
    c.i16(34, w.BoxHeight0);
    c.i16(36, w.BoxHeight1);
    c.i16(38, w.BoxHeight2);
    c.i16(40, w.BoxHeight3);
    c.i16(42, w.Reserved20);
    c.i16(44, w.Reserved21);
    c.i16(46, w.LineHeight);
}
static_assert(kPackedSize<FONTOPTIONS> == std::tuple_size_v<FontOptionsPacked>);

} // namespace rw
