#include "platform/rw16convert/bit_ops.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/ladindex.h"

#include <array>
#include <utility>

namespace {

constexpr uint32_t kLowFlags = rw::LineByte::Flags;

uint32_t lineFlags(int32_t on, int32_t f1, int32_t f2, int32_t f3)
{
    return (on != 0 ? 1u : 0u) | (f1 != 0 ? 2u : 0u) | (f2 != 0 ? 4u : 0u) | (f3 != 0 ? 8u : 0u);
}

// The low four bits replaced by the flags (add 0) or the flags added to them.
uint32_t writeLineFlags(uint32_t value, uint32_t flags, int32_t add)
{
    return add != 0 ? value | flags : (value & ~kLowFlags) | flags;
}

// Line ends are numbered 1..6; style bit k - 1 belongs to end k. Each
// orientation exchanges pairs of ends (the same pairs the test-point order
// follows), so applying it twice restores the byte.
using EndPairs = std::array<std::pair<int, int>, 3>;
constexpr EndPairs kHalfTurn{{{1, 4}, {2, 3}, {5, 6}}};
constexpr EndPairs kMirrorAcross{{{1, 2}, {3, 4}, {0, 0}}};
constexpr EndPairs kMirrorAlong{{{1, 3}, {2, 4}, {5, 6}}};

const EndPairs* endPairsFor(int32_t plane, int32_t orientation)
{
    const bool vertical = plane == 0;
    if (orientation & 0x01) return &kHalfTurn;
    if (orientation & 0x04) return vertical ? &kMirrorAlong : &kMirrorAcross;
    if (orientation & 0x08) return vertical ? &kMirrorAcross : &kMirrorAlong;
    return nullptr;
}

} // namespace

void SETCONNECTINGLINE(uint8_t& line, int32_t on, int32_t f1, int32_t f2, int32_t f3, int32_t add)
{
    line = static_cast<uint8_t>(writeLineFlags(line, lineFlags(on, f1, f2, f3), add));
}

void SETCONNECTINGLINELONG(int32_t& code, int32_t on, int32_t f1, int32_t f2, int32_t f3, int32_t add)
{
    code = static_cast<int32_t>(writeLineFlags(static_cast<uint32_t>(code), lineFlags(on, f1, f2, f3), add));
}

void CLEARCONNECTINGLINEBUFFER(uint8_t& line) { line = static_cast<uint8_t>(line & ~rw::LineByte::BufferFlag); }

int32_t ROTATEEXTRALINESTYLEBITS(int32_t plane, int32_t orientation, int32_t styleBits)
{
    const EndPairs* pairs = endPairsFor(plane, orientation);
    if (pairs == nullptr) return styleBits;
    int32_t result = styleBits;
    for (const auto& [a, b] : *pairs) {
        if (a == 0) continue;
        const int32_t bitA = EXAMINEBIT(styleBits, a - 1);
        const int32_t bitB = EXAMINEBIT(styleBits, b - 1);
        CHANGEBIT(result, a - 1, bitB);
        CHANGEBIT(result, b - 1, bitA);
    }
    return result;
}
