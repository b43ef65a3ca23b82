#pragma once
// The program's side of sound effects: switching them on and off, the start-up
// steps that warm the sound library up and load the test probe's sounds, and
// the load of the diagram's channels at power-on. The engine keeps the channel
// records (set 0 the diagram's 20 channels, set 1 the system channels of the
// test probe) and the SoundEffectsInfo block; the sound library plays them.
//
// Without an audio output the program goes on without sound: at start-up
// quietly (a log line), from the menu with a message.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shared/records/sound.h"

namespace relaywright {

inline constexpr int32_t kSoundChannels = 20;
inline constexpr int32_t kDiagramChannelSet = 0, kSystemChannelSet = 1;

// The sound library's set-up, INITSOUNDEFFECTS (0 when an audio output is
// available). Tests replace it; nullptr puts the library's call back.
void SetSoundLibraryInitialiser(std::function<int32_t()> initialise);

// A channel record's fixed texts, trimmed, and stored blank padded.
std::string channelLibrary(const rw::SoundChannelRecord& record);
std::string channelSoundName(const rw::SoundChannelRecord& record);
void setChannelLibrary(rw::SoundChannelRecord& record, std::string_view library);
void setChannelSoundName(rw::SoundChannelRecord& record, std::string_view name);
// A library name and record are set (the channel has a sound to load).
bool channelHasSound(const rw::SoundChannelRecord& record);

rw::SoundChannelRecord readSoundChannel(int32_t set, int32_t channel);
void storeSoundChannel(int32_t set, int32_t channel, rw::SoundChannelRecord record);
rw::SoundEffectsInfo readSoundEffectsInfo();
void storeSoundEffectsInfo(rw::SoundEffectsInfo info);
bool soundEffectsActive(); // switched on and the sound library set up

// Sets the sound library up once a run. 0 on success (Initialised is 1), -1
// when no audio output is available; `tellUser` shows the message then.
int32_t InitializeSoundEffects(bool tellUser);
// The Options menu's switch: -1 on, 0 off.
void SetSoundEffectsEnabled(int32_t enable);
// Start-up: sets the sound library up when sounds are on and the sound folder
// exists; without an audio output sounds are switched off with a log line.
void StartSoundEffects(const std::string& soundFolder, const std::function<void(std::string_view)>& log);
// Start-up: loads and frees one sound on each diagram channel, leaving every
// record as it was with Loaded 0.
void PreInitializeAllSoundEffectChannels();
// Start-up: loads the test probe's three sounds into system channels 1..3.
void InitializeTestProbeSoundEffectChannel(const std::function<void(std::string_view)>& log);
// Power-on: loads every set diagram channel not loaded yet, with a progress
// window. A channel that fails keeps its library and record, unloaded.
void LoadSoundEffectChannels();
// Stores records[i] as diagram channel i for i = 1..size-1 (element 0 unused).
void WriteSoundEffectChannels(std::span<const rw::SoundChannelRecord> records);

// The message shown when diagram channel `channel` cannot be loaded.
std::string channelLoadFailureMessage(int32_t channel, std::string_view error);

} // namespace relaywright
