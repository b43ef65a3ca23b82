/*
 * Carries the unrounded diagram point from one zoom step to the next: pointUnder finds it,
 * scrollPutting turns it into offsets and keep records it.
 */
#include "app/display/zoom_anchor.h"

#include <cmath>

namespace relaywright {

QPointF ZoomAnchorPoint::pointUnder(const ZoomView& before) const
{
    if (before == last_) return point_;
    // A view unlike the kept one needs a zoom other than 0.
    return QPointF(before.anchor + before.scroll) / static_cast<double>(before.zoom);
}

void ZoomAnchorPoint::keep(const ZoomView& after, QPointF point)
{
    last_ = after;
    point_ = point;
}

QPoint ZoomAnchorPoint::scrollPutting(QPointF point, QPoint anchor, float zoom)
{
    const auto at = [zoom](double v) { return static_cast<int>(std::lround(v * static_cast<double>(zoom))); };
    return QPoint(at(point.x()), at(point.y())) - anchor;
}

ZoomAnchorPoint& keptZoomAnchor()
{
    static ZoomAnchorPoint anchor;
    return anchor;
}

} // namespace relaywright
