#include "engine/simulation/run_hooks.h"

namespace rw16 {
namespace {

RunHooks defaultRunHooks()
{
    RunHooks hooks;
    hooks.transformerLines = [](int32_t, int32_t, const int32_t*, int32_t, int32_t) {};
    hooks.cellCrossovers = [](int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const int32_t*) {};
    hooks.showRemainingDelay = [](CellAddress, float, float, int32_t) { return 0; };
    hooks.circuitShorted = [] { return 0; };
    hooks.showCounterValue = [](CellAddress, int32_t, int32_t) { return 0; };
    hooks.updateAllActiveSymbolStatus = [] {};
    return hooks;
}

} // namespace

RunHooks& runHooks()
{
    static RunHooks hooks = defaultRunHooks();
    return hooks;
}

void resetRunHooks() { runHooks() = defaultRunHooks(); }

} // namespace rw16
