#include "shared/content_digest.h"

// The hash is compiled in from its header: no library to link or load.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace rw {

ContentDigest contentDigestOf(std::span<const uint8_t> bytes)
{
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    return {hash.low64, hash.high64};
}

} // namespace rw
