/*
 * Asks the engine what lies under the cursor in diagram window 0 or 1 and returns the answer as a
 * plain struct. Without a main window, or for another window number, the caller gets a default
 * struct and no error. The remembered last hot area is one process-wide record that the lookups
 * neither read nor write, so callers update it themselves.
 */
#include "app/circuit/hot_area.h"

#include "app/display/diagram_surfaces.h"
#include "app/display/diagram_window_widgets.h"
#include "engine/rw16.h"

namespace relaywright {

DiagramHotArea HotAreaUnderCursor(int32_t window, int32_t powerState, int32_t hs, int32_t vs)
{
    DiagramHotArea area;
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return area;
    const int32_t handle = main->picwindow(window).hwnd();
    if (handle == 0) return area;
    int32_t rect[4] = {};
    constexpr int32_t kStubsAsDrawn = 0;
    GETHOTAREA(handle, window, powerState, area.rung, area.plane, area.column, area.kind, rect, hs, vs, kStubsAsDrawn);
    area.rect = gdi::RECT{rect[0], rect[1], rect[2], rect[3]};
    return area;
}

DiagramHotArea HotAreaUnderCursor(int32_t window, int32_t powerState)
{
    DiagramSurfaces* main = diagramWindows();
    if (!main || window < 0 || window > 1) return {};
    return HotAreaUnderCursor(window, powerState, main->HScrollWindow(window).value(),
                              main->VScrollWindow(window).value());
}

HotAreaRecord& LastHotArea()
{
    static HotAreaRecord record;
    return record;
}

void SetLastHotArea(int32_t window, int32_t rung, int32_t plane, int32_t column, int32_t kind)
{
    // The record's members run rung, column, plane, unlike the parameters, so this list must
    // follow the struct's order.
    LastHotArea() = HotAreaRecord{rung, column, plane, kind, window};
}

ConnectionHotArea GetConnectionHotArea(int32_t window)
{
    DiagramSurfaces* main = diagramWindows();
    if (window < 0 || window > 1 || !main) return {};
    ConnectionHotArea area;
    GETSYMBOLCONNECTIONHOTAREA(main->picwindow(window).hwnd(), window, 0, 0, area.rung, area.plane, area.column,
                               area.connection, main->HScrollWindow(window).value(),
                               main->VScrollWindow(window).value());
    // A partial hit is dropped whole, plane included, so two misses compare equal.
    if (area.rung <= 0 || area.column <= 0 || area.connection <= 0) return {};
    return area;
}

} // namespace relaywright
