#pragma once
// The surfaces of the two diagram windows: the off-screen bitmaps the engine
// draws into, the repaint from them, the redraw and erase routines every
// editing path calls, and the rules of the four scroll bars.

#include "shared/records/display.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace relaywright {

// Program-wide display state of the diagram windows.
struct DiagramDisplayState {
    bool DisplayReady = false;   // set near the end of start-up; redraws do nothing before
    bool PaintSuspended = false; // a paint leaves the window as it is while set
    int32_t SplitScreen = 1;     // 0 one window, 1 or more both
};
DiagramDisplayState& diagramDisplay();

// The back buffer of each diagram window, as handed to the engine.
std::array<rw::DisplayBitmap, 2>& DisplayBitmaps();

// What the main window offers the redraw routines: the drawing surfaces.
class DiagramSurfaces {
public:
    virtual ~DiagramSurfaces() = default;
    virtual void CreateDisplayBitmap(int32_t window) = 0;
    virtual void RecreateDisplayBitmap(int32_t window) = 0;
};

void RedrawDiagramWindows();
void EraseDiagramWindows();

// A change of a scroll bar whose Tag reads as the number 2 is ignored.
bool scrollChangeIgnored(std::string_view tag);
// The small change after one more change: +1 while 7 or less, then 31.
int32_t acceleratedSmallChange(int32_t smallChange);

} // namespace relaywright
