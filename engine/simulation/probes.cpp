// The test probe: ACCESSPROBE over the lead records and the probe settings,
// the probe test of each simulation pass, the meter lamp and the connection
// point rotation used when a cell with attached leads or clips is turned.

#include "engine/simulation/probes.h"

#include "engine/display/probe_drawing.h"
#include "engine/model/sound_channels.h"
#include "engine/rw16.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/power_sources.h"
#include "engine/simulation/probe_records.h"
#include "platform/gdi/gdi.h"
#include "platform/rw16se/rw16se.h"

#include <array>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kLeads = 2;
constexpr int32_t kProbeChannel = 1;
constexpr int32_t kLampSound = 1;
constexpr int32_t kLampLit = 1;
constexpr int32_t kLampDark = 0;
constexpr int32_t kLampUndetermined = -1;
constexpr int32_t kProbeScratchBit = 1;

enum TroubleshootingEvent : int32_t {
    kLeadAttached = 2,
    kLeadRemoved = 3,
    kModeChanged = 4,
    kLampChanged = 5,
};

void* systemChannels() { return soundChannelSet(kSystemChannelSet); }
bool soundsOn() { return soundEffectsInfo().SoundsOn != 0; }

// The mask at the lead's connection point; 0 when it is not attached or
// its cell has no such point.
int64_t leadMask(const Attachment& a)
{
    // The range check comes before the array access, since the connection number less one is the
    // index: connection 4 reads masks[3]. The masks start at zero, so an entry the call leaves
    // alone reads as dead.
    if (a.connection < 1 || a.connection > 6) return 0;
    int64_t masks[6] = {};
    GETPOWERFLOWFLAGS(a.rung, a.plane, a.column, masks);
    return masks[a.connection - 1];
}

std::optional<MapPoint> leadMapPoint(const Attachment& a)
{
    const int32_t code = mapPointCodeOfConnection(a.connection);
    // Plane is not tested because 0 is a valid plane, the vertical cell. Rung or column 0 marks a
    // detached lead, which has no place on the map.
    if (code == 0 || a.rung <= 0 || a.column <= 0) return std::nullopt;
    return mapPointOfCode(code, {a.rung, a.plane, a.column});
}

void copyLampToMeter()
{
    const ProbeSettings& s = probeSettings();
    gdi::BitBlt(s.meterDc, 0, 0, s.meterWidth, s.meterHeight, s.lampDc, 0, 0, gdi::SRCCOPY);
}

void attachLead(int32_t lead, ProbeRecord& record, const Attachment& values)
{
    // The lamp field is set directly below, without setProbeLamp, so the sound has to be stopped
    // here. The log lines come before storeAttachment because the removal test needs the old rung:
    // a lead that was already off is not logged as removed again. The undetermined lamp differs
    // from both lit and dark, so the next reading redraws and logs the lamp whichever way it
    // falls.
    STOPSOUND(systemChannels(), kProbeChannel, kLampSound);
    if (values.rung > 0)
        ADDLINETOTROUBLESHOOTINGLOG(kLeadAttached, lead, values.rung, values.plane, values.column, values.connection);
    else if (values.rung == 0 && probeStateValue(record, kProbeRung) > 0)
        ADDLINETOTROUBLESHOOTINGLOG(kLeadRemoved, lead, 0, 0, 0, 0);
    storeAttachment(record, values);
    probeSettings().lamp = kLampUndetermined;
}

void detachLeadsAt(int32_t rung, int32_t plane, int32_t column)
{
    // Both leads are examined, as they may sit on the same cell. This clears the record without
    // going through attachLead, so it writes no log line and leaves the lamp and its sound as they
    // are.
    for (int32_t lead = 0; lead < kLeads; ++lead) {
        ProbeRecord& record = *probeRecord(lead);
        if (isAttachedAt(record, rung, plane, column)) storeAttachment(record, {0, 0, 0, 0, 0});
    }
}

// The probe operations that do not address a lead; nothing when `op` is not one of them.
std::optional<int32_t> settingsOperation(int32_t op, int32_t n, int32_t& v1, int32_t& v2, int32_t& v3,
                                         int32_t& v4)
{
    // Here n is the caller's probe argument used as a plain value (colour, size, mode, audio or
    // sound channel), not as a lead number. A result of 0 means the operation was served, while
    // nullopt sends ACCESSPROBE on to the lead operations. The v arguments are references, which
    // is how operation 8 hands back the lamp.
    ProbeSettings& s = probeSettings();
    switch (op) {
    case 3: probeMarkers().colour = n; return 0;
    case 5: s.lampDc = v2; return 0;
    case 6:
        s.meterDc = v2;
        s.meterWidth = v3;
        s.meterHeight = v4;
        return 0;
    case 7: setProbeLamp(v1); return 0;
    case 8: v1 = s.lamp; return 0;
    case 9: copyLampToMeter(); return 0;
    case 10:
        ADDLINETOTROUBLESHOOTINGLOG(kModeChanged, n, 0, 0, 0, 0);
        s.mode = n;
        return 0;
    case 11: return s.mode;
    case 12: probeMarkers().size = n; return 0;
    case 14:
        for (int32_t lead = 0; lead < kLeads; ++lead) setProbeStateValue(*probeRecord(lead), kProbeShown, v1);
        STOPALLSOUNDS(systemChannels(), 1);
        return 0;
    case 17: refreshProbes(); return 0;
    case 19: s.audio = n; return 0;
    case 20: return s.audio;
    case 21:
        if (soundsOn()) STARTSOUND(systemChannels(), n, v1, 0);
        return 0;
    case 22: detachLeadsAt(v1, v2, v3); return -1;
    default: return std::nullopt;
    }
}

// The probe's reading this pass, or nothing when there is none; -2 stands
// for a live point touched in continuity mode.
std::optional<int32_t> probeReading(const Attachment& first, const Attachment& second)
{
    const bool bothAttached = first.connection > 0 && second.connection > 0;
    if (probeSettings().mode == 0) {
        if (!bothAttached) return std::nullopt;
        return twoPointPowerSourceResult(leadMask(first), leadMask(second));
    }
    if (first.connection <= 0 && second.connection <= 0) return std::nullopt;
    // This test precedes the one for both leads because a single lead on a live point is enough
    // for -2. An unattached lead has mask 0 and cannot trigger it.
    if (leadMask(first) != 0 || leadMask(second) != 0) return -2;
    if (!bothAttached) return std::nullopt;
    return traceProbeContinuity();
}

} // namespace

int32_t mapPointCodeOfConnection(int32_t connection)
{
    // Entry 0 is filler so that connection numbers index the table directly: connection 2 gives
    // kStartExtraAcross5. The range is checked first, as any other number would read outside the
    // array.
    constexpr std::array<int32_t, 7> kCodes{0, kStartExtraAcross1, kStartExtraAcross5, kEndExtraAcross1,
                                            kEndExtraAcross5, kStartLinePoint, kEndLinePoint};
    return connection >= 1 && connection <= 6 ? kCodes[static_cast<size_t>(connection)] : 0;
}

int32_t traceProbeContinuity()
{
    const std::optional<MapPoint> from = leadMapPoint(attachmentOf(*probeRecord(0)));
    const std::optional<MapPoint> to = leadMapPoint(attachmentOf(*probeRecord(1)));
    if (!from || !to) return 0;
    // The order is flood, read, erase: the scratch bit must be read at the far point before it is
    // removed, and removed before returning so that it does not stay on the map. With bit 1, a
    // value of 2 at the far point gives (2 >> 1) & 1 = 1, joined. probeReading calls this after
    // both lead masks have read 0.
    floodSourceBit(kProbeScratchBit, *from);
    const bool joined = (flowMapTest().valueAt(*to) >> kProbeScratchBit) & 1;
    eraseSourceBit(-1, *from);
    return joined ? 1 : 0;
}

void setProbeLamp(int32_t lamp)
{
    ProbeSettings& s = probeSettings();
    // The comparison needs the old lamp, so it comes before the assignment. Drawing and copying
    // happen even when the lamp is unchanged. An undetermined lamp is drawn unlit and stops the
    // sound, like a dark one.
    if (lamp != s.lamp) ADDLINETOTROUBLESHOOTINGLOG(kLampChanged, lamp, 0, 0, 0, 0);
    s.lamp = lamp;
    const bool lit = lamp == kLampLit;
    drawMeterLamp(s.lampDc, s.meterWidth, s.meterHeight, lit);
    if (!lit)
        STOPSOUND(systemChannels(), kProbeChannel, kLampSound);
    else if (soundsOn())
        STARTSOUND(systemChannels(), kProbeChannel, kLampSound, 0);
    copyLampToMeter();
}

int32_t testProbe()
{
    // Lead 0 stands for the whole probe here, since operation 14 sets kProbeShown on both leads
    // together. No reading, or -2, leaves the lamp untouched. Coming from the undetermined lamp
    // (-1), a reading of 0 still differs from dark, so the lamp is set and -1 returned; the next
    // pass with the same reading returns 0.
    if (probeStateValue(*probeRecord(0), kProbeShown) == 0) return 0;
    const std::optional<int32_t> reading = probeReading(attachmentOf(*probeRecord(0)), attachmentOf(*probeRecord(1)));
    if (!reading) return 0;
    if (*reading == -2) return -2;
    const int32_t lamp = probeSettings().lamp;
    if (*reading != 0 && lamp != kLampLit) {
        setProbeLamp(kLampLit);
        return -1;
    }
    if (*reading == 0 && lamp != kLampDark) {
        setProbeLamp(kLampDark);
        return -1;
    }
    return 0;
}

} // namespace rw16

using namespace rw16;

int32_t ACCESSPROBE(int32_t op, int32_t probe, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4, int32_t& v5)
{
    // Settings operations go first because their probe argument need not name a lead. The record
    // lookup and its null check apply to the lead operations below, where an unknown operation
    // returns 0.
    if (const std::optional<int32_t> result = settingsOperation(op, probe, v1, v2, v3, v4)) return *result;
    ProbeRecord* record = probeRecord(probe);
    if (!record) return 0;
    switch (op) {
    case 1: attachLead(probe, *record, {v1, v2, v3, v4, v5}); return 0;
    case 2: readAttachment(*record, v1, v2, v3, v4, v5); return 0;
    case 15: setProbeStateValue(*record, kProbePictureSelector, v1); return 0;
    case 16: return probeStateValue(*record, kProbePictureSelector);
    case 18: return isAttachedAt(*record, v1, v2, v3) ? -1 : 0;
    default: return 0;
    }
}

int32_t TESTPROBE() { return testProbe(); }

int32_t GETAREATYPEFROMCONNECTION(int32_t connection) { return mapPointCodeOfConnection(connection); }

int32_t ISPROBECONNECTEDTOSYMBOL(int32_t rung, int32_t plane, int32_t column)
{
    // The result is a lead number, so 0 means lead 0 and -1 means none; it cannot be used as a
    // truth value. When both leads are on the cell, lead 0 is reported.
    for (int32_t lead = 0; lead < 2; ++lead) {
        const ProbeRecord& record = *probeRecord(lead);
        if (probeStateValue(record, kProbeShown) != 0 && probeStateValue(record, kProbeConnection) > 0 &&
            isAttachedAt(record, rung, plane, column))
            return lead;
    }
    return -1;
}

int32_t GETROTATEDSYMBOLCONNECTION(int32_t rotation, int32_t connection, int32_t plane)
{
    // Connection points 1..6 after a half turn, and after a mirroring across
    // the cell in the horizontal and in the vertical cell.
    constexpr std::array<int32_t, 6> kHalfTurn{4, 3, 2, 1, 6, 5};
    constexpr std::array<int32_t, 6> kAcrossHorizontal{2, 1, 4, 3, 5, 6};
    constexpr std::array<int32_t, 6> kAcrossVertical{3, 4, 1, 2, 6, 5};
    const std::array<int32_t, 6>* table = nullptr;
    const bool vertical = plane == 0;
    // The bits are tested in this order, so the half turn wins if several are set. Rotation 4 in a
    // vertical cell (plane 0) takes kAcrossVertical and turns connection 1 into 3; in a horizontal
    // cell it becomes 2. Each table undoes itself when applied twice, and the two mirrorings in
    // succession equal the half turn: 1 to 2 to 4.
    if (rotation & 0x01)
        table = &kHalfTurn;
    else if (rotation & 0x04)
        table = vertical ? &kAcrossVertical : &kAcrossHorizontal;
    else if (rotation & 0x08)
        table = vertical ? &kAcrossHorizontal : &kAcrossVertical;
    // Without a rotation bit the connection comes back unchanged, even outside 1..6. With a table,
    // a number outside that range gives 0.
    if (!table) return connection;
    return connection >= 1 && connection <= 6 ? (*table)[static_cast<size_t>(connection - 1)] : 0;
}
