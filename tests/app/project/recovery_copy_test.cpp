// The background recovery copy while the circuit runs, on the held engine
// clock with the run's passes on a test timer: a copy that falls due during
// a pass (a window the pass opened runs events) waits for the pass to end
// and is then taken by its own timer; the copy holds the diagram as the
// user has it, the cells as the switch-off leaves them, while the run goes
// on with its own cells and its timer's delay as they were.

#include "app/project/recovery_copy.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/display/diagram_modified.h"
#include "app/documents/document_services.h"
#include "app/project/diagram_saving.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

using startstop::Cell;
using startstop::energized;
using startstop::frame;
using testing::EngineTestClock;
using testing::TestPassTimer;

// What the run shows of a cell: its picture frame and its run-state word.
std::vector<std::pair<int32_t, int32_t>> runCells(const startstop::Copy& c)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const Cell& cell : {c.start(), c.stop(), c.cr(), c.sealIn(), c.crContact(), c.tr(), c.trContact(), c.m()})
        cells.emplace_back(frame(cell), startstop::status(cell));
    return cells;
}

class RecoveryCopyWhileRunning : public ::testing::Test {
protected:
    void SetUp() override
    {
        const program_test::TestFolders t = program_test::prepareProgramTest("recovery_copy_");
        folder_ = t.folder;
        program_test::useFolders(t);
        programSettings() = ProgramSettings{};
        installDocumentServices(nullptr);
        SETGLBPOWERSWITCH(kPowerOff);

        testing::useQuietRunServices(pointed_);
        powerSwitchServices().UpdateInterfaceState = nullptr; // with no main window it would leave the switch disabled
        // Read by every pass: where a window the pass opened would run the
        // copy's timer.
        runServices().windowUnderCursor = [this](gdi::POINT&) {
            if (std::exchange(takeDuringNextPass_, false)) TakeRecoveryCopy();
            return 0;
        };
        SetAfterDiagramModified(NoteRecoveryCopyDue);
        StartRecoveryCopies({nullptr,
                             [this] {
                                 ++imagesTaken_;
                                 takenInPass_ = takenInPass_ || runScheduler().inPass();
                                 return DiagramImagePartsAsTheUserHasIt();
                             },
                             nullptr});
    }
    void TearDown() override
    {
        StopRecoveryCopies();
        SetAfterDiagramModified(nullptr);
        if (GETGLBPOWERSWITCH() != kPowerOff) PowerSwitchPress();
        resetRunLoop();
        resetRunServices();
        resetPowerSwitchServices();
        startstop::clearCircuit();
        installDocumentServices(nullptr);
        fs::remove_all(folder_);
    }

    // A click on the cell whose release came with its press.
    void click(Cell c)
    {
        pointed_ = c;
        NoteRunPress(0, 1, false);
    }

    // The power on, START clicked and the timer timing; then an edit whose
    // copy falls due while a pass runs: not taken there, it is taken by its
    // own timer between two passes. Leaves the copy in `copied_`, the run's
    // cells as they were just before it in `running_`, and the time the
    // timer's coil took power in `timing_`.
    void copyWhileTheTimerRuns()
    {
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
        timer_.runFor(100);
        click(c_.start());
        timing_ = timer_.runUntilTrue([&] { return energized(c_.tr()); }, 100);
        ASSERT_GE(timing_, 0) << "the timer's coil takes power after the click";
        ASSERT_EQ(frame(c_.sealIn()), 1) << "sealed in";

        SetDiagramModified();
        takeDuringNextPass_ = true;
        timer_.runFor(10);
        ASSERT_FALSE(takeDuringNextPass_) << "no pass ran";
        EXPECT_EQ(imagesTaken_, 0) << "taken during a pass";

        running_ = runCells(c_);
        ASSERT_TRUE(event_pump::waitUntil([&] { return imagesTaken_ > 0 && RecoveryCopyWritten(); },
                                          event_pump::kGenerousMs))
            << "the copy that waited for the pass was never taken";
        EXPECT_EQ(imagesTaken_, 1);
        EXPECT_FALSE(takenInPass_);
        copied_ = testing::readBytes(RecoveryCopyPath());
    }

    fs::path folder_;
    testing::MessageRecorder messages_;
    EngineTestClock clock_;
    TestPassTimer timer_{clock_};
    const startstop::Copy c_ = startstop::copyAt(0);
    Cell pointed_{};
    bool takeDuringNextPass_ = false;
    int imagesTaken_ = 0;
    bool takenInPass_ = false;
    int64_t timing_ = -1;
    std::vector<std::pair<int32_t, int32_t>> running_;
    std::vector<uint8_t> copied_;
};

TEST_F(RecoveryCopyWhileRunning, ACopyDueInAPassIsTakenAfterItAndTheRunGoesOnAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(copyWhileTheTimerRuns());
    EXPECT_EQ(runCells(c_), running_) << "the run's own cells changed";

    // The timer's delay, begun before the copy, runs out on time.
    const int64_t closed = timer_.runUntilTrue([&] { return frame(c_.trContact()) == 1; }, 2500);
    ASSERT_GE(closed, 0) << "the delayed contact never closed";
    EXPECT_LE(closed - timing_, 2000 + 10 + 1);
    EXPECT_GE(timer_.runUntilTrue([&] { return energized(c_.m()); }, 100), 0) << "the motor runs";
}

// What the run changes later by itself (the motor's start) is not the
// copy's: the switch-off follows the copy at once here.
TEST_F(RecoveryCopyWhileRunning, TheCopyHoldsTheDiagramAsTheSwitchOffLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(copyWhileTheTimerRuns());
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    EXPECT_EQ(DiagramImageAsTheUserHasIt(), copied_);
}

} // namespace
} // namespace relaywright
