#pragma once
// Symbols in the export's vector drawing: each distinct picture (symbol,
// frame, plane, orientation) becomes one block of the document, built from
// the draw primitives of that frame the first time a cell shows it; every
// cell that shows it gets an insert of the block on the layer "Grid".
//
// A block holds its picture relative to its base point, the flipped top-left
// corner of the cell box: a primitive point (px, py) of the symbol's 31 x 31
// grid (y down) lies at (px, 31 - py) in the block, and the insert stands at
// (x, Y - 31) for the cell box's left x and flipped top Y, so the point lands
// at (x + px, Y - py), where the engine draws it.
//
// The picture turns as the engine turns it (about the centre of the grid):
// plane 0 a quarter clockwise; then orientation 1 a half turn, 4 mirrored top
// to bottom, 8 mirrored left to right (any other code as drawn). Primitives
// with usage bit 3 keep their place and direction; texts move with the turn
// but stay upright and readable; primitives with usage bit 2 (not printed)
// are left out.

#include "app/printing/vector_adders.h"
#include "app/printing/vector_drawing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace relaywright {

// The block of a picture: Trim(name) + "_" + frame + "_" + plane + "_" +
// orientation, and, when the symbol's library description is not blank,
// the character of code 4 and the trimmed description (a symbol is known by
// library and name, so same-named symbols of two libraries keep their own
// pictures); every ".", "/" and "\" becomes the character of code 1, 2 or 3.
// A symbol with a blank name (older diagrams and files made elsewhere keep
// none) is known by its entry `symbolIndex` of the symbol table instead: the
// character of code 5 and the index take the name's place, so no typed name
// meets it and two nameless symbols never share a picture.
std::string VdSymbolBlockName(const rw::LADSYMBOL& symbol, int32_t symbolIndex, int32_t frame, int32_t plane,
                              int32_t orientation);

// The symbol of entry `symbolIndex` of the table in a cell whose box has its
// left at x and its top at y (engine units, y down), flipped with the
// drawing's height. An error on the way ends it quietly: the cell gets no
// insert (a block already made stays).
void DrawVDSymbol(VectorDrawing& drawing, const rw::LADSYMBOL& symbol, int32_t symbolIndex, int32_t x, int32_t y,
                  int32_t plane, int32_t frame, int32_t orientation);

// One primitive into `block` (none: nothing) with its points moved by (x, Y)
// after y is flipped with `flip` (arcs' end points too; polygon points are
// packed in the grid and become (x + px, Y + flip - py)). Layer "Grid", the
// primitive's own pen colour, pen width 0; its tag is its usage bits. The
// entity made, or nullptr (a blank text, a polygon of fewer than two
// points, a point, polyline or unknown kind).
cad::Entity* AddVDSymbolDrawObject(cad::Document& document, const rw::SYMBOLDRAWINGOBJECT& primitive, double x,
                                   double Y, double flip, std::optional<uint32_t> block);

// The angle (radians, 0 .. 2 pi, counter-clockwise, y up) of the line from
// the start point to the end point; 0 for two equal points.
double GetAngleFromPoints(double startX, double startY, double endX, double endY);

} // namespace relaywright
