// The real program on a private X server with a slow network folder (every
// call on it delayed 50 ms, as a loaded NFS server answers), ended as a
// logout ends it: SIGTERM, SIGKILL one second later. The edit survives:
// - the project on the slow share, the logout while Ctrl+S is writing: in
//   the saved file or in the recovery file (the save reaches its rename
//   within a few calls, and the termination that waited behind it then finds
//   the diagram saved);
// - the whole home slow (from the end of the start on), an unsaved edit:
//   in the recovery file, which the termination writes first, in a few
//   calls; and for the 500 by 20 diagram five seconds after the edit, in the
//   background recovery copy;
// - a SIGKILL alone, a moment after the edit: in the background copy.
// Skipped where no Xvfb or no X11 headers exist.

#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>



namespace relaywright {
namespace {

bool holdsASaveUnderWay(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".~rw") != std::string::npos) return true;
    return false;
}

// The symbol cells of the diagram file at `path`; -1 when it cannot be read.
int symbolCellsIn(const fs::path& path)
{
    testing::MessageRecorder messages;
    DiagramDataRead read;
    if (!fs::exists(path) || LoadDiagramData(path.string(), read) <= 0.0f) return -1;
    const int cells = symbolCells();
    emptyEngineTables();
    return cells;
}

TEST_F(ProgramUnderX, ALogoutDuringASaveToASlowShareKeepsTheEdit)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_save_x_");
    const fs::path share = t.folder / "share";
    const EditedPlan plan = preparePlan(t, share);
    addedEnvironment_ = slowFolder(share, 50);
    ASSERT_NO_FATAL_FAILURE(startAndCut(plan));

    x_.typeKey(*mainWindow(), "s", false, true);
    ASSERT_TRUE(waitFor(program_, [&] { return holdsASaveUnderWay(share); }, 20000)) << "the save did not start";
    ASSERT_TRUE(logOut(program_));

    const int saved = symbolCellsIn(plan.file);
    const int recovered = symbolCellsIn(NewestRecoveryFileIn(plan.dataRoot / "Temp"));
    EXPECT_TRUE((saved >= 0 && saved < plan.seedSymbols) || (recovered >= 0 && recovered < plan.seedSymbols))
        << "the edit is lost: the file holds " << saved << " symbol cells, the recovery file " << recovered
        << ", the diagram before the cut " << plan.seedSymbols;
    EXPECT_GE(saved, 0) << "the project file is damaged";
}

TEST_F(ProgramUnderX, ALogoutOnASlowHomeKeepsTheUnsavedEditInTheRecoveryFile)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_home_x_");
    const EditedPlan plan = preparePlan(t, t.folder / "home");
    ASSERT_NO_FATAL_FAILURE(startWarmAndSlowed(plan, 50));
    ASSERT_NO_FATAL_FAILURE(startAndCut(plan));

    ASSERT_TRUE(logOut(program_));

    const int recovered = symbolCellsIn(NewestRecoveryFileIn(plan.dataRoot / "Temp"));
    EXPECT_GE(recovered, 0) << "no whole recovery file";
    EXPECT_LT(recovered, plan.seedSymbols) << "the recovery file does not hold the edit";
    EXPECT_EQ(symbolCellsIn(plan.file), plan.seedSymbols) << "the project file changed without a save";
}

// The 500 by 20 diagram on a home at 50 ms a call: the logout five seconds
// after the edit (or once the copy holds it) finds the background copy on
// disk holding it and writes nothing (the whole write alone needs more than
// the second the logout gives).
TEST_F(ProgramUnderX, ALogoutFiveSecondsAfterAnEditOfALargeDiagramOnASlowHomeKeepsIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_home_large_x_");
    const EditedPlan plan = preparePlan(t, t.folder / "home", 500, 20);
    ASSERT_NO_FATAL_FAILURE(startWarmAndSlowed(plan, 50));
    ASSERT_NO_FATAL_FAILURE(startAndCut(plan));

    const auto recoveryFileHoldsTheCut = [&] {
        return symbolCellsIn(NewestRecoveryFileIn(plan.dataRoot / "Temp")) == 0;
    };
    letTheUserWait(program_, 5000, recoveryFileHoldsTheCut);
    ASSERT_TRUE(logOut(program_));

    EXPECT_TRUE(recoveryFileHoldsTheCut()) << "the recovery file does not hold the cut";
}

// A kill with no warning (a crash, the out-of-memory killer, a SIGKILL
// alone) a few seconds after an edit: the background recovery copy written
// a moment after it is a recovery file, and the next start offers it; Yes
// brings the edit back.
TEST_F(ProgramUnderX, AKillWithNoWarningSecondsAfterAnEditKeepsItInTheBackgroundCopy)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("kill_after_edit_x_");
    const EditedPlan plan = startEditingAPlan(t);
    ASSERT_TRUE(waitFor(program_, [&] { return !NewestRecoveryFileIn(plan.dataRoot / "Temp").empty(); }))
        << "no background copy";
    program_.kill();
    ASSERT_TRUE(waitForEnd(program_));

    ASSERT_NO_FATAL_FAILURE(expectTheNextStartRecoversTheCut(plan));
}

} // namespace
} // namespace relaywright
