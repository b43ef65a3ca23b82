// The defect texts: one row per component, tried in order; each row names
// kinds 1 to 4, and its last text stands for kinds 5 to 7 as well.

#include "engine/simulation/defect_texts.h"

#include "engine/model/caller_text.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <algorithm>
#include <array>
#include <string>

namespace rw16 {
namespace {

// Class types, like classes, are plain numbers matched by value. Only the first entry of a row's
// class pair is ever tested against kAnyClass.
constexpr int32_t kWireClassType = -1;
constexpr int32_t kAnyClass = -1000;

constexpr std::string_view kStuckClosedS = "Contacts Stuck Closed";
constexpr std::string_view kStuckOpenS = "Contacts Stuck Open";
constexpr std::string_view kStuckClosed = "Contact Stuck Closed";
constexpr std::string_view kStuckOpen = "Contact Stuck Open";

struct DefectRow {
    int32_t classType;
    std::array<int32_t, 2> classes; // kAnyClass matches every class
    std::array<std::string_view, 5> texts;
};

// Kind 1 sticks one way, every other kind the other way.
constexpr std::array<std::string_view, 5> sticks(std::string_view first, std::string_view rest)
{
    // The five slots cover kinds 1 to 7 because textOfKind folds kinds 5, 6 and 7 onto the last
    // one.
    return {first, rest, rest, rest, rest};
}

// The first matching row wins, so an any-class row must stay below the specific rows of its class
// type. Class type 14 with class 32 and kind 1 gives "Contact Stuck Open", while any class but 31
// and 32 falls to the blank row and gets an empty text. Texts left out of a row are empty, so kind
// 2 of a wire has none.
constexpr std::array<DefectRow, 15> kRows{{
    {kWireClassType, {kAnyClass, kAnyClass}, {"Broken"}},
    {2, {2, 2}, sticks(kStuckClosedS, kStuckOpenS)},
    {2, {3, 3}, sticks(kStuckOpenS, kStuckClosedS)},
    {2, {72, 73},
     {"Contacts Stuck In Off Position", "Contacts Stuck In Position #1", "Contacts Stuck In Position #2"}},
    {2, {kAnyClass, kAnyClass}, {"Contacts Stuck In Position #1", "Contacts Stuck In Position #2"}},
    {14, {32, 32}, sticks(kStuckOpen, kStuckClosed)},
    {14, {31, 31}, sticks(kStuckClosedS, kStuckOpenS)},
    {14, {kAnyClass, kAnyClass}, {}},
    {19, {44, 44}, sticks(kStuckClosedS, kStuckOpenS)},
    {19, {kAnyClass, kAnyClass}, {}},
    {10, {24, 24}, sticks(kStuckOpen, kStuckClosed)},
    {10, {23, 23}, sticks(kStuckClosed, kStuckOpen)},
    {10, {60, 60}, {"Contact Stuck In Position #1", "Contact Stuck In Position #2"}},
    {10, {71, 71}, {"Contact Stuck In Off Position", "Contact Stuck In Position #1", "Contact Stuck In Position #2"}},
    {10, {kAnyClass, kAnyClass}, {}},
}};
// Only kinds 3 and 4 have a load text. The blank last slot makes kinds 5 to 7 empty.
constexpr std::array<std::string_view, 5> kLoadTexts{"", "", "Open", "Shorted", ""};

bool matches(const DefectRow& row, int32_t classType, int32_t symbolClass)
{
    if (row.classType != classType) return false;
    return row.classes[0] == kAnyClass || symbolClass == row.classes[0] || symbolClass == row.classes[1];
}

// Needs a kind of at least 1, which defectDescription checks first. Kind 7 becomes min(7, 5) - 1 =
// 4, the last slot.
std::string_view textOfKind(const std::array<std::string_view, 5>& texts, int32_t kind)
{
    return texts[static_cast<size_t>(std::min(kind, 5) - 1)];
}

} // namespace

std::string_view defectDescription(int32_t classType, int32_t symbolClass, int32_t kind)
{
    if (kind < 1 || kind > 7) return {};
    for (const DefectRow& row : kRows)
        if (matches(row, classType, symbolClass)) return textOfKind(row.texts, kind);
    // Reached only when no row matched, so a class type with an any-class row never gets a load
    // text.
    if (ISALOADCLASS(classType) != 0) return textOfKind(kLoadTexts, kind);
    return {};
}

} // namespace rw16

char* GETDEFECTIVEDESCRIPTION(int32_t classType, int32_t symbolClass, int32_t kind)
{
    // Through a string: a blank row's view has no characters behind it.
    return rw16::newCallerText(std::string(rw16::defectDescription(classType, symbolClass, kind)));
}
