#pragma once
// Records of the diagram symbol table and its draw data: LADSYMBOL (200 packed,
// 236 wide), SYMBOLDRAWINGOBJECT (36 packed, 64 wide), the draw-pointer range
// PTRRANGE, and the class data file's CLASSRECORD and LINECODE (one layout
// each). Also the older 186-byte symbol and 26-byte primitive of earlier files.

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

// ---------------------------------------------------------------------------
// LADSYMBOL. Texts widen 50 -> 56 and 25 -> 32 characters (blank padded); the
// two 40-character texts stay 40; the 64-bit `Stamp` travels as raw bytes.
struct LADSYMBOL {
    char LibraryName[56];
    char SymbolName[32];
    int32_t ClassType;
    int32_t Class;
    int32_t FirstDrawRange;
    char Text1[40];
    char Text2[40];
    uint8_t Stamp[8];
    int32_t Setting1;
    int32_t Setting2;
    int32_t Setting3;
    int32_t Setting4;
    int32_t Setting5;
    int32_t Setting6;
    int32_t Value1;
    int32_t Value2;
    int32_t Value3;
    float AmperageRating;
    float Version;
    int32_t MapValue;
};
static_assert(sizeof(LADSYMBOL) == 236 && std::is_standard_layout_v<LADSYMBOL>);
static_assert(offsetof(LADSYMBOL, ClassType) == 88 && offsetof(LADSYMBOL, Stamp) == 180 &&
              offsetof(LADSYMBOL, Setting1) == 188 && offsetof(LADSYMBOL, MapValue) == 232);

using LadSymbolPacked = std::array<uint8_t, 200>;

struct LadSymbolOffset {
    static constexpr size_t LibraryName = 0;     // text 50
    static constexpr size_t SymbolName = 50;     // text 25
    static constexpr size_t ClassType = 75;      // byte
    static constexpr size_t Class = 76;          // byte
    static constexpr size_t FirstDrawRange = 77; // int16
    static constexpr size_t Text1 = 79;          // text 40
    static constexpr size_t Text2 = 119;         // text 40
    static constexpr size_t Stamp = 159;         // 8 bytes
    static constexpr size_t Setting1 = 167;      // 6 x int16, Setting1..Setting6
    static constexpr size_t Value1 = 179;        // 3 x int32, Value1..Value3
    static constexpr size_t AmperageRating = 191; // float32
    static constexpr size_t Version = 195;       // float32
    static constexpr size_t MapValue = 199;      // byte

    static constexpr size_t LibraryNameLength = 50;
    static constexpr size_t SymbolNameLength = 25;
    static constexpr size_t TextLength = 40;
};

// The symbol properties, one list for LADSYMBOL and SymbolProperties: `base`
// is the packed offset of `Text1` (79 in the symbol, 0 on its own).
template <class C, class W> constexpr void mapSymbolPropertyFields(C& c, W& w, size_t base)
{
    using O = LadSymbolOffset;
    const auto at = [base](size_t symbolOffset) { return base + symbolOffset - O::Text1; };
    c.text(at(O::Text1), O::TextLength, w.Text1);
    c.text(at(O::Text2), O::TextLength, w.Text2);
    c.bytes(at(O::Stamp), w.Stamp);
    c.i16(at(O::Setting1), w.Setting1);
    c.i16(at(O::Setting1 + 2), w.Setting2);
    c.i16(at(O::Setting1 + 4), w.Setting3);
    c.i16(at(O::Setting1 + 6), w.Setting4);
    c.i16(at(O::Setting1 + 8), w.Setting5);
    c.i16(at(O::Setting1 + 10), w.Setting6);
    c.i32(at(O::Value1), w.Value1);
    c.i32(at(O::Value1 + 4), w.Value2);
    c.i32(at(O::Value1 + 8), w.Value3);
    c.f32(at(O::AmperageRating), w.AmperageRating);
    c.f32(at(O::Version), w.Version);
}

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LADSYMBOL>
constexpr void mapFields(C& c, W& w)
{
    using O = LadSymbolOffset;
    c.text(O::LibraryName, O::LibraryNameLength, w.LibraryName);
    c.text(O::SymbolName, O::SymbolNameLength, w.SymbolName);
    c.u8(O::ClassType, w.ClassType);
    c.u8(O::Class, w.Class);
    c.i16(O::FirstDrawRange, w.FirstDrawRange);
    mapSymbolPropertyFields(c, w, O::Text1);
    c.u8(O::MapValue, w.MapValue);
}
static_assert(kPackedSize<LADSYMBOL> == std::tuple_size_v<LadSymbolPacked>);

// The properties block on its own (120 packed bytes, 132 wide): the fields of
// LADSYMBOL from `Text1` to `Version`. Symbol library files store every
// symbol's properties in this packed form.
struct SymbolProperties {
    char Text1[40];
    char Text2[40];
    uint8_t Stamp[8];
    int32_t Setting1;
    int32_t Setting2;
    int32_t Setting3;
    int32_t Setting4;
    int32_t Setting5;
    int32_t Setting6;
    int32_t Value1;
    int32_t Value2;
    int32_t Value3;
    float AmperageRating;
    float Version;
};
static_assert(sizeof(SymbolProperties) == 132 && std::is_standard_layout_v<SymbolProperties>);

using SymbolPropertiesPacked = std::array<uint8_t, 120>;

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SymbolProperties>
constexpr void mapFields(C& c, W& w)
{
    mapSymbolPropertyFields(c, w, 0);
}
static_assert(kPackedSize<SymbolProperties> == std::tuple_size_v<SymbolPropertiesPacked>);

// The 186-byte symbol of older diagram files, converted into a packed symbol:
// its fields move to their current offsets; `Setting6`, `Value3`,
// `AmperageRating` and `Version` become 0.
using LadSymbol100 = std::array<uint8_t, 186>;
void convertLadSymbol100(const LadSymbol100& old, LadSymbolPacked& symbol);

// ---------------------------------------------------------------------------
// SYMBOLDRAWINGOBJECT: one draw primitive; every field widened to 32 bits.
struct SYMBOLDRAWINGOBJECT {
    int32_t Kind;
    int32_t DisplayBits;
    int32_t FlowBits;
    int32_t Reserved3;
    int32_t X1;
    int32_t Y1;
    int32_t X2;
    int32_t Y2;
    int32_t X3;
    int32_t Y3;
    int32_t X4;
    int32_t Y4;
    int32_t PenColour;
    int32_t FillColour;
    int32_t Extra1;
    int32_t Extra2;
};
static_assert(sizeof(SYMBOLDRAWINGOBJECT) == 64 && std::is_standard_layout_v<SYMBOLDRAWINGOBJECT>);

using SymbolDrawingObjectPacked = std::array<uint8_t, 36>;

struct SymbolDrawingObjectOffset {
    static constexpr size_t Kind = 0;        // byte
    static constexpr size_t DisplayBits = 1; // byte
    static constexpr size_t FlowBits = 2;    // byte
    static constexpr size_t Reserved3 = 3;   // byte
    static constexpr size_t X1 = 4;          // 8 x int16: X1, Y1, X2, Y2, X3, Y3, X4, Y4
    static constexpr size_t PenColour = 20;  // int32
    static constexpr size_t FillColour = 24; // int32
    static constexpr size_t Extra1 = 28;     // int32
    static constexpr size_t Extra2 = 32;     // int32
};

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SYMBOLDRAWINGOBJECT>
constexpr void mapFields(C& c, W& w)
{
    using O = SymbolDrawingObjectOffset;
    c.u8(O::Kind, w.Kind);
    c.u8(O::DisplayBits, w.DisplayBits);
    c.u8(O::FlowBits, w.FlowBits);
    c.u8(O::Reserved3, w.Reserved3);
    c.i16(O::X1, w.X1);
    c.i16(O::X1 + 2, w.Y1);
    c.i16(O::X1 + 4, w.X2);
    c.i16(O::X1 + 6, w.Y2);
    c.i16(O::X1 + 8, w.X3);
    c.i16(O::X1 + 10, w.Y3);
    c.i16(O::X1 + 12, w.X4);
    c.i16(O::X1 + 14, w.Y4);
    c.i32(O::PenColour, w.PenColour);
    c.i32(O::FillColour, w.FillColour);
    c.i32(O::Extra1, w.Extra1);
    c.i32(O::Extra2, w.Extra2);
}
static_assert(kPackedSize<SYMBOLDRAWINGOBJECT> == std::tuple_size_v<SymbolDrawingObjectPacked>);

// The 26-byte primitive of older files (two bytes, eight int16, two int32),
// converted into a packed primitive: `Reserved3`, `Extra1` and `Extra2` become
// 0; `FlowBits` is not touched.
using SymbolDrawingObjectV12 = std::array<uint8_t, 26>;
void convertV12ToSymbolDrawingObject(const SymbolDrawingObjectV12& old, SymbolDrawingObjectPacked& primitive);

// ---------------------------------------------------------------------------
// PTRRANGE: first and last index, the same 4 bytes everywhere; empty is (0, -1).
struct PTRRANGE {
    int16_t First;
    int16_t Last;
};
static_assert(sizeof(PTRRANGE) == 4);

inline constexpr PTRRANGE kEmptyRange{0, -1};
// `count` items from `first`, or the empty range when there are none.
constexpr PTRRANGE rangeOf(int32_t first, int32_t count)
{
    return count > 0 ? PTRRANGE{static_cast<int16_t>(first), static_cast<int16_t>(first + count - 1)} : kEmptyRange;
}
// Empty is any range whose last lies below its first: (0, -1) as the files
// store it, or (n, n - 1) as some older copies wrote it.
constexpr bool isEmptyRange(const PTRRANGE& range) { return range.Last < range.First; }

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, PTRRANGE>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.First);
    c.i16(2, w.Last);
}

// ---------------------------------------------------------------------------
// CLASSRECORD: one symbol class, 68 bytes in the class data file, in memory and
// across the boundary. `MenuBits` is a 64-bit set kept as its little-endian
// bytes (it does not sit on an 8-byte boundary).
struct CLASSRECORD {
    int32_t ClassType;
    char ClassName[40];
    int32_t MaxFrames;
    int32_t MapValue;
    int32_t LineCodeNumber;
    int32_t TextBoxUsage;
    uint8_t MenuBits[8];
};
static_assert(sizeof(CLASSRECORD) == 68 && offsetof(CLASSRECORD, MenuBits) == 60);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, CLASSRECORD>
constexpr void mapFields(C& c, W& w)
{
    c.i32(0, w.ClassType);
    c.text(4, 40, w.ClassName);
    c.i32(44, w.MaxFrames);
    c.i32(48, w.MapValue);
    c.i32(52, w.LineCodeNumber);
    c.i32(56, w.TextBoxUsage);
    c.bytes(60, w.MenuBits);
}

// LINECODE: one 32-bit entry per line end 1..6 (Entries[0] is line end 1).
struct LINECODE {
    int32_t Entries[6];
};
static_assert(sizeof(LINECODE) == 24);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, LINECODE>
constexpr void mapFields(C& c, W& w)
{
    for (size_t i = 0; i < 6; ++i) c.i32(4 * i, w.Entries[i]);
}

} // namespace rw
