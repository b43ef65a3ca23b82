#pragma once
// A running diagram for the short-circuit and device-tester tests: the
// compile fixture's tables, the simulation log in a memory list box, a test
// clock, and the sound library's recording back end with channels of seven
// sounds (sound n is 1000 + 100 n bytes long).

#include "compile_fixture.h"

#include "engine/model/sound_channels.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "platform/rw16se/recording_backend.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "platform/user/standard_windows.h"

#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rw16::testing {

inline ClockReading& testNow()
{
    static ClockReading now{2026, 3, 7, 0};
    return now;
}
inline ClockReading readTestClock() { return testNow(); }

class RunFixture : public CompileFixture {
protected:
    static constexpr int32_t kSounds = 7;
    static int32_t soundLength(int32_t sound) { return 1000 + 100 * sound; }

    void SetUp() override
    {
        CompileFixture::SetUp();
        savedLog_ = logSettings(kSimulationLogIndex);
        savedClock_ = setClockReader(&readTestClock);
        savedSounds_ = soundEffectsInfo();
        list_ = std::make_shared<user::MemoryListBox>();
        listId_ = user::RegisterWindow(list_);
        SETLOGHWNDS(kSimulationLogIndex, listId_, 0);
        SETLOGMAXLINES(kSimulationLogIndex, 100);
        SETLOGENABLED(kSimulationLogIndex, -1);
        setNow(100.0f);
        auto backend = std::make_unique<rw16se::RecordingBackend>(true);
        recorder_ = backend.get();
        rw16se::installBackend(std::move(backend));
        soundEffectsInfo().SoundsOn = -1;
    }
    void TearDown() override
    {
        for (int32_t channel : loaded_) {
            CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
            rw::SoundChannelRecord none{};
            ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, channel, none);
        }
        rw16se::installBackend(nullptr);
        soundEffectsInfo() = savedSounds_;
        user::UnregisterWindow(listId_);
        logSettings(kSimulationLogIndex) = savedLog_;
        setClockReader(savedClock_);
        CompileFixture::TearDown();
    }

    static void setNow(float seconds) { testNow().millisecondsOfDay = static_cast<int32_t>(seconds * 1000.0f + 0.5f); }

    // Loads a channel of the symbol set with the seven sounds.
    void loadChannel(int32_t channel)
    {
        std::vector<rw16se::LibraryRecord> records(1);
        records[0].header = {"Device", "", ""};
        records[0].waves.resize(kSounds);
        for (int32_t n = 1; n <= kSounds; ++n)
            records[0].waves[static_cast<size_t>(n - 1)].samples.assign(static_cast<size_t>(soundLength(n)), 0);
        const std::string folder = dir_.path().toStdString();
        ASSERT_EQ(rw16se::writeLibrary(folder + "/Device.sel", records), rw16se::SelStatus::Ok);
        rw::SoundChannelRecord r{};
        std::memset(r.LibraryFile, ' ', sizeof r.LibraryFile);
        std::memset(r.SoundName, ' ', sizeof r.SoundName);
        std::memcpy(r.LibraryFile, "Device.sel", 10);
        r.SoundNumber = 1;
        r.Volume = 100;
        ACCESSSOUNDEFFECTCHANNELSTRUCTURE(kDiagramChannelSet, 1, channel, r);
        char* error = LOADSOUNDEFFECTCHANNEL(kDiagramChannelSet, folder.c_str(), channel, 1);
        ASSERT_STREQ(error, "");
        RW16_FREESTRING(error);
        loaded_.push_back(channel);
    }

    // "play <channel> <sound> @<offset>" or "stop <channel> <sound>" per
    // recorded call of the symbol set since the last look.
    std::vector<std::string> takeSounds()
    {
        std::vector<std::string> out;
        for (const rw16se::SoundEvent& e : recorder_->events()) {
            if (e.kind == rw16se::SoundEvent::Kind::Gain) continue;
            std::string text = (e.kind == rw16se::SoundEvent::Kind::Play ? "play " : "stop ") +
                               std::to_string(e.tag.channel) + " " + std::to_string(e.tag.sound);
            if (e.kind == rw16se::SoundEvent::Kind::Play) text += " @" + std::to_string(e.offset);
            out.push_back(text);
        }
        recorder_->clearEvents();
        return out;
    }
    rw16se::VoiceTag voice(int32_t channel, int32_t sound) const
    {
        return {soundChannelSet(kDiagramChannelSet), channel, sound};
    }

    // The simulation log's lines, newest first, and their count.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> result;
        for (const QString& line : list_->lines) result.push_back(line.toStdString());
        return result;
    }
    std::string newestLine() const { return list_->lines.value(0).toStdString(); }

    // Circuit-run list `list` holding the devices in order.
    static void runListOf(int32_t list, const std::vector<CellAddress>& devices, int16_t symbolClass = 0)
    {
        EngineArray<CircuitRunRecord>& records = *circuitRunList(list);
        records.dim(0, static_cast<int32_t>(devices.size()));
        for (size_t i = 0; i < devices.size(); ++i) {
            CircuitRunRecord& r = *records.at(static_cast<int32_t>(i + 1));
            r = {};
            r.rung = static_cast<int16_t>(devices[i].rung);
            r.plane = static_cast<int16_t>(devices[i].plane);
            r.column = static_cast<int16_t>(devices[i].column);
            r.symbolClass = symbolClass;
        }
    }
    static CircuitRunRecord& runRecord(int32_t list, int32_t index) { return *circuitRunList(list)->at(index); }

    rw16se::RecordingBackend* recorder_ = nullptr;

private:
    QTemporaryDir dir_;
    std::shared_ptr<user::MemoryListBox> list_;
    user::HWND listId_ = 0;
    LogSettings savedLog_;
    ClockReader savedClock_ = nullptr;
    rw::SoundEffectsInfo savedSounds_{};
    std::vector<int32_t> loaded_;
};

} // namespace rw16::testing
