// The real program on a private X server that goes away under it (a thin
// client's network dropping, the X server ending first at a logout): the
// program writes its recovery file and ends by itself, without a crash, and
// the next start offers the edit back. Skipped where no Xvfb or no X11
// headers exist.

#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST_F(ProgramUnderX, AProgramWhoseDisplayGoesAwayWritesItsRecoveryAndEndsWithoutACrash)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("display_loss_x_");
    const EditedPlan plan = startEditingAPlan(t);
    if (HasFatalFailure() || HasFailure()) return;
    // The close asks to save once the cut is done; Cancel leaves the program
    // idle with the edit.
    x_.requestClose(*mainWindow());
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    ASSERT_TRUE(answer("Escape", false));

    x_.killServer();
    ASSERT_TRUE(waitForEnd(program_)) << "the program went on without its display";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << "the program crashed at its end";
    EXPECT_TRUE(program_.exitCode() == 0 || program_.exitCode() == 1) << "exit code " << program_.exitCode();

    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();
    expectTheNextStartRecoversTheCut(plan);
}

} // namespace
} // namespace relaywright
