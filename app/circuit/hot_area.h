#pragma once
// The engine's hot area under the cursor in a diagram window: the one lookup
// the poll, the run and the hover share, with the hot area of the last change
// the hover compares against, and the symbol connection under the cursor.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace relaywright {

struct DiagramHotArea {
    int32_t rung = 0, plane = 0, column = 0, kind = 0; // kind 1: a symbol's box (its operating area while running)
    gdi::RECT rect{};                                   // window pixels
    bool isCell() const { return rung > 0 && column > 0; }
};

// The hot area under the cursor over the main window's diagram window
// `window` (0 or 1, diagramWindows()) scrolled to hs and vs, for power state
// `powerState`, stubs taken as drawn; nothing without a main window or for
// another window.
DiagramHotArea HotAreaUnderCursor(int32_t window, int32_t powerState, int32_t hs, int32_t vs);
// The same at the window's own scroll positions.
DiagramHotArea HotAreaUnderCursor(int32_t window, int32_t powerState);

// The hot area of the last change the hover, the edit press and the run saw.
struct HotAreaRecord {
    int32_t Rung = 0;
    int32_t Column = 0;
    int32_t Plane = 0;
    int32_t Kind = 0;
    int32_t Window = -1;
};
HotAreaRecord& LastHotArea();
void SetLastHotArea(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind);

// The symbol connection under the cursor: rung, plane, column, connection;
// all 0 unless rung, column and connection are above 0 (and for window -1).
struct ConnectionHotArea {
    int32_t rung = 0, plane = 0, column = 0, connection = 0;
    bool operator==(const ConnectionHotArea&) const = default;
};
ConnectionHotArea GetConnectionHotArea(int32_t window);

} // namespace relaywright
