// A script recorded and played back in the whole program (offscreen) on the
// saved start/stop circuit of tests/data/run, with the engine clock held: the
// run's passes and the playback's ticks each at their own test time.
// - Record, press START, 3 s later STOP; power off and on, play: the same
//   cells change in the same order and the simulation log's lines, without
//   their times, are the recorded run's.
// - Pictures (script_waiting_step.png, script_prompt_shown.png in the test
//   temporary folder): the script pane beside the diagram while a step is
//   waited for (its line yellow with the remaining time, the symbol framed)
//   and while a prompt waits for its answer. The border and the prompt
//   button are drawn here by test stand-ins of the main window's.

#include "app/circuit/power_switch.h"
#include "app/circuit/run_loop.h"
#include "app/circuit/run_services.h"
#include "app/circuit/script_commands.h"
#include "app/circuit/script_lines.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_playback.h"
#include "app/controls/animated_border.h"
#include "app/mainwindow/main_window.h"
#include "app/mainwindow/second_window.h"
#include "app/project/diagram_loading.h"
#include "app/settings/settings.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/circuit/script_playback_support.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/engine/simulation/simulation_log_list.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using event_pump::settle;
using startstop::Cell;
using startstop::energized;
using startstop::frame;
using testing::EngineTestClock;
using testing::ScriptTickTimer;
using testing::TestPassTimer;

// The first stands for the button the faked mouse reports while held and the one passed to the
// press note, so the two must agree. The second is the area every faked pointer position reports.
constexpr int32_t kLeftButton = 1, kOperatingArea = 1;

// Every cell's frame and energized bit, by cell.
using CellStates = std::map<std::string, std::pair<int32_t, bool>>;

// Walks both planes of each rung of one circuit copy. The map is sorted by its text key, so cells
// that change at the same moment are compared in the same order in both runs, and the two change
// lists can be compared line by line.
CellStates cellStates()
{
    CellStates states;
    for (int32_t rung = 1; rung <= startstop::kRungsPerCopy; ++rung)
        for (int32_t plane = 0; plane <= 1; ++plane)
            for (int32_t column = 1; column <= startstop::kColumns; ++column) {
                const Cell c{rung, plane, column};
                // A cell without a symbol gets no entry, so empty places are never reported as
                // changes.
                if (GETLADINDEXSYMBOLPTR(rung, plane, column) <= 0) continue;
                states[std::to_string(rung) + "," + std::to_string(plane) + "," + std::to_string(column)] = {
                    frame(c), energized(c)};
            }
    return states;
}

// The log's lines with every time of day and elapsed time blanked.
std::vector<std::string> withoutTimes(const std::vector<std::string>& lines)
{
    // Matches an hour, minute and second group with an optional fraction: h0:m01:s02.50 becomes #,
    // and so does h0:m01:s02. The marker stays in the line, so a line that lost or gained a time
    // still differs.
    static const QRegularExpression time(R"(h\d+:m\d+:s\d+(\.\d+)?)");
    std::vector<std::string> plain;
    for (const std::string& line : lines)
        plain.push_back(QString::fromStdString(line).replace(time, "#").toStdString());
    return plain;
}

// Drives the real program from members instead of devices: click() sets pointed_ and held_, the
// replaced run services answer from them, and ticks_ moves the held clock. What a run did is
// gathered in changes_ and log_.
class ScriptRecordAndPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAutoStart_ = programSettings().app.SimulationStartButton;
        main_ = program_.start();
        ASSERT_NE(main_, nullptr);
        program_test::ProgramInHome::showSingleWindow(*main_, 1000, 700);
        const fs::path folder = fs::path(::testing::TempDir()) / "script_record_play";
        // The folder is emptied first because copy_file fails when its target already exists, as
        // it would after an earlier run. Opening a copy keeps the shared test data out of the
        // program's reach.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = folder / "start_stop_timer.lad";
        fs::copy_file(RW_TEST_DATA_DIR "/run/start_stop_timer.lad", file);
        OpenDiagram(file.string());
        ASSERT_GT(GETLADINDEXSYMBOLPTR(1, 1, 2), 0) << "the circuit opened";

        RunServices& r = runServices();
        // These answers capture the fixture, so TearDown must reset the services before it is
        // destroyed. No modifier, Esc or space is ever reported, which also means that a prompt
        // can't be answered from the keyboard.
        r.mouseButton = [this] { return held_ ? kLeftButton : 0; };
        r.shiftHeld = [] { return false; };
        r.ctrlHeld = [] { return false; };
        r.escKey = [] { return false; };
        r.spaceHeld = [] { return false; };
        // Reports window 0 with a fixed point. The point does not choose the cell; the hot area
        // answer below does, from pointed_.
        r.windowUnderCursor = [](gdi::POINT& point) {
            point = {5, 5};
            return 0;
        };
        r.hotAreaUnderCursor = [this](int32_t) {
            return DiagramHotArea{pointed_.rung, pointed_.plane, pointed_.column, kOperatingArea};
        };
        log_.emplace();
    }
    void TearDown() override
    {
        // A failed assertion can end a test with the switch still at 1 or 2, so it is pressed once
        // more before the run loop and services are reset.
        if (GETGLBPOWERSWITCH() == 1 || GETGLBPOWERSWITCH() == 2) PowerSwitchPress();
        log_.reset();
        // Both widgets are children of the diagram window and also owned by these pointers. They
        // must go before the program stops, since a parent deleted first would delete them and the
        // pointers would then delete them again.
        border_.reset();
        promptButton_.reset();
        resetRunLoop();
        resetRunServices();
        resetScriptPaneServices();
        program_.stop();
        // The script, its pane's state and the setting play changed go back.
        rw::ScriptStep none{};
        ACCESSSIMULATIONSCRIPTARRAY(1, 0, none);
        scriptList().changed = nullptr;
        scriptList() = ScriptListControl{};
        scriptToolbar().changed = nullptr;
        scriptToolbar() = ScriptToolbarControl{};
        scriptPaneValues() = ScriptPaneValues{};
        programSettings().app.SimulationStartButton = savedAutoStart_;
    }

    void powerOn()
    {
        // An assertion here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to end the test as well. The 200 ms run afterwards lets the
        // changes of power-on pass before anything is noted.
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), 1);
        ticks_.runFor(200);
    }
    void powerOff()
    {
        PowerSwitchPress();
        ASSERT_EQ(GETGLBPOWERSWITCH(), 0);
    }
    // A click on the cell as the run's event filter reports one, the button
    // held for a tenth of a second.
    void click(Cell c)
    {
        // The cell and the button are set before the press is noted, because the services answer
        // from them as soon as the run asks.
        pointed_ = c;
        held_ = true;
        NoteRunPress(0, kLeftButton, false);
        runNoting(kHoldMs);
        held_ = false;
        // The release is noted at the end of the hold, but no time passes after it here. Its
        // effect shows in the caller's next runNoting().
        NoteRunInput();
    }
    // Runs `ms` of passes and ticks, noting each cell change in order.
    void runNoting(int64_t ms)
    {
        ticks_.runFor(ms, [this] {
            const CellStates now = cellStates();
            // Only cells present now are compared, and a cell not seen before starts from frame 0,
            // off. A cell 2,1,3 that goes to frame 2 and energized adds "2,1,3 on frame 2". A new
            // frame alone adds a line too, with the energized state unchanged.
            for (const auto& [cell, state] : now)
                if (seen_[cell] != state)
                    changes_.push_back(cell + (state.second ? " on" : " off") + " frame " +
                                       std::to_string(state.first));
            seen_ = now;
        });
    }
    void startNoting()
    {
        // Call it with the power on and settled: the present state becomes the baseline, and the
        // emptied log and list make the recorded and the played run start alike.
        changes_.clear();
        seen_ = cellStates();
        log_->clear();
    }

    testing::MessageRecorder messages_;
    program_test::ProgramInHome program_;
    frmmain* main_ = nullptr;
    // Must stay declared before the two timers, which are built on it; the tick timer also takes
    // the address of the pass timer.
    EngineTestClock clock_;
    TestPassTimer passes_{clock_};
    ScriptTickTimer ticks_{clock_, &passes_};
    std::optional<log_test::SimulationLogList> log_;
    static constexpr int64_t kHoldMs = 100;
    Cell pointed_{};
    bool held_ = false;
    int32_t savedAutoStart_ = 0;
    CellStates seen_;
    std::vector<std::string> changes_;
    std::unique_ptr<ucAnimatedBorder> border_;
    std::unique_ptr<QPushButton> promptButton_;
};

// The recorded part lasts 500 + 100 + 2900 + 100 + 500 = 4100 ms and playback gets 4500 ms, so
// small differences in when a step is taken can't cut off the end. Only order and content are
// compared, not times.
TEST_F(ScriptRecordAndPlay, TheRecordedStartAndStopPlayBackAsTheyWereRun)
{
    const startstop::Copy c = startstop::copyAt(0);
    ASSERT_NO_FATAL_FAILURE(powerOn());
    ScriptToolbarCommand(kRecord, kUser);
    ASSERT_TRUE(scriptToolbar().down(kRecord));
    startNoting();
    runNoting(500);
    click(c.start());
    // The click has already used the 100 ms hold, so STOP goes down 3000 ms after START went down.
    runNoting(3000 - kHoldMs);
    ASSERT_TRUE(energized(c.m())) << "the motor runs 2 s after START";
    click(c.stop());
    runNoting(500);
    EXPECT_FALSE(energized(c.m()));
    // Both copies are taken before power-off, so that its changes and log lines stay out of the
    // comparison, and before startNoting() clears the originals.
    const std::vector<std::string> recordedChanges = changes_;
    const std::vector<std::string> recordedLog = withoutTimes(log_->lines());
    ASSERT_NO_FATAL_FAILURE(powerOff());

    ASSERT_EQ(scriptStepCount(), 4) << "START pressed and released, STOP pressed and released";
    EXPECT_EQ(scriptList().ListCount(), 4);
    const std::vector<int32_t> actions{readScriptStep(1)->Action, readScriptStep(2)->Action, readScriptStep(3)->Action,
                                       readScriptStep(4)->Action};
    // Action 2 is the press and 1 the release.
    EXPECT_EQ(actions, std::vector<int32_t>({2, 1, 2, 1}));
    EXPECT_EQ(stepDescription(*readScriptStep(1)), "START");
    EXPECT_EQ(stepDescription(*readScriptStep(3)), "STOP");
    // Each delay counts from the step before: 0.5 s run before the first press, 0.1 s of holding,
    // then 3.0 - 0.1 = 2.9 s until STOP.
    EXPECT_NEAR(readScriptStep(1)->Delay, 0.5f, 0.01f) << "from pressing record";
    EXPECT_NEAR(readScriptStep(2)->Delay, 0.1f, 0.02f) << "the button held";
    EXPECT_NEAR(readScriptStep(3)->Delay, 2.9f, 0.02f);

    ASSERT_NO_FATAL_FAILURE(powerOn());
    startNoting();
    ScriptToolbarCommand(kPlay, kUser);
    runNoting(4500);
    EXPECT_TRUE(scriptToolbar().down(kStop)) << "the script played to its end";
    EXPECT_FALSE(ticks_.ticking());
    EXPECT_EQ(changes_, recordedChanges);
    EXPECT_EQ(withoutTimes(log_->lines()), recordedLog);
    // Two empty logs would also compare equal, so the recorded one must have real content.
    EXPECT_GT(recordedLog.size(), 4u);
}

TEST_F(ScriptRecordAndPlay, PicturesOfAWaitedStepAndOfAPromptShown)
{
    // Stand-ins of the main window's script border and prompt button 0.
    ScriptPaneServices& pane = scriptPaneServices();
    pane.ShowScriptAnimatedBorder = [this](int32_t rung, int32_t plane, int32_t column, int32_t fore, int32_t back) {
        const int32_t cell[3] = {rung, plane, column};
        int32_t topLeft[2] = {}, bottomRight[2] = {};
        // The same cell is given for all the corners, so the rectangle is that of this one cell.
        GETCELLSBOUNDINGRECT(0, cell, cell, cell, cell, topLeft, bottomRight);
        border_ = std::make_unique<ucAnimatedBorder>(&main_->picwindow(0));
        border_->setBorderForeColor(fore);
        border_->setBorderBackColor(back);
        border_->setBorderSize(4);
        border_->setBorderObjectHeight(2);
        border_->setBorderObjectWidth(5);
        border_->setBorderObjectOffset(7);
        border_->setParentHdc(main_->picwindow(0).backBuffer().dc);
        // The frame reaches 4 pixels, its border size, beyond the cell on each side, and the ninth
        // pixel counts the last one in. A cell from x 100 to 140 gives a left edge of 96 and a
        // width of 49, that is 96 to 144.
        border_->setGeometry(topLeft[0] - 4, topLeft[1] - 4, bottomRight[0] - topLeft[0] + 9,
                             bottomRight[1] - topLeft[1] + 9);
        border_->setParentHwnd(&main_->picwindow(0));
        border_->RefreshBackground();
        border_->setAnimationEnabled(true);
        border_->show();
        border_->timerAnimate_Timer(); // the band drawn now, not at the animation's first tick
    };
    pane.HideScriptAnimatedBorder = [this] { border_.reset(); };
    ScriptPlaybackServices& playback = scriptPlaybackServices();
    playback.showPromptButton = [this](int32_t, const std::string& caption) {
        QWidget& window = main_->picwindow(0);
        promptButton_ = std::make_unique<QPushButton>(QString::fromStdString(caption), &window);
        promptButton_->setToolTip("Text Box");
        // At 15 twips to the pixel, 3645 / 15 = 243 and 915 / 15 = 61.
        promptButton_->resize(243, 61); // 3645 x 915 twips
        promptButton_->move((window.width() - 243) / 2, (window.height() - 61) / 2);
        promptButton_->show();
    };
    playback.hidePromptButtons = [this] { promptButton_.reset(); };

    rw::ScriptStep press{};
    press.Enabled = 1;
    press.ClassType = 14;
    press.Action = 2;
    // Long enough to take a picture in the middle of the wait.
    press.Delay = 8.0f;
    press.Rung = 1;
    press.Plane = 1;
    press.Column = 2;
    setStepDescription(press, "START");
    rw::ScriptStep prompt{};
    prompt.Enabled = 1;
    prompt.ClassType = kPromptStepClassType;
    // Its delay stays 0. The kind chosen accepts a click or the space bar, as the caption checked
    // below says.
    prompt.Action = prompttype::kBoth;
    setStepDescription(prompt, "The motor runs: press STOP now");
    appendScriptStep(press);
    appendScriptStep(prompt);
    FillScriptList();
    // The second window has to be open beside the diagram, with the script tab in front, for the
    // grabbed picture to contain the pane.
    main_->SetSplitScreen(1);
    main_->SetSecondWindowClosed(false);
    ASSERT_NO_FATAL_FAILURE(powerOn());
    SelectSecondWindowTab("Simulation Script");
    settle();
    ScriptToolbarCommand(kPlay, kUser);
    ticks_.runFor(2500);
    ASSERT_NE(border_, nullptr) << "the waited symbol framed";
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kWaited);
    // After 2.5 s of the 8 s delay, 5.5 s remain.
    EXPECT_EQ(scriptLineColumn(scriptList().line(0).text, kScriptDelayColumn), FormatDelayText(5.5));
    settle();
    const std::string folder = ::testing::TempDir();
    EXPECT_TRUE(main_->grab().save(QString::fromStdString(folder + "script_waiting_step.png")));

    // Brings playback to 8.5 s, half a second past the press, so the prompt is up.
    ticks_.runFor(6000);
    ASSERT_NE(promptButton_, nullptr) << "the prompt shown";
    EXPECT_EQ(promptButton_->text().toStdString(),
              "The motor runs: press STOP now\nClick Or Press The Space Bar");
    EXPECT_EQ(scriptList().line(1).colourEntry, scriptcolour::kPromptShown);
    settle();
    EXPECT_TRUE(main_->grab().save(QString::fromStdString(folder + "script_prompt_shown.png")));
    ScriptPromptButtonClick(0, 1);
    ticks_.runFor(100);
    EXPECT_EQ(promptButton_, nullptr);
    EXPECT_TRUE(scriptToolbar().down(kStop)) << "the last prompt answered: the end";
}

} // namespace
} // namespace relaywright
