/*
 * Wraps the engine's sound calls: reading and writing channel records, starting the sound output
 * and loading the channels' sounds. The state lives in the engine, so the functions here read a
 * record or the info structure, change their copy and store it back. A channel is first stored
 * with its library and record number and then loaded, and loading needs SoundsOn and
 * SoundInitialised both set. InitializeSoundEffects() sets the second of these, so it has to
 * succeed before LoadSoundEffectChannels() does anything.
 */
#include "app/circuit/sound_effects.h"

#include "app/dialogs/message_box.h"
#include "app/dialogs/program_window.h"
#include "app/dialogs/progress_window.h"
#include "app/files/app_folders.h"
#include "app/files/file_routines.h"
#include "engine/rw16.h"
#include "platform/rw16se/rw16se.h"
#include "shared/le_codec.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <memory>

namespace relaywright {
namespace {

// The engine uses one function for both directions: kGet fills the structure passed in, kSet takes
// its contents over.
constexpr int32_t kGet = 0, kSet = 1;
constexpr int32_t kSoundsOff = 0;
constexpr const char* kSoundErrorTitle = "Sound Effects Error";

// Holds the replacement for INITSOUNDEFFECTS. While it is empty the engine's own call is used, so
// setting an empty function restores the normal start.
std::function<int32_t()>& initialiser()
{
    static std::function<int32_t()> call;
    return call;
}

int32_t initialiseSoundLibrary()
{
    if (initialiser()) return initialiser()();
    constexpr int32_t kNoWindow = 0;
    return INITSOUNDEFFECTS(kNoWindow);
}

std::string fixedText(const char* field, size_t width)
{
    return rw::le::trim(rw::le::loadText(reinterpret_cast<const uint8_t*>(field), width));
}

// The engine's text result, released; empty when there was none.
std::string takeText(char* text)
{
    // The text has to be copied before it is released on the next line.
    std::string result = text != nullptr ? std::string(text) : std::string();
    RW16_FREESTRING(text);
    return result;
}

// An empty result means that the channel was loaded; otherwise the text is the engine's error,
// which the callers show.
std::string loadChannel(int32_t set, int32_t channel)
{
    constexpr int32_t kLoadFlag = 1;
    return takeText(LOADSOUNDEFFECTCHANNEL(set, appFolders().soundEffectLibraries.c_str(), channel, kLoadFlag));
}

void showSoundError(const std::string& text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kSoundErrorTitle, programWindow());
}

} // namespace

void SetSoundLibraryInitialiser(std::function<int32_t()> initialise) { initialiser() = std::move(initialise); }

std::string channelLibrary(const rw::SoundChannelRecord& record)
{
    // The width comes from sizeof, which is right as long as the field is an array inside the
    // record; a pointer would give the pointer's size. The setters below depend on this too.
    return fixedText(record.LibraryFile, sizeof record.LibraryFile);
}

std::string channelSoundName(const rw::SoundChannelRecord& record)
{
    return fixedText(record.SoundName, sizeof record.SoundName);
}

void setChannelLibrary(rw::SoundChannelRecord& record, std::string_view library)
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(record.LibraryFile), library, sizeof record.LibraryFile);
}

void setChannelSoundName(rw::SoundChannelRecord& record, std::string_view name)
{
    rw::le::storeText(reinterpret_cast<uint8_t*>(record.SoundName), name, sizeof record.SoundName);
}

bool channelHasSound(const rw::SoundChannelRecord& record)
{
    // Both parts are needed: record numbers count from 1, and a number without a library names no
    // sound.
    return record.SoundNumber > 0 && !channelLibrary(record).empty();
}

rw::SoundChannelRecord readSoundChannel(int32_t set, int32_t channel)
{
    rw::SoundChannelRecord record{};
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, kGet, channel, record);
    return record;
}

// Takes the record by value because the engine's call works on a modifiable structure. The
// caller's record stays unchanged, and WriteSoundEffectChannels() can pass constant ones.
void storeSoundChannel(int32_t set, int32_t channel, rw::SoundChannelRecord record)
{
    ACCESSSOUNDEFFECTCHANNELSTRUCTURE(set, kSet, channel, record);
}

rw::SoundEffectsInfo readSoundEffectsInfo()
{
    rw::SoundEffectsInfo info{};
    ACCESSSOUNDEFFECTSINFO(kGet, info);
    return info;
}

void storeSoundEffectsInfo(rw::SoundEffectsInfo info) { ACCESSSOUNDEFFECTSINFO(kSet, info); }

bool soundEffectsActive()
{
    const rw::SoundEffectsInfo info = readSoundEffectsInfo();
    return info.SoundsOn != 0 && info.SoundInitialised != 0;
}

int32_t InitializeSoundEffects(bool tellUser)
{
    // The start call reports success with 0. On a failure nothing is stored, so the info structure
    // stays as it was.
    if (initialiseSoundLibrary() != 0) {
        if (tellUser)
            showSoundError("The sound effects could not be started because no audio output is available. The "
                           "program goes on without sound effects.");
        return -1;
    }
    rw::SoundEffectsInfo info = readSoundEffectsInfo();
    info.SoundInitialised = 1;
    storeSoundEffectsInfo(info);
    return 0;
}

void SetSoundEffectsEnabled(int32_t enable)
{
    rw::SoundEffectsInfo info = readSoundEffectsInfo();
    info.SoundsOn = enable;
    if (enable != 0 && info.SoundInitialised == 0) {
        // info was read before InitializeSoundEffects() stored its own copy with the flag set.
        // Without setting the flag here too, the store below would write the old 0 back and the
        // output would count as not started.
        if (InitializeSoundEffects(true) == 0) info.SoundInitialised = 1;
        else info.SoundsOn = kSoundsOff;
    }
    storeSoundEffectsInfo(info);
}

void StartSoundEffects(const std::string& soundFolder, const std::function<void(std::string_view)>& log)
{
    rw::SoundEffectsInfo info = readSoundEffectsInfo();
    // A missing folder leaves SoundsOn as it is; the setting is switched off below just when the
    // output fails to start.
    if (info.SoundsOn == 0 || !IsExistingFolder(soundFolder)) return;
    if (InitializeSoundEffects(false) == 0) return;
    info.SoundsOn = kSoundsOff;
    storeSoundEffectsInfo(info);
    log("  - no audio output: sound effects switched off");
}

void PreInitializeAllSoundEffectChannels()
{
    if (readSoundEffectsInfo().SoundInitialised == 0) return;
    std::array<rw::SoundChannelRecord, kSoundChannels + 1> saved{};
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        saved[channel] = readSoundChannel(kDiagramChannelSet, channel);
        // The sounds are cleared below, so the saved records must not claim to be loaded:
        // LoadSoundEffectChannels() skips channels whose Loaded is not 0, and these would stay
        // silent.
        saved[channel].Loaded = 0;
    }
    rw::SoundChannelRecord warmUp{};
    warmUp.Volume = 100;
    setChannelLibrary(warmUp, "Standard Library.sel");
    warmUp.SoundNumber = 21;
    setChannelSoundName(warmUp, "");
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
        storeSoundChannel(kDiagramChannelSet, channel, warmUp);
    }
    // Loads and clears the same sound in one channel after another. The load results are dropped,
    // so a failure here goes unreported and the saved records are still written back.
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        loadChannel(kDiagramChannelSet, channel);
        CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
    }
    WriteSoundEffectChannels(saved);
}

void InitializeTestProbeSoundEffectChannel(const std::function<void(std::string_view)>& log)
{
    constexpr int32_t kProbeChannels = 3;
    constexpr std::array<const char*, kProbeChannels> kNames{"Beep", "Button Click", "Button Slide"};
    log("  - accesssoundeffectsinfo");
    if (!soundEffectsActive()) return;
    for (int32_t channel = 1; channel <= kProbeChannels; ++channel) {
        rw::SoundChannelRecord record{};
        setChannelLibrary(record, "Test Probe Library.sel");
        record.SoundNumber = channel;
        setChannelSoundName(record, kNames[channel - 1]);
        log("  - accesssoundeffectchannelstructure #" + std::to_string(channel));
        storeSoundChannel(kSystemChannelSet, channel, record);
    }
    for (int32_t channel = 1; channel <= kProbeChannels; ++channel) {
        log("  - loadsoundeffectchannel #" + std::to_string(channel));
        const std::string result = loadChannel(kSystemChannelSet, channel);
        log("    - result = " + result);
        if (result.empty()) continue;
        // One failure gives up the whole set: if channel 2 fails, channel 1, already loaded, is
        // cleared along with 2 and 3, and channel 3 is not tried.
        for (int32_t clear = 1; clear <= kProbeChannels; ++clear) CLEARSOUNDEFFECTCHANNEL(kSystemChannelSet, clear);
        showSoundError("The following error occurred while trying to load the test probe's sound effects:\n\n" +
                       result);
        return;
    }
}

std::string channelLoadFailureMessage(int32_t channel, std::string_view error)
{
    constexpr int32_t kBackgroundChannel = 2;
    const std::string first =
        channel == kBackgroundChannel
            ? std::string("The following error occurred while trying to load the background sound effects:")
            : "The following error occurred while trying to load the sound effects for channel #" +
                  std::to_string(channel) + ":";
    return first + "\n\n" + std::string(error);
}

void LoadSoundEffectChannels()
{
    if (!soundEffectsActive()) return;
    constexpr float kNoHold = 0.0F;
    HeldProgress progress("Initializing sound effects...", programWindow(), kNoHold);
    size_t done = 0;
    // At least 1, so that the progress never has a total of 0 when no channel is in use.
    const auto total = static_cast<size_t>(std::max(GETTOTALSOUNDEFFECTCHANNELSUSED(0), 1));
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const rw::SoundChannelRecord record = readSoundChannel(kDiagramChannelSet, channel);
        // Skipped channels do not advance the progress, so calling this again loads just what is
        // still missing.
        if (record.Loaded != 0 || !channelHasSound(record)) continue;
        QCoreApplication::processEvents();
        // A failed load leaves the channel unloaded with its library and
        // record, so the diagram keeps its sound.
        const std::string result = loadChannel(kDiagramChannelSet, channel);
        progress.show(++done, total);
        if (!result.empty()) showSoundError(channelLoadFailureMessage(channel, result));
    }
    // Fills the progress at the end whatever count the loop reached.
    progress.show(total, total);
    progress.close();
}

void WriteSoundEffectChannels(std::span<const rw::SoundChannelRecord> records)
{
    // Entry 0 is unused because channels count from 1: 21 records fill channels 1 to 20, and an
    // empty span writes nothing.
    for (size_t i = 1; i < records.size(); ++i)
        storeSoundChannel(kDiagramChannelSet, static_cast<int32_t>(i), records[i]);
}

} // namespace relaywright
