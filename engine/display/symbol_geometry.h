#pragma once
// The rectangles around a cell's symbol box, in diagram pixels at a zoom:
// the stubs of its connecting lines, its description text box, its four
// terminal-ID text boxes, the crossover box of a wire crossing and the test
// spots of its connection points; the tests of these rectangles against the
// visible part of a window; and the box test the cell visibility queries use.
// Everything is derived from the 100 % reference sizes (`referenceSizes`)
// times the zoom, rounded once per coordinate.

#include "engine/display/symbol_box.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/ladder_joints.h"
#include "shared/records/font_options.h"

#include <cstdint>
#include <optional>

namespace rw16 {

// Which end of a cell a connecting line leaves from.
enum class LineSide { LeftOrTop, RightOrBottom };

// The connecting-line stub on one side of the symbol box, `halfThickness`
// (at 100 %) either side of the centre line.
PixelBox lineSegment(float zoom, int32_t plane, LineSide side, const PixelBox& symbol, int32_t halfThickness);

// The description text box of the cell for text layout type 0 (boxes leave
// space between cells) or 1 (boxes extended in all directions). Another
// layout type keeps `box`'s top and bottom and sets its left and right.
PixelBox descriptionBox(float zoom, int32_t layoutType, CellAddress cell, const PixelBox& symbol, PixelBox box);

// Terminal-ID box of type 1..4 (`IdBoxText1`, `IdBoxText2`, `WireIdText1`,
// `WireIdText2`) from the style's text boxes; none for another type or plane.
std::optional<PixelBox> terminalIdBox(float zoom, const rw::FONTOPTIONS& style, int32_t type, int32_t column,
                                      int32_t plane, const PixelBox& symbol);

// The crossover box where the horizontal line of (rung, column) meets the
// vertical line of column + 1, less the scroll offsets.
PixelBox crossoverBox(float zoom, int32_t rung, int32_t column, int32_t hScroll, int32_t vScroll);

// Whether the boxes share a pixel by the drawing services' rectangle rule
// (right and bottom edges left out).
bool boxesIntersect(const PixelBox& a, const PixelBox& b);

// The test spot of each present connection point of the cell into the caller's
// record: a 4-byte head, then six entries of an untouched 16-bit value, x, y.
inline constexpr size_t kTestSpotRecordSize = 4 + 6 * 6;
void writeTestSpots(int32_t first, int32_t second, int32_t originX, int32_t originY, const PackedCell& cell,
                    uint8_t* record, float zoom);

// Installs the box geometry as the cell visibility test (`setCellBoxTest`).
void installCellBoxTest();

PixelBox toPixelBox(const int32_t* rect);
void storePixelBox(const PixelBox& box, int32_t* rect);

} // namespace rw16
