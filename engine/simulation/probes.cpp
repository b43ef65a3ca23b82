// The probe and jumper exports over their records. Logging, sounds, the meter
// lamp and the drawing of leads and clips come with the troubleshooting tools;
// until then the operations keep the records and settings only.

#include "engine/rw16.h"

#include "engine/simulation/probe_records.h"

namespace {

using rw16::ProbeRecord;
using rw16::ProbeState;

void storePlacement(ProbeRecord& record, int32_t rung, int32_t plane, int32_t column, int32_t mirroring,
                    int32_t connection)
{
    const std::pair<ProbeState, int32_t> values[] = {{rw16::kProbeRung, rung},
                                                     {rw16::kProbePlane, plane},
                                                     {rw16::kProbeColumn, column},
                                                     {rw16::kProbeMirroring, mirroring},
                                                     {rw16::kProbeConnection, connection}};
    for (const auto& [field, value] : values)
        if (value >= 0) rw16::setProbeStateValue(record, field, value);
}

void readPlacement(const ProbeRecord& record, int32_t& rung, int32_t& plane, int32_t& column, int32_t& mirroring,
                   int32_t& connection)
{
    rung = rw16::probeStateValue(record, rw16::kProbeRung);
    plane = rw16::probeStateValue(record, rw16::kProbePlane);
    column = rw16::probeStateValue(record, rw16::kProbeColumn);
    mirroring = rw16::probeStateValue(record, rw16::kProbeMirroring);
    connection = rw16::probeStateValue(record, rw16::kProbeConnection);
}

bool isAt(const ProbeRecord& record, int32_t rung, int32_t plane, int32_t column)
{
    return rw16::probeStateValue(record, rw16::kProbeRung) == rung &&
           rw16::probeStateValue(record, rw16::kProbePlane) == plane &&
           rw16::probeStateValue(record, rw16::kProbeColumn) == column;
}

} // namespace

int32_t ACCESSPROBE(int32_t op, int32_t probe, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4, int32_t& v5)
{
    auto& settings = rw16::probeSettings();
    switch (op) {
    case 3: rw16::probeMarkers().colour = probe; return 0;
    case 8: v1 = settings.lamp; return 0;
    case 10: settings.mode = probe; return 0;
    case 11: return settings.mode;
    case 12: rw16::probeMarkers().size = probe; return 0;
    case 19: settings.audio = probe; return 0;
    case 20: return settings.audio;
    default: break;
    }
    ProbeRecord* record = rw16::probeRecord(probe);
    if (!record) return 0;
    switch (op) {
    case 1: storePlacement(*record, v1, v2, v3, v4, v5); return 0;
    case 2: readPlacement(*record, v1, v2, v3, v4, v5); return 0;
    case 15: rw16::setProbeStateValue(*record, rw16::kProbePictureSelector, v1); return 0;
    case 16: return rw16::probeStateValue(*record, rw16::kProbePictureSelector);
    case 18: return isAt(*record, v1, v2, v3) ? -1 : 0;
    default: return 0;
    }
}

int32_t ACCESSJUMPER(int32_t op, int32_t clip, int32_t& v1, int32_t& v2, int32_t& v3, int32_t& v4, int32_t& v5)
{
    switch (op) {
    case 3: rw16::jumperMarkers().colour = clip; return 0;
    case 5: rw16::jumperMarkers().size = clip; return 0;
    default: break;
    }
    ProbeRecord* record = rw16::jumperRecord(clip);
    if (!record) return 0;
    switch (op) {
    case 1: storePlacement(*record, v1, v2, v3, v4, v5); return 0;
    case 2: readPlacement(*record, v1, v2, v3, v4, v5); return 0;
    case 7: rw16::setProbeStateValue(*record, rw16::kProbePictureSelector, v1); return 0;
    case 8: return rw16::probeStateValue(*record, rw16::kProbePictureSelector);
    case 10: return isAt(*record, v1, v2, v3) ? -1 : 0;
    case 14: return clip >= 1 && clip <= 4 && rw16::probeStateValue(*record, rw16::kProbeRung) > 0 ? -1 : 0;
    default: return 0;
    }
}

// The leads and clips are drawn once the symbol drawing exists.
void DRAWPROBE(int32_t, int32_t, int32_t, int32_t, float) {}
void DRAWJUMPER(int32_t, int32_t, int32_t, int32_t, float) {}
