// Picture slots: the bitmaps (with their memory device contexts) that picture
// objects show, and the counts of pictures that use each slot.

#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace rw16 {
namespace {

bool isPicture(const rw::DRAWINGOBJECT& o) { return o.ObjectType == kPictureObject; }

// Numbers below the first picture slot answer nullptr here, so a release ignores them, while the
// get and set exports below ask the table directly.
rw::DisplayBitmap* pictureSlot(int32_t slot) { return slot >= kFirstPictureSlot ? pictureSlots().at(slot) : nullptr; }

} // namespace

// Param4 is read as a slot number only for picture objects, so the type is tested first.
int32_t countPicturesInSlot(std::span<const rw::DRAWINGOBJECT> objects, int32_t slot)
{
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(), [slot](const rw::DRAWINGOBJECT& o) {
        return isPicture(o) && o.Param4 == slot;
    }));
}

// Changes only the slot number in the objects; the bitmap records stay in their slots. The answer
// is the number of objects that matched.
int32_t movePicturesToSlot(std::span<rw::DRAWINGOBJECT> objects, int32_t from, int32_t to)
{
    int32_t moved = 0;
    for (auto& o : objects) {
        if (!isPicture(o) || o.Param4 != from) continue;
        o.Param4 = to;
        ++moved;
    }
    return moved;
}

// The bitmap is selected into the context, so the context's earlier object
// goes back first; then neither is selected anywhere and both can go.
void releasePictureSlot(int32_t slot)
{
    rw::DisplayBitmap* picture = pictureSlot(slot);
    if (!picture) return;
    if (picture->DeviceContext != 0) {
        if (picture->PreviousObject != 0) gdi::SelectObject(picture->DeviceContext, picture->PreviousObject);
        gdi::DeleteDC(picture->DeviceContext);
    }
    // The record is blanked after this, so releasing the same slot again finds no handles and does
    // nothing.
    if (picture->Bitmap != 0) gdi::DeleteObject(picture->Bitmap);
    *picture = rw::DisplayBitmap{};
}

} // namespace rw16

using namespace rw16;

void SIZEDLLBITMAPOBJECTARRAY(int32_t n) { sizeTable(pictureSlots(), n, false); }
int32_t GETUBBITMAPOBJECTARRAY() { return pictureSlots().upper(); }

// Copies the record with its handles and releases nothing, so handles the slot already holds must
// be dealt with before the call.
void SETDLLBITMAPOBJECTARRAY(int32_t slot, const rw::DisplayBitmap& record)
{
    if (rw::DisplayBitmap* picture = pictureSlots().at(slot)) *picture = record;
}

// Without such a slot the caller's record stays unchanged.
void GETDLLBITMAPOBJECTARRAY(int32_t slot, rw::DisplayBitmap& record)
{
    if (const rw::DisplayBitmap* picture = pictureSlots().at(slot)) record = *picture;
}

void DELETEBITMAPOBJECTBITMAP(int32_t slot) { releasePictureSlot(slot); }

// Runs over the full slot range whatever the table's size, as a slot without a record is passed
// over.
void DELETEALLBITMAPOBJECTBITMAPS()
{
    for (int32_t slot = kFirstPictureSlot; slot <= kLastPictureSlot; ++slot) releasePictureSlot(slot);
}

// An address that matches no object array counts as 0 pictures.
int32_t GETTOTALBITMAPOBJECTPTR(intptr_t array, int32_t slot)
{
    const DrawingObjectArray* objects = engineObjectArrayAt(array);
    return objects ? countPicturesInSlot(objectRecords(*objects), slot) : 0;
}

int32_t GETTOTALLEGENDBITMAPOBJECTPTR(int32_t slot) { return countPicturesInSlot(objectRecords(legendObjects()), slot); }

// Adds up the counts slot by slot, so a legend picture whose slot number lies outside the range
// isn't counted.
int32_t GETTOTALLEGENDBITMAPOBJECTSWITHPICTURES()
{
    int32_t total = 0;
    for (int32_t slot = kFirstPictureSlot; slot <= kLastPictureSlot; ++slot) total += GETTOTALLEGENDBITMAPOBJECTPTR(slot);
    return total;
}

int32_t SETALLBITMAPOBJECTSWITHPTRVALUETOVALUE(int32_t from, int32_t to)
{
    return movePicturesToSlot(objectRecords(*drawingObjects(kDiagramObjectSet)), from, to);
}

int32_t SETALLLEGENDBITMAPOBJECTSWITHPTRVALUETOVALUE(int32_t from, int32_t to)
{
    return movePicturesToSlot(objectRecords(legendObjects()), from, to);
}
