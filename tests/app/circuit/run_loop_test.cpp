// The run on the start/stop circuit with push buttons and the real engine:
// passes from the scheduler on a fake timer, presses as the diagram windows'
// events bring them, held and clicked buttons, the contact defect cycle and
// the troubleshooting limits.

#include "app/circuit/run_loop.h"

#include "app/circuit/circuit_stand_ins.h"
#include "engine/rw16.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::copyAt;

constexpr int32_t kRungs = startstop::kRungsPerCopy;
constexpr int32_t kReadCode = -2, kContactSet1 = 1, kSet = 1, kAccessFlag = 10;

class RunLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
        ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        setMs(0);
        startstop::powerOn(kRungs);
        RunServices& s = runServices();
        s.mouseButton = [this] { return button_; };
        s.shiftHeld = [] { return false; };
        s.ctrlHeld = [] { return false; };
        s.escKey = [] { return false; };
        s.windowUnderCursor = [] { return 0; };
        s.hotAreaUnderCursor = [this](int32_t) { return area_; };
        s.redrawDiagramWindows = nullptr;
        s.recordScriptAction = [this](const RecordedRunAction& a) { actions_.push_back(a.action); };
        s.schedulePass = [this](int32_t ms) { due_ = now_ + ms; };
        s.cancelPass = [this] { due_ = -1; };
        RunSimulationLoop();
        runUntil(50);
    }
    void TearDown() override
    {
        resetRunLoop();
        resetRunServices();
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        startstop::powerOff(kRungs);
        startstop::clearCircuit();
    }

    void setMs(int64_t ms) { now_ = ms; }
    // Runs the passes that fall due up to `until` ms; answers how many ran.
    int32_t runUntil(int64_t until)
    {
        int32_t passes = 0;
        while (due_ >= 0 && due_ <= until) {
            setMs(due_);
            due_ = -1;
            RunPassDue();
            ++passes;
        }
        setMs(until);
        return passes;
    }
    // A press whose release arrived with it (the button is already up).
    void click(Cell c, int32_t button = kLeftButton)
    {
        area_ = {c.rung, c.plane, c.column, 1};
        NoteRunPress(0, button, false);
    }
    static bool energized(Cell c)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(c.rung, c.plane, c.column, cell);
        return (cell.RunState & 1) != 0;
    }
    static int32_t frame(Cell c) { return GETLADINDEXFRAME(c.rung, c.plane, c.column); }
    static int32_t defect(Cell c) { return ACCESSLADINDEXDEFECTIVE(kReadCode, c.rung, c.plane, c.column, kContactSet1, 0); }

    int64_t now_ = 0, due_ = -1;
    int32_t button_ = 0;
    RunHotArea area_;
    std::vector<int32_t> actions_;
};

TEST_F(RunLoop, ClickOnStartSealsInAndStopDropsIt)
{
    const startstop::Copy c = copyAt(0);
    EXPECT_EQ(runUntil(1000), 0) << "a settled circuit runs no pass";

    click(c.start());
    runUntil(now_ + 20);
    EXPECT_TRUE(energized(c.cr())) << "a click whose release came with the press still works the button";
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_EQ(actions_, (std::vector<int32_t>{2, 1})) << "a press and a release line";

    click(c.stop());
    runUntil(now_ + 50);
    EXPECT_FALSE(energized(c.cr()));
}

TEST_F(RunLoop, HeldStartStaysPressedWithPassesUntilRelease)
{
    const startstop::Copy c = copyAt(0);
    button_ = kLeftButton;
    click(c.start());
    const int32_t passes = runUntil(now_ + 500);
    EXPECT_EQ(frame(c.start()), 1) << "held";
    EXPECT_GE(passes, 45);
    EXPECT_LE(passes, 60) << "every 10 ms while held";
    button_ = 0;
    NoteRunInput();
    runUntil(now_ + 20);
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_TRUE(energized(c.cr())) << "sealed in";
}

TEST_F(RunLoop, RightClickCyclesContactDefectsOnlyInNormalAccess)
{
    const Cell seal = copyAt(0).sealIn();
    for (const int32_t expected : {1, 2, 0}) {
        click(seal, kRightButton);
        runUntil(now_ + 20);
        EXPECT_EQ(defect(seal), expected);
    }
    ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
    click(seal, kRightButton);
    runUntil(now_ + 20);
    EXPECT_EQ(defect(seal), 0) << "troubleshooting access cycles no defect";
}

TEST_F(RunLoop, EscStopsProbePlacingThenClipPlacing)
{
    standin::CircuitOwnerValues& owners = standin::circuitOwners();
    owners.probePlacingMode = 2;
    owners.jumperPlacingMode = 3;
    bool esc = true;
    runServices().escKey = [&esc] { return esc; };
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_EQ(owners.probePlacingMode, 0);
    EXPECT_EQ(owners.jumperPlacingMode, 3) << "one placing mode per ESC";
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_EQ(owners.jumperPlacingMode, 0);
    esc = false;
}

TEST_F(RunLoop, PowerOffEndsTheRun)
{
    EXPECT_TRUE(RunActive());
    SETGLBPOWERSWITCH(0);
    NoteRunInput();
    runUntil(now_ + 10);
    EXPECT_FALSE(RunActive());
    EXPECT_FALSE(runScheduler().passPending());
    SETGLBPOWERSWITCH(1); // the tear-down's power-off
}

} // namespace
} // namespace relaywright
