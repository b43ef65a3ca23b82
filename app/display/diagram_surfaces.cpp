/*
 * Holds the state the two diagram windows share and has the engine draw or erase them. A redraw
 * passes two gates: before DisplayReady it is dropped, and while a document view is shown it is
 * only noted in RedrawWhenShown, for RedrawDiagramWindowsLeftUndrawn to make up.
 */
#include "app/display/diagram_surfaces.h"

#include "app/display/diagram_poll.h"
#include "app/display/highlight_marker.h"
#include "app/display/main_view_state.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

namespace relaywright {
namespace {

DiagramSurfaces* currentWindows = nullptr;

} // namespace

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

DiagramSurfaces* diagramWindows() { return currentWindows; }
void SetDiagramWindows(DiagramSurfaces* windows) { currentWindows = windows; }

gdi::HDC hitTestSurface()
{
    // Made on the first call and then reused, so callers must not delete it.
    static gdi::HDC dc = [] {
        const gdi::HDC memory = gdi::CreateCompatibleDC(0);
        gdi::SelectObject(memory, gdi::CreateCompatibleBitmap(memory, 1, 1));
        return memory;
    }();
    return dc;
}

void RedrawDiagramWindows()
{
    DiagramDisplayState& state = diagramDisplay();
    if (!state.DisplayReady) return;
    // A document view hides both diagram windows: they are drawn as the diagram view comes back.
    state.RedrawWhenShown = MainDisplayType() != kLadderDiagramView;
    if (state.RedrawWhenShown) return;
    HighlightedAreaValues marker = engineValues(highlightedArea());
    DISPLAYSCREEN(0, 1, marker.data());
    if (state.SplitScreen >= 1) DISPLAYSCREEN(1, 1, marker.data());
    RequestPollTick(); // what lies under the pointer may have changed
}

void RedrawDiagramWindowsLeftUndrawn()
{
    // The call works the flag out again, so it stays set if a document view is still showing.
    if (diagramDisplay().RedrawWhenShown) RedrawDiagramWindows();
}

void EraseDiagramWindows()
{
    ERASEDISPLAY(0);
    if (diagramDisplay().SplitScreen > 0) ERASEDISPLAY(1);
}

bool scrollChangeIgnored(std::string_view tag) { return LeadingNumber(tag) == 2; }

// Starting at 1 the steps grow 2, 3 and so on to 8, then jump to 31 and stay there.
int32_t acceleratedSmallChange(int32_t smallChange) { return smallChange <= 7 ? smallChange + 1 : 31; }

} // namespace relaywright
