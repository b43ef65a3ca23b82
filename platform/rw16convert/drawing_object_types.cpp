/*
 * Tells filled from outline drawing-object types and converts between them, with one pair table
 * behind the twin questions; the proportional test is a plain range instead.
 */
#include "platform/rw16convert/rw16convert.h"

#include <array>

namespace {

// Drawing-object types that come as an outline and a filled twin.
struct TwinTypes {
    int32_t outline;
    int32_t filled;
};
constexpr std::array<TwinTypes, 6> kTwins{{{3, 4}, {5, 6}, {8, 9}, {15, 16}, {17, 18}, {19, 20}}};

// Finds the pair from either member, so 5 and 6 both give {5, 6}, while 7 gives null.
const TwinTypes* twinsOf(int32_t type)
{
    for (const auto& twins : kTwins)
        if (twins.outline == type || twins.filled == type) return &twins;
    return nullptr;
}

} // namespace

int32_t ISDRAWINGOBJECTAFILLEDTYPE(int32_t type)
{
    const TwinTypes* twins = twinsOf(type);
    return twins != nullptr && twins->filled == type ? 1 : 0;
}

int32_t ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(int32_t type) { return twinsOf(type) != nullptr ? 1 : 0; }

int32_t ISDRAWINGOBJECTAPROPORTIONALTYPE(int32_t type) { return type >= 15 && type <= 20 ? 1 : 0; }

int32_t CONVERTDRAWINGOBJECTFILLEDTYPE(int32_t type, int32_t filled)
{
    const TwinTypes* twins = twinsOf(type);
    if (twins == nullptr) return 0;
    // A type already in the wanted form comes back unchanged.
    return filled != 0 ? twins->filled : twins->outline;
}
