/*
 * Keeps one process-wide table of replaceable callbacks, whose defaults are thin adapters that
 * unpack a cell address or fill in fixed arguments before calling the engine routine. Callers
 * reach the table through a mutable reference, so a member assigned there serves every later call
 * until the defaults are put back.
 */
#include "engine/simulation/run_hooks.h"

#include "engine/rw16.h"

namespace rw16 {
namespace {

RunHooks defaultRunHooks()
{
    RunHooks hooks;
    hooks.transformerLines = [](int32_t dc, int32_t window, const int32_t* clip, int32_t hScroll, int32_t vScroll) {
        DISPLAYDRAWXFMRCONNECTINGLINES(dc, window, clip, 0, 0, 0, 0, hScroll, vScroll);
    };
    hooks.cellCrossovers = [](int32_t dc, int32_t window, int32_t rung, int32_t column, int32_t hScroll,
                              int32_t vScroll, const int32_t* clip) {
        DRAWCELLXOVERS(dc, window, rung, column, hScroll, vScroll, 0, clip, 0);
    };
    hooks.showRemainingDelay = [](CellAddress cell, float remaining, float lastShown, int32_t colourIndex) {
        return SHOWREMAININGDELAY(cell.rung, cell.plane, cell.column, remaining, lastShown, colourIndex);
    };
    hooks.circuitShorted = &ISCIRCUITSHORTED;
    hooks.updateActiveSymbolStatus = &UPDATEALLACTIVESYMBOLSTATUS;
    hooks.showCounterValue = [](CellAddress cell, int32_t value, int32_t colourIndex) {
        return SHOWCOUNTERCOUNTVALUE(cell.rung, cell.plane, cell.column, value, colourIndex);
    };
    return hooks;
}

} // namespace

RunHooks& runHooks()
{
    static RunHooks hooks = defaultRunHooks();
    return hooks;
}

// Assigns into the existing object, so references taken earlier stay valid and see the defaults.
void resetRunHooks() { runHooks() = defaultRunHooks(); }

} // namespace rw16
