#pragma once
// Stand-ins for what the power switch reaches in subsystems that are not
// built yet: the sound channels. Each keeps what its owner would report and
// counts its calls (tests); replace it by the owner's routine when that lands.

#include <cstdint>

namespace relaywright::standin {

struct CircuitOwnerValues {
    // Sound channels.
    int32_t channelLoads = 0;
};
CircuitOwnerValues& circuitOwners();

void LoadSoundEffectChannels();

} // namespace relaywright::standin
