#pragma once
// Display records: DisplayRecord (9 x int32, 36 bytes) and SymbolSize (4 x
// int32, 16 bytes) live wide in memory and at the boundary; their packed forms
// (nine and four int16) exist only in the diagram file. The crossover options
// are kept packed (8 bytes) and handed out widened to eight 32-bit values.

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct DisplayRecord {
    int32_t CellSizeX;
    int32_t CellSizeY;
    int32_t TotalSizeX;
    int32_t TotalSizeY;
    int32_t LeftMargin;
    int32_t UpperMargin;
    int32_t RightMargin;
    int32_t LowerMargin;
    int32_t OverlapSize;
};
static_assert(sizeof(DisplayRecord) == 36);

using DisplayRecordPacked = std::array<uint8_t, 18>;

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, DisplayRecord>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.CellSizeX);
    c.i16(2, w.CellSizeY);
    c.i16(4, w.TotalSizeX);
    c.i16(6, w.TotalSizeY);
    c.i16(8, w.LeftMargin);
    c.i16(10, w.UpperMargin);
    c.i16(12, w.RightMargin);
    c.i16(14, w.LowerMargin);
    c.i16(16, w.OverlapSize);
}
static_assert(kPackedSize<DisplayRecord> == std::tuple_size_v<DisplayRecordPacked>);

struct SymbolSize {
    int32_t BoxSize;              // side of the square symbol box
    int32_t HorizontalLineLength; // stub left and right of the box
    int32_t VerticalLineLength;   // stub above and below the box
    int32_t CentreOffset;         // box centre line from its top or left edge
};
static_assert(sizeof(SymbolSize) == 16);

using SymbolSizePacked = std::array<uint8_t, 8>;

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, SymbolSize>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.BoxSize);
    c.i16(2, w.HorizontalLineLength);
    c.i16(4, w.VerticalLineLength);
    c.i16(6, w.CentreOffset);
}
static_assert(kPackedSize<SymbolSize> == std::tuple_size_v<SymbolSizePacked>);

// The crossover options as the engine keeps them: byte 0 and 1 the crossover
// box sizes of windows 0 and 1, 2 the variant count, 3 the connection style,
// 4 the no-connection style, 5..7 the style entries of crossover bytes 0..2.
using CrossoverOptions = std::array<uint8_t, 8>;

struct CrossoverOptionsWide {
    int32_t BoxSize0;
    int32_t BoxSize1;
    int32_t VariantCount;
    int32_t ConnectionStyle;
    int32_t NoConnectionStyle;
    int32_t StyleEntry0;
    int32_t StyleEntry1;
    int32_t StyleEntry2;
};
static_assert(sizeof(CrossoverOptionsWide) == 32);

template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, CrossoverOptionsWide>
constexpr void mapFields(C& c, W& w)
{
    c.u8(0, w.BoxSize0);
    c.u8(1, w.BoxSize1);
    c.u8(2, w.VariantCount);
    c.u8(3, w.ConnectionStyle);
    c.u8(4, w.NoConnectionStyle);
    c.u8(5, w.StyleEntry0);
    c.u8(6, w.StyleEntry1);
    c.u8(7, w.StyleEntry2);
}
static_assert(kPackedSize<CrossoverOptionsWide> == std::tuple_size_v<CrossoverOptions>);

// A picture held by the engine: the bitmap, the memory device context it is
// selected into, and the object that context held before (three 32-bit handles).
struct DisplayBitmap {
    int32_t Bitmap;
    int32_t DeviceContext;
    int32_t PreviousObject;
};
static_assert(sizeof(DisplayBitmap) == 12 && std::is_standard_layout_v<DisplayBitmap>);

} // namespace rw
