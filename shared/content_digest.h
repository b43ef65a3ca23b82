#pragma once
// A digest of a file's bytes, to tell a file that now holds other bytes from
// one whose stamp alone changed (permissions, a hard link, touch, the same
// bytes copied over it). It guards against a change another program made,
// not against a forger, so it is a fast non-cryptographic hash (XXH3, 128
// bits) that costs little beside the read or write it goes with.

#include <cstdint>
#include <span>

namespace rw {

struct ContentDigest {
    uint64_t low = 0;
    uint64_t high = 0;
    bool operator==(const ContentDigest&) const = default;
};

ContentDigest contentDigestOf(std::span<const uint8_t> bytes);

} // namespace rw
