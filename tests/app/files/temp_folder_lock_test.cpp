#include "app/files/temp_folder_lock.h"

#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "shared/writer/file_replace.h"
#include "tests/app/files/running_program_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::RunningProgramLock;

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string textInFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path freshFolder(const std::string& name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// An ended run's private folder, its auto-save file written `minutesAgo`.
fs::path endedRun(const fs::path& shared, const std::string& name, const char* recovery, int minutesAgo = 0)
{
    const fs::path folder = shared / name;
    fs::create_directories(folder);
    writeText(folder / "Undo_Dat.Tmp", "x");
    if (recovery) {
        writeText(folder / kAutoSaveFileName, recovery);
        fs::last_write_time(folder / kAutoSaveFileName,
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }
    return folder;
}

TEST(TempFolderLock, TheFirstProgramOwnsTheFolderAndASecondWorksInAPrivateOne)
{
    const fs::path shared = freshFolder("temp_folder_lock_first_and_second");
    EXPECT_EQ(ClaimTempFolder(shared.string()), shared.string());
    EXPECT_FALSE(TempFolderIsPrivate());
    writeText(shared / kAutoSaveFileName, "x");
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(shared / kAutoSaveFileName)) << "a normal end deletes the auto-save file";
    EXPECT_TRUE(fs::exists(shared / kTempFolderLockName)) << "the lock file stays, for the next to lock";

    RunningProgramLock other(shared);
    ASSERT_TRUE(other.held()) << "the folder's lock went with its release";
    writeText(shared / kAutoSaveFileName, "x");
    const std::string mine = ClaimTempFolder(shared.string());
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_EQ(fs::path(mine).parent_path(), shared);
    EXPECT_TRUE(fs::is_directory(mine));
    EXPECT_FALSE(RunningProgramLock(mine).held()) << "the private folder is held by a lock file inside";
    writeText(fs::path(mine) / "document.tmp", "x");
    writeText(fs::path(mine) / kAutoSaveFileName, "mine");
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(mine)) << "a normal end removes it with its auto-save file";
    EXPECT_TRUE(fs::exists(shared / kAutoSaveFileName)) << "the owner's file stays";
    fs::remove_all(shared);
}

// The lock of a run that crashed on another computer of a shared home (a
// lock file naming that computer and its process): no lock is held on it any
// more, so the next start owns the folder.
TEST(TempFolderLock, ALockFileLeftByACrashOnAnotherComputerHoldsNothing)
{
    const fs::path shared = freshFolder("temp_folder_lock_other_computer");
    writeText(shared / kTempFolderLockName, "4242\nrelaywright\nlab-pc-07\n");
    fs::last_write_time(shared / kTempFolderLockName, fs::file_time_type::clock::now() - std::chrono::hours(1));
    writeText(shared / kAutoSaveFileName, "left by the crash");
    EXPECT_EQ(ClaimTempFolder(shared.string()), shared.string());
    EXPECT_FALSE(TempFolderIsPrivate());
    EXPECT_FALSE(RunningProgramLock(shared).held());
    EXPECT_EQ(TakeLeftRecoveryFiles(), std::vector<std::string>{(shared / kAutoSaveFileName).string()});
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    fs::remove_all(shared);
}

// A start removes the private folders of runs that ended without removing
// theirs (killed); a running program's stays, and so do what only looks like
// one, and an ended run's folder that holds an auto-save file not yet offered.
// An early end keeps the owner's auto-save file, and a private folder only
// when it holds its run's own.
TEST(TempFolderLock, EndedRunsPrivateFoldersGoALiveOnesAndUnofferedRecoveriesStay)
{
    const fs::path shared = freshFolder("temp_folder_lock_ended_runs");
    endedRun(shared, "Instance-ended", nullptr);
    fs::create_directories(shared / "Instance-ended" / "inside");
    const fs::path withRecovery = endedRun(shared, "Instance-crashed", "its edit");
    fs::create_directories(shared / "Instance-live");
    fs::create_directories(shared / "Elsewhere" / "kept");
    fs::create_directory_symlink(shared / "Elsewhere", shared / "Instance-link");
    writeText(shared / "Instance-file", "x");
    fs::create_directories(shared / "Other");
    RunningProgramLock live(shared / "Instance-live");
    ASSERT_TRUE(live.held());

    EXPECT_EQ(ClaimTempFolder(shared.string()), shared.string());
    EXPECT_FALSE(fs::exists(shared / "Instance-ended"));
    EXPECT_TRUE(fs::exists(withRecovery / kAutoSaveFileName));
    EXPECT_TRUE(fs::is_directory(shared / "Instance-live"));
    EXPECT_TRUE(fs::is_directory(shared / "Instance-link" / "kept"));
    EXPECT_TRUE(fs::exists(shared / "Instance-file"));
    EXPECT_TRUE(fs::is_directory(shared / "Other"));

    // This run's own private folder stays through another start's clean-up.
    ReleaseTempFolder();
    RunningProgramLock owner(shared);
    ASSERT_TRUE(owner.held());
    writeText(shared / kAutoSaveFileName, "x");
    for (const bool holdsRecovery : {false, true}) {
        const std::string mine = ClaimTempFolder(shared.string());
        ASSERT_TRUE(TempFolderIsPrivate());
        if (holdsRecovery) writeText(fs::path(mine) / kAutoSaveFileName, "my edit");
        RemoveEndedInstanceFolders(shared.string());
        EXPECT_TRUE(fs::is_directory(mine));
        LeaveTempFolder();
        EXPECT_EQ(fs::exists(fs::path(mine) / kAutoSaveFileName), holdsRecovery);
        EXPECT_EQ(fs::exists(mine), holdsRecovery) << "an early end keeps a private folder only for its recovery";
        EXPECT_TRUE(fs::exists(shared / kAutoSaveFileName));
    }
    owner.end();
    live.end();
    RemoveEndedInstanceFolders(shared.string());
    EXPECT_FALSE(fs::exists(shared / "Instance-live")) << "its run has ended";
    fs::remove_all(shared);
}

// The offer: the owned folder's own file first, then the ended runs' newest
// first, each held while offered so that no other start offers it too. Every
// file offered stays, held, until the run ends normally; an ended run's not
// offered is let go for a later start.
TEST(TempFolderLock, RecoveriesAreOfferedOnceEachAndTheAcceptedOneBecomesTheRunsOwn)
{
    const fs::path shared = freshFolder("temp_folder_lock_offer");
    writeText(shared / kAutoSaveFileName, "the owner's");
    const fs::path older = endedRun(shared, "Instance-older", "older", 30);
    const fs::path newer = endedRun(shared, "Instance-newer", "newer", 5);
    const fs::path oldest = endedRun(shared, "Instance-oldest", "oldest", 60);
    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    const std::vector<std::string> files = TakeLeftRecoveryFiles();
    const std::vector<std::string> expected = {(shared / kAutoSaveFileName).string(),
                                               (newer / kAutoSaveFileName).string(),
                                               (older / kAutoSaveFileName).string(),
                                               (oldest / kAutoSaveFileName).string()};
    EXPECT_EQ(files, expected);
    for (const fs::path& held : {newer, older, oldest})
        EXPECT_FALSE(RunningProgramLock(held).held()) << held << " is not held while offered";

    // Declined: the owner's file, set aside in a held folder of its own so
    // that no write of this run replaces it, and the newer one; accepted:
    // the older, which becomes the run's own file.
    const std::string recovery = FinishRecoveryOffer({files[0], files[1], files[2]}, files[2]);
    EXPECT_EQ(recovery, files[0]);
    EXPECT_EQ(textInFile(recovery), "older");
    EXPECT_FALSE(fs::exists(older));
    const std::vector<std::string> kept = KeptRecoveryFiles();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], files[1]);
    const fs::path setAside = fs::path(kept[0]).parent_path();
    EXPECT_EQ(setAside.parent_path(), shared);
    EXPECT_TRUE(setAside.filename().string().starts_with("Instance-")) << setAside;
    EXPECT_EQ(textInFile(kept[0]), "the owner's");
    for (const fs::path& held : {newer, setAside})
        EXPECT_FALSE(RunningProgramLock(held).held()) << held << " is not held for the File menu";
    EXPECT_TRUE(fs::exists(oldest / kAutoSaveFileName)) << "not offered yet";
    EXPECT_TRUE(RunningProgramLock(oldest).held()) << "let go after the offer";
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(newer)) << "a normal end deletes what it kept";
    EXPECT_FALSE(fs::exists(setAside));
    EXPECT_FALSE(fs::exists(shared / kAutoSaveFileName));
    EXPECT_TRUE(fs::exists(oldest / kAutoSaveFileName));

    // A private run offers the ended runs' files only, and takes the
    // accepted one into its own folder.
    RunningProgramLock owner(shared);
    writeText(shared / kAutoSaveFileName, "the running owner's");
    const std::string mine = ClaimTempFolder(shared.string());
    ASSERT_TRUE(TempFolderIsPrivate());
    const std::vector<std::string> left = TakeLeftRecoveryFiles();
    ASSERT_EQ(left, std::vector<std::string>{(oldest / kAutoSaveFileName).string()});
    EXPECT_EQ(FinishRecoveryOffer(left, left[0]), (fs::path(mine) / kAutoSaveFileName).string());
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(TakeLeftRecoveryFiles().empty());
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(mine));
    fs::remove_all(shared);
}

// A run that does not end normally leaves every file it was offered, kept or
// not, for the next start, which offers them all again, each with the
// project its run noted.
TEST(TempFolderLock, FilesDeclinedByARunThatDidNotEndAreOfferedAgainWithTheirProjects)
{
    const fs::path shared = freshFolder("temp_folder_lock_declined");
    const fs::path first = endedRun(shared, "Instance-first", "first", 20);
    const fs::path second = endedRun(shared, "Instance-second", "second", 10);
    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    std::vector<std::string> offered = TakeLeftRecoveryFiles();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(LeftRecoveryFileProject(offered[0]), "") << "no mark: no project known";
    FinishRecoveryOffer(offered, "");
    // This run auto-saves its project, and ends killed (or its display lost).
    writeText(shared / kAutoSaveFileName, "this run's");
    NoteRecoveryFileProject("motor.LAD");
    LeaveTempFolder();

    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    offered = TakeLeftRecoveryFiles();
    const std::vector<std::string> expected = {(shared / kAutoSaveFileName).string(),
                                               (second / kAutoSaveFileName).string(),
                                               (first / kAutoSaveFileName).string()};
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(LeftRecoveryFileProject(offered[0]), "motor.LAD");
    FinishRecoveryOffer(offered, "");
    // The own file declined is set aside, out of the way of this run's writes.
    EXPECT_FALSE(fs::exists(shared / kAutoSaveFileName));
    const std::vector<std::string> kept = KeptRecoveryFiles();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(textInFile(kept[0]), "this run's");
    EXPECT_EQ(LeftRecoveryFileProject(kept[0]), "motor.LAD") << "kept while its file is not answered";
    // This run writes its own recovery file, and is killed.
    writeText(shared / kAutoSaveFileName, "the next run's");
    NoteRecoveryFileProject("pump.LAD");
    LeaveTempFolder();
    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    offered = TakeLeftRecoveryFiles();
    EXPECT_EQ(offered, (std::vector<std::string>{(shared / kAutoSaveFileName).string(), kept[0], kept[1], kept[2]}))
        << "a start that offered them and ended likewise";
    EXPECT_EQ(LeftRecoveryFileProject(offered[0]), "pump.LAD");
    EXPECT_EQ(LeftRecoveryFileProject(offered[1]), "motor.LAD");
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    fs::remove_all(shared);
}

// A run's background recovery copy is a recovery file: of the files a run
// left in its folder the newest is offered (the copy or the auto-save file),
// once, and answered for it becomes the folder's only one, under the
// auto-save file's name; a folder holding only a copy is kept for the offer.
TEST(TempFolderLock, TheNewestRecoveryFileARunLeftIsOfferedTheBackgroundCopyIncluded)
{
    const fs::path shared = freshFolder("temp_folder_lock_copies");
    const auto writtenAgo = [](const fs::path& file, const char* text, int minutes) {
        writeText(file, text);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
    };
    writtenAgo(shared / kAutoSaveFileName, "the owner's auto-save", 10);
    writtenAgo(shared / "recovery_copy_00000000000000aa.tmp", "the owner's copy", 1);
    writeText(shared / "recovery_copy_00000000000000aa.tmp.~rw1", "a copy cut off");
    const fs::path copyOnly = endedRun(shared, "Instance-copy", nullptr);
    writtenAgo(copyOnly / "recovery_copy_00000000000000bb.tmp", "a second run's copy", 3);
    const fs::path older = endedRun(shared, "Instance-older", "a third run's auto-save", 2);
    writtenAgo(older / "recovery_copy_00000000000000cc.tmp", "a third run's older copy", 20);
    RemoveEndedInstanceFolders(shared.string());
    ASSERT_TRUE(fs::exists(copyOnly)) << "a folder with a copy holds a recovery file";

    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    const std::vector<std::string> files = TakeLeftRecoveryFiles();
    EXPECT_EQ(files, (std::vector<std::string>{(shared / "recovery_copy_00000000000000aa.tmp").string(),
                                               (older / kAutoSaveFileName).string(),
                                               (copyOnly / "recovery_copy_00000000000000bb.tmp").string()}));
    // The owner's copy declined, the third run's file accepted; the second
    // run's copy not asked.
    const std::string recovery = FinishRecoveryOffer({files[0], files[1]}, files[1]);
    EXPECT_EQ(textInFile(recovery), "a third run's auto-save");
    const std::vector<std::string> kept = KeptRecoveryFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::path(kept[0]).filename(), kAutoSaveFileName);
    EXPECT_EQ(textInFile(kept[0]), "the owner's copy");
    EXPECT_FALSE(fs::exists(shared / "recovery_copy_00000000000000aa.tmp"));
    EXPECT_EQ(recovery, (shared / kAutoSaveFileName).string()) << "the run's own file now";
    EXPECT_TRUE(fs::exists(copyOnly / "recovery_copy_00000000000000bb.tmp")) << "kept for a later start";
    ReleaseTempFolder();

    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    EXPECT_EQ(TakeLeftRecoveryFiles(),
              std::vector<std::string>{(copyOnly / "recovery_copy_00000000000000bb.tmp").string()});
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    fs::remove_all(shared);
}

// The recovery copy's worker notes the project again and again while the
// run ends: the end's date is the last thing written into the lock file,
// whatever note was under way, so the next start sees the run ended.
TEST(TempFolderLock, NoNoteOfTheProjectIsWrittenAfterTheEndDatedTheMark)
{
    const fs::path shared = freshFolder("temp_folder_lock_note_at_end");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int end = 0; end < 30; ++end) {
        ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
        std::atomic<bool> ended = false;
        std::thread worker([&ended] {
            for (int note = 0; !ended.load(); ++note) NoteRecoveryFileProject(note % 2 ? "one.LAD" : "two.LAD");
        });
        LeaveTempFolder();
        ended.store(true);
        worker.join();
        const int64_t serverNow = rw::fileServerSeconds(shared).value_or(0);
        const std::optional<RunMark> mark = readRunMark(textInFile(shared / kTempFolderLockName));
        EXPECT_GT(secondsSinceTouch(mark, 0, serverNow), 3600) << "end " << end;
        EXPECT_LT(fs::last_write_time(shared / kTempFolderLockName), hourAgo) << "end " << end;
    }
    fs::remove_all(shared);
}

// While the run goes on its lock files are touched (the shared folder's and
// those of the ended runs it keeps), and its end dates them long ago, so a
// start that can judge them only by their age sees them held, then free.
TEST(TempFolderLock, HeldLockFilesAreTouchedWhileTheRunGoesOnAndDatedLongAgoAtItsEnd)
{
    const fs::path shared = freshFolder("temp_folder_lock_touch");
    const fs::path kept = endedRun(shared, "Instance-kept", "kept");
    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    FinishRecoveryOffer(offered, "");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& folder : {shared, kept}) fs::last_write_time(folder / kTempFolderLockName, hourAgo);
    RefreshHeldFolders();
    const int64_t serverNow = rw::fileServerSeconds(shared).value_or(0);
    for (const fs::path& folder : {shared, kept}) {
        EXPECT_GT(fs::last_write_time(folder / kTempFolderLockName), hourAgo + std::chrono::minutes(59)) << folder;
        const std::optional<RunMark> mark = readRunMark(textInFile(folder / kTempFolderLockName));
        ASSERT_TRUE(mark.has_value()) << folder;
        EXPECT_LE(serverNow - mark->touched, 5) << "the server's time of the touch";
    }
    LeaveTempFolder();
    for (const fs::path& folder : {shared, kept}) {
        EXPECT_LT(fs::last_write_time(folder / kTempFolderLockName), hourAgo) << folder;
        const std::optional<RunMark> mark = readRunMark(textInFile(folder / kTempFolderLockName));
        EXPECT_GT(secondsSinceTouch(mark, 0, serverNow), 3600) << folder;
    }
    ASSERT_EQ(ClaimTempFolder(shared.string()), shared.string());
    FinishRecoveryOffer(TakeLeftRecoveryFiles(), "");
    ReleaseTempFolder();
    fs::remove_all(shared);
}

} // namespace
} // namespace relaywright
