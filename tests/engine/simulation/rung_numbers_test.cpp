/*
 * Checks how rung-number cells are numbered and how contact-location cells list the contacts a
 * coil operates. Each test builds a small diagram, refreshes the rung usage if it placed symbols,
 * generates the numbers or locations, and reads the results back from cell properties, texts and
 * rectangles. Numbers have to be generated before locations when the texts are to quote them.
 * Plane 1 is used for horizontal rungs and plane 0 for the vertical layout.
 */
#include "engine/simulation/rung_numbers.h"

#include "compile_fixture.h"
#include "tests/engine/display/display_test_support.h"
#include "engine/model/setup.h"
#include "engine/model/assignments.h"

#include <string>
#include <vector>

using namespace rw16;
using rw16::testing::CompileFixture;

namespace {

constexpr int32_t kRungNumberSymbol = 1;
constexpr int32_t kContactLocationSymbol = 2;
constexpr int32_t kCoilSymbol = 3;
constexpr int32_t kOpenContactSymbol = 4;
constexpr int32_t kClosedContactSymbol = 5;

class ReferenceNumbers : public CompileFixture {
protected:
    void SetUp() override
    {
        CompileFixture::SetUp();
        // Symbols are placed as far as rung 7 and column 6, so a smaller diagram would not hold
        // them.
        makeDiagram(8, 6);
        defineSymbol(kRungNumberSymbol, kRungNumberClassType, 1);
        defineSymbol(kContactLocationSymbol, kContactLocationClassType, 2);
        defineSymbol(kCoilSymbol, 7, 3);
        defineSymbol(kOpenContactSymbol, 3, 22);
        // Differs from the open contact only in the last argument, and that is what puts the
        // underscore before its reference in the texts.
        defineSymbol(kClosedContactSymbol, 3, kNormallyClosedClass);
    }
    void TearDown() override
    {
        assignmentTable() = {};
        assignmentRanges() = {};
        // Regenerating with the assignments already emptied leaves no location texts for the next
        // test. It has to happen before the base class takes the diagram down.
        GENERATECONTACTLOCATIONS();
        setUpZoomState();
        setUpDisplayContext();
        setUpDisplayFrame();
        CompileFixture::TearDown();
    }

    static void setProperty(CellAddress a, size_t offset, float value) { setCellFloat(cell(a), offset, value); }
    static float property(CellAddress a, size_t offset) { return cellFloat(cell(a), offset); }
    // Property2 receives the generated number, while Property1 holds the start number a test
    // enters.
    static float shown(CellAddress a) { return property(a, rw::LadIndexOffset::Property2); }

    // The coil at `coil` operates the contacts, in order; assignment range 1.
    static void assignContacts(CellAddress coil, const std::vector<CellAddress>& contacts)
    {
        assignmentTable().dim(0, static_cast<int32_t>(contacts.size()));
        assignmentRanges().dim(0, 1);
        *assignmentRanges().at(1) = {1, static_cast<int16_t>(contacts.size())};
        for (size_t i = 0; i < contacts.size(); ++i) {
            rw::LADASSIGNMENT child{};
            child.ChildRung = contacts[i].rung;
            child.ChildPlane = contacts[i].plane;
            child.ChildColumn = contacts[i].column;
            rw::narrow(child, *assignmentTable().at(static_cast<int32_t>(i + 1)));
        }
        setField(coil, cellfield::kAssignmentLink, 1);
    }

    static std::string text(int32_t k)
    {
        // The two extra '#' characters must survive the call, which shows that the text is written
        // without a terminator and not past its stated length.
        std::string buffer(static_cast<size_t>(GETCONTACTLOCATIONTEXTLENGTH(k)) + 2, '#');
        GETCONTACTLOCATIONTEXT(k, buffer.data());
        return buffer;
    }
};

TEST_F(ReferenceNumbers, StartNumberCountsOnThroughAnUnbrokenRun)
{
    for (int32_t r = 1; r <= 4; ++r) placeSymbol({r, 1, 1}, kRungNumberSymbol);
    // Rung 5 stays empty, so the run from 100 ends at rung 4 with 103, and this cell falls back to
    // its own rung number, 6.
    placeSymbol({6, 1, 1}, kRungNumberSymbol);
    setProperty({1, 1, 1}, rw::LadIndexOffset::Property1, 100);
    updateRungUsage(0, 0);
    GENERATERUNGNUMBERS();
    EXPECT_EQ((std::vector<float>{shown({1, 1, 1}), shown({2, 1, 1}), shown({3, 1, 1}), shown({4, 1, 1}),
                                  shown({6, 1, 1})}),
              (std::vector<float>{100, 101, 102, 103, 6}));

    // Removing rung 3 breaks the run: rung 2 still shows 101, but rung 4 now shows 4.
    placeSymbol({3, 1, 1}, 0);
    updateRungUsage(0, 0);
    GENERATERUNGNUMBERS();
    EXPECT_EQ(shown({2, 1, 1}), 101);
    EXPECT_EQ(shown({4, 1, 1}), 4);
    EXPECT_EQ(GETRUNGNUMBERTOLEFTORTOP(4, 1, 3), 1);
    // The result is the position of the rung-number cell found, here column 1 in plane 1; 0 means
    // that the search in plane 0 found none.
    EXPECT_EQ(GETRUNGNUMBERTOLEFTORTOP(4, 0, 3), 0);
}

TEST_F(ReferenceNumbers, VerticalLayoutCountsAlongTheRung)
{
    for (int32_t c = 2; c <= 4; ++c) placeSymbol({3, 0, c}, kRungNumberSymbol);
    // Halves round to even: the cell shows 2.5 unchanged, and the next one counts on from 2 and
    // shows 3. Rounding up would give 4.
    setProperty({3, 0, 3}, rw::LadIndexOffset::Property1, 2.5f); // rounds to 2
    updateRungUsage(0, 0);
    GENERATERUNGNUMBERS();
    EXPECT_EQ(shown({3, 0, 2}), 2);
    EXPECT_EQ(shown({3, 0, 3}), 2.5f);
    EXPECT_EQ(shown({3, 0, 4}), 3);
    EXPECT_EQ(GETRUNGNUMBERTOLEFTORTOP(5, 0, 3), 3);
}

TEST_F(ReferenceNumbers, ContactLocationListsTheCoilsContacts)
{
    placeSymbol({1, 1, 2}, kCoilSymbol);
    placeSymbol({1, 1, 3}, kContactLocationSymbol);
    placeSymbol({1, 1, 4}, kContactLocationSymbol);
    placeSymbol({5, 1, 2}, kOpenContactSymbol);
    placeSymbol({7, 1, 2}, kClosedContactSymbol);
    // The 9 is a marker: only the first cell of a run receives the location's index.
    setProperty({1, 1, 4}, rw::LadIndexOffset::Property1, 9);
    assignContacts({1, 1, 2}, {{5, 1, 2}, {7, 1, 2}});
    updateRungUsage(0, 0);
    GENERATECONTACTLOCATIONS();

    EXPECT_EQ(contactLocationCount(), 1);
    EXPECT_EQ(property({1, 1, 3}, rw::LadIndexOffset::Property1), 1);
    EXPECT_EQ(property({1, 1, 4}, rw::LadIndexOffset::Property1), 9); // the run's second cell is left alone
    // Each contact takes six characters: a blank or underscore, then the reference padded on the
    // right. Without rung-number cells the contacts are referred to by their rungs, 5 and 7.
    EXPECT_EQ(text(1), " 5    _7    ##");
    EXPECT_EQ(GETCOILCOLONLEFTORTOP(1, 1, 3), 2);

    // Boxes of 31 pixels whose columns lie 90 apart: the run is two cells wide.
    display_test::setReferenceSymbolSize(31, 30, 20);
    display_test::setReferenceDisplay(91, 71, 10, 5);
    SETSCREENZOOMVALUE(0, 1.0f);
    GENERATECONTACTLOCATIONS();
    gdi::RECT two{}, one{};
    GETCONTACTLOCATIONDISPLAYRECT(1, two);
    // The second cell starts at 90 and is 31 wide, and one more pixel is added, which makes 122. A
    // single cell ends at 31 + 1 = 32.
    EXPECT_EQ((std::vector<int32_t>{two.left, two.top, two.right, two.bottom}), (std::vector<int32_t>{0, 0, 90 + 31 + 1, 32}));
    placeSymbol({1, 1, 4}, 0);
    CALCCONTACTLOCATIONDISPLAYRECT(1, 1, 3, one);
    EXPECT_EQ(one.right, 32);
    CALCCONTACTLOCATIONDISPLAYRECT(1, 1, 2, one); // the coil: no run
    // The rectangle still held 32 from the call before, so this also shows that it is cleared when
    // there is no run.
    EXPECT_EQ(one.right, 0);
}

TEST_F(ReferenceNumbers, ReferencesComeFromRungNumberCellsInTheLocationsPlane)
{
    for (int32_t r = 1; r <= 6; ++r) placeSymbol({r, 1, 1}, kRungNumberSymbol);
    setProperty({1, 1, 1}, rw::LadIndexOffset::Property1, 100);
    placeSymbol({1, 1, 2}, kCoilSymbol);
    placeSymbol({1, 1, 3}, kContactLocationSymbol);
    // A vertical coil in column 5 whose contact sits in rung 4, column 6.
    placeSymbol({2, 0, 5}, kCoilSymbol);
    placeSymbol({3, 0, 5}, kContactLocationSymbol);
    placeSymbol({5, 1, 3}, kClosedContactSymbol);
    placeSymbol({4, 0, 6}, kOpenContactSymbol);
    assignContacts({1, 1, 2}, {{5, 1, 3}, {4, 0, 6}});
    // Both coils use assignment range 1, so the two texts differ only in how the same contacts are
    // referred to.
    setField({2, 0, 5}, cellfield::kAssignmentLink, 1);
    updateRungUsage(0, 0);
    GENERATERUNGNUMBERS();
    GENERATECONTACTLOCATIONS();

    ASSERT_EQ(contactLocationCount(), 2);
    // Rungs 5 and 4 are numbered 104 and 103, counting on from 100 in rung 1.
    EXPECT_EQ(contactLocationText(1), "_104   103  ");
    // Searched up column 3 and column 6 of plane 0: no rung-number cells, so
    // each contact is referred to by its column.
    EXPECT_EQ(contactLocationText(2), "_3     6    ");
    EXPECT_EQ(property({3, 0, 5}, rw::LadIndexOffset::Property1), 2);
}

TEST_F(ReferenceNumbers, LocationsWithoutAReachableCoilOrAssignmentsGetNoText)
{
    // Row 1: coil, location, contact, location: the last one meets the first
    // location before the coil. Row 2: a coil without assignments.
    placeSymbol({1, 1, 1}, kCoilSymbol);
    placeSymbol({1, 1, 2}, kContactLocationSymbol);
    placeSymbol({1, 1, 3}, kOpenContactSymbol);
    placeSymbol({1, 1, 4}, kContactLocationSymbol);
    placeSymbol({2, 1, 1}, kCoilSymbol);
    placeSymbol({2, 1, 2}, kContactLocationSymbol);
    // The 7 marks cells that generation must leave alone; an index written there would replace it.
    for (const CellAddress a : {CellAddress{1, 1, 4}, CellAddress{2, 1, 2}})
        setProperty(a, rw::LadIndexOffset::Property1, 7);
    assignContacts({1, 1, 1}, {{1, 1, 3}});
    updateRungUsage(0, 0);
    GENERATECONTACTLOCATIONS();

    EXPECT_EQ(contactLocationCount(), 1);
    // The search to the left passes the contact in column 3 but stops at the location in column 2,
    // so the coil in column 1 is not reached.
    EXPECT_EQ(GETCOILCOLONLEFTORTOP(1, 1, 4), 0);
    EXPECT_EQ(property({1, 1, 4}, rw::LadIndexOffset::Property1), 7);
    EXPECT_EQ(property({2, 1, 2}, rw::LadIndexOffset::Property1), 7);
    EXPECT_EQ(buildContactLocationText(-1, 1), "");
}

TEST_F(ReferenceNumbers, AStaleIndexReadsAsAnEmptyText)
{
    GENERATECONTACTLOCATIONS();
    // Nothing is placed, so there are no locations and each of these indexes is out of range,
    // below as well as above.
    for (const int32_t k : {-1, 0, 1, 7}) {
        EXPECT_EQ(GETCONTACTLOCATIONTEXTLENGTH(k), 0) << k;
        EXPECT_EQ(text(k), "##") << k;
    }
    gdi::RECT rect{1, 2, 3, 4};
    // An index past the end leaves the caller's rectangle untouched, so bottom stays 4, whereas
    // index 0 clears it and right goes from 3 to 0.
    GETCONTACTLOCATIONDISPLAYRECT(7, rect);
    EXPECT_EQ(rect.bottom, 4);
    GETCONTACTLOCATIONDISPLAYRECT(0, rect);
    EXPECT_EQ(rect.right, 0);
}

} // namespace
