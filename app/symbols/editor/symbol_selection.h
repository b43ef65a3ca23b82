#pragma once
// The symbol editor's selection and the edits that act on it, without a
// window: the Shift rules, the group box (a status-4 rectangle record of no
// frame appended after the members it encloses), rubber-band and Select All
// selection, moving, re-pointing after a resize, cut, copy, paste, delete,
// drawing order, quarter turns and the Edit menu's and toolbar's states.
//
// An object's points by type: a point x1, y1; a filled polyline its packed
// points; an arc or chord x1 .. y2 and its start and end (x3 .. y4); every
// other type x1 .. y2. A text box keeps its font size in y3, not a point.

#include "app/symbols/editor/symbol_editor_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace relaywright {

using EditObjectArray = std::vector<rw::DRAWINGOBJECT>;

// The smallest and largest x and y of an object's points (a filled polyline's
// own points, a point's one point; not an arc's start and end).
struct UnitBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const UnitBox&) const = default;
};
UnitBox objectBounds(const rw::DRAWINGOBJECT& object);
// Calls `visit` on every point of `object` (a filled polyline is unpacked and packed again).
void forEachObjectPoint(rw::DRAWINGOBJECT& object, const std::function<void(int32_t& x, int32_t& y)>& visit);
void shiftObject(rw::DRAWINGOBJECT& object, int32_t dx, int32_t dy);

// --- selection ---------------------------------------------------------------------------
void RemoveGroupBox(EditObjectArray& objects);
// Appends the box around the members (status 2) when there are any.
void CreateGroupBox(EditObjectArray& objects);
// The first member becomes the sole selection.
void PromoteSoleMember(EditObjectArray& objects);
// A press on object `n` with or without Shift.
void UpdateSelection(EditObjectArray& objects, int32_t n, bool shift);
// Every object of the current frame the band between the two unit corners
// touches becomes selected (one sole, several a group).
void selectInRubberBand(SymbolEditBuffer& buffer, std::array<int32_t, 2> corner1, std::array<int32_t, 2> corner2);
// Select All: every object of the current frame.
void selectAllInFrame(SymbolEditBuffer& buffer);
bool anyGroupSelection(const EditObjectArray& objects);

// How far a box may move by (dx, dy) and stay on the grid.
std::array<int32_t, 2> limitedMove(const UnitBox& box, int32_t dx, int32_t dy);
// Moves object `n` (the group box with its members) by (dx, dy).
void moveSelection(EditObjectArray& objects, int32_t n, int32_t dx, int32_t dy);

// The corners a box handle (1 .. 8) keeps and drags: the fixed corner and
// which coordinates of the moving one stay as they were.
struct HandleCorners {
    std::array<int32_t, 2> fixed{}, moving{};
    bool keepX = false, keepY = false;
};
HandleCorners handleCorners(const rw::DRAWINGOBJECT& object, int32_t handle);
// The moving corner under the pointer's unit.
std::array<int32_t, 2> movedCorner(const HandleCorners& corners, std::array<int32_t, 2> unit);

// --- edit commands -----------------------------------------------------------------------
// Copy: false (clipboard untouched) without a selection.
bool CollectHighlightedObjects(EditObjectArray& clipboard, const EditObjectArray& objects);
// Removes the group box and every selected object.
void DeleteSelectedObjects(EditObjectArray& objects);

// The clipboard would take the current frame over its limit.
bool pasteOverfillsFrame(const SymbolEditBuffer& buffer, const EditObjectArray& clipboard);
// The clipboard reaches past the grid from unit 0.
bool clipboardOversized(const EditObjectArray& clipboard);
// Appends the clipboard to the current frame (within its limit) as the new selection.
void pasteObjects(SymbolEditBuffer& buffer, const EditObjectArray& clipboard);
std::string pasteLimitMessage();
std::string pasteOversizeMessage(size_t records);

// Exchanges the handle carrier with the next (previous) record of its frame.
bool MoveForward(SymbolEditBuffer& buffer);
bool MoveBackward(SymbolEditBuffer& buffer);

// Per axis: 0, the low side when below 0, the high side past unit 30 (which wins).
std::array<int32_t, 2> AreaOvershoot(const UnitBox& box);
// The selection a quarter turn (the sole object in its square, a group about its box's square).
void EditRotateObjects(EditObjectArray& objects, bool clockwise);
// Every object of the current frame and the group box about the grid's middle.
void RotateFrame(SymbolEditBuffer& buffer, bool clockwise);

// --- menu and toolbar states ---------------------------------------------------------------
struct EditMenuItem {
    std::string caption;
    bool enabled = false;
};
using EditMenuItems = std::map<int32_t, EditMenuItem>; // by menu id
// The Edit menu's items as first built.
EditMenuItems initialEditMenuItems();
// SetEditMenu: captions and enabled states for the selection, frame and clipboard.
void SetEditMenu(EditMenuItems& items, const SymbolEditBuffer& buffer, const EditObjectArray& clipboard);
// The edit toolbar's sixteen positions (index 0 = position 1; separators false).
std::array<bool, 16> editToolbarStates(const SymbolEditBuffer& buffer, const EditObjectArray& clipboard);
// The Edit command a menu id or a toolbar id runs (-1 none; toolbar id 1 is Save).
int32_t editCommandOfMenuId(int32_t id);
int32_t editCommandOfToolbarId(int32_t id);
// The menu id whose enabled state gates Edit command `index` (0 none).
int32_t gatingMenuId(int32_t index);

} // namespace relaywright
