#pragma once
// The surfaces of the two diagram windows: the off-screen bitmaps the engine
// draws into, the redraw and erase routines every editing path calls, the
// rules of the four scroll bars, and what the main window offers the rooms
// below it of its diagram windows (`DiagramSurfaces`, reached through
// `diagramWindows()`).

#include "shared/records/display.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <string_view>

class QWidget;

namespace relaywright {

class DiagramScrollBar;
class DiagramSurfaceWidget;

// Program-wide display state of the diagram windows.
struct DiagramDisplayState {
    bool DisplayReady = false;   // set near the end of start-up; redraws do nothing before
    bool PaintSuspended = false; // a paint leaves the window as it is while set
    int32_t SplitScreen = 1;     // 0 one window, 1 or more both
    bool RedrawWhenShown = false; // a redraw came while a document view hid the windows
};
DiagramDisplayState& diagramDisplay();

// The back buffer of each diagram window, as handed to the engine.
std::array<rw::DisplayBitmap, 2>& DisplayBitmaps();

// What the main window offers of its two diagram windows (n 0 or 1): the
// drawing surfaces, their scroll bars and the views.
class DiagramSurfaces {
public:
    virtual ~DiagramSurfaces() = default;
    virtual void CreateDisplayBitmap(int32_t window) = 0;
    virtual void RecreateDisplayBitmap(int32_t window) = 0;

    // The main window itself: whether it is active, enabled and visible.
    virtual QWidget& frame() = 0;
    virtual DiagramSurfaceWidget& picwindow(int32_t n) = 0;
    virtual DiagramScrollBar& VScrollWindow(int32_t n) = 0;
    virtual DiagramScrollBar& HScrollWindow(int32_t n) = 0;

    // Ranges and large changes from the diagram's size and the client sizes.
    virtual void SetAllScrollBarValues() = 0;
    virtual void ResizeDiagramWindows(bool keepScroll, bool showSecond) = 0;
    virtual void ResetScrollBars() = 0;
    virtual float ZoomDiagramWindow(int32_t window, float value, bool absolute, int32_t anchor, int32_t refreshMode,
                                    bool keepScroll, bool skipRange, bool storePrevious, int32_t scrollX,
                                    int32_t scrollY) = 0;
    virtual void UpdateWindowToolbar(int32_t window) = 0;
    // The synchronise item of window n's toolbar is pressed.
    virtual bool SyncButtonPressed(int32_t n) const = 0;
};

// The main window's diagram windows: nullptr until the start-up has made the
// main window and again once it is gone (set beside `programWindow()`).
DiagramSurfaces* diagramWindows();
void SetDiagramWindows(DiagramSurfaces* windows);

// A 1 x 1 memory surface the engine draws a probe pixel into (the hit tests
// of drawing objects, probe leads and jumper clips).
gdi::HDC hitTestSurface();

// Draws both diagram windows, or, while a document view hides them, leaves
// that to RedrawDiagramWindowsLeftUndrawn as the diagram view comes back.
void RedrawDiagramWindows();
void RedrawDiagramWindowsLeftUndrawn();
void EraseDiagramWindows();

// A change of a scroll bar whose Tag reads as the number 2 is ignored.
bool scrollChangeIgnored(std::string_view tag);
// The small change after one more change: +1 while 7 or less, then 31.
int32_t acceleratedSmallChange(int32_t smallChange);

} // namespace relaywright
