#pragma once
// The drawing primitives every painter of the engine goes through. Each takes
// a device context and diagram pixel coordinates, makes its own pen (and brush
// where it fills), draws one figure, selects back what it replaced and deletes
// what it made. Engine rectangles are inclusive: on the screen (exact 0) the
// primitives widen right and bottom by one pixel, because the drawing calls
// leave those edges out; in print (exact non-zero) they draw as given.

#include "platform/gdi/gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw16 {

// Pens and brushes selected into a device context for the length of one
// drawing step. On destruction the objects they replaced are selected back in
// the order of selection, then the objects made for the step are deleted.
class ToolSelection {
public:
    explicit ToolSelection(gdi::HDC dc) : dc_(dc) {}
    ~ToolSelection();
    ToolSelection(const ToolSelection&) = delete;
    ToolSelection& operator=(const ToolSelection&) = delete;

    // An object made for this step: selected now, deleted at the end.
    void selectOwned(gdi::HGDIOBJ object);
    // A stock object; with `restore` false it stays selected afterwards.
    void selectStock(gdi::HGDIOBJ object, bool restore = true);

private:
    struct Selection {
        gdi::HGDIOBJ object = 0;
        gdi::HGDIOBJ previous = 0;
        bool owned = false;
        bool restore = true;
    };
    void select(gdi::HGDIOBJ object, bool owned, bool restore);

    gdi::HDC dc_;
    std::array<Selection, 3> selections_{};
    size_t count_ = 0;
};

// Corners put in order (left <= right, top <= bottom); unless `exact`, right
// and bottom widened by one for the drawing calls.
gdi::RECT drawingRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool exact);

// A brush for a fill colour: solid for 0 or more; a negative fill colour asks
// for a diagonal cross hatch in the colour -fill.
gdi::HBRUSH fillBrush(int32_t fillColour);

// A line from (x1, y1) to (x2, y2) in the pen selected, its end pixel left out.
void drawSegment(gdi::HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

} // namespace rw16
