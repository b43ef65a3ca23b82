/*
 * Creates and removes the links between diagram cells in the engine's tables. An assignment gives
 * its parent cell a positive number and its children the same number negated; the number selects a
 * start and end range in one flat array of records. Groups of switches, breakers and common points
 * live in separate member tables. A removal takes out all of a parent's records, closes the gaps,
 * renumbers the later parents and recreates the survivors, so a number read before a removal may
 * be stale after it. The assignment mode record is shared state that is sent to the engine after
 * changes.
 */
#include "app/circuit/assignment_links.h"

#include "app/dialogs/message_box.h"
#include "app/display/diagram_modified.h"
#include "app/records/engine_codes.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace relaywright {

namespace {

using namespace assignmode;

// The engine's group tables.
constexpr int32_t kSwitchTable = 0, kBreakerTable = 1, kCommonPointTable = 2;

// A cell's address, with plane before column as in the engine's calls. Walks over the table
// nevertheless advance the plane before the column, so the field order is not the visiting order.
struct CellAt {
    int32_t rung, plane, column;
    bool operator==(const CellAt&) const = default;
};

// Returns a copy; a change to it reaches the table only through SETLADINDEX or one of the pointer
// setters.
rw::LADINDEX readCell(const CellAt& at)
{
    rw::LADINDEX cell{};
    GETLADINDEX(at.rung, at.plane, at.column, cell);
    return cell;
}

void showInformation(const std::string& text)
{
    ShowMessageBoxSimple(text, msgbox::kOk, msgbox::kIconInformation, 0, kProgramTitle, nullptr);
}

CellAt parentOf(const AssignmentModeRecord& values)
{
    return {values[kParentRung], values[kParentPlane], values[kParentColumn]};
}

// Here `index` is a position in the member table, not a group number. Common points have their own
// record type, so they need a separate read.
CellAt memberCell(int32_t table, int32_t index)
{
    if (table == kCommonPointTable) {
        rw::COMMONPOINT point{};
        GETCOMMONPOINTSTRUCTURE(index, point);
        return {point.Rung, point.Plane, point.Column};
    }
    rw::GROUPMEMBER member{};
    GETLADGROUPSTRUCTURE(table, index, member);
    return {member.MemberRung, member.MemberPlane, member.MemberColumn};
}

bool contactLimitReached(const CellAt& parent, int32_t childClassType)
{
    if (childClassType != kContact) return false;
    const rw::LADINDEX cell = readCell(parent);
    if (cell.SymbolCode <= 0) return false;
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(cell.SymbolCode, symbol);
    const int32_t maximum = GetMaximumContacts(symbol);
    // A maximum of 0 or below means no limit. The count is taken before the new contact is added,
    // so with a maximum of 4 the fourth contact passes and the fifth is refused.
    if (maximum <= 0 || GETTOTALASSIGNMENTS(parent.rung, parent.plane, parent.column) < maximum) return false;
    showInformation(ContactLimitMessage(maximum));
    return true;
}

// Grows a group table by one and stores the member; false (message shown) when full.
bool appendGroupMember(int32_t table, const CellAt& at, int32_t symbolClass, const char* fullMessage)
{
    // The upper bound is the index of the last member. With 5 in use the table is resized to 6 and
    // the member is stored at 6, in that order, because the slot has to exist first.
    const int32_t upper = GETUBGROUP(table);
    if (upper >= kMaximumGroupMembers) {
        showInformation(fullMessage);
        return false;
    }
    if (table == kCommonPointTable) {
        SIZECOMMONPOINTARRAY(upper + 1, 1);
        SETCOMMONPOINTSTRUCTURE(upper + 1, rw::COMMONPOINT{at.rung, at.plane, at.column});
    } else {
        SIZELADGROUPARRAY(table, upper + 1, 1);
        SETLADGROUPSTRUCTURE(table, upper + 1, rw::GROUPMEMBER{symbolClass, at.rung, at.plane, at.column});
    }
    return true;
}

// Stores the member first and writes the group number into its cell afterwards, so a full table
// leaves the cell untouched. Returns 0, or -1 when full.
int32_t addToGroup(int32_t table, const CellAt& at, int32_t symbolClass, int32_t group)
{
    // Indexed by the table number, so the messages must stay in the order switches, breakers,
    // common points.
    static constexpr const char* kFull[] = {
        "The maximum number of grouped switches has been reached. Additional switches cannot be added without "
        "first deleting some of the existing grouped switches.",
        "The maximum number of grouped circuit breakers has been reached. Additional circuit breakers cannot be "
        "added without first deleting some of the existing grouped circuit breakers.",
        "The maximum number of grouped common points has been reached. Additional common points cannot be added "
        "without first deleting some of the existing grouped common points.",
    };
    if (!appendGroupMember(table, at, symbolClass, kFull[table])) return -1;
    if (table == kCommonPointTable)
        SETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column, group);
    else
        SETLADINDEXASSIGNMENT2PTR(at.rung, at.plane, at.column, group);
    // The new member was appended at the end, so the table is sorted again. Member indexes taken
    // before this call should not be used after it.
    SORTGROUP(table);
    return 0;
}

int32_t groupNumberOf(int32_t table, const rw::LADINDEX& cell)
{
    return table == kCommonPointTable ? cell.AssignmentLink : cell.DeviceGroup;
}

// The child joins the parent's group (a new one when the parent has none).
// A refused child takes a parent that was alone out of its new group again.
bool linkIntoGroup(int32_t table, const CellAt& parent, const CellAt& child, int32_t childClass)
{
    const int32_t parentGroup = groupNumberOf(table, readCell(parent));
    const int32_t childGroup = groupNumberOf(table, readCell(child));
    // Two common points already in the same group count as not linked, and nothing has been
    // changed at this point.
    if (table == kCommonPointTable && parentGroup > 0 && parentGroup == childGroup) return false;
    // The child leaves its old group before joining another, so it does not stand in the table
    // twice.
    if (childGroup != 0) DELETEGROUPMEMBER(table, child.rung, child.plane, child.column, 1);
    // Read again instead of reusing parentGroup, since removing the child may have changed the
    // parent's group.
    const int32_t group = groupNumberOf(table, readCell(parent));
    if (group != 0) return addToGroup(table, child, childClass, group) == 0;
    // A new group needs two free slots, and the parent goes in first. If it takes the last slot,
    // the child is refused and the lines below undo the parent's entry.
    const int32_t fresh = GETGROUPNEXTGROUPNUMBER(table);
    if (addToGroup(table, parent, childClass, fresh) != 0) return false;
    if (addToGroup(table, child, childClass, fresh) == 0) return true;
    DELETEGROUPMEMBER(table, parent.rung, parent.plane, parent.column, 0);
    // The parent's cell must lose the new number too, or it would name a group that has no
    // members.
    SETLADINDEXASSIGNMENT2PTR(parent.rung, parent.plane, parent.column, 0);
    if (table == kCommonPointTable) SETLADINDEXASSIGNMENTPTR(parent.rung, parent.plane, parent.column, 0);
    SORTGROUP(table);
    return false;
}

// The child leaves whatever assignment stands in its way.
void freeChildForAssignment(const CellAt& child, int32_t childClassType)
{
    const rw::LADINDEX cell = readCell(child);
    if (childClassType == kSwitch && cell.DeviceGroup > 0) {
        // A grouped switch can be assigned through another member of its group. The result is that
        // member's table index, and the assignment is removed at that member's cell.
        if (const int32_t member = ISANYMEMBEROFSWITCHGROUPASSIGNED(cell.DeviceGroup)) {
            const CellAt assigned = memberCell(kSwitchTable, member);
            RemoveChildAssignment(assigned.rung, assigned.plane, assigned.column);
            return;
        }
    }
    if (cell.AssignmentLink != 0) RemoveChildAssignment(child.rung, child.plane, child.column);
}

bool linkAssignment(const CellAt& parent, const rw::LADASSIGNMENT& record, int32_t childClassType)
{
    const CellAt child{record.ChildRung, record.ChildPlane, record.ChildColumn};
    freeChildForAssignment(child, childClassType);
    // Read after the child is freed, because that removal can renumber this parent: if the child
    // hung on assignment 2, a parent numbered 5 is 4 by now.
    const int32_t number = readCell(parent).AssignmentLink;
    if (number > 0) {
        if (contactLimitReached(parent, childClassType)) return false;
        // APPENDASSIGNMENT takes no parent, so the record goes to the last assignment. A parent
        // with a lower number is therefore deleted and recreated first, which moves it to the end:
        // number 2 of 5 becomes 5.
        if (number < GETUBLADASSIGNMENTPTRS())
            RecreateParentAssignments(parent.rung, parent.plane, parent.column,
                                      DeleteParentAssignments(parent.rung, parent.plane, parent.column));
        if (APPENDASSIGNMENT(record) == -1) {
            showInformation("The maximum number of assignments has been reached. This assignment cannot be added.");
            return false;
        }
    } else if (CREATEFIRSTASSIGNMENT(parent.rung, parent.plane, parent.column, record) == -1) {
        showInformation("The maximum number of assignments has been reached. This assignment cannot be added.");
        return false;
    }
    // The link is read once more because the parent may have received a new number above.
    SORTASSIGNMENTS(readCell(parent).AssignmentLink);
    return true;
}

// Fills only the passed copy, which the caller must write back. The alternative flag goes with the
// off delay in Property2, where CellDelays looks for it.
void storeDelays(rw::LADINDEX& cell, const LinkDelays& d)
{
    cell.Property1 = StoredDelay(d.on, false);
    cell.Property2 = StoredDelay(d.off, d.offAlternative);
}

void copyParentDescription(rw::LADINDEX& child, const rw::LADINDEX& parent)
{
    // A description the child already has is kept, and a parent without one leaves the child as it
    // is.
    if (child.DescriptionText != 0 || parent.DescriptionText <= 0) return;
    // The engine fills a caller's buffer up to its present length.
    std::string text(static_cast<size_t>(GETDESCRIPTIONTEXTLENGTH(parent.DescriptionText)), ' ');
    GETDESCRIPTIONTEXT(parent.DescriptionText, text.data());
    child.DescriptionText = EDITELEMENTINDESCRIPTIONTEXTARRAY(0, text.c_str());
}

// Visits every cell of the table in the order rung, column, plane.
template <typename Visit> void forEachTableCell(Visit visit)
{
    // Dimension 1 of the table gives the rungs and dimension 3 the columns; planes are fixed at 0
    // and 1.
    const int32_t rungs = GETUBLADINDEX(1), columns = GETUBLADINDEX(3);
    for (int32_t r = 1; r <= rungs; ++r)
        for (int32_t c = 1; c <= columns; ++c)
            for (int32_t p = 0; p <= 1; ++p) visit(CellAt{r, p, c});
}

// The cells an open AssignmentRemovalScope confines the removals to, found
// at the first removal (a walk that removes none pays nothing).
struct LinkCellsScope {
    bool open = false;
    // Unset means the cells have not been searched for yet, while an empty list means the search
    // found none.
    std::optional<std::vector<CellAt>> cells;
};

LinkCellsScope& linkCellsScope()
{
    static LinkCellsScope scope;
    return scope;
}

std::vector<CellAt> linkCells();

// The scope's cells, or null when no scope is open.
const std::vector<CellAt>* scopedLinkCells()
{
    // The list is built once and not refreshed while the scope is open. Removing and recreating
    // existing links stays within it, but a cell first linked during the scope would be missed by
    // later renumbering. The returned pointer is valid until the scope closes.
    LinkCellsScope& scope = linkCellsScope();
    if (!scope.open) return nullptr;
    if (!scope.cells) scope.cells = linkCells();
    return &*scope.cells;
}

// The cells that hold a link, or that an assignment names as its child, in
// table order: the only ones a removal reads or changes a link of.
std::vector<CellAt> linkCells()
{
    std::vector<CellAt> cells;
    forEachTableCell([&](const CellAt& at) {
        if (GETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column) != 0) cells.push_back(at);
    });
    // Compares the column before the plane to match forEachTableCell. The first pass thus leaves
    // `cells` already sorted, which the binary search below relies on.
    const auto tableOrder = [](const CellAt& a, const CellAt& b) {
        return std::tie(a.rung, a.column, a.plane) < std::tie(b.rung, b.column, b.plane);
    };
    // Marks the end of the sorted part. Children appended in the loop lie beyond it and are not
    // searched, so one cell can be appended more than once.
    const size_t linked = cells.size();
    for (int32_t n = 1; n <= GETUBLADASSIGNMENT(); ++n) {
        rw::LADASSIGNMENT record{};
        GETLADASSIGNMENTSTRUCTURE(n, record);
        const CellAt child{record.ChildRung, record.ChildPlane, record.ChildColumn};
        if (!std::binary_search(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(linked), child, tableOrder))
            cells.push_back(child);
    }
    // Sorting restores table order and brings equal cells together, since std::unique drops only
    // neighbouring duplicates.
    std::sort(cells.begin(), cells.end(), tableOrder);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

// Visits the cells a removal may touch: the scope's, else the whole table.
template <typename Visit> void forEachLinkCell(Visit visit)
{
    if (const std::vector<CellAt>* cells = scopedLinkCells()) {
        for (const CellAt& at : *cells) visit(at);
        return;
    }
    forEachTableCell(visit);
}

// Moves every assignment pointer above `removed` one step towards 0.
void renumberAfter(int32_t removed)
{
    forEachLinkCell([&](const CellAt& at) {
        const int32_t link = GETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column);
        // With 3 removed, links 5 and -5 become 4 and -4, while 2, -3 and 0 stay as they are.
        if (std::abs(link) <= removed) return;
        const int32_t code = GETLADINDEXSYMBOLPTR(at.rung, at.plane, at.column);
        // Common points keep a group number in this same field, and removing an assignment must
        // not shift it.
        if (code > 0 && GETLADSYMBOLCLASSTYPE(code) == kCommonPoint) return;
        SETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column, link > 0 ? link - 1 : link + 1);
    });
}

// The parent cell of assignment `number` as GETPARENTPOSITIONFROMPTR finds
// it, among the scope's cells when a scope is open; 0 when there is none.
int32_t findParentCell(int32_t number, int32_t* position)
{
    const std::vector<CellAt>* cells = scopedLinkCells();
    if (!cells) return GETPARENTPOSITIONFROMPTR(number, 0, 0, position);
    // The engine takes the cells as one flat array, three numbers per cell in the order rung,
    // plane, column.
    std::vector<int32_t> triples;
    triples.reserve(3 * cells->size());
    for (const CellAt& at : *cells) triples.insert(triples.end(), {at.rung, at.plane, at.column});
    return GETPARENTPOSITIONAMONGCELLS(number, 0, 0, triples.data(), static_cast<int32_t>(cells->size()), position);
}

} // namespace

// The one assignment mode record, returned by reference so that changes are seen by all users in
// the program. The engine receives them through SendAssignmentModeValues.
AssignmentModeRecord& AssignmentModeValues()
{
    static AssignmentModeRecord values{};
    return values;
}

void SendAssignmentModeValues() { SETASSIGNMENTMODEVALUES(AssignmentModeValues().data()); }

// Reads back what storeDelays wrote.
LinkDelays CellDelays(const rw::LADINDEX& cell)
{
    return {StoredDelayParts(cell.Property1), StoredDelayParts(cell.Property2), StoredDelayAlternative(cell.Property2)};
}

int32_t GetMaximumContacts(const rw::LADSYMBOL& symbol)
{
    constexpr int32_t kCounterContacts = 25;
    // Counters have 25 contacts whatever their setting. Other symbols use the setting as a signed
    // 16-bit number, so 65535 becomes -1, which contactLimitReached takes as no limit.
    return symbol.ClassType == kCounter ? kCounterContacts : static_cast<int16_t>(symbol.Setting1);
}

std::string ContactLimitMessage(int32_t maximum)
{
    return "This item has reached it's maximum of " + std::to_string(maximum) +
           " contact(s). Additional contacts may not be added.";
}

int32_t AddCommonPointToGroup(int32_t rung, int32_t plane, int32_t column, int32_t group)
{
    // The class is passed as 0 because a common point's record has no field for it.
    return addToGroup(kCommonPointTable, {rung, plane, column}, 0, group);
}
// Adds the cell to the given group without taking it out of a former one; LinkParentAndChild does
// that step itself. Returns 0, or -1 when the table is full.
int32_t AddSwitchToGroup(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t group)
{
    return addToGroup(kSwitchTable, {rung, plane, column}, symbolClass, group);
}
int32_t AddBreakerToGroup(int32_t rung, int32_t plane, int32_t column, int32_t symbolClass, int32_t group)
{
    return addToGroup(kBreakerTable, {rung, plane, column}, symbolClass, group);
}

// Links through a group table or through an assignment record, then finishes the child's cell. The
// result is the parent's number read at the end, whether or not the link was made, so a caller
// that must know passes `linked`.
int32_t LinkParentAndChild(int32_t parentRung, int32_t parentPlane, int32_t parentColumn, int32_t reactionType,
                           int32_t childRung, int32_t childPlane, int32_t childColumn, int32_t childClassType,
                           int32_t childClass, LinkSet set, const LinkDelays& delays, bool highlight, bool* linked)
{
    const CellAt parent{parentRung, parentPlane, parentColumn};
    const CellAt child{childRung, childPlane, childColumn};
    const bool switchGroup = childClassType == kSwitch && set == LinkSet::SwitchGroup;
    const bool breakerGroup = childClassType == kBreaker && set == LinkSet::BreakerGroup;
    bool done = false;
    // Common points are grouped whatever `set` says. Switches and breakers are grouped only when
    // it names their own group; otherwise an assignment record is made.
    if (childClassType == kCommonPoint || switchGroup || breakerGroup) {
        const int32_t table = childClassType == kCommonPoint ? kCommonPointTable : switchGroup ? kSwitchTable
                                                                                               : kBreakerTable;
        done = linkIntoGroup(table, parent, child, childClass);
    } else {
        rw::LADASSIGNMENT record{};
        record.ChildRung = childRung;
        record.ChildPlane = childPlane;
        record.ChildColumn = childColumn;
        record.ChildClass = childClass;
        record.Mode = reactionType;
        done = linkAssignment(parent, record, childClassType);
    }
    if (done) {
        const rw::LADINDEX parentCell = readCell(parent);
        // Must be read after linking: SETLADINDEX below writes the whole cell, and an earlier copy
        // would overwrite the link just made.
        rw::LADINDEX childCell = readCell(child);
        if (childClassType == kSwitch && set == LinkSet::Assignment) storeDelays(childCell, delays);
        if (childClassType == kContact) copyParentDescription(childCell, parentCell);
        SETLADINDEX(child.rung, child.plane, child.column, childCell);
        if (highlight) SETGLBHIGHLIGHTGROUPPTR(0, parentCell.AssignmentLink);
        SETGLBHIGHLIGHTGROUPTYPES(0, childClass == kCommonPointClass ? 2 : 1);
        SetDiagramModified();
    }
    if (linked) *linked = done;
    const rw::LADINDEX parentCell = readCell(parent);
    // Common points keep their group number in the assignment link, so they get it back only with
    // LinkSet::Assignment.
    return set == LinkSet::Assignment ? parentCell.AssignmentLink : parentCell.DeviceGroup;
}

// Takes out every record of the parent in this cell and returns them in table order, ready for
// RecreateParentAssignments.
std::vector<rw::LADASSIGNMENT> DeleteParentAssignments(int32_t rung, int32_t plane, int32_t column)
{
    std::vector<rw::LADASSIGNMENT> records;
    const int32_t number = GETLADINDEXASSIGNMENTPTR(rung, plane, column);
    // A child holds a negative number and an unlinked cell 0, so neither has records to delete.
    if (number <= 0) return records;
    (void)scopedLinkCells(); // an open scope finds its cells before this removal changes a link
    const int32_t first = GETLADASSIGNMENTPTRSSTART(number), last = GETLADASSIGNMENTPTRSEND(number);
    // The range includes both ends. Each child's link is cleared here, while its record can still
    // be read.
    for (int32_t n = first; n <= last; ++n) {
        rw::LADASSIGNMENT record{};
        GETLADASSIGNMENTSTRUCTURE(n, record);
        records.push_back(record);
        SETLADINDEXASSIGNMENTPTR(record.ChildRung, record.ChildPlane, record.ChildColumn, 0);
    }
    const int32_t count = static_cast<int32_t>(records.size());
    const int32_t upper = GETUBLADASSIGNMENT();
    // Closes the gap in ascending order, so each record is read before its slot is overwritten.
    // With records 4 to 6 removed out of 10, records 7 to 10 move to 4 to 7 and the array shrinks
    // to 7.
    for (int32_t n = last + 1; n <= upper; ++n) {
        rw::LADASSIGNMENT record{};
        GETLADASSIGNMENTSTRUCTURE(n, record);
        SETLADASSIGNMENTSTRUCTURE(n - count, record);
    }
    SIZELADASSIGNMENTARRAY(upper - count, 1);
    const int32_t parents = GETUBLADASSIGNMENTPTRS();
    // Later parents move down one number, and their ranges move by the removed count: parent 3
    // with records 7 to 10 becomes parent 2 with 4 to 7.
    for (int32_t p = number + 1; p <= parents; ++p) {
        SETLADASSIGNMENTPTRSSTART(p - 1, GETLADASSIGNMENTPTRSSTART(p) - count);
        SETLADASSIGNMENTPTRSEND(p - 1, GETLADASSIGNMENTPTRSEND(p) - count);
    }
    SIZELADASSIGNMENTPTRSARRAY(parents - 1, 1);
    // Cleared because the old number now belongs to the next parent; a link left here would point
    // to that parent's records.
    SETLADINDEXASSIGNMENTPTR(rung, plane, column, 0);
    renumberAfter(number);
    // Highlight groups hold assignment numbers, as LinkParentAndChild sets them, and those numbers
    // may have just shifted.
    clearHighlightGroups();
    return records;
}

int32_t RecreateParentAssignments(int32_t rung, int32_t plane, int32_t column,
                                  const std::vector<rw::LADASSIGNMENT>& records)
{
    // Without records the parent stays unassigned, and 0 is returned as its number.
    if (records.empty()) return 0;
    // The first record opens a new assignment and the rest are appended to it, so the returned
    // number can differ from the one the parent had before.
    const int32_t number = CREATEFIRSTASSIGNMENT(rung, plane, column, records.front());
    bool full = number == -1;
    for (size_t i = 1; i < records.size() && !full; ++i) full = APPENDASSIGNMENT(records[i]) == -1;
    if (full) {
        showInformation("The maximum number of assignments has been reached. Additional assignments cannot be added.");
        return 0;
    }
    return number;
}

AssignmentRemovalScope::AssignmentRemovalScope()
{
    // A scope opened inside another joins it without becoming owner, so its end does not discard
    // the outer scope's cells.
    if (linkCellsScope().open) return;
    linkCellsScope().open = true;
    owner_ = true;
}

AssignmentRemovalScope::~AssignmentRemovalScope()
{
    // Resets both the flag and the list, so the next scope searches the table afresh.
    if (owner_) linkCellsScope() = LinkCellsScope{};
}

// Removes one child by deleting all of its parent's assignments and recreating them without it.
// With parent 2 of 5 and two children, the later parents become 2 to 4 and this one returns as 5
// with the other child. The result is that new number, or 0 when no child is left or none was
// removed.
int32_t RemoveChildAssignment(int32_t rung, int32_t plane, int32_t column)
{
    rw::LADINDEX child{};
    GETLADINDEX(rung, plane, column, child);
    // Only a negative link marks a child; parents, common points and unlinked cells are left
    // alone.
    if (child.AssignmentLink >= 0) return 0;
    SetDiagramModified();
    int32_t position[3] = {};
    if (findParentCell(-child.AssignmentLink, position) == 0) return 0;
    std::vector<rw::LADASSIGNMENT> records = DeleteParentAssignments(position[0], position[1], position[2]);
    std::erase_if(records, [&](const rw::LADASSIGNMENT& r) {
        return r.ChildRung == rung && r.ChildPlane == plane && r.ChildColumn == column;
    });
    // The child loses its delays and defect whether or not its parent keeps other children.
    GETLADINDEX(rung, plane, column, child);
    child.AssignmentLink = 0;
    child.Property1 = 0;
    child.Property2 = 0;
    child.Defective = 0;
    // Writes the whole cell from the copy read after the deletion, before the survivors are
    // recreated.
    SETLADINDEX(rung, plane, column, child);
    return RecreateParentAssignments(position[0], position[1], position[2], records);
}

// Decides by the kind of the current parent whether a cell may be its child, and answers -1 for
// yes and 0 for no.
int32_t IsValidAssignmentChild(const AssignmentModeRecord& values, int32_t rung, int32_t plane, int32_t column,
                               const rw::LADINDEX& cell, const rw::LADSYMBOL& symbol)
{
    const int32_t kind = values[kParentKind];
    const int32_t number = values[kAssignmentNumber];
    const CellAt parent = parentOf(values);
    const bool isParent = CellAt{rung, plane, column} == parent;
    // An empty cell gets type 0, so the symbol record passed with it is not consulted.
    const int32_t type = cell.SymbolCode > 0 ? symbol.ClassType : 0;
    bool valid = false;
    if (kind <= 0) {
        valid = false;
    } else if (ISANASSIGNMENTLOADCLASSTYPE(kind) != 0 || kind == kPushButton || kind == kMultiPosition) {
        valid = !isParent && type == kContact;
    } else if (ISANASSOCIATIONLOADCLASSTYPE(kind) != 0) {
        // Link 0 is ruled out first, because the current number can also be 0 and would otherwise
        // match unlinked cells.
        const auto linkedHere = [&](int32_t link) { return link != 0 && std::abs(link) == number; };
        const int32_t member = cell.DeviceGroup > 0 ? ISANYMEMBEROFSWITCHGROUPASSIGNED(cell.DeviceGroup) : 0;
        const auto memberLinkedHere = [&] {
            const CellAt at = memberCell(kSwitchTable, member);
            return linkedHere(GETLADINDEXASSIGNMENTPTR(at.rung, at.plane, at.column));
        };
        // A switch is accepted when it is linked to this parent, when no member of its group is
        // assigned, or when the assigned member belongs to this parent. The last test runs only
        // with a nonzero member index, as memberCell requires one.
        valid = !isParent && type == kSwitch && (linkedHere(cell.AssignmentLink) || member == 0 || memberLinkedHere());
    } else if (kind == kCommonPoint) {
        // The parent itself qualifies only while its group has another member. Any other common
        // point must be ungrouped or already in this group.
        valid = type == kCommonPoint && (isParent ? GETGROUPTOTAL(kCommonPointTable, cell.AssignmentLink) > 1
                                                  : cell.AssignmentLink == 0 || cell.AssignmentLink == number);
    } else if (kind == kSwitch) {
        // Besides the group test, a switch linked to a different assignment is refused when the
        // current group has an assignment number of its own.
        valid = type == kSwitch && (!isParent || GETGROUPTOTAL(kSwitchTable, values[kGroupNumber]) > 1) &&
                (number == 0 || cell.AssignmentLink == 0 || std::abs(cell.AssignmentLink) == number);
    } else if (kind == kBreaker) {
        valid = type == kBreaker && symbol.Class == kBreakerClass &&
                (!isParent || GETGROUPTOTAL(kBreakerTable, values[kGroupNumber]) >= 1);
    }
    return valid ? -1 : 0;
}

namespace {

// Takes the child out of a group; the parent moves to the first remaining
// member when it was the child, and a group of one dissolves.
void removeGroupChild(int32_t table, int32_t group, const rw::LADINDEX& cell, const CellAt& child)
{
    // A reference to the shared record, so the changes below are visible to the rest of the
    // program.
    AssignmentModeRecord& values = AssignmentModeValues();
    DELETEGROUPMEMBER(table, child.rung, child.plane, child.column, 0);
    // A linked switch may have been the one that gave the group its assignment number, so the
    // number is dropped and read again below if the parent moves.
    if (table == kSwitchTable && cell.AssignmentLink != 0) values[kAssignmentNumber] = 0;
    if (child == parentOf(values)) {
        // An index of 0 means the group has no members left, and the parent then stays where it
        // was.
        if (const int32_t first = GETGROUPFIRSTINDEX(table, group)) {
            const CellAt at = memberCell(table, first);
            const rw::LADINDEX newParent = readCell(at);
            values[kParentRung] = at.rung;
            values[kParentPlane] = at.plane;
            values[kParentColumn] = at.column;
            // Each table updates the numbers it uses: switches both, breakers only the group
            // number, common points only the assignment number.
            if (table != kBreakerTable) values[kAssignmentNumber] = std::abs(newParent.AssignmentLink);
            if (table != kCommonPointTable) values[kGroupNumber] = std::abs(newParent.DeviceGroup);
            SendAssignmentModeValues();
        }
    }
    // A single member is no longer a group. It is taken out as well, and the mode moves on to the
    // next free group number, which is asked for after the deletion.
    if (GETGROUPTOTAL(table, group) == 1) {
        const CellAt last = memberCell(table, GETGROUPFIRSTINDEX(table, group));
        DELETEGROUPMEMBER(table, last.rung, last.plane, last.column, 0);
        const int32_t next = GETGROUPNEXTGROUPNUMBER(table);
        if (table == kCommonPointTable) {
            values[kAssignmentNumber] = next;
        } else {
            if (table == kSwitchTable) values[kAssignmentNumber] = 0;
            values[kGroupNumber] = next;
        }
        SendAssignmentModeValues();
    }
    SetDiagramModified();
}

} // namespace

// For switches, breakers and common points `number` is the group the child leaves; the other kinds
// ignore it and go by the child's own link.
void RemoveAssignmentModeChild(int32_t number, const rw::LADINDEX& cell, int32_t rung, int32_t plane,
                               int32_t column)
{
    AssignmentModeRecord& values = AssignmentModeValues();
    const CellAt child{rung, plane, column};
    switch (values[kParentKind]) {
    case kSwitch: removeGroupChild(kSwitchTable, number, cell, child); break;
    case kBreaker: removeGroupChild(kBreakerTable, number, cell, child); break;
    case kCommonPoint: removeGroupChild(kCommonPointTable, number, cell, child); break;
    default:
        // The parent comes back under a new number after the removal, so the record takes the
        // returned one, or 0 when its last child is gone.
        values[kAssignmentNumber] = std::abs(RemoveChildAssignment(rung, plane, column));
        SendAssignmentModeValues();
        break;
    }
}

std::string AssignmentPanelTitle(int32_t kind)
{
    switch (kind) {
    case 2: return "Switch Group";
    case 3: return "Horn - Switch Associations";
    case 4: return "Indicator - Switch Associations";
    case 5: return "Common Point Group";
    case 14: return "Pushbutton - Contact Assignments";
    case 16: return "Circuit Breaker Group";
    case 18: return "Motor - Switch Associations";
    case 19: return "Multi-Position Control - Contact Assignments";
    case 20: return "Counter - Contact Assignments";
    case 21: return "Phase monitor - Contact Assignments";
    // Kinds without a title of their own are shown as relays.
    default: return "Relay - Contact Assignments";
    }
}

} // namespace relaywright
