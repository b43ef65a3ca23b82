#pragma once
// The plain rules behind the sound dialogs (set-up, library browser, sound
// selection and volume window): channel labels, which library records suit a
// channel or a symbol, the rows the dialogs show and how a chosen sound is
// stored. Library files are read here; the dialogs only show the results.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/records/sound.h"

namespace relaywright {

inline constexpr const char* kNoSoundText = "<None>";

// "Main Breaker Sound", "Background Sound", "Channel # 1".."Channel # 18".
std::string soundChannelLabel(int32_t channel);
// The class list the browser offers for a channel: "-1", "-2" or the classes
// symbols with sounds have.
std::string browserClassList(int32_t channel);
// Both class lists have the same items in the same order.
bool sameClassLists(std::string_view a, std::string_view b);

// The sound libraries of a folder as the browser lists them: *.sel files that
// are not empty and are sound effect libraries, by name without ".sel".
std::vector<std::string> soundLibraryNames(const std::string& folder);

struct SoundOffer {
    std::string name; // trimmed
    int32_t record = 0;
};
struct SoundOffers {
    std::vector<SoundOffer> offers;
    std::string error; // empty when the library was read
};
// The records of a library file that suit one of the classes of `classList`
// (every record for an empty list).
SoundOffers soundOffersOf(const std::string& libraryPath, std::string_view classList);
// The message for a library that could not be read.
std::string libraryReadFailureMessage(std::string_view library, std::string_view error);

// A record's header name and class list; `error` set when it cannot be read.
struct SoundHeader {
    std::string name;
    std::string classList;
    std::string error;
};
SoundHeader readSoundHeader(const std::string& folder, std::string_view library, int32_t record);

// The set-up dialog's row of a channel: library (without ".sel") and sound
// name, both "<None>" without a sound. `templateRecord` selects the stricter
// test of the new-project settings' records.
struct SetupRow {
    std::string library;
    std::string sound;
};
SetupRow soundSetupRow(const rw::SoundChannelRecord& record, bool templateRecord, const std::string& folder);

// Stores a sound chosen in the browser: library + ".sel" and record, a volume
// of 0 raised to 100, unloaded.
void applyChosenSound(rw::SoundChannelRecord& record, std::string_view library, int32_t soundRecord);

// The browser's choice for a channel.
struct ChosenSound {
    std::string library; // without ".sel"
    std::string name;
    int32_t record = 0;
};
// Stores the choice in diagram channel `channel` (unloaded; the next power-on
// loads it) and marks the diagram modified. When symbols use the channel and
// the new sound suits other classes, `consent` is asked first: false leaves
// everything as it was (and returns false); true takes the channel from those
// symbols.
bool storeChosenDiagramSound(int32_t channel, const ChosenSound& chosen, const std::string& folder,
                             const std::function<bool()>& consent);
// Takes the sound from diagram channel `channel` and marks the diagram modified.
void removeDiagramSound(int32_t channel);
// The same for a record of the new-project settings.
void removeTemplateSound(rw::SoundChannelRecord& record);

// The volume window's sound name of a channel ("" when unused).
std::string volumeSoundName(const rw::SoundChannelRecord& record, const std::string& folder);

// The sound selection dialog's rows for a symbol class: channel 0 "<No Sound
// Effect>" first, then every set channel whose record suits the class.
struct ChannelChoice {
    std::string text;
    int32_t channel = 0;
};
std::vector<ChannelChoice> symbolSoundChoices(int32_t classType, const std::string& folder);

} // namespace relaywright
