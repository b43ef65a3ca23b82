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

void record(std::string text) { state().calls.push_back(std::move(text)); }

std::string cellText(int32_t rung, int32_t plane, int32_t column)
{
    return std::to_string(rung) + "," + std::to_string(plane) + "," + std::to_string(column);
}

} // namespace

std::vector<std::string>& editingStandInCalls() { return state().calls; }


void UpdateWorkbookActionLinks(int32_t, int32_t operation, int32_t rung, int32_t plane, int32_t column, int32_t,
                               int32_t, int32_t)
{
    record("UpdateWorkbookActionLinks " + std::to_string(operation) + " " + cellText(rung, plane, column));
}


void resetEditingStandIns() { state() = EditingStandInState{}; }

} // namespace relaywright::standin
