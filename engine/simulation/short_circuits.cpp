// Short circuits: the shorted power-point set, the protective devices that
// open to clear a short, and the highlight of the shorted paths.

#include "engine/simulation/short_circuits.h"

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/sound_channels.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/operator_actions.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/rung_usage.h"
#include "engine/simulation/simulation_pass.h"
#include "platform/rw16se/rw16se.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace rw16 {
namespace {

// Sets past the fifteenth carry no source bits.
constexpr int32_t kSourceSets = kHighestSourceBit / kPointsPerPowerSet;
constexpr int32_t kClosedFrame = 0;
constexpr int32_t kOpenFrame = 1;
constexpr int32_t kBreakerTripSound = 2;
constexpr int32_t kBreakerTrippedEvent = 39;
constexpr int32_t kFuseBlownEvent = 45;
// Records are numbered from 1, so no power point owns bit 0 and it can hold a copy of another bit.
constexpr int32_t kShortScratchBit = 0;

// The shift is done unsigned, so a mask with its top bit set brings in no sign bits. The caller
// keeps the bit within 0..63.
bool holdsBit(int64_t mask, int32_t bit) { return (static_cast<uint64_t>(mask) >> bit) & 1U; }

// The division drops an incomplete last set: with four points to a set, 10 records make 2 sets.
int32_t setsWithSourceBits() { return std::min(std::max(powerPoints().upper(), 0) / kPointsPerPowerSet, kSourceSets); }
// The result is both the record index and the bit number of that wire in a flow mask: set 2, wire
// 3 gives 7. Wire 0 gives the base just before the set's first record.
int32_t recordOf(int32_t set, int32_t wire) { return kPointsPerPowerSet * (set - 1) + wire; }

// The map point of a used power-point record.
std::optional<MapPoint> recordPoint(int32_t record)
{
    const rw::POWERPOINT* p = powerPoints().at(record);
    if (!p || p->Active == 0) return std::nullopt;
    return MapPoint{p->MapY, p->MapX};
}

int64_t maskAtRecord(int32_t record)
{
    // An unused record reads as an empty mask, so its terminal never counts as shorted.
    const std::optional<MapPoint> p = recordPoint(record);
    return p ? flowMapTest().valueAt(*p) : 0;
}

int32_t pointCountOfSet(int32_t set)
{
    // The count is taken from the record of wire 1; without that record it is 0, and isSetShorted
    // then tests only wires 1 and 2.
    const rw::POWERPOINT* first = powerPoints().at(recordOf(set, 1));
    return first ? first->PointCount : 0;
}

bool isSetShorted(int32_t set)
{
    const int32_t b = recordOf(set, 0);
    const int32_t points = pointCountOfSet(set);
    const int64_t m1 = maskAtRecord(b + 1);
    const int64_t m2 = maskAtRecord(b + 2);
    const int64_t m3 = maskAtRecord(b + 3);
    // Each pair is tested in one direction, at the terminal of the lower wire for the bit of the
    // higher one. For set 2 the base is 4, so the mask at record 5 is tested for bit 6. Wires 3
    // and 4 take part only when the point count includes them.
    if (holdsBit(m1, b + 2)) return true;
    if (points > 2 && (holdsBit(m1, b + 3) || holdsBit(m2, b + 3))) return true;
    return points > 3 && (holdsBit(m1, b + 4) || holdsBit(m2, b + 4) || holdsBit(m3, b + 4));
}

int64_t maskAtCode(int32_t code, CellAddress cell)
{
    const std::optional<MapPoint> p = mapPointOfCode(code, cell);
    return p ? flowMapTest().valueAt(*p) : 0;
}

void setCentreByte(const ProtectiveDeviceEntry& device, uint8_t value)
{
    // Changes the conductor byte alone and leaves the cell's frame as it is, which lets
    // countShortedWirePairs try a device open without operating it.
    setFlowByte({device.mapRow, device.mapColumn}, value);
}

void reflow()
{
    // Both resets come before the flood, so that bits from the previous state of the device do not
    // stay in the map.
    RESETFLOWMAPTESTARRAY();
    RESETFLOWMAPTESTMODIFIEDARRAY();
    flowAllPowerPoints(0);
}

// Wires 1..4 of the set in the mask, in bits 0..3.
uint32_t wiresOfSet(int64_t mask, int32_t set)
{
    // For set 2 the mask is shifted right by 5, which puts wire 1 in bit 0 and wire 4 in bit 3.
    return static_cast<uint32_t>((static_cast<uint64_t>(mask) >> recordOf(set, 1)) & 0x0FU);
}

// Wire w (1..3) on one side and a higher wire on the other.
int32_t separatedPairs(uint32_t left, uint32_t right)
{
    int32_t pairs = 0;
    for (int32_t w = 1; w <= 3; ++w) {
        const uint32_t wire = 1U << (w - 1);
        // The bits above wire w: for w = 2, wire is 0010 and higher is 1100.
        const uint32_t higher = 0x0FU & ~((wire << 1) - 1);
        // Each lower wire adds at most one pair, however many higher wires face it. Left 0001 and
        // right 0110 give 1: wire 1 faces wires 2 and 3, while wire 2 has no higher wire on the
        // left.
        if (((left & wire) && (right & higher)) || ((right & wire) && (left & higher))) ++pairs;
    }
    return pairs;
}

bool setIsUsed(int32_t set)
{
    const rw::POWERPOINT* first = powerPoints().at(recordOf(set, 1));
    return first && first->Active == 1;
}

float ratingOfSymbol(int32_t symbol)
{
    const rw::LadSymbolPacked* entry = symbolTable().at(symbol);
    // A symbol without a table entry gets rating 0, which sorts ahead of any positive rating.
    return entry ? rw::le::loadF32(entry->data() + rw::LadSymbolOffset::AmperageRating) : 0.0f;
}

// Ratings that are no number sort last, so the order stays strict.
float ratingKey(float rating) { return std::isnan(rating) ? std::numeric_limits<float>::infinity() : rating; }

int32_t cellField(CellAddress at, CellField field)
{
    const PackedCell* cell = ladderCell(at);
    // The 0 for a missing cell reads to the callers as no group, no sound channel or the closed
    // frame, depending on the field.
    return cell ? cellValue(*cell, field) : 0;
}

void logDeviceEvent(CellAddress at, int32_t event)
{
    ADDLINETOSIMULATIONLOG(cellField(at, cellfield::kDescriptionText), event, 0, 1, -1.0f);
}

void openSingleDevice(ProtectiveDeviceEntry& device)
{
    // Takes the device out of the running, so each round of ISCIRCUITSHORTED has fewer candidates
    // and the loop ends.
    device.candidate = false;
    if (PackedCell* cell = ladderCell(device.cell)) setCellValue(*cell, cellfield::kFrame, kOpenFrame);
    // The frame is what the cell shows, the centre byte is what the flood meets; both must change
    // for the device to be open in the next flow.
    setCentreByte(device, kNoConductor);
    updateSymbolByLocation(device.cell);
    // A fuse logs its own event and makes no sound, so it leaves before the breaker's sound is
    // looked up.
    if (device.symbolClass == kFuseClass) {
        logDeviceEvent(device.cell, kFuseBlownEvent);
        return;
    }
    const int32_t channel = cellField(device.cell, cellfield::kSoundEffectIndex);
    if (soundEffectsInfo().SoundsOn != 0 && channel != 0)
        STARTSOUND(soundChannelSet(kDiagramChannelSet), channel, kBreakerTripSound, 0);
    logDeviceEvent(device.cell, kBreakerTrippedEvent);
}

// The device at the head of the sorted list opens, alone or with its group.
void openFirstDevice(std::vector<ProtectiveDeviceEntry>& devices)
{
    // Needs a non-empty list with a candidate in front, which the caller ensures by counting the
    // candidates and then sorting.
    ProtectiveDeviceEntry& first = devices.front();
    const int32_t group = cellField(first.cell, cellfield::kDeviceGroup);
    if (group == 0) {
        openSingleDevice(first);
        return;
    }
    // The whole group leaves the running at once, the first device included, because the trip that
    // follows acts on every member.
    for (ProtectiveDeviceEntry& d : devices)
        if (cellField(d.cell, cellfield::kDeviceGroup) == group) d.candidate = false;
    breakerGroupTrip()(first.cell);
}

// A device opened meanwhile (by a pass of the loop) is out of the running.
bool stillClosed(const ProtectiveDeviceEntry& device)
{
    // Reads the cell itself, since the list entry does not record later changes of the frame.
    return cellField(device.cell, cellfield::kFrame) == kClosedFrame;
}

void repaintAfterOpening()
{
    repaintMajorFlowAreas();
    PassSteps& steps = passSteps();
    steps.refreshProbes();
    steps.refreshJumpers();
    steps.refreshDrawingObjects();
    steps.refreshAllScreens();
}

} // namespace

std::vector<ProtectiveDeviceEntry> listProtectiveDevices()
{
    std::vector<ProtectiveDeviceEntry> devices;
    forEachUsedCell([&](CellAddress at, PackedCell& cell) {
        const int32_t symbol = cellValue(cell, cellfield::kSymbolCode);
        // Cells with only a line code have no symbol, so the code is tested before the class
        // lookup.
        if (symbol < 1 || symbolClassTypeOf(symbol) != kProtectiveDeviceClassType) return;
        if (cellValue(cell, cellfield::kFrame) != kClosedFrame) return;
        const std::optional<MapPoint> centre = mapPointOfCode(kSymbolCentre, at);
        // Without a centre on the map the device could not be tried open, so it is left out.
        if (!centre) return;
        ProtectiveDeviceEntry d;
        d.cell = at;
        d.rating = ratingOfSymbol(symbol);
        d.symbolClass = symbolClassOf(symbol);
        // A copy of the flow as it stands now; it is not refreshed when the map is computed again.
        d.mask = flowMapTest().valueAt(*centre);
        d.mapRow = centre->row;
        d.mapColumn = centre->column;
        devices.push_back(d);
    });
    return devices;
}

int32_t countShortedWirePairs(const ProtectiveDeviceEntry& device)
{
    // The flow with the device closed, then with it open; both are the same
    // for every set, so each is computed once.
    reflow();
    const int64_t centre = flowMapTest().valueAt({device.mapRow, device.mapColumn});
    std::array<bool, kSourceSets + 1> meets{};
    bool anyMeets = false;
    for (int32_t s = 1; s <= setsWithSourceBits(); ++s) {
        // Two wires of one set must meet at the closed device's centre, otherwise it carries no
        // short of that set. Slot 0 of the array stays unused because sets count from 1.
        meets[static_cast<size_t>(s)] = setIsUsed(s) && std::popcount(wiresOfSet(centre, s)) >= 2;
        anyMeets = anyMeets || meets[static_cast<size_t>(s)];
    }
    if (!anyMeets) return 0;
    // Trial opening: with the centre blocked, the bits that still reach each end show what the
    // device was joining. With wire 1 left and wire 2 right it separates one pair; with both wires
    // left and nothing right it lies beyond the short and counts 0.
    setCentreByte(device, kNoConductor);
    reflow();
    const int64_t left = maskAtCode(kStartLinePoint, device.cell);
    const int64_t right = maskAtCode(kEndLinePoint, device.cell);
    // Only the byte goes back. The map still shows the flow with this device open, so a caller
    // that needs the real flow must run it again.
    setCentreByte(device, kConductor);
    int32_t pairs = 0;
    for (int32_t s = 1; s <= setsWithSourceBits(); ++s)
        if (meets[static_cast<size_t>(s)]) pairs += separatedPairs(wiresOfSet(left, s), wiresOfSet(right, s));
    return pairs;
}

int32_t countCandidateDevices(const std::vector<ProtectiveDeviceEntry>& devices)
{
    return static_cast<int32_t>(std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d.candidate; }));
}

void sortProtectiveDevices(std::vector<ProtectiveDeviceEntry>& devices)
{
    const auto candidatesEnd =
        std::stable_partition(devices.begin(), devices.end(), [](const auto& d) { return d.candidate; });
    // Only the candidates are sorted, so a dropped device with a low rating cannot reach the
    // front. Ratings of 15 come before 20, and of two devices rated 15 the one separating 3 pairs
    // comes before the one separating 1.
    std::stable_sort(devices.begin(), candidatesEnd, [](const auto& a, const auto& b) {
        const float ra = ratingKey(a.rating);
        const float rb = ratingKey(b.rating);
        if (ra != rb) return ra < rb;
        return a.shortedPairs > b.shortedPairs;
    });
}

namespace {
// The operator's group action with the trip flag; tripping writes no short flag.
void tripBreakerGroup(CellAddress member)
{
    int32_t unusedShortFlag = 0;
    // The short flag is required by the call but dropped here, because ISCIRCUITSHORTED checks the
    // flow itself after each opening.
    breakerGroupPressed(member, true, unusedShortFlag);
}
} // namespace

std::function<void(CellAddress)>& breakerGroupTrip()
{
    static std::function<void(CellAddress)> trip = &tripBreakerGroup;
    return trip;
}

void resetBreakerGroupTrip() { breakerGroupTrip() = &tripBreakerGroup; }

} // namespace rw16

using namespace rw16;

int32_t GETCIRCUITSHORTEDVALUE()
{
    // Answers the lowest shorted set from the map as it stands; nothing is flowed again here, so
    // the map must be current.
    for (int32_t s = 1; s <= setsWithSourceBits(); ++s)
        if (isSetShorted(s)) return s;
    return 0;
}

int32_t ISCIRCUITSHORTED()
{
    if (GETCIRCUITSHORTEDVALUE() == 0) return 0;
    std::vector<ProtectiveDeviceEntry> devices = listProtectiveDevices();
    // Bits 1 up to the highest source bit. If the highest were 3, this would be 15 without bit 0,
    // that is 14.
    constexpr int64_t kSourceBitMask = static_cast<int64_t>(((uint64_t{1} << (kHighestSourceBit + 1)) - 1) & ~uint64_t{1});
    const bool anyCarries =
        std::any_of(devices.begin(), devices.end(), [&](const auto& d) { return (d.mask & kSourceBitMask) != 0; });
    // No listed device carries any source, so opening one could not clear the short. The map has
    // not been touched yet and needs no new flow.
    if (!anyCarries) return GETCIRCUITSHORTEDVALUE();

    bool opened = false;
    for (;;) {
        for (ProtectiveDeviceEntry& d : devices) {
            if (!d.candidate) continue;
            // The frame check comes first because countShortedWirePairs ends by making the centre
            // a conductor, which would close an already open device again in the flow.
            d.shortedPairs = stillClosed(d) ? countShortedWirePairs(d) : 0;
            // A device that separates nothing is dropped for good and is not tried again in later
            // rounds.
            if (d.shortedPairs == 0) d.candidate = false;
        }
        if (countCandidateDevices(devices) == 0) break;
        sortProtectiveDevices(devices);
        openFirstDevice(devices);
        opened = true;
        // The map still holds the last trial, so the flow is computed with the chosen device open
        // before the pass and the next short check read it.
        flowAllPowerPoints(0);
        TESTALL();
        if (GETCIRCUITSHORTEDVALUE() == 0) break;
    }
    if (opened)
        repaintAfterOpening();
    else
        flowAllPowerPoints(0);
    return GETCIRCUITSHORTEDVALUE();
}

int32_t ISPOWERPOINTSHORTED(int32_t set, int32_t terminal)
{
    if (set < 1 || set > kSourceSets || terminal < 1 || terminal > kPointsPerPowerSet) return 0;
    const int64_t mask = maskAtRecord(recordOf(set, terminal));
    // The terminal's own bit is skipped, since it is expected there. The answer is the record of
    // the first foreign wire found: terminal 1 of set 2 holding bit 7 gives 7.
    for (int32_t w = 1; w <= kPointsPerPowerSet; ++w)
        if (w != terminal && holdsBit(mask, recordOf(set, w))) return recordOf(set, w);
    return 0;
}

int32_t ISPOWERPOINTSETSHORTED(int32_t record, int32_t bit)
{
    // A shift by 64 or more, or by a negative count, is undefined, so such bits answer 0.
    if (bit < 0 || bit > 63) return 0;
    return holdsBit(maskAtRecord(record), bit) ? 1 : 0;
}

int32_t ISPOWERPOINTGROUPSHORTED(int32_t set)
{
    if (set < 1 || set > kSourceSets) return 0;
    const int32_t b = recordOf(set, 0);
    const int64_t m1 = maskAtRecord(b + 1);
    const int64_t m2 = maskAtRecord(b + 2);
    const int64_t m3 = maskAtRecord(b + 3);
    // Tests all six pairs whatever the set's point count, unlike isSetShorted.
    const bool shorted = holdsBit(m1, b + 2) || holdsBit(m1, b + 3) || holdsBit(m1, b + 4) || holdsBit(m2, b + 3) ||
                         holdsBit(m2, b + 4) || holdsBit(m3, b + 4);
    return shorted ? 1 : 0;
}

namespace {

// The record number also serves as the source bit that is flooded and pruned; the set is kept for
// counting its terminals.
struct ShortedTerminal {
    int32_t record;
    int32_t set;
};

int32_t terminalsHoldingBit(int32_t set, int32_t bit)
{
    int32_t count = 0;
    // The terminal where the bit starts is counted too if it holds it.
    for (int32_t w = 1; w <= kPointsPerPowerSet; ++w)
        if (recordPoint(recordOf(set, w)) && holdsBit(maskAtRecord(recordOf(set, w)), bit)) ++count;
    return count;
}

// Takes the bit away from each branch off the junction that no shorted
// terminal needs: a branch whose removal leaves fewer terminals of the set
// holding the bit gets it back.
void pruneAtJunction(MapPoint junction, const ShortedTerminal& t, int32_t shortedOfSet, bool withLeft)
{
    if (!flowMapTest().contains(junction)) return;
    const int64_t remembered = flowMapTest().valueAt(junction);
    const std::array<MapPoint, 4> neighbours{MapPoint{junction.row - 1, junction.column},
                                             MapPoint{junction.row, junction.column + 1},
                                             MapPoint{junction.row + 1, junction.column},
                                             MapPoint{junction.row, junction.column - 1}};
    // The left neighbour stands last in the array so that it can be left out at column 0.
    const size_t count = withLeft ? 4 : 3;
    for (size_t n = 0; n < count; ++n) {
        // With the junction empty the branches are no longer joined through it, so each neighbour
        // can be tried on its own.
        setFlowMask(junction, 0);
        if (!holdsBit(flowMapTest().valueAt(neighbours[n]), t.record)) continue;
        // The copy is taken before the removal, since it is the only way back. With 2 shorted
        // terminals, removing a dead end still leaves 2 and stands, while cutting the path between
        // them leaves 1 and is undone.
        COPYFLOWMAPTESTID(t.record, kShortScratchBit);
        resetSourceBit(t.record, neighbours[n]);
        if (terminalsHoldingBit(t.set, t.record) < shortedOfSet) COPYFLOWMAPTESTID(kShortScratchBit, t.record);
    }
    // The junction gets its whole mask back, whichever branches were pruned.
    setFlowMask(junction, remembered);
}

} // namespace

void HIGHLIGHTSHORTEDAREA()
{
    std::vector<ShortedTerminal> shorted;
    std::array<int32_t, kSourceSets + 1> shortedPerSet{};
    // The shorted terminals must be gathered before the reset below, because ISPOWERPOINTSHORTED
    // reads the map that it clears.
    for (int32_t s = 1; s <= setsWithSourceBits(); ++s)
        for (int32_t w = 1; w <= kPointsPerPowerSet; ++w)
            if (recordPoint(recordOf(s, w)) && ISPOWERPOINTSHORTED(s, w) != 0) {
                shorted.push_back({recordOf(s, w), s});
                ++shortedPerSet[static_cast<size_t>(s)];
            }

    RESETFLOWMAPTESTARRAY();
    // Only terminals with a map point were listed, so the optional can be dereferenced here.
    for (const ShortedTerminal& t : shorted) floodSourceBit(t.record, *recordPoint(t.record));
    flowAllCommonPoints();
    FLOWMAPALLJUMPERS();

    // Junctions on the line of every rung, at the vertical line of every
    // column (the bottom rung's included: a dead end there is pruned too).
    const int32_t bottomRung = rungUsageWord(0, rungusage::kBottomRung);
    const int32_t rightColumn = rungUsageWord(0, rungusage::kRightmostColumn);
    // Each terminal prunes its own bit over the whole diagram. For an empty diagram the bottom
    // rung and rightmost column are -1, so the loops do not run.
    for (const ShortedTerminal& t : shorted)
        for (int32_t r = 1; r <= bottomRung; ++r)
            for (int32_t c = 0; c < rightColumn; ++c)
                if (const std::optional<MapPoint> j = mapPointOfCode(kEndJunction, {r, kHorizontalPlane, c}))
                    pruneAtJunction(*j, t, shortedPerSet[static_cast<size_t>(t.set)], c > 0);
}
