// Operator actions during a run. Every routine opens before it closes, with a
// pass in between, and checks for a short after a closing; a short ends the
// routine at once (what moved stays moved) and the caller trips the main
// breaker.

#include "engine/simulation/operator_actions.h"

#include "engine/model/assignments.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"
#include "engine/simulation/contact_operations.h"
#include "engine/simulation/device_events.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/simulation_pass.h"
#include "engine/simulation/static_map.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace rw16 {
namespace {

// The NC classes conduct in frame 0 and the NO classes in any other frame; manualContactChanged
// relies on this split when it turns a frame into a conductor.
constexpr int32_t kNCSwitchClass = 2;
constexpr int32_t kNOSwitchClass = 3;
constexpr int32_t kNCContactClass = 23;
constexpr int32_t kNOContactClass = 24;
constexpr int32_t kNCPushButtonClass = 31;
constexpr int32_t kNOPushButtonClass = 32;
constexpr int32_t kHeadWithContactClass = 44;
constexpr int32_t kChangeoverContactClass = 60;
constexpr int32_t kFuseClass = 66;
constexpr int32_t kBreakerClass = 69;

// Phases for setSymbolConductors. A toggling contact takes kBreak, a flagged pass and then kMake;
// the defect and indicator paths use kBreak alone.
constexpr int32_t kBreak = 0;
constexpr int32_t kMake = 1;
constexpr int32_t kInstantaneous = 0;
// Comes back either in shortFlag or, from contactStateChanged, as the return value.
constexpr int32_t kShorted = -1;
constexpr int32_t kStuckShorted = 4;

// Push-to-test indicator frames: lit while pressed, and the marks the
// push-to-test tester reads.
constexpr int32_t kIndicatorLitFrame = 2;
constexpr int32_t kIndicatorPressedMark = 4;
constexpr int32_t kIndicatorReleasedMark = 5;

// Simulation-log events.
namespace event {
constexpr int32_t kClosed = 3;
constexpr int32_t kOpened = 4;
constexpr int32_t kChangedToPosition = 5;
constexpr int32_t kPressed = 6;
constexpr int32_t kReleased = 7;
constexpr int32_t kToggled = 11;
constexpr int32_t kGroupActivated = 27;
constexpr int32_t kGroupDeActivated = 28;
constexpr int32_t kBreakerOpened = 37;
constexpr int32_t kBreakerClosed = 38;
constexpr int32_t kBreakerGroupOpened = 40;
constexpr int32_t kBreakerGroupClosed = 41;
constexpr int32_t kBreakerGroupTripped = 42;
constexpr int32_t kFuseOpened = 43;
constexpr int32_t kFuseClosed = 44;
} // namespace event

// Troubleshooting-log events.
namespace trouble {
// The two logs number the same action differently: a press is 6 in the simulation log and 10 here,
// so the codes cannot be exchanged between logDeviceEvent and logTrouble.
constexpr int32_t kPressed = 10;
constexpr int32_t kReleased = 11;
constexpr int32_t kChangedToPosition = 12;
constexpr int32_t kBreakerOpened = 13;
constexpr int32_t kBreakerClosed = 14;
constexpr int32_t kTripped = 15;
constexpr int32_t kOpened = 16;
constexpr int32_t kClosed = 17;
constexpr int32_t kToggled = 18;
constexpr int32_t kGroupActivated = 19;
constexpr int32_t kGroupDeactivated = 20;
} // namespace trouble

void logTrouble(int32_t eventCode, CellAddress at, int32_t position = 0)
{
    ADDLINETOTROUBLESHOOTINGLOG(eventCode, at.rung, at.plane, at.column, position, 0);
}

int32_t frameOf(const PackedCell& cell) { return cellValue(cell, cellfield::kFrame); }
int32_t assignmentOf(const PackedCell& cell) { return cellValue(cell, cellfield::kAssignmentLink); }

// The cell of an operated symbol; nullptr for a cell without one.
PackedCell* operatedCell(CellAddress at)
{
    PackedCell* cell = ladderCell(at);
    return cell && cellValue(*cell, cellfield::kSymbolCode) >= 1 ? cell : nullptr;
}

bool isOneOf(int32_t symbolClass, std::initializer_list<int32_t> classes)
{
    return std::find(classes.begin(), classes.end(), symbolClass) != classes.end();
}

// Re-flows and repaints the contacts of the operated head.
void reflowContacts(const PackedCell& head)
{
    repaintMajorFlowAreas();
    repaintAuxiliaryContactFlow(assignmentOf(head));
}

// --- Push buttons ----------------------------------------------------------

bool isMaintained(const PackedCell& head) { return symbolWord(head, 2) != 0 || defectCode(head, 2) != 0; }

// Returns 2 for a maintained head that is already pressed, 1 for any other maintained head, and 0
// for a momentary one or an empty cell. The value is the same whether the press went through,
// could not step the frame or ended in a short, so a short shows only in shortFlag.
int32_t pushButtonPressed(CellAddress at, int32_t& shortFlag)
{
    shortFlag = 0;
    PackedCell* head = operatedCell(at);
    if (!head) return 0;
    const bool maintained = isMaintained(*head);
    // Tested before SYMBOLNEXTFRAME, which would otherwise step a head that is already held down.
    if (maintained && frameOf(*head) == 1) return 2;
    const int32_t result = maintained ? 1 : 0;
    if (SYMBOLNEXTFRAME(at.rung, at.plane, at.column) == 0) return result;
    playDeviceSound(*head, 1);
    logDeviceEvent(*head, event::kPressed);
    logTrouble(trouble::kPressed, at);
    testAllFlag() = 1;
    updateSymbolByLocation(at);

    const int32_t symbolClass = symbolClassOfCell(*head);
    // A defect code freezes only the head's own centre conductor; the contacts assigned to it
    // still move.
    const bool free = defectCode(*head, 1) == 0;
    // Opening half: the button's own NC conductor goes first, then the instantaneous NC contacts.
    // The re-flow and the pass follow before anything closes, so the devices are tested once with
    // both sides open.
    if (symbolClass == kNCPushButtonClass && free) setCentreConductor(at, kNoConductor);
    moveAuxiliaryContacts(ContactMove::ActivateNC, at, kInstantaneous);
    reflowContacts(*head);
    runFlaggedPass();

    if (symbolClass == kNOPushButtonClass && free) setCentreConductor(at, kConductor);
    moveAuxiliaryContacts(ContactMove::ActivateNO, at, kInstantaneous);
    // The press looks for a short both before and after the re-flow, whereas the release looks
    // only after it. Either exit leaves the head in its pressed frame and skips the closing
    // repaint.
    if (circuitIsShorted()) {
        shortFlag = kShorted;
        return result;
    }
    repaintMajorFlowAreas();
    if (circuitIsShorted()) {
        shortFlag = kShorted;
        return result;
    }
    repaintTestSpots(at);
    repaintAuxiliaryContactFlow(assignmentOf(*head));
    repaintAfterOperation();
    return result;
}

// Returns 0 on every path, so shortFlag is the only result that carries news.
int32_t pushButtonReleased(CellAddress at, int32_t& shortFlag)
{
    shortFlag = 0;
    PackedCell* head = operatedCell(at);
    // The frame step happens inside this condition: it runs only for a real head, and a result of
    // 0 ends the release before any sound, log line or contact move. Maintained heads get no
    // special treatment here.
    if (!head || SYMBOLPREVIOUSFRAME(at.rung, at.plane, at.column) == 0) return 0;
    playDeviceSound(*head, 2);
    logDeviceEvent(*head, event::kReleased);
    logTrouble(trouble::kReleased, at);
    testAllFlag() = 1;
    updateSymbolByLocation(at);

    const int32_t symbolClass = symbolClassOfCell(*head);
    const bool free = defectCode(*head, 1) == 0;
    // One half of the release: own conductor, contacts, re-flow, short check. The conductor
    // changes only if the head is of the class named, so for an NC button the first call moves
    // just the NO contacts and the second restores its conductor along with the NC contacts.
    const auto shortedAfter = [&](int32_t buttonClass, uint8_t conductor, ContactMove move) {
        if (symbolClass == buttonClass && free) setCentreConductor(at, conductor);
        moveAuxiliaryContacts(move, at, kInstantaneous);
        repaintMajorFlowAreas();
        if (!circuitIsShorted()) return false;
        shortFlag = kShorted;
        return true;
    };
    // The opening half is checked as well, so a circuit that is still shorted ends the release
    // before the NC contacts close.
    if (shortedAfter(kNOPushButtonClass, kNoConductor, ContactMove::DeactivateNO)) return 0;
    repaintTestSpots(at);
    repaintAuxiliaryContactFlow(assignmentOf(*head));
    runFlaggedPass();
    if (shortedAfter(kNCPushButtonClass, kConductor, ContactMove::DeactivateNC)) return 0;
    repaintTestSpots(at);
    repaintAuxiliaryContactFlow(assignmentOf(*head));
    repaintAfterOperation();
    return 0;
}

// --- Multi-position heads --------------------------------------------------

// The head's own contact (class 44) for a move from `from` to `to`: true
// when it closed or opened (counted with the contacts' closing or opening).
struct HeadContact {
    bool closed = false;
    bool opened = false;
};

// The contact conducts in position 0. A move from 1 to 0 closes it, 0 to 1 opens it, and 2 to 1
// leaves it alone. With the power off, or with a defect code on the head, the conductor is not
// touched and both flags stay false.
HeadContact moveHeadContact(CellAddress at, const PackedCell& head, int32_t from, int32_t to)
{
    HeadContact moved;
    if (symbolClassOfCell(head) != kHeadWithContactClass) return moved;
    const bool powered = GETGLBPOWERSWITCH() == kPowerOn;
    const bool free = defectCode(head, 1) == 0;
    if (to == 0 && powered && free) {
        setCentreConductor(at, kConductor);
        repaintMajorFlowAreas();
        moved.closed = true;
    } else if (from == 0 && to == 1 && powered && free) {
        setCentreConductor(at, kNoConductor);
        repaintMajorFlowAreas();
        moved.opened = true;
    }
    if (powered) repaintTestSpots(at);
    return moved;
}

// Direction 1 steps the frame back and 2 steps it forward. The direction is returned once the head
// has moved, even if a short then cut the routine off; 0 means the head did not move.
int32_t multiPositionHeadChanged(int32_t direction, CellAddress at, int32_t& shortFlag)
{
    shortFlag = 0;
    PackedCell* head = operatedCell(at);
    if (!head || (direction != 1 && direction != 2)) return 0;
    // Read before the step, because the step rewrites the frame in the cell; moveHeadContact needs
    // both the old and the new position.
    const int32_t from = frameOf(*head);
    const int32_t stepped = direction == 1 ? SYMBOLPREVIOUSFRAME(at.rung, at.plane, at.column)
                                           : SYMBOLNEXTFRAME(at.rung, at.plane, at.column);
    if (stepped == 0) return 0;
    const int32_t position = frameOf(*head);
    playDeviceSound(*head, 1);
    // Frames count from 0 but the logs count positions from 1, so frame 2 is logged as position 3.
    logDeviceEvent(*head, event::kChangedToPosition, position + 1);
    logTrouble(trouble::kChangedToPosition, at, position + 1);
    updateSymbolByLocation(at);
    const HeadContact own = moveHeadContact(at, *head, from, position);

    // Each step: the contacts of the move; after a closing, the short check.
    struct Step {
        ContactMove move;
        bool closes;
        // The head's own contact has already switched before the steps begin. This flag makes the
        // matching step do its re-flow and pass even if no assigned contact moved: going from 1 to
        // 0 sets own.closed, so the second step still checks for a short.
        bool headMoved;
    };
    // The order matters: contacts of the old position are released first, NO before NC, then those
    // of the new position operate, NC before NO. Each opening thus gets its own pass before the
    // closing that follows it.
    const std::array<Step, 4> steps{{
        {ContactMove::DeactivateNO, false, false},
        {ContactMove::DeactivateNC, true, own.closed},
        {ContactMove::ActivateNC, false, own.opened},
        {ContactMove::ActivateNO, true, false},
    }};
    for (const Step& step : steps) {
        // The call must stay on the left of the ||, or a head contact that moved would keep the
        // assigned contacts from being moved at all.
        const bool moved = moveMultiPositionContacts(step.move, at, position) != 0 || step.headMoved;
        if (!moved) continue;
        repaintMajorFlowAreas();
        if (step.closes && circuitIsShorted()) {
            shortFlag = kShorted;
            // The remaining steps are dropped, so contacts they would have moved keep their old
            // state while the head already shows the new position.
            return direction;
        }
        repaintAuxiliaryContactFlow(assignmentOf(*head));
        runFlaggedPass();
    }
    repaintAfterOperation();
    return direction;
}

// --- Manual contacts and defects changed during the run ---------------------

struct ContactChange {
    CellAddress at;
    PackedCell& cell;
    int32_t symbolClass;
    // Class, frame and stuck code are copies taken when the record is built, while the cell is a
    // live reference; a later write to the cell does not show in them.
    int32_t frame;
    int32_t stuck; // 0 unless the defects are honoured

    // A centre-conductor change: the pass flag, a re-flow and the test spots.
    void setCentre(uint8_t value) const
    {
        setCentreConductor(at, value);
        reflow();
    }
    void setConductors(int32_t position, int32_t phase) const
    {
        setSymbolConductors(cell, at, position, phase, false);
        reflow();
    }
    void reflow() const
    {
        // Shared tail of both kinds of conductor change. It raises the flag but runs no pass;
        // switchConductors does that itself between its two phases.
        testAllFlag() = 1;
        repaintMajorFlowAreas();
        repaintTestSpots(at);
    }
    // Closes (true) or opens the centre conductor; true when a short remains.
    bool setCentreAndCheck(bool close) const
    {
        setCentre(close ? kConductor : kNoConductor);
        // An opening never reports a short, even if one is present elsewhere in the circuit, since
        // the check is made only after a closing.
        return close && circuitIsShorted();
    }
    // Sets the conductors of the frame, break before make; true when shorted.
    bool switchConductors() const
    {
        // The frame's conductors are set in two phases with a pass between, so the devices see the
        // old path gone before the new one is made.
        setConductors(frame, kBreak);
        runFlaggedPass();
        setConductors(frame, kMake);
        return circuitIsShorted();
    }
    bool unassigned() const { return assignmentOf(cell) == 0; }
};

// Conductor changes of the manual classes; the sound to play (0 none), or
// nullopt after a short.
std::optional<int32_t> manualContactChanged(const ContactChange& c)
{
    // With a stuck device the event is still logged and the sound number still returned; only the
    // conductors stay as they are.
    const bool free = c.stuck == 0;
    // Example with frame 1: an NC switch logs an opening and loses its conductor, while an NO
    // switch logs a closing, gains its conductor and is checked for a short. Both then play sound
    // 2.
    const bool atRest = c.frame == 0;
    if (isOneOf(c.symbolClass, {kNCSwitchClass, kNCContactClass, kNCPushButtonClass})) {
        logDeviceEvent(c.cell, atRest ? event::kClosed : event::kOpened);
        if (free && c.setCentreAndCheck(atRest)) return std::nullopt;
        return c.symbolClass == kNCSwitchClass ? (atRest ? 1 : 2) : 0;
    }
    if (c.symbolClass == kBreakerClass) {
        logDeviceEvent(c.cell, atRest ? event::kBreakerClosed : event::kBreakerOpened);
        logTrouble(atRest ? trouble::kBreakerClosed : trouble::kBreakerOpened, c.at);
        if (free && c.setCentreAndCheck(atRest)) return std::nullopt;
        // Breakers number their sounds the other way round from switches: 2 for closing and 1 for
        // opening, as breakerGroupPressed does too.
        return atRest ? 2 : 1;
    }
    if (c.symbolClass == kFuseClass) {
        logDeviceEvent(c.cell, atRest ? event::kFuseClosed : event::kFuseOpened);
        if (free && c.setCentreAndCheck(atRest)) return std::nullopt;
        return 0;
    }
    if (isOneOf(c.symbolClass, {kNOSwitchClass, kNOContactClass, kNOPushButtonClass})) {
        logDeviceEvent(c.cell, atRest ? event::kOpened : event::kClosed);
        // A contact linked to an assignment is left out of the troubleshooting log; only a
        // free-standing one is entered.
        if (c.unassigned()) logTrouble(atRest ? trouble::kOpened : trouble::kClosed, c.at);
        if (free && c.setCentreAndCheck(!atRest)) return std::nullopt;
        return c.symbolClass == kNOSwitchClass ? (atRest ? 1 : 2) : 0;
    }
    // These classes log an opening in either frame and add a closing when the frame is not 0.
    if (isOneOf(c.symbolClass, {71, 72, 73})) {
        logDeviceEvent(c.cell, event::kOpened);
        if (!atRest) logDeviceEvent(c.cell, event::kClosed);
        if (free && c.switchConductors()) return std::nullopt;
        return 0;
    }
    // The plain NC and NO switches have already returned above, so the switch classes that arrive
    // here set their conductors by frame, with a break and a make.
    if (ISASWITCHCLASS(c.symbolClass) != 0 || c.symbolClass == kChangeoverContactClass) {
        logDeviceEvent(c.cell, event::kToggled);
        if (c.unassigned()) logTrouble(trouble::kToggled, c.at);
        if (free && c.switchConductors()) return std::nullopt;
        return c.symbolClass == kChangeoverContactClass ? 0 : (atRest ? 1 : 2);
    }
    return 0;
}

// Devices never operated by hand whose defect changed during the run: a
// shorted device (stuck code 4) conducts. True when a short remains.
bool defectChanged(const ContactChange& c)
{
    // Any other code, including the 0 that stands for defects not being honoured, takes the
    // conduction away again.
    const bool shorted = c.stuck == kStuckShorted;
    if (isOneOf(c.symbolClass, {4, 5, 67, 7, 10, 11, 13, 12, 35})) return c.setCentreAndCheck(shorted);
    if (isOneOf(c.symbolClass, {36, 62, 64, 65, 15, 55, 56, 14, 22, 63, 70, 61, 68})) {
        // The position here is 1 for shorted and 0 for not shorted; the frame of the device plays
        // no part.
        c.setConductors(shorted ? 1 : 0, kBreak);
        return shorted && circuitIsShorted();
    }
    return false;
}

// Does not step the frame: it reads the one in the cell and brings conductors, logs and sound into
// line with it, so the new frame must be stored before the call. Returns -1 after a short and 0
// otherwise, also for an empty cell.
int32_t contactStateChanged(CellAddress at, bool keepScreens, bool honourDefects)
{
    PackedCell* cell = operatedCell(at);
    if (!cell) return 0;
    const ContactChange change{at, *cell, symbolClassOfCell(*cell), frameOf(*cell),
                               honourDefects ? defectCode(*cell, 1) : 0};
    // False also covers a class that defectChanged does not handle, so the manual classes are
    // tried next in either case.
    if (defectChanged(change)) return kShorted;
    const std::optional<int32_t> sound = manualContactChanged(change);
    if (!sound) return kShorted;
    if (*sound != 0) playDeviceSound(*cell, *sound);
    repaintAfterOperation(keepScreens);
    return 0;
}

// --- Push-to-test indicators ------------------------------------------------

int32_t indicatorPushed(CellAddress at, bool press)
{
    PackedCell* lamp = operatedCell(at);
    if (!lamp) return 0;
    const int32_t frame = frameOf(*lamp);
    // The lit frame and both marks are above 1. While mark 4 stands in the cell, a second press is
    // refused and a release is accepted.
    if (press ? frame > 1 : frame <= 1) return 0;
    setCellValue(*lamp, cellfield::kFrame, press ? kIndicatorLitFrame : 0);
    updateSymbolByLocation(at);
    setSymbolConductors(*lamp, at, press ? 1 : 0, kBreak, true);
    // The mark overwrites the frame only after the symbol has been drawn and its conductors set
    // from the real state, and before the pass, so that the tester finds it.
    setCellValue(*lamp, cellfield::kFrame, press ? kIndicatorPressedMark : kIndicatorReleasedMark);
    runFlaggedPass();
    repaintMajorFlowAreas();
    if (press) repaintAfterOperation();
    else refreshAllScreens();
    return 1;
}

} // namespace

// --- Groups -----------------------------------------------------------------

int32_t switchGroupPressed(CellAddress member, int32_t& shortFlag)
{
    // The pressed member decides for the whole group: from frame 0 the group is activated, from
    // any other frame deactivated. Returns what moved, or 0 after a short, which shortFlag tells
    // apart from a group that did not move.
    shortFlag = 0;
    PackedCell* cell = operatedCell(member);
    if (!cell) return 0;
    const int32_t group = cellValue(*cell, cellfield::kDeviceGroup);
    // Kept in a variable because the moves below may change this very cell, and the sound at the
    // end still needs the original direction.
    const bool deactivate = frameOf(*cell) != 0;
    logDeviceEvent(*cell, deactivate ? event::kGroupDeActivated : event::kGroupActivated);
    logTrouble(deactivate ? trouble::kGroupDeactivated : trouble::kGroupActivated, member);
    // Activating opens the NC side and then closes the NO side; deactivating opens the NO side and
    // then closes the NC side. Either way the group breaks before it makes.
    const ContactMove opening = deactivate ? ContactMove::DeactivateNO : ContactMove::ActivateNC;
    const ContactMove closing = deactivate ? ContactMove::DeactivateNC : ContactMove::ActivateNO;
    int32_t moved = 0;
    if (moveSwitchGroup(opening, group, moved) != 0) {
        repaintMajorFlowAreas();
        repaintSwitchGroupFlow(group);
        runFlaggedPass();
    }
    if (moveSwitchGroup(closing, group, moved) != 0) {
        repaintMajorFlowAreas();
        if (circuitIsShorted()) {
            shortFlag = kShorted;
            return 0;
        }
        repaintSwitchGroupFlow(group);
        runFlaggedPass();
    }
    playDeviceSound(*cell, deactivate ? 1 : 2);
    if (moved != 0) repaintAfterOperation();
    return moved;
}

// Trips the group, or toggles it according to the frame of the pressed member. shortFlag is
// written only when a closing has set a breaker; on other paths the caller's value stands.
int32_t breakerGroupPressed(CellAddress member, bool trip, int32_t& shortFlag)
{
    PackedCell* cell = operatedCell(member);
    if (!cell) return 0;
    const int32_t group = cellValue(*cell, cellfield::kDeviceGroup);
    const bool closed = frameOf(*cell) == 0;
    // Tripping from an open member does nothing at all, with no log line and no sound.
    if (trip && !closed) return 0;
    int32_t moved = 0;
    if (trip) {
        logDeviceEvent(*cell, event::kBreakerGroupTripped);
        logTrouble(trouble::kTripped, member);
        repaintMajorFlowAreas();
        OPENBREAKERSINGROUP(group, moved);
    } else if (!closed) {
        logDeviceEvent(*cell, event::kBreakerGroupClosed);
        logTrouble(trouble::kBreakerClosed, member);
        // A short is only noted here; the sound, repaint and pass below still run.
        if (CLOSEBREAKERSINGROUP(group, moved) != 0) shortFlag = circuitIsShorted() ? kShorted : 0;
    } else {
        logDeviceEvent(*cell, event::kBreakerGroupOpened);
        logTrouble(trouble::kBreakerOpened, member);
        OPENBREAKERSINGROUP(group, moved);
    }
    playDeviceSound(*cell, !trip && !closed ? 2 : 1);
    // With no breaker set, for instance because all are defective, the log line and the sound have
    // still been given but nothing is repainted.
    if (moved == 0) return 0;
    repaintMajorFlowAreas();
    repaintBreakerGroupFlow(group);
    runFlaggedPass();
    repaintAfterOperation();
    return moved;
}

namespace {

// Opens (frame 1) or closes (frame 0) every undamaged breaker of the group.
int32_t setBreakersInGroup(int32_t group, bool open, int32_t& moved)
{
    // Group numbers below 1 are never looked up; they and unknown groups return 0 and leave moved
    // as it was.
    const rw::PTRRANGE* range = group >= 1 ? groupRanges(GroupKind::Breaker).at(group) : nullptr;
    if (!range) return 0;
    bool any = false;
    for (int32_t n = range->First; n <= range->Last; ++n) {
        const rw::GROUPMEMBER* member = groupMembers(GroupKind::Breaker).at(n);
        if (!member) continue;
        const CellAddress at{member->MemberRung, member->MemberPlane, member->MemberColumn};
        PackedCell* cell = operatedCell(at);
        // A member whose cell is empty, holds another class or is defective keeps its frame, so a
        // group can end up with breakers in both positions.
        if (!cell || symbolClassOfCell(*cell) != kBreakerClass || cellValue(*cell, cellfield::kDefective) != 0)
            continue;
        setCellValue(*cell, cellfield::kFrame, open ? 1 : 0);
        updateSymbolByLocation(at);
        setCentreConductor(at, open ? kNoConductor : kConductor);
        // Bits are added and never cleared, so the caller has to start moved at 0. A breaker that
        // already stood in the wanted frame counts as moved too.
        moved |= kSwitchMoved;
        any = true;
    }
    return any ? -1 : 0;
}

} // namespace
} // namespace rw16

using namespace rw16;

int32_t PUSHBUTTONCONTROLHEADPRESSED(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    return pushButtonPressed({rung, plane, column}, shortFlag);
}
int32_t PUSHBUTTONCONTROLHEADRELEASED(int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    return pushButtonReleased({rung, plane, column}, shortFlag);
}
int32_t MULTIPOSITIONCONTROLHEADPOSITIONCHANGED(int32_t direction, int32_t rung, int32_t plane, int32_t column,
                                                int32_t& shortFlag)
{
    return multiPositionHeadChanged(direction, {rung, plane, column}, shortFlag);
}
int32_t CONTACTSTATECHANGED(int32_t rung, int32_t plane, int32_t column, int32_t keepScreens, int32_t defects)
{
    return contactStateChanged({rung, plane, column}, keepScreens != 0, defects != 0);
}
int32_t INDICATORPUSHTOTESTPRESSED(int32_t rung, int32_t plane, int32_t column, int32_t&)
{
    return indicatorPushed({rung, plane, column}, true);
}
int32_t INDICATORPUSHTOTESTRELEASED(int32_t rung, int32_t plane, int32_t column, int32_t&)
{
    return indicatorPushed({rung, plane, column}, false);
}
// Type 1 is a breaker group and every other value a switch group. Trip is passed as false, so this
// entry only toggles breakers.
int32_t GROUPPRESSED(int32_t groupType, int32_t rung, int32_t plane, int32_t column, int32_t& shortFlag)
{
    const CellAddress member{rung, plane, column};
    if (groupType == 1) return breakerGroupPressed(member, false, shortFlag);
    return switchGroupPressed(member, shortFlag);
}
// Sets frames, symbols and conductors but starts no re-flow and no pass; breakerGroupPressed does
// both after the call.
int32_t OPENBREAKERSINGROUP(int32_t group, int32_t& moved) { return setBreakersInGroup(group, true, moved); }
int32_t CLOSEBREAKERSINGROUP(int32_t group, int32_t& moved) { return setBreakersInGroup(group, false, moved); }
