#pragma once
// The drawing layer's tables: the two object sets (0 the diagram's drawing
// layer with one grid reference per object, 1 the pictures of multi-cell
// symbols), their drawing-text pools, the legend (objects, texts, font names,
// four size values) and the picture slots. Every table has lower bound 0;
// element 0 is never used and the upper bound is the number of records. The
// stacking order of a set is its array order.
//
// Other modules work on the tables through these functions; the exports that
// serve the main program are declared in engine/rw16.h.

#include "engine/model/engine_array.h"
#include "engine/model/texts_and_fonts.h"
#include "shared/records/display.h"
#include "shared/records/drawing_object.h"

#include <cstdint>
#include <span>

namespace rw16 {

using DrawingObjectArray = EngineArray<rw::DRAWINGOBJECT>;
using GridReferenceArray = EngineArray<rw::DrawingObjectGridReference>;

// The operation argument of the exports that read or write a field: 0 reads.
inline constexpr int32_t kGetOperation = 0;

inline constexpr int32_t kDiagramObjectSet = 0;
inline constexpr int32_t kSymbolPictureObjectSet = 1;
// The grow operations stop at this many objects.
inline constexpr int32_t kMostDrawingObjects = 10000;

enum DrawingObjectType : int32_t {
    kPointObject = 1,
    kLineObject = 2,
    kRectangleObject = 3,
    kFilledRectangleObject = 4,
    kEllipseObject = 5,
    kFilledEllipseObject = 6,
    kArcObject = 7,
    kRoundedRectangleObject = 8,
    kFilledRoundedRectangleObject = 9,
    kTextBoxObject = 10,
    kPolylineObject = 11,
    kPictureObject = 13,
    kPageCountObject = 14,
    kBoxObject = 15,
    kFilledBoxObject = 16,
    kCircleObject = 17,
    kFilledCircleObject = 18,
    kRoundedBoxObject = 19,
    kFilledRoundedBoxObject = 20,
    kChordObject = 21,
};

// A value, not a bit set.
enum DrawingObjectStatus : int32_t {
    kObjectNotSelected = 0,
    kObjectOnlySelected = 1,
    kObjectSelectedWithOthers = 2,
    kObjectGroupContainer = 4,
    kObjectStatusUnused = 8,
    kObjectTextEditing = 16,
};

// The group number of the group container (real groups are positive).
inline constexpr int32_t kGroupContainerNumber = -1;
// The group container frames a multiple selection while it lasts and is
// never stored. Its group number marks it also while a drag hides it.
inline bool isGroupContainer(const rw::DRAWINGOBJECT& o)
{
    return o.Status == kObjectGroupContainer || o.GroupNumber == kGroupContainerNumber;
}

// `Options` bit 0: the object is hidden (set by simulation-script steps).
inline constexpr int32_t kHiddenOptionBit = 0;

// Slots 1..9 hold pictures; slot 0 exists and never does.
inline constexpr int32_t kFirstPictureSlot = 1;
inline constexpr int32_t kLastPictureSlot = 9;

// The legend size values.
enum LegendSizeValue : int32_t { kLegendWidth = 1, kLegendHeight = 2, kLegendLeft = 3, kLegendTop = 4 };

// --- Tables -----------------------------------------------------------------
// nullptr for a set other than 0 or 1.
DrawingObjectArray* drawingObjects(int32_t set);
// Set 0, the diagram's drawing layer.
DrawingObjectArray& diagramObjects();
TextArray* drawingTexts(int32_t set);
GridReferenceArray& gridReferences();
DrawingObjectArray& legendObjects();
TextArray& legendTexts();
TextArray& legendFontNames();
// 0 outside 1..4.
int32_t legendSize(int32_t which);
void setLegendSize(int32_t which, int32_t value);
EngineArray<rw::DisplayBitmap>& pictureSlots();

// --- Object arrays ----------------------------------------------------------
// Records 1..upper bound.
std::span<rw::DRAWINGOBJECT> objectRecords(DrawingObjectArray& objects);
std::span<const rw::DRAWINGOBJECT> objectRecords(const DrawingObjectArray& objects);
// The address of element 0, as the exports hand it out (0 for an empty table).
intptr_t objectArrayAddress(const DrawingObjectArray& objects);
// The engine object array (set 0 or 1) whose element 0 lies at the address;
// nullptr when it is none of them.
DrawingObjectArray* engineObjectArrayAt(intptr_t address);
// Elements 1..count of the object array whose element 0 lies at the address.
// For an engine array the count is cut to its upper bound; any other address
// belongs to the caller, who vouches for its count.
std::span<const rw::DRAWINGOBJECT> objectsAt(intptr_t address, int32_t count);

// Grows the array by one; the new upper bound, or 0 (nothing changed) when it
// would pass kMostDrawingObjects.
int32_t growObjectArray(DrawingObjectArray& objects);
// Removes every group container of set 0 (a file written with one holds it
// as an object) and every object of no type, with their grid references, in
// one pass: REMOVEINVALIDDRAWINGOBJECTS after the containers went.
void removeGroupContainersAndInvalidObjects();
int32_t countObjectsOfType(std::span<const rw::DRAWINGOBJECT> objects, int32_t type);
// Pictures (type 13) whose slot is `slot`.
int32_t countPicturesInSlot(std::span<const rw::DRAWINGOBJECT> objects, int32_t slot);
// Every picture whose slot is `from` gets `to`; answers how many.
int32_t movePicturesToSlot(std::span<rw::DRAWINGOBJECT> objects, int32_t from, int32_t to);

// A handle that no object start..upper bound of set 0 carries (a negative
// start counts from 1); -1 when the upper bound is below the start. Handles
// come from a process-wide counter that only moves up (wrapping within the
// positive values), so each call answers a new value; the value is not stored.
int32_t newDrawingObjectHandle(int32_t start);

// --- Text pools -------------------------------------------------------------
// The texts themselves are edited with `editTextElement` and
// `deleteTextElement` (texts_and_fonts.h), like every text array.
// Removes the text of text box n of the array from the pool and lowers the
// text indexes above it; see drawing_texts.cpp for a text other boxes share.
void removeObjectText(DrawingObjectArray& objects, TextArray& texts, int32_t n);

// --- Pictures ---------------------------------------------------------------
// Selects the saved object back into the slot's context, deletes the context
// and the bitmap and zeroes the slot. Slot 0 and slots outside the table are
// left alone.
void releasePictureSlot(int32_t slot);

} // namespace rw16
