/*
 * Converts drawing objects between the wide record and its two older layouts. Everything runs
 * through the one field list of DRAWINGOBJECT, cut off by the length of the old array; the
 * converters then settle what the list can't: fields the old bytes lack, the corner shift and the
 * kept `Spare1`.
 */
#include "shared/records/drawing_object.h"

namespace rw {
namespace {

// Must equal the offset of `Spare1` in the DRAWINGOBJECT field list.
constexpr size_t kV11Spare1 = 5;

// The old layouts are prefixes of the packed one: the field list stops where
// their bytes end.
template <size_t N> void widenPrefix(const std::array<uint8_t, N>& old, DRAWINGOBJECT& object)
{
    recordcodec::Widen c{std::span<const uint8_t>(old)};
    mapFields(c, object);
}

template <size_t N> void narrowPrefix(const DRAWINGOBJECT& object, std::array<uint8_t, N>& old)
{
    recordcodec::Narrow c{std::span<uint8_t>(old)};
    mapFields(c, object);
}

void shiftCorners(DRAWINGOBJECT& object, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    object.X1 -= x1;
    object.Y1 -= y1;
    object.X2 -= x2;
    object.Y2 -= y2;
}

} // namespace

void convertV11ToDrawingObject(const DrawingObjectV11& old, DRAWINGOBJECT& object, int32_t shift)
{
    widenPrefix(old, object);
    object.Spare3 = 0;
    object.Spare4 = 0;
    object.Options = 0;
    object.Handle = 0;
    // Shifts after widening, which sets the corners. `shift` is only a switch, its size is not
    // used: X1 = 100 becomes 3 for 1 or 5 alike.
    if (shift != 0) shiftCorners(object, 97, 95, 96, 94);
}

void convertV12ToDrawingObject(const DrawingObjectV12& old, DRAWINGOBJECT& object, int32_t shift)
{
    widenPrefix(old, object);
    object.Options = 0;
    object.Handle = 0;
    if (shift != 0) shiftCorners(object, 95, 95, 95, 95);
}

void convertDrawingObjectToV11(const DRAWINGOBJECT& object, DrawingObjectV11& old) { narrowPrefix(object, old); }

void shortToLongSymbolDrawEditV11(const DrawingObjectV11& old, DRAWINGOBJECT& object)
{
    const int32_t spare1 = object.Spare1;
    widenPrefix(old, object);
    object.Spare1 = spare1;
}

void longToShortSymbolDrawEditV11(const DRAWINGOBJECT& object, DrawingObjectV11& old)
{
    // Narrowing overwrites byte 5, so it is saved first; `old` must therefore hold valid bytes on
    // entry.
    const uint8_t spare1 = old[kV11Spare1];
    narrowPrefix(object, old);
    old[kV11Spare1] = spare1;
}

} // namespace rw
