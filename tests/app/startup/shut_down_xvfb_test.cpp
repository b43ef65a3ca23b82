// The real program on a private X server, closed the way a window manager
// closes it. A changed diagram comes from the crash recovery at start-up (an
// auto-save file left in its temporary folder, recovered with Yes). The first
// close asks to save, a close made again while it asks answers nothing, and
// Cancel keeps the program running; the next close with No ends it with
// exit code 0 and an empty temporary folder. Writes the
// screen with the save question to shut_down_xvfb_save_question.png in the
// test temporary folder. Skipped where no Xvfb or no X11 headers exist.

#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

using testing::XSession;

TEST_F(ProgramUnderX, WindowManagerCloseOfAChangedProgramAsksCancelKeepsItNoEndsIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("shut_down_x_");
    const fs::path home = t.folder / "home";
    const fs::path dataRoot = home / "Documents/ZPK Software/Relaywright";
    const fs::path temp = dataRoot / "Temp";
    plantAutoSaveFile(t, temp);
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();

    startProgram(QString::fromStdString(home.string()));
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the crash recovery question never came or stayed";
    ASSERT_TRUE(waitFor(program_, [&] {
        return mainWindow() && logHolds(dataRoot / "Program Files/Relaywright Startup Log.txt", "Intialize completed");
    })) << "the start-up did not complete";

    x_.requestClose(*mainWindow());
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    const QString picture = QString::fromStdString(::testing::TempDir() + "shut_down_xvfb_save_question.png");
    EXPECT_TRUE(x_.grabScreen().save(picture));
    // The close box clicked again while the question is up answers nothing.
    x_.requestClose(*mainWindow());
    ASSERT_TRUE(answer("Escape", false)) << "a close while the question was up ended the program";

    ASSERT_TRUE(closeUntilItAsks()) << "Cancel ended the program";
    ASSERT_TRUE(answer("n", true)) << "the second close did not ask";
    ASSERT_TRUE(waitForEnd(program_));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_FALSE(fs::exists(temp / "autosave.tmp"));
}

// SIGTERM, as a session's logout or `kill` sends it, ends the program at any
// moment of its start-up: before the window is built, as it appears, while
// the first start asks its question and once the start-up is done (a close
// as the close box makes, exit code 0).
TEST_F(ProgramUnderX, TerminationEndsTheProgramAtEveryMomentOfTheStartUp)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_x_");
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();
    struct Moment {
        const char* name;
        bool firstStartAnswered;
        std::function<bool(const fs::path& home)> reached;
    };
    const Moment moments[] = {
        {"at launch", true, [](const fs::path&) { return true; }},
        {"while the main window is built", true,
         [](const fs::path& home) { return startupLogHolds(home, "Loading main form"); }},
        {"as the main window appears", true, [this](const fs::path&) { return mainWindow().has_value(); }},
        {"at the first start's question", false,
         [this](const fs::path&) {
             return x_.findWindow(XSession::Kind::Dialog, kLearningCenterTitle, true).has_value();
         }},
        {"after the start-up", true,
         [this](const fs::path& home) { return startedIn(home); }},
    };
    int run = 0;
    for (const Moment& moment : moments) {
        const fs::path home = t.folder / ("home" + std::to_string(run++));
        startProgram(QString::fromStdString(home.string()), moment.firstStartAnswered);
        ASSERT_TRUE(program_.waitForStarted(10000)) << moment.name;
        ASSERT_TRUE(waitFor(program_, [&] { return moment.reached(home); })) << moment.name << " never came";
        program_.terminate();
        EXPECT_TRUE(waitForEnd(program_)) << "SIGTERM " << moment.name << " left the program running";
        TearDown();
    }
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// A SIGTERM while a close asks its save question leaves the question to the
// user; a second one ends the program, keeping the auto-save file for the
// recovery offer of the next start, as a crash would.
TEST_F(ProgramUnderX, SecondTerminationWhileTheCloseAsksEndsTheProgramKeepingTheAutoSave)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_ask_x_");
    const fs::path home = t.folder / "home";
    const fs::path temp = home / "Documents/ZPK Software/Relaywright/Temp";
    plantAutoSaveFile(t, temp);
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();

    startProgram(QString::fromStdString(home.string()));
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the crash recovery question never came or stayed";
    ASSERT_TRUE(waitFor(program_, [&] { return startedIn(home); }));

    program_.terminate();
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    program_.terminate();
    ASSERT_TRUE(waitForEnd(program_)) << "the second SIGTERM left the program running";
    EXPECT_TRUE(fs::exists(temp / "autosave.tmp"));
}

// A session's end with the auto-save off: SIGTERM writes the recovery file
// before the close asks to save, the SIGKILL that follows while it asks
// leaves that file, and the next start offers it with the edit in it.
TEST_F(ProgramUnderX, AnEditWithAutoSaveOffSurvivesTerminationAndTheKillAfterIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_kill_x_");
    const EditedPlan plan = startEditingAPlan(t);
    if (HasFatalFailure()) return;

    program_.terminate();
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    program_.kill();
    ASSERT_TRUE(waitForEnd(program_));
    expectTheNextStartRecoversTheCut(plan);
}

} // namespace
} // namespace relaywright
