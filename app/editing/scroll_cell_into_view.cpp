/*
 * Brings a cell's symbol box into a diagram window by moving its two scroll bars.
 * ScrollCellIntoView asks the engine whether the cell already shows and where its box lies,
 * cellScrollDistance turns each axis into a signed distance, and cellScrollSteps splits that into
 * bar positions. The two calculations touch no widget; stepScrollBar alone sets the bars.
 */
#include "app/editing/scroll_cell_into_view.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "engine/rw16.h"

#include <cstdlib>

namespace relaywright {

namespace {

constexpr int32_t kInnerMargin = 10;

void stepScrollBar(DiagramScrollBar& bar, int32_t distance)
{
    for (int32_t value : cellScrollSteps(bar.value(), distance, bar.maximum())) bar.setValue(value);
}

} // namespace

int32_t cellScrollDistance(int32_t boxStart, int32_t boxEnd, int32_t outerStart, int32_t outerEnd)
{
    // For a range of 0 to 400, a box from 500 to 540 gives 540 + 200 - 400 = 340, and a box
    // starting at -50 gives -50 - 200 = -250.
    const int32_t half = (outerEnd - outerStart) / 2;
    if (boxStart < outerStart) return boxStart - half;
    if (boxEnd > outerEnd) return boxEnd + half - outerEnd;
    return 0;
}

std::vector<int32_t> cellScrollSteps(int32_t value, int32_t distance, int32_t maximum)
{
    std::vector<int32_t> values;
    const int32_t direction = distance < 0 ? -1 : 1;
    int32_t remaining = std::abs(distance);
    while (remaining > 0) {
        // A distance of 123 from position 0 yields 100, 110, 120 and 123. A distance of 0 never
        // enters the loop and yields no positions.
        const int32_t step = remaining >= 1001 ? 500 : remaining > 100 ? 100 : remaining > 10 ? 10 : remaining;
        value += direction * step;
        remaining -= step;
        // Reaching an end of the bar drops the rest of the distance, so no position outside 0 to
        // maximum is returned on the side being moved towards.
        if (direction > 0 && value >= maximum) {
            values.push_back(maximum);
            break;
        }
        if (direction < 0 && value <= 0) {
            values.push_back(0);
            break;
        }
        values.push_back(value);
    }
    return values;
}

void ScrollCellIntoView(int32_t window, int32_t rung, int32_t plane, int32_t column)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return;
    DiagramScrollBar& hBar = main->HScrollWindow(window);
    DiagramScrollBar& vBar = main->VScrollWindow(window);
    const DiagramSurfaceWidget& surface = main->picwindow(window);
    const int32_t overlap = GETDISPLAYOVERLAPSIZE(window);
    const int32_t width = surface.width(), height = surface.height();
    const int32_t inner[4] = {overlap + kInnerMargin, overlap + kInnerMargin, width - 2 * overlap - kInnerMargin,
                              height - 2 * overlap - kInnerMargin};
    if (ISCELLVISIBLE(window, rung, plane, column, hBar.value(), vBar.value(), inner) != 0) return;

    const int32_t outer[4] = {overlap, overlap, width - 2 * overlap, height - 2 * overlap};
    int32_t box[4] = {};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(window), rung, plane, column, box, hBar.value(), vBar.value());
    const int32_t dx = cellScrollDistance(box[0], box[2], outer[0], outer[2]);
    const int32_t dy = cellScrollDistance(box[1], box[3], outer[1], outer[3]);
    // Both distances come from the box as it lay before either bar moved, so they must be worked
    // out before the first step.
    stepScrollBar(hBar, dx);
    stepScrollBar(vBar, dy);
}

} // namespace relaywright
