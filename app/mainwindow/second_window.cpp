/*
 * Decides which tabs the second window offers, which one is selected and what its menu bar holds,
 * and carries out the menu's commands. Permissions and stored settings go through functions that
 * only compute a result, such as secondWindowTabsVisible and secondWindowMenu; the outcome is kept
 * in one shared tab state and handed to the registered host, which does the drawing. A tab change
 * runs through SecondWindowTabSelectedChanged, which records the type before it shows the pane,
 * rebuilds the menu and perhaps moves the focus. A changed setting must be written before
 * SetSecondaryWindowTabsVisible runs, because that rereads the settings.
 */
#include "app/mainwindow/second_window.h"

#include "app/circuit/log_lists.h"
#include "app/circuit/troubleshooting_tools.h"
#include "app/commands/enable_rules.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/wait_cursor.h"
#include "app/display/diagram_surfaces.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/options/file_browser.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"

#include <QApplication>

#include <algorithm>
#include <exception>

namespace relaywright {

// The position in this table is the tab's type: secondWindowTypeOfCaption returns the index, and
// the visibility array is indexed the same way. Reordering rows means changing the kSecond
// constants too.
const std::array<SecondWindowTabText, kSecondWindowTabCount> kSecondWindowTabs{{
    {"Ladder Diagram", "Display The Ladder Diagram"},
    {"Active Help", "Display The Active Help"},
    {"Properties", "Display The Properties"},
    {"Workbook", "Display The Workbook"},
    {"Notes", "Display The Notes"},
    {"Simulation Log", "Display The Simulation Log"},
    {"Simulation Script", "Display The Simulation Script"},
    {"Troubleshooting Log", "Display The Troubleshooting Log"},
}};

namespace {

constexpr const char* kTabsSection = "Secondary Window Tabs";
constexpr size_t kLogFilesSlot = 14;

// Returns a reference into the live program settings, so a changed folder or name is seen at the
// next save or open. Both logs share this one slot.
FileLocation& logFilesLocation() { return programSettings().fileLocations[kLogFilesSlot]; }

// A log file through the file browser (modes 21 and 22, the log files'
// folder and name), then the write or read.
void SaveLogFile(int32_t log)
{
    const FileLocation& slot = logFilesLocation();
    frmLoad browser;
    browser.Setup(mainWindow(), browsermode::kSaveLog, slot.folder, slot.name, 0, -1);
    if (browser.PRV_Cancel) return;
    // Created after the cancel check, so the wait cursor covers the file work and not the time the
    // browser is open.
    const WaitCursor busy;
    WriteLogFile(log, JoinPath(browser.PRV_RetPath, browser.PRV_RetName));
}

void OpenLogFile(int32_t log)
{
    const FileLocation& slot = logFilesLocation();
    frmLoad browser;
    browser.Setup(mainWindow(), browsermode::kOpenLog, slot.folder, slot.name, -1, 0);
    if (browser.PRV_Cancel) return;
    const WaitCursor busy;
    ReadLogFile(log, JoinPath(browser.PRV_RetPath, browser.PRV_RetName));
}

constexpr const char* kLogSection = "Simulation Log";
// The permission value that withholds a tab. Other values leave the choice to the stored setting,
// except that access mode 1 shows the notes regardless.
constexpr int32_t kHidden = 2;

// Menu ids.
enum : int32_t {
    kSetTabsPopup = 1,
    kSimulationLogFilePopup = 3,
    kSimulationLogOptionsPopup = 4,
    kTroubleshootingLogFilePopup = 5,
    // The tab ids follow their own order, not that of the tab types: Properties is 15 here but
    // index 2 in kSecondWindowTabs. Go through kTabItems instead of computing one from the other.
    kTabActiveHelp = 10,
    kTabWorkbook = 11,
    kTabNotes = 12,
    kTabSimulationLog = 13,
    kTabSimulationScript = 14,
    kTabProperties = 15,
    kTabTroubleshootingLog = 16,
    kOpenSimulationLog = 20,
    kSaveSimulationLog = 21,
    kClearSimulationLog = 22,
    kStartLogging = 30,
    kClearAtStart = 31,
    kSetLogSize = 32,
    kSaveTroubleshootingLog = 60,
    kClearTroubleshootingLog = 61,
};

// The Set Tabs items: id and caption (the caption is the settings key).
struct TabItem {
    int32_t id;
    std::string_view caption;
    bool troubleshooting; // offered in troubleshooting access
};
// Row order is menu order. Each caption must match the key that SecondWindowTabSettings::read
// looks up, or a toggle would be written under a key that is not read back. The ladder diagram has
// no row, as no setting governs it.
constexpr TabItem kTabItems[] = {{kTabActiveHelp, "Active Help", false},
                                 {kTabWorkbook, "Workbook", true},
                                 {kTabNotes, "Notes", false},
                                 {kTabSimulationLog, "Simulation Log", false},
                                 {kTabSimulationScript, "Simulation Script", false},
                                 {kTabTroubleshootingLog, "Troubleshooting Log", false},
                                 {kTabProperties, "Properties", false}};

// Null for an id that is no tab item; SecondWindowMenuCommand relies on this to ignore such ids.
const TabItem* tabItem(int32_t id)
{
    for (const TabItem& item : kTabItems)
        if (item.id == id) return &item;
    return nullptr;
}

struct TabState {
    // The initializer sets the first entry alone, the ladder diagram; the other seven start false.
    // This agrees with the initial selection of 0.
    std::array<bool, kSecondWindowTabCount> visible{true};
    // Index into visible, or -1 when no tab is visible.
    int32_t selected = 0;
};
TabState& tabs()
{
    static TabState state;
    return state;
}

// Keeps a failing host call from stopping the caller, which goes on with its next step. Only
// exceptions derived from std::exception are swallowed.
template <class F> void ignoringSecondWindowErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Any nonzero number counts as on, so the -1 that writeSetting stores reads back as true.
bool tabSettingOn(std::string_view key, double fallback)
{
    return iniInt(GetIniValue("", kTabsSection, key, fallback, kIniNumber, -1, 0)) != 0;
}

// Unlike the tab settings, where the caller picks the fallback, both log options fall back to on.
bool logSettingOn(std::string_view key)
{
    return iniInt(GetIniValue("", kLogSection, key, -1.0, kIniNumber, -1, 0)) != 0;
}

void writeSetting(const char* section, std::string_view key, bool on)
{
    WriteIniValue(MainSettingsFile(), section, key, iniIntText(on ? -1 : 0));
}

// Pushes the shared state to the host. With no host registered the state is simply kept, and a
// later call delivers it.
void applyTabs()
{
    if (SecondWindowHost* host = secondWindowHost()) ignoringSecondWindowErrors([&] { host->showTabs(tabs().visible, tabs().selected); });
}

void clearLogAfterQuestion(int32_t log)
{
    const int32_t answer = ShowMessageBoxSimple("Are you sure that you want to clear the log?", msgbox::kYesNo,
                                                msgbox::kIconQuestion, 0, "Clear Log File", nullptr);
    if (answer == msgbox::kResultYes) ClearLogList(log);
}

} // namespace

// The type last passed to SecondWindowTabSelectedChanged. When no tab is visible the selection
// becomes -1 but this keeps its former value, so the two can differ.
int32_t& SecondWindowType()
{
    static int32_t type = kSecondLadderDiagram;
    return type;
}

// Caption of the tab to remember. It is set by a user's choice and refreshed at each visibility
// update; the properties command and the reset empty it.
std::string& SavedSecondWindowTab()
{
    static std::string caption;
    return caption;
}

// Returned by reference so that the host can be registered or removed by assignment. It is a plain
// pointer that is not deleted here, and users must test it for null.
SecondWindowHost*& secondWindowHost()
{
    static SecondWindowHost* host = nullptr;
    return host;
}

// Compares without regard to case: "notes" gives 4, and a caption not in the table gives -1.
int32_t secondWindowTypeOfCaption(std::string_view caption)
{
    for (int32_t n = 0; n < kSecondWindowTabCount; ++n)
        if (rw::codepage::equalsNoCase(kSecondWindowTabs[static_cast<size_t>(n)].caption, rw::le::trim(caption))) return n;
    return -1;
}

SecondWindowAccess SecondWindowAccess::current()
{
    const auto flag = [](int32_t n) { return ACCESSPERMISSIONFLAG(0, n, 0); };
    constexpr int32_t kScriptFlag = 9;
    // Filled by position, so the order of these four calls must follow the order of the struct's
    // members.
    return {flag(permission::kWorkbook), flag(permission::kNotes), flag(kScriptFlag), flag(permission::kAccessMode)};
}

// With nothing stored, Active Help, Properties and Notes are offered and the other tabs are not.
SecondWindowTabSettings SecondWindowTabSettings::read()
{
    // Read at every interface update: one read of the file serves the keys.
    const IniBatch eachFileReadOnce;
    SecondWindowTabSettings s;
    s.activeHelp = tabSettingOn("Active Help", -1);
    s.properties = tabSettingOn("Properties", -1);
    s.workbook = tabSettingOn("Workbook", 0);
    // Kept as text by older versions; any number but 0 offers the tab.
    s.notes = iniNumber(GetIniValue("", kTabsSection, "Notes", std::string("1"), kIniText)) != 0;
    s.simulationLog = tabSettingOn("Simulation Log", 0);
    s.simulationScript = tabSettingOn("Simulation Script", 0);
    s.troubleshootingLog = tabSettingOn("Troubleshooting Log", 0);
    return s;
}

std::array<bool, kSecondWindowTabCount> secondWindowTabsVisible(const SecondWindowAccess& a,
                                                                 const SecondWindowTabSettings& s)
{
    // Access mode 0 is the only one that shows the diagram, help, properties, log and script tabs.
    // In mode 1, with the workbook permitted and switched on, just Workbook and Notes remain; in
    // other nonzero modes the result can be empty.
    const bool designing = a.accessMode == 0;
    std::array<bool, kSecondWindowTabCount> v{};
    v[kSecondLadderDiagram] = designing;
    v[kSecondActiveHelp] = designing && s.activeHelp;
    v[kSecondProperties] = designing && s.properties;
    v[kSecondWorkbook] = a.workbook != kHidden && s.workbook;
    // The trainee always has the notes.
    v[kSecondNotes] = a.accessMode == 1 || (a.notes != kHidden && s.notes);
    v[kSecondSimulationLog] = designing && s.simulationLog;
    v[kSecondSimulationScript] = designing && a.script != kHidden && s.simulationScript;
    v[kSecondTroubleshootingLog] = designing && s.troubleshootingLog;
    return v;
}

// Keeps the selection while its tab is visible, otherwise takes the first visible one. If 3 is
// selected and only 0 and 4 are visible, the result is 0; with none visible it is -1. Passing -1
// as the selection therefore asks for the first visible tab.
int32_t tabAfterVisibilityChange(int32_t selected, const std::array<bool, kSecondWindowTabCount>& visible)
{
    if (selected >= 0 && selected < kSecondWindowTabCount && visible[static_cast<size_t>(selected)]) return selected;
    const auto first = std::find(visible.begin(), visible.end(), true);
    return first == visible.end() ? -1 : static_cast<int32_t>(first - visible.begin());
}

// Returns -1 when the focus should stay where it is. A drag that began in window 0 holds it back
// for the workbook and notes only; the ladder diagram and Active Help do not take it at all.
int32_t secondPaneTakingFocus(int32_t type, bool dragFromWindow0)
{
    switch (type) {
    case kSecondWorkbook:
    case kSecondNotes:
        return dragFromWindow0 ? -1 : type;
    case kSecondProperties:
    case kSecondSimulationLog:
    case kSecondSimulationScript:
    case kSecondTroubleshootingLog:
        return type;
    default:
        return -1;
    }
}

std::vector<SecondWindowMenuPopup> secondWindowMenu(int32_t type, const SecondWindowAccess& access)
{
    std::vector<SecondWindowMenuPopup> bar;
    const auto grouped = [](int32_t id, std::string_view caption) { return SecondWindowMenuItem{id, caption, true, true}; };
    if (type == kSecondSimulationLog) {
        bar.push_back({kSimulationLogFilePopup, "File", true,
                       {grouped(kOpenSimulationLog, "Open Log File..."), grouped(kSaveSimulationLog, "Save Log File..."),
                        grouped(kClearSimulationLog, "Clear Log...")}});
        bar.push_back({kSimulationLogOptionsPopup, "Options", true,
                       {grouped(kStartLogging, "Start Logging When Simulation Starts"),
                        grouped(kClearAtStart, "Clear Log When Simulation Starts"),
                        grouped(kSetLogSize, "Set Log Size...")}});
    } else if (type == kSecondTroubleshootingLog) {
        bar.push_back({kTroubleshootingLogFilePopup, "File", true,
                       {grouped(kSaveTroubleshootingLog, "Save Log File..."),
                        grouped(kClearTroubleshootingLog, "Clear Log...")}});
    }
    // Starts disabled and is enabled by the first visible item below. In a nonzero access mode
    // with the workbook hidden no item is visible, so the popup is still added, last in the bar,
    // but disabled.
    SecondWindowMenuPopup setTabs{kSetTabsPopup, "Set Tabs", false, {}};
    const bool troubleshooting = access.accessMode != 0;
    for (const TabItem& item : kTabItems) {
        bool visible = !troubleshooting || item.troubleshooting;
        // The permission replaces the table's answer here, in every access mode.
        if (item.id == kTabWorkbook) visible = access.workbook != kHidden;
        // Outside access mode 0 the item is withheld; in mode 1 the notes tab is shown whatever
        // the setting says, so a toggle would change nothing.
        if (item.id == kTabNotes) visible = !troubleshooting && access.notes != kHidden;
        setTabs.items.push_back({item.id, item.caption, visible, false});
        setTabs.enabled = setTabs.enabled || visible;
    }
    bar.push_back(std::move(setTabs));
    return bar;
}

// Reads the stored settings afresh on each call, so the check marks follow the file. Ids that are
// plain commands give false.
bool secondWindowMenuItemChecked(int32_t id)
{
    if (id == kStartLogging) return logSettingOn("Enabled");
    if (id == kClearAtStart) return logSettingOn("Clear");
    const SecondWindowTabSettings s = SecondWindowTabSettings::read();
    switch (id) {
    case kTabActiveHelp: return s.activeHelp;
    case kTabWorkbook: return s.workbook;
    case kTabNotes: return s.notes;
    case kTabSimulationLog: return s.simulationLog;
    case kTabSimulationScript: return s.simulationScript;
    case kTabProperties: return s.properties;
    case kTabTroubleshootingLog: return s.troubleshootingLog;
    default: return false;
    }
}

void SecondWindowMenuCommand(int32_t id)
{
    constexpr int32_t kSimulationLog = 0, kTroubleshootingLog = 1, kLogOn = -1, kLogOff = 0;
    // Must be read before anything is written, since each toggle stores the opposite of this
    // value.
    const bool checked = secondWindowMenuItemChecked(id);
    switch (id) {
    case kOpenSimulationLog: OpenLogFile(kSimulationLog); return;
    case kSaveSimulationLog: SaveLogFile(kSimulationLog); return;
    case kSaveTroubleshootingLog: SaveLogFile(kTroubleshootingLog); return;
    case kClearSimulationLog: clearLogAfterQuestion(kSimulationLog); return;
    case kClearTroubleshootingLog: clearLogAfterQuestion(kTroubleshootingLog); return;
    case kStartLogging:
        // Logging begins at once only if the power is on and the option is being switched on. With
        // the power off and the item unchecked, the log is set to off now while the setting is
        // stored as on.
        SETLOGENABLED(kSimulationLog, GETGLBPOWERSWITCH() == kPowerOn && !checked ? kLogOn : kLogOff);
        writeSetting(kLogSection, "Enabled", !checked);
        return;
    case kClearAtStart: writeSetting(kLogSection, "Clear", !checked); return;
    case kSetLogSize: ShowLogSizeDialog(kSimulationLog); return;
    default: break;
    }
    if (const TabItem* item = tabItem(id)) {
        // The write comes first because the next call rereads the settings to work out the visible
        // tabs.
        writeSetting(kTabsSection, item->caption, !checked);
        SetSecondaryWindowTabsVisible();
    }
}

// ---------------------------------------------------------------------------

void BuildSecondaryWindowMenu(int32_t type)
{
    // The permissions are read and the menu is computed inside the guarded step, so a failure
    // there is swallowed like one in the host.
    if (SecondWindowHost* host = secondWindowHost())
        ignoringSecondWindowErrors([&] { host->buildMenu(secondWindowMenu(type, SecondWindowAccess::current())); });
}

void ShowSecondWindowPane(int32_t type)
{
    SecondWindowHost* host = secondWindowHost();
    if (!host) return;
    // Taken before the host switches panes, so the focus decision rests on the state at entry.
    const bool dragFromWindow0 = host->dragFromWindow0();
    ignoringSecondWindowErrors([&] { host->showPane(type); });
    BuildSecondaryWindowMenu(type);
    // The pane and menu are updated in any view, but the focus moves only while the main display
    // is the ladder diagram.
    if (MainDisplayType() != kLadderDiagramView) return;
    // Uses the shared type, not the parameter. SecondWindowTabSelectedChanged sets it before
    // calling, so on that path the two agree.
    const int32_t focus = secondPaneTakingFocus(SecondWindowType(), dragFromWindow0);
    if (focus >= 0) ignoringSecondWindowErrors([&] { host->focusPane(focus); });
}

// Recomputes visibility from the current permissions and settings, and moves the selection if its
// tab has gone. The new pair is stored before applyTabs, so the host gets a matching selection and
// visibility.
void SetSecondaryWindowTabsVisible()
{
    TabState& t = tabs();
    t.visible = secondWindowTabsVisible(SecondWindowAccess::current(), SecondWindowTabSettings::read());
    const int32_t selected = tabAfterVisibilityChange(t.selected, t.visible);
    const bool changed = selected != t.selected;
    t.selected = selected;
    applyTabs();
    // A selection of -1 has no pane to show, so the change is not passed on and the former type
    // stays.
    if (changed && selected >= 0) SecondWindowTabSelectedChanged(selected, false);
    SavedSecondWindowTab() = GetSelectedSecondWindowTab();
}

void RefreshSecondWindowForPermissions()
{
    SetSecondaryWindowTabsVisible();
    // Permissions also decide which menu items are visible, so the menu is rebuilt even when the
    // selected tab did not change.
    if (diagramDisplay().SplitScreen != 0) BuildSecondaryWindowMenu(SecondWindowType());
}

// Answers from the visibility last computed, without rereading permissions or settings.
int32_t GetSecondaryWindowFirstVisibleTab() { return tabAfterVisibilityChange(-1, tabs().visible); }
int32_t GetSecondaryWindowSelectedTab() { return tabs().selected; }

// An unknown caption is ignored, and the tab's visibility is not consulted. The change is passed
// on as not made by the user, so the saved caption is left alone.
void SelectSecondWindowTab(std::string_view caption)
{
    const int32_t tab = secondWindowTypeOfCaption(caption);
    if (tab < 0) return;
    // Compared before the new value is stored; afterwards the two would be equal and the pane
    // would not be switched.
    const bool changed = tab != tabs().selected;
    tabs().selected = tab;
    applyTabs();
    if (changed) SecondWindowTabSelectedChanged(tab, false);
}

bool IsSecondWindowTabVisible(std::string_view caption)
{
    const int32_t tab = secondWindowTypeOfCaption(caption);
    return tab >= 0 && tabs().visible[static_cast<size_t>(tab)];
}

std::string GetSelectedSecondWindowTab()
{
    const int32_t tab = tabs().selected;
    return tab >= 0 ? std::string(kSecondWindowTabs[static_cast<size_t>(tab)].caption) : std::string();
}

// The one place that brings the selection and SecondWindowType together. Both are set before the
// pane is shown, because ShowSecondWindowPane reads the type to choose the focus.
void SecondWindowTabSelectedChanged(int32_t tab, bool byUser)
{
    if (tab < 0 || tab >= kSecondWindowTabCount) return;
    tabs().selected = tab;
    SecondWindowType() = tab;
    if (byUser) SavedSecondWindowTab() = std::string(kSecondWindowTabs[static_cast<size_t>(tab)].caption);
    if (diagramDisplay().SplitScreen == 1) ShowSecondWindowPane(tab);
    if (tab == kSecondLadderDiagram && diagramDisplay().DisplayReady)
        if (SecondWindowHost* host = secondWindowHost()) ignoringSecondWindowErrors([&] { host->redrawSecondDiagram(); });
}

void ShowPropertiesPaneCommand()
{
    if (diagramDisplay().SplitScreen != 1) {
        // With a main window the opening goes through it; without one only the split flag is set.
        if (frmmain* window = mainWindow()) window->SetSecondWindowClosed(false);
        else diagramDisplay().SplitScreen = 1;
    }
    // Switched on before the visibility update, which would otherwise still leave the tab out.
    writeSetting(kTabsSection, "Properties", true);
    SetSecondaryWindowTabsVisible();
    if (SecondWindowType() != kSecondProperties) SelectSecondWindowTab("Properties");
    // Comes last because SetSecondaryWindowTabsVisible has just stored the selected caption.
    SavedSecondWindowTab().clear();
}

// Returns the state to the ladder diagram as the sole visible tab. The settings file is untouched
// and no pane change is announced; the host is only given the tabs.
void resetSecondWindow()
{
    SecondWindowType() = kSecondLadderDiagram;
    SavedSecondWindowTab().clear();
    tabs() = TabState{};
    applyTabs();
}

} // namespace relaywright
