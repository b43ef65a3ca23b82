#pragma once
// What the assignment dialog shows, as plain functions of the engine's
// tables: its five kinds, the groups of symbol classes it offers, the
// candidate rows of a group in cell order with the current parent found, the
// current-assignment text and the layout of the frames for a group.

#include "app/display/cell_position.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

// A class's name from the class table, trimmed.
std::string TrimmedClassName(int32_t symbolClass);

enum class AssignmentDialogKind { ContactAssignment, AssociatedReaction, SwitchGrouping, BreakerGrouping, CommonPointGroup };

// The kind for a child's class type and set type (0 assignment, 1 switch
// group, 2 breaker group); none for a symbol the dialog does not serve.
std::optional<AssignmentDialogKind> AssignmentDialogKindFor(int32_t classType, int32_t setType);
std::string AssignmentDialogCaption(AssignmentDialogKind kind);
int32_t AssignmentDialogHelpTopic(AssignmentDialogKind kind);
// Switch, breaker and common-point grouping list groups, not symbols.
bool IsGroupKind(AssignmentDialogKind kind);

// Where the pointer rests in the dialog, for active help: the dialog itself,
// its class box or list, its first or second option button, its first or
// second delay frame (or a control directly in it), another control directly
// on the dialog, anything else.
enum class AssignmentHelpSpot { Window, ClassBox, List, FirstOption, SecondOption, FirstDelayFrame, SecondDelayFrame,
                                DirectChild, Other };
// The active-help index of that spot (GetAssignmentPanelHelpTopic): the
// kind's base (0, 100, 200, 300) plus the spot's value, or -1; `classIndex`
// is the class box's selected index.
int32_t AssignmentPanelHelpTopic(AssignmentDialogKind kind, int32_t classIndex, AssignmentHelpSpot spot);

struct AssignmentGroup {
    std::string name;
    std::string classes; // two-digit class numbers separated by ","
};
std::vector<AssignmentGroup> AssignmentGroupsFor(AssignmentDialogKind kind, int32_t childClass);
// The group a dialog starts on when nothing else chooses one.
int32_t DefaultAssignmentGroup(AssignmentDialogKind kind);
// The group last chosen in any assignment dialog (0 at start).
int32_t& LastChosenAssignmentGroup();

struct AssignmentChild {
    int32_t rung = 0, plane = 0, column = 0, classType = 0, symbolClass = 0, setType = 0;
};

// The cell of the child's parent (set type 0) or of the first member of its
// group (set types 1 and 2); all 0 when it has none.
CellPosition CurrentParentPosition(const AssignmentChild& child);

struct AssignmentCandidate {
    int32_t symbolClass = 0, rung = 0, plane = 0, column = 0, reactionType = 0;
};
struct AssignmentCandidateList {
    std::vector<std::string> rows; // "Type|Description|Rung,Col,Vertical"
    std::vector<AssignmentCandidate> candidates;
    int32_t selected = -1; // the row of the current parent
};
// Every symbol of the group's classes in cell order (rung, column, plane),
// the child left out, and the row that holds the current parent.
AssignmentCandidateList LoadAssignmentCandidates(const AssignmentChild& child, const AssignmentGroup& group,
                                                 const CellPosition& currentParent);
// "(No Items Available For This Class)", "(1 Item Available)", "(n Items Available)".
std::string AssignmentCountText(size_t count);

// The current parent's description or the child's group, "<No Assignment>" without one.
std::string CurrentAssignmentText(const AssignmentChild& child, AssignmentDialogKind kind);
// The parent's group when the child has a parent (the default when no group
// holds its class), else the last chosen group capped to the list.
int32_t PreselectedAssignmentGroup(const AssignmentChild& child, AssignmentDialogKind kind,
                                   const std::vector<AssignmentGroup>& groups);

// Reaction frame kinds: 0 hidden, 1 contact reaction, 2 relay cycle, 3 motor condition.
struct AssignmentReactionTexts {
    const char* caption;
    std::array<const char*, 2> options;
};
AssignmentReactionTexts AssignmentReactionTextsOf(int32_t reactionKind);

enum class DelayFramePlace { Unchanged, BelowReaction, BelowList };
struct AssignmentLayout {
    int32_t listHeight = 6015; // twips
    int32_t reactionKind = 0;
    bool reactionAtListLeft = false; // placed at the list's left with its width
    DelayFramePlace delays = DelayFramePlace::Unchanged;
};
// The layout for a group; `selectedClass` is the selected row's class (0 none).
AssignmentLayout AssignmentLayoutFor(const std::string& groupName, int32_t selectedClass);

// The four delay fields: limits 23, 59, 59, 99 and their range messages.
int32_t DelayFieldLimit(int field);
const char* DelayFieldRangeMessage(int field);

} // namespace relaywright
