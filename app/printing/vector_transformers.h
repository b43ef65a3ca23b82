#pragma once
// What belongs to a transformer as a whole in the export's vector drawing
// (its three cells draw as cells): the jumper brackets, the seven terminal
// labels and the short lead lines at its two sides, on the layer "Grid" in
// pen colour 0. The box of the cell the transformer's record names (its
// middle cell) is flipped once (T the upper edge, B the lower, y up; L and R
// its left and right), so every entity is added unflipped.

#include "app/printing/vector_drawing.h"
#include "shared/records/display.h"
#include "shared/records/power.h"

#include <cstdint>

namespace relaywright {

// The box of a transformer's cell, flipped.
struct VdXfmrBox {
    double L = 0;
    double T = 0;
    double R = 0;
    double B = 0;
};

// Every transformer of the diagram: brackets, labels, then the lead lines
// of its first and second side.
void DisplayDrawVDXfmrsProcedure(cad::Document& document, double invertHeight);

// None for jumper kind 0, one bracket for kind 2, two for any other kind;
// on the right (plane 1) or at the bottom (plane 0) when the orientation
// flag is set.
void DrawVDXfmrJumperLines(cad::Document& document, int32_t plane, const VdXfmrBox& box, int32_t jumperKind,
                           int32_t orientation);
// Labels 1 to 7 as stored (4 characters, blanks kept) in Arial 6; labels 2
// and 3 by the transformer's kind and jumper kind, label 6 not for kind 4.
void DrawVDXfmrConnectionLabels(cad::Document& document, const VdXfmrBox& box, const rw::XFMR& transformer);
// Two lines on side 1 (left or top) or 2 (right or bottom).
void DrawVDXfmrLeadLines(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdXfmrBox& box,
                         int32_t side);

} // namespace relaywright
