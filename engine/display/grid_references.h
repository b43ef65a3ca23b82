#pragma once
// Grid references: the cell anchors that make the diagram's drawing objects
// (set 0) follow their cells. An anchor is a cell and the offset of a point
// from the top-left corner of the cell's symbol box, in pixels at 100 %.
// Anchor 0 of a reference belongs to (X1, Y1), anchor 1 to (X2, Y2).

#include "engine/model/ladder_joints.h"
#include "shared/records/drawing_object.h"

#include <cstdint>
#include <optional>

namespace rw16 {

struct GridAnchor {
    CellAddress cell;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
};

// The offsets of a window point from the cell's box at the display entry's
// zoom (the scroll offsets are those of the point).
GridAnchor anchorInCell(int32_t entry, CellAddress cell, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll);
// The cell whose box lies nearest to the point, searched among the cells
// around the estimated one (ties go to the lower rung, column, plane 0);
// nothing when the diagram has no cell there.
std::optional<GridAnchor> nearestAnchor(int32_t entry, int32_t x, int32_t y, int32_t hScroll, int32_t vScroll);

// Object n of set 0: its grid reference from its corners, and its corners
// from its grid reference. Both ignore an object number outside the set.
void rebuildGridReference(int32_t entry, int32_t n);
void refreshFromGridReference(int32_t entry, int32_t n);

// 1 when every set anchor of object n lies within the block, 0 when one lies
// outside, -1 when the object has no anchor set.
int32_t objectInCellBlock(int32_t n, int32_t firstRung, int32_t lastRung, int32_t firstColumn, int32_t lastColumn);

} // namespace rw16
