#pragma once
// Stand-ins for the windows and values the main views and interface modes
// switch whose owners are not built yet: the panel buttons' floating window
// with its saved placement record, and the log size dialog
// of the second window's menu. Each keeps what its owner's window would
// report; replace it by the owner's window when it lands.

#include <cstdint>
#include <string_view>

namespace relaywright::standin {

struct FloatingWindowStandIn {
    bool loaded = false;      // the window exists (the volume window: its handle is not 0)
    bool visible = false;
    bool savedVisible = false; // the visible flag of its saved placement record
    bool enabled = true;      // false while a modal window holds the tool windows
    int32_t showCount = 0;    // how often it was shown (tests)
    int32_t hideCount = 0;
    void show()
    {
        loaded = true;
        visible = true;
        ++showCount;
    }
    void hide()
    {
        if (visible) ++hideCount;
        visible = false;
    }
};

struct MainViewOwnerValues {
    FloatingWindowStandIn panelButtons;    // frmPanelButtons
};
MainViewOwnerValues& mainViewOwners();

// The log size dialog of log 0 or 1 (circuit logic): not available yet.
void ShowLogSizeDialog(int32_t log);

} // namespace relaywright::standin
