#pragma once
// The engine's hot area under the cursor in a diagram window: the one lookup
// the poll, the run and the hover share.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

struct DiagramHotArea {
    int32_t rung = 0, plane = 0, column = 0, kind = 0; // kind 1: a symbol's box (its operating area while running)
    gdi::RECT rect{};                                   // window pixels
    bool isCell() const { return rung > 0 && column > 0; }
};

// The hot area under the cursor over diagram window `window` (0 or 1), whose
// drawing surface is `handle`, scrolled to hs and vs, for power state
// `powerState`, stubs taken as drawn; nothing for another window or handle 0.
DiagramHotArea HotAreaUnderCursor(int32_t handle, int32_t window, int32_t powerState, int32_t hs, int32_t vs);

} // namespace relaywright
