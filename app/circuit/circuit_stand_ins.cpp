/*
 * Keeps one process-wide record, created on first use, in which LoadSoundEffectChannels counts its
 * calls.
 */
#include "app/circuit/circuit_stand_ins.h"

namespace relaywright::standin {

CircuitOwnerValues& circuitOwners()
{
    static CircuitOwnerValues values;
    return values;
}

void LoadSoundEffectChannels() { ++circuitOwners().channelLoads; }

} // namespace relaywright::standin
