// Short circuits: the shorted set, protective devices opening lowest rating
// first, fuses and breakers logged and sounded, breaker groups, shorts no
// device carries, and the highlight of the shorted paths.

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/short_circuits.h"
#include "run_fixture.h"

#include <cmath>
#include <vector>

namespace rw16::testing {
namespace {

constexpr int32_t kBreakerClass = 69;

class ShortCircuits : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        savedDescriptions_ = descriptionTexts();
        descriptionTexts().dim(0, 8);
        makeDiagram(2, 4);
        sizePowerSets(2);
        setPowerType(1, kSinglePhaseTwoWire);
        powerPoint(1).PointCount = 2;
    }
    void TearDown() override
    {
        resetBreakerGroupTrip();
        descriptionTexts() = savedDescriptions_;
        RunFixture::TearDown();
    }

    // A fuse or breaker of the rating at the horizontal cell, named by its
    // description text `name` (pointer `n`).
    static void placeDevice(CellAddress at, int32_t symbol, int32_t symbolClass, float rating, int32_t n,
                            const char* name)
    {
        defineSymbol(symbol, kProtectiveDeviceClassType, symbolClass);
        rw::le::storeF32(symbolTable().at(symbol)->data() + rw::LadSymbolOffset::AmperageRating, rating);
        placeSymbol(at, symbol);
        setField(at, cellfield::kDescriptionText, n);
        setTextAt(descriptionTexts(), n, name);
    }
    // Rung usage and maps over the whole 2 x 4 diagram.
    static void prepareDiagram()
    {
        placeSymbol({2, 1, 4}, -1);
        prepareMaps();
    }
    static MapPoint centreOf(CellAddress at) { return *mapPointOfCode(kSymbolCentre, at); }
    static int32_t frame(CellAddress at) { return field(at, cellfield::kFrame); }
    bool logHas(const std::string& text) const
    {
        for (const std::string& line : logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TextArray savedDescriptions_;
};

const CellAddress kFirst{1, 1, 2}, kSecond{1, 1, 3}, kLower{2, 1, 2};

} // namespace

TEST_F(ShortCircuits, ShortedSetIsTheFirstWhoseWiresMeet)
{
    prepareDiagram();
    sizePowerSets(3);
    setPowerType(2, kSinglePhaseTwoWire);
    setPowerType(3, kThreePhaseFourWire);
    powerPoint(5).PointCount = 2;
    powerPoint(9).PointCount = 4;
    const MapPoint points[] = {{8, 2}, {8, 4}, {8, 6}, {8, 8}};
    for (int32_t record : {1, 2, 5, 6, 9, 10, 11, 12}) placeTerminalAt(record, points[(record - 1) % 4]);
    // One source bit at one terminal.
    struct Case {
        int32_t record;
        int32_t bit;
        int32_t shortedSet;   // GETCIRCUITSHORTEDVALUE
        int32_t pointShorted; // ISPOWERPOINTSHORTED of the terminal
        int32_t groupShorted; // ISPOWERPOINTGROUPSHORTED of its set
    };
    const Case cases[] = {
        {1, 2, 1, 2, 1},    // wire 2 of set 1 at wire 1
        {2, 5, 0, 0, 0},    // set 2's wire at set 1's terminal: two sets never short
        {6, 5, 0, 5, 0},    // set 2's wire 1 at its wire 2: read from wire 1's side only
        {11, 12, 3, 12, 1}, // set 3 (four points): wire 4 at wire 3
        {10, 11, 3, 11, 1},
        {12, 9, 0, 9, 0},   // wire 1 at wire 4: read from the lower wire's side
    };
    for (const Case& c : cases) {
        RESETFLOWMAPTESTARRAY();
        setFlowMask(points[(c.record - 1) % 4], int64_t{1} << c.bit);
        const int32_t set = (c.record - 1) / 4 + 1;
        const int32_t terminal = (c.record - 1) % 4 + 1;
        EXPECT_EQ(GETCIRCUITSHORTEDVALUE(), c.shortedSet) << c.record << " " << c.bit;
        EXPECT_EQ(ISPOWERPOINTSHORTED(set, terminal), c.pointShorted) << c.record << " " << c.bit;
        EXPECT_EQ(ISPOWERPOINTGROUPSHORTED(set), c.groupShorted) << c.record << " " << c.bit;
        EXPECT_EQ(ISPOWERPOINTSETSHORTED(c.record, c.bit), 1);
        EXPECT_EQ(ISPOWERPOINTSETSHORTED(c.record, c.bit + 1), 0);
    }
    EXPECT_EQ(ISPOWERPOINTSHORTED(16, 1), 0); // past the source sets
    EXPECT_EQ(ISPOWERPOINTSETSHORTED(1, 64), 0);
}

namespace {

// Set 1's wires at both ends of rung 1's line: every closed device on the
// line carries the short.
class ShortedRung : public ShortCircuits {
protected:
    // After prepareDiagram; lays the line again, closing what had opened.
    static void shortRungOne()
    {
        layMapLine({8, 2}, {8, 34});
        placeTerminalAt(1, {8, 2});
        placeTerminalAt(2, {8, 34});
        FLOWMAPPOWERPOINTS(0);
    }
};

} // namespace

TEST_F(ShortedRung, LowestRatingOpensFirstAndOnlyAsFarAsNeeded)
{
    placeDevice(kFirst, 8, kBreakerClass, 20.0f, 1, "CB20");
    placeDevice(kSecond, 9, kBreakerClass, 15.0f, 2, "CB15");
    prepareDiagram();
    shortRungOne();
    EXPECT_EQ(GETCIRCUITSHORTEDVALUE(), 1);
    EXPECT_EQ(ISCIRCUITSHORTED(), 0);
    EXPECT_EQ(frame(kSecond), 1);
    EXPECT_EQ(byteAt(centreOf(kSecond)), kNoConductor);
    EXPECT_EQ(frame(kFirst), 0); // the short was gone once the 15 A breaker opened
    EXPECT_EQ(byteAt(centreOf(kFirst)), kConductor);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(newestLine().rfind("CB15, Breaker Tripped", 0), 0u) << newestLine();
    // The flow is recomputed with the breaker open.
    EXPECT_FALSE(hasBit(centreOf(kFirst), 2));
}

TEST_F(ShortedRung, ParallelPathsOpenOneDeviceAfterTheOther)
{
    // Rung 2 joins rung 1 at columns 3 and 27: the short has two paths.
    placeDevice(kLower, 8, kBreakerClass, 20.0f, 1, "CB20");
    placeDevice(kFirst, 9, kBreakerClass, 15.0f, 2, "CB15");
    prepareDiagram();
    layMapLine({8, 3}, {16, 3});
    layMapLine({8, 27}, {16, 27});
    layMapLine({16, 3}, {16, 27});
    shortRungOne();
    EXPECT_EQ(ISCIRCUITSHORTED(), 0);
    EXPECT_EQ(frame(kFirst), 1);
    EXPECT_EQ(frame(kLower), 1);
    const std::vector<std::string> lines = logLines(); // newest first
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("CB15, Breaker Tripped", 0), 0u);
    EXPECT_EQ(lines[0].rfind("CB20, Breaker Tripped", 0), 0u);
}

TEST_F(ShortedRung, FusesBlowSilentlyAndBreakersTripWithTheirSound)
{
    struct Case {
        int32_t symbolClass;
        int32_t soundsOn;
        const char* line;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {kFuseClass, -1, "F1, Fuse Blown", {}},
        {kBreakerClass, -1, "F1, Breaker Tripped", {"play 3 2 @0"}},
        {kBreakerClass, 0, "F1, Breaker Tripped", {}},
    };
    loadChannel(3);
    for (const Case& c : cases) {
        setField(kFirst, cellfield::kFrame, 0);
        placeDevice(kFirst, 8, c.symbolClass, 10.0f, 1, "F1");
        setField(kFirst, cellfield::kSoundEffectIndex, 3);
        soundEffectsInfo().SoundsOn = c.soundsOn;
        prepareDiagram();
        shortRungOne();
        takeSounds();
        EXPECT_EQ(ISCIRCUITSHORTED(), 0);
        EXPECT_EQ(newestLine().rfind(c.line, 0), 0u) << newestLine();
        EXPECT_EQ(takeSounds(), c.sounds) << c.line;
    }
}

TEST_F(ShortedRung, BreakerGroupTripsAsAWhole)
{
    placeDevice(kFirst, 8, kBreakerClass, 15.0f, 1, "CB1");
    placeDevice(kSecond, 9, kBreakerClass, 20.0f, 2, "CB2");
    group(GroupKind::Breaker, {kFirst, kSecond});
    prepareDiagram();
    shortRungOne();
    EXPECT_EQ(ISCIRCUITSHORTED(), 0);
    for (const CellAddress at : {kFirst, kSecond}) {
        EXPECT_EQ(frame(at), 1);
        EXPECT_EQ(byteAt(centreOf(at)), kNoConductor);
    }
    // The group logs once for its first member; the other left the candidates.
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(newestLine().rfind("CB1, Breaker Group Tripped", 0), 0u) << newestLine();

    // A stand-in that opens nothing leaves the short for the main breaker,
    // and no member trips alone.
    std::vector<CellAddress> tripped;
    breakerGroupTrip() = [&](CellAddress member) { tripped.push_back(member); };
    for (const CellAddress at : {kFirst, kSecond}) setField(at, cellfield::kFrame, 0);
    shortRungOne();
    EXPECT_EQ(ISCIRCUITSHORTED(), 1);
    EXPECT_EQ(tripped, (std::vector<CellAddress>{kFirst}));
    EXPECT_EQ(frame(kSecond), 0);
}

TEST_F(ShortedRung, ShortNoDeviceCarriesIsReturned)
{
    // A fuse on a branch that only wire 1 feeds, and an open breaker on the
    // shorted line: neither can clear it.
    placeDevice(kLower, 8, kFuseClass, 5.0f, 1, "F1");
    placeDevice(kSecond, 9, kBreakerClass, 5.0f, 2, "CB1");
    setField(kSecond, cellfield::kFrame, 1);
    prepareDiagram();
    layMapLine({8, 3}, {16, 3});
    layMapLine({16, 3}, {16, 20});
    shortRungOne();
    EXPECT_EQ(ISCIRCUITSHORTED(), 1);
    EXPECT_EQ(frame(kLower), 0);
    EXPECT_EQ(byteAt(centreOf(kLower)), kConductor);
    EXPECT_TRUE(logLines().empty());
    // Nothing shorted: nothing happens.
    powerPoint(2).Active = 0;
    FLOWMAPPOWERPOINTS(0);
    EXPECT_EQ(ISCIRCUITSHORTED(), 0);
}

TEST(ProtectiveDeviceOrder, CandidatesByRisingRatingThenFallingPairs)
{
    const auto entry = [](int32_t column, bool candidate, float rating, int32_t pairs) {
        ProtectiveDeviceEntry e;
        e.cell = {1, 1, column};
        e.candidate = candidate;
        e.rating = rating;
        e.shortedPairs = pairs;
        return e;
    };
    std::vector<ProtectiveDeviceEntry> devices{entry(1, false, 1.0f, 3), entry(2, true, 20.0f, 1),
                                               entry(3, true, 15.0f, 1), entry(4, true, 15.0f, 2),
                                               entry(5, true, 15.0f, 2), entry(6, true, std::nanf(""), 9)};
    EXPECT_EQ(countCandidateDevices(devices), 5);
    sortProtectiveDevices(devices);
    std::vector<int32_t> order;
    for (const ProtectiveDeviceEntry& d : devices) order.push_back(d.cell.column);
    // Equal rating and pairs keep the loop's order; no rating sorts last.
    EXPECT_EQ(order, (std::vector<int32_t>{4, 5, 3, 2, 6, 1}));
}

TEST_F(ShortCircuits, HighlightKeepsOnlyThePathsBetweenShortedTerminals)
{
    // The short runs along the bottom rung; a branch rises from column 11 to
    // rung 1 and ends there. Set 2 feeds rung 1's far end without a short.
    sizePowerSets(2);
    setPowerType(2, kSinglePhaseTwoWire);
    powerPoint(5).PointCount = 2;
    prepareDiagram();
    layMapLine({16, 2}, {16, 34});
    layMapLine({8, 11}, {16, 11});
    layMapLine({8, 11}, {8, 20});
    layMapLine({8, 28}, {8, 34});
    placeTerminalAt(1, {16, 2});
    placeTerminalAt(2, {16, 34});
    placeTerminalAt(5, {8, 34});
    FLOWMAPPOWERPOINTS(0);
    ASSERT_TRUE(hasBit({8, 15}, 1));

    HIGHLIGHTSHORTEDAREA();
    for (const MapPoint p : {MapPoint{16, 2}, MapPoint{16, 11}, MapPoint{16, 20}, MapPoint{16, 34}}) {
        EXPECT_TRUE(hasBit(p, 1)) << p.row << "," << p.column;
        EXPECT_TRUE(hasBit(p, 2)) << p.row << "," << p.column;
    }
    for (const MapPoint p : {MapPoint{15, 11}, MapPoint{12, 11}, MapPoint{8, 11}, MapPoint{8, 20}, MapPoint{8, 30}})
        EXPECT_EQ(maskAt(p), 0) << p.row << "," << p.column;
}

} // namespace rw16::testing
