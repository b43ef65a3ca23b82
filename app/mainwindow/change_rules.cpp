/*
 * Permits diagram changes only when the engine's power switch reads 0 or 3 and the permission
 * flags 1 and 10 both read zero.
 */
#include "app/mainwindow/change_rules.h"

#include "engine/rw16.h"

namespace relaywright {

bool CanChangeDiagram()
{
    constexpr int32_t kGet = 0, kDiagramChanges = 1, kAccessMode = 10;
    const int32_t power = GETGLBPOWERSWITCH();
    const bool powerOff = power == 0 || power == 3;
    return powerOff && ACCESSPERMISSIONFLAG(kGet, kDiagramChanges, 0) == 0 && ACCESSPERMISSIONFLAG(kGet, kAccessMode, 0) == 0;
}

} // namespace relaywright
