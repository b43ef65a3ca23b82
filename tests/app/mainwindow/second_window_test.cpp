// The second window: which tabs the settings and permissions offer, the tab
// the user chose, the menu bar per pane and its commands, the log files;
// then the panes in the started program, with a picture of each.

#include "app/circuit/log_lists.h"
#include "app/commands/enable_rules.h"
#include "app/controls/command_bar_services.h"
#include "app/dialogs/message_box.h"
#include "app/documents/document_views.h"
#include "app/mainwindow/drawing_toolbar.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/properties_pane_widget.h"
#include "app/mainwindow/second_window.h"
#include "app/mainwindow/second_window_pane.h"
#include "app/mainwindow/window_furniture.h"
#include "app/options/file_browser.h"
#include "app/settings/settings_ini.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

namespace relaywright {
namespace {

using Tabs = std::array<bool, kSecondWindowTabCount>;

constexpr int32_t kScriptFlag = 9;

// A settings folder of its own, the permissions and the second window's
// state put back afterwards.
class SecondWindowRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test has a fixture and so a temporary folder of its own: the settings it writes do
        // not reach the user's file or the next test, and a key not yet written is truly missing.
        SetSettingsFolder(dir_.path().toStdString());
        // The first argument of the access call is 0 to read and 1 to write. The values are kept
        // as pairs of flag and value, so TearDown can write them back without knowing which flags
        // a test changed.
        for (int32_t flag : {permission::kWorkbook, permission::kNotes, kScriptFlag, permission::kAccessMode})
            savedFlags_.push_back({flag, ACCESSPERMISSIONFLAG(0, flag, 0)});
        resetSecondWindow();
    }
    void TearDown() override
    {
        for (auto [flag, value] : savedFlags_) ACCESSPERMISSIONFLAG(1, flag, value);
        resetSecondWindow();
        SetSettingsFolder("");
    }
    static void setFlag(int32_t flag, int32_t value) { ACCESSPERMISSIONFLAG(1, flag, value); }
    // Returns the word "missing" for an absent key, which tells it apart from a key that is
    // stored. Settings are kept as text, with "-1" for on and "0" for off.
    static std::string setting(const char* section, const char* key)
    {
        return iniText(GetIniValue("", section, key, std::string("missing"), kIniText));
    }

    QTemporaryDir dir_;
    std::vector<std::pair<int32_t, int32_t>> savedFlags_;
};

// A list box in memory registered as one log's list.
class MemoryLog {
public:
    // The box is registered first to get its handle, and the handle is then given to the log. The
    // registry and this object share the box, so lines() shows what is added through the handle.
    explicit MemoryLog(int32_t log) : log_(log), box_(std::make_shared<user::MemoryListBox>())
    {
        id_ = user::RegisterWindow(box_);
        SetLogWindows(log_, id_, 0);
    }
    // Undone in the opposite order: the log lets go of the handle before the handle stops being
    // valid.
    ~MemoryLog()
    {
        SetLogWindows(log_, 0, 0);
        user::UnregisterWindow(id_);
    }
    // A copy would unregister the same window a second time, so copying is ruled out.
    MemoryLog(const MemoryLog&) = delete;
    MemoryLog& operator=(const MemoryLog&) = delete;
    // Gives direct access to the stored lines, so a test can set them without going through the
    // list box calls that fill uses.
    QStringList& lines() { return box_->lines; }
    // Lines as the engine adds them (Windows-1252), top to bottom.
    void fill(const std::vector<std::string>& lines)
    {
        box_->lines.clear();
        for (const std::string& line : lines) user::ListBox_AddString(id_, line.c_str());
    }

private:
    int32_t log_;
    std::shared_ptr<user::MemoryListBox> box_;
    user::HWND id_ = 0;
};

TEST_F(SecondWindowRules, TabsFollowTheSettingsAndTheAccess)
{
    struct Case {
        SecondWindowAccess access;
        SecondWindowTabSettings settings;
        // The tabs stand in the order ladder diagram, active help, properties, workbook, notes,
        // simulation log, simulation script and troubleshooting log.
        Tabs visible;
    };
    const SecondWindowTabSettings missing{};
    SecondWindowTabSettings none{};
    none.activeHelp = none.properties = none.notes = false;
    // There are seven settings for eight tabs, as the ladder diagram has none and depends on the
    // access alone.
    SecondWindowTabSettings all{true, true, true, true, true, true, true};
    const Case cases[] = {
        // Missing settings: ladder diagram, active help, properties and notes.
        {{}, missing, {true, true, true, false, true, false, false, false}},
        {{}, all, {true, true, true, true, true, true, true, true}},
        // Hidden by permission: workbook, notes, script.
        {{2, 2, 2, 0}, all, {true, true, true, false, false, true, false, true}},
        // Troubleshooting: only workbook and notes, the notes even when hidden.
        {{0, 2, 0, 1}, all, {false, false, false, true, true, false, false, false}},
        {{2, 0, 0, 1}, none, {false, false, false, false, true, false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(secondWindowTabsVisible(c.access, c.settings), c.visible);
}

TEST_F(SecondWindowRules, MissingSettingsReadAsTheirDefaultsAndNotesMayBeText)
{
    // Nothing has been written to this test's settings folder yet, so each value read here is a
    // default.
    const SecondWindowTabSettings read = SecondWindowTabSettings::read();
    EXPECT_TRUE(read.activeHelp && read.properties && read.notes);
    EXPECT_FALSE(read.workbook || read.simulationLog || read.simulationScript || read.troubleshootingLog);
    // The value is stored as the text "0", which must count as off and not as a missing setting,
    // whose default is on.
    WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", "Notes", "0");
    EXPECT_FALSE(SecondWindowTabSettings::read().notes);
}

TEST_F(SecondWindowRules, AHiddenSelectedTabGivesWayToTheFirstVisible)
{
    // A selected tab that is still visible stays. With tabs 0 to 2 hidden the choice moves to 3,
    // the first one left, and with none visible the result is -1.
    EXPECT_EQ(tabAfterVisibilityChange(2, {true, true, true}), 2);
    EXPECT_EQ(tabAfterVisibilityChange(2, {false, false, false, true, true}), 3);
    EXPECT_EQ(tabAfterVisibilityChange(2, Tabs{}), -1);

    // The workbook's tab, chosen, goes when its setting does.
    WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", "Workbook", "-1");
    // The setting takes effect when the tabs are worked out again, so this comes before the
    // workbook is selected.
    SetSecondaryWindowTabsVisible();
    // The name is found in spite of its lower case and the spaces around it.
    SelectSecondWindowTab(" workbook ");
    EXPECT_EQ(SecondWindowType(), kSecondWorkbook);
    SecondWindowMenuCommand(11); // Set Tabs > Workbook, checked: off
    EXPECT_EQ(setting("Secondary Window Tabs", "Workbook"), "0");
    EXPECT_FALSE(IsSecondWindowTabVisible("Workbook"));
    // The workbook was the selected tab, so hiding it moves the selection to tab 0, the ladder
    // diagram, by the rule checked at the top of this test.
    EXPECT_EQ(GetSecondaryWindowSelectedTab(), 0);
    EXPECT_EQ(SecondWindowType(), kSecondLadderDiagram);
    EXPECT_EQ(SavedSecondWindowTab(), "Ladder Diagram");
}

TEST_F(SecondWindowRules, TheInterfaceRefreshTakesAwayATabItsPermissionHides)
{
    // The setting stays on throughout, so the permission alone decides: 0 allows the tab and 2
    // hides it.
    WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", "Workbook", "-1");
    setFlag(permission::kWorkbook, 0);
    UpdateInterfaceState(-1, 0);
    EXPECT_TRUE(IsSecondWindowTabVisible("Workbook"));
    setFlag(permission::kWorkbook, 2);
    // The refresh must read the permission again and work out the tabs by itself; the test does
    // not ask for that separately.
    UpdateInterfaceState(-1, 0);
    EXPECT_FALSE(IsSecondWindowTabVisible("Workbook"));
}

TEST_F(SecondWindowRules, OnlyAUsersTabChoiceIsRemembered)
{
    SetSecondaryWindowTabsVisible();
    SavedSecondWindowTab() = "Notes";
    // The second argument tells whether the user chose the tab. With false the pane changes but
    // the remembered name stays "Notes".
    SecondWindowTabSelectedChanged(kSecondProperties, false);
    EXPECT_EQ(SecondWindowType(), kSecondProperties);
    EXPECT_EQ(SavedSecondWindowTab(), "Notes");
    SecondWindowTabSelectedChanged(kSecondActiveHelp, true);
    EXPECT_EQ(SavedSecondWindowTab(), "Active Help");
    // A name that matches no tab leaves the selection as it was.
    SelectSecondWindowTab("No Such Tab");
    EXPECT_EQ(GetSelectedSecondWindowTab(), "Active Help");
}

TEST_F(SecondWindowRules, TheDocumentsKeepAwayFromADragThatBeganInTheFirstWindow)
{
    // The result is the pane that takes the focus, or -1 for none. The second argument says that a
    // drag from the first window is under way: it holds back the notes but not the simulation log,
    // while the ladder diagram and active help take no focus even without a drag.
    EXPECT_EQ(secondPaneTakingFocus(kSecondWorkbook, false), kSecondWorkbook);
    EXPECT_EQ(secondPaneTakingFocus(kSecondNotes, true), -1);
    EXPECT_EQ(secondPaneTakingFocus(kSecondSimulationLog, true), kSecondSimulationLog);
    EXPECT_EQ(secondPaneTakingFocus(kSecondLadderDiagram, false), -1);
    EXPECT_EQ(secondPaneTakingFocus(kSecondActiveHelp, false), -1);
}

TEST_F(SecondWindowRules, TheMenuBarFollowsThePaneAndTheAccess)
{
    const auto captions = [](const std::vector<SecondWindowMenuPopup>& bar) {
        std::vector<std::string_view> names;
        for (const SecondWindowMenuPopup& popup : bar) names.emplace_back(popup.caption);
        return names;
    };
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(captions(secondWindowMenu(kSecondSimulationLog, {})), (Names{"File", "Options", "Set Tabs"}));
    EXPECT_EQ(captions(secondWindowMenu(kSecondTroubleshootingLog, {})), (Names{"File", "Set Tabs"}));
    EXPECT_EQ(captions(secondWindowMenu(kSecondLadderDiagram, {})), (Names{"Set Tabs"}));
    EXPECT_EQ(secondWindowMenu(kSecondSimulationLog, {})[1].items[2].caption, "Set Log Size...");

    // Lists what the Set Tabs popup offers and whether it can be opened. The names are views that
    // outlive the local copy of the popup, so the captions must be text held elsewhere, such as
    // literals.
    const auto offered = [](const SecondWindowAccess& access) {
        std::vector<std::string_view> names;
        // Set Tabs stands last on the bar, which is why back() finds it whichever pane is shown.
        const SecondWindowMenuPopup setTabs = secondWindowMenu(kSecondLadderDiagram, access).back();
        for (const SecondWindowMenuItem& item : setTabs.items)
            if (item.visible) names.push_back(item.caption);
        return std::make_pair(names, setTabs.enabled);
    };
    // With the access mode at 1 the workbook is the one tab left to choose. When its permission
    // hides it as well, the popup is empty and is disabled.
    EXPECT_EQ(offered({0, 0, 0, 1}), std::make_pair(Names{"Workbook"}, true));
    EXPECT_EQ(offered({2, 0, 0, 1}), std::make_pair(Names{}, false));
    // Hiding the notes takes their item from the popup and leaves six.
    EXPECT_EQ(offered({0, 2, 0, 0}).first.size(), 6U);
}

TEST_F(SecondWindowRules, StartLoggingActsAtOnceOnlyWhileTheCircuitRuns)
{
    // The power switch belongs to the engine and not to the settings folder, so it is saved here
    // and put back by hand at the end.
    const int32_t savedPower = GETGLBPOWERSWITCH();
    SETLOGENABLED(0, 0);
    WriteIniValue(MainSettingsFile(), "Simulation Log", "Enabled", "0");
    SETGLBPOWERSWITCH(kPowerOn);
    // Command 30 switches the setting. While the power is on it must also start the logging
    // itself, so both are checked.
    SecondWindowMenuCommand(30);
    EXPECT_NE(GETLOGENABLED(0), 0);
    EXPECT_EQ(setting("Simulation Log", "Enabled"), "-1");

    SETGLBPOWERSWITCH(kPowerOff);
    SETLOGENABLED(0, 0);
    WriteIniValue(MainSettingsFile(), "Simulation Log", "Enabled", "0");
    SecondWindowMenuCommand(30);
    // With the power off the choice is only written down, and the engine's log stays off.
    EXPECT_EQ(GETLOGENABLED(0), 0);
    EXPECT_EQ(setting("Simulation Log", "Enabled"), "-1");
    // The check mark follows the stored setting, as the engine's own flag is still 0 here.
    EXPECT_TRUE(secondWindowMenuItemChecked(30));
    SecondWindowMenuCommand(31);
    // No value was written for this key, so the first switch turning it to "0" shows that a
    // missing setting counts as on.
    EXPECT_EQ(setting("Simulation Log", "Clear"), "0");
    SETGLBPOWERSWITCH(savedPower);
    SETLOGENABLED(0, 0);
}

TEST_F(SecondWindowRules, ClearingALogAsksFirst)
{
    MemoryLog log(kTroubleshootingLogList);
    log.lines() = {"b", "a"};
    testing::MessageRecorder messages;
    // The answer is given before the command runs, because the command asks its question and goes
    // on within the one call.
    messages.answer(msgbox::kResultNo);
    SecondWindowMenuCommand(61);
    // The checks below read the first message, so the test stops here if there is none.
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, "Are you sure that you want to clear the log?");
    EXPECT_EQ(messages.shown[0].title, "Clear Log File");
    // After No both lines must still be there; the same command clears them once the answer is
    // Yes.
    EXPECT_EQ(log.lines().size(), 2);
    messages.answer(msgbox::kResultYes);
    SecondWindowMenuCommand(61);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(SecondWindowRules, ALogSavedAndOpenedAgainHasTheSameLines)
{
    const int32_t savedLimit = GETLOGMAXLINES(0);
    // A limit below the three lines of the file, so that its growth to 3 when the file is read can
    // be seen.
    SETLOGMAXLINES(0, 2);
    const std::string path = dir_.filePath("run.log").toStdString();
    {
        // This log lives in a block of its own so that it is taken down before another box is
        // registered for the same list further on. Its destructor clears the list's window and
        // would otherwise disconnect the later box.
        MemoryLog log(kSimulationLogList);
        // The byte E9 is an accented e in Windows-1252, and the empty line in the middle must not
        // be dropped on the way out or back.
        log.fill({"12:00:03 Motor \xe9nergized", "", "12:00:01 Start pressed"});
        ASSERT_TRUE(WriteLogFile(kSimulationLogList, path));
        // Opened in binary, so the line endings are compared as they are stored.
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The accented letter stays a single byte, and each line, the last one included, ends with
        // a carriage return and a line feed.
        EXPECT_EQ(bytes, "12:00:03 Motor \xe9nergized\r\n\r\n12:00:01 Start pressed\r\n");
        const std::vector<std::string> written = LogListLines(kSimulationLogList);

        // The file's lines must replace this one and not be added to it.
        log.lines() = {"old"};
        ASSERT_TRUE(ReadLogFile(kSimulationLogList, path));
        EXPECT_EQ(LogListLines(kSimulationLogList), written);
        EXPECT_EQ(GETLOGMAXLINES(0), 3) << "the limit grows to the lines read";
    }
    // Both kinds of line ending are accepted, and a last line without one still counts. An empty
    // file gives no lines at all, not one empty line.
    EXPECT_EQ(logFileLines("a\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(logFileLines("").empty());

    MemoryLog log(kSimulationLogList);
    log.lines() = {"kept"};
    testing::MessageRecorder messages;
    // The file is missing: the call reports it in a message, returns false and leaves the list as
    // it was.
    EXPECT_FALSE(ReadLogFile(kSimulationLogList, dir_.filePath("missing.log").toStdString()));
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_NE(messages.shown[0].text.find("has occurred while trying to load the log file."), std::string::npos);
    EXPECT_EQ(log.lines(), QStringList{"kept"});
    SETLOGMAXLINES(0, savedLimit);
}

// ---------------------------------------------------------------------------
// The panes in the started program.
class SecondWindowPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = program_.start();
        // A failure here skips the test body, so the tests can use main_ without checking it;
        // TearDown still runs.
        ASSERT_NE(main_, nullptr);
        // A fixed size gives every picture and layout check the same starting point.
        main_->resize(1100, 700);
        main_->show();
        main_->SetSecondWindowClosed(false);
        event_pump::settle();
    }
    void TearDown() override
    {
        // The program is stopped before the state is reset, so the reset does not act on a window
        // that is still running.
        program_.stop();
        resetSecondWindow();
    }
    SecondWindowPane& second() { return main_->secondWindowPane(); }
    // Reads the captions from the real menu bar, where the earlier menu test looked at the
    // description it is built from.
    std::vector<QString> menuCaptions()
    {
        std::vector<QString> names;
        for (QAction* action : second().menuBar().actions()) names.push_back(action->text());
        return names;
    }
    void savePicture(const std::string& name)
    {
        event_pump::settle();
        ASSERT_TRUE(main_->grab().save(QString::fromStdString(::testing::TempDir() + name)));
    }

    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
};

TEST_F(SecondWindowPanes, EachTabShowsItsPaneOverTheSecondDiagramWindow)
{
    // These four tabs are off by default and the remaining ones are on, so writing just these
    // makes all eight visible.
    for (const char* key : {"Workbook", "Simulation Log", "Simulation Script", "Troubleshooting Log"})
        WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", key, "-1");
    SetSecondaryWindowTabsVisible();
    for (int32_t type = 0; type < kSecondWindowTabCount; ++type)
        EXPECT_TRUE(second().tabBar().isTabVisible(type)) << type;

    // Indexed by tab number, so the names must stay in the order of the tabs.
    const char* pictures[] = {"second_ladder.png", "second_help.png",   "second_properties.png",
                              "second_workbook.png", "second_notes.png", "second_simulation_log.png",
                              "second_script.png", "second_troubleshooting_log.png"};
    for (int32_t type = 0; type < kSecondWindowTabCount; ++type) {
        second().tabBar().setCurrentIndex(type);
        event_pump::settle();
        EXPECT_EQ(SecondWindowType(), type);
        // The first tab shows the second diagram window itself; each other pane takes its place
        // and hides it.
        EXPECT_EQ(main_->picwindow(1).isVisible(), type == kSecondLadderDiagram);
        // The workbook and the notes are left out because they are shown by document views of the
        // main window, which are checked next.
        if (type != kSecondLadderDiagram && type != kSecondWorkbook && type != kSecondNotes) {
            EXPECT_TRUE(second().pane(type).isVisible()) << type;
        }
        if (type == kSecondWorkbook || type == kSecondNotes) {
            // The document views are numbered one below their tabs: the workbook, tab 3, is view 2
            // and the notes, tab 4, are view 3.
            QWidget& document = main_->furniture().documentView(type - 1).widget();
            EXPECT_TRUE(document.isVisible());
            EXPECT_EQ(document.geometry(), second().panesRect(main_->furniture().clientArea()));
        }
        savePicture(pictures[type]);
    }
    ShowSecondWindowPane(-1);
    // Starts at 1 because tab 0 has the diagram window for its pane, which is checked after the
    // loop.
    for (int32_t type = 1; type < kSecondWindowTabCount; ++type) EXPECT_FALSE(second().pane(type).isVisible());
    EXPECT_FALSE(main_->picwindow(1).isVisible());
}

TEST_F(SecondWindowPanes, TheMenuBarChangesWithThePane)
{
    SETGLBPOWERSWITCH(0);
    WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", "Simulation Log", "-1");
    SetSecondaryWindowTabsVisible();
    SelectSecondWindowTab("Simulation Log");
    EXPECT_EQ(menuCaptions(), (std::vector<QString>{"File", "Options", "Set Tabs"}));
    QMenu* options = second().menuBar().actions()[1]->menu();
    // The signal is sent by hand because the check marks are brought up to date when the menu is
    // about to open, and the test does not open it.
    emit options->aboutToShow();
    EXPECT_TRUE(options->actions()[0]->isChecked()) << "start logging, on by default";

    // The engine's lines reach the list the pane shows.
    user::ListBox_InsertString(LogListWindow(kSimulationLogList), 0, "line");
    EXPECT_EQ(second().logPane(kSimulationLogList).list().count(), 1);

    SelectSecondWindowTab("Ladder Diagram");
    EXPECT_EQ(menuCaptions(), (std::vector<QString>{"Set Tabs"}));
    savePicture("second_menu_ladder.png");
}

TEST_F(SecondWindowPanes, ThePropertiesItemOpensTheSecondWindowOnThePropertiesPane)
{
    // Everything starts out against the expected result: the tab is switched off, the second
    // window is closed and another tab is remembered.
    WriteIniValue(MainSettingsFile(), "Secondary Window Tabs", "Properties", "0");
    SetSecondaryWindowTabsVisible();
    main_->SetSecondWindowClosed(true);
    SavedSecondWindowTab() = "Notes";
    ASSERT_NE(drawingToolbar(), nullptr);
    drawingToolbar()->propertiesItem().trigger();
    event_pump::settle();
    EXPECT_EQ(diagramDisplay().SplitScreen, 1);
    EXPECT_EQ(iniText(GetIniValue("", "Secondary Window Tabs", "Properties", std::string(), kIniText)), "-1");
    EXPECT_EQ(SecondWindowType(), kSecondProperties);
    EXPECT_TRUE(second().properties().isVisible());
    // The remembered name is emptied: neither the old "Notes" nor "Properties" is kept.
    EXPECT_TRUE(SavedSecondWindowTab().empty());
    savePicture("second_properties_empty.png");
}

TEST_F(SecondWindowPanes, ClosingTheSecondWindowHidesItsPanes)
{
    SelectSecondWindowTab("Properties");
    // Closing must hide the pane without changing the chosen tab, so that opening the window again
    // brings the same pane back.
    main_->SetSecondWindowClosed(true);
    event_pump::settle();
    EXPECT_FALSE(second().properties().isVisible());
    main_->SetSecondWindowClosed(false);
    event_pump::settle();
    EXPECT_TRUE(second().properties().isVisible());
    EXPECT_EQ(second().tabBar().currentIndex(), kSecondProperties);
}

} // namespace
} // namespace relaywright
