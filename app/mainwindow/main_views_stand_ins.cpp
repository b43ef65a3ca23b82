/*
 * Hands out one shared values object, built on the first call.
 */
#include "app/mainwindow/main_views_stand_ins.h"

#include "app/commands/commands_stand_ins.h"

namespace relaywright::standin {

MainViewOwnerValues& mainViewOwners()
{
    static MainViewOwnerValues values;
    return values;
}

} // namespace relaywright::standin
