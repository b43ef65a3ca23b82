// Deleting drawing objects, removing objects and texts that are no longer
// valid, releasing a picture with its last user, and the font of one of the
// main program's text windows.

#include "engine/model/caller_text.h"
#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/file_routines.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_ops.h"
#include "platform/user/user.h"
#include "shared/file_names.h"
#include "shared/le_codec.h"
#include "shared/vbmath.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace rw16 {
namespace {


// Removes object n of set 0 and its grid reference, closing both gaps.
void eraseDiagramObject(int32_t n)
{
    diagramObjects().erase(n, 1);
    gridReferences().erase(n, 1);
}

// Removes the objects of set 0 from 1 on that match, with their grid
// references, in one pass (erasing them one by one moves every later object
// for each, which a diagram of many such objects pays for on every load).
// The marks are made at the first match: most loads remove nothing.
template <typename Matches> void eraseDiagramObjectsWhere(Matches matches)
{
    const int32_t upper = diagramObjects().upper();
    std::vector<uint8_t> matching;
    for (int32_t n = 1; n <= upper; ++n) {
        if (!matches(*diagramObjects().at(n))) continue;
        if (matching.empty()) matching.resize(static_cast<size_t>(upper) + 1);
        matching[static_cast<size_t>(n)] = 1;
    }
    if (matching.empty()) return;
    const auto removed = [&](int32_t n) { return n >= 1 && n <= upper && matching[static_cast<size_t>(n)] != 0; };
    diagramObjects().eraseWhere(removed);
    gridReferences().eraseWhere(removed);
}

bool isInvalidObject(const rw::DRAWINGOBJECT& o) { return o.ObjectType < 1; }

template <typename Matches> int32_t firstDiagramObject(Matches matches)
{
    for (int32_t n = 1; n <= diagramObjects().upper(); ++n)
        if (matches(*diagramObjects().at(n))) return n;
    return 0;
}

// A text that says nothing: blank, or only a line break or a NUL.
bool isEmptyText(const std::string& text)
{
    const std::string trimmed = rw::le::trim(text);
    return trimmed.empty() || trimmed == "\r" || trimmed == "\n" || trimmed == "\r\n" || trimmed == std::string(1, '\0');
}

int32_t removeEmptyTexts(DrawingObjectArray& objects, TextArray& texts)
{
    int32_t removed = 0;
    for (int32_t n = 1; n <= objects.upper(); ++n) {
        const rw::DRAWINGOBJECT& o = *objects.at(n);
        if (o.ObjectType != kTextBoxObject || o.Param4 <= 0 || !isEmptyText(textAt(texts, o.Param4))) continue;
        removeObjectText(objects, texts, n);
        ++removed;
    }
    return removed;
}

// The engine object array at the address: set 0, set 1 or the legend.
DrawingObjectArray* pictureArrayAt(intptr_t address)
{
    if (DrawingObjectArray* objects = engineObjectArrayAt(address)) return objects;
    return address != 0 && address == objectArrayAddress(legendObjects()) ? &legendObjects() : nullptr;
}

std::string pictureFileName(int32_t slot) { return "bitmap_" + std::to_string(slot) + ".tmp"; }

void deletePictureFile(int32_t slot)
{
    std::error_code ignored; // a missing file is not an error
    std::filesystem::remove(rw::fileSystemPath(makeFullPath(temporaryFolder(), pictureFileName(slot))), ignored);
}

} // namespace

void removeGroupContainersAndInvalidObjects()
{
    eraseDiagramObjectsWhere([](const rw::DRAWINGOBJECT& o) { return isGroupContainer(o) || isInvalidObject(o); });
}

} // namespace rw16

using namespace rw16;

int32_t DELETEDRAWINGOBJECT(int32_t n)
{
    const rw::DRAWINGOBJECT* object = n >= 1 ? diagramObjects().at(n) : nullptr;
    if (!object) return diagramObjects().upper();
    if (object->ObjectType == kTextBoxObject)
        removeObjectText(diagramObjects(), *drawingTexts(kDiagramObjectSet), n);
    eraseDiagramObject(n);
    return diagramObjects().upper();
}

void DELETEHIGHLIGHTEDDRAWOBJECTS()
{
    const auto isSelected = [](const rw::DRAWINGOBJECT& o) {
        return o.Status == kObjectOnlySelected || o.Status == kObjectSelectedWithOthers;
    };
    for (int32_t n = firstDiagramObject(isSelected); n != 0; n = firstDiagramObject(isSelected))
        DELETEDRAWINGOBJECT(n);
}

void REMOVEINVALIDDRAWINGOBJECTS()
{
    eraseDiagramObjectsWhere(isInvalidObject);
}

int32_t REMOVEINVALIDDRAWINGTEXT(intptr_t objects, int32_t pool)
{
    DrawingObjectArray* array = engineObjectArrayAt(objects);
    TextArray* texts = drawingTexts(pool);
    return array && texts ? removeEmptyTexts(*array, *texts) : 0;
}

int32_t REMOVEINVALIDDRAWINGTEXTPROCEDURE(int32_t set)
{
    DrawingObjectArray* objects = drawingObjects(set);
    return objects ? removeEmptyTexts(*objects, *drawingTexts(set)) : 0;
}

char* GETBITMAPOBJECTTEMPFILENAME(int32_t slot) { return newCallerText(pictureFileName(slot)); }

void DELETEBITMAPOBJECTPTR(intptr_t objects, int32_t n)
{
    DrawingObjectArray* array = pictureArrayAt(objects);
    rw::DRAWINGOBJECT* object = array && n >= 1 ? array->at(n) : nullptr;
    if (!object || object->Param4 == 0) return;
    const int32_t slot = object->Param4;
    object->Param4 = 0;
    if (countPicturesInSlot(objectRecords(*array), slot) != 0) return;
    releasePictureSlot(slot);
    deletePictureFile(slot);
}

void DELETEBITMAPOBJECTPTRPROCEDURE(int32_t n)
{
    if (rw::DRAWINGOBJECT* object = n >= 1 ? diagramObjects().at(n) : nullptr) object->Param4 = 0;
}

int32_t SETTEXTBOXFONT(int32_t window, const char* face, float points, int32_t bold, int32_t italic,
                       int32_t underline)
{
    constexpr int kPointsPerInch = 72, kPixelsPerInch = 96;
    const int32_t size = std::isfinite(points) ? rw::roundHalfEven(points) : 0;
    const gdi::HFONT font = gdi::CreateFontA(
        -gdi::MulDiv(size, kPixelsPerInch, kPointsPerInch), 0, 0, 0, bold != 0 ? gdi::FW_BOLD : gdi::FW_DONTCARE,
        italic != 0, underline != 0, 0, gdi::DEFAULT_CHARSET, 0, 0, gdi::NONANTIALIASED_QUALITY, 0,
        face ? face : "");
    user::SetWindowFont(window, font, 0);
    return font;
}
