#include "app/circuit/hot_area.h"

#include "engine/rw16.h"

namespace relaywright {

DiagramHotArea HotAreaUnderCursor(int32_t handle, int32_t window, int32_t powerState, int32_t hs, int32_t vs)
{
    DiagramHotArea area;
    if (handle == 0 || window < 0 || window > 1) return area;
    int32_t rect[4] = {};
    constexpr int32_t kStubsAsDrawn = 0;
    GETHOTAREA(handle, window, powerState, area.rung, area.plane, area.column, area.kind, rect, hs, vs, kStubsAsDrawn);
    area.rect = gdi::RECT{rect[0], rect[1], rect[2], rect[3]};
    return area;
}

} // namespace relaywright
