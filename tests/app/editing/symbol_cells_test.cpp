// Placing and removing symbols without a window: stubs, orientation, the
// current symbol of the picker, the symbol table, texts, undo and the delete
// question.

#include "app/dialogs/message_box.h"
#include "app/editing/editing_window_steps.h"
#include "app/editing/symbol_cells.h"
#include "app/editing/undo_service.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "tests/app/cell_planes.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/editing/shipped_library_diagram.h"
#include "tests/app/editing/undo_test_support.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/symbols/symbol_library_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace relaywright {
namespace {

using library_test::ShippedLibraryDiagram;


// Line code with only connection point `entry` (1..6) carrying `flags`.
rw::LINECODE lineCodeWith(int32_t entry, int32_t flags)
{
    // The other five entries stay 0, so whatever a test sees in the cell comes from this one
    // point. The point number counts from 1 and the array from 0: entry 5 goes to Entries[4].
    rw::LINECODE code{};
    code.Entries[entry - 1] = flags;
    return code;
}

// Each case draws the stub of a single connection point and compares the whole of ShortBits, so a
// stub in the wrong place and an extra stub both fail.
TEST(SymbolLineStubs, StubBitByEntryOrientationAndPlane)
{
    struct Case {
        int32_t orientation;
        int32_t plane;
        int32_t bits[4]; // stub bit of entries 1..4
    };
    // The rows follow a pattern that helps when one is changed: against the unturned row, a half
    // turn flips the bit number with 6, and a flip does so with 2 or 4 depending on the plane.
    // Entry 2 has bit 2 unturned; rotated it has 2 ^ 6 = 4. The two flips trade their rows when
    // the plane changes.
    const Case cases[] = {
        {0, kHorizontal, {0, 2, 4, 6}},
        {0, kVertical, {0, 2, 4, 6}},
        {kRotated180, kHorizontal, {6, 4, 2, 0}},
        {kRotated180, kVertical, {6, 4, 2, 0}},
        {kFlippedVertically, kHorizontal, {2, 0, 6, 4}},
        {kFlippedVertically, kVertical, {4, 6, 0, 2}},
        {kFlippedHorizontally, kHorizontal, {4, 6, 0, 2}},
        {kFlippedHorizontally, kVertical, {2, 0, 6, 4}},
    };
    for (const Case& c : cases)
        for (int32_t entry = 1; entry <= 4; ++entry) {
            // A new cell for each combination, so that bits set by an earlier one cannot make this
            // one pass or fail.
            rw::LADINDEX cell{};
            cell.Rotated = c.orientation;
            SetSymbolLineStubs(cell, lineCodeWith(entry, 1), c.plane);
            // For a symbol flipped vertically in the horizontal plane, entry 1 has bit 2, so
            // ShortBits must be 1 << 2 = 4.
            EXPECT_EQ(cell.ShortBits, 1 << c.bits[entry - 1])
                << "orientation " << c.orientation << " plane " << c.plane << " entry " << entry;
        }
}

// With wiring on point 5 alone, the line belongs in LTLine, or in RBLine once the ends are
// swapped. A flip swaps them only when it runs along the plane: a vertical flip in the vertical
// plane, a horizontal flip in the horizontal one.
TEST(SymbolLineStubs, MainEndsSwapWhenTheSymbolIsTurnedAlongTheCell)
{
    struct Case {
        int32_t orientation;
        int32_t plane;
        bool swapped;
    };
    const Case cases[] = {{0, kHorizontal, false},           {kRotated180, kVertical, true},
                          {kFlippedVertically, kVertical, true}, {kFlippedVertically, kHorizontal, false},
                          {kFlippedHorizontally, kHorizontal, true}, {kFlippedHorizontally, kVertical, false}};
    for (const Case& c : cases) {
        rw::LADINDEX cell{};
        cell.Rotated = c.orientation;
        rw::LINECODE code = lineCodeWith(5, 0b00011); // stub drawn, takes a wire: line present
        SetSymbolLineStubs(cell, code, c.plane);
        // Both ends are checked, so a line drawn at both or at neither fails as well as one at the
        // wrong end.
        EXPECT_EQ(cell.LTLine != 0, !c.swapped) << c.orientation << " / " << c.plane;
        EXPECT_EQ(cell.RBLine != 0, c.swapped) << c.orientation << " / " << c.plane;
    }
}

// Orientation flags are toggled with XOR and then brought to a single form. Both flips together
// amount to a half turn, and a half turn with one flip amounts to the other flip, so two ways of
// reaching the same picture compare equal.
TEST(SymbolOrientation, RotatingTwiceClearsAndTwoFlipsMakeARotation)
{
    int32_t orientation = NormalizeSymbolOrientation(0 ^ kRotated180);
    EXPECT_EQ(NormalizeSymbolOrientation(orientation ^ kRotated180), 0);
    orientation = NormalizeSymbolOrientation(0 ^ kFlippedHorizontally);
    EXPECT_EQ(NormalizeSymbolOrientation(orientation ^ kFlippedVertically), kRotated180);
    EXPECT_EQ(NormalizeSymbolOrientation(kRotated180 | kFlippedVertically), kFlippedHorizontally);
    EXPECT_EQ(NormalizeSymbolOrientation(kRotated180 | kFlippedHorizontally), kFlippedVertically);
}

// A half turn pairs point 1 with 4, 2 with 3 and 5 with 6. Here only the pair 1 and 4 has one
// wire-taking point, so styles 1 and 4 change places; 2 and 3 take no wire and 5 and 6 both do, so
// those four keep theirs.
TEST(SymbolOrientation, WireStylesSwapOnlyWhereOneOfAPairTakesAWire)
{
    rw::LINECODE code{};
    code.Entries[0] = 2; // point 1 takes a wire, point 4 does not
    code.Entries[4] = 2; // both main ends take wires
    code.Entries[5] = 2;
    std::array<uint8_t, 6> styles{1, 2, 3, 4, 5, 6};
    SwapConnectionWireStyles(kHorizontal, kRotated180, code, styles);
    EXPECT_EQ(styles, (std::array<uint8_t, 6>{4, 2, 3, 1, 5, 6}));
    // The array still holds the swapped styles. Orientation 0 must leave them as they are and not
    // swap them back.
    SwapConnectionWireStyles(kHorizontal, 0, code, styles);
    EXPECT_EQ(styles, (std::array<uint8_t, 6>{4, 2, 3, 1, 5, 6}));
}

// A new 50 x 15 diagram, the shipped class data and the shipped standard
// library open in the picker.
class SymbolCells : public ShippedLibraryDiagram {
protected:
    // The message handler is replaced so that a question is answered here instead of waiting for a
    // user. The base class goes first because it sets up the empty diagram and the library that
    // the tests place from.
    void SetUp() override
    {
        ShippedLibraryDiagram::SetUp();
        // The answer is read from answerYes at the moment of each question, so a test can change
        // it between two calls.
        previousHandler_ = SetProgramMessageHandler([this](const ProgramMessage& message) {
            questions.push_back(message.text);
            return ProgramMessageAnswer{answerYes ? msgbox::kResultYes : msgbox::kResultNo, 0};
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be taken out before the fixture is
        // destroyed; a later message would otherwise reach a dead object.
        SetProgramMessageHandler(previousHandler_);
        ShippedLibraryDiagram::TearDown();
    }

    // Picks the symbol by name and places it as the picker's current symbol. The result is the
    // symbol's index in the engine's table, the same number the cell then holds as SymbolCode, and
    // tests expect it to be above 0.
    int32_t place(const std::string& name, int32_t rung, int32_t plane, int32_t column)
    {
        testing::pickLibrarySymbol(name);
        return PlaceSymbolInCell(rung, plane, column, 0, true);
    }
    // Returns a copy, so a cell fetched before an edit does not show the edit; fetch it again
    // afterwards.
    static rw::LADINDEX cellAt(int32_t rung, int32_t plane, int32_t column)
    {
        rw::LADINDEX cell{};
        GETLADINDEX(rung, plane, column, cell);
        return cell;
    }
    // Argument 2 reads the flag, where the 0 passed by the base fixture clears it.
    static bool modified() { return ACCESSDIAGRAMMODIFIEDFLAG(2) != 0; }

    std::vector<std::string> questions;
    bool answerYes = true;
    // As a member it exists before SetUp and until after TearDown, so the undo resets in both run
    // while the folder is there.
    undo_test::ScopedTempFolder undoFolder_;

private:
    ProgramMessageHandler previousHandler_;
};

// Cells that use the same library symbol share one table entry. The entry must outlive the first
// removal and go with the second, since the other cell still refers to it by index.
TEST_F(SymbolCells, OneLibrarySymbolPlacedTwiceLoadsOnceAndGoesWithItsLastUser)
{
    const int32_t first = place("NO CONTACT", 2, kHorizontal, 2);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(modified());
    EXPECT_EQ(place("NO CONTACT", 3, kHorizontal, 2), first);
    // The symbol took the last place in the table, so the upper bound equals its index; a second
    // load would have raised it by one.
    EXPECT_EQ(GETUBLADSYMBOL(), first) << "loaded once";
    const rw::LADINDEX cell = cellAt(2, kHorizontal, 2);
    EXPECT_EQ(cell.SymbolCode, first);
    EXPECT_EQ(cell.Enabled, 1);
    EXPECT_NE(cell.LTLine & 1, 0);
    EXPECT_NE(cell.RBLine & 1, 0);

    RemoveSymbolFromCell(2, kHorizontal, 2);
    EXPECT_EQ(cellAt(2, kHorizontal, 2).SymbolCode, 0);
    EXPECT_EQ(GETUBLADSYMBOL(), first) << "one user left";
    RemoveSymbolFromCell(3, kHorizontal, 2);
    EXPECT_EQ(GETUBLADSYMBOL(), first - 1) << "the last user took its table entry";
}

// Bit n of LineStyleBits stands for Entries[n] of the line code, so the expected mask is built
// from the symbol's own line code. If just Entries[4] and Entries[5] took wires, it would be 16 +
// 32 = 48.
TEST_F(SymbolCells, DashedWireTypeDashesEveryWireTakingPointAndSolidNone)
{
    const int32_t symbol = place("NO CONTACT", 2, kHorizontal, 2);
    ASSERT_GT(symbol, 0);
    EXPECT_EQ(cellAt(2, kHorizontal, 2).LineStyleBits, 0);
    rw::LINECODE code{};
    GETSYMBOLLINECODESTRUCTURE(code, cellAt(2, kHorizontal, 2).LineCode);
    int32_t wireTaking = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (lineCodeFlag(code.Entries[i], 1)) wireTaking |= 1 << i;
    // With an empty mask the dashed and the solid case would look alike and the comparison below
    // would prove nothing.
    ASSERT_NE(wireTaking, 0);

    ConnectingWireType() = 1;
    place("NO CONTACT", 3, kHorizontal, 2);
    EXPECT_EQ(cellAt(3, kHorizontal, 2).LineStyleBits, wireTaking);
    // The wire type is shared by the whole program, so it goes back to solid or the next test
    // would place dashed symbols.
    ConnectingWireType() = 0;
}

TEST_F(SymbolCells, AClassWithoutADescriptionBoxGetsMinusOne)
{
    // Takes the first class that has a type and lacks bit 16 of the text box usage, the bit for
    // the description box. Searching the class data avoids tying the test to one class number.
    int32_t withoutBox = 0;
    for (int32_t symbolClass = 1; symbolClass <= 73 && withoutBox == 0; ++symbolClass)
        if (GETCLASSTYPE(symbolClass) != 0 && (GETCLASSTEXTBOXUSAGE(symbolClass) & 16) == 0) withoutBox = symbolClass;
    ASSERT_GT(withoutBox, 0) << "the class data has a class without a description box";
    // The new cell has 0 in DescriptionText, so the -1 can only come from the call.
    rw::LADINDEX cell{};
    ClearUnsupportedTextBoxes(cell, GETCLASSTEXTBOXUSAGE(withoutBox));
    EXPECT_EQ(cell.DescriptionText, -1);

    place("NO CONTACT", 2, kHorizontal, 2);
    // The expected value follows the class data: 0 when the contact's class has the box, -1 when
    // it has not.
    const int32_t usage = GETCLASSTEXTBOXUSAGE(GETLADSYMBOLCLASS(cellAt(2, kHorizontal, 2).SymbolCode));
    EXPECT_EQ(cellAt(2, kHorizontal, 2).DescriptionText, (usage & 16) != 0 ? 0 : -1);
}

TEST_F(SymbolCells, RemovingASymbolDeletesTheTextsOfAllFourIdBoxes)
{
    place("CR COIL", 2, kHorizontal, 5);
    // A negative upper bound counts as 0, so the four new texts take the indexes before + 1 to
    // before + 4: 1 to 4 in an empty table.
    const int32_t before = std::max(GETUBIDBOXTEXT(), 0);
    RESIZEIDBOXTEXTARRAY(before + 4);
    for (int32_t box = 1; box <= 4; ++box) {
        SETIDBOXTEXT(before + box, "T1");
        // Each box gets a text of its own, so one box missed by the removal would leave the table
        // longer than before.
        SETLADINDEXIDBOXPTR(box, 2, kHorizontal, 5, before + box);
    }
    RemoveSymbolFromCell(2, kHorizontal, 5);
    EXPECT_EQ(GETUBIDBOXTEXT(), before) << "ID boxes 1 to 4 leave no text behind";
}

TEST_F(SymbolCells, ErasingAWireByRightClickMarksTheDiagramAndClearsUndo)
{
    rw::LADINDEX wire{};
    wire.SymbolCode = kWireCell;
    wire.Enabled = 1;
    SETLADINDEX(4, kHorizontal, 3, wire);
    // Both steps are switched on by hand, since the wire was written straight into the engine and
    // recorded nothing. Without this, the checks that they are off would hold before the erase
    // too.
    SetUndoAvailable(true, true);
    EraseWireCell(4, kHorizontal, 3);
    EXPECT_EQ(cellAt(4, kHorizontal, 3).SymbolCode, 0);
    EXPECT_TRUE(modified());
    EXPECT_FALSE(CurrentUndoHistory().canUndo);
    EXPECT_FALSE(CurrentUndoHistory().canRedo);
}

// The first class of `group` that none of the earlier groups of the question holds.
int32_t firstClassOf(int32_t group, std::initializer_list<int32_t> earlier)
{
    // Returns 0 when no class fits, so callers must assert on the result before using it as a
    // class number.
    for (int32_t symbolClass = 1; symbolClass <= 73; ++symbolClass) {
        bool taken = false;
        for (int32_t g : earlier) taken = taken || ISSYMBOLACLASSOF(g, symbolClass) != 0;
        if (!taken && ISSYMBOLACLASSOF(group, symbolClass) != 0) return symbolClass;
    }
    return 0;
}

TEST_F(SymbolCells, TheDeleteQuestionNamesTheParentAndItsChildren)
{
    const int32_t relay = firstClassOf(14, {});
    // A motor class that also belonged to group 14, 5 or 3 could be given that group's wording, so
    // such classes are passed over.
    const int32_t motor = firstClassOf(13, {14, 5, 3});
    ASSERT_GT(relay, 0);
    ASSERT_GT(motor, 0);
    EXPECT_EQ(DeleteSymbolQuestion(relay, 1),
              "This relay has one contact assigned to it. Do you still wish to delete it?");
    EXPECT_EQ(DeleteSymbolQuestion(relay, 3),
              "This relay has multiple contacts assigned to it. Do you still wish to delete it?");
    EXPECT_EQ(DeleteSymbolQuestion(motor, 2),
              "This motor has multiple switches assigned to it. Do you still wish to delete it?");
    // Finds a class in none of the five groups that have wording of their own. It must also have a
    // name, because the question is then built from it.
    int32_t other = 0;
    for (int32_t c = 1; c <= 73 && other == 0; ++c) {
        bool grouped = false;
        for (int32_t g : {14, 5, 3, 13, 22}) grouped = grouped || ISSYMBOLACLASSOF(g, c) != 0;
        rw::CLASSRECORD record{};
        GETCLASSSTRUCTURE(c, record);
        if (!grouped && record.ClassName[0] != ' ' && record.ClassName[0] != 0) other = c;
    }
    ASSERT_GT(other, 0);
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(other, record);
    // ClassName is a fixed-size field that need not end in a zero, so the length is bounded by its
    // size before the padding is cut and the name put in lower case.
    const std::string name = rw::codepage::toLower(
        rw::le::trim(std::string_view(record.ClassName, strnlen(record.ClassName, sizeof record.ClassName))));
    EXPECT_EQ(DeleteSymbolQuestion(other, 1),
              "This " + name + " has one switch assigned to it. Do you still wish to delete it?");
}

TEST_F(SymbolCells, DeleteAsksOnlyForAParentAndRecordsUndo)
{
    place("CR COIL", 2, kHorizontal, 5);
    place("NO CONTACT", 3, kHorizontal, 2);
    // Setting the assignment pointer by hand makes the coil a parent without assigning a real
    // contact to it.
    SETLADINDEXASSIGNMENTPTR(2, kHorizontal, 5, 1);
    answerYes = false;
    EXPECT_FALSE(DeleteSymbol(2, kHorizontal, 5));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(cellAt(2, kHorizontal, 5).SymbolCode, 0);
    answerYes = true;
    // A refused delete leaves the symbol and returns false; the same call with a yes asks again
    // and removes it. That makes two questions, and the count must still be two after the contact
    // is deleted.
    EXPECT_TRUE(DeleteSymbol(2, kHorizontal, 5));
    EXPECT_EQ(cellAt(2, kHorizontal, 5).SymbolCode, 0);
    EXPECT_EQ(CurrentUndoHistory().lastRecordedKind, 1);
    EXPECT_TRUE(DeleteSymbol(3, kHorizontal, 2));
    EXPECT_EQ(questions.size(), 2u) << "a symbol without assignments goes without a question";
}

TEST_F(SymbolCells, ARightClickOnAnEmptyCellArmsAOneShotPlacementThePickFills)
{
    // With the picker hidden, arming opens it and marks a pick as pending. The click then places
    // the symbol straight into rung 6, hides the picker and clears the pending state, so a later
    // pick does not fill this cell again.
    ArmPickForCell(6, kVertical, 4);
    EXPECT_TRUE(IsSymbolLibraryWindowVisible());
    EXPECT_TRUE(symbolLibrary().PickPending);
    testing::clickLibrarySymbol("CR COIL");
    EXPECT_GT(cellAt(6, kVertical, 4).SymbolCode, 0);
    EXPECT_FALSE(IsSymbolLibraryWindowVisible());
    EXPECT_FALSE(symbolLibrary().PickPending);
    EXPECT_EQ(symbolLibrary().AutoSetRung, 0);

    // Shown already: only the pick is reset.
    ShowSymbolLibraryWindow(-1);
    // With the picker already open there is no one-shot placement: the picked symbol is cleared
    // and nothing is left pending.
    ArmPickForCell(7, kVertical, 4);
    EXPECT_EQ(symbolLibrary().selection.PickedSymbol, 0);
    EXPECT_FALSE(symbolLibrary().PickPending);
    ShowSymbolLibraryWindow(0);
}

} // namespace
} // namespace relaywright
