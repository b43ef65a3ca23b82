#pragma once
// DRAWINGOBJECT, one drawing-layer object: 22 signed 32-bit fields (88 bytes),
// the same in memory, at the boundary and in current files. Its narrowed forms:
// the 52-byte packed form, and the two older layouts that are a prefix of it,
// V11 (36 bytes, fields 1..18) and V12 (44 bytes, fields 1..20).

#include "shared/records/record_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

struct DRAWINGOBJECT {
    int32_t Flags;
    int32_t GroupNumber;
    int32_t Status;
    int32_t Spare1;
    int32_t ObjectType;
    int32_t Spare2;
    int32_t X1;
    int32_t Y1;
    int32_t X2;
    int32_t Y2;
    int32_t Param1;
    int32_t Param2;
    int32_t Param3;
    int32_t Param4;
    int32_t LineStyle;
    int32_t LineWidth;
    int32_t ForeColor;
    int32_t FillColor;
    int32_t Spare3;
    int32_t Spare4;
    int32_t Options;
    int32_t Handle;
};
static_assert(sizeof(DRAWINGOBJECT) == 88 && std::is_standard_layout_v<DRAWINGOBJECT>);
static_assert(offsetof(DRAWINGOBJECT, X1) == 24 && offsetof(DRAWINGOBJECT, Handle) == 84);

// The cell anchors of one diagram drawing object (80 bytes, stored after the
// object in the diagram file). Four anchors: index 0 belongs to (X1, Y1),
// index 1 to (X2, Y2), indexes 2 and 3 are not used. Offsets are pixels at 100 %
// from the left and top edge of the anchor cell; a rung or column of 0 means
// the anchor is not set.
struct DrawingObjectGridReference {
    int32_t Rung[4];
    int32_t Column[4];
    int32_t Plane[4];
    int32_t XOffset[4];
    int32_t YOffset[4];
};
static_assert(sizeof(DrawingObjectGridReference) == 80 && std::is_standard_layout_v<DrawingObjectGridReference>);
static_assert(offsetof(DrawingObjectGridReference, Plane) == 32 && offsetof(DrawingObjectGridReference, YOffset) == 64);

// The grid reference has one layout (five arrays of four int32), listed for
// the wide byte image the diagram file stores.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, DrawingObjectGridReference>
constexpr void mapFields(C& c, W& w)
{
    for (size_t i = 0; i < 4; ++i) c.i32(4 * i, w.Rung[i]);
    for (size_t i = 0; i < 4; ++i) c.i32(16 + 4 * i, w.Column[i]);
    for (size_t i = 0; i < 4; ++i) c.i32(32 + 4 * i, w.Plane[i]);
    for (size_t i = 0; i < 4; ++i) c.i32(48 + 4 * i, w.XOffset[i]);
    for (size_t i = 0; i < 4; ++i) c.i32(64 + 4 * i, w.YOffset[i]);
}

using DrawingObjectPacked = std::array<uint8_t, 52>;
using DrawingObjectV12 = std::array<uint8_t, 44>;
using DrawingObjectV11 = std::array<uint8_t, 36>;

// Fields 1, 2 and 7..16 are int16, 3..6 bytes, 17..22 int32.
template <class C, class W>
    requires std::is_same_v<std::remove_const_t<W>, DRAWINGOBJECT>
constexpr void mapFields(C& c, W& w)
{
    c.i16(0, w.Flags);
    c.i16(2, w.GroupNumber);
    c.u8(4, w.Status);
    c.u8(5, w.Spare1);
    c.u8(6, w.ObjectType);
    c.u8(7, w.Spare2);
    c.i16(8, w.X1);
    c.i16(10, w.Y1);
    c.i16(12, w.X2);
    c.i16(14, w.Y2);
    c.i16(16, w.Param1);
    c.i16(18, w.Param2);
    c.i16(20, w.Param3);
    c.i16(22, w.Param4);
    c.i16(24, w.LineStyle);
    c.i16(26, w.LineWidth);
    c.i32(28, w.ForeColor);
    c.i32(32, w.FillColor);
    c.i32(36, w.Spare3);
    c.i32(40, w.Spare4);
    c.i32(44, w.Options);
    c.i32(48, w.Handle);
}
static_assert(kPackedSize<DRAWINGOBJECT> == std::tuple_size_v<DrawingObjectPacked>);

// Widens a V11 object: fields 1..18, then `Spare3`, `Spare4`, `Options` and
// `Handle` become 0. A non-zero shift moves the corners of objects of old
// diagram files onto the current grid: X1 - 97, Y1 - 95, X2 - 96, Y2 - 94.
void convertV11ToDrawingObject(const DrawingObjectV11& old, DRAWINGOBJECT& object, int32_t shift);
// Widens a V12 object: fields 1..20, then `Options` and `Handle` become 0. A
// non-zero shift takes 95 from each of X1, Y1, X2, Y2.
void convertV12ToDrawingObject(const DrawingObjectV12& old, DRAWINGOBJECT& object, int32_t shift);
// Narrows fields 1..18 into a V11 object; fields 19..22 are dropped.
void convertDrawingObjectToV11(const DRAWINGOBJECT& object, DrawingObjectV11& old);
// As the two V11 converters above without field 4 (`Spare1`, V11 byte 5),
// without clearing fields 19..22 and without a shift: what the target held
// there stays.
void shortToLongSymbolDrawEditV11(const DrawingObjectV11& old, DRAWINGOBJECT& object);
void longToShortSymbolDrawEditV11(const DRAWINGOBJECT& object, DrawingObjectV11& old);

} // namespace rw
