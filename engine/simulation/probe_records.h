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
    int32_t mode = 0;
    int32_t lamp = 0;
    int32_t audio = 0;
};
ProbeSettings& probeSettings();

} // namespace rw16
