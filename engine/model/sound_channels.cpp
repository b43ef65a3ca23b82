/*
 * Holds the two sets of sound channel records and the remembered library folder, and applies
 * channel changes to the ladder cells that refer to them. Loading, clearing and volume changes are
 * passed to the sound library together with the address of the set. A stored channel takes its
 * class list from the library file it names, which needs the folder to be set beforehand. That
 * class list later decides which cells may keep their sound when invalid assignments are removed.
 */
#include "engine/model/sound_channels.h"

#include "engine/model/caller_text.h"
#include "engine/model/file_routines.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "platform/rw16se/class_list.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <memory>

namespace rw16 {
namespace {

using ChannelSet = std::array<rw::SoundChannelRecord, kLastSoundChannel + 1>;

constexpr int32_t kMainBreakerChannel = 1;
constexpr int32_t kFirstSymbolCountChannel = 2;
// The sound of a class type 21 symbol is chosen as for class type 7.
constexpr int32_t kSharedSoundClassType = 21;
constexpr int32_t kSoundClassTypeOf21 = 7;

// `set` indexes the array unchecked, so callers test it with `isChannelSet` first or pass one of
// the two constants.
ChannelSet& channelSet(int32_t set)
{
    static ChannelSet sets[2]{};
    return sets[set];
}

std::string& libraryFolder()
{
    static std::string folder;
    return folder;
}

bool isChannelSet(int32_t set) { return set == kDiagramChannelSet || set == kSystemChannelSet; }
// Channel 0 passes here, because its record can be stored and read, but fails `isSoundChannel`,
// because 0 in a cell means that no sound is assigned.
bool isChannelIndex(int32_t channel) { return channel >= 0 && channel <= kLastSoundChannel; }
bool isSoundChannel(int32_t channel) { return channel >= 1 && channel <= kLastSoundChannel; }

// A first channel below 1 counts as 2 (the main breaker is left out), one
// above the last as 1.
int32_t firstChannelFrom(int32_t first)
{
    if (first < 1) return kFirstSymbolCountChannel;
    if (first > kLastSoundChannel) return kMainBreakerChannel;
    return first;
}

// The view is bounded by the size of the field, so a name that fills it completely needs no
// terminator.
std::string libraryFileOf(const rw::SoundChannelRecord& r)
{
    return rw::le::trim(std::string_view(r.LibraryFile, sizeof r.LibraryFile)); // blanks and NULs
}

bool hasChosenSound(const rw::SoundChannelRecord& r) { return !libraryFileOf(r).empty() && r.SoundNumber > 0; }

// Each failed check returns before the class list is touched, so the list that came with the
// record survives when the library cannot be used.
void fillClassListFromLibrary(rw::SoundChannelRecord& r)
{
    const std::string name = libraryFileOf(r);
    if (libraryFolder().empty() || r.SoundNumber < 1 || !isPlainFileName(name)) return;
    rw16se::SelStatus status = rw16se::SelStatus::Ok;
    const rw16se::SelLibrary* library =
        rw16se::SelLibrary::kept(rw::fileSystemPath(rw::fileSystemPath(libraryFolder()), name), status);
    if (!library || !library->hasRecord(r.SoundNumber)) return;
    const std::vector<int32_t> classes = rw16se::parseClassList(library->header(r.SoundNumber).classList);
    // The whole list is rewritten: with 3 classes in the library the first 3 entries are set and
    // the rest become 0, while classes beyond the length of the list are dropped.
    for (size_t i = 0; i < rw::kSoundChannelClassListLength; ++i)
        r.ClassList[i] = i < classes.size() ? classes[i] : 0;
}

bool classListHolds(const rw::SoundChannelRecord& r, int32_t classType)
{
    return std::find(std::begin(r.ClassList), std::end(r.ClassList), classType) != std::end(r.ClassList);
}

// Visits every cell of rungs 1..rungs, columns 1..columns, plane 0 then 1,
// that the table holds.
template <typename Visit> void forEachCell(int32_t rungs, int32_t columns, Visit visit)
{
    for (int32_t rung = 1; rung <= rungs; ++rung)
        for (int32_t column = 1; column <= columns; ++column)
            for (int32_t plane : {0, 1})
                if (PackedCell* cell = ladderCell(rung, plane, column)) visit(*cell);
}

int32_t symbolOf(const PackedCell& cell) { return cellValue(cell, cellfield::kSymbolCode); }
int32_t soundChannelOf(const PackedCell& cell) { return cellValue(cell, cellfield::kSoundEffectIndex); }

// The cell's channel is used as an array index without a check, so the caller must have passed it
// through `isSoundChannel`. A symbol of class type 21 is looked up as 7, so a channel that lists 7
// is valid for both.
bool hasValidSound(const PackedCell& cell)
{
    int32_t classType = modelServices().symbolClassType(symbolOf(cell));
    if (classType == kSharedSoundClassType) classType = kSoundClassTypeOf21;
    return classListHolds(channelSet(kDiagramChannelSet)[static_cast<size_t>(soundChannelOf(cell))], classType);
}

void* setAddress(int32_t set) { return channelSet(set).data(); }

} // namespace

rw::SoundChannelRecord* soundChannelSet(int32_t set) { return isChannelSet(set) ? channelSet(set).data() : nullptr; }

rw::SoundEffectsInfo& soundEffectsInfo()
{
    static rw::SoundEffectsInfo info{};
    return info;
}

const std::string& soundLibraryFolder() { return libraryFolder(); }

void storeSoundChannel(int32_t set, int32_t channel, const rw::SoundChannelRecord& record)
{
    if (!isChannelSet(set) || !isChannelIndex(channel)) return;
    rw::SoundChannelRecord& stored = channelSet(set)[static_cast<size_t>(channel)];
    stored = record;
    // Runs on the stored copy, after the assignment, so the caller's record keeps its own class
    // list.
    fillClassListFromLibrary(stored);
}

} // namespace rw16

using namespace rw16;

void ACCESSSOUNDEFFECTSINFO(int32_t direction, rw::SoundEffectsInfo& block)
{
    constexpr int32_t kStore = 1;
    // Only direction 1 stores; any other value reads. The channel access below differs: there any
    // value but 0 stores.
    if (direction == kStore) soundEffectsInfo() = block;
    else block = soundEffectsInfo();
}

void ACCESSSOUNDEFFECTCHANNELSTRUCTURE(int32_t set, int32_t direction, int32_t channel,
                                       rw::SoundChannelRecord& record)
{
    if (!isChannelSet(set) || !isChannelIndex(channel)) return;
    if (direction != 0) storeSoundChannel(set, channel, record);
    else record = soundChannelSet(set)[channel];
}

void SETSOUNDEFFECTLIBRARYFOLDER(const char* folder) { libraryFolder() = callerText(folder); }

int32_t GETTOTALSOUNDEFFECTCHANNELSUSED(int32_t first)
{
    const rw::SoundChannelRecord* channels = soundChannelSet(kDiagramChannelSet);
    // The end pointer lies one past channel 20, so the last channel is counted. A `first` of 0
    // counts channels 2 to 20, and a `first` of 25 counts 1 to 20.
    return static_cast<int32_t>(std::count_if(channels + firstChannelFrom(first), channels + kLastSoundChannel + 1,
                                              hasChosenSound));
}

char* LOADSOUNDEFFECTCHANNEL(int32_t set, const char* folder, int32_t channel, int32_t flag)
{
    if (!isChannelSet(set)) return newCallerText("");
    // The folder is remembered before the load and whatever its outcome; a null folder keeps the
    // earlier one.
    if (folder) libraryFolder() = folder;
    // The library's string must be released with the library's own function, so the text is copied
    // into a new caller text before the owner goes out of scope.
    const std::unique_ptr<char, decltype(&RW16SE_FREESTRING)> result(
        LOADSOUNDEFFECTCHANNELSE(setAddress(set), folder, channel, flag), &RW16SE_FREESTRING);
    return newCallerText(result ? result.get() : "");
}

void CLEARSOUNDEFFECTCHANNEL(int32_t set, int32_t channel)
{
    if (isChannelSet(set)) CLEARSOUNDEFFECTCHANNELSE(setAddress(set), channel);
}

void CLEARALLSOUNDEFFECTCHANNELS(int32_t first)
{
    for (int32_t channel = firstChannelFrom(first); channel <= kLastSoundChannel; ++channel)
        CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
}

void SETSOUNDEFFECTCHANNELVOLUME(int32_t set, int32_t channel, int32_t volume)
{
    if (isChannelSet(set)) SETCHANNELVOLUMESE(setAddress(set), channel, volume);
}

int32_t REMOVEINVALIDSOUNDEFFECTASSIGNMENT(int32_t rungs, int32_t columns)
{
    int32_t removed = 0;
    forEachCell(rungs, columns, [&](PackedCell& cell) {
        // The order of the tests matters: the channel range is checked before `hasValidSound` uses
        // the channel as an index. Cells without a symbol or without a sound are passed over and
        // not counted.
        if (symbolOf(cell) <= 0 || !isSoundChannel(soundChannelOf(cell)) || hasValidSound(cell)) return;
        setCellValue(cell, cellfield::kSoundEffectIndex, 0);
        ++removed;
    });
    return removed;
}

// The symbol code is not looked at, so a cell without a symbol counts too if it carries the
// channel, and channel 0 counts the cells that have no sound.
int32_t GETTOTALSYMBOLSUSINGSOUNDEFFECTCHANNEL(int32_t rungs, int32_t columns, int32_t channel)
{
    int32_t count = 0;
    forEachCell(rungs, columns, [&](PackedCell& cell) { count += soundChannelOf(cell) == channel ? 1 : 0; });
    return count;
}

int32_t CLEARSOUNDEFFECTSINSYMBOLSUSINGCHANNEL(int32_t rungs, int32_t columns, int32_t channel)
{
    // Channel 0 is refused because cells holding it have no sound to clear.
    if (!isSoundChannel(channel)) return 0;
    int32_t cleared = 0;
    forEachCell(rungs, columns, [&](PackedCell& cell) {
        if (symbolOf(cell) <= 0 || soundChannelOf(cell) != channel) return;
        setCellValue(cell, cellfield::kSoundEffectIndex, 0);
        ++cleared;
    });
    return cleared;
}
