#pragma once
// Where a cell of the diagram can be operated in diagram window 0 of the
// started main window: a point of its operating area (hot-area kind 1) near
// its symbol box's centre, found by asking the engine's hot-area test with
// the pointer moved there.

#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QPoint>

#include <optional>

namespace relaywright::run_window {

// In the window's client pixels.
inline std::optional<QPoint> operatingPoint(frmmain& main, startstop::Cell c)
{
    DiagramSurfaceWidget& surface = main.picwindow(0);
    int32_t box[4] = {};
    GETSYMBOLBOXXY(GETSCREENZOOMVALUE(0), c.rung, c.plane, c.column, box, main.HScrollWindow(0).value(),
                   main.VScrollWindow(0).value());
    const QPoint centre((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -20; dx <= 20; ++dx) {
            const QPoint local = centre + QPoint(dx, dy);
            const QPoint global = surface.mapToGlobal(local);
            user::SetCursorPos(global.x(), global.y());
            int32_t r = 0, p = 0, col = 0, kind = 0, rect[4] = {};
            GETHOTAREA(surface.hwnd(), 0, 1, r, p, col, kind, rect, 0, 0, 0);
            if (kind == 1 && r == c.rung && p == c.plane && col == c.column) return local;
        }
    return std::nullopt;
}

} // namespace relaywright::run_window
