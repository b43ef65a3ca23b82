#pragma once
// A back end that plays nothing and records every voice call, for tests. Its
// voices keep the position a sound was started at until the test moves or
// finishes them.

#include <memory>
#include <vector>

#include "platform/rw16se/sound_backend.h"

namespace rw16se {

struct SoundEvent {
    enum class Kind { Play, Stop, Gain };
    Kind kind;
    VoiceTag tag;
    uint32_t offset = 0; // Play
    bool loop = false;   // Play
    float gain = 0.0f;   // Gain
};

class RecordingBackend : public SoundBackend {
public:
    // `deviceAvailable` is what initialise() answers.
    explicit RecordingBackend(bool deviceAvailable = true);
    ~RecordingBackend() override;

    bool initialise() override { return deviceAvailable_; }
    std::unique_ptr<Voice> createVoice(const VoiceTag& tag, std::shared_ptr<const Wave> wave) override;

    const std::vector<SoundEvent>& events() const;
    void clearEvents();
    // Voices alive now (loaded waves).
    int liveVoices() const;
    // Moves a playing sound to `position`, or ends it as a finished sound does.
    void setPosition(const VoiceTag& tag, uint32_t position);
    void finish(const VoiceTag& tag);

    struct State;

private:
    bool deviceAvailable_;
    std::shared_ptr<State> state_;
};

} // namespace rw16se
