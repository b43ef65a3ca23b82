#pragma once
// Plain rules of the run-time mouse: which operation a press on a symbol
// makes, the contact defect cycle and the motor defect table. The run loop
// (run_loop.h) carries them out on the engine. Which classes are contacts,
// coils or loads and control heads comes from the class predicates of
// RW16Convert, so the rules agree with the class data file the engine loads.

#include <cstdint>

namespace relaywright {

// The class types and classes the run-time mouse tells apart by number.
namespace runclass {
inline constexpr int32_t kSwitchType = 2, kContactType = 10, kPushButtonType = 14, kBreakerType = 16;
inline constexpr int32_t kMotorType = 18;
inline constexpr int32_t kPushToTestIndicator = 58, kCircuitBreaker = 69, kFrameBackA = 72, kFrameBackB = 73;
// A coil whose reset request repeats while the button is held, and one whose
// two alternation options are set by hand.
inline constexpr int32_t kHeldResetCoil = 13, kAlternatingCoil = 14;
// Class groups of ISSYMBOLACLASSOF: with a class type, coils and loads; with
// a class, multi-position and push-button control heads.
inline constexpr int32_t kCoilOrLoadTypeGroup = 2, kMultiPositionHeadGroup = 3, kPushButtonHeadGroup = 5;
} // namespace runclass

inline constexpr int32_t kLeftButton = 1, kRightButton = 2;

// What a press on a symbol's operating area does.
enum class RunOperation {
    None,
    MultiPositionHead,  // one position back (left) or on (right)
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
    HeldReset,          // status bit 10 set, again on every pass while held
    AlternateFirst,     // Shift + left: option bit 0 toggled, bit 1 cleared
    AlternateSecond,    // Shift + right: option bit 1 toggled, bit 0 cleared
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

// Any kind of contact (ISANYTYPEOFCONTACTCLASSTYPE); a coil or load (class-type group 2).
bool isRunContact(int32_t classType, int32_t symbolClass);
bool isRunCoilOrLoad(int32_t classType);
// The first matching row of the operation table.
RunOperation runOperationFor(const RunPress& press);
// Whether the operation repeats on every pass while the button is held.
inline bool repeatsWhileHeld(RunOperation op) { return op == RunOperation::HeldReset; }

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
// The motor defect a script step sets: action 0 clears it (a running motor
// gets the status of the defect taken away), 3 loads it, 4 locks its rotor;
// any other action none (code -1).
MotorDefectStep scriptMotorDefectStep(int32_t action, bool running, int32_t code);

// The alternation options of a class-14 coil after a Shift press: `first`
// (Shift + left) toggles bit 0 and clears bit 1, otherwise the reverse. The
// status bit to set when the toggled option is now on and the coil is
// energized (0 none); an option now on refreshes the status boxes, one now
// off erases the coil's box.
struct AlternationStep {
    int32_t bitProperty = 0;
    int32_t statusBit = 0; // 16 or 15, or 0
    bool nowOn = false;
};
AlternationStep alternationStep(bool first, int32_t bitProperty, int32_t status);

} // namespace relaywright
