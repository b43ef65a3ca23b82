// Switching sound effects on and off, the start-up steps and the power-on load
// of the diagram's channels; the sound library's output loaded at its first
// need.

#include "app/circuit/sound_effects.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"
#include "tests/app/circuit/sound_test_support.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SoundEffectsTest : public testing::SoundFixture {};

// Looks for the name in the list of files mapped into this process, which Linux offers under
// /proc. Where that file cannot be opened the text stays empty and the answer is false.
bool mappedHere(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    const std::string mapped{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return mapped.find(name) != std::string::npos;
}

// The library's Qt Multimedia output is a module of its own beside it, which
// it loads when it first needs it (a process that plays no sound never loads it).
TEST(SoundLibraryOutput, TheAudioModuleIsLoadedWhenFirstNeeded)
{
    // Calls the library itself and not the replaceable initialiser, which is why this test does
    // without the fixture. Either answer is accepted, as the machine may have no audio output; the
    // module has to be mapped in both cases.
    const int32_t result = INITSOUNDEFFECTS(0);
    EXPECT_TRUE(result == 0 || result == -1) << result;
    EXPECT_TRUE(mappedHere("/librw16se_audio.so"));
}

TEST_F(SoundEffectsTest, FirstSwitchOnInitialisesOnce)
{
    // The fixture leaves the switch on, so it is turned off here to make the next call a real
    // first switch-on.
    storeSoundEffectsInfo({0, 0});
    SetSoundEffectsEnabled(-1);
    EXPECT_EQ(initialisations, 1);
    EXPECT_EQ(readSoundEffectsInfo().SoundsOn, -1);
    EXPECT_EQ(readSoundEffectsInfo().SoundInitialised, 1);
    SetSoundEffectsEnabled(0);
    EXPECT_EQ(readSoundEffectsInfo().SoundsOn, 0);
    // Switching off keeps the initialised mark, and this mark is what lets the second switch-on
    // skip the initialiser: the count stays at 1.
    EXPECT_EQ(readSoundEffectsInfo().SoundInitialised, 1);
    SetSoundEffectsEnabled(-1);
    EXPECT_EQ(initialisations, 1);
    EXPECT_TRUE(soundEffectsActive());
}

TEST_F(SoundEffectsTest, WithoutAudioOutputStartIsQuietAndTheMenuSaysSo)
{
    // The fixture's initialiser returns this value, and -1 stands for a machine without audio
    // output. It has to be set before the first switch-on.
    audioAnswer = -1;
    MessageRecorder messages;
    StartSoundEffects(soundFolder.string(), logger);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(readSoundEffectsInfo().SoundsOn, 0);
    EXPECT_EQ(log, std::vector<std::string>{"  - no audio output: sound effects switched off"});

    // The same failure is only logged at program start but shown in a message when the user
    // switches sounds on. The initialised mark stays 0 afterwards.
    SetSoundEffectsEnabled(-1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Sound Effects Error");
    EXPECT_EQ(messages.shown[0].text, "The sound effects could not be started because no audio output is "
                                      "available. The program goes on without sound effects.");
    EXPECT_EQ(messages.shown[0].flags, msgbox::kOk | msgbox::kIconInformation);
    EXPECT_EQ(readSoundEffectsInfo().SoundsOn, 0);
    EXPECT_EQ(readSoundEffectsInfo().SoundInitialised, 0);
}

TEST_F(SoundEffectsTest, MissingSoundFolderInitialisesAndLoadsNothing)
{
    // Without the folder the initialiser is not even called, so the later load finds sounds
    // inactive although the switch is on and channel 1 has a record.
    StartSoundEffects((folder / "missing").string(), logger);
    EXPECT_EQ(initialisations, 0);
    EXPECT_EQ(readSoundEffectsInfo().SoundsOn, -1); // the user's switch stays
    setChannel(1, "Standard Library.sel", 1);
    LoadSoundEffectChannels();
    EXPECT_TRUE(loadedChannels(kDiagramChannelSet).empty());

    // The earlier start left nothing behind that blocks a later one: with the folder present, the
    // same call initialises once.
    StartSoundEffects(soundFolder.string(), logger);
    EXPECT_EQ(initialisations, 1);
    EXPECT_TRUE(soundEffectsActive());
}

TEST_F(SoundEffectsTest, PowerOnLoadsOnlyTheSetChannels)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    setChannel(1, "Standard Library.sel", 1);
    setChannel(2, "Standard Library.sel", 2);
    setChannel(4, "Standard Library.sel", 0); // no record: nothing to load
    MessageRecorder messages;
    LoadSoundEffectChannels();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(loadedChannels(kDiagramChannelSet), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(channelSoundName(readSoundChannel(kDiagramChannelSet, 1)), "Main Breaker");
}

TEST_F(SoundEffectsTest, AChannelThatFailsKeepsItsSoundAndTheOthersLoad)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    // Channels 2 and 5 fail on either side of channel 3, which shows that a failure neither stops
    // the loop nor undoes a channel that loads. Channel 2 has its own wording in the message,
    // while 5 is named by its number.
    setChannel(2, "Broken.sel", 1);
    setChannel(3, "Standard Library.sel", 1);
    setChannel(5, "Broken.sel", 2);
    MessageRecorder messages;
    LoadSoundEffectChannels();
    ASSERT_EQ(messages.shown.size(), 2u);
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    EXPECT_EQ(firstLine(messages.shown[0].text),
              "The following error occurred while trying to load the background sound effects:");
    EXPECT_EQ(firstLine(messages.shown[1].text),
              "The following error occurred while trying to load the sound effects for channel #5:");
    for (const auto& shown : messages.shown) {
        EXPECT_EQ(shown.title, "Sound Effects Error");
        EXPECT_NE(shown.text.find(":\n\n"), std::string::npos);
        // The 3 is the length of the colon and the two line breaks, so the text must go on beyond
        // them.
        EXPECT_GT(shown.text.size(), shown.text.find(":\n\n") + 3); // the error text follows
    }
    EXPECT_EQ(loadedChannels(kDiagramChannelSet), std::vector<int32_t>{3});
    // A failed load must not blank the record, or the user's choice would be lost along with the
    // error.
    const rw::SoundChannelRecord failed = readSoundChannel(kDiagramChannelSet, 5);
    EXPECT_EQ(channelLibrary(failed), "Broken.sel");
    EXPECT_EQ(failed.SoundNumber, 2);
}

TEST_F(SoundEffectsTest, WarmUpLeavesEveryChannelAsItWasUnloaded)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    setChannel(1, "Standard Library.sel", 1, 40);
    setChannel(7, "Standard Library.sel", 6, 70);
    LoadSoundEffectChannels();
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> before{};
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        before[channel] = readSoundChannel(kDiagramChannelSet, channel);
        // The warm-up unloads the channels, so Loaded is the one field allowed to differ from the
        // state before it. Setting it to 0 in the expected copy lets the records be compared byte
        // for byte.
        before[channel].Loaded = 0;
    }
    PreInitializeAllSoundEffectChannels();
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        SCOPED_TRACE(channel);
        const rw::SoundChannelRecord after = readSoundChannel(kDiagramChannelSet, channel);
        EXPECT_EQ(after.Loaded, 0);
        EXPECT_EQ(std::memcmp(&after, &before[channel], sizeof after), 0);
    }
    EXPECT_EQ(readSoundChannel(kDiagramChannelSet, 7).Volume, 70);
}

TEST_F(SoundEffectsTest, TestProbeSoundsLoadWithTheirLogLines)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    InitializeTestProbeSoundEffectChannel(logger);
    // The order matters: all three records are set before the first load. A result line with
    // nothing after it is what a successful load logs.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "  - accesssoundeffectsinfo", "  - accesssoundeffectchannelstructure #1",
                       "  - accesssoundeffectchannelstructure #2", "  - accesssoundeffectchannelstructure #3",
                       "  - loadsoundeffectchannel #1", "    - result = ", "  - loadsoundeffectchannel #2",
                       "    - result = ", "  - loadsoundeffectchannel #3", "    - result = "}));
    EXPECT_EQ(loadedChannels(kSystemChannelSet), (std::vector<int32_t>{1, 2, 3}));
    // The probe's first sound is loaded silent, so it can be in place without being heard.
    EXPECT_EQ(readSoundChannel(kSystemChannelSet, 1).Volume, 0);
}

TEST_F(SoundEffectsTest, TestProbeFailureClearsAllThreeAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(switchOn());
    // Taken away after the switch-on, so sounds are active and the failure comes from the load
    // itself.
    fs::remove(soundFolder / "Test Probe Library.sel");
    MessageRecorder messages;
    InitializeTestProbeSoundEffectChannel(logger);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind(
                  "The following error occurred while trying to load the test probe's sound effects:\n\n", 0),
              0u);
    EXPECT_TRUE(loadedChannels(kSystemChannelSet).empty());
    // The first failure ends the sequence: channel 1 was tried and channel 2 was not, so the user
    // sees one message and not three.
    EXPECT_EQ(std::count(log.begin(), log.end(), "  - loadsoundeffectchannel #1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "  - loadsoundeffectchannel #2"), 0);
}

TEST_F(SoundEffectsTest, SwitchedOffNothingLoads)
{
    // Initialised but switched off, to show that the switch alone is enough to stop both loads.
    // The probe's log ends after its first line, where the switch is read.
    storeSoundEffectsInfo({0, 1});
    setChannel(1, "Standard Library.sel", 1);
    InitializeTestProbeSoundEffectChannel(logger);
    LoadSoundEffectChannels();
    EXPECT_EQ(log, std::vector<std::string>{"  - accesssoundeffectsinfo"});
    EXPECT_TRUE(loadedChannels(kDiagramChannelSet).empty());
    EXPECT_TRUE(loadedChannels(kSystemChannelSet).empty());
}

} // namespace
} // namespace relaywright
