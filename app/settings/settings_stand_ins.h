#pragma once
// Stand-ins for the owners of settings values that are not built yet: the
// tool windows. Each keeps the value it
// is given, so every key of the settings files round-trips now; when an owner
// arrives, its stand-in here is replaced by the real call and nothing else in
// the settings changes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>


namespace relaywright::standin {

// A tool window's placement as its window reports it (twips, singles like
// every form position).
struct ToolWindowFrame {
    bool visible = false;
    float left = 0, top = 0, width = 0, height = 0;
};

// The tool windows: the symbol library window always exists. The panel
// buttons and test probe windows keep their places in their tool-window
// records themselves.
struct ToolWindowValues {
    ToolWindowFrame symbolLibrary;
    std::string symbolLibraryTag;              // its show-at-start text
    std::string symbolLibrarySelectedTab;      // caption of the selected tab, "" when none
};

ToolWindowValues& toolWindows();

// Back to the start-up state (tests).
void resetAll();

} // namespace relaywright::standin
