#pragma once
// The highlighted block and the editor's overlay values: marking the cells
// under the rubber band, measuring the block into the main program's
// HighlightedArea, the rubber band and the block's inverted marker, and the
// values the edit-mode overlays and the cell painting read (the
// connecting-line highlight, the assignment-mode values and the three
// highlight-group entries).

#include "shared/records/highlighted_area.h"

#include <array>
#include <cstdint>
#include <functional>

namespace rw16 {

// mode -1 cleared, 0 a whole rung or column, 1 a contiguous range.
struct ConnectingLineHighlight {
    int32_t mode = -1;
    int32_t erase = 0;
    int32_t rung = 0;
    int32_t column = 0;
    int32_t plane = 0;
    int32_t first = 0;
    int32_t spare1 = 0;
    int32_t last = 0;
    int32_t spare2 = 0;
};

// parentKind: class type of the parent worked on, -1 while one is chosen, 0
// when assignment mode shows nothing. Column comes before plane.
struct AssignmentModeValues {
    int32_t parentKind = 0;
    int32_t assignmentNumber = 0;
    int32_t groupNumber = 0;
    int32_t rung = 0;
    int32_t column = 0;
    int32_t plane = 0;
};

// kind: 1 assignment, 2 common-point group, 3 switch group, 4 breaker group, 0 none.
struct HighlightGroupEntry {
    int16_t number = 0;
    uint8_t kind = 0;
};
inline constexpr int32_t kHighlightGroupEntries = 3;

const ConnectingLineHighlight& connectingLineHighlight();
const AssignmentModeValues& assignmentModeValues();
// Entries 0..2; an empty entry outside.
HighlightGroupEntry highlightGroupEntry(int32_t entry);

// Draws the outline of a drawing object being dragged out: device context,
// object type, pen style, pen width, corner size, colour, ten points (x, y;
// x = -1 unused), zoom. The drawing-object module installs it; until then the
// rectangle of the first two points is drawn.
using ObjectOutlineDrawer =
    std::function<void(int32_t dc, int32_t type, int32_t style, int32_t width, int32_t corner, int32_t colour,
                       const int32_t* points, float zoom)>;
void setObjectOutlineDrawer(ObjectOutlineDrawer drawer);

} // namespace rw16
