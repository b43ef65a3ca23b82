/*
 * Answers questions about symbol classes and class types from the rows of the two tables. Most
 * calls hand a small test to classAnswer or classTypeAnswer, which look up the row and turn a
 * missing one into 0, so a test can rely on having a row. ISCONTACTCLOSED and GETSYMBOLCLASSNAME
 * need more than one yes/no test and fetch the row themselves. No state is kept between calls, so
 * their order does not matter.
 */
#include "platform/rw16convert/class_table.h"
#include "platform/rw16convert/rw16convert.h"
#include "platform/rw16convert/text_results.h"

#include <string_view>

namespace rw16convert {

namespace {

// Decides which table ISSYMBOLACLASSOF searches, since the same number can be a valid index in
// both.
bool isClassTypeGroup(int32_t group) { return group == 2 || group == 4 || group == 6 || group == 8 || group == 11; }

// The result is a view into the given text and must not outlive it; a text of blanks only gives an
// empty view.
std::string_view trimmedRight(std::string_view text)
{
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Answers 1 when the class exists and `test` holds for its row, else 0.
template <typename Test>
int32_t classAnswer(int32_t symbolClass, Test test)
{
    const ClassRow* row = findClass(symbolClass);
    return row != nullptr && test(*row) ? 1 : 0;
}

template <typename Test>
int32_t classTypeAnswer(int32_t classType, Test test)
{
    const ClassTypeRow* row = findClassType(classType);
    return row != nullptr && test(*row) ? 1 : 0;
}

bool isContact(const ClassRow& row) { return row.contact != ContactSense::None; }

constexpr int32_t kMultiPositionHeadGroup = 3;
constexpr int32_t kPushbuttonHeadTypeGroup = 6;

} // namespace

} // namespace rw16convert

using namespace rw16convert;

int32_t ISALOADCLASS(int32_t classType)
{
    return classTypeAnswer(classType, [](const ClassTypeRow& row) { return row.load; });
}

int32_t ISANASSIGNMENTLOADCLASSTYPE(int32_t classType)
{
    return classTypeAnswer(classType, [](const ClassTypeRow& row) { return row.assignmentLoad; });
}

int32_t ISANASSOCIATIONLOADCLASSTYPE(int32_t classType)
{
    return classTypeAnswer(classType, [](const ClassTypeRow& row) { return row.associationLoad; });
}

int32_t ISAPBCONTROLHEADCLASSTYPE(int32_t classType)
{
    return classTypeAnswer(classType, [](const ClassTypeRow& row) { return row.inGroup(kPushbuttonHeadTypeGroup); });
}

char* GETSYMBOLCLASSNAME(int32_t classType)
{
    const ClassTypeRow* row = findClassType(classType);
    return newText(row != nullptr ? trimmedRight(row->name) : std::string_view{});
}

int32_t ISANYTYPEOFCONTACTCLASSTYPE(int32_t classType, int32_t symbolClass)
{
    return classAnswer(symbolClass, [classType](const ClassRow& row) { return row.classType == classType && isContact(row); });
}

int32_t ISANYTYPEOFCONTACTCLASS(int32_t symbolClass) { return classAnswer(symbolClass, isContact); }

int32_t ISAMPCONTROLHEADCLASS(int32_t symbolClass)
{
    return classAnswer(symbolClass, [](const ClassRow& row) { return row.inGroup(kMultiPositionHeadGroup); });
}

int32_t ISASWITCHCLASS(int32_t symbolClass)
{
    return classAnswer(symbolClass, [](const ClassRow& row) { return row.switchKind != SwitchKind::None; });
}

int32_t ISAMULTIPLECONTACTSWITCHCLASS(int32_t symbolClass)
{
    return classAnswer(symbolClass, [](const ClassRow& row) { return row.switchKind == SwitchKind::MultiContact; });
}

int32_t ISARELAY(int32_t kind, int32_t symbolClass)
{
    // Kind 0 marks a row that is no relay; without the first test, asking for kind 0 would answer
    // 1 for such rows.
    return classAnswer(symbolClass, [kind](const ClassRow& row) { return row.relayKind != 0 && row.relayKind == kind; });
}

int32_t ISSYMBOLACLASSOF(int32_t group, int32_t code)
{
    if (isClassTypeGroup(group))
        return classTypeAnswer(code, [group](const ClassTypeRow& row) { return row.inGroup(group); });
    return classAnswer(code, [group](const ClassRow& row) { return row.inGroup(group); });
}

int32_t ISCONTACTCLOSED(int32_t frame, int32_t stuckCode, int32_t symbolClass)
{
    const ClassRow* row = findClass(symbolClass);
    if (row == nullptr) return 0;
    const bool normallyClosed = row->contact == ContactSense::NormallyClosed;
    // Only the two plain senses go on from here; None and Positions have no single rest state to
    // compare.
    if (!normallyClosed && row->contact != ContactSense::NormallyOpen) return 0;
    // Stuck code 1 holds the contact in its rest state, any other code in the
    // operated state; without a defect the frame decides (frame 0 = at rest).
    const bool atRest = stuckCode == 0 ? frame == 0 : stuckCode == 1;
    // The contact conducts when both flags agree. A normally-open class in frame 2 with stuck code
    // 0 has both false and gives 1; with stuck code 1 atRest becomes true and the answer is 0.
    return atRest == normallyClosed ? 1 : 0;
}
