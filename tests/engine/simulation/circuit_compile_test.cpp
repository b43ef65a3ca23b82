#include "compile_fixture.h"

#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/static_map.h"
#include "engine/simulation/test_points.h"
#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

using namespace rw16;
using rw16::testing::CompileFixture;

namespace {

constexpr int32_t kSymbol = 8; // first diagram symbol entry a cell may name
constexpr CellAddress kCell{2, 1, 2};

class CircuitCompile : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        makeDiagram(3, 3);
    }
};

} // namespace

TEST_F(CircuitCompile, ConductorPatternsOnOneCell)
{
    // One symbol cell without lines, map value set, read back as the window
    // of its positions ("aa" = along, across; "*" a crossover point).
    struct Case {
        int32_t mapValue;
        int16_t word2;
        int32_t frame;
        int32_t defect;
        int32_t rotated;
        int32_t plane;
        const char* conductors;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, "33 53"},
        {1, 0, 0, 0, 0, 1, "33 43 53"},
        {2, 0, 0, 0, 0, 1, "31 33 35"},
        {2, 0, 0, 4, 0, 1, "31 32 33 34 35"}, // shorted: closed at power-on
        {12, 0, 0, 0, 0, 1, "31 33 35 53 55"},
        {4, 0, 0, 0, 0, 1, "31 33 53"},
        {5, 0, 0, 4, 0, 1, "31 32 33 43 53"},
        {8, 0, 0, 0, 0, 1, "31 33 51 53"},
        {8, 0, 0, 4, 0, 1, "31 33 43 51 53"},
        {6, 0, 0, 4, 0, 1, "31 32 33 34 35 43 53"},
        {3, 0, 0, 0, 0, 1, "33 42 43 51 53"},
        {7, 0, 1, 0, 0, 1, "33 42 43 51 52"},
        {3, 1, 0, 0, 0, 1, "33 42 43 51 52"}, // inverted by conductor word 2
        {3, 0, 0, 2, 0, 1, "33 42 43 51 52"}, // held in position 1 by its defect
        {13, 0, 0, 0, 0, 1, "33 42 43 51"},
        {13, 0, 1, 0, 0, 1, "33 42 43 51 53"},
        {13, 0, 0, 3, 0, 1, "33 42 43 51 52"}, // held in position 2, whatever the frame
        {9, 0, 0, 0, 0, 1, "33 35 53 55"},
        {9, 0, 1, 0, 0, 1, "33 35 43 45 53 55"},
        {9, 2, 0, 0, 0, 1, "21 23* 31 33 35 41 43 45 51 53 55 61"},
        {9, 2, 1, 0, 0, 1, "21 22 23* 24 31 33 41 43 44 45 51 55 61 62"},
        {10, 0, 0, 0, 0, 1, "31 32 33 35 51 52 53 55"},
        {10, 0, 1, 0, 0, 1, "31 33 34 35 51 53 54 55"},
        {11, 0, 0, 0, 0, 1, "31 33 35 51 53 55"},
        {11, 0, 1, 0, 0, 1, "31 33 35 41 43 45 51 53 55"},
        {14, 0, 0, 0, 0, 1, "31 33 35 51 53 55"},
        {14, 0, 1, 0, 0, 1, "31 33 34 35 51 53 54 55"},
        {14, 0, 2, 0, 0, 1, "31 32 33 35 51 52 53 55"},
        {15, 0, 0, 0, 0, 1, "33 53"},
        {15, 0, 2, 0, 0, 1, "31 53"},
        {15, 0, 0, 4, 0, 1, "33 43 53"},
        {200, 0, 0, 0, 0, 1, ""}, // no pattern
        // Mirrored by the rotated byte: half turn, then each mirror per plane.
        {3, 0, 0, 0, 1, 1, "33 35 43 44 53"},
        {3, 0, 0, 0, 4, 1, "33 43 44 53 55"},
        {3, 0, 0, 0, 8, 1, "31 33 42 43 53"},
        {3, 0, 0, 0, 4, 0, "31 33 42 43 53"},
        {3, 0, 0, 0, 8, 0, "33 43 44 53 55"},
        {3, 0, 0, 0, 5, 1, "33 35 43 44 53"}, // bit 0 wins
    };
    for (const Case& c : cases) {
        const CellAddress at{kCell.rung, c.plane, kCell.column};
        defineSymbol(kSymbol, 2, 27, {0, c.word2, 0});
        cell(at).fill(0);
        placeSymbol(at, kSymbol);
        setField(at, kMapStateField, c.mapValue);
        setField(at, cellfield::kFrame, c.frame);
        setField(at, cellfield::kDefective, c.defect);
        setField(at, cellfield::kRotated, c.rotated);
        prepareMaps();
        SETMAPDLL(0);
        EXPECT_EQ(windowConductors(at), c.conductors)
            << "map value " << c.mapValue << " word2 " << c.word2 << " frame " << c.frame << " defect " << c.defect
            << " rotated " << c.rotated << " plane " << c.plane;
    }
}

TEST_F(CircuitCompile, ConductorGroupsJoinConnectionPoints)
{
    // Each word of the symbol is a group; every pair of its connection
    // points lays its path. A cell with lines shows the side points the
    // across-the-ends pairs open.
    struct Case {
        std::array<int16_t, 3> words;
        bool lines;
        int32_t rotated;
        const char* conductors;
    };
    const Case cases[] = {
        {{0b0000110, 0, 0}, false, 0, "31 32 33 34 35"},
        {{0b0001010, 0, 0}, false, 0, "31 41 51"},
        {{0b0010010, 0, 0}, false, 0, "31 41 42 43 44 45 55"},
        {{0b0100010, 0, 0}, false, 0, "22"},
        {{0b1000010, 0, 0}, false, 0, "31 41 42 52 53"},
        {{0b0001100, 0, 0}, false, 0, "35 41 42 43 44 45 51"},
        {{0b0010100, 0, 0}, false, 0, "35 45 55"},
        {{0b0100100, 0, 0}, false, 0, "24"},
        {{0b1000100, 0, 0}, false, 0, "35 44 45 53 54"},
        {{0b0011000, 0, 0}, false, 0, "51 52 53 54 55"},
        {{0b0101000, 0, 0}, false, 0, "32 33 41 42 51"},
        {{0b1001000, 0, 0}, false, 0, "62"},
        {{0b0110000, 0, 0}, false, 0, "33 34 44 45 55"},
        {{0b1010000, 0, 0}, false, 0, "64"},
        {{0b1100000, 0, 0}, false, 0, "33 43 53"},
        {{0b0100110, 0, 0}, false, 0, "22 24 31 32 33 34 35"}, // three pairs of one word
        // 1-2 opens the start side point, 3-4 the end side point ...
        {{0b0000110, 0b0011000, 0}, true, 0, "03 13 31 32 33 34 35 51 52 53 54 55 73"},
        // ... unless that side belongs to the group.
        {{0b0100110, 0, 0b1011000}, true, 0, "03 13 22 23 24 31 32 33 34 35 51 52 53 54 55 62 63 64 73"},
        {{0b0001010, 0, 0}, false, 1, "35 45 55"}, // turned half round
        {{0b0001010, 0, 0}, false, 4, "35 45 55"}, // mirrored top to bottom
    };
    for (const Case& c : cases) {
        defineSymbol(kSymbol, 1, 59, c.words);
        cell(kCell).fill(0);
        placeSymbol(kCell, kSymbol);
        if (c.lines) layLines(kCell);
        setField(kCell, cellfield::kRotated, c.rotated);
        setField(kCell, kMapStateField, kMapConductorGroups);
        prepareMaps();
        SETMAPDLL(0);
        EXPECT_EQ(windowConductors(kCell), c.conductors) << c.words[0] << " " << c.words[1] << " " << c.words[2];
    }
}

TEST_F(CircuitCompile, InitialMapValues)
{
    // Map values by symbol pointer, class map value, defect and frame; 77
    // marks a byte left as it was.
    struct Case {
        int32_t symbolCode;
        int32_t classType;
        int32_t symbolClass;
        int32_t classMapValue;
        int32_t frame;
        int32_t defect;
        int32_t runState;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 1},            // power point
        {-1, 0, 0, 0, 0, 0, 0, 1},           // wire
        {-1, 0, 0, 0, 0, 1, 0, 0},           // broken wire: no power past it
        {-4, 0, 0, 0, 0, 0, 0x1234, 0x34},   // multi-cell part: low byte of its status
        {5, 0, 0, 0, 0, 0, 0, 77},           // other pointers up to 7 keep theirs
        {-2, 0, 0, 0, 0, 0, 0, 77},
        {kSymbol, 10, 24, 0, 0, 0, 0, 0},    // normally-open contact at rest
        {kSymbol, 10, 24, 0, 1, 0, 0, 1},    // ... operated
        {kSymbol, 10, 23, 0, 0, 0, 0, 1},    // normally-closed contact at rest
        {kSymbol, 10, 23, 0, 0, 2, 0, 0},    // ... held open by its defect
        {kSymbol, 3, 4, 0, 1, 0, 0, 0},      // a load does not conduct ...
        {kSymbol, 3, 4, 0, 0, 4, 0, 1},      // ... unless shorted
        {kSymbol, 5, 6, 0, 0, 0, 0, 1},      // common point
        {kSymbol, 1, 1, 0, 0, 0, 0, 0},      // inactive symbol
        {kSymbol, 2, 27, 3, 0, 0, 0, 3},     // pattern from the class
        {kSymbol, 18, 36, 2, 0, 4, 0, 2},
        {kSymbol, 1, 59, 254, 0, 0, 0, 77},  // conductor groups: the cell's own
        {kSymbol, 12, 25, 255, 0, 0, 0, 77}, // not simulated
    };
    for (const Case& c : cases) {
        defineSymbol(kSymbol, c.classType, c.symbolClass);
        setClassMapValue(c.symbolClass, c.classMapValue);
        cell(kCell).fill(0);
        placeSymbol(kCell, c.symbolCode);
        setField(kCell, cellfield::kFrame, c.frame);
        setField(kCell, cellfield::kDefective, c.defect);
        setField(kCell, cellfield::kRunState, c.runState);
        setField(kCell, kMapStateField, 77);
        updateRungUsage(0, 0);
        SETALLINITIALMAPVALUES(0);
        EXPECT_EQ(field(kCell, kMapStateField), c.expected)
            << "code " << c.symbolCode << " class " << c.symbolClass << " frame " << c.frame << " defect " << c.defect;
    }
}

TEST_F(CircuitCompile, InitialMapValuesByKey)
{
    defineSymbol(kSymbol, 5, 6);
    placeSymbol({1, 1, 1}, kSymbol);
    placeSymbol({1, 1, 2}, -1);
    updateRungUsage(0, 0);
    SETALLINITIALMAPVALUES(-1);
    EXPECT_EQ(field({1, 1, 1}, kMapStateField), 0);
    EXPECT_EQ(field({1, 1, 2}, kMapStateField), 1);
}

TEST_F(CircuitCompile, WireDefectOpensItsCentre)
{
    // A wire from junction to junction; broken, its centre stays open and a
    // flood from its start does not pass.
    const CellAddress wire{1, 1, 1};
    placeSymbol(wire, -1);
    layLines(wire);
    setField(wire, cellfield::kDefective, 1);
    updateRungUsage(0, 0);
    SETALLINITIALMAPVALUES(0);
    prepareMaps();
    SETMAPDLL(0);
    EXPECT_EQ(windowConductors(wire), "03 13 23 33 53 63 73");
    const MapPoint start = mapPointByPosition(1, 3, wire, 0);
    FLOWPOWERINMAP(1, start.row, start.column);
    EXPECT_TRUE(hasBit(mapPointByPosition(3, 3, wire, 0), 1));
    EXPECT_FALSE(hasBit(mapPointByPosition(5, 3, wire, 0), 1));
}

TEST_F(CircuitCompile, LinesExtraLinesAndJoints)
{
    // Lines and extra lines of a cell whose symbol does not conduct (its
    // terminals (3,3) and (5,3) only); a joint bit stops a line at along 2
    // or 6, short of the junction.
    struct Case {
        int32_t plane;
        int32_t ltLine;
        int32_t rbLine;
        int32_t shortBits;
        const char* conductors;
    };
    const Case cases[] = {
        {1, 1, 1, 0, "03 13 23 33 53 63 73 83"},
        {1, 0x09, 1, 0, "23 33 53 63 73 83"}, // start line drawn short
        {1, 1, 0x09, 0, "03 13 23 33 53 63"}, // end line drawn short
        {1, 0, 0, 0x01, "01 11 21 33 53"},    // extra line 1
        {1, 0, 0, 0x03, "21 33 53"},          // ... meeting its facing line
        {1, 0, 0, 0x04, "05 15 25 33 53"},
        {1, 0, 0, 0x10, "33 53 61 71"},
        {1, 0, 0, 0x30, "33 53 61"},
        {1, 0, 0, 0x40, "33 53 65 75"},
        {1, 0, 0, 0xC0, "33 53 65"},
        {0, 1, 1, 0x55, "01 03 05 11 13 15 21 23 25 33 53 61 63 65 71 73 75 83"},
    };
    for (const Case& c : cases) {
        const CellAddress at{2, c.plane, 2};
        makeDiagram(3, 3);
        setField(at, cellfield::kLTLine, c.ltLine);
        setField(at, cellfield::kRBLine, c.rbLine);
        setField(at, cellfield::kShortBits, c.shortBits);
        placeSymbol(at, kSymbol);
        placeSymbol({3, 1, 3}, -1); // widens the used area past the cell
        prepareMaps();
        SETMAPDLL(0);
        EXPECT_EQ(windowConductors(at), c.conductors) << "plane " << c.plane << " lines " << c.ltLine << "/"
                                                      << c.rbLine << " extra " << c.shortBits;
    }
}

TEST_F(CircuitCompile, CrossoverMarksAtFourWayJunctions)
{
    // The junction J(2, 2): horizontal cells (2, 1) and (2, 2), vertical cells
    // (2, 2) and (3, 2). Mark 1 translates by the crossover options' styles.
    for (const int32_t style : {0, 1, 2, 3, 4}) {
        makeDiagram(3, 3);
        for (const CellAddress a : {CellAddress{2, 1, 1}, CellAddress{2, 1, 2}, CellAddress{2, 0, 2},
                                    CellAddress{3, 0, 2}})
            layLines(a);
        SETLADXOVER(2, 1, 1);
        crossoverOptions()[kCrossoverStyleEntry0 + 1] = static_cast<uint8_t>(style);
        prepareMaps();
        SETMAPDLL(0);
        const MapPoint junction{16, 11};
        EXPECT_EQ(byteAt(junction), style >= 2 ? kCrossoverPoint : kConductor) << "style " << style;
    }

    // Three lines only: no crossover point, and the clean-up drops the mark.
    makeDiagram(3, 3);
    for (const CellAddress a : {CellAddress{2, 1, 1}, CellAddress{2, 1, 2}, CellAddress{2, 0, 2}}) layLines(a);
    placeSymbol({3, 1, 3}, -1);
    SETLADXOVER(2, 1, 1);
    crossoverOptions()[kCrossoverStyleEntry0 + 1] = 2;
    updateRungUsage(0, 0);
    RESETINVALIDXOVERS();
    EXPECT_EQ(GETLADXOVER(2, 1), 0);

    // A full crossing keeps its mark.
    layLines({3, 0, 2});
    SETLADXOVER(2, 1, 2);
    RESETINVALIDXOVERS();
    EXPECT_EQ(GETLADXOVER(2, 1), 2);
}

TEST_F(CircuitCompile, TestPointOrders)
{
    struct Case {
        int32_t rotated;
        int32_t plane;
        TestPointOrder order;
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3, 4, 5, 6}}, {2, 1, {1, 2, 3, 4, 5, 6}}, {1, 0, {4, 3, 2, 1, 6, 5}},
        {1, 1, {4, 3, 2, 1, 6, 5}}, {5, 1, {4, 3, 2, 1, 6, 5}}, {4, 0, {3, 4, 1, 2, 6, 5}},
        {4, 1, {2, 1, 4, 3, 5, 6}}, {12, 1, {2, 1, 4, 3, 5, 6}}, {8, 1, {3, 4, 1, 2, 6, 5}},
        {8, 0, {2, 1, 4, 3, 5, 6}},
    };
    defineSymbol(kSymbol, 10, 24);
    for (const Case& c : cases) {
        const CellAddress at{2, c.plane, 2};
        cell(at).fill(0);
        placeSymbol(at, kSymbol);
        setField(at, cellfield::kRotated, c.rotated);
        updateRungUsage(0, 0);
        SETALLTESTPOINTPTRS();
        EXPECT_EQ(testPointOrder(at), c.order) << "rotated " << c.rotated << " plane " << c.plane;
        cell(at).fill(0);
    }

    // Only symbol cells get an order; the table follows the used area.
    placeSymbol({1, 1, 1}, -1);
    placeSymbol({1, 1, 2}, kSymbol);
    updateRungUsage(0, 0);
    SETALLTESTPOINTPTRS();
    EXPECT_EQ(testPointOrder({1, 1, 1}), TestPointOrder{});
    EXPECT_EQ(testPointOrder({1, 1, 2}), (TestPointOrder{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(testPointOrder({1, 1, 3}), TestPointOrder{});
    // Turned after the compile, one cell is recomputed on its own.
    setField({1, 1, 2}, cellfield::kRotated, 1);
    SETTESTPOINTPTRS(1, 1, 2);
    EXPECT_EQ(testPointOrder({1, 1, 2}), (TestPointOrder{4, 3, 2, 1, 6, 5}));
    SETTESTPOINTPTRS(40, 1, 2); // outside: ignored
}

TEST_F(CircuitCompile, CircuitRunListsInWalkOrder)
{
    // Loads: class type 3 first, then class 5, each in diagram order (rung,
    // plane 0 before 1, column).
    defineSymbol(8, 3, 4);   // horn
    defineSymbol(9, 4, 5);   // indicator light
    defineSymbol(10, 9, 22); // one-shot, dry-contact trigger
    defineSymbol(11, 9, 63); // one-shot, power trigger
    defineSymbol(12, 10, 24);
    placeSymbol({1, 1, 1}, 9);
    placeSymbol({1, 1, 3}, 8);
    placeSymbol({2, 0, 2}, 9);
    placeSymbol({2, 1, 1}, 8);
    placeSymbol({3, 1, 1}, 11);
    placeSymbol({3, 1, 2}, 10);
    placeSymbol({3, 1, 3}, 12);
    setClassMapValue(63, 8);
    updateRungUsage(0, 0);
    BUILDALLCIRCUITRUNARRAYS();

    const auto positions = [](int32_t list) {
        std::vector<std::array<int32_t, 4>> entries;
        const EngineArray<CircuitRunRecord>& l = *circuitRunList(list);
        for (int32_t i = 1; i <= l.upper(); ++i) {
            const CircuitRunRecord& e = *l.at(i);
            entries.push_back({e.rung, e.plane, e.column, e.symbolClass});
        }
        return entries;
    };
    using Entries = std::vector<std::array<int32_t, 4>>;
    EXPECT_EQ(positions(kLoadList), (Entries{{1, 1, 3, 4}, {2, 1, 1, 4}, {1, 1, 1, 5}, {2, 0, 2, 5}}));
    EXPECT_EQ(positions(kFourWireOneShotRelayList), (Entries{{3, 1, 2, 22}, {3, 1, 1, 63}}));
    // No relays of class 7: an empty list, and no entry at any cell.
    EXPECT_EQ(circuitRunList(kTwoWireStandardRelayList)->upper(), 0);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(kTwoWireStandardRelayList, 1, 1, 1), 0);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(kLoadList, 2, 0, 2), 4);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(kLoadList, 2, 1, 2), 0);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(19, 1, 1, 3), 0);
    // The builder leaves the tester fields 0.
    const CircuitRunRecord& first = *circuitRunList(kLoadList)->at(1);
    EXPECT_EQ(first.delayStart, 0.0f);
    EXPECT_EQ(first.state1, 0);

    // One list rebuilt from two keys: the second continues after the first;
    // -1 matches nothing, even a cell whose symbol has no entry.
    placeSymbol({1, 0, 1}, 30);
    updateRungUsage(0, 0);
    BUILDCIRCUITRUNARRAY(kMeterList, -1, 24, 1);
    BUILDCIRCUITRUNARRAY(kMeterList, 3, -1, 0);
    EXPECT_EQ(positions(kMeterList), (Entries{{3, 1, 3, 24}, {1, 1, 3, 4}, {2, 1, 1, 4}}));
    BUILDCIRCUITRUNARRAY(kMeterList, 4, -1, 1);
    EXPECT_EQ(GETCIRCUITRUNARRAYINDEXBYLADDERPOSITION(kMeterList, 2, 0, 2), 2);

    RESETALLCIRCUITRUNARRAYS();
    for (int32_t list = 1; list <= kCircuitRunListCount; ++list) EXPECT_EQ(circuitRunList(list)->upper(), 0);
}

TEST_F(CircuitCompile, FramesAndDefectsRestoredAfterTheRun)
{
    defineSymbol(kSymbol, 10, 24);
    const CellAddress contact{1, 1, 1}, part{1, 1, 2}, vertical{2, 0, 2};
    placeSymbol(contact, kSymbol);
    placeSymbol(part, -4);
    placeSymbol(vertical, -1);
    setField(contact, cellfield::kDefective, 0x21);
    setField(vertical, cellfield::kFrame, 3);
    updateRungUsage(0, 0);
    SETLADINDEXRESETVALUES();

    setField(contact, cellfield::kFrame, 1);
    setField(contact, cellfield::kDefective, 0);
    setField(part, cellfield::kFrame, 2);
    setField(vertical, cellfield::kFrame, 0);
    RESETLADINDEXRESETVALUES();
    EXPECT_EQ(field(contact, cellfield::kFrame), 0);
    EXPECT_EQ(field(contact, cellfield::kDefective), 0x21);
    EXPECT_EQ(field(vertical, cellfield::kFrame), 3);
    EXPECT_EQ(field(part, cellfield::kFrame), 2); // multi-cell parts keep what the run made

    // The save is gone: a second restore writes nothing.
    setField(contact, cellfield::kFrame, 1);
    RESETLADINDEXRESETVALUES();
    EXPECT_EQ(field(contact, cellfield::kFrame), 1);
}

TEST_F(CircuitCompile, LoadStatesAndMotorStatus)
{
    defineSymbol(8, 3, 4);
    defineSymbol(9, 10, 24);
    const CellAddress horn{2, 1, 1}, contact{2, 1, 2};
    for (const CellAddress a : {horn, contact}) {
        setField(a, cellfield::kFrame, 1);
        setField(a, cellfield::kRunState, 9);
    }
    placeSymbol(horn, 8);
    placeSymbol(contact, 9);
    RESETLOADSTATUSTOOFF(3, 3);
    EXPECT_EQ(field(horn, cellfield::kFrame), 0);
    EXPECT_EQ(field(horn, cellfield::kRunState), 0);
    EXPECT_EQ(field(contact, cellfield::kFrame), 1);
    EXPECT_EQ(field(contact, cellfield::kRunState), 9);
    RESETLOADSTATUSTOOFF(100, 100); // beyond the table: the cells that exist

    int32_t expected = 0;
    SETMOTORSTATUSBITS(expected, 1);
    SETMOTORSTATUSBITSPROCEDURE(horn.rung, horn.plane, horn.column, 1);
    EXPECT_EQ(field(horn, cellfield::kRunState), expected);
    SETMOTORSTATUSBITSPROCEDURE(99, 1, 1, 1); // outside: ignored
}
