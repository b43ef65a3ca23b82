#pragma once
// The engine keeps the probe's leads and the jumpers' clips where a test put
// them, for whatever circuit comes next: a test that placed one takes them
// all off.

#include "engine/rw16.h"

#include <cstdint>

namespace relaywright::testing {

inline void detachLeadsAndClips()
{
    constexpr int32_t kAttach = 1, kProbeHighlight = 15, kClipHighlight = 7;
    for (int32_t lead = 0; lead <= 1; ++lead) {
        int32_t v[5] = {};
        ACCESSPROBE(kAttach, lead, v[0], v[1], v[2], v[3], v[4]);
        ACCESSPROBE(kProbeHighlight, lead, v[0], v[1], v[2], v[3], v[4]);
    }
    for (int32_t clip = 1; clip <= 8; ++clip) {
        int32_t v[5] = {};
        ACCESSJUMPER(kAttach, clip, v[0], v[1], v[2], v[3], v[4]);
        ACCESSJUMPER(kClipHighlight, clip, v[0], v[1], v[2], v[3], v[4]);
    }
}

} // namespace relaywright::testing
