#pragma once
// The texts of the cells in the export's vector drawing, on the layer
// "Grid": description texts of symbol cells and wire numbers of wire cells
// (wrapped like the engine's screen text, bottom-aligned, centred in plane
// 1), the terminal IDs of the four ID boxes (one line each), the numbers of
// rung-number cells and the cross-references of contact-location cells.
// Boxes are the engine's at zoom 1 of its 100 % entry, flipped with the
// caller's height (0: no flip).

#include "app/printing/vector_drawing.h"

#include <cstdint>
#include <string_view>

namespace relaywright {

// Plane 0, then plane 1; rungs, then columns. The measure box is sized only
// when a cell's box differs from the previous one's.
void DisplayDrawVDDescriptionTextProcedure(cad::Document& document, const VdGridRange& range, double invertHeight);
void DisplayDrawVDWireNumberTextProcedure(cad::Document& document, const VdGridRange& range, double invertHeight);
// Plane 0, then plane 1, each only when its ID box is more than 1 wide and
// high; the first line of each text.
void DisplayDrawVDTerminalIDText(cad::Document& document, const VdGridRange& range, double invertHeight);

// The cell's second real value in its shortest form ("7", "12.5") in
// Arial of the rung-number size, beside the box's left edge or, when the
// numbers are right-justified, its right edge.
void DrawVDRungNumberText(cad::Document& document, const VdCell& cell, double invertHeight);
// The items of the text (six characters each, a first "_" underlines) in
// Arial 8 within the area (the cell box's top-left and the display
// rectangle's width and height, its third and fourth values), wrapping to a
// new line at ascent + 3; the item that does not fit where no line is left
// becomes "..." and ends the text.
void DrawVDContactLocationText(cad::Document& document, const VdCell& cell, const gdi::RECT& area,
                               std::string_view text, double invertHeight);

// A real value in its shortest decimal form, without a leading blank.
std::string VdNumberText(float value);

} // namespace relaywright
