#pragma once
// Placing a symbol's draw primitives into a cell: the points of a primitive,
// stored in the 0..size-1 square of an unrotated plane-1 symbol, are turned or
// mirrored for the cell's plane and rotation bits, then scaled by the zoom and
// moved to the origin (the symbol box's top-left corner). Also the four
// characters a text primitive packs into a 32-bit value.

#include "shared/records/symbol.h"

#include <cstdint>
#include <string>

namespace rw16 {

struct SymbolPlacement {
    int32_t plane = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t rotation = 0;     // the cell's `Rotated` byte
    bool keepUpright = false; // the primitive's do-not-rotate flag
    int32_t size = 31;        // side of the symbol square
    double zoom = 1.0;
};

// Bits of the `Rotated` byte.
inline constexpr int32_t kRotateTurnBack = 0x01; // plane 0: the other quarter turn; plane 1: a half turn
inline constexpr int32_t kRotateAsStored = 0x02;
inline constexpr int32_t kRotateMirrorY = 0x04;
inline constexpr int32_t kRotateMirrorX = 0x08;

// Primitive kinds whose points 3 and 4 are the start and end of an arc.
inline constexpr int32_t kArcPrimitive = 7;
inline constexpr int32_t kChordPrimitive = 21;

// Points 1 and 2 (and 3 and 4 of arcs and chords) placed; every other field,
// a text's point size included, is copied as stored.
rw::SymbolDrawingObjectPacked placePrimitive(const SymbolPlacement& placement,
                                             const rw::SymbolDrawingObjectPacked& primitive);

// Points 0..lastIndex (pairs of int32) placed in place; a point with a
// negative coordinate ends the list.
void placePolygon(const SymbolPlacement& placement, int32_t* points, int32_t lastIndex);

// The characters of a packed text, lowest byte first, up to the first zero.
std::string unpackSymbolText(int32_t code);

} // namespace rw16
