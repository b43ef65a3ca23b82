// Showing active-help topics from a folder of the test's own: a page loads
// once however often its topic (or another topic of the same page) comes,
// -1 empties the pane, a missing page or unknown topic leaves it, the debug
// label shows "topic, name"; the index rule; the two maintenance lists; the
// pane's layout; the pointer watch's timer.

#include "app/files/app_folders.h"
#include "app/help/active_help.h"
#include "app/settings/program_state.h"
#include "engine/rw16.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <memory>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

void writeHelpFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string paneText() { return activeHelpDocument().toPlainText().toStdString(); }

class ActiveHelpTopics : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolders_ = appFolders();
        savedCommandLine_ = programState().commandLine;
        folder_ = fs::path(::testing::TempDir()) / "active_help_topics";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        AppFolders folders = savedFolders_;
        folders.activeHelp = folder_.string();
        setAppFolders(folders);
        writeHelpFile(folder_ / "Active Help Index.dat",
                  "1007,Relay\r\n1008,Relay\r\n2007,Relay On\r\n3780,Missing\r\n0,Intro\r\n12, Intro \r\n");
        writeHelpFile(folder_ / "Relay.txw", "<html><body><h3>Relay</h3><p>A coil.</p></body></html>");
        writeHelpFile(folder_ / "Relay On.txw", "<p>Energized.</p>");
        writeHelpFile(folder_ / "Intro.txw", "<p>Welcome.</p>");
        LoadActiveHelpIndex((folder_ / "Active Help Index.dat").string());
        ShowActiveHelpTopic(-1);
    }
    void TearDown() override
    {
        ShowActiveHelpTopic(-1);
        LoadActiveHelpIndex((folder_ / "none.dat").string());
        programState().commandLine = savedCommandLine_;
        setAppFolders(savedFolders_);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    AppFolders savedFolders_;
    CommandLine savedCommandLine_;
};

TEST_F(ActiveHelpTopics, APageLoadsOnceWhateverTopicBringsItAgain)
{
    ShowActiveHelpTopic(1007);
    EXPECT_NE(paneText().find("A coil."), std::string::npos);
    EXPECT_EQ(activeHelpState().lastLoadedName, "Relay");
    // A reload would put the page's text back.
    activeHelpDocument().setPlainText(QStringLiteral("marker"));
    ShowActiveHelpTopic(1007);
    EXPECT_EQ(paneText(), "marker") << "resting on the same symbol again";
    ShowActiveHelpTopic(1008);
    EXPECT_EQ(paneText(), "marker") << "another class with the same page";
    ShowActiveHelpTopic(2007);
    EXPECT_EQ(paneText(), "Energized.");
    ShowActiveHelpTopic(12);
    EXPECT_EQ(paneText(), "Welcome.") << "the index line \"12, Intro \" counts";
}

// A page is read from the disk once in a run: coming back to it later shows
// it again without a read; a new index starts afresh.
TEST_F(ActiveHelpTopics, APageReadOnceIsShownAgainWithoutReadingIt)
{
    ShowActiveHelpTopic(1007);
    ShowActiveHelpTopic(2007);
    fs::remove(folder_ / "Relay.txw");
    ShowActiveHelpTopic(1007);
    EXPECT_NE(paneText().find("A coil."), std::string::npos);
    EXPECT_EQ(activeHelpState().lastLoadedName, "Relay");

    LoadActiveHelpIndex((folder_ / "Active Help Index.dat").string());
    ShowActiveHelpTopic(2007);
    ShowActiveHelpTopic(1007);
    EXPECT_EQ(paneText(), "Energized.") << "the page is gone from the disk";
}

TEST_F(ActiveHelpTopics, UnknownTopicsAndMissingOrUnreadablePagesLeaveThePane)
{
    ShowActiveHelpTopic(2007);
    for (const int32_t topic : {3780, 4444, 0}) {
        ShowActiveHelpTopic(topic);
        EXPECT_EQ(paneText(), "Energized.") << topic;
    }
    fs::remove(folder_ / "Relay.txw");
    fs::create_directory(folder_ / "Relay.txw"); // there, but not a file to read
    ShowActiveHelpTopic(1007);
    EXPECT_EQ(paneText(), "Energized.");
    EXPECT_EQ(activeHelpState().lastLoadedName, "Relay On");
}

TEST_F(ActiveHelpTopics, MinusOneEmptiesThePaneAndTheSamePageLoadsAgainAfter)
{
    ShowActiveHelpTopic(2007);
    ShowActiveHelpTopic(-1);
    EXPECT_TRUE(activeHelpDocument().isEmpty());
    ShowActiveHelpTopic(2007);
    EXPECT_EQ(paneText(), "Energized.");
}

TEST_F(ActiveHelpTopics, TheDebugSwitchShowsTopicAndNameEvenWithoutAnEntry)
{
    std::unique_ptr<QWidget> pane(CreateActiveHelpPane(nullptr));
    auto* label = pane->findChild<QLabel*>(QStringLiteral("lblDebugActiveHelpInfo"));
    ASSERT_NE(label, nullptr);
    ShowActiveHelpTopic(1007);
    EXPECT_TRUE(label->isHidden()) << "without the switch";
    programState().commandLine = CommandLine({"Debug Active Help", "1"});
    ShowActiveHelpTopic(1008);
    EXPECT_EQ(label->text().toStdString(), "1008, Relay");
    EXPECT_FALSE(label->isHidden());
    ShowActiveHelpTopic(4444);
    EXPECT_EQ(label->text().toStdString(), "4444, ");
    programState().commandLine = CommandLine({"Debug Active Help", "0"});
    ShowActiveHelpTopic(2007);
    EXPECT_TRUE(label->isHidden()) << "a value of 0 shows nothing";
}

TEST_F(ActiveHelpTopics, ThePaneShowsTheTextFromItsLeftMarginAndReadOnly)
{
    std::unique_ptr<QWidget> pane(CreateActiveHelpPane(nullptr));
    pane->resize(300, 200);
    pane->show();
    auto* text = pane->findChild<QTextBrowser*>(QStringLiteral("txActiveHelp"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry(), QRect(12, 0, 288, 200));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(pane->objectName().toStdString(), "activeHelpPane");
    EXPECT_EQ(text->document(), &activeHelpDocument());
}

TEST(ActiveHelpIndex, LinesCountWithANumberAboveZeroAndANameAfterTheComma)
{
    const TextArray names =
        activeHelpIndexNames("0,Intro\r\n-3,x\n12,\n12\n12, Intro \r\n7,Relay,extra\n 8 ,  \n9.6,Nine\n");
    EXPECT_EQ(names, (TextArray{"", "Intro", "Relay", "Nine"}));
}

TEST_F(ActiveHelpTopics, MaintenanceListsNameUnresolvedNamesAndUnusedFiles)
{
    writeHelpFile(folder_ / "Old Page.txw", "<p>old</p>");
    writeHelpFile(folder_ / "relay on.TXW", "<p>case differs</p>");
    testing::MessageRecorder messages;
    ListUnresolvedActiveHelpTopics();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unresolved: Missing");
    messages.shown.clear();
    ListUnusedActiveHelpFiles(true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Unused File: Old Page.txw");
    EXPECT_TRUE(fs::exists(folder_ / "Old Page.txw"));
    messages.shown.clear();
    ListUnusedActiveHelpFiles(false);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(fs::exists(folder_ / "Old Page.txw"));
    EXPECT_TRUE(fs::exists(folder_ / "Relay.txw"));

    // Without entries neither list does anything.
    writeHelpFile(folder_ / "Active Help Index.dat", "0,Relay\n");
    writeHelpFile(folder_ / "Old Page.txw", "<p>old</p>");
    TextArray names;
    EXPECT_EQ(ReadActiveHelpIndex(names), 0);
    ListUnresolvedActiveHelpTopics();
    ListUnusedActiveHelpFiles(false);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(fs::exists(folder_ / "Old Page.txw"));
    fs::remove(folder_ / "Active Help Index.dat");
    EXPECT_EQ(ReadActiveHelpIndex(names), -1);
}

// The index a user changed, at the next start (the data root filled again,
// then the index read): while the marker says the shipped copy is whole, an
// index the user emptied stays empty and only a missing one comes back;
// without the marker (a copy that could not be completed: here a file stands
// where a shipped folder belongs) an empty index counts as a copy cut
// short and is refilled. An index of the user's own lines always stays.
TEST(ActiveHelpIndexAtStart, AnEmptiedIndexStaysWhileTheShippedCopyIsMarkedWhole)
{
    enum class Left { Missing, Emptied, OwnLines };
    struct Case {
        bool marked;
        Left left;
        std::string indexAfter;    // the file after the start
        std::string pageOfTopic7;  // the engine's name for topic 7
    };
    const std::string shipped = "7,Relay\r\n";
    const std::string own = "7,My Relay\r\n";
    const Case cases[] = {
        {true, Left::Missing, shipped, "Relay"},  {true, Left::Emptied, "", ""},
        {true, Left::OwnLines, own, "My Relay"},  {false, Left::Missing, shipped, "Relay"},
        {false, Left::Emptied, shipped, "Relay"}, {false, Left::OwnLines, own, "My Relay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "marked " << c.marked << ", left " << static_cast<int>(c.left));
        const fs::path folder = fs::path(::testing::TempDir()) / "active_help_index_at_start";
        fs::remove_all(folder);
        const fs::path program = folder / "program", root = folder / "root";
        fs::create_directories(program / "Active Help");
        writeHelpFile(program / "Active Help" / "Active Help Index.dat", shipped);
        fs::create_directories(program / "Tips");
        writeHelpFile(program / "Tips" / "Tip 1.txt", "tip");
        fs::create_directories(root);
        if (!c.marked) writeHelpFile(root / "Tips", "a file where the folder belongs");
        const fs::path index = root / "Active Help" / "Active Help Index.dat";
        const fs::path marker = root / "Program Files" / "Shipped Data Copied.dat";
        FillDataRoot(program.string(), root.string());
        ASSERT_EQ(fs::exists(marker), c.marked);

        if (c.left == Left::Missing) fs::remove(index);
        else writeHelpFile(index, c.left == Left::Emptied ? "" : own);
        FillDataRoot(program.string(), root.string());
        LoadActiveHelpIndex(index.string());

        std::ifstream in(index, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.indexAfter);
        char* page = GETACTIVEHELPFILENAMEFROMID(7);
        EXPECT_EQ(std::string(page), c.pageOfTopic7);
        RW16_FREESTRING(page);
        EXPECT_EQ(fs::exists(marker), c.marked);
    }
    LoadActiveHelpIndex((fs::path(::testing::TempDir()) / "none.dat").string());
}

} // namespace
} // namespace relaywright
