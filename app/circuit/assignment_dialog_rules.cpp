/*
 * Supplies the contents of a dialog that assigns or groups diagram symbols, reading the engine's
 * cell, class, description and group tables. A child's class type and set type choose the dialog
 * kind, the kind yields an ordered list of class groups, and a chosen group filters the diagram
 * into candidate rows. Caption, help topics, frame layout and delay limits follow from the kind,
 * the group or an index. A group is passed between these steps by its position in the list, so the
 * list order matters. The one piece of state kept here is the index of the group last chosen.
 */
#include "app/circuit/assignment_dialog_rules.h"

#include "app/records/engine_codes.h"
#include "app/text/text_utils.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "shared/text_building.h"
#include "shared/records/ladindex.h"
#include "shared/records/symbol.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace relaywright {

namespace {

constexpr int32_t kSwitchType = 2, kCommonPointType = 5, kContactType = 10, kBreakerType = 16;
constexpr int32_t kAlternatingRelayClass = 12, kContactBlockClass = 71;
constexpr const char* kNoAssignment = "<No Assignment>";

rw::LADINDEX cellAt(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX cell{};
    GETLADINDEX(rung, plane, column, cell);
    return cell;
}

// Pads a one-digit class with a zero, so 4 becomes "04", the form used in the class lists.
std::string twoDigitClass(int32_t symbolClass)
{
    const std::string text = std::to_string(symbolClass);
    return text.size() == 1 ? "0" + text : text;
}

bool listHoldsClass(const std::string& classes, int32_t symbolClass)
{
    // A plain substring search is enough because entries are two digits parted by commas. Without
    // the padding, class 7 would also be found inside "37" and "07" alike.
    return classes.find(twoDigitClass(symbolClass)) != std::string::npos;
}

std::string descriptionOf(int32_t descriptionText)
{
    // An index of 0 or below means the cell has no text, so the engine is not asked for a length.
    const int32_t length = descriptionText > 0 ? GETDESCRIPTIONTEXTLENGTH(descriptionText) : 0;
    if (length <= 0) return "No Description";
    // The engine fills a caller's buffer up to its present length.
    std::string text(static_cast<size_t>(length), ' ');
    GETDESCRIPTIONTEXT(descriptionText, text.data());
    return text;
}

// Double blanks, carriage returns and line feeds taken out.
std::string withoutBreaks(const std::string& text)
{
    std::string result = text;
    for (const char* sought : {"  ", "\r", "\n"}) result = ReplaceUntilStable(result, sought, "");
    return result;
}

// The field that holds a candidate's group number, when it is listed by group.
std::optional<int32_t rw::LADINDEX::*> groupField(int32_t classType, int32_t setType)
{
    // Returning a pointer to member lets typeColumn read the same field from both the candidate
    // and the child.
    if (classType == kCommonPointType) return &rw::LADINDEX::AssignmentLink;
    if ((classType == kSwitchType && setType == 1) || (classType == kBreakerType && setType == 2))
        return &rw::LADINDEX::DeviceGroup;
    return std::nullopt;
}

std::string typeColumn(const rw::LADINDEX& candidate, int32_t classType, int32_t symbolClass,
                       const rw::LADINDEX& child, int32_t setType)
{
    if (const auto field = groupField(classType, setType)) {
        // The inner star unwraps the optional, and the remaining ".*" applies the member pointer
        // to the candidate.
        const int32_t number = candidate.**field;
        if (number == 0) return "<Not Assigned>";
        // The star marks the child's own group: with the child in group 3, a candidate in group 3
        // shows "* 3" and one in group 4 shows "4". Number 0 has already returned, so an ungrouped
        // child stars nothing.
        return (number == child.**field ? "* " : "") + std::to_string(number);
    }
    // A parent stores its assignment number as a positive link and its children store it negated,
    // hence the absolute values: child -4 matches candidate 4. The test for 0 keeps an unassigned
    // child from matching every unassigned candidate.
    const bool sameParent =
        child.AssignmentLink != 0 && std::abs(candidate.AssignmentLink) == std::abs(child.AssignmentLink);
    return (sameParent ? "* " : "") + TrimmedClassName(symbolClass);
}

bool holdsCurrentParent(const AssignmentCandidate& c, const rw::LADINDEX& candidate, const rw::LADINDEX& child,
                        const CellPosition& currentParent)
{
    // These three classes, the ones offered as "Motors", are matched by cell position instead of
    // by link number.
    if (c.symbolClass == 35 || c.symbolClass == 36 || c.symbolClass == 62)
        return CellPosition{c.rung, c.plane, c.column} == currentParent;
    // Common points in one group share the same positive link, so no sign change is needed here.
    if (c.symbolClass == kCommonPointClass)
        return child.AssignmentLink >= 1 && candidate.AssignmentLink == child.AssignmentLink;
    // For the remaining classes the child's link must be negative and the candidate must hold its
    // positive counterpart, so a fellow child with the same negative link is not taken for the
    // parent.
    return child.AssignmentLink < 0 && candidate.AssignmentLink == -child.AssignmentLink;
}

int32_t initialReactionType(int32_t symbolClass)
{
    // The classes that AssignmentGroupsFor lists as interval, recycling and latching relays start
    // at -1, the others at 0.
    switch (symbolClass) {
    case 10: case 11: case 13: case 15: case 70: return -1;
    default: return 0;
    }
}

} // namespace

std::string TrimmedClassName(int32_t symbolClass)
{
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(symbolClass, record);
    // The name is a fixed-size field, so strnlen stops at the field's end when no terminator is
    // found.
    return rw::le::trim(std::string_view(record.ClassName, strnlen(record.ClassName, sizeof record.ClassName)));
}

std::optional<AssignmentDialogKind> AssignmentDialogKindFor(int32_t classType, int32_t setType)
{
    using K = AssignmentDialogKind;
    // Both values must match. A switch is served under set type 0 and 1 with different kinds,
    // while a breaker is served under set type 2 alone.
    if (classType == kContactType && setType == 0) return K::ContactAssignment;
    if (classType == kSwitchType && setType == 0) return K::AssociatedReaction;
    if (classType == kSwitchType && setType == 1) return K::SwitchGrouping;
    if (classType == kBreakerType && setType == 2) return K::BreakerGrouping;
    if (classType == kCommonPointType && setType == 0) return K::CommonPointGroup;
    return std::nullopt;
}

std::string AssignmentDialogCaption(AssignmentDialogKind kind)
{
    switch (kind) {
    case AssignmentDialogKind::ContactAssignment: return "  Contact Assignment";
    case AssignmentDialogKind::AssociatedReaction: return "  Associated Reaction";
    case AssignmentDialogKind::SwitchGrouping: return "  Switch Grouping";
    case AssignmentDialogKind::BreakerGrouping: return "  Circuit Breaker Grouping";
    case AssignmentDialogKind::CommonPointGroup: return "  Common Point Group Assignment";
    }
    return {};
}

int32_t AssignmentDialogHelpTopic(AssignmentDialogKind kind)
{
    switch (kind) {
    case AssignmentDialogKind::ContactAssignment: return 2150;
    case AssignmentDialogKind::AssociatedReaction: return 2050;
    case AssignmentDialogKind::SwitchGrouping:
    case AssignmentDialogKind::BreakerGrouping: return 2100;
    case AssignmentDialogKind::CommonPointGroup: return 2000;
    }
    return 0;
}

bool IsGroupKind(AssignmentDialogKind kind)
{
    return kind == AssignmentDialogKind::SwitchGrouping || kind == AssignmentDialogKind::BreakerGrouping ||
           kind == AssignmentDialogKind::CommonPointGroup;
}

// Builds the groups in the order that the default, last-chosen and help indexes refer to.
// AssignmentLayoutFor compares the names literally, so renaming a group here without changing it
// there drops that group to the default layout.
std::vector<AssignmentGroup> AssignmentGroupsFor(AssignmentDialogKind kind, int32_t childClass)
{
    const AssignmentGroup multiPosition{"Multi-Position Switches", "37,38,39,40,41,42,43,44"};
    switch (kind) {
    case AssignmentDialogKind::ContactAssignment:
        // A contact block is offered a single group, so index 0 means multi-position switches here
        // but standard relays for other contacts.
        if (childClass == kContactBlockClass) return {multiPosition};
        return {{"Standard Relays", "07,61,68"}, {"Interval Relays", "10"},    {"Recycling Relays", "11,70"},
                {"Latching Relays", "13,15"},    {"Alternating Relays", "12,14"}, {"One Shot Relays", "22,63"},
                {"Phase Monitors", "64,65"},     {"Pushbuttons", "31,32"},   multiPosition,
                {"Counters", "55,56"}};
    case AssignmentDialogKind::AssociatedReaction:
        return {{"Horns/Buzzers", "04"}, {"Indicator Lights", "05,58"}, {"Motors", "35,36,62"}};
    case AssignmentDialogKind::SwitchGrouping: return {{"Switches", "02,03,27"}};
    case AssignmentDialogKind::BreakerGrouping: return {{"Circuit Breakers", "69"}};
    case AssignmentDialogKind::CommonPointGroup: return {{"Common Points", "06"}};
    }
    return {};
}

// Index 2 is "Motors" in the list AssignmentGroupsFor builds for associated reactions; the two
// must change together.
int32_t DefaultAssignmentGroup(AssignmentDialogKind kind) { return kind == AssignmentDialogKind::AssociatedReaction ? 2 : 0; }

// Returns a reference to a function static, so callers both read and set it through this call. The
// value is shared by all dialog kinds and may exceed the length of the current list, which is why
// PreselectedAssignmentGroup clamps it.
int32_t& LastChosenAssignmentGroup()
{
    static int32_t last = 0;
    return last;
}

CellPosition CurrentParentPosition(const AssignmentChild& child)
{
    const rw::LADINDEX cell = cellAt(child.rung, child.plane, child.column);
    CellPosition parent;
    if (child.setType == 1 || child.setType == 2) {
        // Set type 1 reads group table 0 and set type 2 reads table 1.
        const int32_t table = child.setType - 1;
        if (cell.DeviceGroup <= 0) return parent;
        const int32_t first = GETGROUPFIRSTINDEX(table, cell.DeviceGroup);
        if (first <= 0) return parent;
        rw::GROUPMEMBER member{};
        GETLADGROUPSTRUCTURE(table, first, member);
        return {member.MemberRung, member.MemberPlane, member.MemberColumn};
    }
    // The engine fills rung, plane, column in that order. A result of 0 means no parent was found,
    // and the returned position keeps its initial value.
    int32_t position[3] = {};
    if (GETPARENTPOSITIONFROMPTR(cell.AssignmentLink, child.symbolClass, 0, position) != 0)
        parent = {position[0], position[1], position[2]};
    return parent;
}

AssignmentCandidateList LoadAssignmentCandidates(const AssignmentChild& child, const AssignmentGroup& group,
                                                 const CellPosition& currentParent)
{
    AssignmentCandidateList list;
    const rw::LADINDEX childCell = cellAt(child.rung, child.plane, child.column);
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    for (int32_t rung = 1; rung <= size.Rungs; ++rung)
        for (int32_t column = 1; column <= size.Columns; ++column)
            for (int32_t plane = 0; plane <= 1; ++plane) {
                // The child is skipped so that it cannot be offered as its own parent.
                if (CellPosition{rung, plane, column} == CellPosition{child.rung, child.plane, child.column}) continue;
                const rw::LADINDEX cell = cellAt(rung, plane, column);
                if (cell.SymbolCode <= 0) continue;
                const int32_t symbolClass = GETLADSYMBOLCLASS(cell.SymbolCode);
                if (!listHoldsClass(group.classes, symbolClass)) continue;
                const AssignmentCandidate candidate{symbolClass, rung, plane, column, initialReactionType(symbolClass)};
                // The text puts the column before the plane, unlike the candidate's fields: rung
                // 3, column 5 gives "3,5," followed by the orientation.
                const std::string position =
                    std::to_string(rung) + "," + std::to_string(column) + "," + OrientationText(plane);
                // Break removal runs over the whole joined row, so a line feed inside a
                // description cannot split the row in the list.
                list.rows.push_back(withoutBreaks(
                    typeColumn(cell, GETLADSYMBOLCLASSTYPE(cell.SymbolCode), symbolClass, childCell, child.setType) +
                    "|" + descriptionOf(cell.DescriptionText) + "|" + position));
                // Tested before the candidate is appended, so size() is the index this row is
                // about to get. The first match wins. Rows and candidates are appended once each
                // per pass and therefore share indexes.
                if (list.selected < 0 && holdsCurrentParent(candidate, cell, childCell, currentParent))
                    list.selected = static_cast<int32_t>(list.candidates.size());
                list.candidates.push_back(candidate);
            }
    return list;
}

std::string AssignmentCountText(size_t count)
{
    if (count == 0) return "(No Items Available For This Class)";
    if (count == 1) return "(1 Item Available)";
    return rw::joined({"(", std::to_string(count), " Items Available)"});
}

std::string CurrentAssignmentText(const AssignmentChild& child, AssignmentDialogKind kind)
{
    const rw::LADINDEX cell = cellAt(child.rung, child.plane, child.column);
    if (IsGroupKind(kind)) {
        // Common points keep their group number in the assignment link, switches and breakers in
        // the device group.
        const int32_t number =
            kind == AssignmentDialogKind::CommonPointGroup ? std::abs(cell.AssignmentLink) : cell.DeviceGroup;
        return number == 0 ? kNoAssignment : "Group " + std::to_string(number);
    }
    if (cell.AssignmentLink == 0) return kNoAssignment;
    const CellPosition parent = CurrentParentPosition(child);
    // A link whose parent cell cannot be found passes 0 on, and the text becomes "No Description"
    // instead of "<No Assignment>".
    const int32_t description = parent.rung > 0 ? cellAt(parent.rung, parent.plane, parent.column).DescriptionText : 0;
    return withoutBreaks(descriptionOf(description));
}

int32_t PreselectedAssignmentGroup(const AssignmentChild& child, AssignmentDialogKind kind,
                                   const std::vector<AssignmentGroup>& groups)
{
    // The list must not be empty, because std::clamp needs an upper bound that is not below its
    // lower one.
    const int32_t last = static_cast<int32_t>(groups.size()) - 1;
    const rw::LADINDEX cell = cellAt(child.rung, child.plane, child.column);
    // With three groups and a last choice of 7, the clamp yields 2.
    if (IsGroupKind(kind) || cell.AssignmentLink == 0) return std::clamp(LastChosenAssignmentGroup(), 0, last);
    const CellPosition parent = CurrentParentPosition(child);
    const int32_t symbol = parent.rung > 0 ? cellAt(parent.rung, parent.plane, parent.column).SymbolCode : 0;
    // The first group that lists the parent's class is taken: a parent of class 36 under
    // associated reactions gives index 2.
    if (symbol > 0)
        for (int32_t i = 0; i <= last; ++i)
            if (listHoldsClass(groups[static_cast<size_t>(i)].classes, GETLADSYMBOLCLASS(symbol))) return i;
    return DefaultAssignmentGroup(kind);
}

AssignmentReactionTexts AssignmentReactionTextsOf(int32_t reactionKind)
{
    switch (reactionKind) {
    case 2: return {"Relay Cycle", {"Cycle #1", "Cycle #2"}};
    case 3: return {"Motor Condition For Switch Activation", {"When Running Normal", "When Overloaded Or Locked Rotor"}};
    // Covers kind 1 and also kind 0, whose frame is hidden.
    default:
        return {"Reaction Type For Contact", {"Instantaneous", "Delayed (Determined by the relay's delay setting.)"}};
    }
}

AssignmentLayout AssignmentLayoutFor(const std::string& groupName, int32_t selectedClass)
{
    if (groupName == "Standard Relays" || groupName == "Phase Monitors") return {4935, 1};
    // The group also lists class 14. With such a row selected, or none, the default layout applies
    // and no reaction frame is shown, so the layout depends on the selection as well as on the
    // group.
    if (groupName == "Alternating Relays" && selectedClass == kAlternatingRelayClass) return {5205, 2};
    if (groupName == "Motors") return {3315, 3, true, DelayFramePlace::BelowReaction};
    // The list shrinks from the default 6015 to 4395, and the delay frames go below it with no
    // reaction frame.
    if (groupName == "Horns/Buzzers" || groupName == "Indicator Lights")
        return {4395, 0, false, DelayFramePlace::BelowList};
    return {};
}

int32_t DelayFieldLimit(int field)
{
    // The index runs from 0 to 3 for hours, minutes, seconds and milliseconds, the same order as
    // the messages in DelayFieldRangeMessage. A changed limit needs its message changed too.
    static constexpr std::array<int32_t, 4> kLimits{23, 59, 59, 99};
    return kLimits[static_cast<size_t>(field)];
}

const char* DelayFieldRangeMessage(int field)
{
    static constexpr std::array<const char*, 4> kMessages{
        "Hours must be in the range from 0 to 23.", "Minutes must be in the range from 0 to 59.",
        "Seconds must be in the range from 0 to 59.", "Milliseconds must be in the range from 0 to 99."};
    return kMessages[static_cast<size_t>(field)];
}

int32_t AssignmentPanelHelpTopic(AssignmentDialogKind kind, int32_t classIndex, AssignmentHelpSpot spot)
{
    using K = AssignmentDialogKind;
    using S = AssignmentHelpSpot;
    if (kind == K::BreakerGrouping) return -1;
    const int32_t base = kind == K::ContactAssignment    ? 0
                         : kind == K::AssociatedReaction ? 100
                         : kind == K::SwitchGrouping     ? 200
                                                         : 300;
    const auto value = [&]() -> int32_t {
        switch (spot) {
        case S::ClassBox:
        case S::List: return classIndex + 1;
        case S::Window: return kind == K::SwitchGrouping ? 0 : -1;
        case S::FirstOption:
            // Each class box entry takes a block of five for contact assignments: index 2 gives 30
            // for the first option and 31 for the second.
            return kind == K::ContactAssignment ? classIndex * 5 + 20 : kind == K::CommonPointGroup ? 21 : -1;
        case S::SecondOption:
            return kind == K::ContactAssignment ? classIndex * 5 + 21 : kind == K::CommonPointGroup ? 22 : -1;
        case S::FirstDelayFrame: return kind == K::AssociatedReaction ? 21 : 0;
        case S::SecondDelayFrame: return kind == K::AssociatedReaction ? 22 : 0;
        case S::DirectChild: return 0;
        case S::Other: return -1;
        }
        return -1;
    }();
    // The base is added only to a real value. Otherwise an associated reaction without a topic
    // would give 99 instead of -1.
    return value < 0 ? -1 : base + value;
}

} // namespace relaywright
