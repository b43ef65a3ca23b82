// The shipped active-help folder (<build>/bin/Active Help): every topic the
// program can ask for has an index entry and a page that loads; the
// maintenance lists find nothing; the help sources agree with the program's
// command table and context menus.

#include "app/commands/command_table.h"
#include "app/files/app_folders.h"
#include "app/help/active_help.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/help/help_topic_walk.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextDocument>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

// data/help beside tests/data.
fs::path sourceFolder() { return fs::path(RW_TEST_DATA_DIR).parent_path().parent_path() / "data" / "help"; }

// The lines of a help source that are not comments, split at tabs.
std::vector<std::vector<std::string>> sourceRows(const std::string& file)
{
    // A source that cannot be opened gives no rows, which both callers then report as missing
    // lines.
    std::ifstream in(sourceFolder() / file);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        // An empty field between two tabs is kept, but one after the last tab is lost: "M\t5\t0\t"
        // gives three fields, not four.
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Points the process-wide folders at the Active Help folder beside the test program and loads its
// index into the engine. Both outlive a test, so TearDown has to undo them.
class ShippedActiveHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_test::loadShippedClassData();
        saved_ = appFolders();
        AppFolders folders = saved_;
        folders.activeHelp = (fs::path(QCoreApplication::applicationDirPath().toStdString()) / "Active Help").string();
        setAppFolders(folders);
        index_ = fs::path(folders.activeHelp) / kActiveHelpIndexFile;
        // The engine returns a string that the caller must free; an empty one means that the index
        // was loaded.
        char* error = LOADACTIVEHELPINDEXFILE(index_.c_str());
        ASSERT_STREQ(error, "");
        RW16_FREESTRING(error);
        ShowActiveHelpTopic(-1);
    }
    void TearDown() override
    {
        ShowActiveHelpTopic(-1);
        // This load names a file that is not there, so its error text is not checked, but the
        // string must be freed all the same.
        RW16_FREESTRING(LOADACTIVEHELPINDEXFILE("/nonexistent/index.dat"));
        setAppFolders(saved_);
    }

    AppFolders saved_;
    fs::path index_;
};

TEST_F(ShippedActiveHelp, EveryTopicTheProgramAsksForHasAPageThatLoads)
{
    const std::set<int32_t> topics = help_test::everyAskedTopic();
    // Guards the loop below, which would pass without checking anything if the walk found no
    // topics.
    EXPECT_GT(topics.size(), 600u);
    for (const int32_t topic : topics) {
        char* name = GETACTIVEHELPFILENAMEFROMID(topic);
        // Copied before the engine's string is freed, as the checks below still use the name.
        const std::string page = name;
        RW16_FREESTRING(name);
        ASSERT_FALSE(page.empty()) << "topic " << topic << " has no index entry";
        ShowActiveHelpTopic(topic);
        EXPECT_EQ(activeHelpState().lastLoadedName, page) << "topic " << topic << " did not load";
        EXPECT_FALSE(activeHelpDocument().isEmpty()) << topic;
    }
}

TEST_F(ShippedActiveHelp, TheMaintenanceListsFindNothing)
{
    // Must exist before the two lists run, since what they find is reported as messages.
    testing::MessageRecorder messages;
    TextArray names;
    // An index that read as empty would leave the lists little to compare, so its size is checked
    // first.
    EXPECT_GT(ReadActiveHelpIndex(names), 600);
    ListUnresolvedActiveHelpTopics();
    ListUnusedActiveHelpFiles(true);
    EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? "" : messages.shown.front().text);
}

TEST(ActiveHelpSources, MenuCommandsAgreeWithTheCommandTable)
{
    std::vector<std::vector<std::string>> expected;
    for (const CommandRow& row : commandTable())
        expected.push_back({row.bar == CommandBar::MainMenu ? "M" : "T", std::to_string(row.id),
                            std::to_string(row.parent), std::string(row.caption)});
    std::vector<std::vector<std::string>> source = sourceRows("menu_commands.txt");
    // The loop below uses one index for both lists, so a difference in length must end the test
    // here. Rows are compared by position, which makes their order in the source part of the
    // check.
    ASSERT_EQ(source.size(), expected.size());
    for (size_t n = 0; n < source.size(); ++n) {
        // Captions the menus fill as they open stand in the source by one wording.
        if (expected[n][3].empty() && source[n].size() == 4) expected[n][3] = source[n][3];
        // The number counts command rows from 1; comments and empty lines of the source are not in
        // it.
        EXPECT_EQ(source[n], expected[n]) << "line " << n + 1 << " of the commands";
    }
}

TEST(ActiveHelpSources, EveryContextMenuItemHasALine)
{
    // This test does not use the fixture, so it loads the class data itself before the menus are
    // walked.
    library_test::loadShippedClassData();
    std::set<int32_t> listed;
    // Every row has a first field, as empty lines are skipped, but stoi throws if it does not
    // begin with a number.
    for (const std::vector<std::string>& row : sourceRows("context_menus.txt")) listed.insert(std::stoi(row.at(0)));
    // Checked in one direction: a listed id that no context menu has is not reported.
    for (const auto& [id, caption] : help_test::contextMenuItemsById())
        EXPECT_EQ(listed.count(id), 1u) << id << " " << caption;
}

} // namespace
} // namespace relaywright
