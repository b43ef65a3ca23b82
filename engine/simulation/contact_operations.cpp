// Moving assigned contacts and switches, and the break-before-make steps over
// the circuit-run lists. A move changes the child's frame and redraws it; its
// conductor follows unless a defect holds it (the picture still moves). None
// of these routines logs or plays a sound: their callers do.

#include "engine/simulation/contact_operations.h"

#include "engine/model/assignments.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "engine/simulation/circuit_runs.h"
#include "engine/simulation/clock.h"
#include "engine/simulation/flow_map.h"
#include "engine/simulation/flow_repaint.h"
#include "engine/simulation/run_hooks.h"
#include "engine/simulation/static_map.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/assignment.h"
#include "shared/vbmath.h"

#include <array>

namespace rw16 {
namespace {

constexpr int32_t kNCContactClass = 23;
constexpr int32_t kNOContactClass = 24;
constexpr int32_t kChangeoverContactClass = 60;
constexpr int32_t kTwoMaskContactClass = 71;
constexpr int32_t kNCSwitchClass = 2;
constexpr int32_t kNOSwitchClass = 3;
constexpr int32_t kChangeoverSwitchClass = 27;

constexpr int32_t kBreak = 0;
constexpr int32_t kMake = 1;
constexpr bool kHonourDefect = true;
// Positions run from 0 to 7; maskHasPosition answers false for a position outside that range,
// whatever the mask holds.
constexpr int32_t kPositionMaskBits = 8;
// Colour indexes of a remaining delay towards activation and de-activation.
constexpr int32_t kActivationDelayColour = 2;
constexpr int32_t kDeactivationDelayColour = 12;
// Status word of a child switch whose activation delay runs.
constexpr int32_t kSwitchTimingStatus = 1;

bool activates(ContactMove m) { return m == ContactMove::ActivateNC || m == ContactMove::ActivateNO; }
bool normallyClosed(ContactMove m) { return m == ContactMove::ActivateNC || m == ContactMove::DeactivateNC; }
// Activating an NC child or returning an NO child opens it (the break step).
int32_t phaseOf(ContactMove m)
{
    return m == ContactMove::ActivateNC || m == ContactMove::DeactivateNO ? kBreak : kMake;
}
// The conductor follows from the phase alone: ActivateNO and DeactivateNC both write kConductor,
// the other two moves kNoConductor.
uint8_t conductorOf(ContactMove m) { return phaseOf(m) == kBreak ? kNoConductor : kConductor; }
// Frame 1 is the operated picture and frame 0 the resting one, for NC and NO children alike.
int32_t targetFrame(ContactMove m) { return activates(m) ? 1 : 0; }

// One child of a parent, read from its assignment record.
struct Child {
    int32_t index;
    // A widened copy of the packed table entry. A change made here is lost unless storeChild
    // writes it back.
    rw::LADASSIGNMENT record;
    CellAddress at;
    // Points at the live ladder cell, so frame and state changes take effect at once, unlike those
    // to `record`. forEachChild never passes a visitor a null here.
    PackedCell* cell;
    int32_t symbolClass;
};

// Visits the children of the parent cell whose cell holds a symbol.
template <typename Visit>
void forEachChild(CellAddress parent, Visit visit)
{
    // A parent without a cell, a link below 1 or a link without a range simply has no children;
    // callers then see that nothing moved.
    const PackedCell* p = ladderCell(parent);
    if (!p) return;
    const int32_t link = cellValue(*p, cellfield::kAssignmentLink);
    const rw::PTRRANGE* range = link >= 1 ? assignmentRanges().at(link) : nullptr;
    if (!range) return;
    // Both ends are inclusive, so a range whose Last lies below its First visits nothing. Entries
    // that cannot be found are skipped and do not end the walk.
    for (int32_t n = range->First; n <= range->Last; ++n) {
        const rw::LadAssignmentPacked* packed = assignmentTable().at(n);
        if (!packed) continue;
        Child c{n, {}, {}, nullptr, 0};
        rw::widen(*packed, c.record);
        c.at = {c.record.ChildRung, c.record.ChildPlane, c.record.ChildColumn};
        c.cell = ladderCell(c.at);
        if (!c.cell) continue;
        const int32_t code = cellValue(*c.cell, cellfield::kSymbolCode);
        if (code < 1) continue;
        c.symbolClass = symbolClassOf(code);
        visit(c);
    }
}

void storeChild(const Child& c)
{
    if (rw::LadAssignmentPacked* packed = assignmentTable().at(c.index)) rw::narrow(c.record, *packed);
}

// The stuck code of the cell's first contact set; 0 when it is not held.
int32_t stuckCode(const PackedCell& cell)
{
    // The defect byte is handed over as a local copy, so the cell's own byte stays as it is
    // whatever the call does with its argument.
    uint8_t defect = cell[rw::LadIndexOffset::Defective];
    return accessDefectiveValue(-2, defect, 1, 0);
}

int32_t frameOf(const PackedCell& cell) { return cellValue(cell, cellfield::kFrame); }

void setFrameAndRedraw(const Child& c, int32_t frame)
{
    // The frame must be stored before the redraw, because the redraw receives only the address and
    // has to take the frame from the cell.
    setCellValue(*c.cell, cellfield::kFrame, frame);
    updateSymbolByLocation(c.at);
}

// An NC (class 23) or NO (class 24) contact: one frame step; a contact that
// cannot step is left alone and does not count.
bool moveSimpleContact(const Child& c, ContactMove m, bool conductorAllowed)
{
    // The step is tried even on a stuck contact, so its picture moves. An answer of 0 ends the
    // move before the redraw and before the conductor is touched.
    const int32_t stepped = activates(m) ? SYMBOLNEXTFRAME(c.at.rung, c.at.plane, c.at.column)
                                         : SYMBOLPREVIOUSFRAME(c.at.rung, c.at.plane, c.at.column);
    if (stepped == 0) return false;
    updateSymbolByLocation(c.at);
    // Two conditions guard the conductor: the caller's permission, which moveMultiPositionContacts
    // ties to the power switch, and the absence of a defect that holds the contact.
    if (conductorAllowed && stuckCode(*c.cell) == 0) setCentreConductor(c.at, conductorOf(m));
    return true;
}

// A changeover contact (class 60) opens its NC side in the break step and
// changes its picture and closes its NO side in the make step; on return it
// opens the NO side first and closes the NC side with the picture change.
bool moveChangeoverContact(const Child& c, ContactMove m)
{
    switch (m) {
    // The frame passed is the one the move leads to, although the cell still shows frame 0 until
    // ActivateNO. The break step therefore counts as a move without any change of picture.
    case ContactMove::ActivateNC: setSymbolConductors(*c.cell, c.at, 1, kBreak, kHonourDefect); return true;
    case ContactMove::ActivateNO:
        // Only a contact still at rest can make. A repeated ActivateNO finds frame 1 and reports
        // no move, so it causes no further repaint; DeactivateNC has the mirrored test.
        if (frameOf(*c.cell) != 0) return false;
        setFrameAndRedraw(c, 1);
        setSymbolConductors(*c.cell, c.at, 1, kMake, kHonourDefect);
        return true;
    case ContactMove::DeactivateNC:
        if (frameOf(*c.cell) != 1) return false;
        setFrameAndRedraw(c, 0);
        setSymbolConductors(*c.cell, c.at, 0, kMake, kHonourDefect);
        return true;
    case ContactMove::DeactivateNO: setSymbolConductors(*c.cell, c.at, 0, kBreak, kHonourDefect); return true;
    }
    return false;
}

bool moveContact(const Child& c, ContactMove m, bool conductorAllowed)
{
    // A simple contact answers only to the moves of its own kind: ActivateNC on a class 24 child
    // falls through and returns false. A changeover contact takes all four moves.
    if (c.symbolClass == (normallyClosed(m) ? kNCContactClass : kNOContactClass))
        return moveSimpleContact(c, m, conductorAllowed);
    if (c.symbolClass == kChangeoverContactClass) return moveChangeoverContact(c, m);
    return false;
}

bool maskHasPosition(int32_t mask, int32_t position)
{
    // The range is tested before the shift, since shifting by a negative count is undefined. Mask
    // 5 (binary 101) holds positions 0 and 2.
    return position >= 0 && position < kPositionMaskBits && ((mask >> position) & 1) != 0;
}

// A contact block of two contacts (class 71) under a multi-position head:
// mask A closes contact 1 (frame 1), mask B contact 2 (frame 2).
bool moveTwoMaskContact(const Child& c, ContactMove m, int32_t position)
{
    const bool first = maskHasPosition(c.record.Reserved7, position);
    const bool second = maskHasPosition(c.record.Reserved8, position);
    if (m == ContactMove::DeactivateNO) {
        // The block returns to rest only when neither mask holds the new position. If one does,
        // ActivateNO handles the change, and a block already in frame 0 reports no move.
        if (first || second || frameOf(*c.cell) == 0) return false;
        setFrameAndRedraw(c, 0);
        setSymbolConductors(*c.cell, c.at, 0, kBreak, kHonourDefect);
        return true;
    }
    // The NC moves do nothing to this class. Its whole change of position, opening included,
    // happens in the ActivateNO call.
    if (m != ContactMove::ActivateNO || (!first && !second)) return false;
    // This is the same break call as on the return to rest, run before the make call below, so
    // that a change from frame 1 to frame 2 also breaks before it makes.
    setSymbolConductors(*c.cell, c.at, 0, kBreak, kHonourDefect);
    // Mask A wins when both hold the position. With A = 1 and B = 3, position 0 gives frame 1 and
    // position 1 gives frame 2.
    const int32_t frame = first ? 1 : 2;
    setCellValue(*c.cell, cellfield::kFrame, frame);
    setSymbolConductors(*c.cell, c.at, frame, kMake, kHonourDefect);
    updateSymbolByLocation(c.at);
    return true;
}

// Names the one class a move must leave alone. Testing for exclusion rather than for a match lets
// changeover and other multi-contact switches accept both the NC and the NO moves.
int32_t excludedSwitchClass(ContactMove m) { return normallyClosed(m) ? kNOSwitchClass : kNCSwitchClass; }
bool isSwitchOfKind(int32_t symbolClass, ContactMove m)
{
    return ISASWITCHCLASS(symbolClass) != 0 && symbolClass != excludedSwitchClass(m);
}

// Sets the switch's frame for the move (whatever it was), redraws it and sets
// its conductors: through its pattern, or its centre when not stuck.
void throwSwitch(CellAddress at, PackedCell& cell, ContactMove m, bool patternConductors)
{
    setCellValue(cell, cellfield::kFrame, targetFrame(m));
    updateSymbolByLocation(at);
    // The pattern call is told to honour a defect; the centre path has no such argument and must
    // test the stuck code itself. In both cases the frame has already changed, so a held switch
    // still shows the new picture.
    if (patternConductors)
        setSymbolConductors(cell, at, targetFrame(m), phaseOf(m), kHonourDefect);
    else if (stuckCode(cell) == 0)
        setCentreConductor(at, conductorOf(m));
}

// The time at which the parent's last change started for the reaction type;
// -1 when nothing is timed.
float parentStart(const PackedCell& parent, int32_t reaction)
{
    // These are the parent's properties. On a child switch the same two fields hold the activation
    // and de-activation lengths, which moveSwitches reads.
    if (reaction == 0) return cellFloat(parent, rw::LadIndexOffset::Property1);
    if (reaction == 1) return cellFloat(parent, rw::LadIndexOffset::Property2);
    return -1.0f;
}

void finishSwitchDelay(const Child& c, ContactMove m, int32_t& result)
{
    // A grouped switch takes its whole group along as soon as its own delay is over, and `result`
    // gains kSwitchMoved only if some member was acted on. The child's own class is not tested on
    // this path.
    if (const int32_t group = cellValue(*c.cell, cellfield::kDeviceGroup); group > 0) {
        moveSwitchGroup(m, group, result);
        if (cellValue(*c.cell, cellfield::kDefective) == 0) eraseRunningStatusBox(c.at);
        return;
    }
    if (!isSwitchOfKind(c.symbolClass, m)) return;
    // Here every multiple-contact class sets its conductors through the pattern; moveSwitchGroup
    // does so for class 27 only.
    throwSwitch(c.at, *c.cell, m, ISAMULTIPLECONTACTSWITCHCLASS(c.symbolClass) != 0);
    result |= kSwitchMoved;
    eraseRunningStatusBox(c.at);
}

void showSwitchDelay(Child& c, ContactMove m, float remaining)
{
    // The frame the switch still holds while it waits: 0 before an activation, 1 before a return.
    // A switch already in its target frame shows no countdown.
    const int32_t waitingFrame = activates(m) ? 0 : 1;
    if (!isSwitchOfKind(c.symbolClass, m) || frameOf(*c.cell) != waitingFrame ||
        cellValue(*c.cell, cellfield::kDefective) != 0)
        return;
    const int32_t colour = activates(m) ? kActivationDelayColour : kDeactivationDelayColour;
    // The hook gets the value shown last along with the new one. Only when it answers non-zero is
    // the new value kept, and storeChild is needed because `record` is a copy.
    if (runHooks().showRemainingDelay(c.at, remaining, c.record.ShownDelay, colour) != 0) {
        c.record.ShownDelay = remaining;
        storeChild(c);
    }
    // Written on every timed activation pass, whether or not the hook showed a new value. A
    // running return delay leaves the status word alone.
    if (activates(m)) setCellValue(*c.cell, cellfield::kRunState, kSwitchTimingStatus);
}

// Re-flows and repaints after a device's children moved.
void repaintAfterMove(const PackedCell& device)
{
    repaintMajorFlowAreas();
    repaintAuxiliaryContactFlow(cellValue(device, cellfield::kAssignmentLink));
}

CellAddress addressOf(const CircuitRunRecord& r) { return {r.rung, r.plane, r.column}; }

// Visits the devices of a circuit-run list whose cell exists.
template <typename Visit>
void forEachDevice(int32_t list, Visit visit)
{
    EngineArray<CircuitRunRecord>* records = circuitRunList(list);
    if (!records) return;
    // Entries count from 1 up to and including upper(). A record whose cell does not exist is
    // passed over, and the rest of the list is still visited.
    for (int32_t i = 1; i <= records->upper(); ++i) {
        const CircuitRunRecord& r = *records->at(i);
        if (PackedCell* cell = ladderCell(addressOf(r))) visit(addressOf(r), *cell);
    }
}

// Pending moves of a status word (`RelayStatusBits`): per reaction type the
// first pending bit of the pair is served.
struct PendingMove {
    // A bit number, not a mask: clearBit and the tests shift by it.
    int32_t bit;
    ContactMove move;
    int32_t reaction;
};
using PendingPair = std::array<PendingMove, 2>;
// One row per reaction type, with the bits of type 1 lying four above those of type 0. The order
// within a pair sets the priority: with bits 1 and 4 both pending, ActivateNC is served and bit 4
// waits for a later call.
constexpr std::array<PendingPair, 2> kBreakMoves{{
    {{{1, ContactMove::ActivateNC, 0}, {4, ContactMove::DeactivateNO, 0}}},
    {{{5, ContactMove::ActivateNC, 1}, {8, ContactMove::DeactivateNO, 1}}},
}};
// The make step uses the remaining bits, 2 and 3 for type 0 and 6 and 7 for type 1, so clearing a
// break bit never drops a pending make move. Activation again comes first.
constexpr std::array<PendingPair, 2> kMakeMoves{{
    {{{3, ContactMove::ActivateNO, 0}, {2, ContactMove::DeactivateNC, 0}}},
    {{{7, ContactMove::ActivateNO, 1}, {6, ContactMove::DeactivateNC, 1}}},
}};

void clearBit(PackedCell& cell, int32_t bit)
{
    // Clears one bit and keeps the other pending moves: a word of 10 (bits 1 and 3) becomes 8 when
    // bit 1 is cleared.
    setCellValue(cell, cellfield::kRunState, cellValue(cell, cellfield::kRunState) & ~(1 << bit));
}

// The contact step of one list: each device's pending moves of the pairs,
// its bits cleared whether or not a contact moved. True when any moved.
bool contactStep(int32_t list, const std::array<PendingPair, 2>& pairs)
{
    bool anyMoved = false;
    forEachDevice(list, [&](CellAddress at, PackedCell& cell) {
        bool moved = false;
        for (const PendingPair& pair : pairs)
            for (const PendingMove& p : pair) {
                if (!rw::bitSet(cellValue(cell, cellfield::kRunState), p.bit)) continue;
                // The call stands left of `||` so that it runs even when the first pair has
                // already moved something; swapped, the second reaction type would be skipped.
                moved = moveAuxiliaryContacts(p.move, at, p.reaction) != 0 || moved;
                clearBit(cell, p.bit);
                // Leaves this pair only. The other reaction type is still served in the same step.
                break;
            }
        // One repaint per device, after both reaction types have been served and only if a contact
        // moved.
        if (moved) repaintAfterMove(cell);
        anyMoved = anyMoved || moved;
    });
    return anyMoved;
}

// The motor switch step: the pending bits of a copy of each motor's word; a
// bit is cleared only when none of its switches is still timing.
bool motorSwitchStep(const std::array<PendingPair, 2>& pairs)
{
    bool anyMoved = false;
    forEachDevice(kMotorList, [&](CellAddress at, PackedCell& cell) {
        // Read once per motor, so both of its reaction types are timed against the same moment.
        const float now = timeOfDay();
        // Both pairs are decided from this copy, while clearBit changes the live word. Writes made
        // during the moves do not alter which bits are served in this turn.
        const int32_t pending = cellValue(cell, cellfield::kRunState);
        bool moved = false;
        for (const PendingPair& pair : pairs)
            for (const PendingMove& p : pair) {
                if (!rw::bitSet(pending, p.bit)) continue;
                const int32_t result = moveSwitches(p.move, at, p.reaction, now);
                // With two switches of delays 0 and 5 seconds, the first call throws one and
                // answers 3 (moved and running). The bit stays set, so later calls come back for
                // the second switch.
                if ((result & kSwitchDelayRunning) == 0) clearBit(cell, p.bit);
                moved = moved || (result & kSwitchMoved) != 0;
                break;
            }
        if (moved) repaintAfterMove(cell);
        anyMoved = anyMoved || moved;
    });
    return anyMoved;
}

// The short check runs only when a closing moved something; otherwise the answer is 0 without
// calling the hook.
int32_t shortAfterMake(bool moved) { return moved ? runHooks().circuitShorted() : 0; }

} // namespace

void setCentreConductor(CellAddress at, uint8_t value)
{
    // A cell for which no map point is found is left without a write, and the caller is not told.
    if (const std::optional<MapPoint> p = mapPointOfCode(kSymbolCentre, at)) setFlowByte(*p, value);
}

int32_t moveAuxiliaryContacts(ContactMove move, CellAddress parent, int32_t reaction)
{
    bool moved = false;
    forEachChild(parent, [&](const Child& c) {
        // Mode holds the child's reaction type, so children of the other type stay put. The move
        // is called before `moved` is tested, so one success does not stop the remaining children.
        if (c.record.Mode == reaction) moved = moveContact(c, move, true) || moved;
    });
    return moved ? 1 : 0;
}

int32_t moveMultiPositionContacts(ContactMove move, CellAddress head, int32_t position)
{
    // Without power, simple contacts still change their picture but their conductors stay. Classes
    // 60 and 71 do not receive this flag and set their conductors regardless.
    const bool powerOn = GETGLBPOWERSWITCH() == kPowerOn;
    bool moved = false;
    forEachChild(head, [&](const Child& c) {
        // Taken before the mask test below, because that test looks at the first mask only and
        // this class needs both.
        if (c.symbolClass == kTwoMaskContactClass) {
            moved = moveTwoMaskContact(c, move, position) || moved;
            return;
        }
        // Activating acts on the children operated in the position, returning on the others.
        if (maskHasPosition(c.record.Reserved7, position) != activates(move)) return;
        moved = moveContact(c, move, powerOn) || moved;
    });
    return moved ? 1 : 0;
}

int32_t moveSwitches(ContactMove move, CellAddress parent, int32_t reaction, float now)
{
    const PackedCell* p = ladderCell(parent);
    if (!p) return 0;
    int32_t result = 0;
    forEachChild(parent, [&](Child& c) {
        if (c.record.Mode != reaction) return;
        const float start = parentStart(*p, reaction);
        float length = 0;
        if (activates(move)) {
            // An activation whose parent has no start time is skipped without reporting a running
            // delay, so this child does not keep the parent's move pending.
            if (start == -1.0f) return;
            length = cellFloat(*c.cell, rw::LadIndexOffset::Property1);
        } else {
            length = cellFloat(*c.cell, rw::LadIndexOffset::Property2);
            if (length < 0) return; // the switch stays when its parent drops out
        }
        float remaining = 0;
        // With start 100 and length 5, a call at 103 leaves 2 and reports a running delay; at 105
        // nothing remains and the switch is thrown.
        if (delayElapsed(now, start, length, remaining) != 0) {
            finishSwitchDelay(c, move, result);
            return;
        }
        showSwitchDelay(c, move, remaining);
        // Set even when showSwitchDelay returned early, for instance because of a defect. Callers
        // keep the move pending on this bit, not on what was displayed.
        result |= kSwitchDelayRunning;
    });
    return result;
}

// `moved` is only added to, never cleared, so the caller must initialise it. finishSwitchDelay
// relies on this to gather the results of several children in one word.
int32_t moveSwitchGroup(ContactMove move, int32_t group, int32_t& moved)
{
    if (group < 1) return 0;
    const rw::PTRRANGE* range = groupRanges(GroupKind::Switch).at(group);
    if (!range) return 0;
    bool any = false;
    for (int32_t n = range->First; n <= range->Last; ++n) {
        const rw::GROUPMEMBER* member = groupMembers(GroupKind::Switch).at(n);
        if (!member) continue;
        const CellAddress at{member->MemberRung, member->MemberPlane, member->MemberColumn};
        PackedCell* cell = ladderCell(at);
        if (!cell || cellValue(*cell, cellfield::kSymbolCode) < 1) continue;
        const int32_t symbolClass = symbolClassOf(cellValue(*cell, cellfield::kSymbolCode));
        // Members of the excluded kind are passed over, so one group may mix NC and NO switches
        // and each answers to its own moves.
        if (!isSwitchOfKind(symbolClass, move)) continue;
        throwSwitch(at, *cell, move, symbolClass == kChangeoverSwitchClass);
        moved |= kSwitchMoved;
        any = true;
    }
    return any ? -1 : 0;
}

// The outcome is dropped: opening calls for no short check, and contactStep has already repainted
// the devices that moved.
void openContacts(int32_t list) { contactStep(list, kBreakMoves); }

void closeContacts(int32_t list, int32_t& shortFlag)
{
    shortFlag = 0;
    shortFlag = shortAfterMake(contactStep(list, kMakeMoves));
}

int32_t openSwitches(int32_t list, float now)
{
    int32_t result = 0;
    forEachDevice(list, [&](CellAddress at, PackedCell& cell) {
        const int32_t state = cellValue(cell, cellfield::kRunState);
        int32_t moved = 0;
        if (state == kLoadJustEnergized) {
            moved = moveSwitches(ContactMove::ActivateNC, at, 0, now);
            // The state advances from 7 to 11 only when no NC switch is still timing; until then
            // it stays 7 and the next call tries again. The return path goes from 1 to 5 in the
            // same way.
            if ((moved & kSwitchDelayRunning) == 0) setCellValue(cell, cellfield::kRunState, kLoadNCOperated);
        } else if (state == kLoadJustDeEnergized) {
            moved = moveSwitches(ContactMove::DeactivateNO, at, 0, now);
            if ((moved & kSwitchDelayRunning) == 0) setCellValue(cell, cellfield::kRunState, kLoadNOReturned);
        }
        if ((moved & kSwitchMoved) == 0) return;
        repaintAfterMove(cell);
        result = 1;
    });
    return result;
}

int32_t closeSwitches(int32_t list, float now, int32_t& shortFlag)
{
    shortFlag = 0;
    int32_t result = 0;
    forEachDevice(list, [&](CellAddress at, PackedCell& cell) {
        const int32_t state = cellValue(cell, cellfield::kRunState);
        int32_t moved = 0;
        // Captures `moved` by reference, so it must be called after moveSwitches has filled it;
        // called earlier, it would see 0 and report the change as done.
        const auto settle = [&](int32_t whileTiming, int32_t done) {
            setCellValue(cell, cellfield::kRunState, (moved & kSwitchDelayRunning) != 0 ? whileTiming : done);
        };
        if (state == kLoadJustEnergized) {
            // State 7 here means that openSwitches left NC switches timing. NO switches whose
            // delay is over close already, but the state is kept so that the opening is tried
            // again.
            moved = moveSwitches(ContactMove::ActivateNO, at, 0, now);
        } else if (state == kLoadJustDeEnergized) {
            moved = moveSwitches(ContactMove::DeactivateNC, at, 0, now);
        } else if (state == kLoadNCOperated) {
            moved = moveSwitches(ContactMove::ActivateNO, at, 0, now);
            // Completes the activation from 11 to 6. If an NO switch is still timing, the state
            // falls back to 7, and both the opening and closing steps run again on later calls.
            settle(kLoadJustEnergized, kLoadOn);
        } else if (state == kLoadNOReturned) {
            moved = moveSwitches(ContactMove::DeactivateNC, at, 0, now);
            settle(kLoadJustDeEnergized, kLoadOff);
        }
        if ((moved & kSwitchMoved) == 0) return;
        repaintAfterMove(cell);
        result = 1;
    });
    // Checked once, after every device of the list has closed its switches, so the check sees the
    // finished state and not a half-closed one.
    shortFlag = shortAfterMake(result != 0);
    return result;
}

int32_t openMotorSwitches() { return motorSwitchStep(kBreakMoves) ? 1 : 0; }

int32_t closeMotorSwitches(int32_t& shortFlag)
{
    shortFlag = 0;
    // The step must finish before the short check, which depends on whether any motor's switches
    // moved.
    const bool moved = motorSwitchStep(kMakeMoves);
    shortFlag = shortAfterMake(moved);
    return moved ? 1 : 0;
}

} // namespace rw16

using namespace rw16;

namespace {
// Packs the three coordinates into a CellAddress, so that the exported functions below differ only
// in the move they name.
int32_t aux(ContactMove m, int32_t rung, int32_t plane, int32_t column, int32_t reaction)
{
    return moveAuxiliaryContacts(m, {rung, plane, column}, reaction);
}
int32_t multiPosition(ContactMove m, int32_t rung, int32_t plane, int32_t column, int32_t position)
{
    return moveMultiPositionContacts(m, {rung, plane, column}, position);
}
int32_t switches(ContactMove m, int32_t rung, int32_t plane, int32_t column, int32_t reaction, float now)
{
    return moveSwitches(m, {rung, plane, column}, reaction, now);
}
} // namespace

int32_t ACTIVATENCAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t t) { return aux(ContactMove::ActivateNC, r, p, c, t); }
int32_t ACTIVATENOAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t t) { return aux(ContactMove::ActivateNO, r, p, c, t); }
int32_t DEACTIVATENCAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t t) { return aux(ContactMove::DeactivateNC, r, p, c, t); }
int32_t DEACTIVATENOAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t t) { return aux(ContactMove::DeactivateNO, r, p, c, t); }
int32_t ACTIVATEMPNCAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t n) { return multiPosition(ContactMove::ActivateNC, r, p, c, n); }
int32_t ACTIVATEMPNOAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t n) { return multiPosition(ContactMove::ActivateNO, r, p, c, n); }
int32_t DEACTIVATEMPNCAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t n) { return multiPosition(ContactMove::DeactivateNC, r, p, c, n); }
int32_t DEACTIVATEMPNOAUXCONTACTS(int32_t r, int32_t p, int32_t c, int32_t n) { return multiPosition(ContactMove::DeactivateNO, r, p, c, n); }
int32_t ACTIVATENCSWITCH(int32_t r, int32_t p, int32_t c, int32_t t, float now) { return switches(ContactMove::ActivateNC, r, p, c, t, now); }
int32_t ACTIVATENOSWITCH(int32_t r, int32_t p, int32_t c, int32_t t, float now) { return switches(ContactMove::ActivateNO, r, p, c, t, now); }
int32_t DEACTIVATENCSWITCH(int32_t r, int32_t p, int32_t c, int32_t t, float now) { return switches(ContactMove::DeactivateNC, r, p, c, t, now); }
int32_t DEACTIVATENOSWITCH(int32_t r, int32_t p, int32_t c, int32_t t, float now) { return switches(ContactMove::DeactivateNO, r, p, c, t, now); }
// The group functions answer -1 when a member was acted on, where the contact functions above
// answer 1. Callers should test for non-zero.
int32_t ACTIVATEALLNCSWITCHESINSWITCHGROUP(int32_t g, int32_t& moved) { return moveSwitchGroup(ContactMove::ActivateNC, g, moved); }
int32_t ACTIVATEALLNOSWITCHESINSWITCHGROUP(int32_t g, int32_t& moved) { return moveSwitchGroup(ContactMove::ActivateNO, g, moved); }
int32_t DEACTIVATEALLNCSWITCHESINSWITCHGROUP(int32_t g, int32_t& moved) { return moveSwitchGroup(ContactMove::DeactivateNC, g, moved); }
int32_t DEACTIVATEALLNOSWITCHESINSWITCHGROUP(int32_t g, int32_t& moved) { return moveSwitchGroup(ContactMove::DeactivateNO, g, moved); }

// Always answers 0, so the result says nothing about whether a contact moved.
int32_t OPENCONTACTS(int32_t list)
{
    openContacts(list);
    return 0;
}
// Also answers 0 in every case; the outcome of the short check comes back through `shortFlag`,
// which is 0 when nothing closed.
int32_t CLOSECONTACTS(int32_t list, int32_t& shortFlag)
{
    closeContacts(list, shortFlag);
    return 0;
}
int32_t OPENSWITCHES(int32_t list, float now) { return openSwitches(list, now); }
int32_t CLOSESWITCHES(int32_t list, float now, int32_t& shortFlag) { return closeSwitches(list, now, shortFlag); }
int32_t CLOSEMOTORSWITCHES(int32_t& shortFlag) { return closeMotorSwitches(shortFlag); }
