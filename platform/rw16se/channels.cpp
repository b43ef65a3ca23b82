// The channel calls: loading a record's waves into a channel of a channel set,
// clearing it, its volume, and playback.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/rw16se/channel_record.h"
#include "platform/rw16se/channel_table.h"
#include "platform/rw16se/class_list.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sound_backend.h"
#include "shared/file_names.h"

namespace rw16se {

namespace {

// Marks this library's working data in a channel record ("RSEC").
constexpr uint32_t kChannelDataSignature = 0x43455352;
constexpr int32_t kLoadedFlag = 1;
// Volume values are hundredths of a decibel, from 0 for full down to this floor, which is played
// as true silence and not as a gain of 0.00001.
constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kFullPercent = 100;

// One channel's load. The handle is also written into the channel record, which ties that record
// to this load and to no later one.
struct LoadedChannel {
    uint32_t handle = 0;
    std::vector<std::shared_ptr<const Wave>> waves;
    std::vector<std::unique_ptr<Voice>> voices; // voices[i] plays waves[i]
};

using ChannelKey = std::pair<const void*, int32_t>;

// Keyed by the address of the channel set, so a record copied elsewhere in memory does not bring
// its sounds along.
std::map<ChannelKey, LoadedChannel>& loadedChannels()
{
    static std::map<ChannelKey, LoadedChannel> channels;
    return channels;
}

// The first handle is 1, so it differs from the 0 that markUnloaded writes.
uint32_t nextLoadHandle()
{
    static uint32_t handle = 0;
    return ++handle;
}

// Erasing the entry destroys its voices, and a voice of the Qt back end stops playing in its
// destructor. A channel without an entry is left as it is.
void release(void* channelSet, int32_t channel) { loadedChannels().erase({channelSet, channel}); }

// The channel's sounds, when the record still names this library's load of them.
LoadedChannel* findLoaded(void* channelSet, int32_t channel)
{
    if (!channelSet || !isChannelNumber(channel)) return nullptr;
    const ChannelRecordView record(channelSet, channel);
    if (record.loaded() == 0 || record.dataSignature() != kChannelDataSignature) return nullptr;
    auto it = loadedChannels().find({channelSet, channel});
    // A record can be stored and read back with an old handle: if it says 3 and the channel has
    // since been loaded as 5, it counts as not loaded.
    if (it == loadedChannels().end() || it->second.handle != record.loadHandle()) return nullptr;
    return &it->second;
}

// Voice and wave of a loaded channel's sound, both null when there is none.
std::pair<Voice*, const Wave*> findSound(void* channelSet, int32_t channel, int32_t sound)
{
    LoadedChannel* loaded = findLoaded(channelSet, channel);
    // Sounds are numbered from 1, so sound 1 is voices[0] and 0 must be refused before it becomes
    // index -1.
    if (!loaded || sound < 1 || static_cast<size_t>(sound) > loaded->voices.size()) return {nullptr, nullptr};
    const auto i = static_cast<size_t>(sound - 1);
    return {loaded->voices[i].get(), loaded->waves[i].get()};
}

// 50 percent gives -1204, which gainFromVolumeValue turns into about 0.25, the square of 0.5. Even
// 1 percent gives -8000, so just 0 and below are silent.
int32_t volumeValueFromPercent(int32_t percent)
{
    if (percent <= 0) return kSilentVolume;
    if (percent >= kFullPercent) return 0;
    // Amplitude follows the square of the slider, which sounds even to the ear.
    const double value = 4000.0 * std::log10(percent / 100.0);
    return std::max(kSilentVolume, static_cast<int32_t>(std::lround(value)));
}

// Every 2000 steps down divide the amplitude by ten: -2000 gives 0.1. Values above 0 are held at
// 1, so a volume cannot amplify a wave.
float gainFromVolumeValue(int32_t volume)
{
    if (volume <= kSilentVolume) return 0.0f;
    if (volume >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// Writes all the slots, because entries of an earlier sound would otherwise remain: "2,3" becomes
// 2, 3 and then zeros. Classes beyond the last slot are dropped.
void fillClassList(ChannelRecordView& record, std::string_view classList)
{
    const std::vector<int32_t> classes = parseClassList(classList);
    for (size_t i = 0; i < kClassListEntries; ++i) record.setClassListEntry(i, i < classes.size() ? classes[i] : 0);
}

// Reads every wave of the record; an error text when one cannot be read.
std::string readRecordWaves(SelLibrary& library, const std::string& name, int32_t number, LoadedChannel& out)
{
    for (int32_t w = 1; w <= library.waveCount(number); ++w) {
        auto wave = std::make_shared<Wave>();
        const SelStatus status = library.readWave(number, w, *wave);
        if (status != SelStatus::Ok) return describeLibraryError(status, name, number);
        out.waves.push_back(std::move(wave));
    }
    return {};
}

// Takes the library name and sound number from the record and builds the load in a local object.
// The record and the map change only after every wave has been read and has its voice, so an error
// return leaves the channel unloaded, as the caller marked it.
std::string loadChannel(void* channelSet, const char* folder, int32_t channel)
{
    ChannelRecordView record(channelSet, channel);
    const std::string name = record.libraryFile();
    const int32_t number = record.soundNumber();
    if (name.empty() || number < 1) return "No sound effect has been chosen for this channel.";
    // The name is joined to the folder below, so it has to be a bare file name and not a path.
    if (!isPlainLibraryName(name))
        return "The sound effect library name '" + name + "' is not a file name in the sound effect library folder.";

    SelStatus status = SelStatus::Ok;
    SelLibrary* kept = SelLibrary::kept(rw::fileSystemPath(rw::fileSystemPath(folder), name), status);
    if (!kept) return describeLibraryError(status, name);
    SelLibrary& library = *kept;
    if (!library.hasRecord(number)) return describeLibraryError(SelStatus::NoSuchRecord, name, number);

    LoadedChannel loaded;
    if (std::string error = readRecordWaves(library, name, number, loaded); !error.empty()) return error;
    // The record keeps the volume as a percentage, while SETCHANNELVOLUMESE takes a volume value,
    // so the conversion is needed only here.
    const float gain = gainFromVolumeValue(volumeValueFromPercent(record.volume()));
    for (size_t i = 0; i < loaded.waves.size(); ++i) {
        const VoiceTag tag{channelSet, channel, static_cast<int32_t>(i + 1)};
        loaded.voices.push_back(currentBackend().createVoice(tag, loaded.waves[i]));
        loaded.voices.back()->setGain(gain);
    }
    loaded.handle = nextLoadHandle();

    const RecordHeader& header = library.header(number);
    record.setSoundName(rw::le::trim(header.name));
    fillClassList(record, header.classList);
    // findLoaded accepts the channel only when the signature and handle, the loaded flag and the
    // map entry are all in place.
    record.setWorkingData(kChannelDataSignature, loaded.handle, static_cast<int32_t>(loaded.waves.size()));
    record.setLoaded(kLoadedFlag);
    loadedChannels()[{channelSet, channel}] = std::move(loaded);
    return {};
}

// Keeps the chosen library name and sound number, which loadChannel reads right after this.
void markUnloaded(ChannelRecordView& record)
{
    record.setLoaded(0);
    record.setWorkingData(0, 0, 0);
}

} // namespace

// The records keep their loaded flag, but findLoaded no longer finds an entry for them, so later
// calls treat these channels as unloaded.
void releaseAllChannels() { loadedChannels().clear(); }

// The block must be released with RW16SE_FREESTRING, which uses the matching std::free. The result
// is null when memory runs out.
char* newText(std::string_view text)
{
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out) return nullptr;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return out;
}

} // namespace rw16se

using namespace rw16se;

// An empty text means success, any other is the message for the user. The old sounds go first, so
// a failed load still leaves the channel silent and unloaded.
char* LOADSOUNDEFFECTCHANNELSE(void* channelSet, const char* folder, int32_t channel, int32_t)
{
    if (!channelSet || !isChannelNumber(channel)) return newText("The sound effect channel number is not valid.");
    release(channelSet, channel);
    ChannelRecordView record(channelSet, channel);
    markUnloaded(record);
    return newText(loadChannel(channelSet, folder ? folder : "", channel));
}

// Forgets the chosen sound as well as the load, while the volume and the class list in the record
// keep their values.
void CLEARSOUNDEFFECTCHANNELSE(void* channelSet, int32_t channel)
{
    if (!channelSet || !isChannelNumber(channel)) return;
    release(channelSet, channel);
    ChannelRecordView record(channelSet, channel);
    markUnloaded(record);
    record.setLibraryFile("");
    record.setSoundNumber(0);
    record.setSoundName("");
}

// Expects a volume value such as GETBUFFERVOLUMEVALUEFROMINDEX returns, not a percentage. It is
// not stored in the record, so the next load starts from the record's own volume again.
void SETCHANNELVOLUMESE(void* channelSet, int32_t channel, int32_t volume)
{
    LoadedChannel* loaded = findLoaded(channelSet, channel);
    if (!loaded) return;
    const float gain = gainFromVolumeValue(volume);
    for (auto& voice : loaded->voices) voice->setGain(gain);
}

int32_t GETBUFFERVOLUMEVALUEFROMINDEX(int32_t percent) { return volumeValueFromPercent(percent); }

// The offset counts bytes of sample data. The answer 1 means that the voice was told to play;
// without an output device it stays silent all the same.
int32_t STARTSOUND(void* channelSet, int32_t channel, int32_t sound, int32_t offset)
{
    auto [voice, wave] = findSound(channelSet, channel, sound);
    if (!voice) return 0;
    const auto length = static_cast<uint32_t>(wave->samples.size());
    auto start = static_cast<uint32_t>(offset);
    if (offset < 0 || start >= length) start = 0;
    // Playback must begin on a whole sample frame, or bytes and channels would be mixed up: with
    // 16-bit stereo, 4 bytes a frame, offset 1003 becomes 1000.
    start -= start % wave->format.blockAlign();
    voice->play(start, wave->loop);
    return 1;
}

void STOPSOUND(void* channelSet, int32_t channel, int32_t sound)
{
    if (Voice* voice = findSound(channelSet, channel, sound).first) voice->stop();
}

// A first channel below 1 is raised to 1, so record 0 of the set is passed over.
void STOPALLSOUNDS(void* channelSet, int32_t firstChannel)
{
    for (int32_t channel = std::max(firstChannel, kFirstChannel); channel <= kLastChannel; ++channel) {
        LoadedChannel* loaded = findLoaded(channelSet, channel);
        if (!loaded) continue;
        for (auto& voice : loaded->voices)
            if (voice->isPlaying()) voice->stop();
    }
}

// A byte position within the wave. 0 is also the answer for a sound that is not playing or not
// loaded; GETSOUNDSTATUS tells whether it plays.
int32_t GETSOUNDPOSITION(void* channelSet, int32_t channel, int32_t sound)
{
    const Voice* voice = findSound(channelSet, channel, sound).first;
    return voice ? static_cast<int32_t>(voice->position()) : 0;
}

int32_t GETSOUNDSTATUS(void* channelSet, int32_t channel, int32_t sound)
{
    const Voice* voice = findSound(channelSet, channel, sound).first;
    return voice && voice->isPlaying() ? 1 : 0;
}

// Counted in bytes, the unit of STARTSOUND's offset and GETSOUNDPOSITION's answer.
int32_t GETCHANNELBUFFERBYTES(void* channelSet, int32_t channel, int32_t sound)
{
    const Wave* wave = findSound(channelSet, channel, sound).second;
    return wave ? static_cast<int32_t>(wave->samples.size()) : 0;
}
