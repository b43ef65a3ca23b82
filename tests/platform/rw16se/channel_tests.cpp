/*
 * Drives the exported sound calls and checks them through a recording back end, which notes what
 * reaches it instead of playing. A test chooses a library sound in a channel record, loads it,
 * then starts, stops or queries it by set, channel and sound number. Results are read from return
 * values, the record's fields, the count of live voices and the recorded events. Loading emits
 * events of its own, so these are cleared before a test looks at later ones. The last test swaps
 * in a back end that throws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "platform/rw16se/recording_backend.h"
#include "sound_test_support.h"

namespace rw16se::test {
namespace {

class Channels : public ::testing::Test {
protected:
    void SetUp() override { backend_ = install(true); }
    // Leaves a recording back end in place, so no later test reaches a sound device.
    void TearDown() override { install(true); }

    // Hands the back end over to the library and returns a borrowed pointer for inspecting it. The
    // raw pointer is taken before the move, which leaves the unique_ptr empty. A test that
    // installs another back end and goes on using backend_ must store the new pointer there.
    RecordingBackend* install(bool deviceAvailable)
    {
        auto backend = std::make_unique<RecordingBackend>(deviceAvailable);
        RecordingBackend* raw = backend.get();
        installBackend(std::move(backend));
        return raw;
    }

    // Returns the load's error text, which is empty on success. An empty folder argument stands
    // for the test library's folder.
    std::string load(ChannelSet& set, int32_t channel, const std::string& folder = {})
    {
        const std::string where = folder.empty() ? folder_.text() : folder;
        return takeText(LOADSOUNDEFFECTCHANNELSE(set.data(), where.c_str(), channel, 1));
    }
    // Chooses record `sound` of the test library for the channel and loads it.
    void loadRecord(ChannelSet& set, int32_t channel, int32_t sound, int32_t volume = 100)
    {
        set.choose(channel, "Test.sel", sound, volume);
        // A fatal assertion needs a function returning void and leaves only this helper, so the
        // calling test still runs on after a failed load.
        ASSERT_EQ(load(set, channel), "");
        // Drops the gain events of the load, so that a test sees only what its own calls cause.
        backend_->clearEvents();
    }

    // Returns copies in the order recorded, which stay valid after clearEvents.
    std::vector<SoundEvent> eventsOf(SoundEvent::Kind kind) const
    {
        std::vector<SoundEvent> found;
        for (const SoundEvent& e : backend_->events())
            if (e.kind == kind) found.push_back(e);
        return found;
    }

    SoundFolder folder_;
    // Two separate sets, told apart by their data address: a voice's tag carries that address, so
    // channel 1 of one is not channel 1 of the other.
    ChannelSet symbols_;
    ChannelSet system_;
    RecordingBackend* backend_ = nullptr;
};

TEST_F(Channels, LoadingFillsTheRecordFromTheLibrary)
{
    symbols_.choose(5, "Test.sel", 2);
    // Old entries are planted in the whole list to show that loading writes the four classes of
    // the sound and also zeroes the rest.
    for (size_t i = 0; i < kClassListEntries; ++i) symbols_.view(5).setClassListEntry(i, 99);

    EXPECT_EQ(load(symbols_, 5), "");
    ChannelRecordView r = symbols_.view(5);
    EXPECT_NE(r.loaded(), 0);
    EXPECT_EQ(r.soundName(), "Relay");
    EXPECT_EQ(r.libraryFile(), "Test.sel");
    EXPECT_EQ(r.soundNumber(), 2);
    const int32_t expected[] = {7, 8, 9, 21};
    for (size_t i = 0; i < kClassListEntries; ++i) EXPECT_EQ(r.classListEntry(i), i < 4 ? expected[i] : 0) << i;
    EXPECT_EQ(backend_->liveVoices(), 2);
    // The neighbouring record must stay untouched by a load of channel 5.
    EXPECT_EQ(symbols_.view(4).loaded(), 0);
}

TEST_F(Channels, LoadingTakesTheRecordsVolume)
{
    struct Case {
        int32_t percent;
        float gain;
    };
    // Gain is the square of the volume fraction: 50 percent gives 0.5 * 0.5 = 0.25.
    for (const Case c : {Case{100, 1.0f}, Case{50, 0.25f}, Case{0, 0.0f}}) {
        symbols_.choose(1, "Test.sel", 1, c.percent);
        backend_->clearEvents();
        ASSERT_EQ(load(symbols_, 1), "");
        const auto gains = eventsOf(SoundEvent::Kind::Gain);
        // Record 1 holds three sounds, and each gets its gain during the load.
        ASSERT_EQ(gains.size(), 3u);
        for (const SoundEvent& e : gains) EXPECT_NEAR(e.gain, c.gain, 0.001f) << c.percent;
    }
}

TEST_F(Channels, LoadRefusalsLeaveTheChannelUnloaded)
{
    // A real library one folder up: a name reaching it must still be refused.
    const std::string inner = folder_.text() + "/Sounds";
    std::filesystem::create_directory(inner);
    std::filesystem::copy_file(folder_.path("Test.sel"), std::filesystem::path(inner) / "Test.sel");

    struct Case {
        const char* library;
        int32_t sound;
        int32_t channel;
    };
    // The table below keeps only a pointer into this string, so it must live as long as the cases
    // do.
    const std::string absolute = folder_.text("Test.sel");
    const Case cases[] = {
        {"", 1, 3},          {"Test.sel", 0, 3},      {"None.sel", 1, 3},        {"../Test.sel", 1, 3},
        {absolute.c_str(), 1, 3}, {"Sounds/Test.sel", 1, 3}, {"Test.sel", 5, 3}, {"Test.sel", 1, 0},
        {"Test.sel", 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " #" + std::to_string(c.sound) + " ch " + std::to_string(c.channel));
        // A fresh set for each case keeps an earlier case's record from influencing the result.
        ChannelSet set;
        // A channel past the last has no record to write to, so it is only passed to the load.
        // Channel 0 does have one, since records lie at channel times record size, but loading it
        // is refused too.
        if (c.channel <= kLastChannel) set.choose(c.channel, c.library, c.sound);
        EXPECT_NE(load(set, c.channel, inner), "");
        if (c.channel <= kLastChannel) {
            EXPECT_EQ(set.view(c.channel).loaded(), 0);
        }
        EXPECT_EQ(backend_->liveVoices(), 0);
    }
    EXPECT_NE(takeText(LOADSOUNDEFFECTCHANNELSE(nullptr, inner.c_str(), 3, 1)), "");
}

TEST_F(Channels, FailedReloadUnloadsTheOldSound)
{
    loadRecord(symbols_, 3, 2);
    symbols_.choose(3, "None.sel", 1);
    // The failed load does not fall back to the sound that was there: its two voices are released
    // and the channel can no longer start.
    EXPECT_NE(load(symbols_, 3), "");
    EXPECT_EQ(symbols_.view(3).loaded(), 0);
    EXPECT_EQ(backend_->liveVoices(), 0);
    EXPECT_EQ(STARTSOUND(symbols_.data(), 3, 1, 0), 0);
}

TEST_F(Channels, StartSoundPassesChannelSoundOffsetAndLoopFlag)
{
    loadRecord(symbols_, 11, 3); // the motor: waves of 41..47 frames, 2, 5 and 7 loop
    struct Case {
        int32_t sound;
        int32_t offset;
        uint32_t startsAt;
        bool loop;
    };
    // Offsets are in bytes and a frame takes two, so 13 goes down to 12 and 93 to 92. Sound 1 has
    // 41 frames, or 82 bytes; an offset of 82 is already past its last frame and starts at 0, as a
    // negative one does.
    const Case cases[] = {
        {1, 0, 0, false},  {2, 0, 0, true},   {1, 10, 10, false}, {4, 13, 12, false}, // rounded to a frame
        {5, 40, 40, true}, {1, 82, 0, false}, {1, -4, 0, false},  {7, 93, 92, true},
    };
    for (const Case& c : cases) {
        backend_->clearEvents();
        EXPECT_EQ(STARTSOUND(symbols_.data(), 11, c.sound, c.offset), 1);
        const auto plays = eventsOf(SoundEvent::Kind::Play);
        // Fatal, because the lines below read the first element.
        ASSERT_EQ(plays.size(), 1u) << c.sound << " at " << c.offset;
        EXPECT_EQ(plays[0].tag.channelSet, symbols_.data());
        EXPECT_EQ(plays[0].tag.channel, 11);
        EXPECT_EQ(plays[0].tag.sound, c.sound);
        EXPECT_EQ(plays[0].offset, c.startsAt) << c.sound << " at " << c.offset;
        EXPECT_EQ(plays[0].loop, c.loop) << c.sound;
    }
}

TEST_F(Channels, SoundsThatAreNotThereDoNotStart)
{
    loadRecord(symbols_, 11, 3);
    // The motor has seven sounds, so 0 and 8 lie just outside. Channel 12 was not loaded, and 0
    // and 21 are not usable channels.
    const std::pair<int32_t, int32_t> cases[] = {{11, 0}, {11, 8}, {12, 1}, {0, 1}, {21, 1}};
    for (const auto& [channel, sound] : cases) EXPECT_EQ(STARTSOUND(symbols_.data(), channel, sound, 0), 0);
    EXPECT_EQ(STARTSOUND(nullptr, 11, 1, 0), 0);
    EXPECT_EQ(STARTSOUND(system_.data(), 11, 1, 0), 0);
    // Refused starts must not reach the back end at all, not merely return 0.
    EXPECT_TRUE(backend_->events().empty());
}

TEST_F(Channels, PowerSwitchTripStopsFromChannelTwoAndTheSystemSet)
{
    loadRecord(symbols_, 1, 1);
    loadRecord(symbols_, 2, 2);
    loadRecord(symbols_, 3, 3);
    loadRecord(system_, 1, 2);
    STARTSOUND(symbols_.data(), 1, 1, 0);
    STARTSOUND(symbols_.data(), 2, 1, 0);
    STARTSOUND(symbols_.data(), 3, 2, 0);
    STARTSOUND(system_.data(), 1, 1, 0);
    backend_->clearEvents();

    // The first channel to stop is an argument, which lets channel 1 play on while 2 and 3 fall
    // silent. The system set needs a call of its own.
    STOPALLSOUNDS(symbols_.data(), 2);
    STOPALLSOUNDS(system_.data(), 1);
    STARTSOUND(symbols_.data(), 1, 2, 0);

    const auto stops = eventsOf(SoundEvent::Kind::Stop);
    // Only sounds that were playing produce a stop: channel 3 has seven voices loaded but adds one
    // event, for sound 2.
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].tag.channel, 2);
    EXPECT_EQ(stops[1].tag.channel, 3);
    EXPECT_EQ(stops[1].tag.sound, 2);
    EXPECT_EQ(stops[2].tag.channelSet, system_.data());
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 1, 1), 1);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 1, 2), 1);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 3, 2), 0);

    STOPALLSOUNDS(symbols_.data(), 0); // counts from channel 1
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 1, 1), 0);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 1, 2), 0);
}

TEST_F(Channels, StopSoundStopsThatSoundOnly)
{
    loadRecord(symbols_, 11, 3);
    STARTSOUND(symbols_.data(), 11, 2, 0);
    STARTSOUND(symbols_.data(), 11, 5, 0);
    // Both sounds belong to the same channel and play at once, so the stop has to match the sound
    // number as well as the channel.
    STOPSOUND(symbols_.data(), 11, 2);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 11, 2), 0);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 11, 5), 1);
    STOPSOUND(symbols_.data(), 11, 9); // no such sound: nothing happens
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 11, 5), 1);
}

TEST_F(Channels, PositionStatusAndLength)
{
    loadRecord(symbols_, 4, 1);
    EXPECT_EQ(GETCHANNELBUFFERBYTES(symbols_.data(), 4, 1), 200);
    EXPECT_EQ(GETCHANNELBUFFERBYTES(symbols_.data(), 4, 3), 600);
    // Record 1 has three sounds; asking for a fourth, or for a channel that is not loaded, gives 0
    // bytes.
    EXPECT_EQ(GETCHANNELBUFFERBYTES(symbols_.data(), 4, 4), 0);
    EXPECT_EQ(GETCHANNELBUFFERBYTES(symbols_.data(), 5, 1), 0);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 4, 1), 0);
    EXPECT_EQ(GETSOUNDPOSITION(symbols_.data(), 4, 1), 0);

    STARTSOUND(symbols_.data(), 4, 1, 10);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 4, 1), 1);
    EXPECT_EQ(GETSOUNDPOSITION(symbols_.data(), 4, 1), 10);
    const VoiceTag tag{symbols_.data(), 4, 1};
    // The test moves the position itself to stand for playback moving on.
    backend_->setPosition(tag, 120);
    EXPECT_EQ(GETSOUNDPOSITION(symbols_.data(), 4, 1), 120);
    // Ending by itself counts like a stop: the status drops to 0 and the position returns to 0
    // instead of staying at 120.
    backend_->finish(tag);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 4, 1), 0);
    EXPECT_EQ(GETSOUNDPOSITION(symbols_.data(), 4, 1), 0);
}

TEST_F(Channels, ClearingLeavesTheChannelWithoutASound)
{
    loadRecord(symbols_, 6, 2);
    STARTSOUND(symbols_.data(), 6, 1, 0);
    // Cleared while its sound is still playing: the voices go too, not just the fields of the
    // record.
    CLEARSOUNDEFFECTCHANNELSE(symbols_.data(), 6);

    ChannelRecordView r = symbols_.view(6);
    EXPECT_EQ(r.loaded(), 0);
    EXPECT_EQ(r.libraryFile(), "");
    EXPECT_EQ(r.soundNumber(), 0);
    EXPECT_EQ(r.soundName(), "");
    EXPECT_EQ(r.classListEntry(0), 7); // kept: the diagram keeps the channel's class list
    EXPECT_EQ(backend_->liveVoices(), 0);
    EXPECT_EQ(STARTSOUND(symbols_.data(), 6, 1, 0), 0);

    // A full copy of the set, so that a stray write to any record by the three ignored calls would
    // show.
    const auto before = symbols_.bytes;
    CLEARSOUNDEFFECTCHANNELSE(symbols_.data(), 0);
    CLEARSOUNDEFFECTCHANNELSE(symbols_.data(), 21);
    CLEARSOUNDEFFECTCHANNELSE(nullptr, 6);
    EXPECT_EQ(symbols_.bytes, before);
}

TEST_F(Channels, ARecordTheCallerReplacedIsNotPlayed)
{
    loadRecord(symbols_, 3, 2);
    // A copy of channel 3's record stored as channel 4 names no load of channel 4.
    std::memcpy(symbols_.bytes.data() + 4 * kChannelRecordSize, symbols_.bytes.data() + 3 * kChannelRecordSize,
                kChannelRecordSize);
    EXPECT_EQ(STARTSOUND(symbols_.data(), 4, 1, 0), 0);
    EXPECT_EQ(GETCHANNELBUFFERBYTES(symbols_.data(), 4, 1), 0);
    // A record stored back with Loaded 0 (as the program stores records) is not played.
    symbols_.view(3).setLoaded(0);
    EXPECT_EQ(STARTSOUND(symbols_.data(), 3, 1, 0), 0);
    // Loading again replaces the old voices.
    ASSERT_EQ(load(symbols_, 3), "");
    // Two voices, not four: the earlier load's voices were still held for this channel and are
    // replaced.
    EXPECT_EQ(backend_->liveVoices(), 2);
    EXPECT_EQ(STARTSOUND(symbols_.data(), 3, 1, 0), 1);
}

TEST_F(Channels, VolumeValuesAndChannelVolume)
{
    // Values are hundredths of a decibel of the squared fraction: 50 percent is 2000 * log10(0.25)
    // = -1204, and 1 percent is 2000 * log10(0.0001) = -8000. Zero has no logarithm and takes the
    // floor of -10000; inputs outside 0 to 100 are clamped.
    const std::pair<int32_t, int32_t> values[] = {{100, 0}, {0, -10000}, {50, -1204}, {-5, -10000}, {150, 0}, {1, -8000}};
    for (const auto& [percent, value] : values) EXPECT_EQ(GETBUFFERVOLUMEVALUEFROMINDEX(percent), value) << percent;

    loadRecord(symbols_, 2, 2);
    SETCHANNELVOLUMESE(symbols_.data(), 2, GETBUFFERVOLUMEVALUEFROMINDEX(50));
    auto gains = eventsOf(SoundEvent::Kind::Gain);
    // One gain event for each of the two voices, since the volume applies to the whole channel.
    ASSERT_EQ(gains.size(), 2u);
    for (const SoundEvent& e : gains) {
        EXPECT_EQ(e.tag.channel, 2);
        EXPECT_NEAR(e.gain, 0.25f, 0.001f);
    }
    backend_->clearEvents();
    SETCHANNELVOLUMESE(symbols_.data(), 2, -10000);
    // Compared exactly: the floor means silence, whereas the formula alone would leave a gain of
    // 0.00001.
    EXPECT_EQ(eventsOf(SoundEvent::Kind::Gain)[0].gain, 0.0f);
    backend_->clearEvents();
    SETCHANNELVOLUMESE(symbols_.data(), 3, 0); // not loaded
    EXPECT_TRUE(backend_->events().empty());
}

TEST_F(Channels, WithoutASoundDeviceEverythingStillAnswers)
{
    EXPECT_EQ(INITSOUNDEFFECTS(0), 0);
    backend_ = install(false);
    EXPECT_EQ(INITSOUNDEFFECTS(0), -1);
    symbols_.choose(1, "Test.sel", 1);
    // Loading succeeds without a device, so a caller sees no error text and simply gets no sound.
    EXPECT_EQ(load(symbols_, 1), "");
    STARTSOUND(symbols_.data(), 1, 1, 0);
    STOPALLSOUNDS(symbols_.data(), 1);
    EXPECT_EQ(GETSOUNDSTATUS(symbols_.data(), 1, 1), 0);
    CLEARSOUNDEFFECTCHANNELSE(symbols_.data(), 1);
}

// A back end that fails every call with the exception it is given.
class ThrowingBackend : public SoundBackend {
public:
    // The given function is expected to throw, so the return statements after its calls serve only
    // to satisfy the signatures.
    explicit ThrowingBackend(std::function<void()> fail) : fail_(std::move(fail)) {}
    bool initialise() override
    {
        fail_();
        return true;
    }
    std::unique_ptr<Voice> createVoice(const VoiceTag&, std::shared_ptr<const Wave>) override
    {
        fail_();
        return nullptr;
    }

private:
    std::function<void()> fail_;
};

// No exception leaves an export (shared/export_boundary.h): each answers its
// failure result and the channel stays unloaded.
TEST_F(Channels, AFailingBackEndGivesEachCallItsFailureResult)
{
    // One allocation failure and one ordinary runtime error, to show that the result does not
    // depend on the exception's type.
    const std::function<void()> failures[] = {[] { throw std::bad_alloc(); },
                                              [] { throw std::runtime_error("device lost"); }};
    for (const auto& fail : failures) {
        // Replaces the recording back end, so this test judges by return values and the record
        // alone; TearDown installs a recording one again.
        installBackend(std::make_unique<ThrowingBackend>(fail));
        EXPECT_EQ(INITSOUNDEFFECTS(0), -1);
        ChannelSet set;
        set.choose(2, "Test.sel", 1);
        EXPECT_EQ(load(set, 2), "The sound effect library could not be read into memory.");
        EXPECT_EQ(set.view(2).loaded(), 0);
        EXPECT_EQ(GETCHANNELBUFFERBYTES(set.data(), 2, 1), 0);
    }
}

} // namespace
} // namespace rw16se::test
