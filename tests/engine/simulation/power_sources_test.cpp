#include "compile_fixture.h"

#include "engine/simulation/power_sources.h"

#include <gtest/gtest.h>

using namespace rw16;
using rw16::testing::CompileFixture;

namespace {

int64_t bits(std::initializer_list<int32_t> numbers)
{
    uint64_t mask = 0;
    for (int32_t n : numbers) mask |= uint64_t{1} << n;
    return static_cast<int64_t>(mask);
}

class PowerSources : public CompileFixture {};

} // namespace

TEST_F(PowerSources, TwoPointResult)
{
    // Sets 1..3 of types 1, 7 and 2: bits 1..4, 5..8, 9..12.
    sizePowerSets(3);
    setPowerType(1, kSinglePhaseTwoWire);
    setPowerType(2, kThreePhaseFourWire);
    setPowerType(3, kSinglePhaseThreeWire);
    struct Case {
        int64_t a;
        int64_t b;
        int32_t expected;
    };
    const Case cases[] = {
        {bits({1}), bits({2}), 2},        // lamp across a two-wire set
        {bits({1}), bits({1}), 0},        // both ends on wire 1
        {bits({5}), bits({8}), 1},        // type 7: wire 1 to the neutral
        {bits({8}), bits({6}), 1},
        {bits({5}), bits({6}), 2},        // type 7: two line wires
        {bits({9}), bits({10}), 1},       // type 2: wire 2 is the neutral
        {bits({9}), bits({11}), 2},
        {bits({1}), bits({6}), 0},        // wires of two sets never power together
        {bits({1, 2}), bits({3}), 0},     // a short on one side: that set never decides
        {bits({1, 2, 5}), bits({3, 6}), 2}, // ... the next set does
        {0, bits({1}), 0},
        {bits({0, 61}), bits({62}), 0},   // scratch and unused bits
    };
    for (const Case& c : cases) EXPECT_EQ(GET2PTPOWERSOURCERESULT(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST_F(PowerSources, ThreePointResult)
{
    // Sets 1..4 of types 3, 1, 6 (a three-phase transformer's) and 7.
    sizePowerSets(4);
    setPowerType(1, kThreePhase);
    setPowerType(2, kSinglePhaseTwoWire);
    setPowerType(3, kThreePhaseTransformer);
    setPowerType(4, kThreePhaseFourWire);
    struct Case {
        int64_t a, b, c;
        int32_t threePhase;
        int32_t expected;
    };
    const Case cases[] = {
        {bits({1}), bits({2}), bits({3}), 1, 3},
        {bits({1}), bits({2}), 0, 1, 2},          // a motor fed with two phases
        {bits({1}), bits({1}), bits({2}), 1, 2},
        {bits({5}), bits({6}), bits({7}), 1, 0},  // a single-phase set is no three-phase supply
        {bits({9}), bits({10}), bits({11}), 1, 3},
        {bits({1}), bits({10}), bits({15}), 1, 0}, // one phase from each of three sets
        {bits({13}), bits({14}), bits({2}), 1, 2},
        {bits({5}), bits({6}), bits({7}), 0, 1},   // any set with wires 1, 2, 3
        {bits({1}), bits({2}), 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GET3PTPOWERSOURCERESULT(c.a, c.b, c.c, c.threePhase), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST_F(PowerSources, SourcesFloodTheirOwnBits)
{
    // Set 1 (type 1) feeds row 8 and row 16; set 2 is a transformer's set and
    // no source of its own.
    makeDiagram(2, 3);
    prepareMapsFor(2, 3);
    sizePowerSets(2);
    setPowerType(1, kSinglePhaseTwoWire);
    setPowerType(2, 4);
    layMapLine({8, 1}, {8, 20});
    layMapLine({16, 1}, {16, 20});
    placeTerminalAt(1, {8, 2});
    placeTerminalAt(2, {16, 2});
    placeTerminalAt(5, {8, 20});
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 15}), bits({1}));
    EXPECT_EQ(maskAt({16, 15}), bits({2}));
    EXPECT_EQ(GET2PTPOWERSOURCERESULT(maskAt({8, 15}), maskAt({16, 15})), 2);

    // A later call starts from nothing; set 2 alone floods nothing.
    FLOWMAPPOWERPOINTS(2);
    EXPECT_EQ(maskAt({8, 15}), 0);
    FLOWMAPPOWERPOINTS(1);
    EXPECT_EQ(maskAt({16, 15}), bits({2}));
    // An unused terminal floods nothing.
    powerPoint(2).Active = 0;
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({16, 15}), 0);
}

TEST_F(PowerSources, CommonPointsJoinTheirFlows)
{
    // Members at the horizontal cells (1, 1, 1) and (3, 1, 3): centres (8, 7)
    // and (24, 23). Wire 2 of set 1 and of set 9 (bit 34) reach the first.
    makeDiagram(3, 4);
    prepareMapsFor(3, 4);
    sizePowerSets(9);
    setPowerType(1, kSinglePhaseTwoWire);
    setPowerType(9, kSinglePhaseTwoWire);
    layMapLine({8, 3}, {8, 9});
    layMapLine({24, 20}, {24, 30});
    placeTerminalAt(2, {8, 3});
    placeTerminalAt(34, {8, 4});
    setCommonPointGroups({{{1, 1, 1}, {3, 1, 3}}});
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({24, 30}), bits({2, 34}));

    // A member whose centre is no conductor takes nothing, and the spreading
    // still ends.
    setCommonPointGroups({{{1, 1, 1}, {2, 1, 2}, {3, 1, 3}}});
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({24, 30}), bits({2, 34}));
    EXPECT_EQ(maskAt({16, 15}), 0);
}

namespace {

// Transformers in horizontal cells of rungs 1..3; the middle cell's column
// decides where: primary at code 7 (8R, 8C-4), secondary at code 8 (8R, 8C+2)
// of the cells (1, 1, C), (2, 1, C), (3, 1, C).
rw::XFMR transformerAt(int32_t column, int32_t firstPowerPoint, int32_t kind = 4)
{
    rw::XFMR t{};
    t.Rung = 2;
    t.Plane = 1;
    t.Column = column;
    t.Kind = kind;
    t.InService = 255;
    t.FirstPowerPoint = firstPowerPoint;
    return t;
}

} // namespace

class Transformers : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        makeDiagram(3, 5);
        prepareMapsFor(3, 5);
        // Set 1 is the source, sets 2 and 3 belong to the transformers.
        sizePowerSets(3);
        setPowerType(1, kSinglePhaseTwoWire);
        for (int32_t set : {2, 3}) {
            setPowerType(set, 4);
            for (int32_t t = 1; t <= 3; t += 2) powerPoint(4 * (set - 1) + t).Active = 1;
        }
        // Source terminals at the centres of (1, 1, 1) and (3, 1, 1).
        placeTerminalInCell(1, {1, 1, 1});
        placeTerminalInCell(2, {3, 1, 1});
        layMapLine({8, 7}, {8, 12});
        layMapLine({24, 7}, {24, 12});
        // The first transformer's secondary (column 2) to the second's
        // primary (column 4), and a stub at the second's secondary.
        layMapLine({8, 18}, {8, 28});
        layMapLine({24, 18}, {24, 28});
        layMapLine({8, 34}, {8, 36});
        layMapLine({24, 34}, {24, 36});
    }
};

TEST_F(Transformers, CascadeIsFedInOneCall)
{
    // The second transformer comes first in the table, so a second pass
    // feeds it.
    addTransformer(transformerAt(4, 9));
    addTransformer(transformerAt(2, 5));
    SETALLPOWERPOINTMAPPOSITIONS();
    EXPECT_EQ(powerPoint(1).MapY, 8);
    EXPECT_EQ(powerPoint(1).MapX, 7);
    EXPECT_EQ(powerPoint(5).MapY, 8);
    EXPECT_EQ(powerPoint(5).MapX, 18);
    EXPECT_EQ(powerPoint(7).MapY, 24);
    EXPECT_EQ(powerPoint(11).MapX, 34);

    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 28}), bits({5}));
    EXPECT_EQ(maskAt({24, 28}), bits({7}));
    EXPECT_EQ(maskAt({8, 36}), bits({9}));
    EXPECT_EQ(maskAt({24, 36}), bits({11}));

    // Out of service, the first transformer feeds nothing, nor the second.
    rw::XFMR first = transformerAt(2, 5);
    first.InService = 0;
    rw::narrow(first, *transformers().at(2));
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 28}), 0);
    EXPECT_EQ(maskAt({8, 36}), 0);
}

TEST_F(Transformers, TurnedTransformerReadsItsOtherEnd)
{
    // Turned, the secondary lies at code 7 and the primary at code 8.
    rw::XFMR t = transformerAt(2, 5);
    t.Orientation = 1;
    addTransformer(t);
    SETALLPOWERPOINTMAPPOSITIONS();
    EXPECT_EQ(powerPoint(5).MapX, 12);
    FLOWMAPPOWERPOINTS(0);
    // Its primary (8, 18) sees no source, so it stays dead although the
    // source reaches its code-7 ends.
    EXPECT_EQ(maskAt({8, 20}), 0);
    EXPECT_EQ(maskAt({8, 10}), bits({1}));
}

TEST_F(Transformers, MixedSetPrimaryStaysDead)
{
    // The primary's last cell is fed by wire 2 of another set.
    sizePowerSets(4);
    setPowerType(1, kSinglePhaseTwoWire);
    setPowerType(2, 4);
    setPowerType(4, kSinglePhaseTwoWire);
    powerPoint(5).Active = 1;
    powerPoint(7).Active = 1;
    placeTerminalInCell(1, {1, 1, 1});
    placeTerminalInCell(14, {3, 1, 1});
    addTransformer(transformerAt(2, 5));
    SETALLPOWERPOINTMAPPOSITIONS();
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({24, 10}), bits({14}));
    EXPECT_EQ(maskAt({8, 20}), 0);
    EXPECT_EQ(maskAt({24, 20}), 0);
}

TEST_F(Transformers, LoopOfTransformersEnds)
{
    // The second transformer's secondary feeds the first one's primary.
    layMapLine({8, 36}, {8, 40});
    layMapLine({1, 40}, {8, 40});
    layMapLine({1, 9}, {1, 40});
    layMapLine({1, 9}, {8, 9});
    addTransformer(transformerAt(2, 5));
    addTransformer(transformerAt(4, 9));
    SETALLPOWERPOINTMAPPOSITIONS();
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 10}), bits({1, 9}));
    EXPECT_EQ(maskAt({8, 20}), bits({5}));
}

TEST_F(Transformers, ThreePhaseTransformerNeedsThreePhases)
{
    sizePowerSets(3);
    setPowerType(1, kThreePhase);
    setPowerType(2, kThreePhaseTransformer);
    for (int32_t n = 5; n <= 7; ++n) powerPoint(n).Active = 1;
    placeTerminalInCell(1, {1, 1, 1});
    placeTerminalInCell(3, {3, 1, 1});
    layMapLine({16, 7}, {16, 12});
    layMapLine({16, 18}, {16, 20});
    addTransformer(transformerAt(2, 5, kThreePhaseTransformer));
    SETALLPOWERPOINTMAPPOSITIONS();
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 20}), 0); // two phases only
    placeTerminalInCell(2, {2, 1, 1});
    SETALLPOWERPOINTMAPPOSITIONS();
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(maskAt({8, 20}), bits({5}));
    EXPECT_EQ(maskAt({16, 20}), bits({6}));
}
