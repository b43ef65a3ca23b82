#include "app/circuit/run_mouse_rules.h"

namespace relaywright {

using namespace runclass;

bool isContactClassType(int32_t classType)
{
    return classType == kSwitchType || classType == kContactType || classType == kPushButtonType ||
           classType == kBreakerType;
}

bool isCoilOrLoadClassType(int32_t classType)
{
    return classType == kLoadType || classType == kCoilType || classType == kMeterType || classType == kMotorType;
}

namespace {

bool isPushButtonHead(int32_t symbolClass)
{
    return symbolClass == kNCPushButton || symbolClass == kNOPushButton || symbolClass == kHeadWithContact;
}

RunOperation contactOperation(const RunPress& p)
{
    const bool left = p.button == kLeftButton;
    const bool handLocked = p.troubleshooting && p.assigned;
    if (p.shift) return RunOperation::None;
    if (!left) {
        if (p.symbolClass == kFrameBackA || p.symbolClass == kFrameBackB) return RunOperation::FrameBack;
        const bool cycles = p.classType == kSwitchType || p.classType == kContactType || p.classType == kPushButtonType;
        return cycles && !p.troubleshooting ? RunOperation::ContactDefectCycle : RunOperation::None;
    }
    if (isPushButtonHead(p.symbolClass)) return RunOperation::PushButtonHead;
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
    if (!p.shift) {
        if (left && p.symbolClass == kPushToTestIndicator) return RunOperation::PushToTest;
        if (p.troubleshooting) return RunOperation::None;
        return left ? RunOperation::CoilDefect3 : RunOperation::CoilDefect4;
    }
    if (p.classType == kMotorType && !p.troubleshooting && p.firstPass)
        return left ? RunOperation::MotorDefect2 : RunOperation::MotorDefect1;
    return RunOperation::None;
}

} // namespace

RunOperation runOperationFor(const RunPress& press)
{
    if (isContactClassType(press.classType)) return contactOperation(press);
    if (isCoilOrLoadClassType(press.classType)) return coilOrLoadOperation(press);
    return RunOperation::None;
}

int32_t nextContactDefect(int32_t code)
{
    if (code == 1) return 2;
    if (code == 2) return 0;
    return 1;
}

MotorDefectStep motorDefectStep(int32_t button, bool running, int32_t code)
{
    const bool left = button == kLeftButton;
    const int32_t own = left ? 2 : 1;   // the defect this button sets
    const int32_t other = left ? 1 : 2; // the one the other button sets
    const int32_t action = left ? 3 : 4;
    if (code == own) {
        if (!running) return {0, 0, false, false, true, 0};
        return left ? MotorDefectStep{0, 3, false, true, true, 0} : MotorDefectStep{0, 4, true, true, true, 0};
    }
    const int32_t status = left ? 6 : 5;
    if (!running) return {own, 0, false, false, false, action};
    if (code == other) return {own, status, true, false, false, action};
    return left ? MotorDefectStep{own, status, false, true, false, action}
                : MotorDefectStep{own, status, true, true, false, action};
}

} // namespace relaywright
