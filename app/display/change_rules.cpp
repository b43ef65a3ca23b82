/*
 * Feeds the engine's power state and permission flags 1 and 10 into the header's rule, reading
 * them afresh on each call.
 */
#include "app/display/change_rules.h"

#include "engine/rw16.h"

namespace relaywright {

namespace {
constexpr int32_t kGetPermission = 0;
constexpr int32_t kDiagramChangesPermission = 1;
constexpr int32_t kAccessModePermission = 10;
} // namespace

bool CanChangeDiagram()
{
    return canChangeDiagram(GETGLBPOWERSWITCH(), ACCESSPERMISSIONFLAG(kGetPermission, kDiagramChangesPermission, 0),
                            ACCESSPERMISSIONFLAG(kGetPermission, kAccessModePermission, 0));
}

} // namespace relaywright
