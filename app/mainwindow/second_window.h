#pragma once
// The second window pane: what the right half of the main window shows while
// the screen is split (`SecondWindowType`, one of eight panes), which of its
// tabs exist (settings and project permissions), the tab the user chose
// (`SavedSecondWindowTab`), and its small menu bar (the log files and log
// options, the choice of tabs).
//
// The state and the rules live here and run headless; the widgets (the tab
// bar, the menu bar and the panes, second_window_pane.h) are reached through
// `SecondWindowHost`. Without a host the tab state is still kept, so tests
// drive the rules without a window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace relaywright {

enum SecondWindowPaneType : int32_t {
    kSecondLadderDiagram = 0,
    kSecondActiveHelp = 1,
    kSecondProperties = 2,
    kSecondWorkbook = 3,
    kSecondNotes = 4,
    kSecondSimulationLog = 5,
    kSecondSimulationScript = 6,
    kSecondTroubleshootingLog = 7,
};
inline constexpr int32_t kSecondWindowTabCount = 8;

// The pane the second window shows (0..7); saved in the settings.
int32_t& SecondWindowType();
// The caption of the tab the user chose last, "" when forgotten.
std::string& SavedSecondWindowTab();

struct SecondWindowTabText {
    std::string_view caption;
    std::string_view tip;
};
// Tab n is pane type n.
extern const std::array<SecondWindowTabText, kSecondWindowTabCount> kSecondWindowTabs;
// The type of a tab caption (trimmed, case ignored); -1 for any other.
int32_t secondWindowTypeOfCaption(std::string_view caption);

// What the tabs depend on: permission flags 4, 5, 9 and 10, and the
// "Secondary Window Tabs" settings (true: the tab is offered).
struct SecondWindowAccess {
    int32_t workbook = 0, notes = 0, script = 0, accessMode = 0;
    static SecondWindowAccess current();
};
struct SecondWindowTabSettings {
    bool activeHelp = true, properties = true, workbook = false, notes = true;
    bool simulationLog = false, simulationScript = false, troubleshootingLog = false;
    static SecondWindowTabSettings read();
};
std::array<bool, kSecondWindowTabCount> secondWindowTabsVisible(const SecondWindowAccess& access,
                                                                 const SecondWindowTabSettings& settings);
// The tab selected after the visible tabs changed: `selected` while it is
// still visible, else the first visible one, -1 when none is.
int32_t tabAfterVisibilityChange(int32_t selected, const std::array<bool, kSecondWindowTabCount>& visible);

// The pane that takes the focus when `type` is shown with the ladder diagram
// the main view: 3 and 4 the documents (not while a drag that began in
// diagram window 0 holds a button down), 2, 5, 6, 7 their panes; -1 none.
int32_t secondPaneTakingFocus(int32_t type, bool dragFromWindow0);

// ---- The menu bar of the second window (its own item ids).
struct SecondWindowMenuItem {
    int32_t id = 0;
    std::string_view caption;
    bool visible = true;
    bool beginGroup = false;
};
struct SecondWindowMenuPopup {
    int32_t id = 0;
    std::string_view caption;
    bool enabled = true;
    std::vector<SecondWindowMenuItem> items;
};
// The popups on the bar for pane `type`, left to right.
std::vector<SecondWindowMenuPopup> secondWindowMenu(int32_t type, const SecondWindowAccess& access);
// The check mark of an item as its popup opens (from the settings).
bool secondWindowMenuItemChecked(int32_t id);
// An item chosen: the log commands, the log options, the tab choices.
void SecondWindowMenuCommand(int32_t id);

// ---- The widgets.
class SecondWindowHost {
public:
    virtual ~SecondWindowHost() = default;
    // Shows the pane of `type` (0..7) alone; -1 hides them all.
    virtual void showPane(int32_t type) = 0;
    virtual void focusPane(int32_t type) = 0;
    // The tab bar shows these tabs and selects `selected` (-1 none); no
    // change report comes back.
    virtual void showTabs(const std::array<bool, kSecondWindowTabCount>& visible, int32_t selected) = 0;
    virtual void buildMenu(const std::vector<SecondWindowMenuPopup>& popups) = 0;
    // A mouse button is down and the pointer was over diagram window 0.
    virtual bool dragFromWindow0() const = 0;
    // Redraws diagram window 1 (after the tab bar chose the diagram).
    virtual void redrawSecondDiagram() = 0;
};
SecondWindowHost*& secondWindowHost();

// ShowSecondWindowPane: `type` 0..7 alone, -1 none; rebuilds the menu bar and
// gives the focus by SecondWindowType.
void ShowSecondWindowPane(int32_t type);
// Rebuilds the menu bar for `type` (BuildSecondaryWindowMenu).
void BuildSecondaryWindowMenu(int32_t type);
// Applies the settings and the permissions to the tabs.
void SetSecondaryWindowTabsVisible();
// What every interface refresh ends with: the tabs follow the settings and
// the permissions, and the menu bar too while the screen is split.
void RefreshSecondWindowForPermissions();
int32_t GetSecondaryWindowFirstVisibleTab();
int32_t GetSecondaryWindowSelectedTab();
void SelectSecondWindowTab(std::string_view caption);
bool IsSecondWindowTabVisible(std::string_view caption);
std::string GetSelectedSecondWindowTab();
// The tab bar's change to `tab`; `byUser` for a click on the tab bar itself.
void SecondWindowTabSelectedChanged(int32_t tab, bool byUser);
// The drawing toolbar's Properties item: the second window opens on the
// properties pane, its tab offered from now on.
void ShowPropertiesPaneCommand();

// Back to the start state (tests): type 0, nothing saved, only tab 0.
void resetSecondWindow();

} // namespace relaywright
