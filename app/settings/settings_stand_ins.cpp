#include "app/settings/settings_stand_ins.h"

namespace relaywright::standin {
ToolWindowValues& toolWindows()
{
    static ToolWindowValues values;
    return values;
}

void resetAll()
{
    toolWindows() = {};
}

} // namespace relaywright::standin
