#pragma once
// The ladder cells in the export's vector drawing: the connecting-line stubs
// of every cell in their wire colours and dash state, the extra corner
// stubs, the lines through power-point and wire cells, then what the cell
// holds (its symbol, rung number or contact locations, drawn by the build's
// parts); and a second pass with the junction dots and crossover hops. All
// on the layer "Grid", from the engine's geometry at zoom 1 of display
// entry 2 (y down until an adder flips it).

#include "app/printing/vector_drawing.h"
#include "shared/records/display.h"

#include <array>
#include <cstdint>
#include <optional>

namespace relaywright {

// Bits of a cell's line byte (LTLine, RBLine): the line is there, it is short.
inline constexpr int32_t kPresentBit = 0;
inline constexpr int32_t kShortBit = 3;

using VdBox = std::array<int32_t, 4>; // left, top, right, bottom

// Rungs, columns and in each cell plane 0 before plane 1.
void DisplayDrawVDCellsProcedure(VectorDrawing& drawing, const VectorBuildParts& parts, const VdGridRange& range,
                                 double invertHeight);

// One stub each (left or top, right or bottom): nothing when bit 0 of the
// line word is clear; shortened by the connection offset when bit 3 is set
// and by 4 more next to a hop in its own direction (crossover style 2 for
// plane 1, 3 for plane 0).
void DrawVDLTConnectingLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                            int32_t lineWord, int32_t crossoverStyle, bool dashed, int32_t colour,
                            double invertHeight);
void DrawVDRBConnectingLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                            int32_t lineWord, int32_t crossoverStyle, bool dashed, int32_t colour,
                            double invertHeight);
// The four corner stubs of the extra-line word (bit pairs present/short),
// `shortening` units longer.
void DrawVDExtraLines(cad::Document& document, const rw::SymbolSize& size, int32_t extraLineWord, int32_t plane,
                      const VdBox& box, int32_t colour, int32_t shortening, double invertHeight,
                      std::optional<uint32_t> block);
// The line through the box of a power-point or wire cell.
void DrawVDPLine(cad::Document& document, const rw::SymbolSize& size, int32_t plane, const VdBox& box,
                 int32_t colour, bool dashed, double invertHeight, std::optional<uint32_t> block);

// Junction dots and crossover hops; the diagram's last rung and last column
// have none.
void DisplayDrawVDXoversProcedure(cad::Document& document, const VdGridRange& range, double invertHeight);

} // namespace relaywright
