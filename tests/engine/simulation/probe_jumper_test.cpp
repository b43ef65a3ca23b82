// The test probe and the jumpers on a running start/stop circuit, through the
// exports as the program drives them, and the defect texts.

#include "engine/rw16.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/log_settings.h"
#include "engine/model/setup.h"
#include "engine/simulation/run_hooks.h"
#include "platform/user/standard_windows.h"
#include "tests/engine/simulation/start_stop_circuit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace startstop;

// 36000000 ms after midnight is 10:00:00, the zero point of all the times in these tests.
rw16::ClockReading fakeNow{2026, 3, 7, 36000000};
rw16::ClockReading fakeClock() { return fakeNow; }
void setNowFromTen(float seconds) { fakeNow.millisecondsOfDay = 36000000 + static_cast<int32_t>(seconds * 1000.0f); }

// A connection is numbered from 1 to 6. An all-zero point stands for no place and detaches a lead.
struct Point {
    Cell cell;
    int32_t connection;
};

int32_t runState(Cell c)
{
    rw::LADINDEX cell{};
    GETLADINDEX(c.rung, c.plane, c.column, cell);
    return cell.RunState;
}

class ProbeAndJumpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's data file is expected beside the test program; without it the set-up stops
        // here.
        const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
        ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
        savedClock_ = rw16::setClockReader(&fakeClock);
        for (int32_t log : {rw16::kSimulationLogIndex, rw16::kTroubleshootingLogIndex}) {
            // Log 0 uses slot 0 and the other log slot 1, which is why the troubleshooting helpers
            // read lists_[1].
            const auto index = static_cast<size_t>(log != 0);
            saved_[index] = rw16::logSettings(log);
            // The list box is registered as a window because the log is given a window handle; the
            // shared pointer lets the test read the lines directly.
            lists_[index] = std::make_shared<user::MemoryListBox>();
            ids_[index] = user::RegisterWindow(lists_[index]);
            SETLOGHWNDS(log, ids_[index], 0);
            // 100 lines are well above the 17 that the longest test expects, so no early line is
            // pushed out.
            SETLOGMAXLINES(log, 100);
            SETLOGENABLED(log, -1);
        }
        // Stands in for drawing the remaining delay of the timer, which these tests do not look
        // at.
        rw16::runHooks().showRemainingDelay = [](rw16::CellAddress, float, float, int32_t) { return 1; };
        rw16::setUpProbesAndJumpers();
        buildCircuit(1);
    }
    void TearDown() override
    {
        // Power goes off while the circuit still exists; clearing the cells, the leads and the
        // clips follows.
        powerOff(kRungsPerCopy);
        clearCircuit();
        rw16::setUpProbesAndJumpers();
        rw16::resetRunHooks();
        for (int32_t log : {rw16::kSimulationLogIndex, rw16::kTroubleshootingLogIndex}) {
            const auto index = static_cast<size_t>(log != 0);
            user::UnregisterWindow(ids_[index]);
            rw16::logSettings(log) = saved_[index];
        }
        rw16::setClockReader(savedClock_);
    }

    // The clock is put to zero before the power comes on, so delays count from there. The times
    // are seconds and have to rise.
    void powerOnAndRun(std::initializer_list<float> times)
    {
        setNowFromTen(0);
        powerOn(kRungsPerCopy);
        for (const float t : times) pass(t);
    }
    // One test pass at the given time. The tests expect 0 when nothing changed, -2 when the lamp
    // changed, and -3 when a lead on the live neutral throws the meter back.
    static int32_t pass(float t)
    {
        setNowFromTen(t);
        return TESTALL();
    }

    static void showProbes(int32_t shown)
    {
        // The export takes its values by reference, so even the arguments an operation does not
        // use need a variable.
        int32_t v = shown, unused = 0;
        ACCESSPROBE(14, 0, v, unused, unused, unused, unused);
    }
    // Lead 0 is the green probe and lead 1 the red one, as the log texts show. The address is
    // copied into locals because the export may write to its arguments.
    static void attachLead(int32_t lead, Point p)
    {
        int32_t rung = p.cell.rung, plane = p.cell.plane, column = p.cell.column, mirroring = 0,
                connection = p.connection;
        ACCESSPROBE(1, lead, rung, plane, column, mirroring, connection);
    }
    static int32_t probeOp(int32_t op, int32_t n, int32_t v1 = 0)
    {
        int32_t unused = 0;
        const int32_t result = ACCESSPROBE(op, n, v1, unused, unused, unused, unused);
        // Operation 8 hands the lamp back through the first value; for the others the function
        // result is the answer.
        return op == 8 ? v1 : result;
    }
    // 1 is lit, 0 is dark and -1 is undetermined, which also holds before a pass has tested newly
    // placed leads.
    static int32_t lamp() { return probeOp(8, 0); }
    // Clips are numbered from 1 to 4: 1 and 2 belong to the red jumper, 3 and 4 to the green one.
    static void attachClip(int32_t clip, Point p, int32_t mirroring = 0)
    {
        int32_t rung = p.cell.rung, plane = p.cell.plane, column = p.cell.column, connection = p.connection;
        ACCESSJUMPER(1, clip, rung, plane, column, mirroring, connection);
    }
    static int32_t jumperOp(int32_t op, int32_t clip = 0)
    {
        int32_t unused = 0;
        return ACCESSJUMPER(op, clip, unused, unused, unused, unused, unused);
    }
    static int64_t maskAt(Point p)
    {
        std::array<int64_t, 6> masks{};
        GETPOWERFLOWFLAGS(p.cell.rung, p.cell.plane, p.cell.column, masks.data());
        // Connections count from 1 and the array from 0, so connection 6 is the last element.
        return masks[static_cast<size_t>(p.connection - 1)];
    }
    // The troubleshooting log's lines, oldest first, without their times.
    std::vector<std::string> troubleshootingLines() const
    {
        std::vector<std::string> lines;
        // The list box holds the newest line first; walking it backwards gives the order in which
        // things happened.
        for (auto it = lists_[1]->lines.crbegin(); it != lists_[1]->lines.crend(); ++it) {
            const std::string line = it->toStdString();
            // Each line starts with its time, and four spaces separate it from the text that is
            // compared.
            lines.push_back(line.substr(line.find("    ") + 4));
        }
        return lines;
    }
    void clearTroubleshootingLog() { lists_[1]->lines.clear(); }

    // The fourth rung, L --wire--[TR delayed]--wire--(M)-- N, with its
    // second wire broken.
    const Copy c_ = copyAt(0);
    const Cell brokenWire_{c_.m().rung, kHorizontal, 3};
    // Connection 5 is the left end of a horizontal cell and 6 the right end. These members are
    // initialized from c_ and brokenWire_, so they have to be declared after them.
    const Point lineSide_{brokenWire_, 5};
    const Point loadSide_{brokenWire_, 6};
    const Point neutral_{c_.m(), 6};

private:
    std::array<rw16::LogSettings, 2> saved_{};
    std::array<std::shared_ptr<user::MemoryListBox>, 2> lists_{};
    std::array<user::HWND, 2> ids_{};
    rw16::ClockReader savedClock_ = nullptr;
};

TEST_F(ProbeAndJumpers, ProbeFindsTheBrokenWireAndAJumperAcrossItRunsTheLoad)
{
    constexpr int32_t kBroken = 1;
    SETLADINDEXDEFECTIVE(brokenWire_.rung, brokenWire_.plane, brokenWire_.column, kBroken);
    // The timer starts at 0.25 and takes 2 s, so its contact is open for all the continuity checks
    // and closes at 2.25.
    powerOnAndRun({0.0f, 0.25f}); // CR pulls in, TR starts its delay
    showProbes(-1);

    // Continuity, while TR's contact is still open: the dead load side joins
    // M's terminal, the two sides of the break do not.
    probeOp(10, 1);
    attachLead(0, loadSide_);
    // Connection 5 of M joins the right end of the broken wire directly, which gives a closed path
    // without the break.
    attachLead(1, {c_.m(), 5});
    // Placing the leads does not test them; the lamp changes in the next pass.
    EXPECT_EQ(lamp(), -1);
    EXPECT_EQ(pass(0.5f), -2);
    EXPECT_EQ(lamp(), 1);
    attachLead(1, lineSide_);
    EXPECT_EQ(pass(0.75f), -2);
    EXPECT_EQ(lamp(), 0);
    // A lead on the live neutral throws the meter back, pass after pass.
    attachLead(1, neutral_);
    // -3 comes back in both passes although the lamp stays at -1, so the result is not a mere
    // report of a change.
    EXPECT_EQ(pass(1.0f), -3);
    EXPECT_EQ(pass(1.25f), -3);
    EXPECT_EQ(lamp(), -1);

    // Power mode, once TR's contact has closed: voltage up to the break only.
    probeOp(10, 0);
    // The first pass closes the timer's contact and the second gives M the chance to react. It
    // stays off because the wire before it is broken.
    for (const float t : {2.25f, 2.5f}) pass(t);
    EXPECT_EQ(runState(c_.m()), 0);
    attachLead(0, neutral_);
    attachLead(1, lineSide_);
    EXPECT_EQ(pass(2.75f), -2);
    EXPECT_EQ(lamp(), 1);
    attachLead(1, loadSide_);
    EXPECT_EQ(pass(3.0f), -2);
    EXPECT_EQ(lamp(), 0);
    EXPECT_EQ(pass(3.25f), 0); // nothing changed
    EXPECT_EQ(runState(c_.m()), 0);

    // A jumper across the break: the load side takes the line and M runs.
    attachClip(1, lineSide_);
    attachClip(2, loadSide_);
    EXPECT_EQ(jumperOp(12), 0);
    // The masks already agree before the next pass: operation 12 itself spreads the flow through
    // the jumper.
    EXPECT_EQ(maskAt(loadSide_), maskAt(lineSide_));
    pass(3.5f);
    EXPECT_EQ(runState(c_.m()), 1);
    // The leads still sit on neutral and on the load side, so the lamp lights once the jumper
    // brings the line there.
    EXPECT_EQ(lamp(), 1);

    // Passes that leave the lamp as it was add no line, nor do the two passes that throw the meter
    // back.
    EXPECT_EQ(troubleshootingLines(), (std::vector<std::string>{
                                          "Probe Mode (Continuity)",
                                          "Green probe attached to wire, Rung  4, Column  3, Horizontal",
                                          "Red probe attached to 'M' on connection Terminal (Left Side)",
                                          "Probe Activity (ON)",
                                          "Red probe attached to wire, Rung  4, Column  3, Horizontal",
                                          "Probe Activity (OFF)",
                                          "Red probe attached to 'M' on connection Terminal (Right Side)",
                                          "Probe Mode (Power)",
                                          "Probe Activity (OFF)", // leads still on the dead side and neutral
                                          "Green probe attached to 'M' on connection Terminal (Right Side)",
                                          "Red probe attached to wire, Rung  4, Column  3, Horizontal",
                                          "Probe Activity (ON)",
                                          "Red probe attached to wire, Rung  4, Column  3, Horizontal",
                                          "Probe Activity (OFF)",
                                          "Red clip #1 attached",
                                          "Red clip #2 attached",
                                          "Probe Activity (ON)",
                                      }));
}

TEST_F(ProbeAndJumpers, OneLeadKeepsTheLampAndHiddenProbesAreNotTested)
{
    powerOnAndRun({0.0f, 0.25f});
    attachLead(0, lineSide_);
    EXPECT_EQ(pass(0.5f), 0); // probes not shown
    EXPECT_EQ(lamp(), -1);
    showProbes(-1);
    // Operation 7 sets the lamp by hand, so the loop can show that a single lead leaves it alone
    // in both modes.
    probeOp(7, 0, 1);
    for (const int32_t mode : {0, 1}) {
        probeOp(10, mode);
        EXPECT_EQ(pass(0.75f), 0);
        EXPECT_EQ(lamp(), 1);
    }
    // Detaching sets the lamp undetermined; a detach of a free lead logs nothing.
    clearTroubleshootingLog();
    // Lead 0 was attached and logs its removal; lead 1 was free, so one line is expected for two
    // calls.
    attachLead(0, {{0, 0, 0}, 0});
    attachLead(1, {{0, 0, 0}, 0});
    EXPECT_EQ(lamp(), -1);
    EXPECT_EQ(troubleshootingLines(), std::vector<std::string>{"Green probe removed"});
}

TEST_F(ProbeAndJumpers, JumperJoinsFlowsOnlyWithBothClipsAndReportsTheShortItMakes)
{
    powerOnAndRun({0.0f});
    const Point line{{c_.trContact().rung, kHorizontal, 1}, 5};
    // The wire is whole in this test, but it lies behind the timer's open contact and so carries
    // no flow.
    const Point deadWire = loadSide_;
    attachClip(1, line);
    EXPECT_EQ(jumperOp(12), 0);
    EXPECT_EQ(maskAt(deadWire), 0); // one clip joins nothing
    // Operation 14 answers -1 for an attached clip and 0 for a free one.
    EXPECT_EQ(jumperOp(14, 1), -1);
    EXPECT_EQ(jumperOp(14, 2), 0);

    // Line to neutral through the green jumper.
    attachClip(3, line);
    attachClip(4, neutral_);
    // -1 reports the short between line and neutral; in the next test, where nothing is shorted,
    // the answer is 0.
    EXPECT_EQ(JUMPERSTATUSCHANGED(), -1);
    EXPECT_EQ(jumperOp(12), 0);
}

TEST_F(ProbeAndJumpers, ClipOffTheConductorsEndsTheSweep)
{
    powerOnAndRun({0.0f});
    // Connection point 1 of a wire without extra lines lies on no conductor:
    // it never takes the bit the other clip brings.
    attachClip(1, {{c_.trContact().rung, kHorizontal, 1}, 5});
    attachClip(2, {brokenWire_, 1});
    // The call must also come to an end, since the two clips can never be brought to the same
    // flow.
    EXPECT_EQ(JUMPERSTATUSCHANGED(), 0);
    EXPECT_EQ(maskAt(loadSide_), 0);
}

TEST_F(ProbeAndJumpers, ClipOperationsPlaceMoveAndDetach)
{
    const Point p{{2, 1, 3}, 5};
    // Operation 11 looks for a free mirroring at the point: it answers -1 if a clip is already
    // there and writes the mirroring to use next.
    auto slot = [&](int32_t& mirroring) {
        int32_t rung = p.cell.rung, plane = p.cell.plane, column = p.cell.column, connection = p.connection;
        return ACCESSJUMPER(11, 0, rung, plane, column, mirroring, connection);
    };
    // -9 is no mirroring, so the 0 expected below proves that the call wrote the value.
    int32_t mirroring = -9;
    EXPECT_EQ(slot(mirroring), 0);
    EXPECT_EQ(mirroring, 0);
    attachClip(1, p, 0);
    attachClip(2, p, 8);
    attachClip(3, p, 1);
    EXPECT_EQ(slot(mirroring), -1);
    // Mirrorings 0, 8 and 1 are taken, which leaves 4. Once clip 4 has that one as well, the
    // answer falls back to 0.
    EXPECT_EQ(mirroring, 4);
    attachClip(4, p, 4);
    EXPECT_EQ(slot(mirroring), -1);
    EXPECT_EQ(mirroring, 0);

    // -1 leaves every field as it is, and logs nothing.
    clearTroubleshootingLog();
    int32_t keep = -1;
    ACCESSJUMPER(1, 2, keep, keep, keep, keep, keep);
    std::array<int32_t, 5> v{};
    ACCESSJUMPER(2, 2, v[0], v[1], v[2], v[3], v[4]);
    // Read back as rung, plane, column, mirroring and connection: clip 2 still has its mirroring 8
    // and connection 5.
    EXPECT_EQ(v, (std::array<int32_t, 5>{2, 1, 3, 8, 5}));
    EXPECT_TRUE(troubleshootingLines().empty());

    int32_t rung = 2, plane = 1, column = 3, unused = 0;
    // Operation 13 takes all the clips off a cell. It answers -1 when there were some and 0 on the
    // second call, when none is left.
    EXPECT_EQ(ACCESSJUMPER(13, 0, rung, plane, column, unused, unused), -1);
    EXPECT_EQ(ACCESSJUMPER(13, 0, rung, plane, column, unused, unused), 0);
    for (int32_t clip = 1; clip <= 4; ++clip) EXPECT_EQ(jumperOp(14, clip), 0);
    EXPECT_TRUE(troubleshootingLines().empty());
}

TEST(DefectTexts, NameEachKindOfEachComponent)
{
    struct Case {
        int32_t classType, symbolClass, kind;
        const char* text;
    };
    const Case cases[] = {
        {2, 2, 1, "Contacts Stuck Closed"},
        {2, 2, 5, "Contacts Stuck Open"},
        {-1, 0, 1, "Broken"},
        {-1, 0, 2, ""},
        {10, 71, 3, "Contact Stuck In Position #2"},
        {10, 60, 3, ""},
        {2, 73, 1, "Contacts Stuck In Off Position"},
        {2, 9, 2, "Contacts Stuck In Position #2"},
        {14, 32, 7, "Contact Stuck Closed"},
        {14, 5, 1, ""},
        {19, 44, 1, "Contacts Stuck Closed"},
        {10, 23, 2, "Contact Stuck Open"},
        {10, 24, 0, ""},
        {10, 24, 8, ""},
        {7, 7, 3, "Open"}, // a coil is a load
        {7, 7, 4, "Shorted"},
        {7, 7, 5, ""},
        {12, 0, 1, ""},
    };
    for (const Case& c : cases) {
        // A kind without a name gives an empty string, not a null pointer, and that string has to
        // be freed like the others.
        char* text = GETDEFECTIVEDESCRIPTION(c.classType, c.symbolClass, c.kind);
        EXPECT_STREQ(text, c.text) << c.classType << "/" << c.symbolClass << " kind " << c.kind;
        RW16_FREESTRING(text);
    }
}

TEST(ConnectionRotation, MirroringsMoveTheConnectionPoints)
{
    struct Case {
        int32_t bits, connection, plane, rotated;
    };
    const Case cases[] = {
        {1, 5, 0, 6}, {1, 5, 1, 6}, {1, 2, 1, 3},  {4, 1, 0, 3}, {4, 1, 1, 2}, {4, 5, 1, 5}, {4, 5, 0, 6},
        {8, 1, 0, 2}, {8, 1, 1, 3}, {0, 9, 0, 9},  {1, 7, 0, 0}, {5, 1, 0, 4},
    };
    // Bits 0 return even connection 9 unchanged, while a set bit turns the invalid connection 7
    // into 0. Bits combine: 4 moves connection 1 to 3 in plane 0, and 5, which is 4 + 1, moves it
    // to 4.
    for (const Case& c : cases)
        EXPECT_EQ(GETROTATEDSYMBOLCONNECTION(c.bits, c.connection, c.plane), c.rotated)
            << c.bits << " " << c.connection << " " << c.plane;
    EXPECT_EQ(GETAREATYPEFROMCONNECTION(5), 7);
    EXPECT_EQ(GETAREATYPEFROMCONNECTION(2), 15);
    EXPECT_EQ(GETAREATYPEFROMCONNECTION(0), 0);
}

} // namespace
