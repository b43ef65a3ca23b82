#pragma once
// Test-probe leads (0 and 1) and jumper clips (0 to 8, of which 1 to 8 are
// used): 756-byte records of seven state values and two pictures of up to ten
// packed symbol draw primitives each.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rw16 {

inline constexpr size_t kProbeRecordSize = 756;
using ProbeRecord = std::array<uint8_t, kProbeRecordSize>;

enum ProbeState : int32_t {
    kProbeShown = 0,
    kProbeRung = 1,
    kProbePlane = 2,
    kProbeColumn = 3,
    kProbeConnection = 4,
    kProbeMirroring = 5,
    kProbePictureSelector = 6,
};

inline constexpr size_t kPictureCountOffset[2] = {28, 392};
inline constexpr size_t kPicturePrimitiveOffset[2] = {32, 396};
inline constexpr size_t kPackedDrawPrimitiveSize = 36;
inline constexpr int32_t kPicturePrimitiveCapacity = 10;

struct MarkerSettings {
    int32_t colour = -1; // negative: no connection markers drawn
    int32_t size = 8;    // scaled by the zoom when drawn
};

// Nullptr outside the bounds (probes 0..1, clips 0..8).
ProbeRecord* probeRecord(int32_t probe);
ProbeRecord* jumperRecord(int32_t clip);

int32_t probeStateValue(const ProbeRecord& record, ProbeState value);
void setProbeStateValue(ProbeRecord& record, ProbeState value, int32_t v);

MarkerSettings& probeMarkers();
MarkerSettings& jumperMarkers();

struct ProbeSettings {
    int32_t mode = 0;  // 0 power (voltage), any other value continuity
    int32_t lamp = 0;  // 0 dark, 1 lit, -1 undetermined (after an attach or detach)
    int32_t audio = 0; // the main program's volume setting, kept for it
    // Where the meter's lamp is drawn, and the meter window it is copied to.
    int32_t lampDc = 0;
    int32_t meterDc = 0;
    int32_t meterWidth = 0;
    int32_t meterHeight = 0;
};
ProbeSettings& probeSettings();

// Where a lead or clip is attached: rung 0 when it is not.
struct Attachment {
    int32_t rung = 0;
    int32_t plane = 0;
    int32_t column = 0;
    int32_t mirroring = 0;
    int32_t connection = 0;
};
Attachment attachmentOf(const ProbeRecord& record);
// Op 2 of the probe and jumper accesses: rung, plane, column, mirroring, connection.
void readAttachment(const ProbeRecord& record, int32_t& rung, int32_t& plane, int32_t& column, int32_t& mirroring,
                    int32_t& connection);
// Stores each value that is 0 or more; a negative one leaves its field.
void storeAttachment(ProbeRecord& record, const Attachment& values);
// Whether the record sits on the cell (any connection).
bool isAttachedAt(const ProbeRecord& record, int32_t rung, int32_t plane, int32_t column);

} // namespace rw16
