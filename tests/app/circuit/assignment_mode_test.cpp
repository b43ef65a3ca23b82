// Assignment-mode clicks on small fixture diagrams with the real engine:
// linking and unlinking contacts, the renumbering of later parents, switch
// groups, the array limits and their messages.

#include "app/circuit/assignment_links.h"
#include "app/circuit/assignment_mode.h"
#include "app/circuit/delay_time.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/engine_call_codes.h"
#include "tests/app/message_recorder.h"
#include "tests/engine/simulation/start_stop_circuit.h"


#include <gtest/gtest.h>

#include <string>

namespace relaywright {
namespace {

using startstop::Cell;
using namespace assignmode;

constexpr int32_t kSwitchSymbol = startstop::kMotorSymbol + 1;
constexpr int32_t kCommonPointSymbol = startstop::kMotorSymbol + 2;

// Runs assignment-mode clicks on two copies of the start/stop circuit, whose four parents make the
// renumbering of lists visible. The chosen parent is kept between clicks in the program-wide mode
// values, so the result of a click depends on those before it.
class AssignmentModeClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(library_test::loadShippedClassData());
        assignmentModeServices() = AssignmentModeServices{};
        // Counts the requests to rebuild the panel. The function holds a pointer to this fixture,
        // so TearDown must reset the services before the fixture is destroyed.
        assignmentModeServices().rebuildPanel = [this] { ++panelBuilds_; };
        startstop::buildCircuit(2); // parents: CR 1, TR 2, second CR 3, second TR 4
        SIZELADSYMBOLARRAY(kCommonPointSymbol, 1);
        startstop::defineSymbol(kSwitchSymbol, kSwitch, 40);
        startstop::defineSymbol(kCommonPointSymbol, kCommonPoint, 5);
        // The group and common-point tables start empty, so the first group made in a test gets
        // the number 1.
        for (const int32_t table : {0, 1}) {
            SIZELADGROUPARRAY(table, 0, 0);
            SIZELADGROUPPTRSARRAY(table, 0, 0);
        }
        SIZECOMMONPOINTARRAY(0, 0);
        ResetAssignmentModeValues(true);
        ACCESSDIAGRAMMODIFIEDFLAG(0);
    }
    void TearDown() override
    {
        ResetAssignmentModeValues(false);
        resetAssignmentModeServices();
        for (const int32_t table : {0, 1}) SIZELADGROUPARRAY(table, 0, 0);
        SIZECOMMONPOINTARRAY(0, 0);
        startstop::clearCircuit();
    }
    static void click(Cell c) { AssignmentModeClick(0, c.rung, c.plane, c.column); }
    // A parent holds the positive number of its list, a child the negative of the same number, and
    // 0 means no link. Common points differ: each member holds the positive number of its group.
    static int32_t link(Cell c) { return GETLADINDEXASSIGNMENTPTR(c.rung, c.plane, c.column); }
    static int32_t group(Cell c) { return GETLADINDEXASSIGNMENT2PTR(c.rung, c.plane, c.column); }
    static int32_t children(Cell c) { return GETTOTALASSIGNMENTS(c.rung, c.plane, c.column); }
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(kReadModified) != 0; }

    const startstop::Copy first_ = startstop::copyAt(0), second_ = startstop::copyAt(1);
    const Cell free_{2, startstop::kHorizontal, 4}; // an empty cell beside the seal-in contact
    int32_t panelBuilds_ = 0;
};

// A change to a list takes it out of its place and adds it again at the end. With CR 1, TR 2, CR 3
// and TR 4, a new contact on the first TR makes that TR number 4, and the second CR and TR become
// 2 and 3. Their children's negative numbers must follow.
TEST_F(AssignmentModeClicks, AContactClickedTwiceIsLinkedAndTakenAwayAndLaterParentsMoveDown)
{
    startstop::place(free_, startstop::kNOContactSymbol);
    click(first_.tr());
    EXPECT_EQ(AssignmentModeValues(), (AssignmentModeRecord{7, 2, 0, first_.tr().rung, first_.tr().column, 1}));

    click(free_); // the list moves to the end: the later parents move down one
    EXPECT_EQ(AssignmentModeValues()[kAssignmentNumber], 4);
    EXPECT_EQ(link(first_.tr()), 4);
    EXPECT_EQ(link(free_), -4);
    EXPECT_EQ(link(first_.trContact()), -4);
    EXPECT_EQ(children(first_.tr()), 2);
    EXPECT_EQ(link(second_.cr()), 2);
    EXPECT_EQ(link(second_.crContact()), -2);
    EXPECT_EQ(link(second_.tr()), 3);
    EXPECT_EQ(children(second_.cr()), 2);
    const int32_t text = GETLADINDEXDESCRIPTIONPTR(free_.rung, free_.plane, free_.column);
    EXPECT_GT(text, startstop::kStopText) << "the contact gets its own copy of the coil's description";
    EXPECT_EQ(GETDESCRIPTIONTEXTLENGTH(text), 2);
    EXPECT_TRUE(modified());
    EXPECT_EQ(panelBuilds_, 2);

    // The same click that linked the contact now removes it, since it already belongs to the
    // chosen parent. The TR keeps its other contact and so keeps a list, and the mode values must
    // follow that list's number.
    click(free_);
    EXPECT_EQ(link(free_), 0);
    EXPECT_EQ(children(first_.tr()), 1);
    EXPECT_EQ(AssignmentModeValues()[kAssignmentNumber], link(first_.tr()));

    // With its last contact gone, the TR's list disappears. The number of lists falls from four to
    // three and the assignment number in the mode values to 0.
    click(first_.trContact()); // the last child: the parent keeps no list
    EXPECT_EQ(AssignmentModeValues()[kAssignmentNumber], 0);
    EXPECT_EQ(link(first_.tr()), 0);
    EXPECT_EQ(GETUBLADASSIGNMENTPTRS(), 3);
}

// A contact that belongs to another parent is not taken over: it keeps its link -3 until it is
// freed there. Both clicks are ignored without a message, and the diagram does not count as
// modified.
TEST_F(AssignmentModeClicks, AContactOfAnotherRelayAndTheParentItselfAreIgnored)
{
    testing::MessageRecorder messages;
    click(first_.cr());
    click(second_.crContact());
    click(first_.cr());
    EXPECT_EQ(link(second_.crContact()), -3);
    EXPECT_EQ(children(first_.cr()), 2);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(modified());
}

TEST_F(AssignmentModeClicks, AParentAtItsContactLimitRefusesAnotherWithTheMessage)
{
    rw::LADSYMBOL coil{};
    GETLADSYMBOLSTRUCTURE(startstop::kCoilSymbol, coil);
    // Setting1 is the coil's contact limit. The first CR already has two contacts, so with a limit
    // of 2 the next one is refused.
    coil.Setting1 = 2;
    SETLADSYMBOLSTRUCTURE(startstop::kCoilSymbol, coil);
    startstop::place(free_, startstop::kNOContactSymbol);
    testing::MessageRecorder messages;
    click(first_.cr());
    click(free_);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "This item has reached it's maximum of 2 contact(s). Additional contacts may not be added.");
    EXPECT_EQ(messages.shown[0].title, "The Relaywright");
    EXPECT_EQ(link(free_), 0);

    // The other fields of this symbol are zero, so it has no limit of its own, and the counter's
    // default of 25 applies.
    rw::LADSYMBOL counter{};
    counter.ClassType = kCounter;
    EXPECT_EQ(GetMaximumContacts(counter), 25);
}

// Starts with A as the parent of B and C and takes members away until the group cannot go on. A
// group needs at least two members, so the last one left is freed as well.
TEST_F(AssignmentModeClicks, ASwitchGroupFormsMovesItsParentAndDissolves)
{
    const Cell a{2, 1, 3}, b{2, 1, 4}, c{4, 1, 3};
    for (const Cell s : {a, b, c}) startstop::place(s, kSwitchSymbol);
    click(a);
    EXPECT_EQ(AssignmentModeValues()[kParentKind], kSwitch);
    click(b);
    click(c);
    EXPECT_EQ(AssignmentModeValues()[kGroupNumber], 1);
    EXPECT_EQ(GETGROUPTOTAL(0, 1), 3);
    EXPECT_TRUE(modified());

    click(a); // the parent leaves: the first remaining member takes its place
    EXPECT_EQ(group(a), 0);
    EXPECT_EQ(AssignmentModeValues()[kParentRung], b.rung);
    EXPECT_EQ(AssignmentModeValues()[kParentColumn], b.column);

    click(c); // one member left: the group dissolves
    EXPECT_EQ(group(b), 0);
    EXPECT_EQ(group(c), 0);
    EXPECT_EQ(GETGROUPTOTAL(0, 1), 0);
    // The mode values still hold the number 1 after the group is gone, so this number alone does
    // not show that the group exists.
    EXPECT_EQ(AssignmentModeValues()[kGroupNumber], 1);
}

// Common points form a group of equals, and both cells hold 1 with no negative child number.
// Taking out one of two leaves a single point, whose link is cleared too.
TEST_F(AssignmentModeClicks, CommonPointsGroupAndDissolve)
{
    const Cell a{2, 1, 3}, b{2, 1, 4};
    for (const Cell p : {a, b}) startstop::place(p, kCommonPointSymbol);
    click(a);
    EXPECT_EQ(AssignmentModeValues()[kParentKind], kCommonPoint);
    click(a); // alone: the parent is no child of itself
    EXPECT_EQ(link(a), 0);
    click(b);
    EXPECT_EQ(link(a), 1);
    EXPECT_EQ(link(b), 1);
    EXPECT_EQ(AssignmentModeValues()[kAssignmentNumber], 1);
    click(b); // one member left: the group dissolves
    EXPECT_EQ(link(a), 0);
    EXPECT_EQ(link(b), 0);
    EXPECT_EQ(GETUBCOMMONPOINTS(), 0);
}

TEST_F(AssignmentModeClicks, DeletingAParentLeavesCommonPointGroupNumbersAlone)
{
    const Cell point{2, 1, 4};
    startstop::place(point, kCommonPointSymbol);
    // The point's group number sits in the same cell field as the list numbers of parents. The
    // value 3 is one that the renumbering would lower if it did not look at the kind of cell.
    SETLADINDEXASSIGNMENTPTR(point.rung, point.plane, point.column, 3);
    // Deleting list 1 moves TR 2 to 1, CR 3 to 2 and TR 4 to 3, together with their children. The
    // returned records describe the two lost children and are what rebuilds the list, which then
    // goes to the end as number 4.
    const auto records = DeleteParentAssignments(first_.cr().rung, first_.cr().plane, first_.cr().column);
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(link(first_.sealIn()), 0);
    EXPECT_EQ(link(first_.tr()), 1);
    EXPECT_EQ(link(second_.tr()), 3);
    EXPECT_EQ(link(second_.trContact()), -3);
    EXPECT_EQ(link(point), 3);
    EXPECT_EQ(RecreateParentAssignments(first_.cr().rung, first_.cr().plane, first_.cr().column, records), 4);
    EXPECT_EQ(link(first_.sealIn()), -4);
}

TEST_F(AssignmentModeClicks, AChildLeavingAParentWithOtherChildrenLosesItsDelaysAndDefect)
{
    const Cell seal = first_.sealIn();
    SETLADINDEXPROPERTY1(seal.rung, seal.plane, seal.column, 3.0f);
    SETLADINDEXDEFECTIVE(seal.rung, seal.plane, seal.column, 1);
    // The CR still has one contact, so its list is kept, but it moves from 1 to the end and the
    // call returns 4. The seal-in contact's delay and defect are set beforehand, so their clearing
    // can be seen.
    EXPECT_EQ(RemoveChildAssignment(seal.rung, seal.plane, seal.column), 4);
    rw::LADINDEX cell{};
    GETLADINDEX(seal.rung, seal.plane, seal.column, cell);
    EXPECT_EQ(cell.AssignmentLink, 0);
    EXPECT_EQ(cell.Property1, 0.0f);
    EXPECT_EQ(cell.Defective, 0);
    EXPECT_EQ(children(first_.cr()), 1);
    EXPECT_TRUE(modified());
}

TEST_F(AssignmentModeClicks, FullTablesRefuseWithTheirMessagesAndLeaveNoGroupOfOne)
{
    testing::MessageRecorder messages;
    const Cell a{2, 1, 3}, b{2, 1, 4};
    for (const Cell s : {a, b}) startstop::place(s, kSwitchSymbol);
    // Leaves room for just one more entry, while a new group needs two, one for the parent and one
    // for the child. Both must be refused together, or A would be left in a group alone.
    SIZELADGROUPARRAY(0, kMaximumGroupMembers - 1, 0);
    click(a);
    click(b);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "The maximum number of grouped switches has been reached. Additional switches cannot be added without "
              "first deleting some of the existing grouped switches.");
    EXPECT_EQ(group(a), 0);
    EXPECT_EQ(group(b), 0);
    EXPECT_EQ(GETUBGROUP(0), kMaximumGroupMembers - 1);

    // Forgets the switch chosen above, so the next click can choose a relay as the parent.
    ResetAssignmentModeValues(true);
    startstop::place(free_, startstop::kNOContactSymbol);
    SIZELADASSIGNMENTARRAY(kMaximumAssignments, 1);
    click(second_.tr()); // the last parent: its list stays where it is
    click(free_);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              "The maximum number of assignments has been reached. This assignment cannot be added.");
    EXPECT_EQ(link(free_), 0);
}

TEST(DelayTime, SplitsAndJoinsWithTheCarryAndTheAlternative)
{
    struct Case {
        double seconds;
        DelayParts parts;
    };
    // Times are rounded to hundredths before they are split, so 59.996 becomes a full minute and
    // 3599.999 a full hour. The float 1.15 lies slightly below its decimal value and must still
    // give 15 hundredths. A negative time is split by its size, so -5.25 gives 5 and 25.
    for (const Case& c : {Case{1.15f, {0, 0, 1, 15}}, Case{59.996, {0, 1, 0, 0}}, Case{3599.999, {1, 0, 0, 0}},
                          Case{86399.99, {23, 59, 59, 99}}, Case{-5.25, {0, 0, 5, 25}}})
        EXPECT_EQ(SplitDelayTime(c.seconds), c.parts) << c.seconds;
    // The alternative is stored as a minus sign, which a zero time cannot carry, so -999999 stands
    // for zero with the alternative. Reading it back must give empty parts and not a huge time.
    EXPECT_EQ(StoredDelay({0, 0, 0, 0}, true), -999999.0f);
    EXPECT_EQ(StoredDelay({0, 0, 5, 25}, true), -5.25f);
    EXPECT_EQ(StoredDelayParts(-999999.0f), DelayParts{});
    EXPECT_TRUE(StoredDelayAlternative(-999999.0f));
}

} // namespace
} // namespace relaywright
