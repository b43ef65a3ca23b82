#pragma once
// Services the power switch, the flow repaint and the contact operations call
// that other modules provide: the transformer lines and the crossover marks of
// the display, the remaining-delay box beside a timed symbol, and the
// short-circuit check with its protective devices. The engine's own routines
// are the defaults (tests install fakes and restore the defaults with
// `resetRunHooks`).

#include "engine/model/ladder_joints.h"

#include <cstdint>
#include <functional>

namespace rw16 {

struct RunHooks {
    // DISPLAYDRAWXFMRCONNECTINGLINES: the transformer lines of a window.
    std::function<void(int32_t dc, int32_t window, const int32_t* clip, int32_t hScroll, int32_t vScroll)>
        transformerLines;
    // DRAWCELLXOVERS with outlines off, not printing: the crossover marks of
    // one crossover position (rung, column).
    std::function<void(int32_t dc, int32_t window, int32_t rung, int32_t column, int32_t hScroll, int32_t vScroll,
                       const int32_t* clip)>
        cellCrossovers;
    // SHOWREMAININGDELAY: 1 when it drew the remaining time, else 0.
    std::function<int32_t(CellAddress cell, float remaining, float lastShown, int32_t colourIndex)>
        showRemainingDelay;
    // ISCIRCUITSHORTED: 0, or the shorted power-point set left after the
    // protective devices opened.
    std::function<int32_t()> circuitShorted;

    // UPDATEALLACTIVESYMBOLSTATUS: redraws the status labels of every symbol
    // (the relay testers call it after a delay ends on a defective relay).
    std::function<void()> updateActiveSymbolStatus;

    // SHOWCOUNTERCOUNTVALUE: draws the count under a counter; 1 when it drew.
    std::function<int32_t(CellAddress cell, int32_t value, int32_t colourIndex)> showCounterValue;
};

RunHooks& runHooks();
void resetRunHooks();

} // namespace rw16
