#pragma once
// The arithmetic of the diagram windows' views: scroll ranges, the divider's
// limits, zoom factors and their anchors, the previous view of each window,
// the wheel's notches and the repeat of a held zoom button. Plain functions
// and small records, so they test without a window.

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>

namespace relaywright {

// ZoomLimits: every zoom the windows take lies between these.
inline constexpr float kZoomMinimum = 0.1F;
inline constexpr float kZoomMaximum = 10.0F;
// The step of a zoom button and of one wheel notch.
inline constexpr float kZoomStep = 0.1F;
float limitZoom(float zoom);

// SetHScrollRange / SetVScrollRange: what a window's scroll bar shows for a
// diagram of `total` pixels in a surface `inner` pixels wide (or high).
struct ScrollRange {
    int32_t range = 0;       // how far the view can move
    int32_t largeChange = 0; // the cell's size less one
    int32_t maximum = 0;     // range + large change; 0 when disabled
    bool enabled = false;    // a disabled bar also sets value and engine offset to 0
};
ScrollRange scrollRangeFor(int32_t total, int32_t inner, int32_t cellSize);

// The divider between the two windows (pixels of the main window's client area).
namespace divider {
inline constexpr int kWidth = 20;
inline constexpr int kDragLeftMinimum = 150;
inline constexpr int kDragRightMargin = 100;  // a drag stops this far from the inner right edge
inline constexpr int kSavedRightMargin = 80;  // a saved place is pulled back this far from it
} // namespace divider
// Where a drag that moved the cursor by `movement` puts the divider.
int dividerDragLeft(int startLeft, int movement, int innerWidth);
// PositionWindowDivider: the saved place, pulled back when the window became narrower.
int dividerPlacedLeft(int savedLeft, int innerWidth);

// ZoomDiagramWindow's anchors.
enum class ZoomAnchor : int32_t { TopLeft = 0, FrameCentre = 1, Cursor = 2 };
// A scroll target that keeps the diagram point under the anchor where it is.
inline constexpr int32_t kKeepPointUnderAnchor = -1;

// PreviousZoom of one window: the diagram point at the frame's centre and
// the zoom; a zoom of 0 holds no view.
struct PreviousView {
    int32_t x = 0, y = 0;
    float zoom = 0;
    bool held() const { return zoom > 0; }
};
std::array<PreviousView, 2>& PreviousZoom();

// UpdateWindowToolbar's rules: the zoom is rounded to two decimals first.
struct ZoomButtons {
    bool zoomIn = false, zoomOut = false, toSelection = false, previous = false;
};
ZoomButtons zoomButtonsFor(float zoom, bool hasSelection, bool hasPreviousView);

// The zoom and the centre (at that zoom) that fit `rect` (zoom-1 diagram
// pixels, any corner order) into `share` of a frame. An empty rectangle gives
// none unless `atLeastOnePixel` widens it (the band zoom does).
struct FittedZoom {
    bool valid = false;
    float zoom = 0;
    int32_t centreX = 0, centreY = 0;
};
FittedZoom zoomToFit(QRectF rect, int frameWidth, int frameHeight, bool atLeastOnePixel, double share = 1.0);
// The smallest rectangle holding both (ordered). Unlike QRectF::united, a
// rectangle of no size (one point object) still counts.
QRectF boundingRect(QRectF a, QRectF b);

// Wheel deltas in eighths of a degree; 120 make a notch. Touchpads send
// smaller deltas, which add up to notches.
class WheelNotches {
public:
    inline static constexpr int kNotch = 120;
    // The whole notches the delta completes; positive turning away from the user.
    int add(int angleDelta);
    void reset() { pending_ = 0; }

private:
    int pending_ = 0;
};

// The repeat of a held zoom button: a step at the press, the next about
// 550 ms later, then one every 50 ms.
struct ZoomRepeat {
    inline static constexpr int kFirstInterval = 500;
    inline static constexpr int kRepeatInterval = 50;
    bool running = false;
    bool repeating = false; // the timer's Tag "1"
    int interval = kFirstInterval;
    void start() { running = true; }
    void stop() { running = false, repeating = false, interval = kFirstInterval; }
    // One tick: true when it is time to step (not on the first tick).
    bool tick();
};

// A synchronised drag: where the other window scrolls so that the diagram
// point under the cursor (`scroll` + `cursor` in this window) comes to its
// centre; `ratio` is the other window's total size over this one's.
int32_t syncedScrollValue(int32_t scroll, int32_t cursor, double ratio, int32_t otherFrameSize);

} // namespace relaywright
