// The incremental re-flow leaves exactly the masks of the whole flow: on
// random maps with crossovers, common points, a transformer and a jumper,
// conductors opened and closed and foreign writes between the re-flows; and
// on the benchmarks' generated diagram, where the operator's presses and the
// relays they move take the incremental way throughout.

#include "bench/large_diagram.h"
#include "compile_fixture.h"

#include "engine/simulation/clock.h"
#include "engine/simulation/incremental_flow.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/probe_records.h"

#include <QCoreApplication>

#include <random>

namespace rw16::testing {
namespace {

// Counts the points where the incremental re-flow or the partial
// synchronisation differ from the whole flow, in place of the suite's check.
class CountedCheck {
public:
    // Installing the check hands back the one in force, which the destructor restores. The lambda
    // captures this, so the object must stay where it is while its check is installed. Only the
    // first mismatch is stored; the counter goes on.
    CountedCheck()
        : previous_(setFlowCheck([this](const FlowMismatch& m) {
              if (mismatches_++ == 0) first_ = m;
          }))
    {
    }
    ~CountedCheck() { setFlowCheck(std::move(previous_)); }

    int mismatches() const { return mismatches_; }
    std::string first() const
    {
        return std::string(first_.what) + " at (" + std::to_string(first_.point.row) + ", " +
               std::to_string(first_.point.column) + "): " + std::to_string(first_.found) + " instead of " +
               std::to_string(first_.expected);
    }

private:
    FlowCheck previous_;
    int mismatches_ = 0;
    FlowMismatch first_{"", {}, 0, 0};
};

class RandomFlowMaps : public CompileFixture {
protected:
    // The test clears the jumper clips after each map, but a failing ASSERT leaves the loop before
    // that point. Clearing them here as well keeps a jumper from reaching the next test.
    void TearDown() override
    {
        for (int32_t clip = 1; clip <= 2; ++clip) storeAttachment(*jumperRecord(clip), {0, 0, 0, 0, 0});
        CompileFixture::TearDown();
    }

    static constexpr int16_t kRungs = 4;
    static constexpr int16_t kColumns = 4;

    // Both ends are included, so random(1, 100) has a hundred outcomes and chance(5) is true for 1
    // to 5. The draws come from engine_ in call order: adding or moving one changes the rest of
    // that map for the same seed.
    int32_t random(int32_t from, int32_t to) { return std::uniform_int_distribution<int32_t>(from, to)(engine_); }
    bool chance(int32_t percent) { return random(1, 100) <= percent; }
    MapPoint randomPoint()
    {
        return {random(1, flowMapTest().lastRow()), random(1, flowMapTest().lastColumn())};
    }
    CellAddress randomCell() { return {random(1, kRungs), random(0, 1), random(1, kColumns)}; }

    // Rung lines and column lines with gaps, crossovers at some junctions
    // (with both lines through them), and stray conductors and gaps away from
    // the crossovers. On every fourth map the strays also fall beside
    // crossovers and may be crossovers, so some walks run one way only.
    void layRandomConductors(bool oneWayLinks)
    {
        // Rung lines lie on rows 8, 16, 24 and 32, column lines on map columns 3, 11, 19 and 27.
        // Each point is left out with a chance of 5 in 100, but a gap in a rung line can still be
        // filled by the column line crossing it.
        for (int32_t rung = 1; rung <= kRungs; ++rung)
            for (int32_t column = 1; column <= flowMapTest().lastColumn(); ++column)
                if (!chance(5)) setFlowByte({8 * rung, column}, kConductor);
        for (int32_t c = 1; c <= kColumns; ++c)
            for (int32_t row = 1; row <= flowMapTest().lastRow(); ++row)
                if (!chance(5)) setFlowByte({row, 8 * c - 5}, kConductor);
        // Crossovers go on the crossings of the lines, for example (16, 19) for rung 2 and column
        // 3. They come after both lines because layCrossover also fills gaps in the four points
        // around it.
        for (int32_t rung = 1; rung <= kRungs; ++rung)
            for (int32_t c = 1; c <= kColumns; ++c)
                if (chance(40)) layCrossover({8 * rung, 8 * c - 5});
        for (int32_t n = 0; n < 20; ++n) {
            const MapPoint p = randomPoint();
            // A stray here is a crossover in 20 of 100 cases, and a conductor or a gap in 40 each.
            // In the other branch a point on or beside a crossover is skipped, so its four arms
            // stay conducting.
            if (oneWayLinks)
                setFlowByte(p, chance(20) ? kCrossoverPoint : chance(50) ? kConductor : kNoConductor);
            else if (!besideCrossover(p) && flowMap().valueAt(p) != kCrossoverPoint)
                setFlowByte(p, chance(50) ? kConductor : kNoConductor);
        }
    }
    void layCrossover(MapPoint p)
    {
        setFlowByte(p, kCrossoverPoint);
        for (const MapPoint n : neighbours(p)) setFlowByte(n, kConductor);
    }
    static std::array<MapPoint, 4> neighbours(MapPoint p)
    {
        return {MapPoint{p.row - 1, p.column}, MapPoint{p.row + 1, p.column}, MapPoint{p.row, p.column - 1},
                MapPoint{p.row, p.column + 1}};
    }
    static bool besideCrossover(MapPoint p)
    {
        const auto points = neighbours(p);
        return std::any_of(points.begin(), points.end(),
                           [](MapPoint n) { return flowMap().valueAt(n) == kCrossoverPoint; });
    }

    // Set 1 (two wires), set 2 (three phases), a transformer feeding set 3,
    // and by turns a common-point group, a jumper or both.
    void placeSources(int map)
    {
        sizePowerSets(3);
        setPowerType(1, kSinglePhaseTwoWire);
        setPowerType(2, kThreePhase);
        for (int32_t record : {1, 2, 5, 6, 7}) placeTerminalAt(record, randomPoint());
        rw::XFMR transformer{};
        transformer.Rung = random(2, kRungs - 1);
        transformer.Plane = random(0, 1);
        transformer.Column = random(2, kColumns - 1);
        transformer.Kind = chance(50) ? kThreePhaseTransformer : 4;
        setPowerType(3, transformer.Kind == kThreePhaseTransformer ? kThreePhaseTransformer : kSinglePhaseTwoWire);
        transformer.Orientation = random(0, 1);
        transformer.InService = 255;
        transformer.FirstPowerPoint = 9;
        addTransformer(transformer);
        for (int32_t record : {9, 10, 11}) placeTerminalAt(record, randomPoint());
        // By map % 3: 0 places only the common-point group, 1 only the jumper, 2 both. The three
        // cells are drawn independently and may repeat.
        if (map % 3 != 1) setCommonPointGroups({{randomCell(), randomCell(), randomCell()}});
        if (map % 3 != 0)
            for (int32_t clip = 1; clip <= 2; ++clip) {
                const CellAddress at = randomCell();
                storeAttachment(*jumperRecord(clip), {at.rung, at.plane, at.column, 0, random(5, 6)});
            }
    }

    // Opens or closes a few points, mostly symbol centres.
    void moveConductors()
    {
        for (int32_t n = random(1, 3); n > 0; --n) {
            const CellAddress cell = randomCell();
            const MapPoint p = chance(80) ? *mapPointOfCode(kSymbolCentre, cell) : randomPoint();
            const uint8_t now = flowMap().valueAt(p);
            // Three times in 100 the point becomes a crossover. Otherwise an open point conducts,
            // and a conducting one or a crossover opens; a point drawn twice in one call may so
            // return to its first value.
            setFlowByte(p, chance(3) ? kCrossoverPoint : now == kNoConductor ? kConductor : kNoConductor);
        }
    }

    // What testers and the probe do between re-flows.
    void writeForeignMasks()
    {
        const MapPoint p = randomPoint();
        if (chance(50)) {
            FLOWPOWERINMAP(1, p.row, p.column);
            ERASEPOWERINMAP(-1, p.row, p.column);
        } else {
            SETFLOWMAPTESTS(p.row, p.column, random(0, 255));
        }
    }

    std::mt19937 engine_;
};

TEST_F(RandomFlowMaps, IncrementalReflowEqualsTheWholeFlow)
{
    CountedCheck check;
    const ReflowCounts before = reflowCounts();
    constexpr int kMaps = 200;
    constexpr int kMovesPerMap = 25;
    for (int map = 0; map < kMaps && check.mismatches() == 0; ++map) {
        // The map number is the seed, so the map named in a failure message can be laid again by
        // itself.
        engine_.seed(static_cast<uint32_t>(map));
        makeDiagram(kRungs, kColumns);
        prepareMapsFor(kRungs, kColumns);
        layRandomConductors(map % 4 == 3);
        placeSources(map);
        // Flowing and synchronising once before the first move gives the incremental re-flow and
        // the partial repaint a complete state to start from.
        FLOWMAPPOWERPOINTS(0);
        SYNCHRONIZEFLOWMAPTESTS();
        for (int move = 0; move < kMovesPerMap; ++move) {
            moveConductors();
            if (chance(20)) writeForeignMasks();
            FLOWMAPPOWERPOINTS(0);
            // Skipping the synchronisation about half the time lets the changes of several
            // re-flows pile up before the next one has to take them in.
            if (chance(50)) REPAINTCHANGEDPOWERFLOWAREAS();
        }
        ASSERT_EQ(check.mismatches(), 0) << "map " << map << ": " << check.first();
        // Maps with map % 3 equal to 0 place no jumper and would otherwise inherit the clips of
        // the map before.
        for (int32_t clip = 1; clip <= 2; ++clip) storeAttachment(*jumperRecord(clip), {0, 0, 0, 0, 0});
        clearCircuitTables();
    }
    const ReflowCounts after = reflowCounts();
    const int64_t incremental = after.incremental - before.incremental;
    const int64_t whole = after.whole - before.whole;
    // More than one re-flow in five has to be incremental: out of 5000, 1001 are enough and 1000
    // are not. Without this the test would also pass if each re-flow took the whole way.
    EXPECT_GT(5 * incremental, incremental + whole) << "the incremental way is taken where the ground is plain";
}

// The clock reader is a plain function without arguments, so the time it returns lives outside the
// fixture. 36000000 ms is ten in the morning.
ClockReading heldTime{2026, 3, 7, 36000000};
ClockReading heldClock() { return heldTime; }

class GeneratedDiagramReflow : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        const std::string data = QCoreApplication::applicationDirPath().toStdString() + "/RW16KZTXYDLL.DAT";
        ASSERT_EQ(LOADDLLDATAFILE(data.c_str()), 1);
        previousClock_ = setClockReader(&heldClock);
    }
    void TearDown() override
    {
        setClockReader(previousClock_);
        bench::powerOff(diagram);
        CompileFixture::TearDown();
        SIZELADASSIGNMENTARRAY(0, 0);
        SIZELADASSIGNMENTPTRSARRAY(0, 0);
        SIZEDRAWINGOBJECTARRAY(0, 0);
    }

    // Passes at the held clock, ms after the start.
    static void passesAt(std::initializer_list<int32_t> times)
    {
        for (const int32_t ms : times) {
            // The times are offsets from the start and not steps, so callers keep a running total.
            // The clock is moved before the pass that is to read it.
            heldTime.millisecondsOfDay = 36000000 + ms;
            TESTALL();
        }
    }
    static void press(const bench::CellAt& at)
    {
        int32_t shortFlag = 0;
        PUSHBUTTONCONTROLHEADPRESSED(at.rung, at.plane, at.column, shortFlag);
    }
    static void release(const bench::CellAt& at)
    {
        int32_t shortFlag = 0;
        PUSHBUTTONCONTROLHEADRELEASED(at.rung, at.plane, at.column, shortFlag);
    }

    bench::GeneratedDiagram diagram;
    ClockReader previousClock_ = nullptr;
};

TEST_F(GeneratedDiagramReflow, PressesAndTheRelaysTheyMoveReflowIncrementally)
{
    CountedCheck check;
    diagram = bench::buildLargeDiagram(24, 8);
    ASSERT_EQ(diagram.blocks, 4);
    bench::powerOn(diagram);
    // The first pass after power-on runs before the counts are read, so a whole flow made there
    // does not count against the presses.
    passesAt({0});
    const ReflowCounts before = reflowCounts();

    int32_t t = 0;
    for (const bench::CellAt& start : diagram.startButtons) {
        press(start);
        // A braced list is evaluated left to right, so for the first button t runs through 10,
        // 260, 270, 2520 and 2770.
        passesAt({t += 10, t += 250});
        release(start);
        passesAt({t += 10, t += 2250, t += 250});
    }
    // The seal-in contact beside the first start button.
    const bench::CellAt sealIn{diagram.startButtons.front().rung + 1, 1, 3};
    EXPECT_EQ(GETLADINDEXFRAME(sealIn.rung, sealIn.plane, sealIn.column), 1) << "the relay sealed itself in";
    for (const bench::CellAt& start : diagram.startButtons) {
        const bench::CellAt stop{start.rung, 1, 2};
        press(stop);
        passesAt({t += 10, t += 250});
        release(stop);
        passesAt({t += 10});
    }
    EXPECT_EQ(GETLADINDEXFRAME(sealIn.rung, sealIn.plane, sealIn.column), 0) << "the stop dropped it";

    EXPECT_EQ(check.mismatches(), 0) << check.first();
    const ReflowCounts after = reflowCounts();
    EXPECT_EQ(after.whole, before.whole) << "no press fell back to the whole flow";
    // Four blocks ask for at least 32 incremental re-flows. Together with the line above this
    // rules out a run in which nothing re-flowed at all.
    EXPECT_GE(after.incremental - before.incremental, 8 * diagram.blocks);
}

} // namespace
} // namespace rw16::testing
