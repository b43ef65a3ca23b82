/*
 * Holds the single set of editing hooks, created on first use.
 */
#include "app/editing/edit_services.h"

namespace relaywright {

EditServices& editServices()
{
    static EditServices services;
    return services;
}

} // namespace relaywright
