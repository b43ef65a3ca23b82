#pragma once
// Loading and saving the program's settings ("Relaywright.ini",
// "General.ini"): LoadAllSettings at start-up, SaveSettings at exit. The keys
// fill the records of app/settings/settings.h and the values other rooms keep
// (document view modes and rulers, the split screen and second window, the
// find texts, the symbol library window, the test probe). Every key with its
// kind, default and bounds is listed in program_settings.cpp in the order it
// is read.

#include "app/settings/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

struct SettingsContext {
    ScreenMetrics screen;
    std::string dataRoot;   // the data root, parent of the default folders
    int32_t wireStyleUpperBound = 1; // upper bound of the wire-style table
};

// What LoadSettings reports: a message to show the user ("" none), e.g. a
// damaged colour scheme file.
struct SettingsLoadResult {
    std::string message;
};

SettingsLoadResult LoadSettings(ProgramSettings& settings, const SettingsContext& context);
void LoadFolderSettings(ProgramSettings& settings, const SettingsContext& context);
// The default folders of the file kinds ([Recent File Use]) under the data root.
std::vector<std::string> DefaultFileFolders(std::string_view dataRoot);
// The keys the start-up reads itself, each at its own step: the last
// diagram's name, the document view modes (into the documents), the test
// probe's audio level and mode (into the engine) and size, the library tab.
std::string LoadLastDiagramNameSetting();
void LoadDocumentViewModeSettings();
void LoadTestProbeSettings(AppSettings& app);
void LoadLibraryTabSetting();
SettingsLoadResult LoadAllSettings(ProgramSettings& settings, const SettingsContext& context);

// One write of SaveSettings (no value: the key is removed).
struct IniWrite {
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> value;
    bool operator==(const IniWrite&) const = default;
};
// The writes of SaveSettings, in the order it makes them.
std::vector<IniWrite> SettingsWrites(const ProgramSettings& settings);
// The values as a completed start-up holds them. SaveSettings leaves out a
// value of a file that could not be read at the start while it is still the
// one the start fell back to.
void NoteSettingsAtStart(const ProgramSettings& settings);
void SaveSettings(const ProgramSettings& settings);

// The number of find-text entries kept in [Find Text].
inline constexpr int32_t kFindTextEntries = 10;

} // namespace relaywright
