// The object sets, their grid references and the object handles.

#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace rw16 {
namespace {

enum ArrayCommand : int32_t { kKeepResize = 1, kGrow = 2, kDuplicate = 3 };
enum HandleCommand : int32_t { kGetHandle = 0, kSetHandle = 1, kNewHandle = 2, kFindHandle = 3 };
enum UpperBoundOf : int32_t { kSet0Bound = 0, kSet1Bound = 1, kGridReferenceBound = 2 };

// The next handle to try, shared by all calls. It starts at 1 and moves only through nextPositive,
// so it stays positive.
int32_t handleCounter = 1;

// Wraps from the largest value to 1, which avoids signed overflow and skips 0 and the negatives.
int32_t nextPositive(int32_t value) { return value == std::numeric_limits<int32_t>::max() ? 1 : value + 1; }


// Answers nullptr for a bad set as well as a bad index. Unlike diagramObject, it accepts index 0.
rw::DRAWINGOBJECT* objectOf(int32_t set, int32_t n)
{
    DrawingObjectArray* objects = drawingObjects(set);
    return objects ? objects->at(n) : nullptr;
}

// Index 0 is no object, although the table holds an element there.
rw::DRAWINGOBJECT* diagramObject(int32_t n) { return n >= 1 ? diagramObjects().at(n) : nullptr; }

// Sizes a set, cleared or kept; set 0 takes its grid references along. A size
// the table refuses leaves both as they were.
void sizeSet(int32_t set, int32_t n, bool keep)
{
    // Dereferenced unchecked, so callers must have validated the set number first.
    DrawingObjectArray& objects = *drawingObjects(set);
    sizeTable(objects, n, keep);
    // sizeTable reports no result, so the bound it reached is the test for success. With n = -1
    // the objects keep their bound and the grid references are not touched.
    if (objects.upper() == n && set == kDiagramObjectSet) sizeTable(gridReferences(), n, keep);
}

int32_t growSet(int32_t set)
{
    const int32_t index = growObjectArray(*drawingObjects(set));
    if (index != 0 && set == kDiagramObjectSet) sizeTable(gridReferences(), index, true);
    return index;
}

// A copy of object n of set 0 on top of the set, with a handle of its own.
int32_t duplicateDiagramObject(int32_t n)
{
    // Checked before growing, so a bad index adds no empty object.
    if (!diagramObject(n)) return 0;
    // Growing can move the storage, so both objects are looked up by index afterwards; a pointer
    // taken before this line could dangle.
    const int32_t copy = growSet(kDiagramObjectSet);
    if (copy == 0) return 0;
    *diagramObject(copy) = *diagramObject(n);
    // The copy still carries the source's handle here, so that value counts as taken and the new
    // one differs from it.
    diagramObject(copy)->Handle = newDrawingObjectHandle(0);
    if (const auto* reference = gridReferences().at(n)) *gridReferences().at(copy) = *reference;
    return copy;
}

// Answers the lowest index that carries the handle, or 0 for none. The span begins at object 1, so
// offset 0 becomes index 1.
int32_t findHandle(int32_t handle)
{
    const auto objects = objectRecords(diagramObjects());
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [handle](const rw::DRAWINGOBJECT& o) { return o.Handle == handle; });
    return found == objects.end() ? 0 : static_cast<int32_t>(found - objects.begin()) + 1;
}

bool isSelected(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
}

// The largest of two coordinates over set 0, never below 0.
int32_t largestDiagramCoordinate(int32_t rw::DRAWINGOBJECT::*first, int32_t rw::DRAWINGOBJECT::*second)
{
    int32_t largest = 0;
    for (const auto& o : objectRecords(diagramObjects())) largest = std::max({largest, o.*first, o.*second});
    return largest;
}

} // namespace

std::span<rw::DRAWINGOBJECT> objectRecords(DrawingObjectArray& objects)
{
    // A size of 1 means only element 0 exists, so there are no records. The span points into the
    // table's storage and must not be used after the table is resized.
    if (objects.size() <= 1) return {};
    return {objects.at(1), objects.size() - 1};
}

std::span<const rw::DRAWINGOBJECT> objectRecords(const DrawingObjectArray& objects)
{
    if (objects.size() <= 1) return {};
    return {objects.at(1), objects.size() - 1};
}

intptr_t objectArrayAddress(const DrawingObjectArray& objects) { return reinterpret_cast<intptr_t>(objects.at(0)); }

DrawingObjectArray* engineObjectArrayAt(intptr_t address)
{
    // An empty table also has address 0, so without this test a zero address could match one.
    if (address == 0) return nullptr;
    for (int32_t set : {kDiagramObjectSet, kSymbolPictureObjectSet}) {
        DrawingObjectArray* objects = drawingObjects(set);
        if (objectArrayAddress(*objects) == address) return objects;
    }
    return nullptr;
}

std::span<const rw::DRAWINGOBJECT> objectsAt(intptr_t address, int32_t count)
{
    if (address == 0 || count <= 0) return {};
    if (const DrawingObjectArray* objects = engineObjectArrayAt(address)) {
        const auto records = objectRecords(*objects);
        return records.first(std::min(records.size(), static_cast<size_t>(count)));
    }
    // The address is that of element 0, which is skipped, so the caller's array must hold count +
    // 1 elements.
    return {reinterpret_cast<const rw::DRAWINGOBJECT*>(address) + 1, static_cast<size_t>(count)};
}

int32_t growObjectArray(DrawingObjectArray& objects)
{
    const int32_t upper = objects.upper() + 1;
    if (upper > kMostDrawingObjects) return 0;
    sizeTable(objects, upper, true);
    // A failed allocation leaves the old bound in place, and the comparison turns that into 0.
    return objects.upper() == upper ? upper : 0;
}

int32_t countObjectsOfType(std::span<const rw::DRAWINGOBJECT> objects, int32_t type)
{
    return static_cast<int32_t>(
        std::count_if(objects.begin(), objects.end(), [type](const rw::DRAWINGOBJECT& o) { return o.ObjectType == type; }));
}

int32_t newDrawingObjectHandle(int32_t start)
{
    const DrawingObjectArray& objects = diagramObjects();
    // A start of 0 is kept and scans element 0 too. For a set without records, start 0 therefore
    // still yields a handle, while start 1 answers -1.
    if (start < 0) start = 1;
    if (objects.upper() < start) return -1;
    std::unordered_set<int32_t> taken;
    for (int32_t i = start; i <= objects.upper(); ++i) taken.insert(objects.at(i)->Handle);
    // At most as many steps as there are objects: the taken values are finite.
    int32_t candidate = handleCounter;
    while (taken.contains(candidate)) candidate = nextPositive(candidate);
    // Steps past the value handed out, so the next call differs even if the caller never stores
    // this one. With the counter at 5 and handles 5 and 6 taken, the answer is 7 and the counter
    // becomes 8.
    handleCounter = nextPositive(candidate);
    return candidate;
}

} // namespace rw16

using namespace rw16;

void SIZEDRAWINGOBJECTARRAY(int32_t set, int32_t n)
{
    if (drawingObjects(set)) sizeSet(set, n, false);
}

void RESIZEDRAWINGOBJECTARRAY(intptr_t array, int32_t n)
{
    if (DrawingObjectArray* objects = engineObjectArrayAt(array)) sizeTable(*objects, n, true);
}

int32_t INCREASEDRAWINGOBJECTARRAY(intptr_t array)
{
    DrawingObjectArray* objects = engineObjectArrayAt(array);
    return objects ? growObjectArray(*objects) : 0;
}

int32_t ACCESSDRAWINGOBJECTARRAY(int32_t command, int32_t set, int32_t n)
{
    // Duplication works on set 0 whatever set number is passed, so it comes before the set check.
    if (command == kDuplicate) return duplicateDiagramObject(n);
    if (!drawingObjects(set)) return 0;
    switch (command) {
    case kKeepResize: sizeSet(set, n, true); return 0;
    case kGrow: return growSet(set);
    default: return 0;
    }
}

int32_t GETUBDRAWINGOBJECTS(int32_t which)
{
    switch (which) {
    case kSet0Bound:
    // These two selectors equal the set numbers, so the lookup cannot answer nullptr.
    case kSet1Bound: return drawingObjects(which)->upper();
    case kGridReferenceBound: return gridReferences().upper();
    default: return 0;
    }
}

void ACCESSDRAWINGOBJECTSTRUCTURE(int32_t operation, int32_t set, int32_t n, rw::DRAWINGOBJECT& record)
{
    rw::DRAWINGOBJECT* object = objectOf(set, n);
    if (!object) return;
    // Any operation other than 0 writes the whole record, handle and status included. With a bad
    // set or index the caller's record stays unchanged.
    if (operation == kGetOperation)
        record = *object;
    else
        *object = record;
}

int32_t ACCESSDRAWINGOBJECTSTATUS(int32_t operation, int32_t set, int32_t n, int32_t value)
{
    rw::DRAWINGOBJECT* object = objectOf(set, n);
    if (!object) return 0;
    if (operation == kGetOperation) return object->Status;
    object->Status = value;
    return 0;
}

int32_t GETDRAWINGOBJECTTYPE(int32_t set, int32_t n)
{
    const rw::DRAWINGOBJECT* object = objectOf(set, n);
    return object ? object->ObjectType : 0;
}

int32_t ACCESSDRAWINGOBJECTOPTIONS(int32_t operation, int32_t n, int32_t bit, int32_t value)
{
    rw::DRAWINGOBJECT* object = diagramObject(n);
    if (!object || bit < 0 || bit > 31) return 0;
    // Unsigned arithmetic keeps bit 31 well defined. With options 5, clearing bit 0 gives 4 and
    // setting bit 1 gives 7.
    const uint32_t mask = 1u << bit;
    auto options = static_cast<uint32_t>(object->Options);
    if (operation == kGetOperation) return (options & mask) ? 1 : 0;
    options = value != 0 ? (options | mask) : (options & ~mask);
    object->Options = static_cast<int32_t>(options);
    return 0;
}

int32_t ACCESSDRAWINGOBJECTHANDLE(int32_t command, int32_t nOrHandle, int32_t value)
{
    constexpr int32_t kOutOfRange = -1;
    switch (command) {
    case kGetHandle: {
        const rw::DRAWINGOBJECT* object = diagramObject(nOrHandle);
        return object ? object->Handle : kOutOfRange;
    }
    case kSetHandle: {
        rw::DRAWINGOBJECT* object = diagramObject(nOrHandle);
        if (!object) return kOutOfRange;
        object->Handle = value;
        return 1;
    }
    // Here the argument is the index at which the scan for taken handles starts, not an object to
    // change.
    case kNewHandle: return newDrawingObjectHandle(nOrHandle);
    case kFindHandle: return findHandle(nOrHandle);
    default: return 0;
    }
}

void GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(int32_t n, rw::DrawingObjectGridReference& record)
{
    if (const auto* reference = gridReferences().at(n)) record = *reference;
}

void SETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(int32_t n, const rw::DrawingObjectGridReference& record)
{
    if (auto* reference = gridReferences().at(n)) *reference = record;
}

intptr_t GETDRAWINGOBJECTARRAYPTR(int32_t set)
{
    // Any nonzero number selects set 1, so the dereferenced pointer is never null. Resizing the
    // set can move its storage, after which the address must be fetched again.
    return objectArrayAddress(*drawingObjects(set != 0 ? kSymbolPictureObjectSet : kDiagramObjectSet));
}

intptr_t GETSYMBOLDRAWEDITARRAYPTR(rw::DRAWINGOBJECT& element) { return reinterpret_cast<intptr_t>(&element); }

int32_t GETTOTALOFDRAWINGOBJECTTYPE(intptr_t array, int32_t type)
{
    // Only an engine array is recognised here, and its own bound limits the count; any other
    // address answers 0.
    const DrawingObjectArray* objects = engineObjectArrayAt(array);
    return objects ? countObjectsOfType(objectRecords(*objects), type) : 0;
}

int32_t GETTOTALOFDRAWINGOBJECTTYPEPROCEDURE(int32_t set, int32_t type)
{
    const DrawingObjectArray* objects = drawingObjects(set);
    return objects ? countObjectsOfType(objectRecords(*objects), type) : 0;
}

int32_t GETTOTALHIGHLIGHTEDOBJECTTYPE(intptr_t array, int32_t count, int32_t type)
{
    // Accepts a caller's own array as well, which is why a count is needed.
    const auto objects = objectsAt(array, count);
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(), [type](const rw::DRAWINGOBJECT& o) {
        return isSelected(o) && o.ObjectType == type;
    }));
}

int32_t GETDRAWINGOBJECTMAXX() { return largestDiagramCoordinate(&rw::DRAWINGOBJECT::X1, &rw::DRAWINGOBJECT::X2); }
int32_t GETDRAWINGOBJECTMAXY() { return largestDiagramCoordinate(&rw::DRAWINGOBJECT::Y1, &rw::DRAWINGOBJECT::Y2); }

int32_t GETDRAWINGOBJECTSBOUNDINGRECT(intptr_t array, int32_t count, gdi::RECT& rect)
{
    const auto objects = objectsAt(array, count);
    // With no objects the caller's rectangle is left as it was.
    if (objects.empty()) return 0;
    // Starts inside out so that the first object replaces all four sides. Both corners are
    // compared because they may be in either order: X1 = 30 and X2 = 10 give left 10 and right 30.
    gdi::RECT bounds{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const auto& o : objects) {
        bounds.left = std::min({bounds.left, o.X1, o.X2});
        bounds.top = std::min({bounds.top, o.Y1, o.Y2});
        bounds.right = std::max({bounds.right, o.X1, o.X2});
        bounds.bottom = std::max({bounds.bottom, o.Y1, o.Y2});
    }
    rect = bounds;
    return 1;
}
