/*
 * Holds the one shared interface mode record, starting in editing mode.
 */
#include "app/display/interface_mode_state.h"

namespace relaywright {

InterfaceModeStateRecord& InterfaceModeState()
{
    static InterfaceModeStateRecord state;
    return state;
}

} // namespace relaywright
