/*
 * Runs the program's whole start-up inside the test process, against a throwaway home folder, and
 * checks what it leaves behind: the result, the log, the messages, the windows, the folders and
 * the settings. A test first shapes its input, either as files under the data root or as fields of
 * the environment, and only then calls InitializeProgram, which works from both. The outcome is
 * read back through program-wide accessors such as mainWindow() and programSettings(), so a test
 * that starts the program twice unloads the first window in between. Messages arrive on two
 * separate paths, the plain handler and the message recorder, and tests check the one they expect.
 * One test at the end of the start-up group calls the library check directly, without the fixture.
 */
#include "app/files/app_folders.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/window_divider.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "engine/rw16.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/fuse_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace relaywright;

namespace {

// Runs the start-up against a fresh home folder (so a fresh data root) with
// the program folder of the build, recording every message.
class Startup : public ::testing::Test {
protected:
    // HOME has to point at the temporary folder before a test body runs, because dataRoot() and
    // the files the tests prepare are all placed under it.
    void SetUp() override
    {
        savedHome_ = relaywright::testing::enterHome(home_.path());
        // The handler captures this, so it must not outlive the fixture; TearDown takes it out
        // again.
        SetPlainMessageHandler([this](const std::string& text, PlainIcon) { plain_.push_back(text); });
    }
    // Undoes SetUp after every test, including those whose start ended early. The order matters:
    // the program is unloaded while its home still exists, then the temporary folder is let go,
    // and HOME is put back last.
    void TearDown() override
    {
        // Also runs when no main window was ever made, as after a start that returned Ended.
        program_test::unloadProgram();
        ReleaseTempFolder(); // before the home folder goes
        SetPlainMessageHandler(nullptr);
        qputenv("HOME", savedHome_);
    }

    // Follows home_ only. A test that moves HOME elsewhere has to build its own root path.
    std::string dataRoot() const { return home_.path().toStdString() + "/Documents/ZPK Software/Relaywright"; }
    // Reads the log afresh from disk at each call, so call it after the start to be checked. If
    // the log does not exist the result is empty, and back() on it would be undefined.
    std::vector<std::string> logLines() const
    {
        std::ifstream in(dataRoot() + "/Program Files/Relaywright Startup Log.txt", std::ios::binary);
        std::vector<std::string> lines;
        // The log ends its lines with CR LF and is read in binary, so getline leaves the CR, which
        // is cut off here. For an empty string, size() - 1 wraps to the largest value and substr
        // still returns an empty string.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
        return lines;
    }
    // A program folder with the build's files, the class data file replaced.
    std::string programFolderWithClassData(const std::string& bytes)
    {
        // Must run while environment_.programFolder still names the build's folder, since the
        // files are copied from there; the caller replaces that field only with the returned
        // value.
        const std::string folder = program_.path().toStdString();
        for (const char* name : {"RW16KZTGLB.DAT", "RW16KZTXYDLL.DAT"})
            std::filesystem::copy_file(environment_.programFolder + "/" + name, folder + "/" + name);
        // Opening for both in and out keeps the existing content, so the given bytes replace only
        // the start of the file and its length stays the same. With out alone the file would be
        // truncated.
        std::ofstream(folder + "/RW16KZTXYDLL.DAT", std::ios::binary | std::ios::in | std::ios::out) << bytes;
        return folder;
    }

    // Both temporary folders are deleted with the fixture, which is after TearDown has run.
    QTemporaryDir home_;
    QTemporaryDir program_;
    QByteArray savedHome_;
    // GoogleTest builds a new fixture for each test, so a test may change this copy freely without
    // affecting the next.
    StartupEnvironment environment_ = program_test::startupEnvironment();
    relaywright::testing::MessageRecorder messages_;
    // Texts from the plain message handler, in the order shown; messages_ keeps those of the other
    // path.
    std::vector<std::string> plain_;
};

} // namespace

TEST_F(Startup, AGoodStartShowsTheDiagramWindowsAndEndsTheLogWithItsLastLine)
{
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_TRUE(plain_.empty());
    EXPECT_TRUE(messages_.shown.empty());
    const std::vector<std::string> lines = logLines();
    // Stops the test here if the log is too short, because the fixed indexes below would read past
    // its end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "The Relaywright Startup Log");
    EXPECT_EQ(lines[2], "Font Test");
    EXPECT_EQ(lines.back(), "Intialize completed");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LoadDLLDataFile Result=1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  -no file"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Set Library Tab: All"), lines.end());
    EXPECT_EQ(GETLOGENABLED(0), 0);
    EXPECT_EQ(GETLOGENABLED(1), 0);

    EXPECT_EQ(appFolders().dataRoot, dataRoot());
    EXPECT_TRUE(std::filesystem::is_directory(appFolders().temporary));
    EXPECT_TRUE(std::filesystem::exists(appFolders().colourSchemeFile)); // filled from the build
    EXPECT_TRUE(programState().StartupCompleted);
    // The scheme of one copy per printer must have reached the settings file itself, as the value
    // is read back from there with an empty default.
    for (const char* section : {"Diagram Printer", "Document Printer", "Workbook Printer", "Notes Printer",
                                "Labels Printer"})
        EXPECT_EQ(iniText(GetIniValue(MainSettingsFile(), section, "Copies", std::string(), kIniText)), "1") << section;

    // Asserted rather than expected, since the pointer is used straight afterwards.
    frmmain* window = mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isEnabled());
    // The engine erased and drew both windows: the scheme background under the
    // new diagram's grid and power points.
    for (int32_t n = 0; n <= 1; ++n) {
        const QImage& pixels = window->picwindow(n).pixels();
        ASSERT_FALSE(pixels.isNull());
        EXPECT_EQ(pixels.size(), window->picwindow(n).size());
        // Kept as a picture for a person to look at; the result of save is not checked, so a
        // failed write does not fail the test.
        pixels.save(QString::fromStdString(::testing::TempDir() + "startup_window_" + std::to_string(n) + ".png"));
        int64_t background = 0;
        for (int32_t y = 0; y < pixels.height(); ++y)
            for (int32_t x = 0; x < pixels.width(); ++x) background += (pixels.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0u;
        // More than half of the pixels must be background: a window of 100 by 100 needs at least
        // 5001. The product is taken in 64 bits so that a large window cannot overflow it.
        EXPECT_GT(background * 2, int64_t{pixels.width()} * pixels.height()) << n; // the grid lies over it
    }
}

// The divider between the split windows takes its saved place ("Divider
// Left" of [Screen], twips), or on a first start the default of the screen
// width less 9000 twips, at most 80 px before the windows' right edge.
TEST_F(Startup, TheDividerTakesItsSavedPlaceOrTheDefault)
{
    environment_.screenWidth = 1280;
    // Asks for the window at every call, because the second start makes a new one. The width of
    // the first pane is the divider's distance from the left edge.
    const auto dividerLeft = [] {
        DiagramSplitter& splitter = mainWindow()->diagramSplitter();
        EXPECT_EQ(diagramDisplay().SplitScreen, 1);
        return std::pair{splitter.sizes().at(0), splitter.width()};
    };
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    const auto [first, width] = dividerLeft();
    // At 15 twips to the pixel, 1280 px are 19200 twips; less 9000 that leaves 10200, or 680 px. A
    // splitter narrower than 760 px gives width - 80 instead.
    EXPECT_EQ(first, std::min((1280 * 15 - 9000) / 15, width - 80)) << "the default";
    UnloadMainWindow();
    ReleaseTempFolder();

    // Opening truncates the file, so this section is all the second start finds in it.
    std::ofstream(dataRoot() + "/Program Files/Relaywright.ini", std::ios::binary) << "[Screen]\r\nDivider Left=6000\r\n";
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    // 6000 twips / 15 = 400 px.
    EXPECT_EQ(dividerLeft().first, 400) << "the saved place";
}

// The folders the file dialogs open in by default exist after the start, so
// a first Save As opens among the user's diagrams, not in the program's folder.
TEST_F(Startup, TheDefaultFoldersOfTheFileKindsAreCreated)
{
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    const FileLocations& locations = programSettings().fileLocations;
    // One path is compared in full; for the kinds below it is enough that the folder exists.
    EXPECT_EQ(locations[kLadderDiagramFiles].folder, dataRoot() + "/Sample Ladder Diagrams");
    for (const FileKind kind : {kLadderDiagramFiles, kDocumentFiles, kTemplateFiles, kImageFiles, kDxfExportFiles,
                                kPlcIoModuleFiles, kTerminalStripFiles, kVariableSpeedDriveFiles, kSoftStarterFiles,
                                kPdfExportFiles})
        EXPECT_TRUE(std::filesystem::is_directory(locations[kind].folder)) << locations[kind].folder;
}

TEST_F(Startup, AnUnwritableTemporaryFolderEndsWithTheCriticalFolderMessage)
{
    const std::string root = dataRoot();
    std::filesystem::create_directories(root);
    // The kernel refuses new files in /sys even to root, whereas a folder made read-only by its
    // permissions would still let root write.
    std::filesystem::create_directory_symlink("/sys", root + "/Temp"); // a folder that refuses new files
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(messages_.shown.size(), 1u);
    const ProgramMessage& shown = messages_.shown[0];
    EXPECT_EQ(shown.title, "The Relaywright");
    EXPECT_EQ(shown.maxWidth, 550);
    // The message must give the data root on a line of its own.
    EXPECT_NE(shown.text.find("\r\n" + root + "\r\n"), std::string::npos);
    // A position of 0 means the text begins with this sentence, not merely contains it.
    EXPECT_EQ(shown.text.find("A critical error has been encountered."), 0u);
    // The last log line shows how far the start came before it gave up.
    EXPECT_EQ(logLines().back(), "DLL Test");
    EXPECT_EQ(mainWindow(), nullptr);
}

// A file where the start needs a folder, in a data root on the local disk
// and in one on a FUSE home whose listing tells no kinds: one of the folders
// the start cannot go without ends it with the critical folder message; a
// default folder of a file kind only leaves its dialog to start elsewhere.
TEST_F(Startup, AFileWhereTheStartNeedsAFolderEndsItOnlyForAFolderItCannotGoWithout)
{
    // Lives inside the test body, so it is gone before TearDown runs; each round therefore has to
    // unload the program and release the temporary folder itself.
    testing_support::FuseFolder fuse(home_.path().toStdString() + "/backing", home_.path().toStdString() + "/fuse");
    const struct {
        const char* folder;
        StartupResult result;
    } cases[] = {{"Library", StartupResult::Ended}, {"Templates", StartupResult::Ready}};
    for (const bool onFuse : {false, true}) {
        // A machine that cannot mount FUSE still runs the local cases; the reason is printed and
        // the test does not fail.
        if (onFuse && !fuse.mounted()) {
            std::printf("the FUSE home is left out: %s\n", fuse.why().c_str());
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.folder) + (onFuse ? " on the FUSE home" : " on the local disk"));
            // Each case gets a home of its own, so nothing made by one start can help or hinder
            // the next.
            const std::string home = (onFuse ? fuse.path().string() : home_.path().toStdString()) + "/" + c.folder;
            std::filesystem::remove_all(home);
            // The returned value is dropped on purpose: savedHome_ already holds the HOME to
            // restore, and overwriting it would lose that.
            relaywright::testing::enterHome(QString::fromStdString(home));
            const std::string root = home + "/Documents/ZPK Software/Relaywright";
            // Takes the folder's name with a plain file, so the start can neither use nor create a
            // folder there.
            std::ofstream(root + "/" + c.folder) << "a file, not a folder";
            messages_.shown.clear();
            EXPECT_EQ(InitializeProgram(environment_), c.result);
            program_test::unloadProgram();
            ReleaseTempFolder();
            if (c.result == StartupResult::Ready) {
                EXPECT_TRUE(messages_.shown.empty());
                continue;
            }
            ASSERT_EQ(messages_.shown.size(), 1u);
            EXPECT_EQ(messages_.shown[0].text.find("A critical error has been encountered."), 0u);
            EXPECT_NE(messages_.shown[0].text.find("\r\n" + root + "\r\n"), std::string::npos);
        }
    }
}

TEST_F(Startup, AClassDataFileOfAnotherVersionEndsWithTheDataFileMessage)
{
    // Changes only the first four bytes of the class data file; the remainder is the build's own.
    environment_.programFolder = programFolderWithClassData(std::string("\xCD\xCC\x8C\x3F", 4));
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(plain_.size(), 1u);
    EXPECT_EQ(plain_[0], "The file RW16KZTXYDLL.DAT needs to be updated and will not work with this version of The "
                         "Relaywright. Unable to continue loading the program.");
}

TEST_F(Startup, ATooSmallScreenEndsAtOnce)
{
    // Without this, the last check could not tell a folder the start made from one that was there
    // before it.
    std::filesystem::remove_all(dataRoot()); // a home the program never started in
    environment_.screenWidth = 799;
    EXPECT_EQ(InitializeProgram(environment_), StartupResult::Ended);
    ASSERT_EQ(plain_.size(), 1u);
    // 799 is set above, while 768 is the height the fixture's environment brings with it.
    EXPECT_NE(plain_[0].find("799x768"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dataRoot()));
}

TEST_F(Startup, ALeftOverAutoSaveFileBringsTheRecoveryQuestion)
{
    std::filesystem::create_directories(dataRoot() + "/Temp");
    std::ofstream(dataRoot() + "/Temp/autosave.tmp") << "x";
    // Queued before the start, because the question is asked and answered within
    // InitializeProgram.
    messages_.answer(msgbox::kResultYes);
    // The start is Ready even though the recovery file cannot be loaded: that costs a second
    // message, not the start.
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text.rfind("Due to an unknown error or problem", 0), 0u);
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion);
    // The recovery file is opened: this one is no diagram.
    EXPECT_NE(messages_.shown[1].text.find("access the file 'autosave.tmp'"), std::string::npos);
    EXPECT_TRUE(autoSaveStatus().AutoSaveFileFound);
    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  -file_name:" + dataRoot() + "/Temp/autosave.tmp"),
              lines.end());
}

// The folders of the recent files and of the last project may lie on a
// share that does not answer: nothing of the start-up opens, lists or reads
// them (a listing with a cut-off save's file among them, which an earlier
// start cleaned up, included).
TEST_F(Startup, NothingAtTheStartTouchesTheFoldersOfRecentFilesOrTheLastProject)
{
    const std::filesystem::path projects = home_.path().toStdString() + "/share";
    const std::vector<std::filesystem::path> folders = {projects / "recent", projects / "last"};
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::create_directories(folder);
        // Only the cut-off save is created; plan.LAD itself does not exist, so an entry naming it
        // must be accepted without a look at the disk.
        std::ofstream(folder / "plan.LAD.~rw12345678") << "a save cut off";
    }
    // Appended, not rewritten: General.ini also holds the answer to the learning centre question,
    // and losing it would bring that question up.
    std::ofstream(dataRoot() + "/Program Files/General.ini", std::ios::app)
        << "[MRUs]\r\nLine 1=" << (folders[0] / "plan.LAD").string() << "\r\n";
    std::ofstream(dataRoot() + "/Program Files/Relaywright.ini")
        << "[Files]\r\nLast Diagram Name=" << (folders[1] / "plan.LAD").string() << "\r\nLoad Last Diagram=False\r\n";
    // Set up only after the folders are filled, or the test's own writes would be queued as
    // events. Non-blocking, so that reading an empty queue returns at once.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const std::filesystem::path& folder : folders)
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_ALL_EVENTS), 0) << folder;

    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_EQ(programSettings().recentFiles[0], (folders[0] / "plan.LAD").string());
    alignas(inotify_event) char events[4096];
    const ssize_t read = ::read(watch, events, sizeof events);
    ::close(watch);
    // With no event waiting, a non-blocking read returns -1, so here -1 is the good outcome and a
    // positive count means that something was opened, listed, read or changed.
    EXPECT_EQ(read, -1) << "the start opened or changed something in a project's folder";
    for (const std::filesystem::path& folder : folders)
        EXPECT_TRUE(std::filesystem::exists(folder / "plan.LAD.~rw12345678")) << folder;
}

TEST_F(Startup, TheDpiNoticeAppearsUntilItsBoxIsTicked)
{
    environment_.dpiX = environment_.dpiY = 120;
    // The 1 answers with the box ticked, which is what keeps the second start quiet.
    messages_.answer(msgbox::kResultOk, 1);
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, "DPI Setting"); // as shown: the box trims its title
    EXPECT_NE(messages_.shown[0].text.find("is 120."), std::string::npos);
    UnloadMainWindow();
    // Cleared so that the check after the second start counts its messages alone.
    messages_.shown.clear();
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_TRUE(messages_.shown.empty());
}

// Until it is answered once, the start-up's last question offers the
// learning centre's web site; No opens nothing and is remembered as well.
TEST_F(Startup, TheLearningCenterIsOfferedUntilTheQuestionIsAnswered)
{
    // The home prepared by SetUp counts as already asked; removing the file brings the question
    // back.
    std::filesystem::remove(dataRoot() + "/Program Files/General.ini"); // never answered
    messages_.answer(msgbox::kResultNo);
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].title, kLearningCenterTitle);
    EXPECT_EQ(messages_.shown[0].text, learningCenterQuestion());
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kYesNo | msgbox::kIconQuestion);
    // A No is stored too, and it is this entry that the second start has to respect.
    EXPECT_EQ(iniText(GetIniValue(GeneralSettingsFile(), "Learning Center Information", "Result", std::string(),
                                  kIniText)),
              "1");
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    // Next to last, as the closing line of a completed start follows it.
    EXPECT_EQ(lines[lines.size() - 2], "Learning center information");
    UnloadMainWindow();
    ReleaseTempFolder();

    messages_.shown.clear();
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_TRUE(messages_.shown.empty()) << "asked once";
}

TEST(SystemLibrary, NeedsThreeSymbols)
{
    struct Case {
        bool opened;
        bool failed;
        int32_t symbols;
        bool usable;
    };
    // Each refused case fails for a single reason: two symbols are one too few, and five do not
    // make up for a library that did not open or that failed.
    const Case cases[] = {{true, false, 3, true}, {true, false, 2, false}, {false, false, 5, false},
                          {true, true, 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(systemLibraryUsable({c.opened, c.failed, c.symbols}), c.usable) << c.symbols;
}

// --- The first diagram ---------------------------------------------------------

TEST_F(Startup, TheFirstNewDiagramComesFromTheNewProjectSettings)
{
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    EXPECT_EQ(GETUBLADSYMBOL(), 10);  // the system symbols
    EXPECT_GE(GETUBPOWERPOINT(), 3);  // the power rails of a three-phase set
    rw::DIAGRAMSIZE size{};
    // Fills the structure through the reference; it is zeroed beforehand, so a call that did
    // nothing would show as 0 rungs.
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    EXPECT_EQ(size.Rungs, 50);
    EXPECT_EQ(LoadedFileVersion(), 1.14f);
    EXPECT_EQ(mainWindow()->windowTitle().toStdString(), "The Relaywright     Project File - [ New Project ]");
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYER(), 1);
    EXPECT_EQ(GETGLBDISPLAYDRAWINGLAYER(), 1);
}

// A scheme file damaged after a whole first start (the copy marked whole, so
// the shipped one is not copied over it).
TEST_F(Startup, ADamagedColourSchemeFileIsReportedAndTheDefaultSchemeUsed)
{
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    UnloadMainWindow();
    messages_.shown.clear();
    const std::string folder = dataRoot() + "/Program Files";
    // Truncates the scheme file to nine bytes, under the name the program reads.
    std::ofstream(folder + "/Relaywright Schemes(v2).dat", std::ios::binary) << "too short";
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("is damaged and cannot be read"), std::string::npos);
    EXPECT_EQ(messages_.shown[0].flags, msgbox::kOk | msgbox::kIconWarning);
    EXPECT_EQ(messages_.shown[0].title, "The Relaywright");
}

TEST_F(Startup, AFileNamedOnTheCommandLineOrLastWorkedOnIsOpened)
{
    // This first start gives the engine a diagram, which is then saved to serve as the file for
    // all three cases.
    ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready);
    const std::string path = home_.path().toStdString() + "/Pump Station.lad";
    int32_t reserved = 0, error = 0;
    // The engine receives a bare pointer without a length, so the space for its text has to be
    // there before the call.
    std::string errorText(255, ' ');
    SAVEDIAGRAM(path.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    UnloadMainWindow();

    struct Case {
        std::vector<std::string> arguments;
        bool lastDiagram;
        std::string logLine;
    };
    // The file is named in three ways: as a quoted argument, after a switch, and through the
    // settings with no argument. The path contains a space, and the quotes must be gone by the
    // time it reaches the recent files.
    const std::vector<Case> cases{{{"\"" + path + "\""}, false, "  -no switch/command:"},
                                  {{"/LOAD", path}, false, "  -switch/command"},
                                  {{}, true, "  -last diagram worked:" + path}};
    for (const Case& c : cases) {
        const std::string ini = dataRoot() + "/Program Files/Relaywright.ini";
        // Rewritten for each case. The name stays empty when arguments are given, so that only the
        // command line can lead to the file.
        std::ofstream(ini) << "[Files]\r\nLast Diagram Name=" << (c.lastDiagram ? path : "")
                           << "\r\nLoad Last Diagram=True\r\n";
        environment_.arguments = c.arguments;
        messages_.shown.clear();
        ASSERT_EQ(InitializeProgram(environment_), StartupResult::Ready) << c.logLine;
        // A notice about the diagram's font is allowed but not required; any other message fails
        // the case.
        for (const ProgramMessage& shown : messages_.shown)
            EXPECT_EQ(shown.text.rfind("The diagram being loaded is using the font", 0), 0u) << shown.text;
        const ProgramSettings& settings = programSettings();
        // The file location keeps the bare name, while the recent files keep the full path.
        EXPECT_EQ(settings.fileLocations[kLadderDiagramFiles].name, "Pump Station.lad") << c.logLine;
        EXPECT_EQ(settings.recentFiles[0], path) << c.logLine;
        EXPECT_EQ(mainWindow()->windowTitle().toStdString(),
                  "The Relaywright     Project File - [ Pump Station.lad ]");
        EXPECT_TRUE(mainWindow()->isEnabled());
        const std::vector<std::string> lines = logLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logLine), lines.end()) << c.logLine;
        // Makes room for the next case's start; after the last case TearDown does the rest.
        UnloadMainWindow();
    }
}
