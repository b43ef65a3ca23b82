/*
 * Appends each play, stop and gain call to one event list, and lets a test steer live voices from
 * outside by their tag. The back end and its voices hold the same State through a shared_ptr. A
 * voice enters itself in the state's list when built and leaves it when destroyed, so setPosition
 * and finish reach only voices that still exist.
 */
#include "platform/rw16se/recording_backend.h"

#include <algorithm>

namespace rw16se {

class RecordingVoice;

// Shared between the back end and its voices, so either may go first.
struct RecordingBackend::State {
    std::vector<SoundEvent> events;
    // Non-owning: whoever called createVoice owns the voice, and its destructor takes the pointer
    // out again.
    std::vector<RecordingVoice*> voices;
    int liveVoices = 0;
};

class RecordingVoice final : public Voice {
public:
    RecordingVoice(const VoiceTag& tag, std::shared_ptr<RecordingBackend::State> state)
        : tag_(tag), state_(std::move(state))
    {
        state_->voices.push_back(this);
        ++state_->liveVoices;
    }
    ~RecordingVoice() override
    {
        std::erase(state_->voices, this);
        --state_->liveVoices;
    }

    void play(uint32_t offset, bool loop) override
    {
        playing_ = true;
        position_ = offset;
        state_->events.push_back({SoundEvent::Kind::Play, tag_, offset, loop, 0.0f});
    }
    void stop() override
    {
        // finish() goes through end() too but records nothing, so a Stop event always stems from a
        // stop() call.
        end();
        state_->events.push_back({SoundEvent::Kind::Stop, tag_, 0, false, 0.0f});
    }
    uint32_t position() const override { return playing_ ? position_ : 0; }
    bool isPlaying() const override { return playing_; }
    void setGain(float gain) override { state_->events.push_back({SoundEvent::Kind::Gain, tag_, 0, false, gain}); }

    bool matches(const VoiceTag& tag) const
    {
        return tag.channelSet == tag_.channelSet && tag.channel == tag_.channel && tag.sound == tag_.sound;
    }
    void moveTo(uint32_t position) { position_ = position; }
    void end()
    {
        playing_ = false;
        position_ = 0;
    }

private:
    VoiceTag tag_;
    std::shared_ptr<RecordingBackend::State> state_;
    bool playing_ = false;
    uint32_t position_ = 0;
};

RecordingBackend::RecordingBackend(bool deviceAvailable)
    : deviceAvailable_(deviceAvailable), state_(std::make_shared<State>())
{
}

RecordingBackend::~RecordingBackend() = default;

std::unique_ptr<Voice> RecordingBackend::createVoice(const VoiceTag& tag, std::shared_ptr<const Wave>)
{
    // The wave is not looked at, so offsets are recorded as given, without a check against its
    // length.
    return std::make_unique<RecordingVoice>(tag, state_);
}

const std::vector<SoundEvent>& RecordingBackend::events() const { return state_->events; }

void RecordingBackend::clearEvents() { state_->events.clear(); }

int RecordingBackend::liveVoices() const { return state_->liveVoices; }

void RecordingBackend::setPosition(const VoiceTag& tag, uint32_t position)
{
    // Several live voices may carry one tag, and each that is playing moves; a stopped one keeps
    // position 0.
    for (RecordingVoice* v : state_->voices)
        if (v->matches(tag) && v->isPlaying()) v->moveTo(position);
}

void RecordingBackend::finish(const VoiceTag& tag)
{
    for (RecordingVoice* v : state_->voices)
        if (v->matches(tag)) v->end();
}

} // namespace rw16se
