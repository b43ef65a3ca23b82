// Push-button panels end to end, through the exports and on the test clock:
// the start/stop circuit with a motor, a jog button beside a seal-in, and
// forward/reverse contactors interlocked by each other's NC contacts. One
// diagram holds all three on the same rails; each test works one of them.
//
//   rungs 1-4   the start/stop copy (start_stop_circuit.h, push buttons)
//   rung 5      L --[JSTOP]--[JSTART]--wire--(J)-- N
//   rung 6            +-[J seal]--[JOG NC]-+
//   rung 7            +-[JOG]------wire----+
//   rung 8      L --[FSTOP]--[FWD]--[R NC]--(F)-- N
//   rung 9            +-[F seal]-+
//   rung 10           +-[REV]--[F NC]--(R)-- N
//   rung 11           +-[R seal]-+

#include "tests/engine/simulation/start_stop_fixture.h"

namespace {

using namespace startstop;

// Drives three push-button circuits through the exported press and release calls, then checks coil
// status, contact frames and log texts. Each test starts from a freshly placed and powered diagram
// with the clock at 0. Every press or release sets the clock, works the button and runs one pass,
// so the times given in a test rise from step to step. The cell structs hold the addresses once,
// so that placing, naming, assigning and checking all refer to the same cells.
constexpr int32_t kJog = 5, kReversing = 8, kRungs = 11;

// Description texts 6.. after the copy's five.
enum Name : int32_t { kJStop = 6, kJStart, kJogText, kJ, kFStop, kFwd, kRev, kF, kR };
// Description numbers count from 1, so Name value n is entry n - 1 here: kJStop = 6 picks
// kNames[5], "JSTOP", and kR = 14 picks the last. Inserting a text in the middle shifts the
// numbers after it, so the enum has to move with it.
const std::vector<std::string> kNames{"CR",  "TR", "M",   "START", "STOP", "JSTOP", "JSTART",
                                      "JOG", "J",  "FSTOP", "FWD", "REV",  "F",     "R"};

// START, the seal-in and JOG all sit in column 2 of their rungs, which makes them parallel
// branches. The jog button's NC contact is in series with the seal-in alone, so it can break the
// seal without breaking the jog path.
struct Jog {
    Cell stop{kJog, kHorizontal, 1}, start{kJog, kHorizontal, 2}, coil{kJog, kHorizontal, 4};
    Cell sealIn{kJog + 1, kHorizontal, 2}, jogNC{kJog + 1, kHorizontal, 3}, jog{kJog + 2, kHorizontal, 2};
};
struct Reversing {
    Cell stop{kReversing, kHorizontal, 1}, fwd{kReversing, kHorizontal, 2}, rNC{kReversing, kHorizontal, 3};
    Cell f{kReversing, kHorizontal, 4}, fSeal{kReversing + 1, kHorizontal, 2};
    Cell rev{kReversing + 2, kHorizontal, 2}, fNC{kReversing + 2, kHorizontal, 3}, r{kReversing + 2, kHorizontal, 4};
    Cell rSeal{kReversing + 3, kHorizontal, 2};
};

void named(Cell c, int32_t text) { SETLADINDEXDESCRIPTIONPTR(c.rung, c.plane, c.column, text); }

void placeJog(const Jog& j)
{
    place(j.stop, kNCPushButtonSymbol);
    place(j.start, kNOPushButtonSymbol);
    place({kJog, kHorizontal, 3}, kWire);
    place(j.coil, kCoilSymbol);
    place(j.sealIn, kNOContactSymbol);
    place(j.jogNC, kNCContactSymbol);
    place(j.jog, kNOPushButtonSymbol);
    place({kJog + 2, kHorizontal, 3}, kWire);
    // Verticals at columns 2 and 4 tie both ends of rungs 6 and 7 to rung 5, around START and the
    // wire beside it.
    for (const int32_t rung : {kJog + 1, kJog + 2})
        for (const int32_t column : {2, 4}) place({rung, kVertical, column}, kWire);
    // Only the first entry spells out std::pair; the element type is deduced from it and the bare
    // braces convert to it.
    for (const auto& [cell, text] : {std::pair{j.stop, kJStop}, {j.start, kJStart}, {j.jog, kJogText}, {j.coil, kJ}})
        named(cell, text);
    assign(j.coil, {{j.sealIn, 0}});
    // The jog button works a contact of its own, just as a coil does, so pressing it also moves
    // JOG NC.
    assign(j.jog, {{j.jogNC, 0}});
}

void placeReversing(const Reversing& v)
{
    place(v.stop, kNCPushButtonSymbol);
    place(v.fwd, kNOPushButtonSymbol);
    place(v.rNC, kNCContactSymbol);
    place(v.f, kCoilSymbol);
    place(v.fSeal, kNOContactSymbol);
    place(v.rev, kNOPushButtonSymbol);
    place(v.fNC, kNCContactSymbol);
    place(v.r, kCoilSymbol);
    place(v.rSeal, kNOContactSymbol);
    // Column 2 carries the feed behind FSTOP down to all four rungs, so one stop button serves
    // both directions.
    for (const int32_t rung : {kReversing + 1, kReversing + 2, kReversing + 3}) place({rung, kVertical, 2}, kWire);
    // Rung 10 is left out on purpose: a wire there would join the outputs of FWD and REV, and
    // either button would feed both branches. Each seal-in bridges its own button only, which
    // keeps the interlock contact in series with it.
    for (const int32_t rung : {kReversing + 1, kReversing + 3}) place({rung, kVertical, 3}, kWire);
    for (const auto& [cell, text] : {std::pair{v.stop, kFStop}, {v.fwd, kFwd}, {v.rev, kRev}, {v.f, kF}, {v.r, kR}})
        named(cell, text);
    // Each coil drives its own seal-in and the NC contact in the other coil's rung.
    assign(v.f, {{v.fSeal, 0}, {v.fNC, 0}});
    assign(v.r, {{v.rSeal, 0}, {v.rNC, 0}});
}

class OperatorPanel : public CircuitRun {
protected:
    void SetUp() override
    {
        CircuitRun::SetUp();
        // The whole drawing, rails included, is in place before power goes on; the clock is set to
        // 0 first, so delays are measured from a known start.
        startDiagram(kRungs, kNames);
        placeCopy(copyAt(0), Operation::PushButtons);
        placeJog(jog_);
        placeReversing(rev_);
        placeRails(1, kRungs);
        SETRUNGUSAGEARRAY(0, 0);
        setNow(0);
        powerOn(kRungs);
    }
    void TearDown() override
    {
        powerOff(kRungs);
        CircuitRun::TearDown();
    }

    // The operator's click: the button goes down at `t`, and a pass runs.
    void press(Cell button, float t)
    {
        setNow(t);
        // Starts at 7 so that the check for 0 also proves the call wrote the flag.
        int32_t shortFlag = 7;
        EXPECT_EQ(PUSHBUTTONCONTROLHEADPRESSED(button.rung, button.plane, button.column, shortFlag), 0);
        EXPECT_EQ(shortFlag, 0);
        passAt(t);
    }
    void release(Cell button, float t)
    {
        setNow(t);
        int32_t shortFlag = 7;
        EXPECT_EQ(PUSHBUTTONCONTROLHEADRELEASED(button.rung, button.plane, button.column, shortFlag), 0);
        EXPECT_EQ(shortFlag, 0);
        passAt(t);
    }
    // Takes two passes, at t and t + 0.25, so the caller's next pass belongs after that: a click
    // at 2.0 is followed by one at 2.5.
    void click(Cell button, float t)
    {
        press(button, t);
        release(button, t + 0.25f);
    }
    // Tests bit 0 alone, because the status can carry other bits too.
    static bool energized(Cell coil) { return (status(coil) & 1) != 0; }

    Jog jog_;
    Reversing rev_;
};

} // namespace

TEST_F(OperatorPanel, StartSealsInTimesTheMotorAndStopDropsEverything)
{
    const Copy c = copyAt(0);
    passAt(0);
    EXPECT_FALSE(energized(c.cr()));

    press(c.start(), 0.5f);
    EXPECT_EQ(frame(c.start()), 1);
    EXPECT_TRUE(energized(c.cr()));
    EXPECT_EQ(frame(c.sealIn()), 1);
    release(c.start(), 0.75f); // TR starts its delay in this pass
    EXPECT_EQ(frame(c.start()), 0);
    EXPECT_TRUE(energized(c.cr())) << "the seal-in holds";
    EXPECT_TRUE(energized(c.tr()));
    EXPECT_EQ(frame(c.trContact()), 0);

    // TR began at 0.75, so 1.75 seconds have run at 2.5 and 2 seconds at 2.75, where its contact
    // moves.
    for (const float t : {1.0f, 1.5f, 2.5f}) passAt(t);
    EXPECT_EQ(frame(c.trContact()), 0) << "still timing";
    passAt(2.75f);
    EXPECT_EQ(frame(c.trContact()), 1);
    // M is checked after one more pass, which sees the timer contact already closed.
    passAt(3.0f);
    EXPECT_TRUE(energized(c.m()));

    press(c.stop(), 4.0f);
    EXPECT_FALSE(energized(c.cr()));
    EXPECT_EQ(frame(c.sealIn()), 0);
    // The NC stop button closes again here, so from now on only the open seal-in keeps CR off.
    release(c.stop(), 4.25f);
    for (const float t : {4.5f, 4.75f}) passAt(t);
    EXPECT_FALSE(energized(c.cr())) << "the seal-in opened with the coil";
    EXPECT_FALSE(energized(c.tr()));
    EXPECT_EQ(frame(c.trContact()), 0);
    EXPECT_FALSE(energized(c.m()));

    const std::vector<std::string> lines = logLines();
    // Matches at the start of the line only, so "START, ..." does not also count a line of JSTART,
    // nor "STOP, ..." one of JSTOP or FSTOP.
    const auto logged = [&](const std::string& start) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(logged("START, Pressed"), 1);
    EXPECT_EQ(logged("START, Released"), 1);
    EXPECT_EQ(logged("STOP, Pressed"), 1);
    EXPECT_EQ(logged("CR, Energized"), 1);
    EXPECT_EQ(logged("TR, Delay Cycle Completed, h0:m0:s2.75"), 1);
}

TEST_F(OperatorPanel, JogRunsOnlyWhileHeldAndStartSealsIn)
{
    passAt(0);
    press(jog_.jog, 0.5f);
    EXPECT_EQ(frame(jog_.jogNC), 1) << "the jog button opens the seal-in path first";
    EXPECT_TRUE(energized(jog_.coil));
    // The seal-in has closed, but JOG NC in series with it is open, so J is fed through the button
    // alone.
    EXPECT_EQ(frame(jog_.sealIn), 1);
    passAt(0.75f);
    release(jog_.jog, 1.0f);
    // A further pass after the release shows that J stays off once JOG NC has closed again.
    passAt(1.25f);
    EXPECT_FALSE(energized(jog_.coil)) << "no seal-in after a jog";
    EXPECT_EQ(frame(jog_.sealIn), 0);
    EXPECT_EQ(frame(jog_.jogNC), 0);

    click(jog_.start, 2.0f);
    // The button went up at 2.25, so J can only be held by its seal-in through the closed JOG NC.
    passAt(2.5f);
    EXPECT_TRUE(energized(jog_.coil));
    click(jog_.stop, 3.0f);
    passAt(3.5f);
    EXPECT_FALSE(energized(jog_.coil));
}

TEST_F(OperatorPanel, ReversingContactorsLockEachOtherOut)
{
    passAt(0);
    click(rev_.fwd, 0.5f);
    passAt(1.0f);
    EXPECT_TRUE(energized(rev_.f));
    EXPECT_EQ(frame(rev_.fNC), 1);

    // REV is clicked without stopping first; F must also survive it, since its own seal-in is
    // untouched.
    click(rev_.rev, 1.5f); // F's NC contact keeps R out
    passAt(2.0f);
    EXPECT_TRUE(energized(rev_.f));
    EXPECT_FALSE(energized(rev_.r));

    // Dropping F closes its NC contact again, which is what lets the next REV click through.
    click(rev_.stop, 2.5f);
    passAt(3.0f);
    EXPECT_FALSE(energized(rev_.f));
    click(rev_.rev, 3.5f);
    passAt(4.0f);
    EXPECT_TRUE(energized(rev_.r));
    EXPECT_EQ(frame(rev_.rNC), 1);

    click(rev_.fwd, 4.5f); // and R's keeps F out
    passAt(5.0f);
    EXPECT_FALSE(energized(rev_.f));
    EXPECT_TRUE(energized(rev_.r));
    // All three panels hang on the same rails, so this also checks that working one leaves the
    // others alone.
    EXPECT_FALSE(energized(copyAt(0).cr())) << "the other panels stay at rest";
    EXPECT_FALSE(energized(jog_.coil));
}
