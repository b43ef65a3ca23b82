// The run-time mouse's operation table (first matching row), the contact
// defect cycle and the motor defect table.

#include "app/circuit/run_mouse_rules.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using namespace runclass;
using Op = RunOperation;

// Class types and classes of the class tables that the rows name.
constexpr int32_t kIndicatorType = 4, kCoilType = 7, k3WireRelayType = 8, kMultiPositionType = 19;
constexpr int32_t kNCPushButton = 31, kNOPushButton = 32, kSelectorWithContact = 44;

// One press and the operation it must select; the name is printed on failure, since all rows share
// one check.
struct OperationCase {
    const char* name;
    RunPress press;
    Op expected;
};

// The fields not set here keep RunPress's defaults, and the table relies on them: a press in its
// first pass, in normal access, with no group. The helpers below each change one of these
// conditions.
RunPress pressOf(int32_t classType, int32_t symbolClass, int32_t button, bool shift = false)
{
    RunPress p;
    p.classType = classType;
    p.symbolClass = symbolClass;
    p.button = button;
    p.shift = shift;
    return p;
}
// Takes the press by value and returns the changed copy, so it can wrap pressOf inside a table
// row. The assigned flag tells apart the two contact rows: an assigned contact gives None, a free
// one still toggles.
RunPress inTroubleshooting(RunPress p, bool assigned = false)
{
    p.troubleshooting = true;
    p.assigned = assigned;
    return p;
}
// The group number alone changes the result: the same left press on switch class 3 gives
// ToggleSwitchFrame without a group and SwitchGroup with one.
RunPress inGroup(RunPress p)
{
    p.groupNumber = 3;
    return p;
}
// Stands for a button still held after the pass that first saw it. Motor defects change on the
// first pass only; otherwise holding the button would flip the defect again on every pass.
RunPress laterPass(RunPress p)
{
    p.firstPass = false;
    return p;
}

TEST(RunMouseRules, FirstMatchingRowOfTheOperationTable)
{
    // Many rows come in pairs that differ in one condition, so a failure points at the condition
    // at fault. A right press on the latching coil, for example, gives CoilDefect4 in normal
    // access but HeldReset with Shift or in troubleshooting. The last row pairs the contact type
    // with class 7, a class used above with the coil type, and must select nothing. The order of
    // the rows here does not matter; the order of the rules inside runOperationFor does.
    const OperationCase cases[] = {
        {"3-position head left", pressOf(kMultiPositionType, 38, kLeftButton), Op::MultiPositionHead},
        {"3-position head right", pressOf(kMultiPositionType, 38, kRightButton), Op::MultiPositionHead},
        {"selector with contact", pressOf(kMultiPositionType, kSelectorWithContact, kLeftButton),
         Op::MultiPositionHead},
        {"head, troubleshooting", inTroubleshooting(pressOf(kMultiPositionType, 38, kRightButton)),
         Op::MultiPositionHead},
        {"NO push button", pressOf(kPushButtonType, kNOPushButton, kLeftButton), Op::PushButtonHead},
        {"NC push button", pressOf(kPushButtonType, kNCPushButton, kLeftButton), Op::PushButtonHead},
        {"push button with Shift", pressOf(kPushButtonType, kNOPushButton, kLeftButton, true), Op::None},
        {"middle button", pressOf(kPushButtonType, kNOPushButton, 4), Op::None},
        {"switch group", inGroup(pressOf(kSwitchType, 3, kLeftButton)), Op::SwitchGroup},
        {"breaker group", inGroup(pressOf(kBreakerType, kCircuitBreaker, kLeftButton)), Op::BreakerGroup},
        {"contact", pressOf(kContactType, 24, kLeftButton), Op::ToggleFrame},
        {"assigned contact, troubleshooting", inTroubleshooting(pressOf(kContactType, 24, kLeftButton), true),
         Op::None},
        {"free contact, troubleshooting", inTroubleshooting(pressOf(kContactType, 24, kLeftButton)), Op::ToggleFrame},
        {"switch", pressOf(kSwitchType, 3, kLeftButton), Op::ToggleSwitchFrame},
        {"fuse", pressOf(kBreakerType, 66, kLeftButton), Op::ToggleFrame},
        {"fuse, troubleshooting", inTroubleshooting(pressOf(kBreakerType, 66, kLeftButton)), Op::None},
        {"breaker, troubleshooting", inTroubleshooting(pressOf(kBreakerType, kCircuitBreaker, kLeftButton)),
         Op::ToggleFrame},
        {"class 72 right", pressOf(kSwitchType, kFrameBackA, kRightButton), Op::FrameBack},
        {"class 73 right, troubleshooting", inTroubleshooting(pressOf(kSwitchType, kFrameBackB, kRightButton)),
         Op::FrameBack},
        {"contact right", pressOf(kContactType, 24, kRightButton), Op::ContactDefectCycle},
        {"push button right", pressOf(kPushButtonType, kNOPushButton, kRightButton), Op::ContactDefectCycle},
        {"contact right, troubleshooting", inTroubleshooting(pressOf(kContactType, 24, kRightButton)), Op::None},
        {"breaker right", pressOf(kBreakerType, kCircuitBreaker, kRightButton), Op::None},
        {"push-to-test", pressOf(kIndicatorType, kPushToTestIndicator, kLeftButton), Op::PushToTest},
        {"push-to-test, troubleshooting",
         inTroubleshooting(pressOf(kIndicatorType, kPushToTestIndicator, kLeftButton)), Op::PushToTest},
        {"push-to-test right", pressOf(kIndicatorType, kPushToTestIndicator, kRightButton), Op::None},
        {"indicator light left", pressOf(kIndicatorType, 5, kLeftButton), Op::CoilDefect3},
        {"counter right", pressOf(20, 55, kRightButton), Op::CoilDefect4},
        {"coil left", pressOf(kCoilType, 7, kLeftButton), Op::CoilDefect3},
        {"coil right", pressOf(kCoilType, 7, kRightButton), Op::CoilDefect4},
        {"coil, troubleshooting", inTroubleshooting(pressOf(kCoilType, 7, kLeftButton)), Op::None},
        {"motor Shift left", pressOf(kMotorType, 35, kLeftButton, true), Op::MotorDefect2},
        {"motor Shift right", pressOf(kMotorType, 35, kRightButton, true), Op::MotorDefect1},
        {"motor Shift, held on", laterPass(pressOf(kMotorType, 35, kLeftButton, true)), Op::None},
        {"coil Shift", pressOf(kCoilType, 7, kLeftButton, true), Op::None},
        {"latching coil Shift left", pressOf(kCoilType, kHeldResetCoil, kLeftButton, true), Op::HeldReset},
        {"latching coil Shift right", pressOf(kCoilType, kHeldResetCoil, kRightButton, true), Op::HeldReset},
        {"latching coil right", pressOf(kCoilType, kHeldResetCoil, kRightButton), Op::CoilDefect4},
        {"latching coil right, troubleshooting",
         inTroubleshooting(pressOf(kCoilType, kHeldResetCoil, kRightButton)), Op::HeldReset},
        {"latching coil left, troubleshooting", inTroubleshooting(pressOf(kCoilType, kHeldResetCoil, kLeftButton)),
         Op::None},
        {"alternating coil Shift left", pressOf(k3WireRelayType, kAlternatingCoil, kLeftButton, true),
         Op::AlternateFirst},
        {"alternating coil Shift right, troubleshooting",
         inTroubleshooting(pressOf(k3WireRelayType, kAlternatingCoil, kRightButton, true)), Op::AlternateSecond},
        {"power point", pressOf(12, 0, kLeftButton), Op::None},
        {"class type and class disagree", pressOf(kContactType, 7, kLeftButton), Op::None},
    };
    for (const OperationCase& c : cases) EXPECT_EQ(runOperationFor(c.press), c.expected) << c.name;
}

TEST(RunMouseRules, ContactDefectCyclesNoneStuckOneStuckTwo)
{
    // The argument is the contact's present code and the result is the code to store, so feeding
    // each result back in goes 0, 1, 2, 0.
    EXPECT_EQ(nextContactDefect(0), 1);
    EXPECT_EQ(nextContactDefect(1), 2);
    EXPECT_EQ(nextContactDefect(2), 0);
    EXPECT_EQ(nextContactDefect(5), 1) << "any other code starts the cycle";
}

TEST(RunMouseRules, AlternationOptionsOfAThreeWireCoil)
{
    // first chooses the option the press is for: bit 0 when true, bit 1 when false. status is 1
    // for an energized coil and 0 for one at rest.
    struct Case {
        bool first;
        int32_t bits, status;
        AlternationStep expected;
    };
    // Turning an option on clears the other one, and an energized coil also gets a status bit: 16
    // for the first option, 15 for the second. In the second row 0b10 becomes 0b01 with status bit
    // 16. Pressing for an option that is already on clears it and gives status bit 0, even when
    // energized, as in the third row. In the last row bit 1 goes off and bit 2 survives, so 0b110
    // becomes 0b100.
    const Case cases[] = {
        {true, 0b00, 0, {0b01, 0, true}},   // on, coil at rest
        {true, 0b10, 1, {0b01, 16, true}},  // on, second cleared, energized
        {true, 0b01, 1, {0b00, 0, false}},  // off again
        {false, 0b01, 1, {0b10, 15, true}}, // the other option
        {false, 0b110, 0, {0b100, 0, false}}, // other bits stay
    };
    for (const Case& c : cases) {
        const AlternationStep s = alternationStep(c.first, c.bits, c.status);
        // The trace names the row's inputs, because the checks below are the same lines for every
        // row.
        SCOPED_TRACE(::testing::Message() << "first " << c.first << " bits " << c.bits << " status " << c.status);
        EXPECT_EQ(s.bitProperty, c.expected.bitProperty);
        EXPECT_EQ(s.statusBit, c.expected.statusBit);
        EXPECT_EQ(s.nowOn, c.expected.nowOn);
    }
}

// One row of the motor table: the button, whether the motor is running, the defect code it has
// now, and the step that must follow.
struct MotorCase {
    int32_t button;
    bool running;
    int32_t code;
    MotorDefectStep expected;
};

TEST(RunMouseRules, MotorDefectTable)
{
    // Left works on code 2 and right on code 1. Pressing for the code already present clears it to
    // 0, erases the status box and gives action 0; any other press stores the button's own code,
    // replacing the other one, with action 3 for left and 4 for right. A running motor also gets a
    // status: 3 or 4 when left or right clears, 6 or 5 when they set. So left on a running motor
    // with code 1 gives code 2, status 6 and action 3. A stopped motor gets status 0 and neither
    // property.
    const MotorCase cases[] = {
        {kLeftButton, true, 2, {0, 3, false, true, true, 0}},
        {kLeftButton, true, 1, {2, 6, true, false, false, 3}},
        {kLeftButton, true, 0, {2, 6, false, true, false, 3}},
        {kLeftButton, false, 2, {0, 0, false, false, true, 0}},
        {kLeftButton, false, 1, {2, 0, false, false, false, 3}},
        {kRightButton, true, 1, {0, 4, true, true, true, 0}},
        {kRightButton, true, 2, {1, 5, true, false, false, 4}},
        {kRightButton, true, 0, {1, 5, true, true, false, 4}},
        {kRightButton, false, 1, {0, 0, false, false, true, 0}},
        {kRightButton, false, 0, {1, 0, false, false, false, 4}},
    };
    for (const MotorCase& c : cases) {
        // The step is computed from the three inputs alone, so every row stands by itself and rows
        // can be added in any order.
        const MotorDefectStep s = motorDefectStep(c.button, c.running, c.code);
        SCOPED_TRACE(::testing::Message() << "button " << c.button << " running " << c.running << " code " << c.code);
        // The fields are compared one by one, so a failure names the field that differs and the
        // remaining ones are still checked.
        EXPECT_EQ(s.code, c.expected.code);
        EXPECT_EQ(s.status, c.expected.status);
        EXPECT_EQ(s.property1, c.expected.property1);
        EXPECT_EQ(s.property2, c.expected.property2);
        EXPECT_EQ(s.eraseStatusBox, c.expected.eraseStatusBox);
        EXPECT_EQ(s.action, c.expected.action);
    }
}

} // namespace
} // namespace relaywright
