#pragma once
// Stand-ins for the owners of settings values that are not built yet: the
// engine's sound-effects switch and the tool windows. Each keeps the value it
// is given, so every key of the settings files round-trips now; when an owner
// arrives, its stand-in here is replaced by the real call and nothing else in
// the settings changes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "shared/records/sound.h"

namespace relaywright::standin {

// Engine exports, with the signatures they will have.
void ACCESSSOUNDEFFECTSINFO(int32_t operation, rw::SoundEffectsInfo& info); // 0 get, 1 set

// A tool window's placement as its window reports it (twips, singles like
// every form position).
struct ToolWindowFrame {
    bool visible = false;
    float left = 0, top = 0, width = 0, height = 0;
};

// The tool windows: the symbol library window always exists; the panel-buttons
// window only once loaded (nullopt before).
struct ToolWindowValues {
    ToolWindowFrame symbolLibrary;
    std::string symbolLibraryTag;              // its show-at-start text
    std::string symbolLibrarySelectedTab;      // caption of the selected tab, "" when none
    std::optional<ToolWindowFrame> panelButtons;
};

ToolWindowValues& toolWindows();

// Back to the start-up state (tests).
void resetAll();

} // namespace relaywright::standin
