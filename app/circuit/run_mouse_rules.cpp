/*
 * Turns a press, described by plain values, into the operation it stands for, and works out the
 * new defect or option values that some operations need. runOperationFor sorts the press by symbol
 * kind and hands contacts and coils or loads to their own rule functions, where the first matching
 * test wins, so the order of the tests is part of the rules. The step functions compute results
 * from their arguments alone and change nothing themselves. No state is kept here between calls.
 */
#include "app/circuit/run_mouse_rules.h"

#include "platform/rw16convert/rw16convert.h"

namespace relaywright {

using namespace runclass;

bool isRunContact(int32_t classType, int32_t symbolClass)
{
    return ISANYTYPEOFCONTACTCLASSTYPE(classType, symbolClass) != 0;
}

bool isRunCoilOrLoad(int32_t classType) { return ISSYMBOLACLASSOF(kCoilOrLoadTypeGroup, classType) != 0; }

namespace {

bool inClassGroup(int32_t group, int32_t symbolClass)
{
    // Zero and negative classes are answered here and never reach the predicate.
    return symbolClass > 0 && ISSYMBOLACLASSOF(group, symbolClass) != 0;
}

RunOperation contactOperation(const RunPress& p)
{
    const bool left = p.button == kLeftButton;
    // This lock only guards the two single-frame toggles below; heads and grouped switches are
    // matched before it is consulted.
    const bool handLocked = p.troubleshooting && p.assigned;
    if (p.shift) return RunOperation::None;
    if (!left) {
        if (p.symbolClass == kFrameBackA || p.symbolClass == kFrameBackB) return RunOperation::FrameBack;
        const bool cycles = p.classType == kSwitchType || p.classType == kContactType || p.classType == kPushButtonType;
        return cycles && !p.troubleshooting ? RunOperation::ContactDefectCycle : RunOperation::None;
    }
    // Heads and groups must be tested before the plain types, or a grouped switch would toggle
    // alone as a ToggleSwitchFrame.
    if (inClassGroup(kPushButtonHeadGroup, p.symbolClass)) return RunOperation::PushButtonHead;
    if (p.classType == kSwitchType && p.groupNumber > 0) return RunOperation::SwitchGroup;
    if (p.classType == kBreakerType && p.groupNumber > 0) return RunOperation::BreakerGroup;
    if (p.classType == kContactType && !handLocked) return RunOperation::ToggleFrame;
    if (p.classType == kSwitchType && !handLocked) return RunOperation::ToggleSwitchFrame;
    // In troubleshooting access only a circuit breaker resets by hand (a fuse stays blown).
    if (p.classType == kBreakerType && (!p.troubleshooting || p.symbolClass == kCircuitBreaker))
        return RunOperation::ToggleFrame;
    return RunOperation::None;
}

RunOperation coilOrLoadOperation(const RunPress& p)
{
    const bool left = p.button == kLeftButton;
    const bool indicator = p.symbolClass == kPushToTestIndicator;
    if (!p.shift) {
        if (left && indicator) return RunOperation::PushToTest;
        // The indicator is excluded so that a right press on it does nothing instead of setting a
        // defect.
        if (!p.troubleshooting && !indicator) return left ? RunOperation::CoilDefect3 : RunOperation::CoilDefect4;
        if (!left && p.troubleshooting && p.symbolClass == kHeldResetCoil) return RunOperation::HeldReset;
        return RunOperation::None;
    }
    // Limited to the first pass because a second step with the same button would clear the defect
    // just set.
    if (p.classType == kMotorType && !p.troubleshooting && p.firstPass)
        return left ? RunOperation::MotorDefect2 : RunOperation::MotorDefect1;
    if (p.symbolClass == kHeldResetCoil) return RunOperation::HeldReset;
    if (p.symbolClass == kAlternatingCoil) return left ? RunOperation::AlternateFirst : RunOperation::AlternateSecond;
    return RunOperation::None;
}

} // namespace

RunOperation runOperationFor(const RunPress& press)
{
    const bool leftOrRight = press.button == kLeftButton || press.button == kRightButton;
    if (!leftOrRight) return RunOperation::None;
    // Tested ahead of the contact rules, so neither Shift nor the access level blocks a
    // multi-position head.
    if (inClassGroup(kMultiPositionHeadGroup, press.symbolClass)) return RunOperation::MultiPositionHead;
    if (isRunContact(press.classType, press.symbolClass)) return contactOperation(press);
    if (isRunCoilOrLoad(press.classType)) return coilOrLoadOperation(press);
    return RunOperation::None;
}

int32_t nextContactDefect(int32_t code)
{
    if (code == 1) return 2;
    if (code == 2) return 0;
    // Code 0 and any unexpected code both enter the cycle at 1.
    return 1;
}

MotorDefectStep motorDefectStep(int32_t button, bool running, int32_t code)
{
    const bool left = button == kLeftButton;
    const int32_t own = left ? 2 : 1;   // the defect this button sets
    const int32_t other = left ? 1 : 2; // the one the other button sets
    const int32_t action = left ? 3 : 4;
    // A second press of the same button takes the defect away; a running motor also gets status 3
    // (left) or 4 (right).
    if (code == own) {
        if (!running) return {0, 0, false, false, true, 0};
        return left ? MotorDefectStep{0, 3, false, true, true, 0} : MotorDefectStep{0, 4, true, true, true, 0};
    }
    const int32_t status = left ? 6 : 5;
    if (!running) return {own, 0, false, false, false, action};
    // Replacing the other defect on a running motor sets only the first time, whichever button is
    // used: left with code 1 gives code 2, status 6, action 3.
    if (code == other) return {own, status, true, false, false, action};
    return left ? MotorDefectStep{own, status, false, true, false, action}
                : MotorDefectStep{own, status, true, true, false, action};
}

// Unlike the mouse rule, actions 3 and 4 ignore the present code, so repeating one sets the same
// defect again rather than clearing it.
MotorDefectStep scriptMotorDefectStep(int32_t action, bool running, int32_t code)
{
    switch (action) {
    case 0:
        if (running && code == 2) return {0, 3, false, true, true, action};
        if (running && code == 1) return {0, 4, true, true, true, action};
        return {0, 0, false, false, true, action};
    case 3:
        if (running) return {2, 6, false, true, false, action};
        return {2, 0, false, false, false, action};
    case 4:
        if (running) return {1, 5, true, true, false, action};
        return {1, 0, false, false, false, action};
    default: return {-1, 0, false, false, false, action};
    }
}

AlternationStep alternationStep(bool first, int32_t bitProperty, int32_t status)
{
    const int32_t toggled = first ? 0 : 1;
    const int32_t cleared = first ? 1 : 0;
    AlternationStep step;
    // Clearing comes first, so both options are never on together: with `first`, 2 becomes 1, and
    // a further press turns 1 into 0.
    step.bitProperty = (bitProperty & ~(1 << cleared)) ^ (1 << toggled);
    step.nowOn = ((step.bitProperty >> toggled) & 1) != 0;
    const bool energized = (status & 1) != 0;
    if (step.nowOn && energized) step.statusBit = first ? 16 : 15;
    return step;
}

} // namespace relaywright
