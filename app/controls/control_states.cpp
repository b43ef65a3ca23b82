/*
 * Searches rule results in list order by control name and item together.
 */
#include "app/controls/control_states.h"

#include <algorithm>

namespace relaywright {

const ControlState* findControlState(const ControlStates& states, std::string_view control, int32_t item)
{
    const auto found = std::find_if(states.begin(), states.end(), [&](const ControlState& state) {
        return state.control == control && state.item == item;
    });
    // Points into the caller's vector, so it is valid only until that vector reallocates or is
    // destroyed.
    return found == states.end() ? nullptr : &*found;
}

} // namespace relaywright
