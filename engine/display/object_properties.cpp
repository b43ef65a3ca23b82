// The properties of the selected drawing objects (status 1 or 2): getters
// answer the value the selection shares or -1 for a mixed or empty one;
// setters write every selected object and answer how many they changed.
#include "engine/display/object_drawing.h"
#include "engine/display/object_selection.h"

#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/le_codec.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace rw16 {
namespace {

constexpr int32_t kMixed = -1;
constexpr int32_t kLockedBit = 0;
constexpr int32_t kLockToGridBit = 1;
constexpr int32_t kAutoSizeBit = 2;
constexpr int32_t kBoldBit = 4;
constexpr int32_t kItalicBit = 5;
constexpr int32_t kUnderlineBit = 6;
// Alignment and the three style bits share Param3: bits 0 to 3 here, bits 4, 5 and 6 above.
// Writing one group must keep the other.
constexpr int32_t kAlignmentBits = 0x0F;
constexpr int32_t kFarFontSize = 32000;
constexpr int32_t kFarCoordinate = 999999;

using Objects = std::span<rw::DRAWINGOBJECT>;

Objects diagramRecords() { return objectRecords(*drawingObjects(kDiagramObjectSet)); }

bool isTextType(const rw::DRAWINGOBJECT& o) { return o.ObjectType == kTextBoxObject || o.ObjectType == kPageCountObject; }
bool isFillable(const rw::DRAWINGOBJECT& o)
{
    return ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(o.ObjectType) == 1 || o.ObjectType == kChordObject ||
           o.ObjectType == kPolylineObject;
}
bool isFilled(const rw::DRAWINGOBJECT& o)
{
    return ISDRAWINGOBJECTAFILLEDTYPE(o.ObjectType) == 1 || o.ObjectType == kChordObject;
}
// A bit outside 0 to 31 reads as 0 instead of shifting out of range, which C++ leaves undefined.
// For 0x24, bits 2 and 5 read 1.
int32_t bitOf(int32_t value, int32_t bit) { return bit >= 0 && bit < 32 ? (value >> bit) & 1 : 0; }
int32_t withBit(int32_t value, int32_t bit, bool on)
{
    if (bit < 0 || bit >= 32) return value;
    const int32_t mask = int32_t(1u << bit);
    return on ? (value | mask) : (value & ~mask);
}

// The value of the first selected object the filter takes, when every
// selected object shares it; -1 otherwise.
int32_t sharedValue(std::span<const rw::DRAWINGOBJECT> objects, const auto& first, const auto& value)
{
    std::optional<int32_t> shared;
    for (const rw::DRAWINGOBJECT& o : objects)
        if (isSelected(o) && first(o)) {
            shared = value(o);
            break;
        }
    if (!shared) return kMixed;
    // The filter picks the reference only; this pass compares all selected objects, those the
    // filter refused included. A fillable object with colour 5 next to a refused one holding 7
    // answers -1.
    for (const rw::DRAWINGOBJECT& o : objects)
        if (isSelected(o) && value(o) != *shared) return kMixed;
    return *shared;
}

int32_t sharedOfAny(std::span<const rw::DRAWINGOBJECT> objects, const auto& value)
{
    return sharedValue(objects, [](const rw::DRAWINGOBJECT&) { return true; }, value);
}

// Writes every selected object the filter takes; answers how many.
int32_t writeSelected(Objects objects, const auto& takes, const auto& write)
{
    int32_t count = 0;
    for (rw::DRAWINGOBJECT& o : objects)
        if (isSelected(o) && takes(o)) {
            write(o);
            ++count;
        }
    // The array may belong to another set, so the address of the first record decides whether it
    // is the diagram that changed. Nothing is marked when no object was written.
    if (count > 0 && objects.data() == diagramRecords().data()) markDiagramModified();
    return count;
}

int32_t writeAllSelected(Objects objects, const auto& write)
{
    return writeSelected(objects, [](const rw::DRAWINGOBJECT&) { return true; }, write);
}

// The list counts from 1: list[1] to list[count] are the candidates and list[0] is the answer when
// none qualifies, so it needs count + 1 entries. For {0, 8, 10, 12} with count 3 and size 9, both
// 8 and 10 are 1 away and 8 wins, because a later entry must be strictly closer.
int32_t closestFontSize(const int32_t* list, int32_t count, int32_t size)
{
    if (!list) return 0;
    int32_t best = kFarFontSize;
    int32_t chosen = list[0];
    for (int32_t i = 1; i <= count; ++i) {
        if (list[i] <= 0) continue;
        const int32_t distance = std::abs(list[i] - size);
        if (distance < best) {
            best = distance;
            chosen = list[i];
        }
    }
    return chosen;
}

// Reached with the odd commands 1 to 9, so the default stands for 9, the alignment. Command 1
// takes its reference from a text object but still compares Param1 over the whole selection.
int32_t fontGetter(int32_t command)
{
    const auto objects = diagramRecords();
    const auto styleBit = [&](int32_t bit) {
        return sharedOfAny(objects, [bit](const rw::DRAWINGOBJECT& o) { return bitOf(o.Param3, bit); });
    };
    switch (command) {
    case 1: return sharedValue(objects, isTextType, [](const rw::DRAWINGOBJECT& o) { return o.Param1; });
    case 3: return styleBit(kBoldBit);
    case 5: return styleBit(kItalicBit);
    case 7: return styleBit(kUnderlineBit);
    default: return sharedOfAny(objects, [](const rw::DRAWINGOBJECT& o) { return o.Param3 & kAlignmentBits; });
    }
}

// Reached with the even commands 2 to 10, each writing the value that the command one lower reads;
// the default is 10. For the style commands any value but 0 sets the bit.
int32_t fontSetter(int32_t command, int32_t value)
{
    const auto objects = diagramRecords();
    const auto styleBit = [&](int32_t bit) {
        return writeAllSelected(objects, [&](rw::DRAWINGOBJECT& o) { o.Param3 = withBit(o.Param3, bit, value != 0); });
    };
    switch (command) {
    case 2: return writeAllSelected(objects, [&](rw::DRAWINGOBJECT& o) { o.Param1 = value; });
    case 4: return styleBit(kBoldBit);
    case 6: return styleBit(kItalicBit);
    case 8: return styleBit(kUnderlineBit);
    default:
        return writeAllSelected(objects, [&](rw::DRAWINGOBJECT& o) {
            // Clears the four low bits before putting in the new ones, so the style bits stay:
            // Param3 0x35 with value 2 becomes 0x32.
            o.Param3 = (o.Param3 & ~kAlignmentBits) | (value & kAlignmentBits);
        });
    }
}

} // namespace
} // namespace rw16

using namespace rw16;

int32_t GETHIGHLIGHTEDOBJECTSFORECOLOR(intptr_t array, int32_t count)
{
    return sharedOfAny(objectsAt(array, count), [](const rw::DRAWINGOBJECT& o) { return o.ForeColor; });
}

int32_t GETHIGHLIGHTEDOBJECTSFILLCOLOR(intptr_t array, int32_t count)
{
    return sharedValue(objectsAt(array, count), isFillable, [](const rw::DRAWINGOBJECT& o) { return o.FillColor; });
}

int32_t GETDOHIGHLIGHTEDOBJECTSISCONVERTABLEFILLEDTYPE()
{
    return sharedOfAny(diagramRecords(), [](const rw::DRAWINGOBJECT& o) {
        return ISDRAWINGOBJECTACONVERTABLEFILLEDTYPE(o.ObjectType);
    });
}

int32_t GETDOHIGHLIGHTEDOBJECTSLINESTYLE()
{
    return sharedOfAny(diagramRecords(), [](const rw::DRAWINGOBJECT& o) { return o.LineStyle; });
}

int32_t GETDOHIGHLIGHTEDOBJECTSLINEWIDTH()
{
    return sharedOfAny(diagramRecords(), [](const rw::DRAWINGOBJECT& o) { return o.LineWidth; });
}

int32_t GETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit)
{
    return sharedOfAny(diagramRecords(), [bit](const rw::DRAWINGOBJECT& o) { return bitOf(o.Flags, bit); });
}

int32_t GETDOHIGHLIGHTEDOBJECTSLOCKTOGRIDAUTOSIZE() { return GETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(kAutoSizeBit); }

int32_t GETHIGHLIGHTEDOBJECTSFONTSIZE(intptr_t array, int32_t count)
{
    const auto objects = objectsAt(array, count);
    // Param2 is read as a font size for text types only, so one other selected object settles the
    // answer at once. sharedValue alone would let it pass if its Param2 happened to match.
    const bool otherSelected = std::any_of(objects.begin(), objects.end(), [](const rw::DRAWINGOBJECT& o) {
        return isSelected(o) && !isTextType(o);
    });
    if (otherSelected) return kMixed;
    return sharedValue(objects, isTextType, [](const rw::DRAWINGOBJECT& o) { return o.Param2; });
}

// Odd commands read, even ones write; others answer 0.
int32_t ACCESSDOHIGHLIGHTEDOBJECTSFONT(int32_t command, int32_t value)
{
    if (command < 1 || command > 10) return 0;
    return command % 2 == 1 ? fontGetter(command) : fontSetter(command, value);
}

int32_t GETHIGHLIGHTEDOBJECTSFILLCOLORPROPERTY(intptr_t array, int32_t count)
{
    int32_t filled = 0, outline = 0;
    for (const rw::DRAWINGOBJECT& o : objectsAt(array, count))
        if (isSelected(o)) ++(isFilled(o) ? filled : outline);
    if (filled > 0 && outline > 0) return -1;
    return filled > 0 ? 1 : 0;
}

int32_t GETDOHIGHLIGHTEDOBJECTSLOCKED()
{
    // The first selected object in storage order decides alone; later ones are not compared.
    for (const rw::DRAWINGOBJECT& o : diagramRecords())
        if (isSelected(o)) return bitOf(o.Flags, kLockedBit);
    return -1;
}

int32_t GETHIGHLIGHTEDTEXTBOXESTEXTARRAYINDEX(intptr_t array, int32_t count)
{
    const TextArray& pool = *drawingTexts(kDiagramObjectSet);
    // Texts are compared by content, not by index: two boxes using elements 3 and 7 with equal
    // words count as shared, and the first box's 3 is answered. An index of 0 or less reads as
    // empty text.
    const auto textOf = [&](const rw::DRAWINGOBJECT& o) { return o.Param4 > 0 ? textAt(pool, o.Param4) : std::string(); };
    const rw::DRAWINGOBJECT* first = nullptr;
    for (const rw::DRAWINGOBJECT& o : objectsAt(array, count)) {
        if (!isSelected(o) || o.ObjectType != kTextBoxObject) continue;
        if (!first)
            first = &o;
        else if (textOf(o) != textOf(*first))
            return -1;
    }
    return first ? first->Param4 : 0;
}

int32_t GETDOHIGHLIGHTEDOBJECTSTYPE(int32_t& total, int32_t& textBoxes, int32_t& reserved1, int32_t& reserved2,
                                    int32_t& others, int32_t& typesDiffer)
{
    // typesDiffer is not reset here and is only ever set to 1, so the caller must clear it before
    // the call.
    total = textBoxes = reserved1 = reserved2 = others = 0;
    int32_t firstType = 0, firstOtherType = 0;
    for (const rw::DRAWINGOBJECT& o : diagramRecords()) {
        if (!isSelected(o)) continue;
        if (total++ == 0) firstType = o.ObjectType;
        if (o.ObjectType == kTextBoxObject) {
            ++textBoxes;
            continue;
        }
        if (others++ == 0)
            firstOtherType = o.ObjectType;
        else if (o.ObjectType != firstOtherType)
            typesDiffer = 1;
    }
    // Text boxes together with other types answer -1. Otherwise the answer is the first object's
    // type, or 0 for an empty selection; differing non-text types still answer the first one and
    // show only in typesDiffer.
    return textBoxes > 0 && others > 0 ? -1 : firstType;
}

int32_t GETDOTOTALHIGHLIGHTED(int32_t onlyProportional)
{
    const auto objects = diagramRecords();
    return static_cast<int32_t>(std::count_if(objects.begin(), objects.end(), [&](const rw::DRAWINGOBJECT& o) {
        return isSelected(o) &&
               (onlyProportional == 0 || ISDRAWINGOBJECTAPROPORTIONALTYPE(o.ObjectType) == 1);
    }));
}

int32_t GETDOBOUNDARY(int32_t which, int32_t mask, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    gdi::RECT box{kFarCoordinate, kFarCoordinate, 0, 0};
    int32_t count = 0;
    for (const rw::DRAWINGOBJECT& o : diagramRecords()) {
        // which and mask both 0 take every object. A nonzero which takes the unselected ones, and
        // a positive mask adds those whose status shares a bit with it: which 0 with mask 3 takes
        // status 1 and status 2 but not 4.
        const bool member = (which == 0 && mask == 0) || (which != 0 && o.Status == kObjectNotSelected) ||
                            (mask > 0 && (o.Status & mask & 0xFF) != 0);
        if (!member) continue;
        widenByObjectPoints(box, o);
        ++count;
    }
    if (count == 0) box = {};
    left = box.left;
    top = box.top;
    right = box.right;
    bottom = box.bottom;
    return count;
}

int32_t GETCLOSESTFONTSIZEINARRAY(const int32_t* list, int32_t count, int32_t size)
{
    return closestFontSize(list, count, size);
}

int32_t SETHIGHLIGHTEDOBJECTSFORECOLOR(intptr_t array, int32_t count, int32_t colour)
{
    return writeAllSelected(writableObjectsAt(array, count), [&](rw::DRAWINGOBJECT& o) { o.ForeColor = colour; });
}

int32_t SETHIGHLIGHTEDOBJECTSFILLCOLOR(intptr_t array, int32_t count, int32_t colour)
{
    // Written to all selected objects, not only the fillable ones. The getter compares the whole
    // selection, so this is what lets it answer the new colour afterwards.
    return writeAllSelected(writableObjectsAt(array, count), [&](rw::DRAWINGOBJECT& o) { o.FillColor = colour; });
}

int32_t CONVERTDOHIGHLIGHTEDOBJECTSFILLEDTYPE(int32_t toFilled, int32_t fillColour)
{
    const auto objects = diagramRecords();
    int32_t count = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        if (isSelected(objects[i])) {
            // Object numbers start at 1, hence i + 1. The conversion changes the record in place
            // and does not mark the diagram, so that is done once after the loop.
            CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(static_cast<int32_t>(i) + 1, toFilled, fillColour);
            ++count;
        }
    if (count > 0) markDiagramModified();
    return count;
}

int32_t SETDOHIGHLIGHTEDOBJECTSLINESTYLE(int32_t style)
{
    return writeAllSelected(diagramRecords(), [&](rw::DRAWINGOBJECT& o) { o.LineStyle = style; });
}

int32_t SETDOHIGHLIGHTEDOBJECTSLINEWIDTH(int32_t width)
{
    return writeAllSelected(diagramRecords(), [&](rw::DRAWINGOBJECT& o) { o.LineWidth = width; });
}

int32_t SETDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t lock, int32_t autoSize)
{
    return writeAllSelected(diagramRecords(), [&](rw::DRAWINGOBJECT& o) {
        // Both bits are written on each call while the rest of Flags stays: Flags 1 with lock 1
        // and autoSize 0 becomes 3.
        o.Flags = withBit(withBit(o.Flags, kLockToGridBit, lock != 0), kAutoSizeBit, autoSize != 0);
    });
}

int32_t SETDOHIGHLIGHTEDOBJECTSLOCKED(int32_t value)
{
    return writeAllSelected(diagramRecords(), [&](rw::DRAWINGOBJECT& o) {
        o.Flags = withBit(o.Flags, kLockedBit, value != 0);
    });
}

int32_t GETALLDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit, int32_t* values, int32_t capacity)
{
    int32_t k = 0;
    // Values come out in storage order, the order in which SETALLDOHIGHLIGHTEDOBJECTSLOCKTOGRID
    // takes them, so a saved list can be put back as long as the selection is the same.
    for (const rw::DRAWINGOBJECT& o : diagramRecords())
        if (isSelected(o) && values && k < capacity) values[k++] = bitOf(o.Flags, bit);
    return k;
}

int32_t SETALLDOHIGHLIGHTEDOBJECTSLOCKTOGRID(int32_t bit, const int32_t* values, int32_t count)
{
    int32_t k = 0;
    // The filter tests k before the write advances it, which works because writeSelected runs the
    // two in turn for each object. With 5 objects selected and count 2, the first two are written
    // and the answer is 2. A null list writes nothing.
    return writeSelected(
        diagramRecords(), [&](const rw::DRAWINGOBJECT&) { return values && k < count; },
        [&](rw::DRAWINGOBJECT& o) { o.Flags = withBit(o.Flags, bit, values[k++] != 0); });
}

int32_t SETHIGHLIGHTEDOBJECTSFONTSIZE(intptr_t array, int32_t count, int32_t size)
{
    // The filter matters because Param2 has other uses: in a polyline it holds packed points.
    return writeSelected(writableObjectsAt(array, count), isTextType, [&](rw::DRAWINGOBJECT& o) { o.Param2 = size; });
}

int32_t SETDOHIGHLIGHTEDTEXTBOXESTOCLOSESTFONTSIZE(const int32_t* list, int32_t count)
{
    if (count <= 0 || !list) return -1;
    // The size is worked out twice, once to refuse a result of 0 or less and once to write it.
    // Both see the old Param2, so they agree.
    return writeSelected(
        diagramRecords(),
        [&](const rw::DRAWINGOBJECT& o) { return isTextType(o) && closestFontSize(list, count, o.Param2) > 0; },
        [&](rw::DRAWINGOBJECT& o) { o.Param2 = closestFontSize(list, count, o.Param2); });
}

int32_t SETHIGHLIGHTEDTEXTBOXESTEXT(intptr_t array, int32_t count, const char* text)
{
    // A null text counts as empty. The trimmed copy only decides between removing and storing;
    // what is passed on for storing is the text as given.
    const std::string wanted = rw::le::trim(text ? text : "");
    TextArray& pool = *drawingTexts(kDiagramObjectSet);
    const auto objects = writableObjectsAt(array, count);
    int32_t changed = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        rw::DRAWINGOBJECT& o = objects[i];
        if (!isSelected(o) || o.ObjectType != kTextBoxObject) continue;
        if (wanted.empty()) {
            if (o.Param4 <= 0) continue;
            DELETEDRAWINGTEXTINARRAY(array, kDiagramObjectSet, static_cast<int32_t>(i) + 1);
        } else if (o.Param4 <= 0) {
            // A box without text takes the index that editTextElement answers; a box that has one
            // keeps its index and only the element is edited.
            o.Param4 = editTextElement(pool, 0, text);
        } else {
            editTextElement(pool, o.Param4, text);
        }
        ++changed;
    }
    // The text pool is the diagram's whichever array was passed, so any change marks the diagram,
    // without the address test of writeSelected.
    if (changed > 0) markDiagramModified();
    return changed;
}
