/*
 * Works out the numbers behind the diagram windows' scroll bars, divider, zoom buttons and wheel.
 * Results come from the arguments, apart from three pieces of state: the previous views kept here
 * for the whole run, and the pending wheel delta and repeat flags, which live in their own
 * objects.
 */
#include "app/display/window_zoom.h"

#include <algorithm>
#include <cmath>

namespace relaywright {

float limitZoom(float zoom) { return std::clamp(zoom, kZoomMinimum, kZoomMaximum); }

ScrollRange scrollRangeFor(int32_t total, int32_t inner, int32_t cellSize)
{
    ScrollRange r;
    r.range = std::max(0, total - inner);
    r.largeChange = std::max(1, cellSize - 1);
    r.enabled = r.range > 0;
    // With total 1000, inner 600 and a cell of 50 the range is 400, the large change 49 and the
    // maximum 449.
    r.maximum = r.enabled ? r.range + r.largeChange : 0;
    return r;
}

int dividerDragLeft(int startLeft, int movement, int innerWidth)
{
    const int right = innerWidth - divider::kDragRightMargin;
    // The minimum is applied last, so below an inner width of 250 the divider stays at 150.
    return std::max(divider::kDragLeftMinimum, std::min(startLeft + movement, right));
}

int dividerPlacedLeft(int savedLeft, int innerWidth)
{
    return std::min(savedLeft, innerWidth - divider::kSavedRightMargin);
}

std::array<PreviousView, 2>& PreviousZoom()
{
    static std::array<PreviousView, 2> views{};
    return views;
}

ZoomButtons zoomButtonsFor(float zoom, bool hasSelection, bool hasPreviousView)
{
    // Steps of 0.1 add up inexactly in a float; after rounding, 9.9999 counts as 10 and the button
    // goes off at the limit.
    const double rounded = std::round(static_cast<double>(zoom) * 100.0) / 100.0;
    ZoomButtons b;
    b.zoomIn = rounded < static_cast<double>(kZoomMaximum);
    b.zoomOut = rounded > 0.1;
    b.toSelection = hasSelection;
    b.previous = hasPreviousView;
    return b;
}

FittedZoom zoomToFit(QRectF rect, int frameWidth, int frameHeight, bool atLeastOnePixel, double share)
{
    rect = rect.normalized();
    double width = rect.width(), height = rect.height();
    if (atLeastOnePixel) width = std::max(width, 1.0), height = std::max(height, 1.0);
    FittedZoom f;
    if (width <= 0 || height <= 0) return f;
    f.valid = true;
    f.zoom = limitZoom(static_cast<float>(share * std::min(frameWidth / width, frameHeight / height)));
    // Uses the limited zoom, so the centre matches the zoom returned.
    const QPointF centre = rect.center() * static_cast<double>(f.zoom);
    f.centreX = static_cast<int32_t>(std::lround(centre.x()));
    f.centreY = static_cast<int32_t>(std::lround(centre.y()));
    return f;
}

QRectF boundingRect(QRectF a, QRectF b)
{
    a = a.normalized(), b = b.normalized();
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

int WheelNotches::add(int angleDelta)
{
    pending_ += angleDelta;
    // Division truncates towards zero: deltas 50, 50, 50 return 0, 0, 1 and leave 30 pending.
    const int notches = pending_ / kNotch;
    pending_ -= notches * kNotch;
    return notches;
}

bool ZoomRepeat::tick()
{
    if (!running) return false;
    if (!repeating) {
        repeating = true;
        interval = kRepeatInterval;
        return false;
    }
    return true;
}

int32_t syncedScrollValue(int32_t scroll, int32_t cursor, double ratio, int32_t otherFrameSize)
{
    // Scroll 100, cursor 50, ratio 2 and a frame of 400 give 300 - 200 = 100.
    return static_cast<int32_t>(std::lround((scroll + cursor) * ratio)) - otherFrameSize / 2;
}

} // namespace relaywright
