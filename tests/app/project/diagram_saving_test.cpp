// Saving a project: save and open round trips with documents, the
// older-format warning, the name prompt, a failed save, the troubleshooting
// exchange; the auto-save's conditions, failure and recovery; the
// temporary folder's owner and a second program's private folder.

#include "app/project/diagram_saving.h"

#include "app/circuit/troubleshooting_snapshot.h"
#include "app/documents/document_services.h"
#include "app/editing/fonts.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/temp_files.h"
#include "app/options/file_browser.h"
#include "app/project/diagram_loading.h"
#include "app/project/recovery_copy.h"
#include "app/project/recovery_files.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "app/tables/global_values.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/file_write_in_place.h"
#include "tests/app/file_bytes.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <thread>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

using testing::readBytes;

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file a save cut off an hour ago left.
void writeLeftOver(const fs::path& path, const std::string& text)
{
    writeText(path, text);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// An occupied cell whose frame a run changed from `frame` to `runFrame`.
struct CellFrame {
    int32_t rung = 0, plane = 0, column = 0;
    int32_t frame = 0, runFrame = 0;
};

int32_t frameAt(const CellFrame& at)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    return cell.Frame;
}

// Changes the first occupied cell's frame as a run animates it.
CellFrame animateAnOccupiedCell()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    for (int32_t r = 1; r <= size.Rungs; ++r)
        for (int32_t c = 1; c <= size.Columns; ++c) {
            rw::LADINDEX cell{};
            GETLADINDEX(r, 0, c, cell);
            if (cell.SymbolCode < 1) continue;
            CellFrame at{r, 0, c, cell.Frame, cell.Frame + 1};
            cell.Frame = at.runFrame;
            SETLADINDEX(r, 0, c, cell);
            return at;
        }
    ADD_FAILURE() << "no occupied cell";
    return {};
}

// A settable clock for the auto-save delay (seconds since midnight).
float testTime = 0;
float testClock() { return testTime; }
float at(int hours, int minutes, int seconds) { return static_cast<float>(hours * 3600 + minutes * 60 + seconds); }

class DiagramSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_test::TestFolders prepared = program_test::prepareProgramTest("diagram_saving_");
        folder = prepared.folder;
        program_test::useFolders(prepared);
        programState() = ProgramState{};
        programSettings() = ProgramSettings{};
        programSettings().app.AutoSaveEnabled = 1;
        programSettings().app.AutoSaveDelay = 5;
        programSettings().app.DiagramFileExtension = "LAD";
        autoSaveStatus() = AutoSaveStatus{};
        installDocumentServices(nullptr);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        SETGLBPOWERSWITCH(0);
        ClearTroubleshootingSnapshot();
        savedClock_ = SetAutoSaveClock(&testClock);
        testTime = at(12, 0, 0);
        diagramLoadWindowSteps().setMainCaption = [this](const std::string& text) { caption = text; };
        diagramLoadWindowSteps().SetStatusText = [this](int32_t code) { statuses.push_back(code); };
        SetFileBrowserHandler([this](const FileBrowserRequest& request) {
            prompts.push_back(request);
            return browserAnswer;
        });
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
    }
    void TearDown() override
    {
        SetFileBrowserHandler(nullptr);
        SetAutoSaveClock(savedClock_);
        autoSaveStatus() = AutoSaveStatus{}; // a failure's switch-off lasts for this run only
        diagramLoadWindowSteps() = DiagramLoadWindowSteps{};
        for (int32_t d : {0, 2, 3}) documentServices().clear(d); // the loaded documents keep their bytes
        installDocumentServices(nullptr);
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        ClearTroubleshootingSnapshot();
        SIZELADINDEXARRAY(0, 0);
        library_test::emptySymbolTables();
        SIZEPOWERPOINTARRAY(0);
        std::error_code ignored;
        fs::permissions(folder / "locked", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder);
    }

    std::string file(const std::string& name) const { return (folder / name).string(); }
    std::string projectFolder() const { return folder.string() + "/"; }
    const FileLocation& project() const { return programSettings().fileLocations[kLadderDiagramFiles]; }

    // The three saved documents hold these bytes (the labels document is never saved).
    void loadDocuments()
    {
        for (int32_t d : {0, 2, 3}) {
            const std::string path = file("document" + std::to_string(d));
            writeText(path, documentText[static_cast<size_t>(d)]);
            documentServices().loadFile(d, path, kOwnDocumentFormat);
        }
    }

    // The auto-save file loaded in place of the diagram: its size (zeros
    // when it could not be read).
    static rw::DIAGRAMSIZE sizeOfTheAutoSaveFile(DiagramDataRead& read)
    {
        rw::DIAGRAMSIZE size{};
        EXPECT_EQ(StartNewDiagram(0, 0), 0);
        if (LoadDiagramData(autoSaveFilePath(), read) > 0.0f) GETDLLDIAGRAMSIZESTRUCTURE(size);
        return size;
    }

    // Turns a started auto-save delay into one that has run out.
    void runOutTheDelay() { testTime = static_cast<float>(AutoSaveStartTime()) + 5 * 60; }

    fs::path folder;
    testing::MessageRecorder messages;
    std::string caption;
    std::vector<int32_t> statuses;
    std::vector<FileBrowserRequest> prompts;
    FileBrowserAnswer browserAnswer;
    AutoSaveClock savedClock_ = nullptr;
    const std::array<std::string, 4> documentText{"{\\rtf1 main}\r\n", "", std::string("work\0book", 9), "notes"};
};

TEST_F(DiagramSaving, SaveOpenSaveGivesTheSameBytesWithTheDocuments)
{
    // A project as it comes from a file (the load's font check settles the text styles).
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "seed.lad"), 0);
    OpenDiagram(file("seed.lad"));
    loadDocuments();
    SetDiagramModified();
    statuses.clear();
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "first.lad"), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(project().name, "first.lad");
    EXPECT_EQ(project().folder, projectFolder());
    EXPECT_EQ(programSettings().app.LastDiagramName, file("first.lad"));
    EXPECT_EQ(programSettings().recentFiles, (RecentFiles{file("first.lad"), file("seed.lad"), "", ""}));
    EXPECT_EQ(caption, "The Relaywright     Project File - [ first.lad ]");
    EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_EQ(statuses, (std::vector<int32_t>{5, 0}));
    EXPECT_TRUE(prompts.empty());

    OpenDiagram(file("first.lad"));
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "second.lad"), 0);
    EXPECT_EQ(readBytes(file("first.lad")), readBytes(file("second.lad")));
    // The temporary documents went with the write.
    EXPECT_TRUE(fs::is_empty(folder / "Temp"));
    DiagramDataRead read;
    ASSERT_GT(LoadDiagramData(file("second.lad"), read), 0.0f);
    for (int32_t d : {0, 2, 3}) {
        const std::vector<uint8_t> bytes = readBytes(read.documents[static_cast<size_t>(d)]);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), documentText[static_cast<size_t>(d)]) << d;
    }
}

// Save, Save As and the auto-save each flush the diagram file to the disk
// before it replaces the old one (only scratch files skip the flush).
TEST_F(DiagramSaving, SaveSaveAsAndAutoSaveFlushTheirFile)
{
    const auto flushes = [] { return static_cast<uint64_t>(GETFILEFLUSHCOUNT()) + rw::fileFlushCount(); };
    fs::create_directories(folder / "as");
    browserAnswer = {false, projectFolder() + "as/", "chosen.lad"};
    struct Step {
        const char* what;
        std::function<void()> run;
        std::string written;
    };
    const std::vector<Step> steps{
        {"Save", [this] { ASSERT_EQ(SaveDiagramFile(projectFolder(), "saved.lad"), 0); }, file("saved.lad")},
        {"Save As", [] { ASSERT_EQ(SaveDiagramFile("", ""), 0); }, file("as/chosen.lad")},
        {"auto-save",
         [this] {
             SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
             runOutTheDelay();
             AutoSaveDiagram();
         },
         autoSaveFilePath()},
    };
    for (const Step& step : steps) {
        const uint64_t before = flushes();
        step.run();
        EXPECT_TRUE(fs::exists(step.written)) << step.what;
        EXPECT_GE(flushes(), before + 1) << step.what;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DiagramSaving, AnOlderFileWarnsOnceAndANewDiagramNever)
{
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "new.lad"), 0);
    EXPECT_TRUE(messages.shown.empty());

    LoadedFileVersion() = 1.13f; // as the load of a version-1.13 file leaves it
    messages.answer(msgbox::kResultNo);
    EXPECT_EQ(SaveDiagramToPath(projectFolder(), "old.lad"), -1);
    EXPECT_FALSE(fs::exists(file("old.lad")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "This file was originally saved using an earlier version of the Relaywright.\r\n\r\nIf you continue, "
              "the file will be saved using the newer format and it will not be supported by earlier versions of "
              "the Relaywright.\r\n\r\nDo you wish to continue?");
    EXPECT_EQ(messages.shown[0].flags, 68);
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");

    messages.answer(msgbox::kResultYes);
    EXPECT_EQ(SaveDiagramToPath(projectFolder(), "old.lad"), 0);
    EXPECT_EQ(SaveDiagramToPath(projectFolder(), "old.lad"), 0);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(fs::exists(file("old.lad")));
}

TEST_F(DiagramSaving, TheNamePromptProposesADiagramNameAndItsCancelChangesNothing)
{
    programSettings().fileLocations[kLadderDiagramFiles] = {"Motor.rwb", projectFolder(), ""};
    programSettings().app.DiagramFileExtension = "DGM";
    browserAnswer = {}; // cancelled
    EXPECT_EQ(SaveDiagramFile("", ""), -1);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].mode, 1);
    EXPECT_EQ(prompts[0].folder, projectFolder());
    EXPECT_EQ(prompts[0].name, "Motor.DGM");
    EXPECT_EQ(prompts[0].disableToolWindows, -1);
    EXPECT_EQ(prompts[0].allowEmpty, 0);
    EXPECT_EQ(project().name, "Motor.rwb");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(statuses.empty());

    // Save As always asks; a plain name is proposed as it is.
    programSettings().fileLocations[kLadderDiagramFiles].name = "Pump.lad";
    browserAnswer = {false, " " + projectFolder() + "sub/ ", " Chosen.lad "};
    fs::create_directories(folder / "sub");
    EXPECT_EQ(SaveDiagramFile("", ""), 0);
    EXPECT_EQ(prompts.back().name, "Pump.lad");
    EXPECT_EQ(project().name, "Chosen.lad");
    EXPECT_EQ(project().folder, projectFolder() + "sub/");
    EXPECT_TRUE(fs::exists(folder / "sub" / "Chosen.lad"));
}

TEST_F(DiagramSaving, AFailedSaveReportsTheEngineTextAndLeavesTheOldFileWhole)
{
    fs::create_directories(folder / "locked");
    writeText(folder / "locked" / "kept.lad", "the good old file");
    fs::permissions(folder / "locked", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(folder / "Temp", fs::perms::all); // the documents still go to the temp folder
    loadDocuments();
    int32_t result = 0;
    {
        const program_test::AsOrdinaryFileUser ordinary;
        result = SaveDiagramToPath(projectFolder() + "locked/", "kept.lad");
    }
    EXPECT_EQ(result, -1);
    const std::string path = projectFolder() + "locked/kept.lad";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The following error has occurred while trying to save the diagram:\r\n\r\n"
                                      "The file '" +
                                          path + "' could not be written: you have no permission to write "
                                                 "there.\r\n\r\nThe diagram was not saved.");
    EXPECT_EQ(messages.shown[0].flags, 48);
    EXPECT_EQ(messages.shown[0].title, "Save Diagram");
    const std::vector<uint8_t> kept = readBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the good old file");
    EXPECT_EQ(fs::directory_iterator(folder / "locked")->path().filename(), "kept.lad");
    EXPECT_TRUE(fs::is_empty(folder / "Temp")); // no document left behind
    EXPECT_EQ(project().name, "kept.lad"); // the new name is kept
    EXPECT_EQ(statuses, (std::vector<int32_t>{5, 0}));
}

// Renaming over a file needs no right to write it: a save over one the user
// may not write is refused as opening it for writing would be, and the file
// stays as it was, its owner's.
TEST_F(DiagramSaving, ASaveOverAFileTheUserMayNotWriteIsRefusedAndLeavesItAlone)
{
    struct Case {
        const char* name;
        fs::perms mode;
    };
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {{"read_only.lad", readOnly}, {"someone_elses.lad", readOnly | fs::perms::owner_write}};
    fs::create_directories(folder / "shared");
    fs::permissions(folder / "shared", fs::perms::all); // anyone may make files here
    fs::permissions(folder / "Temp", fs::perms::all);
    for (const Case& c : cases) {
        // A file of another owner needs a root test to make it.
        if (c.mode != readOnly && ::geteuid() != 0) continue;
        const fs::path target = folder / "shared" / c.name;
        writeText(target, "the owner's file");
        fs::permissions(target, c.mode);
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        messages.shown.clear();
        int32_t result = 0;
        {
            const program_test::AsOrdinaryFileUser ordinary;
            result = SaveDiagramToPath(projectFolder() + "shared/", c.name);
        }
        EXPECT_EQ(result, -1) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, "The following error has occurred while trying to save the diagram:\r\n\r\n"
                                          "The file '" + target.string() +
                                              "' could not be written: you have no permission to write "
                                              "there.\r\n\r\nThe diagram was not saved.");
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
        const std::vector<uint8_t> kept = readBytes(target);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the owner's file") << c.name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "shared"), {}), ::geteuid() == 0 ? 2 : 1);
    EXPECT_TRUE(fs::is_empty(folder / "Temp")); // no document left behind
}

TEST_F(DiagramSaving, ASaveRemovesWhatASaveCutOffLeftAndTakesTheLongestName)
{
    // A save killed mid-write left its temporary file beside the project;
    // the user's own files of similar names are theirs.
    writeText(folder / "kept.lad", "the good old file");
    writeLeftOver(folder / "kept.lad.~rw12345678", std::string(1000, 'x'));
    const std::vector<std::string> users = {"kept.lad.tmp", "kept.lad.tmp1", "kept.lad.tmp123456789"};
    for (const std::string& name : users) writeText(folder / name, "the user's own");
    programSettings().recentFiles[0] = file("kept.lad");
    // Another instance's save of the same file is still writing its own.
    writeText(folder / "kept.lad.~rw87654321", "being written");
    const int writer = ::open((folder / "kept.lad.~rw87654321").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "kept.lad"), 0);
    EXPECT_FALSE(fs::exists(folder / "kept.lad.~rw12345678"));
    EXPECT_TRUE(fs::exists(folder / "kept.lad.~rw87654321"));
    ::close(writer);

    // Once a run: a later save of the file does not look through its folder again.
    writeLeftOver(folder / "kept.lad.~rw00000042", "cut off");
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "kept.lad"), 0);
    EXPECT_TRUE(fs::exists(folder / "kept.lad.~rw00000042"));

    // The next start takes away what writes cut off in the program's own
    // folders (an auto-save, a settings file); a project's wait for its own
    // next save.
    AppFolders folders = appFolders();
    folders.programFiles = (folder / "Program Files").string();
    fs::create_directories(folders.programFiles);
    const fs::path settingsLeftOver = folder / "Program Files" / "Relaywright.ini.~rw00000008";
    writeLeftOver(autoSaveFilePath() + ".~rw00000007", "cut off");
    writeLeftOver(settingsLeftOver, "cut off");
    RemoveCutOffWrites(folders);
    EXPECT_TRUE(fs::exists(folder / "kept.lad.~rw00000042"));
    EXPECT_FALSE(fs::exists(autoSaveFilePath() + ".~rw00000007"));
    EXPECT_FALSE(fs::exists(settingsLeftOver));
    const std::vector<uint8_t> own = {'t', 'h', 'e', ' ', 'u', 's', 'e', 'r', '\'', 's', ' ', 'o', 'w', 'n'};
    for (const std::string& name : users) EXPECT_EQ(readBytes(folder / name), own) << name;

    // A name of the 255 bytes the browser accepts saves (its temporary file's
    // name is cut to fit), "é" taking two of them.
    const std::string longest = std::string(249, 'a') + "\xE9.LAD";
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), longest), 0);
    for (const ProgramMessage& m : messages.shown) ADD_FAILURE() << m.text;
    EXPECT_TRUE(fs::is_regular_file(folder / (std::string(249, 'a') + "\u00E9.LAD")));
}

// A project opened through a link to a class share, and a settings file
// linked to a lab-wide one: each write goes to the shared file, the links
// stay, and the files stay writable by the share's group (mode 0664).
TEST_F(DiagramSaving, ASaveThroughALinkWritesTheSharedFileAndKeepsLinkAndMode)
{
    fs::create_directories(folder / "share");
    fs::create_directories(folder / "proj");
    const mode_t umaskBefore = ::umask(022);
    ASSERT_EQ(SaveDiagramToPath(projectFolder() + "share/", "linked.LAD"), 0);
    writeText(folder / "share" / "lab.ini", "[Lab]\r\nKept=1\r\n");
    for (const char* name : {"linked.LAD", "lab.ini"}) {
        ASSERT_EQ(::chmod((folder / "share" / name).c_str(), 0664), 0);
        fs::create_symlink(fs::path("../share") / name, folder / "proj" / name);
    }
    OpenDiagram(file("proj/linked.LAD"));
    const std::vector<uint8_t> before = readBytes(folder / "share" / "linked.LAD");
    bench::buildLargeDiagram(3, 4); // the edit
    ASSERT_EQ(SaveDiagramToPath(projectFolder() + "proj/", "linked.LAD"), 0);
    WriteIniValue(file("proj/lab.ini"), "Lab", "Added", "2");
    ::umask(umaskBefore);
    for (const ProgramMessage& m : messages.shown) ADD_FAILURE() << m.text;

    EXPECT_NE(readBytes(folder / "share" / "linked.LAD"), before);
    const std::vector<uint8_t> settings = readBytes(folder / "share" / "lab.ini");
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("Added=2"), std::string::npos);
    for (const char* name : {"linked.LAD", "lab.ini"}) {
        EXPECT_TRUE(fs::is_symlink(folder / "proj" / name)) << name;
        struct stat written {};
        ASSERT_EQ(::stat((folder / "share" / name).c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, 0664u) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "share"), {}), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "proj"), {}), 2);
}

TEST_F(DiagramSaving, SaveAndAutoSaveWriteTheNormalStateWhileTheWindowKeepsTheMarks)
{
    bench::buildLargeDiagram(10, 20);
    std::vector<int32_t> normalFlags, normalColours;
    SavePowerPointFlowColors(normalColours);
    std::fill(normalColours.begin() + 1, normalColours.end(), 0x00C0FF);
    RestorePowerPointFlowColors(normalColours);
    SaveCellFlags(normalFlags);
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    ApplyTroubleshootingAccess(1);
    std::vector<int32_t> markedFlags, markedColours;
    SaveCellFlags(markedFlags);
    SavePowerPointFlowColors(markedColours);
    ASSERT_NE(markedFlags, normalFlags);
    ASSERT_NE(markedColours, normalColours);

    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "saved.lad"), 0);
    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    runOutTheDelay();
    AutoSaveDiagram();
    ASSERT_TRUE(fs::exists(autoSaveFilePath()));
    std::vector<int32_t> shownFlags, shownColours;
    SaveCellFlags(shownFlags);
    SavePowerPointFlowColors(shownColours);
    EXPECT_EQ(shownFlags, markedFlags);
    EXPECT_EQ(shownColours, markedColours);

    for (const std::string& path : {file("saved.lad"), autoSaveFilePath()}) {
        DiagramDataRead read;
        ASSERT_GT(LoadDiagramData(path, read), 0.0f) << path;
        std::vector<int32_t> storedFlags, storedColours;
        SaveCellFlags(storedFlags);
        SavePowerPointFlowColors(storedColours);
        EXPECT_EQ(storedFlags, normalFlags) << path;
        EXPECT_EQ(storedColours, normalColours) << path;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DiagramSaving, ASaveInTroubleshootingAccessByteEqualsOneMadeBefore)
{
    bench::buildLargeDiagram(10, 20);
    std::vector<int32_t> colours;
    SavePowerPointFlowColors(colours);
    std::fill(colours.begin() + 1, colours.end(), 0x00C0FF);
    RestorePowerPointFlowColors(colours);
    GENERATERUNGNUMBERS(); // as the access's refresh does; they are no part of what it hides
    GENERATECONTACTLOCATIONS();
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "before.lad"), 0);
    ApplyTroubleshootingAccess(1); // marks set, colours hidden
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "during.lad"), 0);
    EXPECT_EQ(readBytes(file("before.lad")), readBytes(file("during.lad")));
    ApplyTroubleshootingAccess(0);
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DiagramSaving, AutoSaveWaitsForPowerOffAChangeAndTheDelayAcrossMidnight)
{
    const auto autoSaved = [] {
        std::error_code ignored;
        const bool written = fs::exists(autoSaveFilePath());
        fs::remove(autoSaveFilePath(), ignored);
        return written;
    };
    testTime = at(23, 58, 0);
    RestartAutoSaveDelay();
    SetDiagramModified();
    testTime = at(0, 2, 59);
    AutoSaveDiagram();
    EXPECT_FALSE(autoSaved()) << "a second remains";
    testTime = at(0, 3, 0);
    SETGLBPOWERSWITCH(1);
    AutoSaveDiagram();
    EXPECT_FALSE(autoSaved()) << "powered";
    SETGLBPOWERSWITCH(0);
    AutoSaveDiagram();
    EXPECT_TRUE(autoSaved()) << "the first check after power-off";
    EXPECT_EQ(statuses, (std::vector<int32_t>{12, 0}));
    EXPECT_EQ(AutoSaveStartTime(), at(0, 3, 0));
    EXPECT_TRUE(autoSaveStatus().AutoSaveFileFound);
    EXPECT_FALSE(autoSaveStatus().InProgress);

    runOutTheDelay();
    AutoSaveDiagram();
    EXPECT_FALSE(autoSaved()) << "no change since";
    // A save restarts the delay and clears the change.
    SetDiagramModified();
    runOutTheDelay();
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "saved.lad"), 0);
    SETAUTOSAVEDIAGRAMMODIFIEDFLAG();
    AutoSaveDiagram();
    EXPECT_FALSE(autoSaved()) << "delay restarted by the save";
    // Without a poll driver (no diagram window) the timer's check never saves.
    runOutTheDelay();
    AutoSaveTimerTick();
    EXPECT_FALSE(autoSaved());
    EXPECT_TRUE(messages.shown.empty());
}

// The timer sleeps while there is nothing to save: armed for the delay left
// after a change, stopped while the power is on and once the change is saved.
TEST_F(DiagramSaving, TheAutoSaveTimerSleepsUntilThereIsSomethingToSave)
{
    constexpr int kFiveMinutesMs = 5 * 60 * 1000;
    RestartAutoSaveDelay();
    StartAutoSaveTimer();
    EXPECT_EQ(AutoSaveTimerInterval(), std::nullopt) << "nothing changed";
    testTime += 60;
    SetDiagramModified();
    EXPECT_EQ(AutoSaveTimerInterval(), kFiveMinutesMs - 60 * 1000) << "the delay left";
    RestartAutoSaveDelay();
    EXPECT_EQ(AutoSaveTimerInterval(), kFiveMinutesMs) << "the delay restarted";
    SETGLBPOWERSWITCH(1);
    WakeAutoSave();
    EXPECT_EQ(AutoSaveTimerInterval(), std::nullopt) << "powered";
    SETGLBPOWERSWITCH(0);
    runOutTheDelay();
    WakeAutoSave();
    EXPECT_EQ(AutoSaveTimerInterval(), 0) << "due at once after the power-off";
    AutoSaveDiagram();
    EXPECT_TRUE(fs::exists(autoSaveFilePath()));
    EXPECT_EQ(AutoSaveTimerInterval(), std::nullopt) << "saved: nothing left to check";
    StopAutoSaveTimer();
}

TEST_F(DiagramSaving, AnAutoSaveFailureSwitchesItOffForThisRunOnly)
{
    fs::create_directories(autoSaveFilePath()); // nothing can replace a folder
    SetDiagramModified();
    runOutTheDelay();
    autoSaveStatus().AutoSaveFileFound = true;
    AutoSaveDiagram();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The following error has occurred while the auto save feature was trying to save the diagram:\r\n\r\n"
              "The file '" + autoSaveFilePath() +
                  "' could not be written: a folder of that name is in the way.\r\n\r\nThe diagram was not "
                  "saved.\r\n\r\nAuto save is switched off until the program is started again.");
    EXPECT_EQ(messages.shown[0].title, "Save Diagram");
    EXPECT_FALSE(AutoSaveActive());
    EXPECT_EQ(programSettings().app.AutoSaveEnabled, 1); // the user's choice stays
    EXPECT_FALSE(autoSaveStatus().AutoSaveFileFound);
    EXPECT_TRUE(fs::is_empty(autoSaveFilePath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Temp"), fs::directory_iterator()), 1);
}

TEST_F(DiagramSaving, TheRecoveryCommandLoadsTheAutoSaveUnnamedAndChanged)
{
    RecoverAutoSaveFile(); // no file: nothing at all
    EXPECT_TRUE(messages.shown.empty());

    SETGLBDISPLAYGRIDLAYERLOCK(1); // the edit that must come back
    SetDiagramModified();
    runOutTheDelay();
    AutoSaveDiagram();
    ASSERT_TRUE(fs::exists(autoSaveFilePath()));
    autoSaveStatus() = AutoSaveStatus{}; // a restart keeps neither name nor time
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    // A file this run did not write is named and dated as a left one is.
    const std::string written = DescribeLeftRecoveryFile(autoSaveFilePath()).timeStamp;
    ASSERT_FALSE(written.empty());
    messages.answer(msgbox::kResultYes);
    RecoverAutoSaveFile();
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Auto Save Information: \r\n\r\nDiagram Name: <The file did not have a name>\r\nDiagram Description: "
              "<The file did not have a description>\r\nFile Type: Ladder Diagram File\r\nAuto Save file was "
              "created at " + written + "\r\n\r\nDo you wish to load this Auto Save file?");
    EXPECT_EQ(messages.shown[0].flags, 68);
    EXPECT_EQ(project().name, "");
    EXPECT_EQ(caption, "The Relaywright     Project File - [ New Project ]");
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

// What a request to end the program writes first: the auto-save file as the
// auto-save writes it, with the diagram's edit and the documents, though the
// auto-save is off and its delay has not run out.
TEST_F(DiagramSaving, TheRecoveryFileIsWrittenWhateverTheAutoSaveSetting)
{
    programSettings().app.AutoSaveEnabled = 0;
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_FALSE(fs::exists(autoSaveFilePath())) << "nothing changed: nothing to recover";

    loadDocuments();
    bench::buildLargeDiagram(6, 9); // the edit that must come back
    SetDiagramModified();
    RestartAutoSaveDelay();
    ASSERT_FALSE(AutoSaveDelayRunOut());
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(autoSaveStatus().AutoSaveFileFound);
    EXPECT_EQ(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0) << "the diagram itself is still unsaved";
    DiagramDataRead read;
    const rw::DIAGRAMSIZE size = sizeOfTheAutoSaveFile(read);
    EXPECT_EQ(size.Rungs, 6);
    EXPECT_EQ(size.Columns, 9);
    for (int32_t d : {0, 2, 3}) {
        const std::vector<uint8_t> bytes = readBytes(read.documents[static_cast<size_t>(d)]);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), documentText[static_cast<size_t>(d)]) << d;
    }

    // A write that fails shows nothing (the program is ending) and leaves the
    // change for the next try.
    fs::remove(autoSaveFilePath());
    fs::create_directories(autoSaveFilePath());
    SetDiagramModified();
    EXPECT_FALSE(WriteRecoveryFile());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0);
    EXPECT_FALSE(autoSaveStatus().AutoSaveFileFound);
    fs::remove(autoSaveFilePath());
}

// The image the recovery copy takes, in parts (the documents' bytes apart),
// made whole is the file a save writes, byte for byte.
TEST_F(DiagramSaving, TheImageInPartsMadeWholeIsTheFileASaveWrites)
{
    loadDocuments();
    bench::buildLargeDiagram(6, 9);
    const std::optional<DiagramImageParts> parts = DiagramImagePartsAsTheUserHasIt();
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->documents.size(), 3u) << "the main document, the workbook and the notes apart";
    ASSERT_EQ(SaveDiagramToPath(folder.string() + "/", "whole.lad"), 0);
    EXPECT_EQ(parts->whole(), readBytes(folder / "whole.lad"));
}

// The background copy: taken after an edit and written by the worker under
// the run's own name, the auto-save file untouched. While it holds the
// diagram as it is, a recovery write writes nothing (the next start offers
// the copy). A copy behind the diagram stays as it was and the auto-save
// file is written, the newer of the two. A running circuit's cells are
// copied as its switch-off leaves them, and a normal end's clean-up deletes
// this run's copy only.
TEST_F(DiagramSaving, TheRecoveryCopyIsTheRecoveryFileWhileItHoldsTheDiagram)
{
    programSettings().app.AutoSaveEnabled = 0; // no auto-save of its own meanwhile
    StartAutoSaveTimer();
    const fs::path temp = folder / "Temp";
    const fs::path copy = RecoveryCopyPath();
    const auto takeCopy = [] {
        TakeRecoveryCopy();
        return event_pump::waitUntil(RecoveryCopyWritten, 30000);
    };
    loadDocuments();
    bench::buildLargeDiagram(6, 9);
    SetDiagramModified();
    // Another run's copy in the same folder holding these very bytes (two
    // runs sharing one Temp) is not this run's: the recovery write writes.
    const fs::path anothers = temp / "recovery_copy_0123456789abcdef.tmp";
    const std::optional<std::vector<uint8_t>> now = DiagramImageAsTheUserHasIt();
    ASSERT_TRUE(now.has_value());
    std::ofstream(anothers, std::ios::binary).write(reinterpret_cast<const char*>(now->data()),
                                                    static_cast<std::streamsize>(now->size()));
    fs::last_write_time(anothers, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_EQ(readBytes(autoSaveFilePath()), *now);
    EXPECT_EQ(readBytes(anothers), *now) << "left as it was";
    fs::remove(autoSaveFilePath());
    autoSaveStatus().AutoSaveFileFound = false;
    SetDiagramModified();

    ASSERT_TRUE(takeCopy());
    ASSERT_EQ(copy.parent_path(), temp);
    EXPECT_TRUE(IsRecoveryCopyName(copy.filename().string()));
    EXPECT_FALSE(fs::exists(autoSaveFilePath()));
    EXPECT_FALSE(autoSaveStatus().AutoSaveFileFound) << "the File menu does not see the copy";
    EXPECT_EQ(NewestRecoveryFileIn(temp), copy);
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0) << "the auto-save is still due";

    const std::vector<uint8_t> copied = readBytes(copy);
    const uint64_t flushes = rw::fileFlushCount();
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_EQ(rw::fileFlushCount(), flushes) << "nothing written";
    EXPECT_FALSE(fs::exists(autoSaveFilePath()));
    EXPECT_EQ(NewestRecoveryFileIn(temp), copy);
    EXPECT_EQ(readBytes(copy), copied);

    // While the circuit runs the copy is taken too, the run's cells as its
    // switch-off leaves them: the same bytes, the run's own tables left as
    // they are and the frames saved at power-on kept for the switch-off.
    SETLADINDEXRESETVALUES(); // as the power comes on
    SETGLBPOWERSWITCH(1);
    const CellFrame animated = animateAnOccupiedCell();
    SetDiagramModified();
    ASSERT_TRUE(takeCopy());
    EXPECT_EQ(frameAt(animated), animated.runFrame) << "the run goes on with its frame";
    EXPECT_TRUE(RecoveryCopyHolds(copied));
    RESETLADINDEXRESETVALUES(); // the switch-off
    SETGLBPOWERSWITCH(0);
    EXPECT_EQ(frameAt(animated), animated.frame);

    EXPECT_EQ(rw::fileFlushCount(), flushes + 1) << "the second copy";
    EXPECT_EQ(readBytes(copy), copied) << "the same diagram copied again";

    // An edit after the copy, and a recovery write that does not get done
    // (a kill mid-write, here a folder in the way): the copy, with every
    // edit before it, is the newest recovery file.
    bench::buildLargeDiagram(7, 9);
    SetDiagramModified();
    fs::create_directories(autoSaveFilePath());
    EXPECT_FALSE(WriteRecoveryFile());
    EXPECT_EQ(NewestRecoveryFileIn(temp), copy);
    fs::remove(autoSaveFilePath());

    bench::buildLargeDiagram(8, 9);
    SetDiagramModified();
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_EQ(readBytes(copy), copied);
    DiagramDataRead read;
    EXPECT_EQ(sizeOfTheAutoSaveFile(read).Rungs, 8);
    EXPECT_EQ(NewestRecoveryFileIn(temp), fs::path(autoSaveFilePath()));
    EXPECT_EQ(RecoveryCopiesWritten(), 2);
    StopAutoSaveTimer();

    DeleteTempFiles(temp.string());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(anothers)) << "left for a later start's offer";
}

// The run goes on in a new temporary folder (another computer took its
// own): its copy is written there at once, its legend pictures are written
// there from memory, and it knows it has no auto-save file there; a copy in
// the folder it left holds nothing for it. A good save then removes the
// copy, and a recovery write has nothing to write.
TEST_F(DiagramSaving, AMoveTakesTheCopyAndThePicturesAlongAndASaveRetiresTheCopy)
{
    programSettings().app.AutoSaveEnabled = 0;
    StartAutoSaveTimer();
    const fs::path temp = folder / "Temp";
    const std::vector<uint8_t> picture{'B', 'M', 1, 2, 3, 4};
    KeepPictureFileBytes((temp / GetBitmapTempFileName(2)).string(), picture);
    bench::buildLargeDiagram(6, 9);
    SetDiagramModified();
    TakeRecoveryCopy();
    ASSERT_TRUE(event_pump::waitUntil(RecoveryCopyWritten, 30000));
    const std::vector<uint8_t> copied = readBytes(RecoveryCopyPath());
    autoSaveStatus().AutoSaveFileFound = true;

    const fs::path moved = temp / "Instance-moved";
    fs::create_directories(moved);
    const auto useTemp = [](const fs::path& path) {
        AppFolders folders = appFolders();
        folders.temporary = path.string();
        setAppFolders(std::move(folders));
    };
    useTemp(moved);
    TempFolderMoved(temp.string(), moved.string());
    const fs::path copy = RecoveryCopyPath();
    ASSERT_EQ(copy.parent_path(), moved);
    ASSERT_TRUE(event_pump::waitUntil([&] { return RecoveryCopyWritten() && fs::exists(copy); }, 30000));
    EXPECT_EQ(readBytes(copy), copied);
    EXPECT_FALSE(autoSaveStatus().AutoSaveFileFound);
    EXPECT_NE(GETAUTOSAVEDIAGRAMMODIFIEDFLAG(), 0) << "the next auto-save writes one there";
    EXPECT_EQ(readBytes(moved / GetBitmapTempFileName(2)), picture);
    ASSERT_NE(KeptPictureFileBytes((moved / GetBitmapTempFileName(2)).string()), nullptr);
    EXPECT_EQ(KeptPictureFileBytes((temp / GetBitmapTempFileName(2)).string()), nullptr);
    const uint64_t flushes = rw::fileFlushCount();
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_EQ(rw::fileFlushCount(), flushes) << "the copy there holds the diagram";
    EXPECT_FALSE(fs::exists(autoSaveFilePath()));

    useTemp(temp);
    EXPECT_FALSE(RecoveryCopyHolds(copied)) << "its copy is not in this folder";
    useTemp(moved);

    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
    ASSERT_TRUE(event_pump::waitUntil([&] { return RecoveryCopyWritten() && !fs::exists(copy); }, 30000));
    EXPECT_TRUE(WriteRecoveryFile());
    EXPECT_EQ(NewestRecoveryFileIn(moved), fs::path()) << "nothing for a later start to offer";
    StopAutoSaveTimer();
    ForgetPictureFiles();
}

// Another program (or another instance of this one) wrote the project file
// since this run opened or last saved it: the save asks; No keeps the file on
// disk, Yes replaces it, and a file nobody touched is saved without a word.
TEST_F(DiagramSaving, ASaveOverAFileChangedSinceAsksAndNoKeepsTheOtherWrite)
{
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> write;
    };
    const std::string other = "another instance's save";
    const Case cases[] = {
        {"replaced as a save replaces it",
         [&](const fs::path& path) {
             writeText(path.string() + ".other", other);
             fs::rename(path.string() + ".other", path);
         }},
        {"written over in place with as many bytes",
         [&](const fs::path& path) {
             const std::vector<uint8_t> bytes = readBytes(path);
             std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << other;
             ASSERT_EQ(readBytes(path).size(), bytes.size());
         }},
    };
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
    OpenDiagram(file("plan.lad"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        messages.shown.clear();
        ASSERT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
        EXPECT_TRUE(messages.shown.empty()) << "an untouched file needs no question";

        c.write(folder / "plan.lad");
        const std::vector<uint8_t> theirs = readBytes(folder / "plan.lad");
        SetDiagramModified();
        messages.answer(msgbox::kResultNo);
        EXPECT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), -1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "The file '" + file("plan.lad") +
                      "' has been changed by another program since it was opened or last saved here.\r\n\r\n"
                      "Do you wish to replace it with this diagram?\r\n\r\nChoose No to keep the file as it is on "
                      "disk; Save As can save this diagram under another name.");
        EXPECT_EQ(messages.shown[0].flags, msgbox::kYesNo | msgbox::kIconWarning);
        EXPECT_EQ(messages.shown[0].title, "Save Diagram");
        EXPECT_EQ(readBytes(folder / "plan.lad"), theirs);
        EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0) << "this run's change is still unsaved";

        // The auto-save file is the run's own: it never asks.
        runOutTheDelay();
        AutoSaveDiagram();
        EXPECT_EQ(messages.shown.size(), 1u);

        messages.answer(msgbox::kResultYes);
        EXPECT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
        EXPECT_EQ(messages.shown.size(), 2u);
        EXPECT_NE(readBytes(folder / "plan.lad"), theirs);
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    }
    // A file removed since holds nothing to lose.
    fs::remove(folder / "plan.lad");
    messages.shown.clear();
    EXPECT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// What backup tools, sync clients and the shell do to a file without
// changing its bytes changes its stamp only: the save asks nothing and
// writes; other bytes after such a change still ask.
TEST_F(DiagramSaving, AChangedStampOverTheSameBytesAsksNothing)
{
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> apply;
    };
    const Case cases[] = {
        {"chmod there and back",
         [](const fs::path& path) {
             const fs::perms was = fs::status(path).permissions();
             fs::permissions(path, fs::perms::owner_read);
             fs::permissions(path, was);
         }},
        {"a hard link made beside it",
         [](const fs::path& path) {
             fs::create_hard_link(path, path.string() + ".bak");
             fs::remove(path.string() + ".bak");
         }},
        {"touch", [](const fs::path& path) { fs::last_write_time(path, fs::file_time_type::clock::now()); }},
        {"an extended attribute",
         [](const fs::path& path) {
             ASSERT_EQ(::setxattr(path.c_str(), "user.sync.state", "1", 1, 0), 0) << std::strerror(errno);
         }},
        {"a copy of the same bytes over it",
         [](const fs::path& path) {
             fs::copy_file(path, path.string() + ".copy");
             fs::rename(path.string() + ".copy", path);
         }},
    };
    ASSERT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
    const fs::path onDisk = folder / "plan.lad";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        messages.shown.clear();
        c.apply(onDisk);
        const std::optional<FileStamp> changed = FileStampOf(onDisk.string());
        SetDiagramModified();
        EXPECT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), 0);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_NE(FileStampOf(onDisk.string()), changed) << "the save wrote the file";
        EXPECT_EQ(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    }
    // After such a change, other bytes still ask, and No keeps them.
    writeText(onDisk.string() + ".other", "another program's bytes");
    fs::rename(onDisk.string() + ".other", onDisk);
    SetDiagramModified();
    messages.answer(msgbox::kResultNo);
    EXPECT_EQ(SaveDiagramToPath(projectFolder(), "plan.lad"), -1);
    EXPECT_EQ(messages.shown.size(), 1u);
    std::ifstream in(onDisk, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another program's bytes");
}

namespace {

// Another user's save in place of a file, held up once it holds the file
// until `letGo` says so.
std::atomic<std::thread::id> heldUpWriter;
std::atomic<bool> heldUpLetGo{false};
std::atomic<bool> heldUpHolding{false};

void holdUpTheOtherSave(rw::InPlaceStep step, const fs::path&)
{
    if (step != rw::InPlaceStep::CopyKept || std::this_thread::get_id() != heldUpWriter.load()) return;
    heldUpHolding = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(event_pump::kGenerousMs);
    while (!heldUpLetGo && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

} // namespace

// Two users save the teacher's file a moment apart: this run's save waits
// for the other's write in place and asks before it writes over that
// version; No leaves the other's version whole on disk.
TEST_F(DiagramSaving, ASaveThatWaitedForAnotherUsersSaveAsksBeforeWritingOverIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's save needs the administrator to act as two users";
    fs::create_directories(folder / "share");
    fs::permissions(folder / "share", fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(SaveDiagramToPath(projectFolder() + "share/", "plan.lad"), 0);
    const fs::path onDisk = folder / "share" / "plan.lad";
    fs::permissions(onDisk, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    const std::string theirs = "the other student's save";
    heldUpLetGo = false;
    heldUpHolding = false;
    rw::setInPlaceStepHook(holdUpTheOtherSave);
    bool theirsWritten = false;
    std::string theirError;
    std::thread other([&] {
        heldUpWriter = std::this_thread::get_id();
        const program_test::AsOrdinaryFileUser student;
        // Unflushed: this run's save waits for it only a few seconds.
        theirsWritten =
            rw::writeFileReplacing(onDisk, std::span(reinterpret_cast<const uint8_t*>(theirs.data()), theirs.size()),
                                   &theirError, rw::FileFlush::Deferred);
    });
    ASSERT_TRUE(event_pump::waitUntil([] { return heldUpHolding.load(); }, event_pump::kGenerousMs));
    // The other save goes on once this run's save has begun.
    diagramLoadWindowSteps().SetStatusText = [](int32_t code) {
        if (code == 5) heldUpLetGo = true;
    };
    SetDiagramModified();
    messages.answer(msgbox::kResultNo);
    const int32_t result = SaveDiagramToPath(projectFolder() + "share/", "plan.lad");
    heldUpLetGo = true;
    other.join();
    rw::setInPlaceStepHook(nullptr);
    ASSERT_TRUE(theirsWritten) << theirError;
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("has been changed by another program"), std::string::npos);
    EXPECT_EQ(testing::readBytes(onDisk), std::vector<uint8_t>(theirs.begin(), theirs.end()));
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0) << "this run's change is still unsaved";

    messages.answer(msgbox::kResultYes);
    EXPECT_EQ(SaveDiagramToPath(projectFolder() + "share/", "plan.lad"), 0);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(testing::readBytes(onDisk), std::vector<uint8_t>(theirs.begin(), theirs.end()));
}

} // namespace
} // namespace relaywright
