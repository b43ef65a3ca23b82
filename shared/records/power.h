/*
 * Gives each of three tables a wide struct, a packed byte array and one field list that converts
 * between them in both directions. A codec is passed to the list and is called once per field; its
 * type decides whether bytes are read, written or only counted. Narrowing keeps the low 8 or 16
 * bits without a range check, so callers must keep values within the packed widths. The asserts
 * after each list tie its packed extent to the array size.
 */
#pragma once
// Records of the power-point, transformer and common-point tables.
// POWERPOINT: 76 bytes, the same in memory, at the boundary and in current
// diagram files; the 19-byte packed form exists only in older files.
// XFMR: 24 packed, 60 wide (the seven 2-character labels become 4-character
// blank-padded fields). COMMONPOINT: 5 packed, 12 wide.

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

// ---------------------------------------------------------------------------
struct POWERPOINT {
    int32_t PowerType;
    int32_t SetNumber;
    int32_t TerminalNumber;
    int32_t PointCount;
    int32_t RecordIndex;
    int32_t DisplayId;
    int32_t XfmrNumber;
    int32_t Active;
    int32_t FlowColour;
    int32_t Rung;
    int32_t Plane;
    int32_t Column;
    int32_t MapX;
    int32_t MapY;
    // Has no place in the packed form: widening sets it to 120, while the wide codecs store and
    // load its real value.
    float Reserved14;
    int32_t Reserved15;
    int32_t Reserved16;
    int32_t Reserved17;
    int32_t Reserved18;
};
static_assert(sizeof(POWERPOINT) == 76 && std::is_standard_layout_v<POWERPOINT>);
static_assert(offsetof(POWERPOINT, Reserved14) == 56 && offsetof(POWERPOINT, Reserved18) == 72);

// The 19-byte power point of older diagram files.
using PowerPointPacked = std::array<uint8_t, 19>;

// Widening an old power point sets the five fields it lacks.
inline constexpr float kOldPowerPointReserved14 = 120.0f;

// The packed offsets live only here, as there is no offset struct for this record. They must stay
// gapless: ten fields fill bytes 0..9 and so on up to MapY at 17..18.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, POWERPOINT>
constexpr void mapFields(C& c, W& w)
{
    // Byte fields widen to 0..255, so a negative value does not survive a trip through the packed
    // form: -1 returns as 255.
    c.u8(0, w.PowerType);
    c.i16(1, w.SetNumber);
    c.u8(3, w.TerminalNumber);
    c.u8(4, w.PointCount);
    c.u8(5, w.RecordIndex);
    c.u8(6, w.DisplayId);
    c.u8(7, w.XfmrNumber);
    c.u8(8, w.Active);
    c.u8(9, w.FlowColour);
    c.i16(10, w.Rung);
    c.u8(12, w.Plane);
    c.i16(13, w.Column);
    c.i16(15, w.MapX);
    c.i16(17, w.MapY);
    // These five take no packed bytes but must stay listed, since encodeWide and decodeWide
    // require the list to cover all 76 bytes: 14 x 4 from above plus 5 x 4 here.
    c.fixed(w.Reserved14, kOldPowerPointReserved14);
    c.fixed(w.Reserved15, 0);
    c.fixed(w.Reserved16, 0);
    c.fixed(w.Reserved17, 0);
    c.fixed(w.Reserved18, 0);
}
static_assert(kPackedSize<POWERPOINT> == std::tuple_size_v<PowerPointPacked>);

// ---------------------------------------------------------------------------
struct XFMR {
    int32_t Rung;
    int32_t Plane;
    int32_t Column;
    int32_t Kind;
    int32_t WindingType;
    int32_t Orientation;
    int32_t InService;
    int32_t FirstPowerPoint;
    // Each label holds two characters and two blanks after widening, so "H1" becomes "H1" plus two
    // spaces. There is no terminating zero to rely on, and narrowing keeps only the first two
    // characters.
    char Label1[4];
    char Label2[4];
    char Label3[4];
    char Label4[4];
    char Label5[4];
    char Label6[4];
    char Label7[4];
};
static_assert(sizeof(XFMR) == 60 && std::is_standard_layout_v<XFMR>);
static_assert(offsetof(XFMR, Label1) == 32 && offsetof(XFMR, Label7) == 56);

using XfmrPacked = std::array<uint8_t, 24>;

struct XfmrOffset {
    static constexpr size_t Rung = 0;            // int16
    static constexpr size_t Plane = 2;           // byte
    static constexpr size_t Column = 3;          // int16
    static constexpr size_t Kind = 5;            // byte
    static constexpr size_t WindingType = 6;     // byte
    static constexpr size_t Orientation = 7;     // byte
    static constexpr size_t InService = 8;       // byte
    static constexpr size_t FirstPowerPoint = 9; // byte
    static constexpr size_t Label1 = 10;         // 7 x text 2, Label1..Label7
    static constexpr size_t LabelLength = 2;
};

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, XFMR>
constexpr void mapFields(C& c, W& w)
{
    using O = XfmrOffset;
    c.i16(O::Rung, w.Rung);
    c.u8(O::Plane, w.Plane);
    c.i16(O::Column, w.Column);
    c.u8(O::Kind, w.Kind);
    c.u8(O::WindingType, w.WindingType);
    c.u8(O::Orientation, w.Orientation);
    c.u8(O::InService, w.InService);
    // One byte in the packed form, so an index above 255 wraps: 256 is stored as 0.
    c.u8(O::FirstPowerPoint, w.FirstPowerPoint);
    c.text(O::Label1, O::LabelLength, w.Label1);
    // Labels sit two bytes apart from offset 10, which puts Label7 at 22..23, the end of the 24
    // bytes.
    c.text(O::Label1 + 2, O::LabelLength, w.Label2);
    c.text(O::Label1 + 4, O::LabelLength, w.Label3);
    c.text(O::Label1 + 6, O::LabelLength, w.Label4);
    c.text(O::Label1 + 8, O::LabelLength, w.Label5);
    c.text(O::Label1 + 10, O::LabelLength, w.Label6);
    c.text(O::Label1 + 12, O::LabelLength, w.Label7);
}
static_assert(kPackedSize<XFMR> == std::tuple_size_v<XfmrPacked>);

// ---------------------------------------------------------------------------
struct COMMONPOINT {
    int32_t Rung;
    int32_t Plane;
    int32_t Column;
};
static_assert(sizeof(COMMONPOINT) == 12);

using CommonPointPacked = std::array<uint8_t, 5>;

struct CommonPointOffset {
    static constexpr size_t Rung = 0;   // int16
    static constexpr size_t Plane = 2;  // byte
    static constexpr size_t Column = 3; // int16
};

// Rung and Column are sign-extended from 16 bits, Plane is not: bytes FF FF 01 02 00 widen to -1,
// 1, 2.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, COMMONPOINT>
constexpr void mapFields(C& c, W& w)
{
    using O = CommonPointOffset;
    c.i16(O::Rung, w.Rung);
    c.u8(O::Plane, w.Plane);
    c.i16(O::Column, w.Column);
}
// 2 + 1 + 2 bytes; a gap or overlap would make the extent 0 and fail here.
static_assert(kPackedSize<COMMONPOINT> == std::tuple_size_v<CommonPointPacked>);

} // namespace rw
