// The jumper clips: ACCESSJUMPER over the clip records and settings, the
// joining of the jumpers' flows into the power-flow map, and their redraw.

#include "engine/simulation/jumpers.h"

#include "engine/model/circuit_tables.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/probe_records.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/simulation_pass.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kDrawnClips = 4; // clips 1..4 have pictures

enum TroubleshootingEvent : int32_t { kClipAttached = 21, kClipRemoved = 22 };

struct Jumper {
    int32_t first;
    int32_t second;
};
constexpr std::array<Jumper, 2> kJumpers{{{1, 2}, {3, 4}}};

std::optional<MapPoint> clipMapPoint(const Attachment& a)
{
    return connectionMapPoint({a.rung, a.plane, a.column}, a.connection);
}

bool hasBit(MapPoint p, int32_t bit) { return (static_cast<uint64_t>(flowMapTest().valueAt(p)) >> bit) & 1; }

// Floods the bit from the point unless the point has it; true when the point
// took it (a point off the conductors never does, so a sweep cannot repeat
// for ever on it).
bool carryBit(int32_t bit, MapPoint p)
{
    if (hasBit(p, bit)) return false;
    floodSourceBit(bit, p);
    return hasBit(p, bit);
}

// One jumper's join; true when a bit went further.
bool joinJumper(const Jumper& jumper)
{
    const Attachment a = attachmentOf(*jumperRecord(jumper.first));
    const Attachment b = attachmentOf(*jumperRecord(jumper.second));
    if (a.rung <= 0 || b.rung <= 0) return false;
    const std::optional<MapPoint> p = clipMapPoint(a);
    const std::optional<MapPoint> q = clipMapPoint(b);
    if (!p || !q) return false;
    const auto joined = static_cast<uint64_t>(flowMapTest().valueAt(*p) | flowMapTest().valueAt(*q));
    const int32_t lastBit = std::min(powerPoints().upper(), kHighestMaskBit);
    bool carried = false;
    for (int32_t bit = 1; bit <= lastBit; ++bit) {
        if (!((joined >> bit) & 1)) continue;
        carried = carryBit(bit, *p) || carried;
        carried = carryBit(bit, *q) || carried;
    }
    return carried;
}

void attachClip(int32_t clip, ProbeRecord& record, const Attachment& values)
{
    if (values.rung > 0)
        ADDLINETOTROUBLESHOOTINGLOG(kClipAttached, clip, 0, 0, 0, 0);
    else if (values.rung == 0 && probeStateValue(record, kProbeRung) > 0)
        ADDLINETOTROUBLESHOOTINGLOG(kClipRemoved, clip, 0, 0, 0, 0);
    storeAttachment(record, values);
}

// Op 11: -1 when one of clips 1..4 sits at the point; `mirroring` receives
// the first picture mirroring no clip there uses (0, then 8, 1, 4), so up to
// four clips at one point do not cover each other.
int32_t placementSlot(const Attachment& at, int32_t& mirroring)
{
    constexpr std::array<int32_t, 4> kSlotMirroring{0, 8, 1, 4};
    std::array<bool, 4> taken{};
    int32_t result = 0;
    for (int32_t clip = 1; clip <= kDrawnClips; ++clip) {
        const Attachment a = attachmentOf(*jumperRecord(clip));
        if (a.rung != at.rung || a.plane != at.plane || a.column != at.column || a.connection != at.connection)
            continue;
        result = -1;
        if (a.mirroring == 0)
            taken[0] = true;
        else if (a.mirroring & 0x08)
            taken[1] = true;
        else if (a.mirroring & 0x01)
            taken[2] = true;
        else if (a.mirroring & 0x04)
            taken[3] = true;
    }
    const auto free = std::find(taken.begin(), taken.end(), false);
    mirroring = free == taken.end() ? 0 : kSlotMirroring[static_cast<size_t>(free - taken.begin())];
    return result;
}

int32_t detachClipsAt(int32_t rung, int32_t plane, int32_t column)
{
    int32_t result = 0;
    for (int32_t clip = 1; clip <= kDrawnClips; ++clip) {
        ProbeRecord& record = *jumperRecord(clip);
        if (!isAttachedAt(record, rung, plane, column)) continue;
        storeAttachment(record, {0, 0, 0, 0, 0});
        result = -1;
    }
    return result;
}

} // namespace

void flowAllJumpers()
{
    for (bool carried = true; carried;) {
        carried = false;
        for (const Jumper& jumper : kJumpers) carried = joinJumper(jumper) || carried;
    }
}

int32_t jumperStatusChanged()
{
    flowAllJumpers();
    testAllFlag() = 1;
    repaintMajorFlowAreas();
    return runHooks().circuitShorted() != 0 ? -1 : 0;
}

} // namespace rw16

using namespace rw16;

int32_t ACCESSJUMPER(int32_t op, int32_t clip, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4, int32_t& v5)
{
    switch (op) {
    case 3: jumperMarkers().colour = clip; return 0;
    case 5: jumperMarkers().size = clip; return 0;
    case 9: refreshJumpers(); return 0;
    case 11: return placementSlot({v1, v2, v3, 0, v5}, v4);
    case 12: jumperStatusChanged(); return 0;
    case 13: return detachClipsAt(v1, v2, v3);
    default: break;
    }
    ProbeRecord* record = jumperRecord(clip);
    if (!record || clip < 1) return 0;
    switch (op) {
    case 1: attachClip(clip, *record, {v1, v2, v3, v4, v5}); return 0;
    case 2: readAttachment(*record, v1, v2, v3, v4, v5); return 0;
    case 7: setProbeStateValue(*record, kProbePictureSelector, v1); return 0;
    case 8: return probeStateValue(*record, kProbePictureSelector);
    case 10: return isAttachedAt(*record, v1, v2, v3) ? -1 : 0;
    case 14: return clip <= kDrawnClips && probeStateValue(*record, kProbeRung) > 0 ? -1 : 0;
    default: return 0;
    }
}

void FLOWMAPALLJUMPERS() { flowAllJumpers(); }
int32_t JUMPERSTATUSCHANGED() { return jumperStatusChanged(); }
