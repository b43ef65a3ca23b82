#include "app/editing/context_menu_stand_ins.h"

#include "app/commands/commands_stand_ins.h"
#include "app/editing/editing_stand_ins.h"

namespace relaywright::standin {

namespace {

void record(std::string text) { editingStandInCalls().push_back(std::move(text)); }

// A command whose work is not built: recorded, and the user is told.
void notBuilt(std::string_view command, std::string text)
{
    record(std::move(text));
    CommandNotAvailable(command);
}

std::string cellText(int32_t rung, int32_t plane, int32_t column)
{
    return std::to_string(rung) + "," + std::to_string(plane) + "," + std::to_string(column);
}

} // namespace

void SendActionLinkToWorkbook(int32_t classType, int32_t rung, int32_t plane, int32_t column, int32_t action)
{
    notBuilt("Send Simulation Action Link To Workbook", "SendActionLinkToWorkbook " + std::to_string(classType) + " " + cellText(rung, plane, column) + " " +
           std::to_string(action));
}

} // namespace relaywright::standin
