// A troubleshooting exercise end to end with the real engine on the running
// start/stop circuit: the timer's contact in the motor rung stuck open, the
// trainee measures with the probe, bridges the contact with the red jumper,
// replaces the contact after the power-off, and shorts the supply with the
// green jumper.

#include "app/circuit/jumper_clip_buttons.h"
#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_probes_and_clips.h"
#include "app/circuit/test_probe.h"
#include "app/circuit/troubleshooting_snapshot.h"
#include "app/circuit/troubleshooting_tools.h"
#include "app/mainwindow/second_window.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/leads_and_clips.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/documents/document_fixture.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace relaywright {
namespace {

using startstop::Cell;
using startstop::energized;
using testing::EngineTestClock;
using testing::TestPassTimer;

// Plays two troubleshooting sessions in which the trainee's actions go in as clicks, placed leads
// and clips, and the results are read from coils, the lamp, the log and the power switch. The
// fixture plants the fault in the circuit before any power-on. The run services take the cursor's
// cell and connection point from two fields, so a helper sets the field first and then triggers
// the action. Time moves on through the pass timer, so each action is followed by enough run time
// for the circuit to react. The exercise touches much program-wide state, which the teardown puts
// back.
constexpr int32_t kLeft = 5, kRight = 6; // connection points of a horizontal cell
// Placing modes, not the engine's lead numbers, which start at 0.
constexpr int32_t kGreenMode = 1, kRedMode = 2;

// Finds the defect by its description among codes 1 to 7, so the test doesn't depend on its
// number. A result of 0 means not found, and the first test stops on it.
int32_t stuckOpenCode()
{
    for (int32_t code = 1; code <= 7; ++code) {
        char* text = GETDEFECTIVEDESCRIPTION(10, 24, code);
        // Copied before the engine's string is freed on the next line.
        const std::string name = text;
        RW16_FREESTRING(text);
        if (name == "Contact Stuck Open") return code;
    }
    return 0;
}

// Operation 8 answers through the third argument instead of the return value.
int32_t lamp()
{
    int32_t value = 0, unused = 0;
    ACCESSPROBE(8, 0, value, unused, unused, unused, unused);
    return value;
}

class TroubleshootingRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        // The tests power on by pressing the switch, which only works as a power-on from the off
        // position.
        SETGLBPOWERSWITCH(kPowerOff);
        savedGridLayer_ = GETGLBDISPLAYGRIDLAYER();
        SETGLBDISPLAYGRIDLAYER(1); // the interface refresh keeps the switch usable
        testing::useQuietRunServices(pointed_);
        // Reads the field at the time of the call, so a helper can choose a new point before each
        // placing.
        runServices().connectionUnderCursor = [this](int32_t) { return connection_; };
        window_.resize(200, 200);

        // The engine's log writes to a window handle, so the list in memory is registered to get
        // one.
        listId_ = user::RegisterWindow(log_);
        SETLOGHWNDS(1, listId_, 0);
        SETLOGMAXLINES(1, 200);
        savedProbeWindow_ = programSettings().toolWindows[2];
        programSettings().toolWindows[2].visible = 1; // the meter comes with the power
        LoadTestProbeWindow(nullptr);
        SetSkinSize(0, 0);

        startstop::buildCircuit(1, startstop::Operation::PushButtons);
        // The defect is stored on a cell, so the circuit has to be built first.
        ACCESSLADINDEXDEFECTIVE(kStoreCode, c_.trContact().rung, c_.trContact().plane, c_.trContact().column,
                                stuckOpenCode(), kContactSet1);
        // The access is set both in the engine and in the program; the teardown withdraws both.
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 1);
        ApplyTroubleshootingAccess(1);
    }
    void TearDown() override
    {
        // A tripped switch counts as not off, so the supply test also ends with a press here.
        if (GETGLBPOWERSWITCH() != kPowerOff) PowerSwitchPress();
        UnloadTestProbeWindow();
        programSettings().toolWindows[2] = savedProbeWindow_;
        testing::detachLeadsAndClips(); // the leads the exercise left on the circuit too
        ACCESSPERMISSIONFLAG(kSet, kAccessFlag, 0);
        ApplyTroubleshootingAccess(0);
        resetSecondWindow(); // the access showed the test probe's pane
        ClearTroubleshootingSnapshot();
        // Logging stops and the engine gives up the handle before the list behind it is
        // unregistered.
        SETLOGENABLED(1, 0);
        SETLOGHWNDS(1, 0, 0);
        user::UnregisterWindow(listId_);
        resetRunLoop();
        resetRunServices();
        resetPowerSwitchServices();
        startstop::clearCircuit();
        SETGLBDISPLAYGRIDLAYER(savedGridLayer_);
    }

    void click(Cell c)
    {
        // The mouse event lands in the middle of the test window whatever the cell, so this field
        // tells the run which cell is meant.
        pointed_ = c;
        QTest::mouseClick(&window_, Qt::LeftButton);
    }
    // Holds a fatal check, which leaves only this helper; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too. The same goes for the two placing helpers.
    void powerOnAndStart()
    {
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
        timer_.runFor(100);
        click(c_.start());
        // The 2000 ms delay plus 200 ms for the contact and the motor to follow.
        timer_.runFor(2200); // past the timer's 2 s
    }
    void placeLead(int32_t mode, Cell c, int32_t point)
    {
        SetProbePlacingMode(mode, 0);
        connection_ = {c.rung, c.plane, c.column, point};
        ASSERT_TRUE(PlaceProbeOrClip(0));
        // Tells the run that something changed, so the time that follows brings the lamp up to
        // date.
        NoteRunInput();
        timer_.runFor(50);
    }
    void placeClip(int32_t clip, Cell c, int32_t point)
    {
        // The clip must be loose: on an attached one the command would zoom or disconnect, and the
        // placing mode checked next would not be the clip's number.
        JumperClipCommand(clip);
        ASSERT_EQ(JumperPlacingMode(), clip);
        connection_ = {c.rung, c.plane, c.column, point};
        ASSERT_TRUE(PlaceProbeOrClip(0));
        timer_.runFor(100);
    }
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        // The list holds the newest line first; reading it backwards gives the events in the order
        // they happened.
        for (auto it = log_->lines.crbegin(); it != log_->lines.crend(); ++it) lines.push_back(it->toStdString());
        return lines;
    }

    // The interface refresh of a power change in troubleshooting access
    // makes the main document read-only.
    document_test::ClearedDocuments documents_;
    const startstop::Copy c_ = startstop::copyAt(0);
    // Declared before the timer, which is built from it.
    EngineTestClock clock_;
    TestPassTimer timer_{clock_};
    Cell pointed_{};
    RunConnection connection_;
    QWidget window_;
    std::shared_ptr<user::MemoryListBox> log_ = std::make_shared<user::MemoryListBox>();
    user::HWND listId_ = 0;
    ToolWindowRecord savedProbeWindow_{};
    int32_t savedGridLayer_ = 1;
    testing::MessageRecorder messages;
};

TEST_F(TroubleshootingRun, ProbeFindsTheStuckContactTheJumperBridgesItAndAReplacementMendsIt)
{
    ASSERT_NE(stuckOpenCode(), 0);
    ASSERT_NO_FATAL_FAILURE(powerOnAndStart());
    EXPECT_TRUE(TestProbeWindowVisible()) << "the meter comes with the power";
    EXPECT_TRUE(energized(c_.cr())) << "START pulls the coil in";
    EXPECT_FALSE(energized(c_.m())) << "the stuck contact keeps the motor off";

    // Drops the lines of the power-on and the start, so the comparison below begins with the first
    // lead.
    log_->clear();
    // The red lead stays here as the reference while the green one moves along the rung.
    ASSERT_NO_FATAL_FAILURE(placeLead(kRedMode, c_.m(), kRight)); // on N
    ASSERT_NO_FATAL_FAILURE(placeLead(kGreenMode, {c_.trContact().rung, 1, 1}, kRight));
    EXPECT_EQ(lamp(), 1) << "lit on the rung's feed";
    ASSERT_NO_FATAL_FAILURE(placeLead(kGreenMode, c_.trContact(), kLeft));
    EXPECT_EQ(lamp(), 1) << "lit before the contact";
    // Lit on the left and dark on the right of the same contact places the break inside it.
    ASSERT_NO_FATAL_FAILURE(placeLead(kGreenMode, c_.trContact(), kRight));
    EXPECT_EQ(lamp(), 0) << "dark after it";

    ASSERT_NO_FATAL_FAILURE(placeClip(1, c_.trContact(), kLeft));
    ASSERT_NO_FATAL_FAILURE(placeClip(2, c_.trContact(), kRight));
    EXPECT_TRUE(energized(c_.m())) << "the red jumper across the contact runs the motor";
    EXPECT_EQ(clipButtonLook(1, clipButtonState(1)).tip, "Zoom The Display To Clip #1 Of The Red Jumper Wire");

    // The log: the leads, the lamp as the green lead steps along, the clips.
    std::vector<std::string> events;
    // Skips the first eight characters and the blanks after them, leaving the event's text.
    for (const std::string& line : logLines()) events.push_back(line.substr(line.find_first_not_of(' ', 8)));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "Red probe attached to 'M' on connection Terminal (Right Side)",
                          "Probe Activity (OFF)",
                          "Green probe attached to wire, Rung  4, Column  1, Horizontal",
                          "Probe Activity (ON)",
                          "Probe Activity (OFF)",
                          "Green probe removed",
                          "Green probe attached to NO Contact on connection Terminal (Left Side)",
                          "Probe Activity (ON)",
                          "Probe Activity (OFF)",
                          "Green probe removed",
                          "Green probe attached to NO Contact on connection Terminal (Right Side)",
                          "Probe Activity (OFF)",
                          "Red clip #1 attached",
                          "Red clip #2 attached",
                          "Probe Activity (ON)",
                      }));

    PowerSwitchPress(); // off
    ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOff);
    // Set before the call, because the question is asked and answered inside it.
    messages.answer(msgbox::kResultYes);
    ReplaceComponent(c_.trContact().rung, c_.trContact().plane, c_.trContact().column);
    EXPECT_EQ(messages.shown.back().text, "Are you sure that you want to replace TR?");
    // A position of all zeros takes the clip off. Left on, the red jumper would run the motor by
    // itself and prove nothing about the new contact.
    for (int32_t clip = 1; clip <= 2; ++clip) {
        int32_t v[5] = {};
        ACCESSJUMPER(1, clip, v[0], v[1], v[2], v[3], v[4]);
    }
    ASSERT_NO_FATAL_FAILURE(powerOnAndStart());
    EXPECT_TRUE(energized(c_.m())) << "the replaced contact needs no jumper";
}

TEST_F(TroubleshootingRun, AJumperAcrossTheSupplyTripsAndItsButtonsThenDisconnect)
{
    PowerSwitchPress();
    ASSERT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
    timer_.runFor(100);
    ASSERT_NO_FATAL_FAILURE(placeClip(3, c_.start(), kLeft));
    // The second clip closes the path from the live side of START to the far side of the coil, and
    // the run time inside the helper lets the switch trip.
    ASSERT_NO_FATAL_FAILURE(placeClip(4, c_.cr(), kRight));
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    for (int32_t clip : {3, 4})
        EXPECT_EQ(clipButtonLook(clip, clipButtonState(clip)).tip,
                  "Disconnect Clip #" + std::to_string(clip - 2) + " Of The Green Jumper Wire");
    // With the switch tripped the command takes the clip off at once, with no placing step.
    JumperClipCommand(3);
    JumperClipCommand(4);
    EXPECT_EQ(clipButtonState(3), ClipButtonState::Loose);
    EXPECT_EQ(clipButtonState(4), ClipButtonState::Loose);
}

} // namespace
} // namespace relaywright
