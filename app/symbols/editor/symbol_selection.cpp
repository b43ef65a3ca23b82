/*
 * Keeps the symbol editor's selection in the objects' own Status values and applies the edits to
 * whatever those values mark. Element 0 of each object array is a placeholder, so the work starts
 * at index 1. Selecting marks records and then settles them: one object becomes the sole
 * selection, several become members enclosed by a box record appended to the array. Code that
 * changes the members either moves the box with them or removes it and builds it again from their
 * new bounds. Coordinates change through forEachObjectPoint, and the menu and toolbar states are
 * worked out afresh from the same array.
 */
#include "app/symbols/editor/symbol_selection.h"

#include "app/editing/drawing_tool_state.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <climits>

namespace relaywright {

namespace {

constexpr int32_t kGridLast = kSymbolGridUnits - 1;
constexpr size_t kPolylineEntries = 10;

bool isArcType(int32_t type) { return type == kArcTool || type == kChordTool; }
// A box may have its corners sorted, as its sides stay where they are. A line may not: sorting the
// ends (2, 8) and (6, 3) by axis gives (2, 3) and (6, 8), the other diagonal. A filled polyline
// holds packed points in these fields, which sorting would scramble.
bool hasOrderedCorners(int32_t type) { return type > kLineTool && type != kFilledPolylineTool; }
// The group box does not count as selected, so counting, copying and deleting by this test see the
// objects alone.
bool isSelected(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
}

std::string typeName(int32_t type) { return rw::le::trim(globalValues().drawingObjectTypeName(type)); }

// Indexes of the first and last record of the current frame (0 when none).
std::array<int32_t, 2> frameEnds(const SymbolEditBuffer& b)
{
    int32_t first = 0, last = 0;
    for (int32_t n = 1; n <= b.upperBound(); ++n) {
        if (!b.inCurrentFrame(b.EditObjects[static_cast<size_t>(n)])) continue;
        if (first == 0) first = n;
        last = n;
    }
    return {first, last};
}

// Steps over records of other frames lying in between: with the frame's records at 2, 5 and 6, the
// neighbour of 2 for step 1 is 5. Returns 0 when the walk runs off either end.
int32_t neighbourInFrame(const SymbolEditBuffer& b, int32_t n, int32_t step)
{
    for (int32_t k = n + step; k >= 1 && k <= b.upperBound(); k += step)
        if (b.inCurrentFrame(b.EditObjects[static_cast<size_t>(k)])) return k;
    return 0;
}

void orderCorners(rw::DRAWINGOBJECT& o)
{
    if (!hasOrderedCorners(o.ObjectType)) return;
    int32_t work1 = 0, work2 = 0;
    SETBOXXYORDER(o.X1, o.Y1, o.X2, o.Y2, work1, work2);
}

void turnObject(rw::DRAWINGOBJECT& o, int32_t sense, const UnitBox& square)
{
    forEachObjectPoint(o, [&](int32_t& x, int32_t& y) {
        ROTATEPOINTLONG(sense, x, y, square.left, square.top, square.right, square.bottom);
    });
    // A turn can carry a box's first corner past its second, so the order has to be restored after
    // the points have moved.
    orderCorners(o);
}

// The overshoot is signed, so subtracting it serves both sides: 3 past the high side moves the
// object by -3, and -2 on the low side moves it by +2.
void shiftBack(rw::DRAWINGOBJECT& o, const std::array<int32_t, 2>& overshoot)
{
    shiftObject(o, -overshoot[0], -overshoot[1]);
}

// The square takes the box's longer side and shares the spare units out on both sides, rounding
// down. The box 4, 6 .. 8, 7 is 5 wide and 2 high, so s is 5, top rises by (5 - 2) / 2 = 1 and the
// result is 4, 5 .. 8, 9.
UnitBox squareAround(const UnitBox& box)
{
    const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1, s = std::max(w, h);
    const int32_t left = box.left - (s - w) / 2, top = box.top - (s - h) / 2;
    return {left, top, left + s - 1, top + s - 1};
}

void EditRotateObject(rw::DRAWINGOBJECT& o, bool clockwise)
{
    const UnitBox box = objectBounds(o);
    const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    UnitBox square = squareAround(box);
    // An odd side turned onto an even one has no middle unit; the square gives up a unit on that side.
    if (clockwise && w % 2 == 1 && h % 2 == 0) square.bottom -= 1;
    // The box 2, 5 .. 5, 7 is 4 wide and 3 high; its square 2, 5 .. 5, 8 becomes 2, 5 .. 4, 8 for
    // a counter-clockwise turn.
    if (!clockwise && w % 2 == 0 && h % 2 == 1) square.right -= 1;
    turnObject(o, clockwise ? 0 : -1, square);
    shiftBack(o, AreaOvershoot(objectBounds(o)));
}

void EditRotateGroup(EditObjectArray& objects, bool clockwise)
{
    const int32_t n = FINDOBJECTWITHSTATUS(reinterpret_cast<intptr_t>(objects.data()),
                                           static_cast<int32_t>(objects.size()) - 1, 1, kObjectGroupContainer, 0);
    if (n <= 0) return;
    // A copy, because RemoveGroupBox erases the record before the members are turned.
    rw::DRAWINGOBJECT box = objects[static_cast<size_t>(n)];
    int32_t work1 = 0, work2 = 0;
    SETBOXXYORDER(box.X1, box.Y1, box.X2, box.Y2, work1, work2);
    const UnitBox square = squareAround({box.X1, box.Y1, box.X2, box.Y2});
    // Worked out once from the square the members share, so each is shifted by the same amount.
    // Correcting them one by one would move only those over the edge and break up the group's
    // arrangement.
    const std::array<int32_t, 2> overshoot = AreaOvershoot(square);
    RemoveGroupBox(objects);
    for (rw::DRAWINGOBJECT& o : objects) {
        if (o.Status != kObjectSelectedWithOthers) continue;
        turnObject(o, clockwise ? 0 : -1, square);
        shiftBack(o, overshoot);
    }
    CreateGroupBox(objects);
}

} // namespace

UnitBox objectBounds(const rw::DRAWINGOBJECT& object)
{
    // The limits start inverted so that the first point found replaces all four. If left is still
    // greater than right, no point was found and the object's first point serves as a box of one
    // unit.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    GETOBJECTBOUNDARIES(object, left, top, right, bottom);
    if (left > right) return {object.X1, object.Y1, object.X1, object.Y1};
    return {left, top, right, bottom};
}

void forEachObjectPoint(rw::DRAWINGOBJECT& o, const std::function<void(int32_t& x, int32_t& y)>& visit)
{
    if (o.ObjectType == kFilledPolylineTool) {
        // The visitor changes this unpacked copy, so its changes reach the object only when the
        // points are packed again below. There is room for ten points, and an x of -1 ends a
        // shorter list.
        std::array<int32_t, 2 * kPolylineEntries> points{};
        FILLPOLYLINEPOINTARRAYFROMINTEGERS(points.data(), o.X1, o.Y1, o.X2, o.Y2, o.Param1, o.Param2, o.Param3,
                                           o.Param4);
        for (size_t i = 0; i < kPolylineEntries && points[2 * i] != -1; ++i) visit(points[2 * i], points[2 * i + 1]);
        FILLPOLYLINEINTEGERSFROMPOINTARRAY(points.data(), o.X1, o.Y1, o.X2, o.Y2, o.Param1, o.Param2, o.Param3,
                                           o.Param4);
        return;
    }
    visit(o.X1, o.Y1);
    if (o.ObjectType == kPointTool) return;
    visit(o.X2, o.Y2);
    // Of the types that get this far, only arcs and chords keep points in Param1 .. Param4.
    // Visiting them for a text box would shift or turn its font size.
    if (!isArcType(o.ObjectType)) return;
    visit(o.Param1, o.Param2);
    visit(o.Param3, o.Param4);
}

void shiftObject(rw::DRAWINGOBJECT& object, int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return;
    forEachObjectPoint(object, [&](int32_t& x, int32_t& y) {
        x += dx;
        y += dy;
    });
}

// --- selection ---------------------------------------------------------------------------

void RemoveGroupBox(EditObjectArray& objects)
{
    const auto box = std::find_if(objects.begin() + 1, objects.end(),
                                  [](const rw::DRAWINGOBJECT& o) { return o.Status == kObjectGroupContainer; });
    if (box != objects.end()) objects.erase(box);
}

// Does not look for a box that is already there, so the old one must be gone before the call or
// the array would hold two. Members at 2, 3 .. 5, 6 and 4, 1 .. 9, 4 give the box 2, 1 .. 9, 6.
void CreateGroupBox(EditObjectArray& objects)
{
    bool any = false;
    UnitBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t n = 1; n < objects.size(); ++n) {
        if (objects[n].Status != kObjectSelectedWithOthers) continue;
        const UnitBox b = objectBounds(objects[n]);
        box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
               std::max(box.bottom, b.bottom)};
        any = true;
    }
    if (!any) return;
    rw::DRAWINGOBJECT record{};
    record.GroupNumber = -1;
    record.Status = kObjectGroupContainer;
    record.ObjectType = kRectangleTool;
    record.X1 = box.left;
    record.Y1 = box.top;
    record.X2 = box.right;
    record.Y2 = box.bottom;
    objects.push_back(record);
}

void PromoteSoleMember(EditObjectArray& objects)
{
    for (size_t n = 1; n < objects.size(); ++n)
        if (objects[n].Status == kObjectSelectedWithOthers) {
            objects[n].Status = kObjectOnlySelected;
            return;
        }
}

// The old box goes first, since the members it encloses may be about to change. With nothing
// selected, or without Shift, object n ends as the sole selection. With Shift the press adds n to
// the selection or takes it out.
void UpdateSelection(EditObjectArray& objects, int32_t n, bool shift)
{
    RemoveGroupBox(objects);
    if (n <= 0 || n >= static_cast<int32_t>(objects.size())) return;
    rw::DRAWINGOBJECT& o = objects[static_cast<size_t>(n)];
    const auto selected = std::count_if(objects.begin() + 1, objects.end(), isSelected);
    if (selected == 0) {
        o.Status = kObjectOnlySelected;
    } else if (!shift) {
        ClearEditorSelection(objects);
        o.Status = kObjectOnlySelected;
    } else if (!isSelected(o)) {
        if (o.Status != 0) return;
        // The former sole selection has to become a member too, or the new box would enclose the
        // added object alone.
        for (rw::DRAWINGOBJECT& other : objects)
            if (other.Status == kObjectOnlySelected) other.Status = kObjectSelectedWithOthers;
        o.Status = kObjectSelectedWithOthers;
        CreateGroupBox(objects);
    } else {
        o.Status = 0;
        // Taking one of two members out leaves a single object, which becomes the sole selection;
        // CreateGroupBox then finds no members and appends nothing. With two or more left, they
        // get a new box.
        if (std::count_if(objects.begin() + 1, objects.end(), isSelected) == 1)
            for (rw::DRAWINGOBJECT& other : objects)
                if (isSelected(other)) other.Status = kObjectOnlySelected;
        CreateGroupBox(objects);
    }
}

namespace {
// One selected object is the sole selection, several get a box.
void settleMembers(EditObjectArray& objects)
{
    // A count of 0 also goes to CreateGroupBox, which does nothing without members.
    if (std::count_if(objects.begin() + 1, objects.end(), isSelected) == 1)
        PromoteSoleMember(objects);
    else
        CreateGroupBox(objects);
}
} // namespace

void selectInRubberBand(SymbolEditBuffer& b, std::array<int32_t, 2> corner1, std::array<int32_t, 2> corner2)
{
    ClearEditorSelection(b.EditObjects);
    for (size_t n = 1; n < b.EditObjects.size(); ++n) {
        rw::DRAWINGOBJECT& o = b.EditObjects[n];
        if (b.inCurrentFrame(o) && ISOBJECTINRUBBERBANDLONG(o, corner1.data(), corner2.data()) != 0)
            o.Status = kObjectSelectedWithOthers;
    }
    settleMembers(b.EditObjects);
}

void selectAllInFrame(SymbolEditBuffer& b)
{
    ClearEditorSelection(b.EditObjects);
    for (size_t n = 1; n < b.EditObjects.size(); ++n)
        if (b.inCurrentFrame(b.EditObjects[n])) b.EditObjects[n].Status = kObjectSelectedWithOthers;
    settleMembers(b.EditObjects);
}

bool anyGroupSelection(const EditObjectArray& objects)
{
    return std::any_of(objects.begin() + 1, objects.end(), [](const rw::DRAWINGOBJECT& o) {
        return o.Status == kObjectSelectedWithOthers || o.Status == kObjectGroupContainer;
    });
}

// A box from 5 to 10 may move by -5 at the least and by kGridLast - 10 at the most. The box must
// not be larger than the grid, because std::clamp needs its low limit to be no greater than its
// high one.
std::array<int32_t, 2> limitedMove(const UnitBox& box, int32_t dx, int32_t dy)
{
    return {std::clamp(dx, -box.left, kGridLast - box.right), std::clamp(dy, -box.top, kGridLast - box.bottom)};
}

void moveSelection(EditObjectArray& objects, int32_t n, int32_t dx, int32_t dy)
{
    rw::DRAWINGOBJECT& o = objects[static_cast<size_t>(n)];
    const bool group = o.Status == kObjectGroupContainer;
    shiftObject(o, dx, dy);
    if (!group) return;
    // The members move by the same amount as their box, so it still fits and needs no rebuilding.
    // Nothing is limited here; limitedMove is what cuts a distance to the grid.
    for (rw::DRAWINGOBJECT& member : objects)
        if (member.Status == kObjectSelectedWithOthers) shiftObject(member, dx, dy);
}

// Handles 1 .. 4 drag a corner and hold the opposite one. Handles 5 .. 8 drag a side by keeping
// one coordinate of the moving corner: 5 changes only Y1, 6 only X2, 7 only Y2 and 8 only X1. Any
// other number acts as handle 3.
HandleCorners handleCorners(const rw::DRAWINGOBJECT& o, int32_t handle)
{
    const std::array<int32_t, 2> c1{o.X1, o.Y1}, c2{o.X2, o.Y2}, c12{o.X2, o.Y1}, c21{o.X1, o.Y2};
    switch (handle) {
    case 1:
        return {c2, c1};
    case 2:
        return {c21, c12};
    case 3:
        return {c1, c2};
    case 4:
        return {c12, c21};
    case 5:
        return {c2, c1, true, false};
    case 6:
        return {c1, c2, false, true};
    case 7:
        return {c1, c2, true, false};
    case 8:
        return {c2, c1, false, true};
    default:
        return {c1, c2};
    }
}

// For handle 5 on an object with X1 = 4, the pointer at (9, 2) gives (4, 2), as x is kept.
std::array<int32_t, 2> movedCorner(const HandleCorners& corners, std::array<int32_t, 2> unit)
{
    return {corners.keepX ? corners.moving[0] : unit[0], corners.keepY ? corners.moving[1] : unit[1]};
}

// --- edit commands -----------------------------------------------------------------------

bool CollectHighlightedObjects(EditObjectArray& clipboard, const EditObjectArray& objects)
{
    const bool selection = std::any_of(objects.begin() + 1, objects.end(), [](const rw::DRAWINGOBJECT& o) {
        return o.Status == kObjectOnlySelected || o.Status == kObjectGroupContainer;
    });
    if (!selection) return false;
    // The clipboard gets a placeholder of its own, so its records start at 1 as in the object
    // array. The group box is not copied; pasteObjects builds a new one.
    clipboard.assign(1, rw::DRAWINGOBJECT{});
    for (size_t n = 1; n < objects.size(); ++n)
        if (isSelected(objects[n])) clipboard.push_back(objects[n]);
    return true;
}

void DeleteSelectedObjects(EditObjectArray& objects)
{
    RemoveGroupBox(objects);
    // Element 0 is recognised by its address, so the placeholder stays whatever its Status holds.
    std::erase_if(objects, [first = objects.data()](const rw::DRAWINGOBJECT& o) {
        return &o != first && isSelected(o);
    });
}

bool pasteOverfillsFrame(const SymbolEditBuffer& b, const EditObjectArray& clipboard)
{
    const auto records = static_cast<int32_t>(clipboard.size()) - 1;
    return b.objectsInCurrentFrame() + records > kMaxObjectsPerFrame;
}

bool clipboardOversized(const EditObjectArray& clipboard)
{
    int32_t width = 0, height = 0;
    // Measured from unit 0, not from the objects' own left and top, so a small object lying far
    // out is oversized too. A right side on kGridLast gives exactly kSymbolGridUnits and still
    // fits.
    for (size_t n = 1; n < clipboard.size(); ++n) {
        const UnitBox box = objectBounds(clipboard[n]);
        width = std::max(width, box.right + 1);
        height = std::max(height, box.bottom + 1);
    }
    return width > kSymbolGridUnits || height > kSymbolGridUnits;
}

void pasteObjects(SymbolEditBuffer& b, const EditObjectArray& clipboard)
{
    const auto records = static_cast<int32_t>(clipboard.size()) - 1;
    // Both checks come before the selection is cleared, so a refused paste changes nothing. A
    // clipboard without even a placeholder gives -1 records and stops here as well.
    if (records <= 0 || pasteOverfillsFrame(b, clipboard)) return;
    ClearEditorSelection(b.EditObjects);
    for (size_t n = 1; n < clipboard.size(); ++n) {
        rw::DRAWINGOBJECT o = clipboard[n];
        // The copy takes the buffer's present PRV_PicSize and frame, which is what lets objects
        // cut from one frame be pasted into another.
        o.Flags = b.PRV_PicSize;
        o.GroupNumber = b.CurrentFrame;
        // The grid never scrolls, so the offset only pulls back what lies past the last unit.
        const UnitBox box = objectBounds(o);
        const auto limit = [](int32_t low, int32_t high) {
            return low > kGridLast ? kGridLast - low : high > kGridLast ? kGridLast - high : 0;
        };
        shiftObject(o, limit(box.left, box.right), limit(box.top, box.bottom));
        o.Status = records == 1 ? kObjectOnlySelected : kObjectSelectedWithOthers;
        b.EditObjects.push_back(o);
    }
    CreateGroupBox(b.EditObjects);
}

std::string pasteLimitMessage()
{
    return "Pasting the additional objects would put the total for the frame over the maximum of " +
           std::to_string(kMaxObjectsPerFrame) + " objects. The objects cannot be added.";
}

std::string pasteOversizeMessage(size_t records)
{
    return records == 1 ? "The object you are trying to paste is too large for this area."
                        : "The group you are trying to paste is too large for this area.";
}

namespace {
// Array order is drawing order, so exchanging two records moves the object one place among those
// of its frame. The status travels with the record, which keeps the object selected.
bool swapWithNeighbour(SymbolEditBuffer& b, int32_t step)
{
    const int32_t n = b.findStatus(kHandleCarrierMask);
    const int32_t other = n > 0 ? neighbourInFrame(b, n, step) : 0;
    if (other == 0) return false;
    std::swap(b.EditObjects[static_cast<size_t>(n)], b.EditObjects[static_cast<size_t>(other)]);
    return true;
}

} // namespace

bool MoveForward(SymbolEditBuffer& buffer) { return swapWithNeighbour(buffer, 1); }
bool MoveBackward(SymbolEditBuffer& buffer) { return swapWithNeighbour(buffer, -1); }

std::array<int32_t, 2> AreaOvershoot(const UnitBox& box)
{
    const auto axis = [](int32_t lo, int32_t hi) { return hi > kGridLast ? hi - kGridLast : lo < 0 ? lo : 0; };
    return {axis(box.left, box.right), axis(box.top, box.bottom)};
}

void EditRotateObjects(EditObjectArray& objects, bool clockwise)
{
    if (anyGroupSelection(objects)) {
        EditRotateGroup(objects, clockwise);
        return;
    }
    for (size_t n = 1; n < objects.size(); ++n)
        if (objects[n].Status == kObjectOnlySelected) {
            EditRotateObject(objects[n], clockwise);
            return;
        }
}

void RotateFrame(SymbolEditBuffer& b, bool clockwise)
{
    // The whole grid is the square, so points on it land on it again and no shift back is needed.
    // The group box belongs to no frame and is tested for separately, or it would not follow its
    // members.
    const UnitBox grid{0, 0, kGridLast, kGridLast};
    for (size_t n = 1; n < b.EditObjects.size(); ++n) {
        rw::DRAWINGOBJECT& o = b.EditObjects[n];
        if (b.inCurrentFrame(o) || o.Status == kObjectGroupContainer) turnObject(o, clockwise ? 0 : -1, grid);
    }
}

// --- menu and toolbar states ---------------------------------------------------------------

namespace {

// The carrier points into the buffer's array, so these facts hold only until records are added,
// removed or moved. A sole object can go forward or backward unless it is already the last or
// first of its frame, and a point on its own is not offered a turn.
struct SelectionFacts {
    int32_t first = 0, last = 0, count = 0, s = 0;
    const rw::DRAWINGOBJECT* carrier = nullptr;
    bool group() const { return carrier && carrier->Status == kObjectGroupContainer; }
    bool sole() const { return carrier && !group(); }
    bool forward() const { return sole() && s < last; }
    bool backward() const { return sole() && first > 0 && first < s; }
    bool rotatable() const { return group() || (sole() && carrier->ObjectType != kPointTool); }
};

SelectionFacts factsOf(const SymbolEditBuffer& b)
{
    SelectionFacts f;
    const auto ends = frameEnds(b);
    f.first = ends[0];
    f.last = ends[1];
    f.count = b.objectsInCurrentFrame();
    f.s = b.findStatus(kHandleCarrierMask);
    if (f.s > 0) f.carrier = &b.EditObjects[static_cast<size_t>(f.s)];
    return f;
}

} // namespace

EditMenuItems initialEditMenuItems()
{
    return {{20, {"Cu&t", true}},
            {21, {"&Copy", true}},
            {22, {"&Paste", true}},
            {23, {"&Delete...", true}},
            {25, {"Move Forward", true}},
            {26, {"Move Backward", true}},
            {27, {"Rotate Object +90\xC2\xB0", true}},
            {28, {"Rotate Object -90\xC2\xB0", true}},
            {29, {"Rotate Frame +90\xC2\xB0", true}},
            {30, {"Rotate Frame -90\xC2\xB0", true}},
            {31, {"Select &All", true}}};
}

void SetEditMenu(EditMenuItems& items, const SymbolEditBuffer& b, const EditObjectArray& clipboard)
{
    const SelectionFacts f = factsOf(b);
    const std::string name = f.carrier ? typeName(f.carrier->ObjectType) : std::string();
    const auto set = [&](int32_t id, const std::string& caption, bool enabled) { items[id] = {caption, enabled}; };
    if (!f.carrier) {
        set(31, "Select &All", f.count > 0);
        set(20, "Cu&t", false);
        set(21, "&Copy", false);
        set(23, "&Delete", false);
        set(27, "Rotate &+90 Degrees", false);
        set(28, "Rotate &-90 Degrees", false);
    } else {
        // Captions name what the command acts on, such as "Copy Group". Select All becomes
        // Unselect All for a group, and also when the selected object is the only one in the
        // frame.
        const std::string subject = f.group() ? std::string("Group") : name;
        set(31, f.group() || f.count < 2 ? "Unselect &All" : "Select &All", true);
        set(20, "Cu&t " + subject, true);
        set(21, "&Copy " + subject, true);
        set(23, "&Delete " + subject, true);
        if (f.rotatable()) {
            set(27, "Rotate " + subject + " &+90 Degrees", true);
            set(28, "Rotate " + subject + " &-90 Degrees", true);
        } else {
            set(27, "Rotate &+90 Degrees", false);
            set(28, "Rotate &-90 Degrees", false);
        }
    }
    // A group cannot change its drawing order here. Its two items are only disabled and keep the
    // captions they had, and the same goes for Paste when the clipboard is empty.
    if (f.group()) {
        items[25].enabled = false;
        items[26].enabled = false;
    } else {
        set(25, f.forward() ? "Move " + name + " &Forward" : "Move &Forward", f.forward());
        set(26, f.backward() ? "Move " + name + " &Backward" : "Move &Backward", f.backward());
    }
    items[29].enabled = f.count > 0;
    items[30].enabled = f.count > 0;
    const size_t held = clipboard.empty() ? 0 : clipboard.size() - 1;
    if (held == 0)
        items[22].enabled = false;
    else
        set(22, held == 1 ? "Paste " + typeName(clipboard[1].ObjectType) : std::string("Paste Group"), true);
}

std::array<bool, 16> editToolbarStates(const SymbolEditBuffer& b, const EditObjectArray& clipboard)
{
    const SelectionFacts f = factsOf(b);
    const bool selection = f.carrier != nullptr;
    return {true,  false, selection, selection,  clipboard.size() > 1, false, selection, false,
            f.rotatable(), f.rotatable(), false, f.forward(), f.backward(), false, f.count > 0, f.count > 0};
}

int32_t editCommandOfMenuId(int32_t id)
{
    // The frame turns cross over: id 29 (+90) runs command 9 and id 30 (-90) command 8, while the
    // object turns 27 and 28 run 6 and 7. The toolbar table below has to use the same command
    // numbers.
    static const std::map<int32_t, int32_t> commands{{20, 0}, {21, 1}, {22, 2}, {23, 3}, {25, 4}, {26, 5},
                                                     {27, 6}, {28, 7}, {29, 9}, {30, 8}, {31, 10}};
    const auto it = commands.find(id);
    return it == commands.end() ? -1 : it->second;
}

int32_t editCommandOfToolbarId(int32_t id)
{
    static const std::map<int32_t, int32_t> commands{{2, 0}, {3, 1}, {4, 2}, {5, 9}, {6, 8},  {7, 6},
                                                     {8, 7}, {9, 4}, {10, 5}, {11, 3}};
    const auto it = commands.find(id);
    return it == commands.end() ? -1 : it->second;
}

int32_t gatingMenuId(int32_t index)
{
    // The turns, commands 6 .. 9, have no entry and so return 0.
    static const std::map<int32_t, int32_t> gates{{0, 20}, {1, 21}, {2, 22}, {3, 23}, {4, 25}, {5, 26}, {10, 31}};
    const auto it = gates.find(index);
    return it == gates.end() ? 0 : it->second;
}

} // namespace relaywright
