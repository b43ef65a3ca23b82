#include "app/mainwindow/main_views_stand_ins.h"

#include "app/commands/commands_stand_ins.h"

namespace relaywright::standin {

MainViewOwnerValues& mainViewOwners()
{
    static MainViewOwnerValues values;
    return values;
}

void ShowLogSizeDialog(int32_t) { CommandNotAvailable("Set Log Size"); }

} // namespace relaywright::standin
