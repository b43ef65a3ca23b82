#pragma once
// Plain rules of the run-time mouse: which operation a press on a symbol
// makes, the contact defect cycle and the motor defect table. The run loop
// (run_loop.h) carries them out on the engine.

#include <cstdint>

namespace relaywright {

// The class types and classes the run-time mouse tells apart.
namespace runclass {
inline constexpr int32_t kLoadType = 3, kCoilType = 7, kContactType = 10, kPushButtonType = 14;
inline constexpr int32_t kSwitchType = 2, kBreakerType = 16, kMeterType = 17, kMotorType = 18;
inline constexpr int32_t kNCPushButton = 31, kNOPushButton = 32, kHeadWithContact = 44;
inline constexpr int32_t kPushToTestIndicator = 58, kCircuitBreaker = 69, kFrameBackA = 72, kFrameBackB = 73;
inline constexpr int32_t kHeldCoil = 13, kBitPropertyLoad = 14;
} // namespace runclass

inline constexpr int32_t kLeftButton = 1, kRightButton = 2;

// What a press on a symbol's operating area does.
enum class RunOperation {
    None,
    PushButtonHead,     // press the head (momentary: held until release)
    SwitchGroup,        // GROUPPRESSED(0)
    BreakerGroup,       // GROUPPRESSED(1)
    ToggleFrame,        // next frame or back to the first, contact moved
    ToggleSwitchFrame,  // the same, contact moved only without a defect
    FrameBack,          // previous frame or, from the first, the last
    ContactDefectCycle, // stuck-code cycle of contact set 1
    PushToTest,         // the indicator's test button
    CoilDefect3,        // defect code 3 on or off
    CoilDefect4,        // defect code 4 on or off
    MotorDefect2,       // Shift + left on a motor
    MotorDefect1,       // Shift + right on a motor
};

struct RunPress {
    int32_t classType = 0, symbolClass = 0;
    int32_t groupNumber = 0; // switch or breaker group of the cell
    int32_t button = 0;      // 1 left, 2 right
    bool shift = false;
    bool troubleshooting = false; // permission flag 10 set
    bool assigned = false;        // the cell is a child of a parent
    bool firstPass = true;        // the first pass of this press
};

bool isContactClassType(int32_t classType);
bool isCoilOrLoadClassType(int32_t classType);
// The first matching row of the operation table.
RunOperation runOperationFor(const RunPress& press);

// The contact defect cycle: no defect -> stuck code 1 -> 2 -> no defect.
int32_t nextContactDefect(int32_t code);

// One row of the motor defect table.
struct MotorDefectStep {
    int32_t code = 0;      // the new defect code
    int32_t status = 0;    // motor status bits to set; 0 none
    bool property1 = false, property2 = false; // set to the engine time
    bool eraseStatusBox = false;
    int32_t action = 0;    // the script action
};
MotorDefectStep motorDefectStep(int32_t button, bool running, int32_t code);

} // namespace relaywright
