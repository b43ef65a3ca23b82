/*
 * Holds the probe leads and jumper clips as flat little-endian byte records, along with the marker
 * and meter settings that belong to them. setUpProbesAndJumpers has to run first: it sizes both
 * arrays, resets the settings and writes the default pictures. After that a caller fetches a
 * record by number and works on its state through the value and attachment functions, which turn a
 * field into a byte offset. Records and settings are handed out by pointer or reference, so a
 * change is seen by every other user.
 */
#include "engine/simulation/probe_records.h"

#include "engine/model/engine_array.h"
#include "engine/model/setup.h"
#include "shared/le_codec.h"

#include <initializer_list>
#include <utility>

namespace rw16 {
namespace le = rw::le;
namespace {

EngineArray<ProbeRecord> probes;
EngineArray<ProbeRecord> jumpers;
MarkerSettings probeMarkerSettings;
MarkerSettings jumperMarkerSettings;
ProbeSettings probeValues;

// Red sits in the lowest byte, as in a Windows COLORREF: rgb(100, 100, 255) gives 0xFF6464.
constexpr int32_t rgb(int32_t r, int32_t g, int32_t b) { return r | (g << 8) | (b << 16); }

constexpr int32_t kWhite = rgb(255, 255, 255);
constexpr int32_t kBlack = rgb(0, 0, 0);
constexpr int32_t kRed = rgb(255, 0, 0);
constexpr int32_t kGreen = rgb(0, 255, 0);
constexpr int32_t kSelectedBlue = rgb(100, 100, 255);

struct Primitive {
    uint8_t kind;
    std::array<uint16_t, 8> words;
    int32_t first;
    int32_t second;
};

// Primitives lie 36 bytes apart, with the kind at 0, the words from 4 and the two values at 20 and
// 24; the other bytes keep what they held. Callers must stay within ten: in picture 0 an eleventh
// would begin at 32 + 360 = 392, where the count of picture 1 lies.
void writePicture(ProbeRecord& record, int picture, std::initializer_list<Primitive> primitives)
{
    uint8_t* base = record.data();
    le::storeI32(base + kPictureCountOffset[picture], static_cast<int32_t>(primitives.size()));
    size_t offset = kPicturePrimitiveOffset[picture];
    for (const Primitive& p : primitives) {
        uint8_t* out = base + offset;
        le::storeU8(out, p.kind);
        for (size_t w = 0; w < p.words.size(); ++w) le::storeU16(out + 4 + 2 * w, p.words[w]);
        le::storeI32(out + 20, p.first);
        le::storeI32(out + 24, p.second);
        offset += kPackedDrawPrimitiveSize;
    }
}

// The probe lead: a small box and the two halves of the lead as packed polygons.
constexpr std::array<uint16_t, 8> kLeadBox = {0, 0, 6, 6, 0, 0, 0, 0};
constexpr std::array<uint16_t, 8> kLeadTip = {0x491D, 0xB0DC, 0x00AE, 0, 0, 0, 0, 0};
constexpr std::array<uint16_t, 8> kLeadBody = {0xE9D7, 0xED75, 0x059F, 0, 0, 0, 0, 0};

void writeProbeDefaults(ProbeRecord& record, int32_t colour)
{
    writePicture(record, 0, {{2, kLeadBox, 0, 0}, {11, kLeadTip, 0, colour}, {11, kLeadBody, 0, colour}});
    // The second picture ignores the lead's own colour, so both leads look alike in it.
    writePicture(record, 1,
                 {{2, kLeadBox, kWhite, 0},
                  {11, kLeadTip, kWhite, kSelectedBlue},
                  {11, kLeadBody, kWhite, kSelectedBlue}});
}

// The jumper clip: jaws and handle as packed polygons, a label box and the
// clip's number as a text primitive.
constexpr std::array<uint16_t, 8> kClipJaw = {0x5D51, 0xF364, 0x55A2, 0xCDA5, 0xA484, 0xAF1C, 0x0998, 0};
constexpr std::array<uint16_t, 8> kClipHandle = {0xB933, 0xBD4D, 0x16E6, 0x55BF, 0xB596, 0x17BB, 0x2A8E, 0};
constexpr std::array<uint16_t, 8> kClipShine = {0x2EC1, 0x426E, 0x7917, 0x2AE1, 0xFC37, 0x81F0, 0x0007, 0};
constexpr std::array<uint16_t, 8> kClipLabelBox = {0, 30, 8, 21, 0, 0, 0, 0};
constexpr std::array<uint16_t, 8> kClipLabel = {12, 8, 20, 17, 0, 9, 0, 0};

// Label colour and character are the same in both pictures, so a clip drawn in the selection
// colour can still be told by its number.
void writeJumperDefaults(ProbeRecord& record, int32_t colour, int32_t labelColour, int32_t labelChar)
{
    writePicture(record, 0,
                 {{11, kClipJaw, colour, colour},
                  {11, kClipHandle, colour, colour},
                  {11, kClipShine, 0, kWhite},
                  {2, kClipLabelBox, 0, 0},
                  {10, kClipLabel, labelColour, labelChar}});
    writePicture(record, 1,
                 {{11, kClipJaw, kSelectedBlue, kSelectedBlue},
                  {11, kClipHandle, kSelectedBlue, kSelectedBlue},
                  {11, kClipShine, kWhite, kSelectedBlue},
                  {2, kClipLabelBox, kWhite, 0},
                  {10, kClipLabel, labelColour, labelChar}});
}

} // namespace

void setUpProbesAndJumpers()
{
    probes.dim(0, 1);
    jumpers.dim(0, 8);
    probeMarkerSettings = MarkerSettings{};
    jumperMarkerSettings = MarkerSettings{};
    probeValues = ProbeSettings{};
    writeProbeDefaults(*probes.at(0), kGreen);
    writeProbeDefaults(*probes.at(1), kRed);
    // Clips count from 1, and entry 0 gets no picture here. The labels restart with each colour:
    // clip 3 is the green clip marked 1.
    writeJumperDefaults(*jumpers.at(1), kRed, kWhite, '1');
    writeJumperDefaults(*jumpers.at(2), kRed, kWhite, '2');
    writeJumperDefaults(*jumpers.at(3), kGreen, kBlack, '1');
    writeJumperDefaults(*jumpers.at(4), kGreen, kBlack, '2');
}

ProbeRecord* probeRecord(int32_t probe) { return probes.at(probe); }
ProbeRecord* jumperRecord(int32_t clip) { return jumpers.at(clip); }

int32_t probeStateValue(const ProbeRecord& record, ProbeState value)
{
    // State values take four bytes each from the start of the record, so kProbeConnection (4) is
    // read from byte 16.
    return le::loadI32(record.data() + 4 * static_cast<size_t>(value));
}

void setProbeStateValue(ProbeRecord& record, ProbeState value, int32_t v)
{
    le::storeI32(record.data() + 4 * static_cast<size_t>(value), v);
}

Attachment attachmentOf(const ProbeRecord& record)
{
    // The struct is filled by position and has mirroring before connection, while the record
    // stores connection (4) before mirroring (5); keep both orders in mind when adding a field.
    return {probeStateValue(record, kProbeRung), probeStateValue(record, kProbePlane),
            probeStateValue(record, kProbeColumn), probeStateValue(record, kProbeMirroring),
            probeStateValue(record, kProbeConnection)};
}

void readAttachment(const ProbeRecord& record, int32_t& rung, int32_t& plane, int32_t& column, int32_t& mirroring,
                    int32_t& connection)
{
    const Attachment a = attachmentOf(record);
    rung = a.rung;
    plane = a.plane;
    column = a.column;
    mirroring = a.mirroring;
    connection = a.connection;
}

void storeAttachment(ProbeRecord& record, const Attachment& values)
{
    const std::pair<ProbeState, int32_t> fields[] = {{kProbeRung, values.rung},
                                                     {kProbePlane, values.plane},
                                                     {kProbeColumn, values.column},
                                                     {kProbeMirroring, values.mirroring},
                                                     {kProbeConnection, values.connection}};
    // Zero counts as a value: a rung of 0 with the rest negative detaches the record and leaves
    // its old plane and column in place.
    for (const auto& [field, value] : fields)
        if (value >= 0) setProbeStateValue(record, field, value);
}

bool isAttachedAt(const ProbeRecord& record, int32_t rung, int32_t plane, int32_t column)
{
    // A detached record has rung 0, so it matches no cell with a rung of 1 or more, whatever plane
    // and column are left in it.
    return probeStateValue(record, kProbeRung) == rung && probeStateValue(record, kProbePlane) == plane &&
           probeStateValue(record, kProbeColumn) == column;
}

MarkerSettings& probeMarkers() { return probeMarkerSettings; }
MarkerSettings& jumperMarkers() { return jumperMarkerSettings; }
ProbeSettings& probeSettings() { return probeValues; }

} // namespace rw16
