/*
 * Holds the display state and back buffers shared by the diagram windows and passes redraws and
 * erasures to the engine. A redraw waits for DisplayReady, an erase does not, and both include the
 * second window only when SplitScreen is above 0.
 */
#include "app/mainwindow/diagram_surfaces.h"

#include "app/editing/highlighted_area.h"
#include "app/input/diagram_poll_driver.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"

namespace relaywright {

DiagramDisplayState& diagramDisplay()
{
    static DiagramDisplayState state;
    return state;
}

std::array<rw::DisplayBitmap, 2>& DisplayBitmaps()
{
    static std::array<rw::DisplayBitmap, 2> bitmaps{};
    return bitmaps;
}

void RedrawDiagramWindows()
{
    DiagramDisplayState& state = diagramDisplay();
    if (!state.DisplayReady) return;
    HighlightedAreaValues marker = engineValues(highlightedArea());
    DISPLAYSCREEN(0, 1, marker.data());
    if (state.SplitScreen >= 1) DISPLAYSCREEN(1, 1, marker.data());
    RequestPollTick(); // what lies under the pointer may have changed
}

void EraseDiagramWindows()
{
    ERASEDISPLAY(0);
    if (diagramDisplay().SplitScreen > 0) ERASEDISPLAY(1);
}

bool scrollChangeIgnored(std::string_view tag) { return LeadingNumber(tag) == 2; }

// 7 still gives 8, but 8 jumps straight to 31, where it stays.
int32_t acceleratedSmallChange(int32_t smallChange) { return smallChange <= 7 ? smallChange + 1 : 31; }

} // namespace relaywright
