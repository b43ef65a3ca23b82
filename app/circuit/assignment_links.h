#pragma once
// The links between symbols that assignment mode makes and breaks: contact
// assignments (one list per parent in the engine), switch and breaker groups,
// and common-point groups. Every routine works on the engine's tables and
// reports a refused link through the program's message box.

#include "app/circuit/delay_time.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/records/assignment.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

// Class types and classes the assignment panel lays its pages out by.
inline constexpr int32_t kPhaseMonitor = 21;
inline constexpr int32_t kCyclingClass = 12;
inline constexpr int32_t kTriggerClass = 14;

inline bool isRelay(int32_t kind, int32_t symbolClass) { return ISARELAY(kind, symbolClass) != 0; }
inline bool isAssignmentLoad(int32_t kind) { return ISANASSIGNMENTLOADCLASSTYPE(kind) != 0; }
inline bool isAssociationLoad(int32_t kind) { return ISANASSOCIATIONLOADCLASSTYPE(kind) != 0; }

// Clears the highlight groups of the three display entries.
inline void clearHighlightGroups()
{
    for (int32_t entry = 0; entry <= 2; ++entry) SETGLBHIGHLIGHTGROUPPTR(entry, 0);
}

// Indexes into the assignment-mode values (the engine takes them in this order).
namespace assignmode {
inline constexpr int32_t kParentKind = 0, kAssignmentNumber = 1, kGroupNumber = 2, kParentRung = 3,
                         kParentColumn = 4, kParentPlane = 5;
inline constexpr int32_t kInactive = 0, kNoParent = -1;
// Parent kinds (symbol class types) that the mode treats apart.
inline constexpr int32_t kSwitch = 2, kCommonPoint = 5, kContact = 10, kPushButton = 14, kBreaker = 16,
                         kMultiPosition = 19, kCounter = 20;
inline constexpr int32_t kBreakerClass = 69;
} // namespace assignmode

using AssignmentModeRecord = std::array<int32_t, 6>;
AssignmentModeRecord& AssignmentModeValues();
// Hands the values to the engine (it draws the current parent's link lines).
void SendAssignmentModeValues();

// How a child joins its parent.
enum class LinkSet : int32_t { Assignment = 0, SwitchGroup = 1, BreakerGroup = 2 };

// The delays a switch associated with a load receives.
struct LinkDelays {
    DelayParts on, off;
    bool offAlternative = false;
};
// The delays a cell holds now.
LinkDelays CellDelays(const rw::LADINDEX& cell);

// Links the child cell to the parent cell. Returns the parent's group number
// for the group sets, else the parent's assignment pointer (a common point's
// group number); `linked` tells whether the child joined.
int32_t LinkParentAndChild(int32_t parentRung, int32_t parentPlane, int32_t parentColumn, int32_t reactionType,
                           int32_t childRung, int32_t childPlane, int32_t childColumn, int32_t childClassType,
                           int32_t childClass, LinkSet set, const LinkDelays& delays, bool highlight,
                           bool* linked = nullptr);

// 25 for counters, else the symbol's maximum number of contacts (0 unlimited).
int32_t GetMaximumContacts(const rw::LADSYMBOL& symbol);
std::string ContactLimitMessage(int32_t maximum);

// 0 added, -1 refused (table full; the message is shown).
int32_t AddCommonPointToGroup(int32_t rung, int32_t plane, int32_t column, int32_t group);
int32_t AddSwitchToGroup(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t group);
int32_t AddBreakerToGroup(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t group);

// While one is open, the removals (RemoveChildAssignment,
// DeleteParentAssignments) find a parent and renumber the links among the
// cells that held a link or were named as a child when the first removal
// came, found in one pass, instead of over the whole table each time: for a walk that
// removes many symbols (deleting a block). Nothing may place a symbol or link
// a new cell while it is open. Scopes nest; the outermost one counts.
class AssignmentRemovalScope {
public:
    AssignmentRemovalScope();
    ~AssignmentRemovalScope();
    AssignmentRemovalScope(const AssignmentRemovalScope&) = delete;
    AssignmentRemovalScope& operator=(const AssignmentRemovalScope&) = delete;

private:
    bool owner_ = false;
};

// Takes the child from its parent: the parent's new assignment number, 0 when
// it kept no children or the cell was no child.
int32_t RemoveChildAssignment(int32_t rung, int32_t plane, int32_t column);
// Takes every assignment of the parent out of the engine and returns them.
std::vector<rw::LADASSIGNMENT> DeleteParentAssignments(int32_t rung, int32_t plane, int32_t column);
// Gives the parent a new list holding `records`: its new assignment number, 0 on failure.
int32_t RecreateParentAssignments(int32_t rung, int32_t plane, int32_t column,
                                  const std::vector<rw::LADASSIGNMENT>& records);

// Whether the clicked symbol may be linked to, or taken from, the parent in `values` (-1/0).
int32_t IsValidAssignmentChild(const AssignmentModeRecord& values, int32_t rung, int32_t plane, int32_t column,
                               const rw::LADINDEX& cell, const rw::LADSYMBOL& symbol);
// Takes the clicked child from the current parent (the mode's values follow).
void RemoveAssignmentModeChild(int32_t number, const rw::LADINDEX& cell, int32_t rung, int32_t plane,
                               int32_t column);

// The assignment panel's title for a parent kind.
std::string AssignmentPanelTitle(int32_t kind);

// The array limits (tests reach them).
inline constexpr int32_t kMaximumAssignments = 32675;
inline constexpr int32_t kMaximumGroupMembers = 32669;

} // namespace relaywright
