// The program is killed after its auto-save ran; started again it offers
// the auto-save file, and Yes brings the edit back as an unnamed, changed
// diagram. So is a program killed with the circuit running after a line
// was typed into Notes (its background copy is offered), and one killed
// after a save asks nothing. A logout with the circuit running keeps what
// the user had: two lines typed into Notes on a slow home, an opened
// cut-off save. The program ended is this test binary run as a child: it
// starts the program on a fresh data root, answering SIGTERM as the
// program does, edits, lets the auto-save timer run on a clock it moves
// itself (or saves, or edits with the power on, or opens a cut-off save),
// says it is ready and waits to be killed or logged out.

#include "app/circuit/power_switch.h"
#include "app/display/diagram_modified.h"
#include "app/editing/new_diagram.h"
#include "app/files/app_folders.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_views.h"
#include "app/mainwindow/main_window.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_documents.h"
#include "app/project/recovery_copy.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/settings.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "app/startup/termination_signals.h"
#include "engine/rw16.h"
#include "tests/app/file_bytes.h"
#include "tests/app/files/running_program_lock.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/slow_folder_controls.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/engine/simulation/start_stop_circuit.h"
#include "tests/shared/writer/writer_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

// The child's switch names what it does before it waits to be killed or
// logged out.
constexpr const char* kChildSwitch = "RW_CRASH_RECOVERY_CHILD";
constexpr const char* kAutoSavingChild = "auto-save";
constexpr const char* kPoweredChild = "powered";
constexpr const char* kSavingChild = "save";
constexpr const char* kSlowHomeChild = "powered on a slow home";
constexpr const char* kCutOffChild = "opened cut-off save";
constexpr const char* kChildTest = "CrashRecovery.DISABLED_ChildEditsAndWaitsToBeKilled";
constexpr const char* kLineTypedWhileRunning = "a line typed while the circuit runs";
constexpr const char* kSecondLine = "a second line typed while it runs";
constexpr const char* kSavedVersion = "the version whose save was cut off";
constexpr int kSlowHomeMs = 200;
// What the user goes on with between the last edit and the logout.
constexpr int kUserGoesOnMs = 10000;
constexpr int32_t kEditedRung = 2, kEditedPlane = 1, kEditedColumn = 3, kEditedSymbol = 1;

float childTime = 12 * 3600.0f;
float childClock() { return childTime; }

std::string dataRoot(const std::string& home) { return home + "/Documents/ZPK Software/Relaywright"; }
std::string readyMarker(const std::string& home) { return home + "/child_ready"; }

int32_t editedSymbol(int32_t column = kEditedColumn)
{
    rw::LADINDEX cell{};
    GETLADINDEX(kEditedRung, kEditedPlane, column, cell);
    return cell.SymbolCode;
}

// The edited cell (or another of its rung) given `symbol`, the diagram
// marked changed as every edit marks it.
void editCell(int32_t symbol, int32_t column = kEditedColumn)
{
    rw::LADINDEX cell{};
    GETLADINDEX(kEditedRung, kEditedPlane, column, cell);
    cell.SymbolCode = symbol;
    SETLADINDEX(kEditedRung, kEditedPlane, column, cell);
    SetDiagramModified();
}

// Runs events until `done` holds or the time is up.
template <class Done> bool waitFor(Done&& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

// Sets the edited symbol into its cell, lets the auto-save delay run out on
// the test's clock and waits for the auto-save timer to write.
bool editAndAutoSave(int32_t symbol)
{
    editCell(symbol);
    autoSaveStatus().AutoSaveFileFound = false;
    childTime += 6 * 60; // past the 5 minutes of the default delay
    WakeAutoSave();      // the timer slept for the delay on the clock as it stood
    return waitFor([] { return autoSaveStatus().AutoSaveFileFound; }, 30000);
}

// Notes hold `text` as if the user had typed it, and the diagram counts as
// changed.
void typeIntoNotes(const std::string& home, const std::string& text)
{
    const std::string notes = home + "/notes.txt";
    std::ofstream(notes, std::ios::binary) << text;
    documentServices().loadFile(kNotesDocumentIndex, notes, kOwnDocumentFormat);
    SetDiagramModified();
}

std::string notesText()
{
    const std::shared_ptr<const StoredForm> notes = documentServices().storedForm(kNotesDocumentIndex);
    return notes ? std::string(notes->bytes().begin(), notes->bytes().end()) : std::string();
}

// Builds a circuit, switches the power on and types a line into Notes while
// it runs; waits for the background copy of that edit.
bool editWhileTheCircuitRuns(const std::string& home)
{
    startstop::buildCircuit(1);
    PowerSwitchPress();
    if (GETGLBPOWERSWITCH() != kPowerOn) return false;
    const int copies = RecoveryCopiesWritten();
    typeIntoNotes(home, kLineTypedWhileRunning);
    return waitFor([&] { return RecoveryCopiesWritten() > copies && RecoveryCopyWritten(); }, 30000);
}

// As editWhileTheCircuitRuns on a home slowed to kSlowHomeMs a call from
// here on, and later a second line typed while the circuit still runs.
bool editTwiceWhileTheCircuitRunsOnASlowHome(const std::string& home)
{
    const slow_folder::Controls shim = slow_folder::controls();
    if (!shim.loaded()) return false;
    shim.setDelay(kSlowHomeMs * 1000L);
    if (!editWhileTheCircuitRuns(home)) return false;
    typeIntoNotes(home, std::string(kLineTypedWhileRunning) + "\r\n" + kSecondLine);
    return GETGLBPOWERSWITCH() == kPowerOn;
}

// Opens "plan.LAD", whose save was cut off, answering Yes to the open's
// question, and switches the power on: no edit.
bool openTheCutOffSaveAndPowerOn(const std::string& home)
{
    testing::MessageRecorder openAnswers;
    openAnswers.answer(msgbox::kResultYes);
    LoadDiagramFile(home + "/plan.LAD");
    if (openAnswers.shown.empty() ||
        openAnswers.shown[0].text.find(" was cut off before it was finished") == std::string::npos)
        return false;
    PowerSwitchPress();
    return GETGLBPOWERSWITCH() == kPowerOn;
}

// An edit, its background copy, then a save: the copy goes.
bool editCopyAndSave(const std::string& home)
{
    editCell(kEditedSymbol);
    if (!waitFor([] { return RecoveryCopiesWritten() > 0 && RecoveryCopyWritten(); }, 30000)) return false;
    const std::string copy = RecoveryCopyPath();
    if (SaveDiagramToPath(home + "/", "saved.LAD") != 0) return false;
    return waitFor([&] { return RecoveryCopyWritten() && !fs::exists(copy); }, 30000);
}

// Starts the program in-process on the data root of `home`, on the test's
// auto-save clock; every question is answered with `answer`.
StartupResult startIn(const QString& home, testing::MessageRecorder& messages, int32_t answer = msgbox::kResultNo)
{
    const QByteArray savedHome = testing::enterHome(home);
    SetPlainMessageHandler([](const std::string&, PlainIcon) {});
    SetAutoSaveClock(&childClock);
    messages.answer(answer);
    const StartupResult started = InitializeProgram(program_test::startupEnvironment());
    qputenv("HOME", savedHome);
    return started;
}

// The normal end of a program started by startIn.
void endProgram()
{
    program_test::unloadProgram();
    ReleaseTempFolder();
    SetPlainMessageHandler(nullptr);
    SetAutoSaveClock(nullptr);
}

// Runs the child that does `what` in the home folder `home` (`added` in its
// environment) until it is ready, and hands it to `end`.
void runChild(const QString& home, const char* what, const std::function<void(QProcess&)>& end,
              const QProcessEnvironment& added = {})
{
    testing::answerFirstStartQuestions(home);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert(kChildSwitch, what);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert(added);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=") + kChildTest, "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted());
    const std::string marker = readyMarker(home.toStdString());
    const bool ready =
        waitFor([&] { return fs::exists(marker) || child.state() == QProcess::NotRunning; }, 90000);
    ASSERT_TRUE(ready && fs::exists(marker)) << "the child ended or never got ready";
    end(child);
}

// Runs the child that does `what` until it is ready, and kills it with no
// warning.
void runChildAndKill(const QString& home, const char* what)
{
    runChild(home, what, [](QProcess& child) {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished());
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    });
}

// Runs the child that does `what` until it is ready; the user goes on for
// kUserGoesOnMs (cut short once `settled` holds), then logs out.
void runChildAndLogOut(const QString& home, const char* what, const std::function<bool()>& settled,
                       const QProcessEnvironment& added = {})
{
    runChild(
        home, what,
        [&](QProcess& child) {
            letTheUserWait(child, kUserGoesOnMs, settled);
            EXPECT_TRUE(logOut(child));
        },
        added);
}

// Whether the newest recovery file in `temp` holds `text`.
bool newestRecoveryFileHolds(const fs::path& temp, const char* text)
{
    const fs::path newest = NewestRecoveryFileIn(temp);
    if (newest.empty()) return false;
    const std::vector<uint8_t> bytes = testing::readBytes(newest);
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

// The close a logout starts asks whether to save the diagram, and no user is
// there to answer: the question stays until the process is killed.
void leaveTheCloseQuestionOpen()
{
    SetProgramMessageHandler([](const ProgramMessage&) {
        waitFor([] { return false; }, 120000);
        return ProgramMessageAnswer{msgbox::kResultCancel, 0};
    });
}

// "plan.LAD", the new diagram a start shows, saved in `home`, and a second
// name for it (so its saves write it in place); then a save of it with a
// circuit drawn and kSavedVersion in Notes cut off in the middle of its
// write: the file half written, the saved version kept beside it.
void cutOffASaveOfAPlan(const QString& home)
{
    const std::string folder = home.toStdString() + "/";
    testing::answerFirstStartQuestions(home);
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(home, messages), StartupResult::Ready);
    ASSERT_EQ(SaveDiagramToPath(folder, "plan.LAD"), 0);
    fs::create_hard_link(folder + "plan.LAD", folder + "plan-collected.LAD");
    startstop::buildCircuit(1);
    typeIntoNotes(home.toStdString(), kSavedVersion);
    fs::create_directories(folder + "elsewhere");
    ASSERT_EQ(SaveDiagramToPath(folder + "elsewhere/", "plan.LAD"), 0);
    const std::vector<uint8_t> saved = testing::readBytes(folder + "elsewhere/plan.LAD");
    endProgram();
    writer_testing::cutOffAWriteInPlace(folder + "plan.LAD", std::string(saved.begin(), saved.end()));
}

} // namespace

// The child's part; run only by the tests below.
TEST(CrashRecovery, DISABLED_ChildEditsAndWaitsToBeKilled)
{
    const QString what = qEnvironmentVariable(kChildSwitch);
    if (what.isEmpty()) GTEST_SKIP() << "runs as the crash test's child only";
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    AnswerTerminationSignals(*qApp, [] { return mainWindow() && mainWindow()->isVisible(); });
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(QString::fromStdString(home), messages), StartupResult::Ready);
    ASSERT_TRUE(AutoSaveActive());
    ASSERT_NE(editedSymbol(), kEditedSymbol);

    if (what == QLatin1String(kPoweredChild))
        ASSERT_TRUE(editWhileTheCircuitRuns(home)) << "no copy of the edit made while the circuit runs";
    else if (what == QLatin1String(kSlowHomeChild))
        ASSERT_TRUE(editTwiceWhileTheCircuitRunsOnASlowHome(home)) << "the edits on the slow home failed";
    else if (what == QLatin1String(kCutOffChild))
        ASSERT_TRUE(openTheCutOffSaveAndPowerOn(home)) << "the cut-off save was not opened";
    else if (what == QLatin1String(kSavingChild))
        ASSERT_TRUE(editCopyAndSave(home)) << "the copy stayed after the save";
    else
        ASSERT_TRUE(editAndAutoSave(kEditedSymbol)) << "the auto-save timer never saved";
    ASSERT_TRUE(mainWindow() && mainWindow()->isVisible()) << "a logout would find no program running";
    leaveTheCloseQuestionOpen();
    std::ofstream(readyMarker(home)) << "ready";
    waitFor([] { return false; }, 120000); // killed long before this ends
    FAIL() << "the child was not killed";
}

TEST(CrashRecovery, AKilledProgramsAutoSaveComesBackUnnamedAndChanged)
{
    QTemporaryDir homeFolder;
    const std::string home = homeFolder.path().toStdString();
    ASSERT_NO_FATAL_FAILURE(runChildAndKill(homeFolder.path(), kAutoSavingChild));
    const std::string temp = dataRoot(home) + "/Temp";
    ASSERT_TRUE(fs::exists(temp + "/autosave.tmp"));
    ASSERT_TRUE(fs::exists(temp + "/" + kTempFolderLockName)) << "the killed program's lock is left behind";

    // Started again: the dead program's lock is stale, so this run owns the folder.
    const RecoveryFileOnOffer left = DescribeLeftRecoveryFile(temp + "/autosave.tmp"); // unnamed, and its time
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    EXPECT_FALSE(TempFolderIsPrivate());
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, crashRecoveryQuestion(left));
    EXPECT_EQ(editedSymbol(), kEditedSymbol);
    EXPECT_EQ(programSettings().fileLocations[kLadderDiagramFiles].name, "");
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    EXPECT_EQ(StatusPanelText(), "Ladder Diagram Design");

    endProgram();
    EXPECT_FALSE(fs::exists(temp + "/autosave.tmp")) << "a normal end deletes it";
}

// A line typed into Notes while the circuit runs, then a kill with no
// warning: the next start offers the background copy, and Yes brings the
// line back.
TEST(CrashRecovery, AnEditWhileTheCircuitRunsComesBackAfterAKill)
{
    QTemporaryDir homeFolder;
    ASSERT_NO_FATAL_FAILURE(runChildAndKill(homeFolder.path(), kPoweredChild));
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    ASSERT_GE(messages.shown.size(), 1u) << "no recovery offered";
    EXPECT_NE(notesText().find(kLineTypedWhileRunning), std::string::npos);
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    endProgram();
}

// With the circuit running a line is typed into Notes, the home slows to
// 200 ms a call, a second line is typed; the user goes on (until the copy
// on disk holds it), then logs out: the next start offers the copy, and Yes
// brings both lines back.
TEST(CrashRecovery, TwoLinesTypedWhileTheCircuitRunsOnASlowHomeComeBackAfterALogout)
{
    QTemporaryDir homeFolder;
    const fs::path temp = dataRoot(homeFolder.path().toStdString()) + "/Temp";
    // The shim preloaded, no delay until the child's start is done.
    ASSERT_NO_FATAL_FAILURE(runChildAndLogOut(
        homeFolder.path(), kSlowHomeChild, [&] { return newestRecoveryFileHolds(temp, kSecondLine); },
        slowFolder(homeFolder.path().toStdString(), 0)));
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    ASSERT_GE(messages.shown.size(), 1u) << "no recovery offered";
    const std::string notes = notesText();
    EXPECT_NE(notes.find(kLineTypedWhileRunning), std::string::npos) << notes;
    EXPECT_NE(notes.find(kSecondLine), std::string::npos) << notes;
    endProgram();
}

// A diagram whose save was cut off, opened with Yes to the open's question,
// no edit, the power on, a logout: the next start offers the saved version,
// and Yes brings it back.
TEST(CrashRecovery, AnOpenedCutOffSaveComesBackAfterALogoutWithThePowerOn)
{
    QTemporaryDir homeFolder;
    ASSERT_NO_FATAL_FAILURE(cutOffASaveOfAPlan(homeFolder.path()));
    ASSERT_NO_FATAL_FAILURE(runChildAndLogOut(homeFolder.path(), kCutOffChild, [] { return true; })); // at once
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    ASSERT_GE(messages.shown.size(), 1u) << "no recovery offered";
    EXPECT_NE(messages.shown[0].text.find("Diagram Name: plan.LAD"), std::string::npos) << messages.shown[0].text;
    EXPECT_NE(notesText().find(kSavedVersion), std::string::npos) << notesText();
    endProgram();
}

// An edit, its copy, a save, then a kill with no warning: the file holds
// the edit, and the next start asks nothing.
TEST(CrashRecovery, AKillAfterASaveAsksNothing)
{
    QTemporaryDir homeFolder;
    ASSERT_NO_FATAL_FAILURE(runChildAndKill(homeFolder.path(), kSavingChild));
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    endProgram();
}

// A second program offers no recovery of the running first one's file, and
// auto-saves into its private folder; its normal end removes that folder.
TEST(CrashRecovery, ASecondProgramAutoSavesInItsPrivateFolderAndLeavesTheFirstOnesFileAlone)
{
    QTemporaryDir homeFolder;
    const std::string temp = dataRoot(homeFolder.path().toStdString()) + "/Temp";
    fs::create_directories(temp);
    std::ofstream(temp + "/autosave.tmp") << "left by the first program";
    testing::RunningProgramLock first(temp);
    ASSERT_TRUE(first.held());

    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages), StartupResult::Ready);
    EXPECT_TRUE(messages.shown.empty()) << "no recovery offer";
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_TRUE(AutoSaveActive());
    const std::string mine = appFolders().temporary;
    EXPECT_EQ(fs::path(mine).parent_path(), fs::path(temp));
    EXPECT_EQ(StatusPanelText(), std::string("Ladder Diagram Design") + kPrivateTempFolderNote);
    EXPECT_TRUE(editAndAutoSave(kEditedSymbol)) << "the auto-save timer never saved";
    EXPECT_TRUE(fs::exists(mine + "/autosave.tmp"));

    endProgram();
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(temp + "/autosave.tmp"));
}

// A lab computer crashed with the program running; the next start is on
// another computer with the same home. The crashed run's lock file names the
// other computer, but holds no lock: the start owns the temporary folder,
// offers the recovery, brings the edit back and auto-saves.
TEST(CrashRecovery, ALockLeftByACrashOnAnotherComputerKeepsNeitherTheRecoveryNorTheAutoSave)
{
    QTemporaryDir homeFolder;
    const std::string temp = dataRoot(homeFolder.path().toStdString()) + "/Temp";
    {
        testing::MessageRecorder messages;
        ASSERT_EQ(startIn(homeFolder.path(), messages), StartupResult::Ready);
        ASSERT_TRUE(editAndAutoSave(kEditedSymbol));
        program_test::unloadProgram();
        LeaveTempFolder(); // as the crash: the auto-save file stays
        SetPlainMessageHandler(nullptr);
    }
    ASSERT_TRUE(fs::exists(temp + "/autosave.tmp"));
    std::ofstream(temp + "/" + kTempFolderLockName, std::ios::trunc) << "4242\nrelaywright\nlab-pc-07\n";
    fs::last_write_time(temp + "/" + kTempFolderLockName, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const RecoveryFileOnOffer left = DescribeLeftRecoveryFile(temp + "/autosave.tmp");

    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages, msgbox::kResultYes), StartupResult::Ready);
    EXPECT_FALSE(TempFolderIsPrivate());
    ASSERT_GE(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, crashRecoveryQuestion(left));
    EXPECT_EQ(editedSymbol(), kEditedSymbol);
    EXPECT_TRUE(AutoSaveActive());
    EXPECT_TRUE(editAndAutoSave(kEditedSymbol + 1)) << "the auto-save timer never saved";
    endProgram();
}

// The auto-save is due while a question box is open: it waits for the box,
// and an edit made while the box is open and one made right after it
// closes are both in the auto-save that follows.
TEST(CrashRecovery, EditsMadeWhileAQuestionBoxIsOpenAndRightAfterAreInTheNextAutoSave)
{
    QTemporaryDir homeFolder;
    testing::answerFirstStartQuestions(homeFolder.path());
    testing::MessageRecorder messages;
    ASSERT_EQ(startIn(homeFolder.path(), messages), StartupResult::Ready);
    ASSERT_TRUE(editAndAutoSave(kEditedSymbol)) << "the auto-save timer never saved";
    autoSaveStatus().AutoSaveFileFound = false;
    constexpr int32_t kOtherColumn = kEditedColumn + 1;

    QDialog box;
    bool heldBack = false;
    QTimer::singleShot(0, &box, [&] {
        editCell(kEditedSymbol + 1);
        childTime += 6 * 60;
        WakeAutoSave();
        // The timer has looked and could not save: it looks again later.
        heldBack = waitFor([] { return AutoSaveTimerInterval() == 1000; }, 30000) &&
                   !autoSaveStatus().AutoSaveFileFound;
        box.accept();
    });
    box.exec();
    editCell(kEditedSymbol, kOtherColumn);
    EXPECT_TRUE(heldBack) << "an auto-save ran under the box";
    ASSERT_TRUE(waitFor([] { return autoSaveStatus().AutoSaveFileFound; }, 30000)) << "no auto-save after the box";

    const std::string saved = autoSaveFilePath();
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    LoadDiagramFile(saved);
    EXPECT_EQ(editedSymbol(), kEditedSymbol + 1) << "the edit made under the box";
    EXPECT_EQ(editedSymbol(kOtherColumn), kEditedSymbol) << "the edit made right after it closed";
    endProgram();
}

} // namespace relaywright
