// The test probe's leads and the jumper clips during the run, on the
// start/stop circuit with the real engine: the placing modes, the run's
// cursors, highlights under the cursor, picking up and putting down, a clip
// that shorts the circuit, and a lead on a live point in continuity mode.

#include "tests/app/circuit/run_fixture.h"

#include "tests/app/message_recorder.h"

namespace relaywright::runtest {
namespace {

// The helpers below wrap the engine's two accessors, whose first argument picks the operation, so
// a test can place a clip or lead directly and read back where it ended up. The tests steer the
// run through the fixture's fields: `clipUnder_`, `leadUnder_` and `connection_` stand for what
// lies under the cursor and have to be set before the `moveTo`, `clickHere` or `runUntil` that
// should see them. Results are read from the placing modes, the recorded cursors and the engine's
// own attachment state.
constexpr int32_t kGreen = 1, kRed = 2;

// All zeros means attached nowhere, which is why tests compare with `Attached{}`. Equality covers
// all five fields, so a wrong picture slot in `mirroring` fails too.
struct Attached {
    int32_t rung = 0, plane = 0, column = 0, mirroring = 0, point = 0;
    bool operator==(const Attached&) const = default;
};

Attached clipAt(int32_t clip)
{
    // Operation 2 writes its answer through the reference arguments, straight into the fields.
    Attached a;
    ACCESSJUMPER(2, clip, a.rung, a.plane, a.column, a.mirroring, a.point);
    return a;
}

Attached leadAt(int32_t lead)
{
    Attached a;
    ACCESSPROBE(2, lead, a.rung, a.plane, a.column, a.mirroring, a.point);
    return a;
}

void attachClip(int32_t clip, Cell c, int32_t point)
{
    // The accessor takes references, so the cell's values go in as locals; the picture slot is
    // stored as 0.
    int32_t r = c.rung, p = c.plane, col = c.column, m = 0, k = point;
    ACCESSJUMPER(1, clip, r, p, col, m, k);
}

void attachLead(int32_t lead, Cell c, int32_t point)
{
    int32_t r = c.rung, p = c.plane, col = c.column, m = 0, k = point;
    ACCESSPROBE(1, lead, r, p, col, m, k);
}

int32_t clipHighlighted(int32_t clip)
{
    int32_t unused = 0;
    // Operation 8 answers by its return value; the five references only fill the signature, so one
    // variable can serve them all.
    return ACCESSJUMPER(8, clip, unused, unused, unused, unused, unused);
}

int32_t leadHighlighted(int32_t lead)
{
    int32_t unused = 0;
    // The same query has another number here: 16 for the probe, 8 for the jumpers.
    return ACCESSPROBE(16, lead, unused, unused, unused, unused, unused);
}

TEST(RunCursorKind, ChoosesByGestureKeysThenPlacing)
{
    struct Case {
        const char* name;
        RunCursorInputs in;
        int32_t kind;
    };
    // The synchronise and first Ctrl cases also carry a red lead, proving that gesture keys win
    // over placing. Clip n gives 20 + 2n on a point and 21 + 2n elsewhere: clip 1 on a point is
    // 22, clip 4 elsewhere 21 + 8 = 29.
    const Case cases[] = {
        {"plain", {}, 0},
        {"synchronise, window 1", {1, true, false, false, kRed, 0, false}, 13},
        {"Ctrl", {0, false, true, false, kRed, 0, true}, 16},
        {"Ctrl + Shift, window 1", {1, false, true, true, 0, 0, false}, 13},
        {"green lead on a point", {0, false, false, false, kGreen, 0, true}, 18},
        {"red lead elsewhere", {0, false, false, false, kRed, 0, false}, 21},
        {"clip 1 on a point", {0, false, false, false, 0, 1, true}, 22},
        {"clip 4 elsewhere", {0, false, false, false, 0, 4, false}, 29},
    };
    for (const Case& c : cases) EXPECT_EQ(runCursorKind(c.in), c.kind) << c.name;
}

TEST(RunCursorKind, ClipColoursByJumper)
{
    EXPECT_EQ(jumperClipColour(2), gdi::RGB(255, 0, 0));
    EXPECT_EQ(jumperClipColour(3), gdi::RGB(0, 255, 0));
    EXPECT_EQ(jumperClipColour(6), gdi::RGB(0, 0, 255));
    EXPECT_EQ(jumperClipColour(8), gdi::RGB(255, 255, 0));
}

using RunProbesAndClips = RunFixture;

TEST_F(RunProbesAndClips, PlacingModesTakeTheLeadOrClipOffAndSetTheCursors)
{
    const startstop::Copy c = copyAt(0);
    attachClip(2, c.start(), 5);
    attachLead(0, c.stop(), 6);

    SetJumperPlacingMode(2, 1);
    EXPECT_EQ(JumperPlacingMode(), 2);
    EXPECT_EQ(clipAt(2), Attached{});
    // Both windows change at once, without a mouse move, to clip 2's cursor away from a point: 21
    // + 2 * 2 = 25.
    EXPECT_EQ(cursors_, (std::map<int32_t, int32_t>{{0, 25}, {1, 25}}));
    EXPECT_EQ(clipButtonUpdates_, 1);
    EXPECT_EQ(redraws_, 1);
    SetJumperPlacingMode(0, 0);
    EXPECT_EQ(cursors_, (std::map<int32_t, int32_t>{{0, 0}, {1, 0}}));

    SetProbePlacingMode(kGreen, 0);
    EXPECT_EQ(ProbePlacingMode(), kGreen);
    // Placing modes count leads from 1 and the engine from 0, so green (1) takes off lead 0.
    EXPECT_EQ(leadAt(0), Attached{});
    EXPECT_EQ(cursors_[1], 20);
    // A mode that matches no lead ends placing instead of being kept.
    SetProbePlacingMode(7, 0);
    EXPECT_EQ(ProbePlacingMode(), 0);
}

TEST_F(RunProbesAndClips, CursorWhilePlacingShowsWhetherAPointIsUnderIt)
{
    SetJumperPlacingMode(1, 0);
    connection_ = {1, startstop::kHorizontal, 2, 5};
    moveTo(30, 30);
    EXPECT_EQ(cursors_[0], 22);
    connection_ = {};
    moveTo(31, 30);
    EXPECT_EQ(cursors_[0], 23);
    SetJumperPlacingMode(0, 0);
    SetProbePlacingMode(kRed, 0);
    moveTo(32, 30);
    EXPECT_EQ(cursors_[0], 21);
}

TEST_F(RunProbesAndClips, LeadOrClipUnderTheCursorIsHighlighted)
{
    const startstop::Copy c = copyAt(0);
    attachClip(1, c.start(), 5);
    attachLead(1, c.stop(), 6);
    clipUnder_ = 1;
    moveTo(30, 30);
    EXPECT_EQ(cursors_[0], 9);
    EXPECT_NE(clipHighlighted(1), 0);
    // Clips count from 1, so 0 means none under the cursor; leads count from 0 and need -1 for
    // that.
    clipUnder_ = 0;
    moveTo(60, 30);
    EXPECT_EQ(cursors_[0], 0);
    EXPECT_EQ(clipHighlighted(1), 0);

    leadUnder_ = 1;
    moveTo(30, 60);
    EXPECT_EQ(leadHighlighted(1), 0) << "leads count only while the probe window is shown";
    probeShown_ = true;
    moveTo(30, 61);
    EXPECT_EQ(cursors_[0], 9);
    EXPECT_NE(leadHighlighted(1), 0);
    leadUnder_ = -1;
    moveTo(30, 90);
    EXPECT_EQ(leadHighlighted(1), 0);
}

TEST_F(RunProbesAndClips, ClipIsPickedUpAndPutDownOnAConnectionPoint)
{
    const startstop::Copy c = copyAt(0);
    attachClip(1, c.stop(), 6);
    // Occupies the point where clip 1 will land, so that the put-down has to choose another
    // picture slot.
    attachClip(3, c.sealIn(), 5);
    // START's operating area lies under the press too, so an unconsumed press would show as a
    // changed frame.
    area_ = {c.start().rung, c.start().plane, c.start().column, 1};

    clipUnder_ = 1;
    button_ = kLeftButton;
    NoteRunPress(0, kLeftButton, false);
    runUntil(now_ + 20);
    EXPECT_EQ(JumperPlacingMode(), 1);
    EXPECT_EQ(clipAt(1), Attached{});
    EXPECT_EQ(frame(c.start()), 0) << "the press picked the clip up and operated nothing";
    clipUnder_ = 0;
    // The point appears while the button is still down, so a run that looked only at the button
    // state would drop the clip here.
    connection_ = {c.sealIn().rung, c.sealIn().plane, c.sealIn().column, 5};
    runUntil(now_ + 50);
    EXPECT_EQ(JumperPlacingMode(), 1) << "the press that picked it up does not put it down";
    button_ = 0;
    // Changing `button_` tells the run nothing by itself; the release has to be announced to get a
    // pass.
    NoteRunInput();
    runUntil(now_ + 20);

    clickHere();
    EXPECT_EQ(JumperPlacingMode(), 0);
    // On a point clip 3 holds already: the next free picture slot.
    EXPECT_EQ(clipAt(1), (Attached{c.sealIn().rung, c.sealIn().plane, c.sealIn().column, 8, 5}));
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerOn);
}

TEST_F(RunProbesAndClips, ClickAwayFromAConnectionPointLeavesTheClipPlacing)
{
    SetJumperPlacingMode(2, 0);
    clickHere();
    EXPECT_EQ(JumperPlacingMode(), 2);
    EXPECT_EQ(clipAt(2), Attached{});
}

TEST_F(RunProbesAndClips, ClipThatShortsTheCircuitTripsTheBreakerAndEndsTheRun)
{
    testing::MessageRecorder messages;
    const startstop::Copy c = copyAt(0);
    attachClip(1, c.start(), 5); // the line side
    SetJumperPlacingMode(2, 0);
    // Clips 1 and 2 are the two ends of one jumper, so this put-down joins line to neutral.
    connection_ = {c.cr().rung, c.cr().plane, c.cr().column, 6}; // the neutral side
    clickHere();
    EXPECT_EQ(GETGLBPOWERSWITCH(), kPowerTripped);
    EXPECT_FALSE(RunActive());
    EXPECT_TRUE(TrippedStateActive());
    EXPECT_EQ(messages.shown.size(), 1u);
    SETGLBPOWERSWITCH(kPowerOn); // the tear-down's power-off
}

TEST_F(RunProbesAndClips, LeadIsPickedUpOnlyWithTheProbeWindowShownAndPutDownOnAPoint)
{
    const startstop::Copy c = copyAt(0);
    attachLead(0, c.stop(), 6);
    // The lead is under the cursor for both clicks; only `probeShown_` differs between them.
    leadUnder_ = 0;
    clickHere();
    EXPECT_EQ(ProbePlacingMode(), 0);
    probeShown_ = true;
    clickHere();
    EXPECT_EQ(ProbePlacingMode(), kGreen);
    EXPECT_EQ(leadAt(0), Attached{});

    leadUnder_ = -1;
    connection_ = {c.m().rung, c.m().plane, c.m().column, 6};
    clickHere();
    EXPECT_EQ(ProbePlacingMode(), 0);
    // The fourth value is the picture slot chosen by the put-down, where `attachLead` would have
    // stored 0.
    EXPECT_EQ(leadAt(0), (Attached{c.m().rung, c.m().plane, c.m().column, 2, 6}));
}

TEST_F(RunProbesAndClips, LeadOnALivePointInContinuityModeMovesTheSlideToPowerMode)
{
    int32_t shown = -1, continuity = 1, unused = 0;
    // Operation 14 takes its value in the third argument, operation 10 in the second, where other
    // operations take the lead.
    ACCESSPROBE(14, 0, shown, unused, unused, unused, unused);
    ACCESSPROBE(10, continuity, unused, unused, unused, unused, unused);
    // This point is on the line side, so it is live with no button pressed.
    attachLead(0, copyAt(0).start(), 5);
    // The lead was attached behind the run's back, and a settled circuit runs no pass until input
    // is noted.
    NoteRunInput();
    runUntil(now_ + 5);
    EXPECT_GE(probeToPowerMode_, 1);
    // Both settings were made directly in the engine, so they are put back by hand: power mode
    // first, then the probe window hidden.
    int32_t power = 0;
    ACCESSPROBE(10, power, unused, unused, unused, unused, unused);
    shown = 0;
    ACCESSPROBE(14, 0, shown, unused, unused, unused, unused);
}

} // namespace
} // namespace relaywright::runtest
