// The class predicates against the class table, and the class table against
// what the rest of the system says of each class.

#include "platform/rw16convert/class_table.h"
#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using rw16convert::ClassRow;
using rw16convert::ClassTypeRow;
using rw16convert::ContactSense;
using rw16convert::SwitchKind;

// The highest valid numbers. Both tables also have a row 0, so their sizes are 74 and 22.
constexpr int32_t kLastClass = 73;
constexpr int32_t kLastClassType = 21;
// The group number decides how ISSYMBOLACLASSOF reads its second argument: as a class for the
// groups in this list, as a class type for those in the next. Mixing the lists would look up the
// wrong table.
const int32_t kClassGroups[] = {1, 3, 5, 7, 12, 13, 14, 22};
const int32_t kClassTypeGroups[] = {2, 4, 6, 8, 11};

std::string className(int32_t classType)
{
    // The returned text must be released with RW16CONVERT_FREESTRING. The pointer does this on
    // leaving the function, after the text has been copied into the result.
    const std::unique_ptr<char, void (*)(char*)> text(GETSYMBOLCLASSNAME(classType), RW16CONVERT_FREESTRING);
    return text.get();
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. That is why
// classesOfType, which needs its argument in the test, has a loop of its own.
std::set<int32_t> classesWhere(bool (*test)(const ClassRow&))
{
    std::set<int32_t> found;
    for (const auto& row : rw16convert::classTable())
        if (test(row)) found.insert(row.classNumber);
    return found;
}

std::set<int32_t> classesOfType(int32_t classType)
{
    std::set<int32_t> found;
    for (const auto& row : rw16convert::classTable())
        if (row.classType == classType) found.insert(row.classNumber);
    return found;
}

TEST(Rw16ConvertClassTable, CoversEveryClassAndClassTypeInOrder)
{
    const auto classes = rw16convert::classTable();
    // The size is asserted first, since the rest relies on the row index being the class number.
    ASSERT_EQ(classes.size(), static_cast<size_t>(kLastClass + 1));
    for (size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i].classNumber, static_cast<int32_t>(i));
        // Compares addresses: the lookup must hand out the table's own row and not a copy.
        EXPECT_EQ(rw16convert::findClass(static_cast<int32_t>(i)), &classes[i]);
        EXPECT_NE(rw16convert::findClassType(classes[i].classType), nullptr);
        // The line code is an index into lineCodeTable, so it has to stay below that table's size.
        EXPECT_LT(static_cast<size_t>(classes[i].lineCode), rw16convert::lineCodeTable().size());
    }
    ASSERT_EQ(rw16convert::classTypeTable().size(), static_cast<size_t>(kLastClassType + 1));
    // One step outside either end must give null, not a neighbouring row.
    EXPECT_EQ(rw16convert::findClass(-1), nullptr);
    EXPECT_EQ(rw16convert::findClass(kLastClass + 1), nullptr);
    EXPECT_EQ(rw16convert::findClassType(kLastClassType + 1), nullptr);
}

// Every class predicate over every class answers what the class's row says.
TEST(Rw16ConvertClassPredicates, AnswerFromTheRowOfEveryClass)
{
    for (const auto& row : rw16convert::classTable()) {
        const int32_t c = row.classNumber;
        SCOPED_TRACE(testing::Message() << "class " << c << " " << row.name);
        const bool contact = row.contact != ContactSense::None;
        EXPECT_EQ(ISANYTYPEOFCONTACTCLASS(c), contact ? 1 : 0);
        for (int32_t type = 0; type <= kLastClassType; ++type)
            EXPECT_EQ(ISANYTYPEOFCONTACTCLASSTYPE(type, c), contact && type == row.classType ? 1 : 0);
        EXPECT_EQ(ISAMPCONTROLHEADCLASS(c), row.inGroup(3) ? 1 : 0);
        EXPECT_EQ(ISASWITCHCLASS(c), row.switchKind != SwitchKind::None ? 1 : 0);
        EXPECT_EQ(ISAMULTIPLECONTACTSWITCHCLASS(c), row.switchKind == SwitchKind::MultiContact ? 1 : 0);
        // The kinds in use are 1 to 6, so the loop goes one past each end. Kind 0 needs the extra
        // condition: rows that are no relay hold 0 as well, yet asking for kind 0 must answer 0.
        for (int32_t kind = 0; kind <= 7; ++kind)
            EXPECT_EQ(ISARELAY(kind, c), row.relayKind != 0 && kind == row.relayKind ? 1 : 0);
        for (int32_t group : kClassGroups) EXPECT_EQ(ISSYMBOLACLASSOF(group, c), row.inGroup(group) ? 1 : 0);
    }
}

TEST(Rw16ConvertClassPredicates, AnswerFromTheRowOfEveryClassType)
{
    for (const auto& row : rw16convert::classTypeTable()) {
        const int32_t t = row.classType;
        SCOPED_TRACE(testing::Message() << "class type " << t);
        EXPECT_EQ(ISALOADCLASS(t), row.load ? 1 : 0);
        EXPECT_EQ(ISANASSIGNMENTLOADCLASSTYPE(t), row.assignmentLoad ? 1 : 0);
        EXPECT_EQ(ISANASSOCIATIONLOADCLASSTYPE(t), row.associationLoad ? 1 : 0);
        // This predicate and group 6 are two ways to ask the same question, so both are compared
        // with the same column.
        EXPECT_EQ(ISAPBCONTROLHEADCLASSTYPE(t), row.inGroup(6) ? 1 : 0);
        for (int32_t group : kClassTypeGroups) EXPECT_EQ(ISSYMBOLACLASSOF(group, t), row.inGroup(group) ? 1 : 0);
        EXPECT_EQ(className(t), row.name);
    }
}

TEST(Rw16ConvertClassPredicates, UnknownCodesAnswerNothing)
{
    // Code 74 is the first past the class table and also lies past the last class type, 21, so one
    // list serves predicates of both sorts.
    for (int32_t code : {-1, kLastClass + 1, 255, 100000}) {
        EXPECT_EQ(ISANYTYPEOFCONTACTCLASS(code), 0);
        // Type 10 does have contact classes, so the 0 comes from the unknown code and not from the
        // type.
        EXPECT_EQ(ISANYTYPEOFCONTACTCLASSTYPE(10, code), 0);
        EXPECT_EQ(ISAMPCONTROLHEADCLASS(code), 0);
        EXPECT_EQ(ISASWITCHCLASS(code), 0);
        EXPECT_EQ(ISAMULTIPLECONTACTSWITCHCLASS(code), 0);
        EXPECT_EQ(ISARELAY(1, code), 0);
        EXPECT_EQ(ISCONTACTCLOSED(0, 0, code), 0);
        EXPECT_EQ(ISALOADCLASS(code), 0);
        EXPECT_EQ(ISANASSIGNMENTLOADCLASSTYPE(code), 0);
        EXPECT_EQ(ISANASSOCIATIONLOADCLASSTYPE(code), 0);
        EXPECT_EQ(ISAPBCONTROLHEADCLASSTYPE(code), 0);
        // The list mixes groups that exist with numbers outside them, negative ones included; none
        // may match an unknown code.
        for (int32_t group : {0, 1, 2, 3, 6, 12, 31, 32, -5}) EXPECT_EQ(ISSYMBOLACLASSOF(group, code), 0);
        EXPECT_EQ(className(code), "");
    }
    // Class 23 is a real class with a contact, so here it is the group that makes the answer 0.
    EXPECT_EQ(ISSYMBOLACLASSOF(9, 23), 0); // a group no class belongs to
}

TEST(Rw16ConvertClassPredicates, LoadClassTypesAsTheAssignmentRulesSayThem)
{
    // These type numbers are written out instead of taken from the table, so a wrong table entry
    // shows up here, where a comparison with the row itself would agree with it.
    for (int32_t t : {20, 21}) EXPECT_EQ(ISANASSIGNMENTLOADCLASSTYPE(t), 1) << t;
    for (int32_t t : {2, 3, 4, 5, 16, 18}) EXPECT_EQ(ISANASSIGNMENTLOADCLASSTYPE(t), 0) << t;
    for (int32_t t : {3, 4, 18}) EXPECT_EQ(ISANASSOCIATIONLOADCLASSTYPE(t), 1) << t;
    for (int32_t t = 0; t <= kLastClassType; ++t) {
        // Either sort of assignment implies a load, but not the reverse. The braces keep the
        // if/else inside the macro from pairing with this if.
        if (ISANASSIGNMENTLOADCLASSTYPE(t) || ISANASSOCIATIONLOADCLASSTYPE(t)) { EXPECT_EQ(ISALOADCLASS(t), 1) << t; }
        EXPECT_FALSE(ISANASSIGNMENTLOADCLASSTYPE(t) && ISANASSOCIATIONLOADCLASSTYPE(t)) << t;
    }
    // Relay coils of every wiring, counters and phase monitors move contacts.
    for (int32_t t : {7, 8, 9, 20, 21}) EXPECT_EQ(ISANASSIGNMENTLOADCLASSTYPE(t), 1) << t;
    EXPECT_EQ(ISAPBCONTROLHEADCLASSTYPE(14), 1);
    EXPECT_EQ(ISAPBCONTROLHEADCLASSTYPE(19), 0);
    EXPECT_EQ(className(14), "Pushbutton Control Head");
    // The families of simulation actions.
    EXPECT_EQ(ISSYMBOLACLASSOF(8, 2), 1);
    EXPECT_EQ(ISSYMBOLACLASSOF(11, 10), 1);
    EXPECT_EQ(ISSYMBOLACLASSOF(4, 19), 1);
    EXPECT_EQ(ISSYMBOLACLASSOF(6, 14), 1);
    EXPECT_EQ(ISSYMBOLACLASSOF(2, 4), 1); // an indicator is a coil or load
}

// The class picker lists, for class types 1 to 21 but 12 and 13 with a name,
// a header and then the type's classes; its picture string has one cell per
// item, blank for a header. The table must give the same list.
TEST(Rw16ConvertClassTable, ClassPickerListMatchesItsPictureString)
{
    // A cell is three characters wide: three blanks for a header, or a blank and two digits for a
    // class. The string starts with a header and 13 pictures, as class type 1 has 13 classes, then
    // a header and 8 pictures for type 2.
    const std::string pictures = "    13 24 25 26 33 27 28 29 31 30 32 36 38    17 20 21 41 42 43 53 54    12    14 37"
                                 "    22    10 10 10 10 10    11 11 11    40 40 44 40    15 18 39 52    16 19    48 50"
                                 "    49    01 02 45    23 08 03 04 05 06 07 09    34 35    51 51";
    std::vector<bool> headerCells;
    for (size_t i = 0; i + 3 <= pictures.size(); i += 3) headerCells.push_back(pictures.substr(i, 3) == "   ");
    std::vector<bool> listed;
    for (int32_t t = 1; t <= kLastClassType; ++t) {
        // These types take no place in the picker, so they must add neither a header nor classes,
        // or the cells after them would shift.
        if (t == 12 || t == 13 || className(t).empty()) continue;
        listed.push_back(true);
        for (size_t n = classesOfType(t).size(); n > 0; --n) listed.push_back(false);
    }
    // Compares the pattern of headers and classes, and so the number of classes under each header.
    // The picture numbers themselves are not checked.
    EXPECT_EQ(listed, headerCells);
}

// The simulation's common names group the classes; each group has one kind.
TEST(Rw16ConvertClassTable, CommonNamesAgreeWithTheClassKinds)
{
    const std::map<std::string, std::set<int32_t>> names{
        {"Inactive Symbol", {1, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 59}},
        {"Switch", {2, 3, 27, 72, 28, 29, 73, 30}},
        {"Relay", {7, 61, 68, 10, 11, 12, 14, 13, 15, 22, 63, 70}},
        {"Contact", {23, 24, 60, 71}},
        {"Pushbutton", {31, 32}},
        {"Motor", {35, 36, 62}},
        {"Multi-Position Switch", {37, 38, 39, 40, 41, 42, 43, 44}},
        {"Counter", {55, 56}},
        {"Phase Monitor", {64, 65}},
        {"Protection", {66, 69}},
    };
    EXPECT_EQ(classesOfType(1), names.at("Inactive Symbol"));
    EXPECT_EQ(classesOfType(2), names.at("Switch"));
    EXPECT_EQ(classesOfType(10), names.at("Contact"));
    EXPECT_EQ(classesOfType(14), names.at("Pushbutton"));
    EXPECT_EQ(classesOfType(18), names.at("Motor"));
    EXPECT_EQ(classesOfType(19), names.at("Multi-Position Switch"));
    EXPECT_EQ(classesOfType(20), names.at("Counter"));
    EXPECT_EQ(classesOfType(21), names.at("Phase Monitor"));
    EXPECT_EQ(classesOfType(16), names.at("Protection"));
    // Relays are gathered by relayKind because they are spread over three class types, 7, 8 and 9;
    // the other named groups match a single type.
    EXPECT_EQ(classesWhere([](const ClassRow& r) { return r.relayKind != 0; }), names.at("Relay"));
    EXPECT_EQ((classesOfType(3)), (std::set<int32_t>{4}));
    EXPECT_EQ((classesOfType(4)), (std::set<int32_t>{5, 58}));
    EXPECT_EQ((classesOfType(5)), (std::set<int32_t>{6}));
    EXPECT_EQ((classesOfType(12)), (std::set<int32_t>{25}));
    EXPECT_EQ((classesOfType(13)), (std::set<int32_t>{26}));
    EXPECT_EQ((classesOfType(17)), (std::set<int32_t>{67}));
}

// The circuit-run lists and their testers name the relay classes by wiring and
// timing rule.
TEST(Rw16ConvertClassTable, RelaysByWiringAndKind)
{
    // The three sets share no class and together hold the twelve classes listed under "Relay"
    // above. The kinds below divide the same twelve in another way.
    EXPECT_EQ(classesOfType(7), (std::set<int32_t>{7, 10, 11, 12, 13}));
    EXPECT_EQ(classesOfType(8), (std::set<int32_t>{14, 15, 68}));
    EXPECT_EQ(classesOfType(9), (std::set<int32_t>{22, 61, 63, 70}));
    const std::map<int32_t, std::set<int32_t>> kinds{
        {1, {7, 61, 68}}, {2, {10}}, {3, {11, 70}}, {4, {12, 14}}, {5, {13, 15}}, {6, {22, 63}}};
    for (const auto& [kind, classes] : kinds)
        for (int32_t c = 0; c <= kLastClass; ++c) {
            // Goes through the whole table and not just the listed classes, so a class that
            // wrongly claims a kind is caught too.
            EXPECT_EQ(ISARELAY(kind, c), classes.count(c) ? 1 : 0) << kind << " " << c;
        }
}

// Frames the testers and operator actions step through.
TEST(Rw16ConvertClassTable, FramesOfTheSimulatedClasses)
{
    const std::map<int32_t, int32_t> frames{
        {7, 3},  {10, 4}, {11, 3}, {12, 3}, {13, 3}, {14, 3}, {15, 3}, {68, 4}, {61, 4}, {22, 4}, {63, 4},
        {70, 4}, {55, 2}, {56, 2}, {64, 4}, {65, 4}, {58, 4}, {67, 3}, {4, 2},  {5, 2},  {35, 2}, {36, 2},
        {62, 2}, {23, 2}, {24, 2}, {60, 2}, {71, 3}, {72, 3}, {73, 3}, {2, 2},  {3, 2},  {31, 2}, {32, 2},
        {66, 2}, {69, 2}, {6, 1},  {25, 1}, {26, 1},
    };
    // The lookup result is used without a null check, which holds as long as the numbers in the
    // map stay within 0 to 73.
    for (const auto& [c, count] : frames) EXPECT_EQ(rw16convert::findClass(c)->maxFrames, count) << c;
    // Multi-position switches differ in their number of positions, so just the lower limit is
    // checked: at least two frames.
    for (int32_t c : classesOfType(19)) EXPECT_GE(rw16convert::findClass(c)->maxFrames, 2) << c;
}

// How each class conducts when the circuit is compiled: loads through their
// centre when shorted, contacts by ISCONTACTCLOSED, the devices whose defect
// sets several conductors through a conductor pattern.
TEST(Rw16ConvertClassTable, MapValuesFitHowTheClassConducts)
{
    // A map value of 0 or 1 marks the classes without a conductor pattern. They must also be
    // loads, which is asked through the class type and not the class number.
    for (int32_t c : {4, 5, 67, 7, 10, 11, 13, 12, 35}) {
        const ClassRow& row = *rw16convert::findClass(c);
        EXPECT_LE(row.mapValue, 1) << c;
        EXPECT_EQ(ISALOADCLASS(row.classType), 1) << c;
    }
    for (int32_t c : {36, 62, 64, 65, 15, 55, 56, 14, 22, 63, 70, 61, 68}) {
        const int32_t map = rw16convert::findClass(c)->mapValue;
        // Patterns lie in the range 2 to 15, which fits in four bits; 0 and 1 are kept for classes
        // without one.
        EXPECT_TRUE(map >= 2 && map <= 15) << c;
    }
    EXPECT_EQ(rw16convert::findClass(58)->mapValue, 15); // push-to-test lamp
    for (int32_t c : {27, 28, 29, 30, 60, 71, 72, 73}) {
        const ClassRow& row = *rw16convert::findClass(c);
        EXPECT_GE(row.mapValue, 2) << c;
        // Contacts with a pattern are marked as Positions, so ISCONTACTCLOSED does not answer for
        // them.
        EXPECT_EQ(row.contact, ContactSense::Positions) << c;
    }
    for (const auto& row : rw16convert::classTable()) {
        SCOPED_TRACE(row.classNumber);
        // The reverse rule: a contact that is simply open or closed must not carry a pattern.
        if (row.contact == ContactSense::NormallyClosed || row.contact == ContactSense::NormallyOpen) {
            EXPECT_LE(row.mapValue, 1);
        }
        EXPECT_TRUE(row.mapValue <= 15 || row.mapValue == 254 || row.mapValue == 255);
    }
}

// The defect texts name what a stuck code does to each two-state contact:
// "Stuck Closed" must conduct, "Stuck Open" must not, whatever the frame.
TEST(Rw16ConvertContactClosed, AgreesWithTheDefectTextsForEveryFrameAndCode)
{
    // Free leaves the contact to its frame, while the other two override the frame.
    enum Held { Free, Closed, Open };
    // Kinds 1..7 of the defect table for the classes it names.
    const Held normallyClosed[8] = {Free, Closed, Open, Open, Open, Open, Open, Open};
    // Indexed by the defect code, where entry 0 means no defect. Code 1 holds the contact in the
    // state opposite to the one it is held in by codes 2 to 7, and the two tables are mirror
    // images.
    const Held normallyOpen[8] = {Free, Open, Closed, Closed, Closed, Closed, Closed, Closed};
    const std::map<int32_t, const Held*> contacts{
        {2, normallyClosed}, {23, normallyClosed}, {31, normallyClosed}, {44, normallyClosed},
        {3, normallyOpen},   {24, normallyOpen},   {32, normallyOpen},
    };
    for (const auto& [c, held] : contacts) {
        // The map stores pointers to the two tables, so comparing addresses is enough to tell
        // which kind of contact this is.
        const bool restClosed = held == normallyClosed;
        for (int32_t frame = 0; frame < 4; ++frame)
            for (int32_t code = 0; code <= 7; ++code) {
                // Without a defect, frame 0 is the rest state and any other frame its opposite.
                // Class 3 is open at rest, so frame 0 expects 0 and frames 1 to 3 expect 1; with
                // code 2 it expects 1 in all four.
                const bool expected = held[code] == Free ? (frame == 0) == restClosed : held[code] == Closed;
                EXPECT_EQ(ISCONTACTCLOSED(frame, code, c), expected ? 1 : 0)
                    << "class " << c << " frame " << frame << " code " << code;
            }
    }
}

TEST(Rw16ConvertContactClosed, ProtectiveDevicesConductUntilTheyOpen)
{
    for (int32_t c : {66, 69}) {
        EXPECT_EQ(ISANYTYPEOFCONTACTCLASSTYPE(16, c), 1);
        // Frame 0 with no defect conducts and frame 1 does not, the same order as for a normally
        // closed contact.
        EXPECT_EQ(ISCONTACTCLOSED(0, 0, c), 1);
        EXPECT_EQ(ISCONTACTCLOSED(1, 0, c), 0);
    }
}

TEST(Rw16ConvertContactClosed, OnlyTwoStateContactsAnswer)
{
    for (const auto& row : rw16convert::classTable()) {
        const bool twoState = row.contact == ContactSense::NormallyClosed || row.contact == ContactSense::NormallyOpen;
        // The two-state classes are left to the tests above. What remains is classes with no
        // contact and those marked Positions, and both must answer 0 whatever the frame and code.
        if (twoState) continue;
        for (int32_t frame = 0; frame < 3; ++frame)
            for (int32_t code = 0; code <= 7; ++code)
                EXPECT_EQ(ISCONTACTCLOSED(frame, code, row.classNumber), 0) << row.classNumber;
    }
}

// Groups that must follow from other columns of the table.
TEST(Rw16ConvertClassTable, GroupsFollowTheClassKinds)
{
    for (const auto& row : rw16convert::classTable()) {
        SCOPED_TRACE(testing::Message() << "class " << row.classNumber);
        const bool contact = row.contact != ContactSense::None;
        // Group 1 is the contacts together with group 3, so a multi-position control head belongs
        // to it even if its row has no contact of its own.
        EXPECT_EQ(row.inGroup(1), contact || row.inGroup(3));
        EXPECT_EQ(row.inGroup(3), row.classType == 19);
        EXPECT_EQ(row.inGroup(5), row.classType == 14);
        EXPECT_EQ(row.inGroup(12), row.contact == ContactSense::NormallyClosed);
        EXPECT_EQ(row.inGroup(13), row.classType == 18);
        EXPECT_EQ(row.inGroup(14), row.relayKind != 0);
        EXPECT_EQ(row.inGroup(22), row.classType == 21);
        // This goes one way: every class in group 7 is a switch, but a switch may be outside the
        // group. The comparisons around it must hold in both directions.
        if (row.inGroup(7)) { EXPECT_NE(row.switchKind, SwitchKind::None); }
        EXPECT_EQ(row.switchKind != SwitchKind::None, row.classType == 2);
        EXPECT_EQ(row.relayKind != 0, row.classType >= 7 && row.classType <= 9);
        // Among the switches, the map value separates the sorts: 2 or more, meaning a conductor
        // pattern, makes it a multi-contact switch.
        EXPECT_EQ(row.switchKind == SwitchKind::MultiContact, row.classType == 2 && row.mapValue >= 2);
    }
    // Switches with a contact style row in the symbol editor.
    for (int32_t c : {27, 28, 29, 30}) EXPECT_EQ(ISSYMBOLACLASSOF(7, c), 1) << c;
}

// The context-menu groups each class offers.
TEST(Rw16ConvertClassTable, MenuBitsStayWithinTheGroupsTheirItemsServe)
{
    // Tells whether one bit of the class's menu mask is set. The mask is wider than 32 bits, as
    // bits up to 34 are asked for.
    const auto offers = [](const ClassRow& row, int bit) { return ((row.menuBits >> bit) & 1u) != 0; };
    for (const auto& row : rw16convert::classTable()) {
        SCOPED_TRACE(testing::Message() << "class " << row.classNumber);
        const int32_t t = row.classType;
        // No class may use bits 0 and 24, nor anything from bit 35 up.
        EXPECT_FALSE(offers(row, 0) || offers(row, 24));
        EXPECT_EQ(row.menuBits >> 35, 0u);
        // Where the check sits behind an if, the bit is allowed for those types but not required.
        // The plain comparisons below demand that the bit is set for exactly the classes named.
        if (offers(row, 1)) { EXPECT_EQ(ISALOADCLASS(t), 1); }
        EXPECT_EQ(offers(row, 2), t == 18);
        EXPECT_EQ(offers(row, 6), t == 14);
        EXPECT_EQ(offers(row, 9), t == 14);
        EXPECT_EQ(offers(row, 14), t == 19);
        EXPECT_EQ(offers(row, 16), t == 19);
        EXPECT_EQ(offers(row, 19), t == 20);
        // Class 69 is of type 16, not a switch, but shares this bit with the switches and has to
        // be named by its number.
        EXPECT_EQ(offers(row, 20), t == 2 || row.classNumber == 69);
        EXPECT_EQ(offers(row, 22), row.classNumber == 14);
        EXPECT_EQ(offers(row, 27), row.classNumber == 12);
        EXPECT_EQ(offers(row, 30), row.relayKind == 6);
        if (offers(row, 34)) { EXPECT_TRUE(t == 2 || t == 10 || t == 14 || t == 19); }
        if (offers(row, 8)) { EXPECT_TRUE(t == 2 || t == 10 || t == 16); }
        // Types 0, 12 and 13 are excused; a class of any other type must offer both bits.
        if (row.classType != 0 && t != 12 && t != 13) { EXPECT_TRUE(offers(row, 3) && offers(row, 23)); }
        // The limit of 31 keeps the value within five bits.
        EXPECT_LE(row.textBoxUsage, 31);
    }
}

} // namespace
