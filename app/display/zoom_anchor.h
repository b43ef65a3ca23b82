#pragma once
// The diagram point that successive zoom steps keep under their anchor (the
// cursor of a Ctrl+wheel turn, the frame's centre of a held zoom button).

#include <QPoint>
#include <QPointF>

#include <cstdint>

namespace relaywright {

// A window's view as a zoom step finds or leaves it.
struct ZoomView {
    int32_t window = -1;
    QPoint anchor, scroll;
    float zoom = 0;
    bool operator==(const ZoomView&) const = default;
};

// The point is kept in zoom-1 pixels, unrounded. Scroll offsets are whole
// pixels: a step that follows the last one at the same anchor, with the
// view as that step left it, keeps the last step's point, so the roundings
// of the steps do not add up.
class ZoomAnchorPoint {
public:
    QPointF pointUnder(const ZoomView& before) const;
    void keep(const ZoomView& after, QPointF point);
    void forget() { last_ = ZoomView{}; }
    // The scroll offsets that put `point` under `anchor` at `zoom`.
    static QPoint scrollPutting(QPointF point, QPoint anchor, float zoom);

private:
    ZoomView last_;
    QPointF point_;
};

// The diagram windows' one record (like their previous views).
ZoomAnchorPoint& keptZoomAnchor();

} // namespace relaywright
