/*
 * Keeps one list of recorded calls in a function-local static; resetting assigns a fresh state
 * into it, so references handed out earlier stay valid and see it empty.
 */
#include "app/editing/editing_stand_ins.h"

#include "app/commands/commands_stand_ins.h"
#include "engine/rw16.h"

#include <algorithm>

namespace relaywright::standin {

namespace {

struct EditingStandInState {
    std::vector<std::string> calls;
};

EditingStandInState& state()
{
    static EditingStandInState instance;
    return instance;
}

} // namespace

std::vector<std::string>& editingStandInCalls() { return state().calls; }

void resetEditingStandIns() { state() = EditingStandInState{}; }

} // namespace relaywright::standin
