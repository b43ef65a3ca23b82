/*
 * Runs the whole start-up in this process against a temporary home folder, then checks its result,
 * its log, its messages and the main window. The fixture points HOME at that folder first, so a
 * test arranges what the start should find (a file, a link, a screen size, a queued answer) before
 * it calls InitializeProgram. Messages arrive by two ways: plain ones through a handler into
 * plain_, the others in messages_. The closing test needs no start and checks one rule by a table.
 */
#include "app/frame/app_folders.h"
#include "app/frame/startup.h"
#include "app/mainwindow/main_window.h"
#include "engine/rw16.h"
#include "tests/app/frame/message_recorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace relaywright;

namespace {

// Runs the start-up against a fresh home folder (so a fresh data root) with
// the program folder of the build, recording every message.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toUtf8());
        environment_.programFolder = QCoreApplication::applicationDirPath().toStdString();
        environment_.setCurrentFolder = false;
        environment_.screenWidth = 1024;
        environment_.screenHeight = 768;
        SetPlainMessageHandler([this](const std::string& text, PlainIcon) { plain_.push_back(text); });
    }
    void TearDown() override
    {
        UnloadMainWindow();
        // The handler captures this fixture, so it must be gone before plain_ is destroyed. The
        // window is unloaded first, so a plain message shown while it closes is still recorded.
        SetPlainMessageHandler(nullptr);
        qputenv("HOME", savedHome_);
    }

    // Nothing makes this folder in SetUp: it exists once a start or the test itself has created
    // it, which the too small screen's test relies on.
    std::string dataRoot() const { return home_.path().toStdString() + "/Documents/ZPK Software/Relaywright"; }
    std::vector<std::string> logLines() const
    {
        std::ifstream in(dataRoot() + "/Program Files/Relaywright Startup Log.txt", std::ios::binary);
        std::vector<std::string> lines;
        // getline takes off the LF only, so the character cut here is the CR before it: "Font
        // Test\r" becomes "Font Test". For an empty line size() - 1 wraps to the largest size_t,
        // which substr clamps, giving an empty string.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
        return lines;
    }
    // A program folder with the build's files, the class data file replaced.
    std::string programFolderWithClassData(const std::string& bytes)
    {
        const std::string folder = program_.path().toStdString();
        // copy_file throws when its target exists, so this can be called once in a test.
        for (const char* name : {"RW16KZTGLB.DAT", "RW16KZTXYDLL.DAT"})
            std::filesystem::copy_file(environment_.programFolder + "/" + name, folder + "/" + name);
        // Opening with in and out together keeps the file's contents; only its first bytes.size()
        // bytes are overwritten and its length stays.
        std::ofstream(folder + "/RW16KZTXYDLL.DAT", std::ios::binary | std::ios::in | std::ios::out) << bytes;
        return folder;
    }

    // Each test gets a new fixture object, so both folders start empty and are deleted with their
    // contents after it.
    QTemporaryDir home_;
    QTemporaryDir program_;
    QByteArray savedHome_;
    StartupEnvironment environment_;
    relaywright::testing::MessageRecorder messages_;
    std::vector<std::string> plain_;
};

} // namespace

TEST_F(Startup, AGoodStartShowsTheDiagramWindowsAndEndsTheLogWithItsLastLine)
{
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_TRUE(plain_.empty());
    EXPECT_TRUE(messages_.shown.empty());
    const std::vector<std::string> lines = logLines();
    // Stops the test before lines[2] or back() could read past the end of a short or unwritten
    // log.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "The Relaywright Startup Log");
    EXPECT_EQ(lines[2], "Font Test");
    EXPECT_EQ(lines.back(), "Intialize completed");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LoadDLLDataFile Result=1"), lines.end());
    // The entry of a start that finds no auto-save file; the recovery test expects "  -file_name:"
    // and the path in its place.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  -no file"), lines.end());

    EXPECT_EQ(appFolders().dataRoot, dataRoot());
    EXPECT_TRUE(std::filesystem::is_directory(appFolders().temporary));
    EXPECT_TRUE(std::filesystem::exists(appFolders().colourSchemeFile)); // filled from the build
    EXPECT_TRUE(startupState().StartupCompleted);

    frmmain* window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isEnabled());
    // The engine erased and drew both windows with the scheme background.
    for (int32_t n = 0; n <= 1; ++n) {
        const QImage& pixels = window->picwindow(n).pixels();
        ASSERT_FALSE(pixels.isNull());
        EXPECT_EQ(pixels.size(), window->picwindow(n).size());
        // The mask drops the alpha byte, so an opaque 0xFFC0C0C0 compares equal to 0xC0C0C0.
        EXPECT_EQ(pixels.pixel(pixels.width() / 2, pixels.height() / 2) & 0xFFFFFF, 0xC0C0C0u) << n;
    }
}

TEST_F(Startup, AnUnwritableTemporaryFolderEndsWithTheCriticalFolderMessage)
{
    const std::string root = dataRoot();
    std::filesystem::create_directories(root);
    // The kernel refuses new files in /sys even to root, which permission bits on an ordinary
    // folder would not do. The data root must exist first, as the link is made inside it.
    std::filesystem::create_directory_symlink("/sys", root + "/Temp"); // a folder that refuses new files
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(messages_.shown.size(), 1u);
    const ProgramMessage& shown = messages_.shown[0];
    EXPECT_EQ(shown.title, "The Relaywright");
    EXPECT_EQ(shown.maxWidth, 550);
    EXPECT_NE(shown.text.find("\r\n" + root + "\r\n"), std::string::npos);
    // Position 0 means that the text begins with this sentence, where the check above accepts its
    // line anywhere.
    EXPECT_EQ(shown.text.find("A critical error has been encountered."), 0u);
    // The log lies outside Temp and so is still written; its last line shows how far the start
    // came.
    EXPECT_EQ(logLines().back(), "DLL Test");
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(Startup, AClassDataFileOfAnotherVersionEndsWithTheDataFileMessage)
{
    // Everything after these four bytes is still the build's own file, so the refusal comes from
    // them alone.
    environment_.programFolder = programFolderWithClassData(std::string("\xCD\xCC\x8C\x3F", 4));
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(plain_.size(), 1u);
    EXPECT_EQ(plain_[0], "The file RW16KZTXYDLL.DAT needs to be updated and will not work with this version of The "
                         "Relaywright. Unable to continue loading the program.");
}

TEST_F(Startup, ATooSmallScreenEndsAtOnce)
{
    environment_.screenWidth = 799;
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(plain_.size(), 1u);
    EXPECT_NE(plain_[0].find("799x768"), std::string::npos);
    // The refusal comes before any folder is made, so a refused start leaves nothing in the home
    // folder.
    EXPECT_FALSE(std::filesystem::exists(dataRoot()));
}

TEST_F(Startup, ALeftOverAutoSaveFileBringsTheRecoveryQuestion)
{
    std::filesystem::create_directories(dataRoot() + "/Temp");
    std::ofstream(dataRoot() + "/Temp/autosave.tmp") << "x";
    // Queued beforehand, since the question is asked and answered inside InitializeProgram.
    messages_.answer(msgbox::kResultYes);
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text.rfind("Due to an unknown error or problem", 0), 0u);
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion);
    // The recovery file is opened: this one is no diagram.
    EXPECT_NE(messages_.shown[1].text.find("access the file 'autosave.tmp'"), std::string::npos);
    EXPECT_TRUE(startupState().AutoSaveFileFound);
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  -file_name:" + dataRoot() + "/Temp/autosave.tmp"),
              lines.end());
}

TEST_F(Startup, TheDpiNoticeAppearsUntilItsBoxIsTicked)
{
    environment_.dpiX = environment_.dpiY = 120;
    messages_.answer(msgbox::kResultOk, 1);
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "DPI Setting"); // as shown: the box trims its title
    EXPECT_NE(messages_.shown[0].text.find("is 120."), std::string::npos);
    // The second start keeps the same home folder and the same 120 DPI, so only the remembered
    // tick can keep the notice away. The recorded messages are cleared so that the last check
    // counts that start alone.
    UnloadMainWindow();
    messages_.shown.clear();
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST(SystemLibrary, NeedsThreeSymbols)
{
    struct Case {
        bool opened;
        bool failed;
        int32_t symbols;
        bool usable;
    };
    // Each of the three refused rows breaks one condition only: too few symbols, not opened, or
    // failed. Five symbols do not make up for either of the last two.
    const Case cases[] = {{true, false, 3, true}, {true, false, 2, false}, {false, false, 5, false},
                          {true, true, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(systemLibraryUsable({c.opened, c.failed, c.symbols}), c.usable) << c.symbols;
}
