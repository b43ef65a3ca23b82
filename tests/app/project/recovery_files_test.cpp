// The recovery files a run offers: a start answered No to each keeps them
// all, and the File menu's recovery command then asks for each in turn, by
// name and time, until one is taken; a normal end deletes them.

#include "app/files/run_marks.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "app/project/recovery_files.h"
#include "app/startup/startup_services.h"
#include "app/project/start_new_diagram.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/program_window_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

int32_t rungsOfTheDiagram()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size.Rungs;
}

// A diagram of `rungs` rungs left as the recovery file of a run that
// ended, its project noted in the folder's lock file.
void leaveRecoveryFile(const program_test::TestFolders& t, const fs::path& folder, int16_t rungs,
                       const std::string& project)
{
    program_test::useFolders(t);
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    bench::buildLargeDiagram(rungs, 4);
    ASSERT_EQ(SaveDiagramToPath(t.folder.string() + "/", "left.lad"), 0);
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
    fs::create_directories(folder);
    fs::copy_file(t.folder / "left.lad", folder / "autosave.tmp", fs::copy_options::overwrite_existing);
    std::ofstream(folder / kTempFolderLockName, std::ios::binary) << runMarkText({"ended", "", 1, 1, project});
    // Its run (of another computer) ended an hour ago.
    fs::last_write_time(folder / kTempFolderLockName, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(RecoveryFiles, TheFileMenuOffersEveryFileTheStartKeptEachByName)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("recovery_files_");
    const fs::path home = t.folder / "home";
    const fs::path temp = home / "Documents/ZPK Software/Relaywright/Temp";
    leaveRecoveryFile(t, temp, 5, "own.LAD");
    leaveRecoveryFile(t, temp / "Instance-older", 7, "");
    leaveRecoveryFile(t, temp / "Instance-newer", 9, "newer.LAD");
    fs::last_write_time(temp / "Instance-older/autosave.tmp",
                        fs::file_time_type::clock::now() - std::chrono::minutes(10));

    const std::string ownWritten = DescribeLeftRecoveryFile((temp / "autosave.tmp").string()).timeStamp;
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home.string())});
    testing::MessageRecorder messages;
    for (int i = 0; i < 3; ++i) messages.answer(msgbox::kResultNo);
    ASSERT_NE(program.start(), nullptr);
    std::vector<std::string> asked;
    for (const ProgramMessage& m : messages.shown)
        if (m.text.starts_with("Due to an unknown error")) asked.push_back(m.text);
    const std::vector<std::string> expected = {
        crashRecoveryQuestion({"", "own.LAD", ownWritten}),
        crashRecoveryQuestion(DescribeLeftRecoveryFile((temp / "Instance-newer/autosave.tmp").string())),
        crashRecoveryQuestion(DescribeLeftRecoveryFile((temp / "Instance-older/autosave.tmp").string()))};
    EXPECT_EQ(asked, expected);
    EXPECT_NE(asked[0].find("\r\n\r\nDiagram Name: own.LAD\r\nAuto Save file was created at "), std::string::npos)
        << asked[0];
    EXPECT_NE(asked[2].find("Diagram Name: <The file did not have a name>"), std::string::npos) << asked[2];
    EXPECT_TRUE(autoSaveStatus().AutoSaveFileFound) << "the File menu's command is enabled";
    // The own folder's file declined is set aside, out of the way of this
    // run's auto-save and recovery writes.
    EXPECT_FALSE(fs::exists(temp / "autosave.tmp"));
    const std::vector<std::string> kept = KeptRecoveryFiles();
    ASSERT_EQ(kept.size(), 3u);
    const fs::path setAside = fs::path(kept[0]).parent_path();

    // File > recover: No to the owner's set-aside file, Yes to the next, the newer.
    messages.shown.clear();
    messages.answer(msgbox::kResultNo);
    messages.answer(msgbox::kResultYes);
    RecoverAutoSaveFile();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, recoveryQuestion("own.LAD", ownWritten));
    EXPECT_NE(messages.shown[1].text.find("Diagram Name: newer.LAD"), std::string::npos) << messages.shown[1].text;
    EXPECT_EQ(rungsOfTheDiagram(), 9);
    EXPECT_TRUE(fs::exists(temp / "Instance-older/autosave.tmp")) << "still there for the File menu";

    program.stop();
    EXPECT_FALSE(fs::exists(temp / "autosave.tmp"));
    EXPECT_FALSE(fs::exists(temp / "Instance-older")) << "a normal end deletes what the run kept";
    EXPECT_FALSE(fs::exists(temp / "Instance-newer"));
    EXPECT_FALSE(fs::exists(setAside));
}

} // namespace
} // namespace relaywright
