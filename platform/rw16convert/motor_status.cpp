#include "platform/rw16convert/bit_ops.h"
#include "platform/rw16convert/rw16convert.h"

#include <array>
#include <cstddef>

namespace {

// Pending moves of the switches associated with a motor, in the relay status
// bits: switches of reaction type 0 follow the turning rotor, those of type 1
// the motor's fault (labouring or locked).
constexpr uint32_t kActivateNcInstant = 1u << 1;
constexpr uint32_t kDeactivateNcInstant = 1u << 2;
constexpr uint32_t kActivateNoInstant = 1u << 3;
constexpr uint32_t kDeactivateNoInstant = 1u << 4;
constexpr uint32_t kActivateNcDelayed = 1u << 5;
constexpr uint32_t kDeactivateNcDelayed = 1u << 6;
constexpr uint32_t kActivateNoDelayed = 1u << 7;
constexpr uint32_t kDeactivateNoDelayed = 1u << 8;

constexpr uint32_t kRotorTurning = kActivateNcInstant | kActivateNoInstant;
constexpr uint32_t kRotorStill = kDeactivateNcInstant | kDeactivateNoInstant;
constexpr uint32_t kFaultOn = kActivateNcDelayed | kActivateNoDelayed;
constexpr uint32_t kFaultOff = kDeactivateNcDelayed | kDeactivateNoDelayed;

// Moves set by each motor status code 1-6 (entry 0: none).
constexpr std::array<uint32_t, 7> kMovesByCode{
    0u,
    kRotorTurning | kFaultOff, // 1 start
    kRotorStill | kFaultOff,   // 2 stop
    kRotorTurning | kFaultOff, // 3 rotor free again
    kFaultOff,                 // 4 labouring over
    kRotorTurning | kFaultOn,  // 5 labouring
    kRotorStill | kFaultOn,    // 6 locked rotor
};

// Each activation bit cancels the matching de-activation bit and the reverse:
// bits 1/2, 3/4, 5/6 and 7/8 are pairs.
uint32_t oppositeMoves(uint32_t moves)
{
    constexpr uint32_t kActivations = kActivateNcInstant | kActivateNoInstant | kActivateNcDelayed | kActivateNoDelayed;
    return ((moves & kActivations) << 1) | ((moves & ~kActivations) >> 1);
}

} // namespace

void SETMOTORSTATUSBITS(int32_t& status, int32_t code)
{
    if (code < 1 || code >= static_cast<int32_t>(kMovesByCode.size())) return;
    const uint32_t moves = kMovesByCode[static_cast<size_t>(code)];
    status = rw16convert::withBits(status, moves, oppositeMoves(moves));
}
