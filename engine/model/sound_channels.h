#pragma once
// The two sound-effect channel sets (0 the diagram's channels, 1 the system
// channels; 21 records each, channel 0 unused) and the sound-effects block.
// The sets stay in place for the life of the process, because the sound
// library keeps its working data inside the records it is handed.

#include "shared/records/sound.h"

#include <cstdint>
#include <string>

namespace rw16 {

inline constexpr int32_t kDiagramChannelSet = 0;
inline constexpr int32_t kSystemChannelSet = 1;
inline constexpr int32_t kLastSoundChannel = 20;

// Element 0 of the set's 21 records; nullptr for a set other than 0 or 1.
rw::SoundChannelRecord* soundChannelSet(int32_t set);
rw::SoundEffectsInfo& soundEffectsInfo();

// Stores a channel record and fills its class list from the record of the
// sound library it names, so the list is right whether or not the channel is
// loaded. The diagram reader stores channels through here too. A library name
// that is not a plain file name, or a library or record that cannot be read,
// leaves the class list as the record brings it.
void storeSoundChannel(int32_t set, int32_t channel, const rw::SoundChannelRecord& record);

// The folder the sound libraries are read from (SETSOUNDEFFECTLIBRARYFOLDER,
// or the folder of the last channel load).
const std::string& soundLibraryFolder();

} // namespace rw16
