/*
 * Finds which library sounds suit a channel or a symbol class, and writes the chosen one into a
 * channel record. Names flow from soundLibraryNames to soundOffersOf, and the choice goes on to
 * storeChosenDiagramSound or, for a bare record, applyChosenSound. Most display texts and the
 * class comparison rest on readSoundHeader, which goes back to the library file on each call, as
 * nothing is cached here. Library read failures travel as text in the result's error field, which
 * callers must test before trusting an empty name or list.
 */
#include "app/circuit/sound_choice_rules.h"

#include "app/circuit/sound_effects.h"
#include "app/display/diagram_modified.h"
#include "app/files/paths.h"
#include "app/text/qt_text.h"
#include "engine/rw16.h"
#include "platform/rw16se/class_list.h"
#include "platform/rw16se/rw16se.h"
#include "platform/rw16se/sel_format.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace relaywright {
namespace {

constexpr int32_t kSoundLibraryType = 1;

// Items are trimmed but empty ones are kept, so an empty list yields one empty item and "2, 3"
// equals "2,3". On the last item comma is npos, and substr cuts the oversized length at the end of
// the text.
std::vector<std::string> splitItems(std::string_view list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        items.push_back(rw::le::trim(list.substr(start, comma - start)));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

std::string upper(std::string text)
{
    // The unsigned char parameter matters: toupper is undefined for the negative values that
    // non-ASCII bytes have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Cuts four characters without checking what they are, so the caller must know that the name ends
// in an extension of that length.
std::string withoutExtension(const std::string& library) { return library.substr(0, library.size() - 4); }

std::string readFailureText(rw16se::SelStatus status)
{
    switch (status) {
    case rw16se::SelStatus::NotALibrary: return "The file is not a sound effect library.";
    case rw16se::SelStatus::Corrupt: return "The library is damaged.";
    default: return "The file could not be read.";
    }
}

std::string libraryPath(const std::string& folder, std::string_view library)
{
    return rw::pathText(rw::fileSystemPath(rw::fileSystemPath(folder), library));
}

} // namespace

std::string soundChannelLabel(int32_t channel)
{
    if (channel == 1) return "Main Breaker Sound";
    if (channel == 2) return "Background Sound";
    return "Channel # " + std::to_string(channel - 2);
}

// Timer coils (class 21) are absent from the symbol classes because symbolSoundChoices looks them
// up as class 7.
std::string browserClassList(int32_t channel)
{
    if (channel == 1) return "-1";
    if (channel == 2) return "-2";
    return "2,3,4,7,9,14,16,18,19,20";
}

bool sameClassLists(std::string_view a, std::string_view b) { return splitItems(a) == splitItems(b); }

std::vector<std::string> soundLibraryNames(const std::string& folder)
{
    std::vector<std::string> names;
    const QDir dir(toQtPath(folder));
    for (const QFileInfo& file : dir.entryInfoList({"*.sel"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Testing the size first spares empty files the library type call.
        if (file.size() <= 0) continue;
        if (GETLIBRARYTYPE(fromQt(file.absoluteFilePath()).c_str()) != kSoundLibraryType) continue;
        std::string name = rw::le::trim(withoutExtension(fromQt(file.fileName())));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

SoundOffers soundOffersOf(const std::string& path, std::string_view classList)
{
    SoundOffers result;
    if (!std::filesystem::is_regular_file(rw::fileSystemPath(path))) {
        result.error = "File not found";
        return result;
    }
    rw16se::SelLibrary::Opened opened = rw16se::SelLibrary::open(rw::fileSystemPath(path));
    if (opened.status != rw16se::SelStatus::Ok) {
        result.error = readFailureText(opened.status);
        return result;
    }
    // The reference points into opened, which must stay alive through the loop; the library is
    // dereferenced only after the status was found to be Ok.
    const rw16se::SelLibrary& library = *opened.library;
    if (library.recordCount() <= 0) {
        result.error = "The library is empty.";
        return result;
    }
    // Records are numbered from 1, and that number is what a channel later stores as SoundNumber.
    // No offers with an empty error means that the library was read but nothing suits.
    for (int32_t record = 1; record <= library.recordCount(); ++record) {
        const rw16se::RecordHeader& header = library.header(record);
        if (rw16se::classListsMeet(classList, header.classList))
            result.offers.push_back({rw::le::trim(header.name), record});
    }
    return result;
}

std::string libraryReadFailureMessage(std::string_view library, std::string_view error)
{
    return "The following error occurred while trying to access the sound effect library '" + std::string(library) +
           "';\n\n" + std::string(error);
}

SoundHeader readSoundHeader(const std::string& folder, std::string_view library, int32_t record)
{
    SoundHeader result;
    // A record's library is a plain file name inside the sound folder.
    if (!rw16se::isPlainLibraryName(library)) {
        result.error = "The library name is not valid.";
        return result;
    }
    std::array<uint8_t, rw16se::RecordHeader::kSize> bytes{};
    char* error = GETLIBRARYRECORDHEADER(libraryPath(folder, library).c_str(), kSoundLibraryType, record, bytes.data());
    // A null pointer means success. The text must be copied before the next line releases it.
    result.error = error != nullptr ? error : "";
    RW16SE_FREESTRING(error);
    // On failure the name and class list stay empty, so callers that skip the error test see a
    // blank name.
    if (!result.error.empty()) return result;
    const rw16se::RecordHeader header = rw16se::RecordHeader::decode(bytes.data());
    result.name = rw::le::trim(header.name);
    result.classList = rw::le::trim(header.classList);
    return result;
}

SetupRow soundSetupRow(const rw::SoundChannelRecord& record, bool templateRecord, const std::string& folder)
{
    const std::string library = channelLibrary(record);
    const bool named = library.size() > 4 && record.SoundNumber > 0;
    // The size test guarantees at least one character before the extension. Template records must
    // also end in .sel in either case: "Bells.sel" has 9 characters, so the last four are compared
    // and the row shows "Bells".
    const bool hasSound = templateRecord ? named && upper(library.substr(library.size() - 4)) == ".SEL" : named;
    if (!hasSound) return {kNoSoundText, kNoSoundText};
    const SoundHeader header = readSoundHeader(folder, library, record.SoundNumber);
    return {withoutExtension(library), header.name};
}

void applyChosenSound(rw::SoundChannelRecord& record, std::string_view library, int32_t soundRecord)
{
    constexpr int32_t kFullVolume = 100;
    // The record now names another sound, so whatever was loaded for it no longer counts. A volume
    // already set, such as 40, is kept.
    record.Loaded = 0;
    if (record.Volume == 0) record.Volume = kFullVolume;
    setChannelLibrary(record, std::string(library) + ".sel");
    record.SoundNumber = soundRecord;
}

bool storeChosenDiagramSound(int32_t channel, const ChosenSound& chosen, const std::string& folder,
                             const std::function<bool()>& consent)
{
    SetDiagramModified();
    // Read before the channel is cleared further down, because this copy carries the old volume
    // over to the new sound.
    rw::SoundChannelRecord record = readSoundChannel(kDiagramChannelSet, channel);
    if (record.SoundNumber > 0) {
        const SoundHeader current = readSoundHeader(folder, channelLibrary(record), record.SoundNumber);
        const SoundHeader next = readSoundHeader(folder, chosen.library + ".sel", chosen.record);
        rw::DIAGRAMSIZE size{};
        GETDLLDIAGRAMSIZESTRUCTURE(size);
        // The comparison respects order, so "2,3" and "3,2" count as different. Symbols are
        // counted only when the lists differ, and consent is asked only when at least one symbol
        // uses the channel. A refusal returns before the channel or its symbols are cleared.
        if (!sameClassLists(current.classList, next.classList) &&
            GETTOTALSYMBOLSUSINGSOUNDEFFECTCHANNEL(size.Rungs, size.Columns, channel) > 0) {
            if (!consent()) return false;
            CLEARSOUNDEFFECTSINSYMBOLSUSINGCHANNEL(size.Rungs, size.Columns, channel);
        }
    }
    CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
    applyChosenSound(record, chosen.library, chosen.record);
    storeSoundChannel(kDiagramChannelSet, channel, record);
    return true;
}

void removeDiagramSound(int32_t channel)
{
    CLEARSOUNDEFFECTCHANNEL(kDiagramChannelSet, channel);
    SetDiagramModified();
}

// Changes only the record passed in and leaves its volume, which applyChosenSound keeps for the
// next sound unless it is 0.
void removeTemplateSound(rw::SoundChannelRecord& record)
{
    setChannelLibrary(record, "");
    record.SoundNumber = 0;
}

std::string volumeSoundName(const rw::SoundChannelRecord& record, const std::string& folder)
{
    if (!channelHasSound(record)) return "";
    // A loaded channel supplies its own name, so the library file is read only for an unloaded
    // one.
    if (record.Loaded != 0) return channelSoundName(record);
    const SoundHeader header = readSoundHeader(folder, channelLibrary(record), record.SoundNumber);
    return header.error.empty() ? header.name : "";
}

std::vector<ChannelChoice> symbolSoundChoices(int32_t classType, const std::string& folder)
{
    constexpr int32_t kTimerCoilClass = 21, kRelayCoilClass = 7;
    // Timer coils share the sounds of relay coils, so class 21 is looked up as 7.
    const int32_t wanted = classType == kTimerCoilClass ? kRelayCoilClass : classType;
    std::vector<ChannelChoice> choices{{"<No Sound Effect>", 0}};
    for (int32_t channel = 1; channel <= kSoundChannels; ++channel) {
        const rw::SoundChannelRecord record = readSoundChannel(kDiagramChannelSet, channel);
        if (!channelHasSound(record)) continue;
        const SoundHeader header = readSoundHeader(folder, channelLibrary(record), record.SoundNumber);
        // An unreadable library drops just this channel from the list, and the remaining ones are
        // still offered.
        if (!header.error.empty()) continue;
        const std::vector<int32_t> classes = rw16se::parseClassList(header.classList);
        if (std::find(classes.begin(), classes.end(), wanted) == classes.end()) continue;
        // The text shows the number less the two reserved channels, while the choice keeps the
        // real one: channel 5 reads "Channel #3" but stores 5.
        choices.push_back({"Channel #" + std::to_string(channel - 2) + ": " + header.name, channel});
    }
    return choices;
}

} // namespace relaywright
