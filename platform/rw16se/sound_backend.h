#pragma once
// The output side of the library. Every loaded wave of a channel gets one voice
// from the back end in use; the channel calls only ever talk to voices. The
// default back end plays through Qt Multimedia; tests install the recording
// back end instead, so that no test needs a sound device. The classes live in
// the header whole: the audio module derives from them too.

#include <cstdint>
#include <memory>

#include "platform/rw16se/sel_format.h"

namespace rw16se {

// Which sound a voice plays: the channel set's address, the channel and the
// wave's number in the channel's record.
struct VoiceTag {
    const void* channelSet = nullptr;
    int32_t channel = 0;
    int32_t sound = 0;
};

class Voice {
public:
    virtual ~Voice() = default;
    // Starts at `offset` bytes (a whole frame inside the wave); a looping voice
    // repeats until stopped. Playing again restarts.
    virtual void play(uint32_t offset, bool loop) = 0;
    virtual void stop() = 0;
    // Bytes into the wave while playing, 0 otherwise.
    virtual uint32_t position() const = 0;
    virtual bool isPlaying() const = 0;
    // Linear gain 0..1.
    virtual void setGain(float gain) = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // True when sound output is available; a back end that has none still makes
    // voices, which stay silent.
    virtual bool initialise() = 0;
    virtual std::unique_ptr<Voice> createVoice(const VoiceTag& tag, std::shared_ptr<const Wave> wave) = 0;
};

// Replaces the back end in use; every loaded channel is unloaded first (its
// voices belong to the old back end). nullptr returns to the default.
void installBackend(std::unique_ptr<SoundBackend> backend);

// The back end in use, created on first use.
SoundBackend& currentBackend();

// The Qt Multimedia back end (qt_backend.cpp); `install` is installBackend,
// which it calls to release its Qt objects before the application object
// goes. The shared library reaches it through the module librw16se_audio.so
// beside it, loaded at the first call (qt_backend_loader.cpp), so that a
// process that plays no sound (the preview helper) never loads Qt
// Multimedia; without the module voices stay silent. The static copy links
// it directly.
using InstallBackendCall = void (*)(std::unique_ptr<SoundBackend>);
std::unique_ptr<SoundBackend> makeQtBackend(InstallBackendCall install);

// The module's one export: makeQtBackend's back end, released by the caller.
inline constexpr const char* kAudioModuleEntry = "rw16se_audio_backend";
using AudioModuleEntry = SoundBackend* (*)(InstallBackendCall install);

} // namespace rw16se
