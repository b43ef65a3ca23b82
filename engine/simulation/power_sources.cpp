#include "engine/simulation/power_sources.h"

#include "engine/model/circuit_tables.h"
#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "shared/records/record_codec.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

namespace rw16 {
namespace {

constexpr int32_t kNeutralOfThreeWire = 2;
constexpr int32_t kNeutralOfFourWire = 4;
constexpr uint8_t kTransformerOutOfService = 0;
// The highest bit a walk can carry.

int32_t firstRecordOfSet(int32_t set) { return kPointsPerPowerSet * (set - 1) + 1; }

// The four wire bits (wires 1..4 in bits 0..3) of set s in the mask.
uint32_t setWires(int64_t mask, int32_t set)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(mask) >> firstRecordOfSet(set)) & 0x0F);
}

std::optional<MapPoint> recordMapPoint(const rw::POWERPOINT& record)
{
    if (record.Active == 0) return std::nullopt;
    return MapPoint{record.MapY, record.MapX};
}

// Floods the used records first..first+3 from their map positions, each with
// its own bit.
void floodPowerSet(int32_t firstRecord)
{
    for (int32_t n = firstRecord; n < firstRecord + kPointsPerPowerSet; ++n)
        if (const rw::POWERPOINT* record = powerPoints().at(n))
            if (const std::optional<MapPoint> p = recordMapPoint(*record)) floodSourceBit(n, *p);
}

void floodSourceSets(int32_t onlySet)
{
    const int32_t sets = powerPoints().upper() / kPointsPerPowerSet;
    for (int32_t s = 1; s <= sets; ++s)
        if ((onlySet < 1 || s == onlySet) && isSourcePowerType(powerSetType(s))) floodPowerSet(firstRecordOfSet(s));
}

void joinFlows()
{
    flowAllCommonPoints();
    FLOWMAPALLJUMPERS();
}

int64_t maskAtCode(int32_t code, CellAddress cell)
{
    const std::optional<MapPoint> p = mapPointOfCode(code, cell);
    return p ? flowMapTest().valueAt(*p) : 0;
}

bool isEnergised(const rw::XFMR& transformer)
{
    const TransformerCells t = transformerCells(transformer);
    const int64_t first = maskAtCode(t.primaryCode, t.cells[0]);
    const int64_t last = maskAtCode(t.primaryCode, t.cells[2]);
    if (transformer.Kind == kThreePhaseTransformer)
        return threePointPowerSourceResult(first, maskAtCode(t.primaryCode, t.cells[1]), last, true) == 3;
    return twoPointPowerSourceResult(first, last) != 0;
}

// Feeds the secondary sets of powered transformers; one transformer may
// power the next, so passes repeat until one energises none. Each
// transformer is energised at most once, so the loop always ends.
void feedTransformers()
{
    EngineArray<rw::XfmrPacked>& table = transformers();
    // Kept between calls, so the passes of a run reuse its storage.
    static std::vector<uint8_t> done;
    done.assign(static_cast<size_t>(std::max(0, table.upper() + 1)), 0);
    for (bool energisedAny = true; energisedAny;) {
        energisedAny = false;
        for (int32_t k = 1; k <= table.upper(); ++k) {
            rw::XFMR transformer{};
            rw::widen(*table.at(k), transformer);
            if (transformer.InService == kTransformerOutOfService || done[static_cast<size_t>(k)]) continue;
            if (!isEnergised(transformer)) continue;
            done[static_cast<size_t>(k)] = 1;
            energisedAny = true;
            floodPowerSet(transformer.FirstPowerPoint);
            joinFlows();
        }
    }
}

// The centre point of a common-point member; nothing outside 16-bit cells.
std::optional<MapPoint> memberCentre(const rw::CommonPointPacked& packed)
{
    rw::COMMONPOINT member{};
    rw::widen(packed, member);
    return mapPointOfCode(kSymbolCentre, {member.Rung, member.Plane, member.Column});
}

// Spreads the group's bits to every member; true when a member gained one.
bool spreadGroup(const rw::PTRRANGE& range, int32_t lastBit)
{
    const EngineArray<rw::CommonPointPacked>& members = commonPoints();
    uint64_t groupMask = 0;
    for (int32_t m = range.First; m <= range.Last; ++m)
        if (const rw::CommonPointPacked* member = members.at(m))
            if (const std::optional<MapPoint> p = memberCentre(*member))
                groupMask |= static_cast<uint64_t>(flowMapTest().valueAt(*p));

    bool spread = false;
    for (int32_t m = range.First; m <= range.Last; ++m) {
        const rw::CommonPointPacked* member = members.at(m);
        const std::optional<MapPoint> p = member ? memberCentre(*member) : std::nullopt;
        if (!p) continue;
        for (int32_t b = 1; b <= lastBit; ++b) {
            const uint64_t bit = uint64_t{1} << b;
            if (!(groupMask & bit) || (static_cast<uint64_t>(flowMapTest().valueAt(*p)) & bit)) continue;
            floodSourceBit(b, *p);
            // Only a member that took the bit counts: a centre that is no
            // conductor never takes it, and must not keep the rounds going.
            if (static_cast<uint64_t>(flowMapTest().valueAt(*p)) & bit) spread = true;
        }
    }
    return spread;
}

} // namespace

int32_t powerSetType(int32_t set)
{
    const rw::POWERPOINT* first = set >= 1 ? powerPoints().at(firstRecordOfSet(set)) : nullptr;
    return first ? first->PowerType : 0;
}

TransformerCells transformerCells(const rw::XFMR& transformer)
{
    const int32_t r = transformer.Rung;
    const int32_t p = transformer.Plane;
    const int32_t c = transformer.Column;
    TransformerCells t{};
    if (p == kVerticalPlane)
        t.cells = {CellAddress{r, p, c - 1}, CellAddress{r, p, c}, CellAddress{r, p, c + 1}};
    else
        t.cells = {CellAddress{r - 1, p, c}, CellAddress{r, p, c}, CellAddress{r + 1, p, c}};
    const bool turned = transformer.Orientation != 0;
    t.primaryCode = turned ? kEndLinePoint : kStartLinePoint;
    t.secondaryCode = turned ? kStartLinePoint : kEndLinePoint;
    return t;
}

void flowAllPowerPoints(int32_t set)
{
    RESETFLOWMAPTESTARRAY();
    floodSourceSets(set);
    joinFlows();
    feedTransformers();
}

void flowAllCommonPoints()
{
    const int32_t lastBit = std::min(powerPoints().upper(), kHighestMaskBit);
    const EngineArray<rw::PTRRANGE>& groups = commonPointRanges();
    for (bool spread = true; spread;) {
        spread = false;
        for (int32_t g = 1; g <= groups.upper(); ++g)
            if (const rw::PTRRANGE* range = groups.at(g); range && spreadGroup(*range, lastBit)) spread = true;
    }
}

int32_t twoPointPowerSourceResult(int64_t maskA, int64_t maskB)
{
    if (maskA == 0 || maskB == 0) return 0;
    for (int32_t s = 1; s <= kMostPowerSets; ++s) {
        const uint32_t a = setWires(maskA, s);
        const uint32_t b = setWires(maskB, s);
        // One wire on each side, and not the same one.
        if (std::popcount(a) != 1 || std::popcount(b) != 1 || a == b) continue;
        const int32_t type = powerSetType(s);
        const uint32_t neutral = type == kThreePhaseFourWire     ? 1u << (kNeutralOfFourWire - 1)
                                 : type == kSinglePhaseThreeWire ? 1u << (kNeutralOfThreeWire - 1)
                                                                 : 0u;
        return ((a | b) & neutral) ? 1 : 2;
    }
    return 0;
}

int32_t threePointPowerSourceResult(int64_t maskA, int64_t maskB, int64_t maskC, bool threePhase)
{
    const int64_t mask = maskA | maskB | maskC;
    // Sets past the fifteenth have no source bits.
    const int32_t sets = std::min(powerPoints().upper() / kPointsPerPowerSet, kMostPowerSets);
    constexpr uint32_t kPhaseWires = 0x07; // wires 1, 2 and 3
    int32_t result = 0;
    for (int32_t s = 1; s <= sets; ++s) {
        const int32_t phases = std::popcount(setWires(mask, s) & kPhaseWires);
        if (!threePhase) {
            if (phases == 3) return 1;
            continue;
        }
        const int32_t type = powerSetType(s);
        if (type != kThreePhase && type != kThreePhaseFourWire && type != kThreePhaseTransformer) continue;
        if (phases == 3) return 3;
        if (phases == 2) result = 2;
    }
    return result;
}

} // namespace rw16

using namespace rw16;

void FLOWMAPALLCOMMONPOINTS() { flowAllCommonPoints(); }
int32_t GET2PTPOWERSOURCERESULT(int64_t maskA, int64_t maskB) { return twoPointPowerSourceResult(maskA, maskB); }
int32_t GET3PTPOWERSOURCERESULT(int64_t maskA, int64_t maskB, int64_t maskC, int32_t threePhase)
{
    return threePointPowerSourceResult(maskA, maskB, maskC, threePhase != 0);
}
