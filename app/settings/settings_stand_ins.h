#pragma once
// Stand-ins for the owners of settings values that are not built yet: the
// engine's sound-effects switch. Each keeps the value it is given, so every
// key of the settings files round-trips now; when an owner arrives, its
// stand-in here is replaced by the real call and nothing else in the
// settings changes.

#include <cstdint>

#include "shared/records/sound.h"

namespace relaywright::standin {

// Engine exports, with the signatures they will have.
void ACCESSSOUNDEFFECTSINFO(int32_t operation, rw::SoundEffectsInfo& info); // 0 get, 1 set

// Back to the start-up state (tests).
void resetAll();

} // namespace relaywright::standin
