/*
 * Gives each test a private folder and a known engine state, then restores what was there. The
 * channels and the switch belong to the engine and outlive a test, so SetUp copies them before its
 * first change and TearDown writes the copies back. A test sets audioAnswer before switching
 * sounds on, and reads initialisations and log afterwards. Setting a channel only stores its
 * record; loading is a separate step that the test asks for.
 */
#pragma once
// SoundFixture: the real engine's sound channels and switch with the shipped
// sound libraries copied into the test's sound folder beside a broken one
// ("Broken.sel"); every diagram channel blank, sounds on but not set up, the
// sound library's set-up replaced (no test needs an audio output). Everything
// is put back afterwards.

#include "app/circuit/sound_effects.h"
#include "engine/rw16.h"
#include "app/settings/settings_ini.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace relaywright::testing {

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        program_test::TestFolders prepared = program_test::prepareProgramTest("sound_effects_");
        folder = prepared.folder;
        soundFolder = folder / "Sound Effect Libraries";
        fs::create_directories(soundFolder);
        const fs::path shipped = fs::path(prepared.program) / "Sound Effect Libraries";
        for (const char* library : {"Standard Library.sel", "Test Probe Library.sel"})
            fs::copy_file(shipped / library, soundFolder / library);
        std::ofstream(soundFolder / "Broken.sel") << "not a sound library";
        savedFolders = appFolders();
        // Has to be set before the prepared folders are put to use in the next call, which is what
        // makes the program look for its libraries here.
        prepared.folders.soundEffectLibraries = soundFolder.string();
        program_test::useFolders(prepared);
        SetSettingsFolder(folder.string());
        savedInfo = readSoundEffectsInfo();
        for (int32_t channel = 1; channel <= kSoundChannels; ++channel)
            savedChannels[channel] = readSoundChannel(kDiagramChannelSet, channel);
        SetSoundLibraryInitialiser([this] {
            ++initialisations;
            return audioAnswer;
        });
        storeSoundEffectsInfo({-1, 0});
        for (int32_t channel = 1; channel <= kSoundChannels; ++channel) setChannel(channel, "", 0);
    }
    void TearDown() override
    {
        for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
            CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
            // The channels have just been cleared, so a saved Loaded mark would claim a sound that
            // is no longer there.
            savedChannels[channel].Loaded = 0;
        }
        WriteSoundEffectChannels(savedChannels);
        for (int32_t channel = 1; channel <= 3; ++channel) CLEARSOUNDEFFECTCHANNEL(kSystemChannelSet, channel);
        storeSoundEffectsInfo(savedInfo);
        // The initialiser captured this fixture, so it must be taken out before the object is
        // destroyed.
        SetSoundLibraryInitialiser(nullptr);
        setAppFolders(savedFolders);
        SetSettingsFolder("");
        std::filesystem::remove_all(folder);
    }

    static void setChannel(int32_t channel, const std::string& library, int32_t record, int32_t volume = 100)
    {
        // Every field starts at zero, so the stored record counts as not loaded.
        rw::SoundChannelRecord r{};
        r.Volume = volume;
        setChannelLibrary(r, library);
        r.SoundNumber = record;
        storeSoundChannel(kDiagramChannelSet, channel, r);
    }
    static std::vector<int32_t> loadedChannels(int32_t set)
    {
        std::vector<int32_t> loaded;
        for (int32_t channel = 1; channel <= kSoundChannels; ++channel)
            if (readSoundChannel(set, channel).Loaded != 0) loaded.push_back(channel);
        return loaded;
    }
    void switchOn()
    {
        SetSoundEffectsEnabled(-1);
        // A failed ASSERT leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(soundEffectsActive());
    }

    std::filesystem::path folder, soundFolder;
    AppFolders savedFolders;
    rw::SoundEffectsInfo savedInfo{};
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> savedChannels{};
    int32_t initialisations = 0;
    int32_t audioAnswer = 0;
    std::vector<std::string> log;
    std::function<void(std::string_view)> logger = [this](std::string_view line) { log.emplace_back(line); };
};

} // namespace relaywright::testing
