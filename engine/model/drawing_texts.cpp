// The drawing-text pools 0 and 1, and the removal of a text box's text.

#include "engine/model/caller_text.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"

namespace rw16 {
namespace {

bool isTextBox(const rw::DRAWINGOBJECT& o) { return o.ObjectType == kTextBoxObject; }

// Whether a text box other than n refers to text t.
bool textSharedWithOtherBox(const DrawingObjectArray& objects, int32_t n, int32_t t)
{
    const auto records = objectRecords(objects);
    for (size_t i = 0; i < records.size(); ++i)
        if (static_cast<int32_t>(i) + 1 != n && isTextBox(records[i]) && records[i].Param4 == t) return true;
    return false;
}

bool validTextIndex(const TextArray& texts, int32_t t) { return t >= 1 && t <= texts.upper(); }

} // namespace

// A text that another box still shows (boxes made by duplication share their
// text) stays in the pool; the box only lets go of it. Removing it would leave
// the other box pointing at the next text.
void removeObjectText(DrawingObjectArray& objects, TextArray& texts, int32_t n)
{
    rw::DRAWINGOBJECT* object = n >= 1 ? objects.at(n) : nullptr;
    if (!object || !isTextBox(*object)) return;
    const int32_t t = object->Param4;
    if (!validTextIndex(texts, t)) return;
    object->Param4 = 0;
    if (textSharedWithOtherBox(objects, n, t)) return;
    deleteTextElement(texts, t);
    for (auto& o : objectRecords(objects))
        if (isTextBox(o) && o.Param4 > t) --o.Param4;
}

} // namespace rw16

using namespace rw16;

void SIZEDRAWINGTEXTARRAY(int32_t set, int32_t n, int32_t keep)
{
    TextArray* texts = drawingTexts(set);
    if (!texts) return;
    sizeTable(*texts, n, keep != 0);
}

int32_t GETUBDRAWINGTEXT(int32_t set)
{
    const TextArray* texts = drawingTexts(set);
    return texts ? texts->upper() : 0;
}

void ACCESSDRAWINGTEXT(int32_t operation, int32_t set, int32_t n, char* text)
{
    TextArray* texts = drawingTexts(set);
    if (!texts || !texts->contains(n) || text == nullptr) return;
    if (operation == kGetOperation)
        fillCallerBuffer(text, textAt(*texts, n));
    else
        setTextAt(*texts, n, text);
}

int32_t GETDRAWINGTEXTLENGTH(int32_t set, int32_t n)
{
    const TextArray* texts = drawingTexts(set);
    return texts ? static_cast<int32_t>(textAt(*texts, n).size()) : 0;
}

int32_t EDITELEMENTINDRAWINGTEXTSTRINGARRAY(int32_t pool, const char* text, int32_t n)
{
    TextArray* texts = drawingTexts(pool);
    return texts ? editTextElement(*texts, n, callerText(text)) : 0;
}

int32_t EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(int32_t set, const char* text, int32_t n)
{
    return EDITELEMENTINDRAWINGTEXTSTRINGARRAY(set, text, n);
}

int32_t DELETEELEMENTINDRAWINGTEXTSTRINGARRAY(int32_t pool, int32_t n)
{
    TextArray* texts = drawingTexts(pool);
    return texts ? deleteTextElement(*texts, n) : 0;
}

int32_t DELETEELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(int32_t set, int32_t n)
{
    return DELETEELEMENTINDRAWINGTEXTSTRINGARRAY(set, n);
}

void DELETEDRAWINGTEXTINARRAY(intptr_t objects, int32_t pool, int32_t n)
{
    DrawingObjectArray* array = engineObjectArrayAt(objects);
    TextArray* texts = drawingTexts(pool);
    if (array && texts) removeObjectText(*array, *texts, n);
}

void DELETEDRAWINGTEXTINARRAYPROCEDURE(int32_t set, int32_t n)
{
    DrawingObjectArray* objects = drawingObjects(set);
    if (objects) removeObjectText(*objects, *drawingTexts(set), n);
}
