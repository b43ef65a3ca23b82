// The recent-file list: its order, the matching of an existing entry, the
// gaps closed and the menu items of both File menus.

#include "app/project/recent_files.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

// Checks the list of four recent files together with the menu items written for it. The fixture's
// writer stores each menu write in `writes`, so a test can compare the reordered list with what
// the menus were told. A filled entry is written twice, once per File menu: the entry at index i
// goes to command 122 + i and then to 1111 + i, which makes eight writes for a full list.
struct MenuWrite {
    int32_t command;
    std::string caption;
    bool visible;
    bool operator==(const MenuWrite&) const = default;
};

class RecentFileList : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetRecentFileMenuItemWriter([this](int32_t command, const std::string& caption, bool visible) {
            writes.push_back({command, caption, visible});
        });
    }
    void TearDown() override { SetRecentFileMenuItemWriter(nullptr); }

    RecentFiles list{"/p/a.lad", "/p/b.lad", "/p/c.lad", "/p/d.lad"};
    std::vector<MenuWrite> writes;
};

TEST_F(RecentFileList, TheFirstFileAgainChangesNothing)
{
    // Equal to the first entry apart from case and blanks, so neither the order nor the menus need
    // an update.
    AddRecentFile(list, " /P/A.LAD ");
    EXPECT_EQ(list, (RecentFiles{"/p/a.lad", "/p/b.lad", "/p/c.lad", "/p/d.lad"}));
    EXPECT_TRUE(writes.empty());
}

TEST_F(RecentFileList, AFifthFileDropsTheOldest)
{
    AddRecentFile(list, "  /p/e.lad ");
    EXPECT_EQ(list, (RecentFiles{"/p/e.lad", "/p/a.lad", "/p/b.lad", "/p/c.lad"}));
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes[0], (MenuWrite{122, "&1 /p/e.lad", true}));
    EXPECT_EQ(writes[1], (MenuWrite{1111, "&1 /p/e.lad", true}));
    EXPECT_EQ(writes[7], (MenuWrite{1114, "&4 /p/c.lad", true}));
}

TEST_F(RecentFileList, AnEntryDifferingOnlyInCaseAndBlanksMovesUpAsStored)
{
    AddRecentFile(list, "/P/C.lad ");
    // The stored spelling wins over the new one, and the entry moves instead of appearing twice.
    EXPECT_EQ(list, (RecentFiles{"/p/c.lad", "/p/a.lad", "/p/b.lad", "/p/d.lad"}));
    EXPECT_EQ(writes.size(), 8u);
}

TEST_F(RecentFileList, GapsCloseAndEmptyEntriesLeaveTheirItemsAlone)
{
    RecentFiles gaps{"", "/p/b.lad", "", "/p/d.lad"};
    UpdateRecentFileMenu(gaps);
    // Numbering follows the closing of the gaps: "/p/d.lad" moves from index 3 to 1 and gets "&2".
    EXPECT_EQ(gaps, (RecentFiles{"/p/b.lad", "/p/d.lad", "", ""}));
    EXPECT_EQ(writes, (std::vector<MenuWrite>{{122, "&1 /p/b.lad", true},
                                              {1111, "&1 /p/b.lad", true},
                                              {123, "&2 /p/d.lad", true},
                                              {1112, "&2 /p/d.lad", true}}));
    AddRecentFile(gaps, "   ");
    EXPECT_EQ(gaps, (RecentFiles{"/p/b.lad", "/p/d.lad", "", ""})); // a blank path is no file
}

TEST_F(RecentFileList, ALongPathIsShortenedInTheMenuOnly)
{
    const std::string longPath = "/home/student/Documents/Relaywright projects/Term 2/Motor starter with timer.lad";
    AddRecentFile(list, longPath);
    EXPECT_EQ(list[0], longPath);
    ASSERT_FALSE(writes.empty());
    const std::string& caption = writes[0].caption;
    EXPECT_EQ(caption.rfind("&1 ", 0), 0u);
    // The 3 is the length of "&1 ". The path has 80 characters and must come down to 50 at most,
    // with its end still readable.
    EXPECT_LE(caption.size() - 3, 50u);
    EXPECT_NE(caption.find("..."), std::string::npos);
    EXPECT_NE(caption.find("timer.lad"), std::string::npos);
}

} // namespace
} // namespace relaywright
