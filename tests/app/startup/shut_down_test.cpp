// The unload's ESC cancel request: from the unload on, the engine's ESC
// poll reads the key as held (also after the key state is reset when the
// window loses the focus), while no window receives a key event.

#include "app/circuit/power_switch.h"
#include "app/display/change_rules.h"
#include "app/display/diagram_modified.h"
#include "app/project/diagram_saving.h"
#include "app/project/recovery_copy.h"
#include "app/project/start_new_diagram.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/user/user.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include <filesystem>
#include <vector>

namespace relaywright {
namespace {

class KeyEventCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) ++count;
        return false;
    }
};

TEST(ShutDown, TheUnloadHoldsEscForPollingLoopsWithoutAKeyEvent)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("shut_down_");
    program_test::useFolders(t);
    programState() = ProgramState{}; // a start-up that never completed: no settings written
    programSettings() = ProgramSettings{};
    user::ResetKeyState();
    ASSERT_EQ(GETESCKEY(), 0);

    QLineEdit focused;
    focused.show();
    focused.setFocus();
    KeyEventCounter keys;
    qApp->installEventFilter(&keys);
    MainWindowUnload();
    QApplication::processEvents();
    qApp->removeEventFilter(&keys);

    EXPECT_EQ(GETESCKEY(), 1);
    user::ResetKeyState(); // the hidden main window lost the focus
    EXPECT_EQ(GETESCKEY(), 1);
    EXPECT_EQ(keys.count, 0);
    EXPECT_TRUE(focused.text().isEmpty());
    user::SetEscapeCancelRequest(false);
    EXPECT_EQ(GETESCKEY(), 0);
}

// A request from outside to end the program writes the recovery file first,
// with the auto-save off, once the program runs; only the first request
// closes the window, a later one (or one during the start-up) ends it.
TEST(ShutDown, ATerminationWritesTheRecoveryFileFirstAndOnlyTheFirstClosesTheWindow)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_");
    program_test::useFolders(t);
    programState() = ProgramState{};
    programSettings() = ProgramSettings{};
    programSettings().app.AutoSaveEnabled = 0;
    autoSaveStatus() = AutoSaveStatus{};
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    struct Case {
        bool running;
        bool first;
        TerminationStep step;
        bool written;
    };
    const Case cases[] = {
        {false, true, TerminationStep::EndAtOnce, false},
        {true, true, TerminationStep::CloseWindow, true},
        {true, false, TerminationStep::EndAtOnce, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(autoSaveFilePath());
        SetDiagramModified();
        EXPECT_EQ(AnswerTerminationRequest(c.running, c.first), c.step) << c.running << c.first;
        EXPECT_EQ(std::filesystem::exists(autoSaveFilePath()), c.written) << c.running << c.first;
    }
    EXPECT_TRUE(messages.shown.empty());
    autoSaveStatus() = AutoSaveStatus{};
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
    std::filesystem::remove_all(t.folder);
}

// With the circuit running, the recovery file is written before any step of
// the power switch runs (a window step may touch the disk or run events): the
// engine alone switches off for the write, and the close that follows finds
// the circuit running and switches it off as a press would.
TEST(ShutDown, ATerminationUnderPowerWritesTheRecoveryFileBeforeAnyPowerSwitchStep)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_powered_");
    program_test::useFolders(t);
    programState() = ProgramState{};
    programSettings() = ProgramSettings{};
    autoSaveStatus() = AutoSaveStatus{};
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    std::vector<bool> writtenAtEachStep;
    powerSwitchServices().UpdateInterfaceState = [&](int32_t, int32_t) {
        writtenAtEachStep.push_back(std::filesystem::exists(autoSaveFilePath()));
    };
    SetDiagramModified();
    SETGLBPOWERSWITCH(kPowerOn);

    EXPECT_EQ(AnswerTerminationRequest(true, true), TerminationStep::CloseWindow);
    EXPECT_TRUE(std::filesystem::exists(autoSaveFilePath()));
    EXPECT_TRUE(writtenAtEachStep.empty()) << "no step of the power switch ran before the close";
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn) << "left for the close to switch off";
    PowerOffBeforeClosing();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    EXPECT_EQ(writtenAtEachStep, std::vector<bool>{true});

    resetPowerSwitchServices();
    autoSaveStatus() = AutoSaveStatus{};
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
    std::filesystem::remove_all(t.folder);
}

// Under a running circuit, a copy taken while it runs holds the cells as
// its switch-off leaves them: a termination (which switches the circuit off
// in the engine for its write) finds the copy holding the diagram and
// writes nothing, however the run moved on. A change since, even one that
// only marks the engine's flag, and the recovery file is written as the
// auto-save writes it.
TEST(ShutDown, ATerminationUnderPowerWritesNothingWhileTheCopyHoldsTheDiagram)
{
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_powered_copy_");
    program_test::useFolders(t);
    programState() = ProgramState{};
    programSettings() = ProgramSettings{};
    programSettings().app.AutoSaveEnabled = 0;
    autoSaveStatus() = AutoSaveStatus{};
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    bench::buildLargeDiagram(4, 6);
    StartAutoSaveTimer();
    rw::LADINDEX cell{};
    int32_t rung = 1;
    for (; rung <= 4 && cell.SymbolCode < 1; ++rung) GETLADINDEX(rung, 0, 6, cell); // the right rail
    ASSERT_GT(cell.SymbolCode, 0);
    const auto runFrame = [&cell, rung = rung - 1](int32_t frame) {
        cell.Frame = frame;
        SETLADINDEX(rung, 0, 6, cell);
    };
    const int32_t offFrame = cell.Frame;
    SETLADINDEXRESETVALUES(); // as the power comes on
    SETGLBPOWERSWITCH(kPowerOn);
    runFrame(offFrame + 1);
    SetDiagramModified(); // an edit while the circuit runs
    TakeRecoveryCopy();
    ASSERT_TRUE(event_pump::waitUntil(RecoveryCopyWritten, 30000));
    runFrame(offFrame + 2); // the run goes on

    EXPECT_EQ(AnswerTerminationRequest(true, true), TerminationStep::CloseWindow);
    EXPECT_FALSE(std::filesystem::exists(autoSaveFilePath()));
    EXPECT_EQ(NewestRecoveryFileIn(t.folder / "Temp"), std::filesystem::path(RecoveryCopyPath()));
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);

    bench::buildLargeDiagram(4, 7);
    ACCESSDIAGRAMMODIFIEDFLAG(1); // a change that only marks the engine's flag (an opened cut-off save)
    EXPECT_EQ(AnswerTerminationRequest(true, false), TerminationStep::EndAtOnce);
    EXPECT_TRUE(std::filesystem::exists(autoSaveFilePath()));
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);

    StopAutoSaveTimer();
    SETGLBPOWERSWITCH(kPowerOff);
    autoSaveStatus() = AutoSaveStatus{};
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
    std::filesystem::remove_all(t.folder);
}

} // namespace
} // namespace relaywright
