// The hover state active help reads, as the main window's menus and edit
// toolbar write it: a highlighted menu item's id and the bar or popup that
// shows it; the edit toolbar's hovered button by its id, 0 as the pointer
// leaves.

#include "app/commands/command_table.h"
#include "app/commands/menus.h"
#include "app/commands/toolbars.h"
#include "app/help/active_help_topics.h"
#include "tests/app/commands/command_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace relaywright {
namespace {

class ActiveHelpHoverWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        activeHelpHover() = {};
        window_.resize(900, 500);
        bars_ = std::make_unique<MainCommandBars>(window_, std::make_unique<testing::RecordingHandlers>(log_),
                                                  [] { return testing::openState(); });
        bars_->BuildMainMenu();
    }
    void TearDown() override { activeHelpHover() = {}; }

    std::vector<testing::RecordedCommand> log_;
    QMainWindow window_;
    std::unique_ptr<MainCommandBars> bars_;
};

TEST_F(ActiveHelpHoverWriters, AHighlightedMenuItemLeavesItsIdAndItsPopupOnce)
{
    constexpr int32_t kFileMenu = 1, kSaveProject = 55, kOpenProject = 53;
    QMenu* file = bars_->popup(kFileMenu);
    ASSERT_NE(file, nullptr);
    emit file->hovered(bars_->control(kSaveProject));
    emit file->hovered(bars_->control(kOpenProject));
    const MenuHover& menu = activeHelpHover().mainMenu;
    EXPECT_EQ(menu.lastId, kOpenProject);
    EXPECT_EQ(menu.windows, std::vector<const void*>{file});
    emit window_.menuBar()->hovered(bars_->control(kFileMenu));
    EXPECT_EQ(menu.lastId, kFileMenu);
    EXPECT_TRUE(menu.shows(window_.menuBar()));
    EXPECT_EQ(activeHelpHover().popupMenu.lastId, 0) << "the context menus keep their own";
}

TEST_F(ActiveHelpHoverWriters, TheEditToolbarGivesTheHoveredButtonsIdAndZeroOnLeaving)
{
    EditToolbar& bar = bars_->editToolbar();
    const int32_t position = editToolbarPosition(14);
    ASSERT_GT(position, 0);
    bar.item(position)->hover();
    EXPECT_EQ(activeHelpHover().editItem, 14);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_EQ(activeHelpHover().editItem, 0);
}

} // namespace
} // namespace relaywright
