// The selection model of the diagram's drawing layer (set 0): clicks and
// rubber bands, groups of objects and cells, the group container that frames
// a multi-selection, and the stacking order (the array order).
#include "engine/display/object_drawing.h"
#include "engine/display/object_selection.h"

#include "engine/display/grid_references.h"
#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/ladder_cells.h"
#include "engine/rw16.h"

#include <algorithm>
#include <set>
#include <vector>

namespace rw16 {
namespace {

constexpr CellField kSelectionGroup{rw::LadIndexOffset::SelectionGroup, 2};
constexpr int32_t kContainerColourWord = 21;
constexpr int32_t kFarCoordinate = 999999;
constexpr int32_t kMostGroupNumbers = 320000;
constexpr int32_t kLeftButton = 1;
constexpr int32_t kAnyCode = 1;      // rubber-band mode: every object the band catches
constexpr int32_t kLinesInside = 2;  // rubber-band mode: lines lying wholly inside

// A cache of the distinct positive group numbers found on cells. It isn't updated when a cell
// changes, so code that alters cell groups has to rebuild it before ISAVALIDCELLGROUPNUMBER is
// asked again.
std::vector<int32_t> cellGroupList;

std::span<rw::DRAWINGOBJECT> diagramRecords() { return objectRecords(diagramObjects()); }

// Every cell of the diagram: rungs outermost, then columns, plane 0 then 1.
void forEachCell(const auto& visit)
{
    // The extent is read once, before the loops. Positions without a cell are passed over, so
    // visitors get a valid reference and need no null check.
    const DiagramExtent extent = scanExtent();
    for (int32_t r = 1; r <= extent.rungs; ++r)
        for (int32_t c = 1; c <= extent.columns; ++c)
            for (int32_t p = 0; p <= 1; ++p)
                if (PackedCell* cell = ladderCell(r, p, c)) visit(*cell);
}

int32_t cellGroup(const PackedCell& cell) { return cellValue(cell, kSelectionGroup); }

void rebuildCellGroupList()
{
    cellGroupList.clear();
    forEachCell([](PackedCell& cell) {
        const int32_t group = cellGroup(cell);
        // Group 0 or less means the cell is ungrouped and is left out. Numbers are kept in the
        // order in which the scan first meets them.
        if (group > 0 && std::find(cellGroupList.begin(), cellGroupList.end(), group) == cellGroupList.end())
            cellGroupList.push_back(group);
    });
}

bool modeAccepts(int32_t mode, int32_t code)
{
    if (mode == kAnyCode) return code != 0;
    if (mode == kLinesInside) return code == kLineInsideBand;
    // An unknown mode accepts nothing, so the band then selects no object.
    return false;
}

// The band's corners as points; nothing caught without both.
bool bandCorners(const int32_t* c1, const int32_t* c2, gdi::POINT& a, gdi::POINT& b)
{
    if (!c1 || !c2) return false;
    a = {c1[0], c1[1]};
    b = {c2[0], c2[1]};
    return true;
}

// Selects the objects the band catches; the group container is never caught.
int32_t selectObjectsInBand(std::span<rw::DRAWINGOBJECT> objects, gdi::POINT a, gdi::POINT b, int32_t mode,
                            bool skipLocked)
{
    int32_t counted = 0;
    rw::DRAWINGOBJECT* alone = nullptr;
    for (rw::DRAWINGOBJECT& o : objects) {
        if ((skipLocked && isLocked(o)) || o.Status == kObjectGroupContainer) continue;
        // Skipping objects already selected with others also stops a group from being counted
        // twice. If the band catches two members of a group of three, the first adds 3 and the
        // second is passed over here.
        if (!modeAccepts(mode, rubberBandCode(o, a, b)) || o.Status == kObjectSelectedWithOthers) continue;
        if (o.GroupNumber > 0) {
            // One caught member brings in its whole group, including members that lie outside the
            // band.
            counted += setGroupStatus(objects, o.GroupNumber, kObjectSelectedWithOthers);
            continue;
        }
        o.Status = kObjectSelectedWithOthers;
        // Remembered just for the first object counted; if more follow, the count rises above 1
        // and the pointer goes unused.
        if (counted == 0) alone = &o;
        ++counted;
    }
    // A lone ungrouped object gets the status of a single selection, which handleObject looks for
    // when it chooses where to draw resize handles.
    if (counted == 1 && alone && alone->Status == kObjectSelectedWithOthers) alone->Status = kObjectOnlySelected;
    return counted;
}

void resetSelection(std::span<rw::DRAWINGOBJECT> objects)
{
    // The group container keeps its status here, so callers remove it beforehand with
    // deleteGroupContainer.
    for (rw::DRAWINGOBJECT& o : objects)
        if (isSelected(o) || o.Status == kObjectTextEditing) o.Status = kObjectNotSelected;
}

// q on its own, as a click without a group selects it: text boxes clicked
// inside with the left button go to in-place editing unless locked.
void selectSingle(rw::DRAWINGOBJECT& q, bool inside, int32_t button, bool shift, int32_t lockedStatus)
{
    // The locked status is the caller's choice: SETDORESIZEHANDLES passes the present status when
    // nothing was selected, and the unselected status after it has reset a selection. A
    // shift-click selects the box as an object instead of opening it for editing.
    if (q.ObjectType == kTextBoxObject && inside && button == kLeftButton) {
        if (shift)
            q.Status = kObjectOnlySelected;
        else if (!isLocked(q))
            q.Status = kObjectTextEditing;
        else
            q.Status = lockedStatus;
        return;
    }
    q.Status = kObjectOnlySelected;
}

void selectGroupOf(int32_t window, std::span<rw::DRAWINGOBJECT> objects, const rw::DRAWINGOBJECT& q)
{
    // The statuses have to be set first, because createGroupContainer frames the objects that are
    // marked as selected with others.
    setGroupStatus(objects, q.GroupNumber, kObjectSelectedWithOthers);
    createGroupContainer(window);
}

// Shift-click on a selected object: it (or its group) leaves the selection.
int32_t deselectWithShift(int32_t window, std::span<rw::DRAWINGOBJECT> objects, rw::DRAWINGOBJECT& q)
{
    if (q.GroupNumber > 0)
        setGroupStatus(objects, q.GroupNumber, kObjectNotSelected);
    else
        q.Status = kObjectNotSelected;
    const int32_t left = countSelected(objects);
    // Returns -1 when the click emptied the selection and 0 when something is still selected.
    if (left == 0) return -1;
    // A single remaining object needs no frame, so it changes to the single-selection status and
    // no container is made.
    if (left == 1) {
        auto other = std::find_if(objects.begin(), objects.end(), [](const rw::DRAWINGOBJECT& o) {
            return o.Status == kObjectSelectedWithOthers;
        });
        if (other != objects.end()) other->Status = kObjectOnlySelected;
        return 0;
    }
    createGroupContainer(window);
    return 0;
}

void addWithShift(int32_t window, std::span<rw::DRAWINGOBJECT> objects, rw::DRAWINGOBJECT& q, bool lockedState)
{
    // An object joins when its own lock state equals the one the caller passed; otherwise its
    // status stays as it is.
    if (isLocked(q) == lockedState) {
        // The object selected alone has to change status before a second one joins, or
        // createGroupContainer would leave it outside the frame.
        if (countSelected(objects) == 1)
            for (rw::DRAWINGOBJECT& o : objects)
                if (o.Status == kObjectOnlySelected) o.Status = kObjectSelectedWithOthers;
        if (q.GroupNumber > 0)
            setGroupStatus(objects, q.GroupNumber, kObjectSelectedWithOthers);
        else
            q.Status = kObjectSelectedWithOthers;
    }
    // Runs even when q was refused, because the click began by deleting the container and an
    // existing multi-selection needs its frame back.
    createGroupContainer(window);
}

void swapObjects(int32_t i, int32_t j)
{
    // Object n and grid reference n belong together, so both arrays swap in step. Otherwise the
    // next refresh would place each of the two objects at the other's position.
    std::swap(*diagramObjects().at(i), *diagramObjects().at(j));
    std::swap(*gridReferences().at(i), *gridReferences().at(j));
}

// The group container counts as an obstacle too, so a moving object stops beside it and doesn't
// change places with it.
bool blocksMove(const rw::DRAWINGOBJECT& o) { return isSelected(o) || o.Status == kObjectGroupContainer; }

// Moves the selected objects one at a time towards the top (step +1) or the
// bottom (step -1) until they form one block there, in their relative order.
void moveSelectionToEnd(int32_t step)
{
    // Works from the destination end backwards. With five objects, 2 and 4 selected and step +1,
    // object 4 moves to 5, then object 2 moves up to 4 and stops against it, so the old order is
    // kept.
    const int32_t upper = diagramObjects().upper();
    const auto at = [](int32_t n) -> rw::DRAWINGOBJECT& { return *diagramObjects().at(n); };
    // Positions already settled. The search resumes at the place where the last object started, so
    // an object that couldn't move would be found again and the loop wouldn't end without this
    // set.
    std::set<int32_t> placed;
    const auto nextSelected = [&](int32_t from) {
        // Runs against the direction of travel, from the destination end towards the other one.
        // Indices start at 1, which leaves 0 free to mean that nothing is left.
        for (int32_t n = from; n >= 1 && n <= upper; n -= step)
            if (isSelected(at(n)) && !placed.contains(n)) return n;
        return 0;
    };
    for (int32_t n = nextSelected(step > 0 ? upper : 1); n != 0;) {
        const int32_t start = n;
        while (n + step >= 1 && n + step <= upper && !blocksMove(at(n + step))) {
            swapObjects(n, n + step);
            n += step;
        }
        placed.insert(n);
        n = nextSelected(start);
    }
    markDiagramModified();
}

} // namespace

int32_t setGroupStatus(std::span<rw::DRAWINGOBJECT> objects, int32_t group, int32_t status)
{
    int32_t count = 0;
    for (rw::DRAWINGOBJECT& o : objects)
        if (o.GroupNumber == group) {
            o.Status = status;
            ++count;
        }
    return count;
}

void deleteGroupContainer()
{
    const auto records = diagramRecords();
    // Searches from the end, since createGroupContainer appends the container. The return directly
    // after the deletion matters: the span was taken before the array changed and mustn't be read
    // again.
    for (int32_t n = static_cast<int32_t>(records.size()); n >= 1; --n)
        if (records[size_t(n - 1)].Status == kObjectGroupContainer) {
            DELETEDRAWINGOBJECT(n);
            return;
        }
}

void createGroupContainer(int32_t window)
{
    // Left and top start far out so that the first object's points replace them; right and bottom
    // start at 0 and grow.
    gdi::RECT box{kFarCoordinate, kFarCoordinate, 0, 0};
    bool any = false;
    for (int32_t n = 1; n <= diagramObjects().upper(); ++n) {
        if (diagramObjects().at(n)->Status != kObjectSelectedWithOthers) continue;
        // Brings the object's coordinates up to date for this window before they are measured, so
        // the frame fits what the window shows.
        refreshFromGridReference(window, n);
        widenByObjectPoints(box, *diagramObjects().at(n));
        any = true;
    }
    // With no object selected as part of a multi-selection, the array isn't grown and no container
    // appears.
    if (!any) return;
    const int32_t n = growObjectArray(diagramObjects());
    // Index 0 means that no element was added, so the selection stays without a frame.
    if (n == 0) return;
    rw::DRAWINGOBJECT container{};
    container.GroupNumber = kGroupContainerNumber;
    container.Status = kObjectGroupContainer;
    container.ObjectType = kRectangleObject;
    container.X1 = box.left;
    container.Y1 = box.top;
    container.X2 = box.right;
    container.Y2 = box.bottom;
    container.ForeColor = schemeWord(0, kContainerColourWord);
    *diagramObjects().at(n) = container;
    // Painting places objects from their grid references, so the container needs a reference made
    // from the box just computed.
    rebuildGridReference(window, n);
}

} // namespace rw16

using namespace rw16;

// Handles a click on object n, where a negative n means the click fell inside it: -3 is the inside
// of object 3. The old container goes first, the selection then changes, and a new container is
// made if several objects end up selected. With shift the object is added or taken out; without it
// the click replaces the selection. The result is 0 except when a shift-click leaves nothing
// selected, which gives -1.
int32_t SETDORESIZEHANDLES(int32_t window, int32_t n, int32_t shift, int32_t button, int32_t locked)
{
    deleteGroupContainer();
    // Taken after the container is gone, so the range check below works on the records that
    // remain.
    const auto objects = diagramRecords();
    const int32_t index = n < 0 ? -n : n;
    if (index < 1 || index > static_cast<int32_t>(objects.size())) return 0;
    rw::DRAWINGOBJECT& q = objects[size_t(index - 1)];
    const bool inside = n < 0;
    if (countSelected(objects) == 0) {
        if (q.GroupNumber > 0)
            selectGroupOf(window, objects, q);
        else
            selectSingle(q, inside, button, shift != 0, q.Status);
        return 0;
    }
    if (shift != 0) {
        if (isSelected(q)) return deselectWithShift(window, objects, q);
        if (q.Status == kObjectNotSelected) addWithShift(window, objects, q, locked != 0);
        return 0;
    }
    // Objects selected earlier or being edited are cleared before q gets its new status, so the
    // clicked object or its group is what stays selected.
    resetSelection(objects);
    if (q.GroupNumber > 0)
        selectGroupOf(window, objects, q);
    else
        selectSingle(q, inside, button, false, kObjectNotSelected);
    return 0;
}

int32_t CREATEDOGROUPCONTAINER(int32_t window)
{
    createGroupContainer(window);
    return 0;
}

void DELETEDOGROUPCONTAINER() { deleteGroupContainer(); }

int32_t HIGHLIGHTGROUPEDOBJECTS(int32_t group)
{
    return setGroupStatus(diagramRecords(), group, kObjectSelectedWithOthers);
}

void RESETHIGHLIGHTGROUPEDOBJECTS(int32_t group) { setGroupStatus(diagramRecords(), group, kObjectNotSelected); }

int32_t HIGHLIGHTGROUPEDCELLS(int32_t group)
{
    int32_t count = 0;
    forEachCell([&](PackedCell& cell) {
        if (cellGroup(cell) != group) return;
        setCellValue(cell, cellfield::kHighlight, 1);
        ++count;
    });
    return count;
}

void RESETHIGHLIGHTGROUPEDCELLS(int32_t group)
{
    forEachCell([&](PackedCell& cell) {
        if (cellGroup(cell) == group) setCellValue(cell, cellfield::kHighlight, 0);
    });
}

// Gives the selected objects and the highlighted cells one shared number, so a group can span
// both. The cached list of cell groups is rebuilt afterwards because the cells have changed.
void SETGROUPNUMBERS(int32_t group)
{
    for (rw::DRAWINGOBJECT& o : diagramRecords())
        if (isSelected(o)) o.GroupNumber = group;
    forEachCell([&](PackedCell& cell) {
        if (cellValue(cell, cellfield::kHighlight) != 0) setCellValue(cell, kSelectionGroup, group);
    });
    rebuildCellGroupList();
    markDiagramModified();
}

void DELETEGROUPNUMBER(int32_t group)
{
    for (rw::DRAWINGOBJECT& o : diagramRecords())
        if (o.GroupNumber == group) o.GroupNumber = 0;
    forEachCell([&](PackedCell& cell) {
        if (cellGroup(cell) == group) setCellValue(cell, kSelectionGroup, 0);
    });
    rebuildCellGroupList();
    markDiagramModified();
}

// Touches objects and not cells, so the cell group list stays valid. If newGroup is already in
// use, the two sets of objects become one group.
void CHANGEDRAWINGOBJECTGROUPNUMBER(int32_t oldGroup, int32_t newGroup)
{
    for (rw::DRAWINGOBJECT& o : diagramRecords())
        if (o.GroupNumber == oldGroup) o.GroupNumber = newGroup;
    markDiagramModified();
}

int32_t GETUNUSEDGROUPNUMBER()
{
    // Collects the numbers of objects and cells together, then takes the lowest one free: with 0,
    // 1, 2 and 4 in use the answer is 3. The result is 0 when the whole range is taken.
    std::set<int32_t> used;
    for (const rw::DRAWINGOBJECT& o : diagramRecords()) used.insert(o.GroupNumber);
    forEachCell([&](PackedCell& cell) { used.insert(cellGroup(cell)); });
    for (int32_t group = 1; group <= kMostGroupNumbers; ++group)
        if (!used.contains(group)) return group;
    return 0;
}

int32_t ISAVALIDDRAWINGOBJECTGROUPNUMBER(int32_t group)
{
    const auto objects = diagramRecords();
    return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.GroupNumber == group; }) ? 1
                                                                                                            : 0;
}

void CREATECELLGROUPNUMBERARRAY() { rebuildCellGroupList(); }
void RESETCELLGROUPNUMBERARRAY() { cellGroupList.clear(); }

int32_t ISAVALIDCELLGROUPNUMBER(int32_t group)
{
    return std::find(cellGroupList.begin(), cellGroupList.end(), group) != cellGroupList.end() ? 1 : 0;
}

// Returns the group number shared by the selected objects and highlighted cells, or 0 if there are
// none, if they differ or if one is ungrouped. Groups 3 and 3 give 3; 3 and 5 give 0.
int32_t ISONLYONEGROUPHIGHLIGHTED()
{
    int32_t shared = 0;
    bool mixed = false;
    const auto take = [&](int32_t group) {
        // Once set, mixed stays set, so later items that agree with each other can't undo an
        // earlier mismatch.
        if (group <= 0 || (shared != 0 && group != shared)) mixed = true;
        shared = group;
    };
    for (const rw::DRAWINGOBJECT& o : diagramRecords())
        if (isSelected(o)) take(o.GroupNumber);
    forEachCell([&](PackedCell& cell) {
        if (cellValue(cell, cellfield::kHighlight) == 1) take(cellGroup(cell));
    });
    return mixed ? 0 : shared;
}

// Counts the distinct groups among the selected objects and negates the count if an ungrouped
// object is selected too. Groups 3, 3 and 5 give 2, and one more ungrouped object makes it -2. A
// selection of ungrouped objects alone gives 0, the same as an empty one.
int32_t GETTOTALGROUPSHIGHLIGHTED()
{
    std::set<int32_t> groups;
    bool ungrouped = false;
    for (const rw::DRAWINGOBJECT& o : diagramRecords()) {
        if (!isSelected(o)) continue;
        if (o.GroupNumber > 0)
            groups.insert(o.GroupNumber);
        else
            ungrouped = true;
    }
    const auto count = static_cast<int32_t>(groups.size());
    return ungrouped ? -count : count;
}

int32_t GETHIGHLIGHTEDDONUMBER()
{
    const int32_t groups = GETTOTALGROUPSHIGHLIGHTED();
    // One group alone is represented by its container, and no group by the object selected on its
    // own. Other mixtures have no single representative, so -1 skips the search and the result is
    // 0.
    const int32_t wanted = groups == 1 ? kObjectGroupContainer : groups == 0 ? kObjectOnlySelected : -1;
    const auto objects = diagramRecords();
    for (size_t i = 0; wanted >= 0 && i < objects.size(); ++i)
        if (objects[i].Status == wanted) return static_cast<int32_t>(i) + 1;
    return 0;
}

// Returns n when no earlier object has the same group number, 0 when one has or n doesn't exist,
// and -1 for an ungrouped object. For groups 0, 5, 5 the answers for 1, 2 and 3 are -1, 2 and 0.
int32_t ISOBJECTFIRSTINGROUP(int32_t n)
{
    const rw::DRAWINGOBJECT* o = n >= 1 ? diagramObjects().at(n) : nullptr;
    if (!o) return 0;
    if (o->GroupNumber == 0) return -1;
    for (int32_t i = 1; i < n; ++i)
        if (diagramObjects().at(i)->GroupNumber == o->GroupNumber) return 0;
    return n;
}

// The mirror of ISOBJECTFIRSTINGROUP, searching towards the top of the stacking order. For groups
// 0, 5, 5 the answers are -1, 0 and 3.
int32_t ISOBJECTLASTINGROUP(int32_t n)
{
    const rw::DRAWINGOBJECT* o = n >= 1 ? diagramObjects().at(n) : nullptr;
    if (!o) return 0;
    if (o->GroupNumber == 0) return -1;
    for (int32_t i = n + 1; i <= diagramObjects().upper(); ++i)
        if (diagramObjects().at(i)->GroupNumber == o->GroupNumber) return 0;
    return n;
}

void SETGROUPLOCKTOGRIDVALUE(int32_t group, int32_t value)
{
    for (rw::DRAWINGOBJECT& o : diagramRecords()) {
        if (o.GroupNumber != group) continue;
        // The bit of value 2 follows the argument, while the bit of value 4 is cleared either way:
        // flags 5 with a non-zero value become 7 and then 3.
        o.Flags = value != 0 ? (o.Flags | 2) : (o.Flags & ~2);
        o.Flags &= ~4;
    }
    markDiagramModified();
}

int32_t SETOBJECTSINRUBBERBAND(intptr_t array, const int32_t* corner1, const int32_t* corner2, int32_t mode,
                               int32_t skipLocked)
{
    DrawingObjectArray* objects = engineObjectArrayAt(array);
    gdi::POINT a, b;
    if (!objects || !bandCorners(corner1, corner2, a, b)) return 0;
    return selectObjectsInBand(objectRecords(*objects), a, b, mode, skipLocked != 0);
}

int32_t SETOBJECTSINRUBBERBANDPROCEDURE(int32_t window, int32_t set, const int32_t* corner1,
                                        const int32_t* corner2, int32_t mode, int32_t skipLocked)
{
    gdi::POINT a, b;
    if (!bandCorners(corner1, corner2, a, b)) return 0;
    if (set == kDiagramObjectSet) {
        // Coordinates have to be refreshed for the window before the band is compared with them. A
        // negative window stands for the one last used.
        SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window < 0 ? lastWindowUsed() : window);
        return selectObjectsInBand(diagramRecords(), a, b, mode, skipLocked != 0);
    }
    if (set == kSymbolPictureObjectSet)
        return selectObjectsInBand(objectRecords(*drawingObjects(set)), a, b, mode, false);
    return 0;
}

// Counts without changing the selection. Unlike selectObjectsInBand it takes objects one by one,
// so a caught member doesn't bring in its group, and objects already selected are counted too.
int32_t GETTOTALOBJECTSINRUBBERBAND(int32_t window, const int32_t* corner1, const int32_t* corner2, int32_t mode,
                                    int32_t& unlocked, int32_t& locked)
{
    unlocked = locked = 0;
    gdi::POINT a, b;
    if (!bandCorners(corner1, corner2, a, b)) return 0;
    SETALLDRAWINGOBJECTVALUESFROMGRIDREFERENCE(window);
    for (const rw::DRAWINGOBJECT& o : diagramRecords()) {
        if (o.Status == kObjectGroupContainer || !modeAccepts(mode, rubberBandCode(o, a, b))) continue;
        ++(isLocked(o) ? locked : unlocked);
    }
    return unlocked + locked;
}

void SWAPDRAWOBJECTSARRAYELEMENTS(intptr_t array, int32_t i, int32_t j)
{
    if (array == 0 || i < 1 || j < 1) return;
    // If the value names an array the engine knows, the indices are checked against it. Otherwise
    // it is used as an address, and i and j count records from there, so the caller has to vouch
    // for them. Grid references stay where they are, unlike in swapObjects.
    if (DrawingObjectArray* objects = engineObjectArrayAt(array)) {
        if (!objects->at(i) || !objects->at(j)) return;
        std::swap(*objects->at(i), *objects->at(j));
        return;
    }
    auto* records = reinterpret_cast<rw::DRAWINGOBJECT*>(array);
    std::swap(records[i], records[j]);
}

void MOVEHIGHLIGHTEDDRAWINGOBJECTTOTOP() { moveSelectionToEnd(+1); }
void MOVEHIGHLIGHTEDDRAWINGOBJECTTOBOTTOM() { moveSelectionToEnd(-1); }
