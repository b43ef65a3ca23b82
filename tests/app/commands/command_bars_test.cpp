/*
 * Tests the main window's menus, tabs and edit toolbar, and the one dispatch behind them. The
 * fixture builds the bars with handlers that merely record commands and with a callback that hands
 * out the test's own state, so a test changes the state, triggers an item, button or key, and
 * looks at the log. The MainCommands tests cover the real procedures and the support link, and
 * they touch engine state and settings that outlive a test. The last test saves pictures of the
 * menus and the toolbar for viewing.
 */
#include "app/circuit/panel_buttons_window.h"
#include "app/circuit/sound_volume_window.h"
#include "app/commands/commands_services.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/editing/in_place_text.h"
#include "app/editing/in_place_text_box.h"
#include "app/help/update_check.h"
#include "app/mainwindow/main_views.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "command_test_support.h"
#include "engine/rw16.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>

using namespace relaywright;
using relaywright::testing::MessageRecorder;
using relaywright::testing::openState;
using relaywright::testing::RecordedCommand;
using relaywright::testing::RecordingHandlers;

namespace {

class CommandBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_ = openState();
        window_.resize(900, 500);
        // The bars own the handlers, which write to the fixture's log. The state is fetched
        // through the callback, so a test can simply change state_ before the next action.
        bars_ = std::make_unique<MainCommandBars>(window_, std::make_unique<RecordingHandlers>(log_),
                                                  [this] { return state_; });
        // The popups and controls that the tests look up by id exist only after this call.
        bars_->BuildMainMenu();
    }
    std::vector<QString> visibleTopLevel() const
    {
        std::vector<QString> texts;
        for (QAction* action : window_.menuBar()->actions())
            if (action->isVisible()) texts.push_back(action->text());
        return texts;
    }
    std::vector<QString> itemTexts(int32_t popupId) const
    {
        std::vector<QString> texts;
        // Separators become "--", and item texts keep the tab and shortcut after the name.
        for (QAction* action : bars_->popup(popupId)->actions())
            texts.push_back(action->isSeparator() ? QStringLiteral("--") : action->text());
        return texts;
    }
    bool ranOnce(Action action, int32_t arg1, int32_t arg2 = 0)
    {
        const bool ran = log_.size() == 1 && log_[0].action == action && log_[0].arg1 == arg1 && log_[0].arg2 == arg2;
        // Cleared whether or not the check held, so the next check starts with an empty log.
        log_.clear();
        return ran;
    }
    void pressCtrl(Qt::Key key)
    {
        QTest::keyClick(&window_, key, Qt::ControlModifier);
        // Lets queued events run before the log is looked at.
        QApplication::processEvents();
    }

    // The interface refresh sets the documents' edit modes from the state.
    document_test::ClearedDocuments documents_;
    CommandState state_;
    std::vector<RecordedCommand> log_;
    QMainWindow window_;
    // Declared last and so destroyed first, while the window, the log and the state it refers to
    // still exist.
    std::unique_ptr<MainCommandBars> bars_;
};

} // namespace

TEST_F(CommandBars, BuildsTheDiagramSetTheTabsAndTheItemsStartingStates)
{
    EXPECT_EQ(visibleTopLevel(), (std::vector<QString>{"&File", "&Edit", "&View", "Powe&r On", "&Options",
                                                       "&Components", "Wires", "&Draw", "&Tools", "&Help"}));
    const std::vector<QString> file = itemTexts(1);
    // Fatal, because the range of six items below would otherwise run past the end.
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(std::vector<QString>(file.begin(), file.begin() + 6),
              (std::vector<QString>{"&New Project", "--", "&Open Project...\tCtrl+O", "--", "&Save Project\tCtrl+S",
                                    "Save Project &As..."}));
    EXPECT_EQ(itemTexts(158), (std::vector<QString>{"Large", "Small"}));
    for (int32_t id : {150, 152, 153}) EXPECT_TRUE(bars_->control(id)->isChecked()) << id;
    for (int32_t id : {151, 154}) EXPECT_FALSE(bars_->control(id)->isChecked()) << id;
    for (int32_t id : {122, 123, 124, 125, 1111, 1112, 1113, 1114}) EXPECT_FALSE(bars_->control(id)->isVisible()) << id;

    QTabBar& tabs = bars_->tabBar();
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(2), "Wire Labels");
    EXPECT_EQ(tabs.tabToolTip(4), "Display The Notes");
    EXPECT_EQ(bars_->editToolbar().item(9)->toolTip(), "Cut");
    // An id without a button gives null.
    EXPECT_EQ(bars_->editToolbar().item(3), nullptr);
    EXPECT_TRUE(bars_->editToolbar().itemPressed(18));
}

TEST_F(CommandBars, MenusAndKeysFollowTheMainView)
{
    // A flag of 1 withholds the permission, so the Label menu is absent until the flag is cleared.
    state_.flags[permission::kWireLabels] = 1;
    bars_->SetMenusForDisplayType(2);
    EXPECT_EQ(visibleTopLevel(), (std::vector<QString>{"&File", "&View", "&Help"}));
    state_.flags[permission::kWireLabels] = 0;
    bars_->SetMenusForDisplayType(2);
    EXPECT_EQ(visibleTopLevel(), (std::vector<QString>{"&File", "&View", "&Label", "&Help"}));
    EXPECT_FALSE(bars_->control(1141)->isVisible());
    // The same key leads to a different item in each view: 1101 here and 102 in the diagram view.
    EXPECT_EQ(bars_->dispatch().CtrlKeyCommand('P'), 1101);
    bars_->SetMenusForDisplayType(0);
    EXPECT_EQ(visibleTopLevel().size(), 10u);
    EXPECT_EQ(bars_->dispatch().CtrlKeyCommand('P'), 102);
}

TEST_F(CommandBars, MenuKeyAndToolbarEnterTheOneDispatch)
{
    window_.show();
    QApplication::setActiveWindow(&window_);
    // Keyboard shortcuts need an active window, so without one the key checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));

    // The menu item and the key both pass 1 as the second argument, while the toolbar button
    // passes 0.
    bars_->control(129)->trigger();
    EXPECT_TRUE(ranOnce(Action::EditCommand, 2, 1));
    bars_->editToolbar().item(9)->trigger();
    EXPECT_TRUE(ranOnce(Action::EditCommand, 2, 0));
    pressCtrl(Qt::Key_X);
    EXPECT_TRUE(ranOnce(Action::EditCommand, 2, 1));

    // A key reaches its command even while the item is disabled or hidden...
    bars_->control(129)->setEnabled(false);
    bars_->control(2)->setVisible(false);
    pressCtrl(Qt::Key_X);
    EXPECT_TRUE(ranOnce(Action::EditCommand, 2, 1));

    // ...but not past its guard, whatever the way in.
    state_.flags[permission::kDiagramChanges] = 1;
    // Two ways through the bars and three keys are tried together; one command slipping through
    // would leave the log non-empty.
    bars_->control(131)->trigger();
    bars_->editToolbar().item(11)->trigger();
    pressCtrl(Qt::Key_V);
    pressCtrl(Qt::Key_Z);
    pressCtrl(Qt::Key_U);
    EXPECT_TRUE(log_.empty());

    state_ = openState();
    state_.flags[permission::kFileSaving] = 1;
    pressCtrl(Qt::Key_S);
    bars_->editToolbar().item(5)->trigger();
    EXPECT_TRUE(log_.empty());
    // This key still works under the saving lock, so the empty log above was due to the guard and
    // not to lost key presses.
    pressCtrl(Qt::Key_P);
    EXPECT_TRUE(ranOnce(Action::FileCommand, 9));
}

TEST_F(CommandBars, AClickLeavesAnItemsCheckToItsCommand)
{
    bars_->control(150)->trigger();
    EXPECT_TRUE(ranOnce(Action::ViewCommand, 5));
    // Triggering a checkable action normally flips its check. The recording handler changes
    // nothing, so the item has to look as it did before.
    EXPECT_TRUE(bars_->control(150)->isChecked());
    bars_->editToolbar().item(18)->trigger();
    EXPECT_TRUE(ranOnce(Action::ViewCommand, 6));
    EXPECT_TRUE(bars_->editToolbar().itemPressed(18));
}

TEST_F(CommandBars, OpeningPopupsRecordsThemCommitsCellTextsAndRefreshes)
{
    // A cell text being typed (in a cell outside any diagram: nothing is stored).
    InPlaceTextBox box(0, &window_);
    const int32_t nowhere[4] = {10, 10, 60, 30};
    LoadInPlaceTextEditor(0, 0, 1, 0, kDescriptionTextKind, rw::FONTOPTIONS{}, nowhere);
    bars_->PopupOpening(10, bars_->popup(10));
    EXPECT_TRUE(inPlaceEditState().active) << "the Wires menu leaves the typing open";
    EXPECT_EQ(bars_->LastPopupId, 10);
    bars_->PopupOpening(1, bars_->popup(1));
    EXPECT_FALSE(inPlaceEditState().active);
    EXPECT_FALSE(box.isVisible());
    // Opening the same popup again adds no second entry: popups 10 and 1 make two.
    bars_->PopupOpening(1, bars_->popup(1));
    EXPECT_EQ(bars_->OpenPopupWindows.size(), 2u);
    // Neither a toolbar nor a null widget counts as a popup, so the last id stays 1.
    bars_->PopupOpening(4, &bars_->tabToolBar());
    bars_->PopupOpening(4, nullptr);
    EXPECT_EQ(bars_->LastPopupId, 1);

    // The state is read when the popup opens, so changing it beforehand is enough to disable the
    // item.
    state_.powerState = kPowerOn;
    bars_->PopupOpening(1, bars_->popup(1));
    EXPECT_FALSE(bars_->control(53)->isEnabled());

    state_ = openState();
    state_.cellsHighlighted = true;
    // Blank names get no menu item, but the command carries the index in this list: Blue is the
    // second item shown and still sends 3.
    state_.wireStyleNames = {"", "Red", "   ", "Blue"};
    bars_->PopupOpening(2, bars_->popup(2));
    EXPECT_EQ(bars_->control(135)->text(), "&Unselect Diagram Grid\tCtrl+A");
    const QList<QAction*> colours = bars_->popup(138)->actions();
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[1]->text(), "Blue");
    colours[1]->trigger();
    EXPECT_TRUE(ranOnce(Action::ChangeWireColour, 3));
    // The colour items are rebuilt on each opening, not added to, so two items become one.
    state_.wireStyleNames = {"", "Green"};
    bars_->PopupOpening(2, bars_->popup(2));
    EXPECT_EQ(bars_->popup(138)->actions().size(), 1);

    state_.normalWireColours = false;
    bars_->PopupOpening(205, bars_->popup(205));
    EXPECT_FALSE(bars_->control(206)->isChecked());
    EXPECT_TRUE(bars_->control(207)->isChecked());
}

TEST_F(CommandBars, TheInterfaceRefreshReachesTheControlsThatExist)
{
    state_.flags[permission::kDiagramChanges] = 1;
    bars_->UpdateInterfaceState(-1, 0);
    for (int32_t id : {2, 6, 10}) EXPECT_FALSE(bars_->control(id)->isEnabled()) << id;
    EXPECT_TRUE(bars_->control(5)->isEnabled());
    EXPECT_FALSE(bars_->editToolbar().item(13)->isEnabled());

    state_ = openState();
    state_.flags[permission::kAccessMode] = 1;
    bars_->UpdateInterfaceState(-1, 0);
    EXPECT_TRUE(bars_->tabBar().isTabVisible(0));
    // With this flag set, just the first tab stays visible.
    for (int tab = 1; tab <= 4; ++tab) EXPECT_FALSE(bars_->tabBar().isTabVisible(tab)) << tab;
    // These engine settings outlive the fixture, so they are put back to 0 for the tests that
    // follow.
    SETGLBPOWERSWITCH(0);
    SETLOGENABLED(1, 0);

    // These functions are given no bars, so the change shows that they find the existing ones by
    // themselves.
    SetCutCopyButtonsEnabled(false);
    EXPECT_FALSE(bars_->editToolbar().item(9)->isEnabled());
    EXPECT_FALSE(bars_->editToolbar().item(10)->isEnabled());
    SetReferenceBoxesButtonPressed(false);
    EXPECT_FALSE(bars_->editToolbar().itemPressed(18));
    EXPECT_EQ(bars_->editToolbar().item(18)->toolTip(), "Reference Boxes Are Off (Click To Turn On)");
}

// The program's own procedures: the view toggles show and hide their
// windows; the reference boxes toggle the engine and the button; a locked
// diagram refuses before the procedure.
TEST(MainCommands, ViewTogglesAndReferenceBoxes)
{
    QMainWindow window;
    // Built without recording handlers, so the items run the program's real procedures.
    MainCommandBars bars(window);
    bars.BuildMainMenu();
    MessageRecorder messages;
    ACCESSPERMISSIONFLAG(1, 1, 0);
    SETGLBPOWERSWITCH(0);

    // The settings are shared, so the record is saved, and the window is marked hidden so that the
    // first click shows it.
    const ToolWindowRecord savedPanel = programSettings().toolWindows[kPanelButtonsWindow];
    programSettings().toolWindows[kPanelButtonsWindow].visible = 0;
    bars.control(148)->trigger(); // View > Panel Buttons toggles the window
    EXPECT_TRUE(panelButtonsWindowVisible());
    bars.control(148)->trigger();
    EXPECT_FALSE(panelButtonsWindowVisible());
    // The second click merely hid this window, so it is destroyed explicitly. The record is
    // restored afterwards.
    destroyPanelButtonsWindow();
    programSettings().toolWindows[kPanelButtonsWindow] = savedPanel;
    bars.control(149)->trigger(); // View > Volume Controls: shown, then hidden and released
    EXPECT_TRUE(IsSoundEffectsVolumeWindowShown());
    bars.control(149)->trigger();
    EXPECT_EQ(frmSoundEffectsVolume::existing(), nullptr);
    EXPECT_TRUE(messages.shown.empty());

    // Switched on first, so the toolbar click turns the boxes off and the menu item then turns
    // them on again; both must move the engine's flag and the button together.
    SETGLBDISPLAYOUTLINES();
    bars.editToolbar().item(18)->trigger();
    EXPECT_EQ(GETGLBDISPLAYOUTLINES(), 0);
    EXPECT_FALSE(bars.editToolbar().itemPressed(18));
    bars.control(152)->trigger();
    EXPECT_NE(GETGLBDISPLAYOUTLINES(), 0);
    EXPECT_TRUE(bars.editToolbar().itemPressed(18));
    EXPECT_EQ(bars.editToolbar().item(18)->toolTip(), "Reference Boxes Are On (Click To Turn Off)");

    // Queued before the click because the question is asked during the command, and No leaves the
    // labels alone.
    messages.answer(msgbox::kResultNo);
    bars.control(203)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Do you want to clear all of the LOCKED and UNLOCKED wire labels?");
    EXPECT_EQ(messages.shown[0].title, "Clear Wire Labels");

    ACCESSPERMISSIONFLAG(1, 1, 1); // locked: refused before the procedure
    bars.control(152)->trigger();
    // Still on from the earlier click: the locked diagram kept the toggle from running.
    EXPECT_NE(GETGLBDISPLAYOUTLINES(), 0);
    ACCESSPERMISSIONFLAG(1, 1, 0);
    // The count is still 1, so the refusal showed no message.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(MainCommands, TheSupportLinkUsesOnlyAPlainStoredAddress)
{
    // A folder of its own under the temporary directory keeps the test away from the user's
    // settings.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "MainCommands_TheSupportLinkUsesOnlyAPlainStoredAddress";
    std::filesystem::create_directories(folder);
    SetSettingsFolder(folder.string());
    const std::string file = MainSettingsFile();
    WriteIniValue(file, "Email Address", kSupportAddressKey, "help@maker.example?cc=someone@else.example");
    // The stored text carries an extra mail field after the question mark. It is rejected as a
    // whole, not cut short, and the fallback address is used.
    EXPECT_EQ(supportMailLinkToOpen(),
              "mailto:" + std::string(kFallbackSupportAddress) + "?body=&subject=Support%20Inquiry");
    WriteIniValue(file, "Email Address", kSupportAddressKey, " help@maker.example ");
    // Blanks around a plain address are trimmed and the address is accepted.
    EXPECT_EQ(supportMailLinkToOpen(), "mailto:help@maker.example?body=&subject=Support%20Inquiry");
    // The settings stop pointing at the folder before it is deleted.
    SetSettingsFolder("");
    std::filesystem::remove_all(folder);
}

// Pictures of every diagram menu and of the edit toolbar, to look at.
TEST_F(CommandBars, RendersTheDiagramMenusAndTheEditToolbar)
{
    window_.show();
    QApplication::processEvents();
    const std::string prefix = ::testing::TempDir() + "command_bars_";
    for (int32_t id : {1, 2, 4, 5, 6, 10, 7, 8, 9}) {
        QMenu* menu = bars_->popup(id);
        // Unlike exec(), popup() returns at once, so the open menu can be drawn from here once its
        // events have been processed.
        menu->popup(window_.mapToGlobal(QPoint(10, 30)));
        QApplication::processEvents();
        const QImage image = menu->grab().toImage();
        EXPECT_GT(image.width(), 100) << id;
        EXPECT_GT(image.height(), 40) << id;
        image.save(QString::fromStdString(prefix + "menu_" + std::to_string(id) + ".png"));
        menu->hide();
    }
    for (int32_t id : {168, 173, 180, 223}) {
        QMenu* menu = bars_->popup(id);
        menu->popup(window_.mapToGlobal(QPoint(10, 30)));
        QApplication::processEvents();
        menu->grab().save(QString::fromStdString(prefix + "menu_" + std::to_string(id) + ".png"));
        menu->hide();
    }
    bars_->editToolbar().grab().save(QString::fromStdString(prefix + "edit_toolbar_built.png"));
    // Room for 21 icons in cells of 44 pixels, each 40 wide with a margin of 2; icon 21 starts at
    // 20 * 44 + 2 = 882.
    QImage sheet(21 * 44, 44, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int32_t id = 1; id <= 21; ++id) painter.drawPixmap((id - 1) * 44 + 2, 2, editToolbarIcon(id, 40).pixmap(40, 40));
    // Painting has to end before the image it draws on is saved.
    painter.end();
    sheet.save(QString::fromStdString(prefix + "edit_toolbar_icons.png"));

    state_.flags[permission::kDiagramChanges] = 1;
    bars_->UpdateInterfaceState(-1, 0);
    SETGLBPOWERSWITCH(0);
    SETLOGENABLED(1, 0);
    // Pending repaints run first, so the picture shows the locked state.
    QApplication::processEvents();
    window_.grab().save(QString::fromStdString(prefix + "window_locked.png"));
    const QImage toolbar = bars_->editToolbar().grab().toImage();
    EXPECT_GT(toolbar.width(), 18 * 20);
    toolbar.save(QString::fromStdString(prefix + "edit_toolbar.png"));
}
