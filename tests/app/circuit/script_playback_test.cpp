// Script playback and recording on the real engine with its clock held: the
// 30 ms tick, the waits, pauses and prompts, the toolbar's state in every
// playback state, the steps of every kind, the recorder's delays and lines.

#include "app/circuit/script_commands.h"
#include "app/circuit/script_list.h"
#include "app/circuit/script_playback.h"
#include "engine/rw16.h"
#include "tests/app/circuit/run_test_clock.h"
#include "tests/app/circuit/script_playback_support.h"
#include "tests/app/circuit/script_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace relaywright {
namespace {

using script_test::step;
using testing::EngineTestClock;
using testing::ScriptTickTimer;

constexpr int32_t kLineObject = -2; // a drawing-object step of the line tool
constexpr int32_t kHide = 1, kShow = 0;
constexpr int32_t kGetOption = 0, kHiddenBit = 0;

rw::ScriptStep objectStep(int32_t action, float delay, int32_t handle = script_test::kFirstHandle)
{
    rw::ScriptStep s = step(kLineObject, action, "Line #1", delay);
    // For a drawing object the step's Plane field holds the object's handle instead of a plane.
    s.Plane = handle;
    return s;
}

rw::ScriptStep promptStep(int32_t type, float delay, const std::string& text = "Look at the motor")
{
    // A prompt's button type travels in the field that holds the action in other kinds of step.
    return step(kPromptStepClassType, type, text, delay);
}

// Objects are asked for by index, counted from 1, while steps name them by handle: kFirstHandle
// belongs to object 1 and kSecondHandle to object 2.
bool hidden(int32_t objectIndex) { return ACCESSDRAWINGOBJECTOPTIONS(kGetOption, objectIndex, kHiddenBit, 0) != 0; }

class ScriptPlayback : public script_test::ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // Joins the pane's toolbar commands to the real playback, so that
        // ScriptToolbarCommand(kPlay, kUser) really starts the tick.
        scriptPaneServices().playbackCommand = ScriptPlaybackCommand;
        ScriptPlaybackServices& s = scriptPlaybackServices();
        // Positions go into the same list as the fixture's other calls, so a test that looks at
        // one kind either filters the list, as positions() does, or clears it first.
        s.positionPromptButtons = [this](int32_t h, int32_t v) {
            calls.push_back("position " + std::to_string(h) + "," + std::to_string(v));
        };
        s.showPromptButton = [this](int32_t index, const std::string& caption) {
            shownPrompt = index;
            promptCaption = caption;
            promptEnabled = true;
        };
        s.enablePromptButtons = [this](bool enabled) { promptEnabled = enabled; };
        s.hidePromptButtons = [this] { shownPrompt = -1; };
        s.TripMainBreaker = [this] { ++trips; };
        s.runInput = [this] { ++passRequests; };
        // The auto start setting is kept in the fixture's own member, so a test can choose it
        // beforehand and see whether playback changed it.
        s.autoStart = [this] { return autoStart; };
        s.setAutoStart = [this](int32_t value) { autoStart = value; };
        SETGLBPOWERSWITCH(1);
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(0);
        ScriptFixture::TearDown();
    }

    // The script made and played from power-on.
    void start(const std::vector<rw::ScriptStep>& steps)
    {
        makeScript(steps);
        // Must be set before PrepareScriptPlayback, which begins to play only when auto start is
        // on.
        autoStart = 1;
        PrepareScriptPlayback();
    }
    // The test time (ms) at which `done` first holds after a tick, at most `limit` ms on; -1 never.
    template <class Done> int64_t timeUntil(Done done, int64_t limit)
    {
        // The clock runs on to the full limit even when `done` holds early; `at` keeps the first
        // such time. The result is a time on the test clock, not a duration, so callers subtract
        // their own start. The -1 for never falls below the lower bounds they check.
        const int64_t until = clock_.now() + limit;
        int64_t at = -1;
        ticks_.runUntil(until, [&] {
            if (at < 0 && done()) at = clock_.now();
        });
        return at;
    }
    static bool down(int32_t position) { return scriptToolbar().down(position); }
    std::vector<std::string> positions() const
    {
        std::vector<std::string> placed;
        for (const std::string& call : calls)
            if (call.rfind("position", 0) == 0) placed.push_back(call);
        return placed;
    }
    const ScriptPlayer& player() const { return scriptPlayer(); }

    EngineTestClock clock_;
    // Declared after clock_, which it refers to, so it is destroyed first. Its constructor saves
    // the playback services before SetUp replaces them, and its destructor puts them back, so the
    // lambdas that hold this fixture do not outlive it.
    ScriptTickTimer ticks_{clock_};
    int32_t autoStart = 0;
    // -1 stands for no button, because 0 is a real type, prompttype::kBoth.
    int32_t shownPrompt = -1;
    std::string promptCaption;
    bool promptEnabled = false;
    int32_t trips = 0;
    int32_t passRequests = 0;
};

// ---- The toolbar in each playback state -------------------------------------

struct StateRow {
    const char* state;
    std::vector<int32_t> commands; // after power-on
    std::array<bool, 4> down;      // play, pause, stop, record
    std::array<bool, 4> enabled;
    bool ticking;
};

TEST_F(ScriptPlayback, EachStateShowsItsToolbarItemsDownAndEnabled)
{
    // The last row sends Play from the recording state, where the Play item is disabled. The
    // command is called directly, so it still takes effect: recording ends and playing begins.
    const std::vector<StateRow> rows{
        {"stopped", {}, {false, false, true, false}, {true, false, true, true}, false},
        {"playing", {kPlay}, {true, false, false, false}, {true, true, true, false}, true},
        {"paused", {kPlay, kPause}, {false, true, false, false}, {true, true, true, false}, false},
        {"playing again", {kPlay, kPause, kPlay}, {true, false, false, false}, {true, true, true, false}, true},
        {"stopped by the user", {kPlay, kStop}, {false, false, true, false}, {true, false, true, true}, false},
        {"recording", {kRecord}, {false, false, false, true}, {false, false, true, true}, false},
        {"playing after recording", {kRecord, kPlay}, {true, false, false, false}, {true, true, true, false}, true},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(row.state);
        emptyScript();
        scriptToolbar() = ScriptToolbarControl{};
        scriptPlayer() = ScriptPlayer{};
        // A Play by the user in the row before has set this to 1, and PrepareScriptPlayback would
        // then start playing before the row's own commands.
        autoStart = 0;
        makeScript({objectStep(kShow, 5)});
        PrepareScriptPlayback();
        for (const int32_t command : row.commands) ScriptToolbarCommand(command, kUser);
        // Toolbar positions run from 1 to 4 and the row's arrays from 0, hence position - 1.
        for (int32_t position = kPlay; position <= kRecord; ++position) {
            EXPECT_EQ(down(position), row.down[position - 1]) << "down, position " << position;
            EXPECT_EQ(scriptToolbar().item(position).enabled, row.enabled[position - 1])
                << "enabled, position " << position;
        }
        EXPECT_EQ(ticks_.ticking(), row.ticking);
        EXPECT_EQ(scriptPaneValues().Recording, row.down[3]);
        // Stopping turns the tick timer off. A fresh ScriptPlayer alone would leave the due time
        // in ticks_, and the next row could find it ticking.
        ScriptToolbarCommand(kStop, 0);
    }
}

TEST_F(ScriptPlayback, AWaitingPromptKeepsPlayDownAndPauseDisablesItsButton)
{
    start({promptStep(prompttype::kBoth, 0), objectStep(kHide, 1)});
    // Ticks fall at 30, 60 and 90 ms, enough for a prompt without delay to be reached and shown.
    ticks_.runFor(100);
    ASSERT_EQ(shownPrompt, prompttype::kBoth);
    EXPECT_TRUE(down(kPlay));
    EXPECT_TRUE(ticks_.ticking());
    // PromptWait is 1 while a prompt with a step after it waits, -1 when the prompt is the last
    // step, and 0 when none waits.
    EXPECT_EQ(player().state().PromptWait, 1);
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kPromptShown);

    ScriptToolbarCommand(kPause, kUser);
    EXPECT_FALSE(promptEnabled);
    EXPECT_FALSE(ScriptPromptAnswerableBySpace()) << "only while playing";
    ScriptToolbarCommand(kPlay, kUser);
    EXPECT_TRUE(promptEnabled) << "the waiting prompt's button again";
    EXPECT_TRUE(ScriptPromptAnswerableBySpace());
}

TEST_F(ScriptPlayback, PlayAndStopByTheUserSetTheAutoStartSettingTheirOwnCommandsDoNot)
{
    makeScript({objectStep(kHide, 1)});
    PrepareScriptPlayback();
    EXPECT_TRUE(down(kStop) || !down(kPlay)) << "no auto start: nothing plays";
    EXPECT_FALSE(ticks_.ticking());
    ScriptToolbarCommand(kPlay, kUser);
    EXPECT_EQ(autoStart, 1);
    // The second argument tells who gave the command; with 0 instead of kUser the setting is left
    // alone.
    ScriptToolbarCommand(kStop, 0);
    EXPECT_EQ(autoStart, 1) << "a stop not by the user keeps it";
    ScriptToolbarCommand(kPlay, kUser);
    ScriptToolbarCommand(kStop, kUser);
    EXPECT_EQ(autoStart, 0);
}

TEST_F(ScriptPlayback, AutoStartHidesTheStepObjectsCentresThePromptButtonsAndFramesTheFirstSymbol)
{
    // Checked first, so that the hiding seen below is the work of the start.
    ASSERT_FALSE(hidden(1));
    start({objectStep(kShow, 2), step(kBreakerClassType, 2, "Main Breaker", 1, 1, 1, 1)});
    EXPECT_TRUE(hidden(1)) << "every object a step names is hidden";
    EXPECT_TRUE(down(kPlay));
    EXPECT_EQ(positions(), std::vector<std::string>({"position 2,2"}));
    calls.clear();
    ticks_.runFor(30);
    EXPECT_EQ(player().state().StepNumber, 1);
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kWaited);
    EXPECT_TRUE(calls.empty()) << "no border around a drawing object's step";

    const int64_t shown = timeUntil([] { return !hidden(1); }, 2100);
    // The two seconds count from the first tick at 30 ms, so the step is due at 2030. Ticks fall
    // on multiples of 30, which makes 2040 the one that performs it; the tick before, at 2010, is
    // too early.
    EXPECT_GE(shown, 2030) << "two seconds after the first tick";
    EXPECT_LE(shown, 2060);
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kPerformed);
    ticks_.runFor(30);
    // The calls gathered since the object was shown. The breaker's own delay of one second has not
    // passed by now, so its frame is there but its action is not.
    EXPECT_EQ(calls, std::vector<std::string>({"hide border", "redraw", "border 1,1,1"}))
        << "the breaker is framed while it is waited for";
}

// ---- Waits ----------------------------------------------------------------------

TEST_F(ScriptPlayback, AScriptWhoseStepsAreAllDisabledStopsOnTheFirstTick)
{
    rw::ScriptStep off = objectStep(kHide, 1);
    off.Enabled = 0;
    start({off, off});
    ASSERT_TRUE(down(kPlay));
    ticks_.runFor(30);
    EXPECT_TRUE(down(kStop));
    EXPECT_FALSE(ticks_.ticking());
    // StepNumber counts steps from 1, so 0 means that no step was taken up.
    EXPECT_EQ(player().state().StepNumber, 0);
}

TEST_F(ScriptPlayback, UntickingTheWaitedLineMovesToTheNextEnabledStepWithAFreshWait)
{
    start({objectStep(kShow, 10), objectStep(kShow, 3, script_test::kSecondHandle)});
    ticks_.runFor(4000);
    ASSERT_EQ(player().state().StepNumber, 1);
    // The last tick was at 3990 ms, 3.96 seconds into the wait. Of the ten seconds 6.04 remain,
    // which the line shows just as it would show 6.0.
    EXPECT_EQ(scriptLineColumn(scriptList().line(0).text, kScriptDelayColumn), FormatDelayText(6.0))
        << "the remaining time in the line";

    ScriptListCheckChanged(0, false);
    const int64_t unticked = clock_.now();
    const int64_t performed = timeUntil([] { return !hidden(2); }, 5000);
    EXPECT_TRUE(hidden(1)) << "the unticked step is never performed";
    // Four seconds have already passed, more than this step's three. If the old wait were carried
    // over, the step would come at once; the lower bound shows that it starts anew.
    EXPECT_GE(performed - unticked, 3000) << "a fresh wait of the next step's delay";
    EXPECT_LE(performed - unticked, 3060);
}

TEST_F(ScriptPlayback, PausedAfterFourOfTenSecondsTheStepComesSixSecondsAfterPlay)
{
    start({objectStep(kShow, 10)});
    // The wait begins with the first tick at 30 ms, so exactly four of the ten seconds are used up
    // at the pause.
    ticks_.runFor(4030);
    ScriptToolbarCommand(kPause, kUser);
    ticks_.runFor(20000);
    EXPECT_TRUE(hidden(1)) << "nothing while paused";
    ScriptToolbarCommand(kPlay, kUser);
    const int64_t played = clock_.now();
    const int64_t performed = timeUntil([] { return !hidden(1); }, 8000);
    // Play sets the timer going again from this moment, so the 200th tick falls 6000 ms later. The
    // upper bound leaves room for one tick more.
    EXPECT_GE(performed - played, 6000);
    EXPECT_LE(performed - played, 6030);
}

TEST_F(ScriptPlayback, AWaitRunsAcrossMidnight)
{
    // Test time 0 is one o'clock, hence the subtraction. The three seconds begin before midnight
    // and end after it, so a plain difference between two times of day would come out negative.
    clock_.set(EngineTestClock::kDayMs - EngineTestClock::kOneOClock - 1000); // one second before midnight
    start({objectStep(kShow, 3)});
    const int64_t started = clock_.now();
    const int64_t performed = timeUntil([] { return !hidden(1); }, 5000);
    EXPECT_GE(performed - started, 3030);
    EXPECT_LE(performed - started, 3060);
}

// ---- Prompts --------------------------------------------------------------------

TEST_F(ScriptPlayback, ALastPromptStopsAfterItsAnswerAMiddleOneStartsTheNextWaitAtTheAnswer)
{
    start({promptStep(prompttype::kOkButton, 0), objectStep(kShow, 2), promptStep(prompttype::kBoth, 0)});
    // Far longer than the next step's two seconds. If that wait ran behind the prompt, the object
    // would already be showing.
    ticks_.runFor(5000);
    ASSERT_EQ(shownPrompt, prompttype::kOkButton);
    EXPECT_EQ(promptCaption, "Look at the motor\nClick To Continue");
    EXPECT_TRUE(hidden(1)) << "the clock stands while the prompt waits";

    ScriptPromptButtonClick(prompttype::kOkButton, 1);
    EXPECT_EQ(shownPrompt, -1) << "answered: the buttons go";
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kPerformed);
    // The answer asks the run for one pass, even though no symbol has changed.
    EXPECT_EQ(passRequests, 1);
    const int64_t answered = clock_.now();
    const int64_t performed = timeUntil([] { return !hidden(1); }, 3000);
    EXPECT_GE(performed - answered, 2000);
    EXPECT_LE(performed - answered, 2060);

    ticks_.runFor(100);
    ASSERT_EQ(shownPrompt, prompttype::kBoth);
    EXPECT_EQ(player().state().PromptWait, -1) << "the last step";
    ticks_.runFor(1000);
    EXPECT_TRUE(down(kPlay));
    ScriptPromptButtonClick(prompttype::kBoth, 1);
    // The click only clears the waiting prompt; playback ends when the next tick finds no further
    // step.
    ticks_.runFor(30);
    EXPECT_TRUE(down(kStop)) << "the next tick stops";
    EXPECT_FALSE(ticks_.ticking());
}

TEST_F(ScriptPlayback, APromptFollowedOnlyByDisabledStepsEndsPlaybackWhenAnswered)
{
    rw::ScriptStep off = objectStep(kHide, 1);
    off.Enabled = 0;
    start({promptStep(prompttype::kBoth, 0), off});
    ticks_.runFor(100);
    ASSERT_EQ(shownPrompt, prompttype::kBoth);
    // -1 says that no enabled step follows, although the script has one more line. Without this
    // the tick after the answer could go back to the prompt.
    EXPECT_EQ(player().state().StepNumber, -1);
    ScriptPromptButtonClick(0, 1);
    ticks_.runFor(100);
    EXPECT_TRUE(down(kStop));
    EXPECT_EQ(shownPrompt, -1) << "not shown again";
}

TEST_F(ScriptPlayback, TheSpaceBarAnswersPromptsOfTypesBothAndSpaceBarOnly)
{
    for (const int32_t type : {prompttype::kBoth, prompttype::kOkButton, prompttype::kSpaceBar}) {
        SCOPED_TRACE(type);
        emptyScript();
        // A fresh player for each type, so that no prompt state from the type before can answer
        // for this one.
        scriptPlayer() = ScriptPlayer{};
        start({promptStep(type, 0), objectStep(kHide, 1)});
        EXPECT_FALSE(ScriptPromptAnswerableBySpace()) << "no prompt yet";
        ticks_.runFor(100);
        EXPECT_EQ(shownPrompt, type) << "the button of the prompt's type";
        EXPECT_EQ(ScriptPromptAnswerableBySpace(), type != prompttype::kOkButton);
        ScriptToolbarCommand(kStop, 0);
    }
}

TEST_F(ScriptPlayback, AClickWithoutAWaitingPromptOrWithValueZeroChangesNothing)
{
    start({promptStep(prompttype::kBoth, 0), objectStep(kHide, 1)});
    // No tick has run yet, so the prompt is not up and the click finds nothing to answer.
    ScriptPromptButtonClick(0, 1);
    EXPECT_EQ(player().state().PromptWait, 0);
    ticks_.runFor(100);
    // The second argument is the button's value, and a click counts only when it is not zero.
    ScriptPromptButtonClick(0, 0);
    EXPECT_EQ(player().state().PromptWait, 1);
    ScriptPromptButtonClick(0, 1);
    ScriptPromptButtonClick(0, 1);
    EXPECT_EQ(player().state().PromptWait, 0) << "the second click found no prompt";
}

TEST_F(ScriptPlayback, PromptsPlaceTheirButtonsByTheirOwnAlignmentOrTheStoredOne)
{
    rw::ScriptStep placed = promptStep(prompttype::kBoth, 0);
    // A prompt's step has no cell: Column holds the horizontal alignment of its buttons and Rung
    // the vertical one.
    placed.Column = 3;
    placed.Rung = 1;
    start({placed, promptStep(prompttype::kBoth, 0)});
    // Drops the centring call that the start makes, so that the two prompts' own calls are left.
    calls.clear();
    ticks_.runFor(100);
    ScriptPromptButtonClick(0, 1);
    ticks_.runFor(100);
    // The second prompt has no alignment of its own and passes -1,-1, which leaves the stored 3
    // and 1 in force.
    EXPECT_EQ(positions(), std::vector<std::string>({"position 3,1", "position -1,-1"}));
    EXPECT_EQ(player().state().PromptHorizontalAlign, 3);
    EXPECT_EQ(player().state().PromptVerticalAlign, 1);
}

// ---- Steps -----------------------------------------------------------------------

TEST_F(ScriptPlayback, DrawingObjectStepsHideAndShowTheirObjectAndRedraw)
{
    // The step is performed directly, without playback or a tick, so its delay plays no part.
    PerformScriptStep(objectStep(kHide, 0));
    EXPECT_TRUE(hidden(1));
    PerformScriptStep(objectStep(kShow, 0));
    EXPECT_FALSE(hidden(1));
    EXPECT_EQ(calls, std::vector<std::string>({"redraw", "redraw"}));
    calls.clear();
    PerformScriptStep(objectStep(kHide, 0, 999));
    EXPECT_TRUE(calls.empty()) << "an object that is gone: nothing";
}

TEST_F(ScriptPlayback, ABreakerStepThatOpensOpensAClosedBreakerAndOnlyAsksAPassOfAnOpenOne)
{
    const rw::ScriptStep open = step(kBreakerClassType, 2, "Main Breaker", 0, 1, 1, 1);
    // Frame 0 is the closed breaker and frame 1 the open one; the test needs it closed to begin
    // with.
    ASSERT_EQ(GETLADINDEXFRAME(1, 1, 1), 0);
    PerformScriptStep(open);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 1);
    EXPECT_EQ(passRequests, 1);
    // The breaker is open already, so its frame stays, but the step still asks for a pass.
    PerformScriptStep(open);
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 1);
    EXPECT_EQ(passRequests, 2);
    PerformScriptStep(step(kBreakerClassType, 1, "Main Breaker", 0, 1, 1, 1));
    EXPECT_EQ(GETLADINDEXFRAME(1, 1, 1), 0) << "action 1 closes";
    // The steps move the breaker themselves and do not go through the TripMainBreaker service.
    EXPECT_EQ(trips, 0);
}

struct DefectRow {
    int32_t classType, rung, plane, column, action, defect;
};

TEST_F(ScriptPlayback, DefectStepsSetAndClearTheDefectOfEveryDefectKindAndMotor)
{
    // Class type 20 acts like the other defect kinds.
    const std::vector<DefectRow> rows{
        {7, 3, 0, 2, 1, 3},  {7, 3, 0, 2, 2, 4},  {7, 3, 0, 2, 0, 0},  {20, 3, 0, 2, 1, 3}, {20, 3, 0, 2, 0, 0},
        {18, 3, 1, 1, 3, 2}, {18, 3, 1, 1, 4, 1}, {18, 3, 1, 1, 0, 0}, {18, 3, 1, 1, 2, 4},
    };
    // Rows for the same cell build on each other, so a clearing row starts from the defect set
    // before it: at rung 3, column 2, action 1 gives 3, action 2 then gives 4 and action 0 goes
    // back to 0. The same action can mean another defect for class type 18.
    for (const DefectRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << "class type " << row.classType << ", action " << row.action);
        PerformScriptStep(step(row.classType, row.action, "", 0, row.rung, row.plane, row.column));
        EXPECT_EQ(ACCESSLADINDEXDEFECTIVE(-2, row.rung, row.plane, row.column, 1, 0), row.defect);
    }
    // One pass for each row, the clearing ones included.
    EXPECT_EQ(passRequests, static_cast<int32_t>(rows.size()));
}

TEST_F(ScriptPlayback, SwitchContactAndHeadStepsMoveTheirSymbols)
{
    const rw::ScriptStep press = step(14, 2, "START", 0, 2, 1, 2);
    PerformScriptStep(press);
    EXPECT_EQ(GETLADINDEXFRAME(2, 1, 2), 1) << "the pushbutton head pressed";
    PerformScriptStep(step(14, 1, "START", 0, 2, 1, 2));
    EXPECT_EQ(GETLADINDEXFRAME(2, 1, 2), 0) << "released";

    // The order makes the expected frame differ from the one before, 2, 0, 1, 0, 1, so an action
    // that did nothing would be noticed. Actions 3 and 1 share frame 0, and actions 2 and 0 share
    // frame 1.
    const std::vector<std::pair<int32_t, int32_t>> actionAndFrame{{5, 2}, {3, 0}, {2, 1}, {1, 0}, {0, 1}};
    for (const auto& [action, frame] : actionAndFrame) {
        PerformScriptStep(step(2, action, "Selector Switch", 0, 1, 1, 2));
        EXPECT_EQ(GETLADINDEXFRAME(1, 1, 2), frame) << "switch action " << action;
    }
    PerformScriptStep(step(10, 0, "Centre Contact", 0, 2, 1, 1));
    EXPECT_EQ(GETLADINDEXFRAME(2, 1, 1), 1) << "a contact toggled";
    EXPECT_EQ(trips, 0);
}

TEST_F(ScriptPlayback, AStepWhoseCellLiesOutsideTheDiagramIsSkipped)
{
    // Rung 9 lies outside the diagram, while the object's step after it is a good one and shows
    // that playback carries on.
    start({step(kBreakerClassType, 2, "Gone", 1, 9, 1, 1), objectStep(kShow, 1)});
    const int64_t performed = timeUntil([] { return !hidden(1); }, 3000);
    // The first tick at 30 ms plus one second for each of the two steps. Had the skipped step
    // taken no time, the object would show about a second earlier.
    EXPECT_GE(performed, 2030) << "the skipped step's delay still passes";
    // The object's step was performed by now, so this also shows that hiding or showing an object
    // asks for no pass.
    EXPECT_EQ(passRequests, 0) << "nothing performed, no pass";
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("border", 0) == 0; }),
              0)
        << "no border outside the diagram";
}

TEST_F(ScriptPlayback, TheTickStopsItsTimerWhenThePowerIsNoLongerOn)
{
    start({objectStep(kHide, 5)});
    ticks_.runFor(100);
    // Any value but 1 will do for a power that is not on; no stop command is given, so the tick
    // itself has to notice.
    SETGLBPOWERSWITCH(2);
    ticks_.runFor(30);
    EXPECT_FALSE(ticks_.ticking());
}

// ---- Recording -------------------------------------------------------------------

TEST_F(ScriptPlayback, TwoActionsRecordedTwoAndAHalfSecondsApartGetThatDelayTheFirstFromRecord)
{
    ScriptToolbarCommand(kRecord, kUser);
    ASSERT_TRUE(scriptPaneValues().Recording);
    clock_.advance(1200);
    // The first three arguments are rung, plane and column, then come class type and action, an
    // order unlike that of step().
    RecordScriptAction(2, 1, 2, 14, 2, "START", -1, -1, 0, -1);
    clock_.advance(2500);
    RecordScriptAction(1, 1, 1, 16, 2, "Main Breaker", -1, -1, 0, -1);
    ASSERT_EQ(scriptStepCount(), 2);
    EXPECT_NEAR(readScriptStep(1)->Delay, 1.2f, 0.002f);
    // Measured from the action before it. Counted from Record it would be 3.7 seconds.
    EXPECT_NEAR(readScriptStep(2)->Delay, 2.5f, 0.002f);
    EXPECT_EQ(readScriptStep(2)->ClassType, 16);
    EXPECT_EQ(stepDescription(*readScriptStep(2)), "Main Breaker");
    EXPECT_EQ(scriptList().ListCount(), 2);
    EXPECT_TRUE(scriptList().line(1).checked);

    ScriptToolbarCommand(kStop, kUser);
    RecordScriptAction(2, 1, 2, 14, 1, "START", -1, -1, 0, -1);
    EXPECT_EQ(scriptStepCount(), 2) << "nothing recorded unless record is down";
}

TEST_F(ScriptPlayback, RecordedStepsGoBeforeTheSelectedLineInTheirOrder)
{
    makeScript({objectStep(kHide, 1), objectStep(kShow, 1)});
    ScriptToolbarCommand(kRecord, kUser);
    scriptList().setListIndex(1);
    // The selected line has index 1 and so is step 2. The recorded step takes that number and
    // pushes the line to index 2, which is why the next call passes 3.
    RecordScriptAction(2, 1, 2, 14, 2, "START", -1, -1, 2, -1);
    EXPECT_EQ(scriptList().ListIndex(), 2) << "the selected line stays current";
    RecordScriptAction(2, 1, 2, 14, 1, "START", -1, -1, 3, -1);
    ASSERT_EQ(scriptStepCount(), 4);
    EXPECT_EQ(readScriptStep(2)->Action, 2);
    EXPECT_EQ(readScriptStep(3)->Action, 1);
    EXPECT_EQ(readScriptStep(4)->ClassType, kLineObject) << "the selected line after both";
    EXPECT_EQ(listedDescriptions()[1], "START");
    // Two insertions moved the selected line from index 1 to 3, and the saved index has to follow,
    // or it would point at a recorded step.
    EXPECT_EQ(scriptPaneValues().SavedListIndex, 3);
}

TEST_F(ScriptPlayback, PowerOffPutsThePaneBackAndEndsPlaybackAndRecording)
{
    start({promptStep(prompttype::kBoth, 0), objectStep(kHide, 1)});
    ticks_.runFor(100);
    ASSERT_EQ(shownPrompt, 0);
    // The power goes off first, since the pane is put back to its state without power.
    SETGLBPOWERSWITCH(0);
    calls.clear();
    RestoreScriptPaneAfterRun();
    EXPECT_EQ(shownPrompt, -1);
    EXPECT_FALSE(ticks_.ticking());
    EXPECT_TRUE(down(kStop));
    EXPECT_FALSE(down(kPlay));
    EXPECT_FALSE(scriptPaneValues().Recording);
    EXPECT_EQ(player().state().StepNumber, 0);
    EXPECT_EQ(player().state().PromptWait, 0);
    // The prompt's line had the colour of a shown prompt; filling the list again from the script
    // gives it the plain one.
    EXPECT_EQ(scriptList().line(0).colourEntry, scriptcolour::kEnabled) << "the list filled again";
    EXPECT_EQ(calls.front(), "hide border");
}

} // namespace
} // namespace relaywright
