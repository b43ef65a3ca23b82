// Power-flow, frame and numbering services that the model and the display call.
// Until the power-flow map and the simulation are built these answer as an
// unpowered diagram would: no map points, no sources, no state changes.

#include "engine/rw16.h"

#include "engine/model/constants.h"

#include <cstring>

namespace {
int32_t powerSwitch = rw16::kPowerOff;
}

int32_t GETGLBPOWERSWITCH() { return powerSwitch; }
void SETGLBPOWERSWITCH(int32_t state) { powerSwitch = state; }

// Replaced by the power-flow map.
void LADDERTOMAPPOS(int32_t, int32_t, int32_t, int32_t, int32_t& mapX, int32_t& mapY)
{
    mapX = 0;
    mapY = 0;
}

// Replaced by the power-flow map.
void GETPOWERFLOWFLAGS(int32_t, int32_t, int32_t, int64_t* masks)
{
    if (masks) std::memset(masks, 0, 6 * sizeof(int64_t));
}

int32_t GETLASTFLOWBIT(int32_t low, int32_t high)
{
    const uint64_t mask = static_cast<uint32_t>(low) | (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
    for (int32_t bit = 60; bit >= 1; --bit)
        if (mask & (uint64_t{1} << bit)) return bit;
    return 0;
}

// Replaced by the power-flow map.
void FLOWMAPPOWERPOINTS(int32_t) {}

// Replaced by the cell-junction queries of the power-flow map.
int32_t CELLINTERSECTLT(int32_t, int32_t, int32_t) { return 0; }
int32_t CELLINTERSECTRB(int32_t, int32_t, int32_t) { return 0; }

// Replaced once the text styles exist: the description styles' upper box edge
// is then added.
int32_t GETHORIZONTALCELLUPPERHEIGHT(int32_t) { return 15; }

// Replaced by the connection-point rotation table of the probes.
int32_t GETROTATEDSYMBOLCONNECTION(int32_t, int32_t connection, int32_t)
{
    return connection >= 1 && connection <= 6 ? connection : 0;
}

// Replaced by the rung-usage table, the crossover clean-up, the run
// preparation, the frame stepping and the numbering of the simulation.
void SETRUNGUSAGEARRAY(int32_t, int32_t) {}
void RESETINVALIDXOVERS() {}
void SETALLINITIALMAPVALUES() {}
void SETLADINDEXRESETVALUES() {}
void RESETLADINDEXRESETVALUES() {}
int32_t SYMBOLNEXTFRAME(int32_t, int32_t, int32_t) { return 0; }
int32_t SYMBOLPREVIOUSFRAME(int32_t, int32_t, int32_t) { return 0; }
void GENERATECONTACTLOCATIONS() {}
void GENERATERUNGNUMBERS() {}
void GENERATEWIRENUMBERS() {}

// Replaced by the display frame, which copies the back buffer to the window.
void DISPLAYREFRESH(int32_t) {}

// Replaced by the defect table of the simulation; an empty text meanwhile.
void GETDEFECTIVEDESCRIPTION(int32_t, int32_t, int32_t, char* text)
{
    if (text) std::memset(text, ' ', std::strlen(text));
}
