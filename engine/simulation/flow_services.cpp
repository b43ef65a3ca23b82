// Simulation services that the model and the display call. Until the
// simulation is built these answer as an unpowered diagram would: no sources,
// no state changes.

#include "engine/rw16.h"

#include <cstring>

// Replaced by the jumpers, which join the flows at their clips.
void FLOWMAPALLJUMPERS() {}

// Replaced by the connection-point rotation table of the probes.
int32_t GETROTATEDSYMBOLCONNECTION(int32_t, int32_t connection, int32_t)
{
    return connection >= 1 && connection <= 6 ? connection : 0;
}

// Replaced by the defect table of the simulation; an empty text meanwhile.
void GETDEFECTIVEDESCRIPTION(int32_t, int32_t, int32_t, char* text)
{
    if (text) std::memset(text, ' ', std::strlen(text));
}
