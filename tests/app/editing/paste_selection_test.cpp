// Pasting on the engine with the shipped library (no main window): where a
// block lands, the layers, the limits and their messages, the references the
// pasted cells and objects get (assignments, crossovers, fonts, groups), and
// diagram templates.

#include "app/editing/block_walk.h"
#include "app/editing/cell_selection.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/copy_selection.h"
#include "app/editing/diagram_templates.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/paste_selection.h"
#include "app/editing/paste_status.h"
#include "app/editing/undo_service.h"
#include "app/files/paths.h"
#include "app/options/file_browser.h"
#include "app/settings/settings.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/empty_diagram.h"
#include "tests/app/editing/copy_paste_support.h"
#include "tests/app/editing/joint_marks.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <utility>

namespace relaywright {
namespace {


// Each test builds a diagram through the engine, copies a selection to the copy-data file and
// pastes from that file, then reads the outcome back from the engine, the highlighted area and the
// recorded messages. To reach cases an ordinary copy can't produce, a test decodes the file into a
// CopyDataFile, alters fields and writes it back before pasting. The engine, the clipboard state
// and the highlighted area are shared by free functions, so steps must run in order: place,
// select, copy, clear, paste.
class Pasting : public copy_test::CopyPasteDiagram {
protected:
    void TearDown() override
    {
        // The handler is set through a free function and so outlives the fixture. Without this
        // reset a later test that opens the file browser would get the answer of the test before
        // it.
        SetFileBrowserHandler(nullptr);
        CopyPasteDiagram::TearDown();
    }
    // Two contacts at (2, 1) and (2, 2), copied.
    void copyTwoContacts()
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on. When a paste test
        // fails right after this step, look here first.
        ASSERT_GT(place("NO CONTACT", 2, 1), 0);
        ASSERT_GT(place("NO CONTACT", 2, 2), 0);
        ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 2}), 0);
        ASSERT_EQ(CopySelection(), kCopyCells);
        // The source selection has to go before the paste, so that an area found highlighted
        // afterwards is the pasted block and not the block copied.
        ClearAllSelections();
    }
    // Rung and column are 0 here, which leaves the place to the search for free cells; the joint
    // test passes 20 and 3 instead and gets its block exactly there. The result is the kind
    // pasted, 0 when a locked layer or lack of room stops the paste, and -1 when the file itself
    // is refused.
    static int32_t paste() { return PasteFromDataFile(copyDataFilePath(), 5, 0, 0, 1, false); }
    void writeClipboard(const CopyDataFile& file) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the next paste reads a complete file. Opening it also cuts off the old content, which
        // matters when the new bytes are fewer.
        const std::vector<uint8_t> bytes = encodeCopyDataFile(file);
        std::ofstream(copyDataFilePath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> messageTexts() const
    {
        // The texts keep the order in which they were shown. Comparing the whole vector therefore
        // also proves that no further message came and that none came twice.
        std::vector<std::string> texts;
        for (const ProgramMessage& m : messages_.shown) texts.push_back(m.text);
        return texts;
    }
    // `count` rectangles in set 0, the first `selected` of them selected.
    static void rectangles(int32_t count, int32_t selected, int32_t group = 0)
    {
        // Records count from 1, so the set must have its full size before the loop writes records
        // 1 to `count`.
        SIZEDRAWINGOBJECTARRAY(0, count);
        for (int32_t i = 1; i <= count; ++i) {
            rw::DRAWINGOBJECT o{};
            o.ObjectType = 3;
            o.Status = i <= selected ? 1 : 0;
            o.GroupNumber = i <= selected ? group : 0;
            // The shift repeats after 50 objects, so even thousands of them stay in a narrow
            // strip: object 51 spans 201 to 261 as object 1 does, and object 9999 spans 249 to
            // 309.
            o.X1 = 200 + i % 50, o.Y1 = 200, o.X2 = 260 + i % 50, o.Y2 = 240;
            // The leading 1 writes the record; the tests below pass 0 to read one back through the
            // same call.
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, i, o);
        }
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    }
};

TEST_F(Pasting, ASecondPasteGoesToTheNextFreePlaceAndReusesTheSymbols)
{
    copyTwoContacts();
    // Counted after the contacts are placed, so their symbol is already in the table. Both pastes
    // must find it there; a paste that added its own copy would raise this number.
    const int32_t symbols = GETUBLADSYMBOL();
    ASSERT_EQ(paste(), kCopyCells);
    const rw::HighlightedArea first = highlightedArea();
    EXPECT_EQ(first.Present, 1);
    ClearAllSelections();
    ASSERT_EQ(paste(), kCopyCells);
    const rw::HighlightedArea second = highlightedArea();
    EXPECT_NE(std::pair(first.FirstRung, first.FirstColumn), std::pair(second.FirstRung, second.FirstColumn));
    EXPECT_EQ(GETUBLADSYMBOL(), symbols);
    // Both blocks are compared only after the second paste, so a second block that damaged the
    // first would show up as well. The two steps of k cover the two columns copied.
    for (const rw::HighlightedArea& area : {first, second})
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_EQ(codeAt(area.FirstRung, kHorizontal, area.FirstColumn + k), codeAt(2, kHorizontal, 1));
    EXPECT_EQ(clipboardState().PasteContentKind, kCopyCells) << "the clipboard can be pasted again";
}

// Every draw range of the engine is (0, -1) or names primitives it holds.
void expectDrawRangesAsTheFormatStoresThem()
{
    for (int32_t n = 1; n <= GETUBLADDRAWPTRS(); ++n) {
        rw::PTRRANGE r{};
        GETLADDRAWPTRSSTRUCTURE(n, r);
        // The emptiness test accepts more than one form, so the exact pair is compared too: an
        // empty range kept as (9, 8) would count as empty but fail here. A filled range must stay
        // within 1 and the number of primitives held.
        if (rw::isEmptyRange(r)) EXPECT_EQ((std::pair(r.First, r.Last)), (std::pair<int16_t, int16_t>(0, -1))) << n;
        else EXPECT_TRUE(r.First >= 1 && r.Last <= GETUBLADDRAW()) << n;
    }
}

TEST_F(Pasting, EmptyDrawRangesOfEitherFormCopyAndPasteAsTheFormatStoresThem)
{
    copyTwoContacts();
    CopyDataFile file = clipboard();
    CopyDataCells& c = *file.cells;
    // One symbol was copied, yet the size is 2, because records count from 1 and slot 0 is only a
    // placeholder. That is why the contact is symbols[1].
    ASSERT_EQ(c.symbols.size(), 2u);
    rw::LADSYMBOL& symbol = c.symbols[1];
    std::memcpy(symbol.SymbolName, "NO CONTACT 2", 12); // a symbol the diagram lacks, so its ranges are added
    const size_t first = static_cast<size_t>(symbol.FirstDrawRange);
    // The test rewrites the symbol's second draw range, at index first + 1, so the array needs at
    // least first + 2 entries.
    ASSERT_GE(c.drawPointers.size(), first + 2);
    // An empty range in its other form, with Last one below First: with 9 primitives it is (9, 8).
    // The paste has to turn it into (0, -1) when it adds the range to the engine.
    c.drawPointers[first + 1] = {static_cast<int16_t>(c.primitives.size()),
                                 static_cast<int16_t>(c.primitives.size() - 1)}; // as older copies wrote it
    writeClipboard(file);
    ASSERT_EQ(paste(), kCopyCells);
    expectDrawRangesAsTheFormatStoresThem();

    c.drawPointers[first + 1] = rw::kEmptyRange;
    // The name changes again because the first paste brought NO CONTACT 2 into the diagram. Under
    // that name the symbol would be found and reused, and the ranges under test would never be
    // added.
    std::memcpy(symbol.SymbolName, "NO CONTACT 3", 12);
    ClearAllSelections();
    writeClipboard(file);
    ASSERT_EQ(paste(), kCopyCells);
    expectDrawRangesAsTheFormatStoresThem();

    // A copy of those cells writes the empty range as (0, -1) again.
    ASSERT_EQ(highlightedArea().Present, 1);
    // This copies the block just pasted, which is still highlighted; hence the check on Present
    // before it.
    ASSERT_EQ(CopySelection(), kCopyCells);
    int32_t empty = 0;
    const CopyDataFile copied = clipboard();
    for (const rw::PTRRANGE& r : copied.cells->drawPointers) {
        if (!rw::isEmptyRange(r)) continue;
        ++empty;
        EXPECT_EQ((std::pair(r.First, r.Last)), (std::pair<int16_t, int16_t>(0, -1)));
    }
    // Without this count the loop would also pass if the copy held no empty range at all.
    EXPECT_GE(empty, 1);
}

TEST_F(Pasting, AHiddenGridLayerIsShownWithItsMessageAndALockedOneRefuses)
{
    copyTwoContacts();
    // Locked comes first: the paste must stop with 0 and one message. The clipboard file stays as
    // it is, so the second half can paste the same two contacts.
    SETGLBDISPLAYGRIDLAYERLOCK(1);
    EXPECT_EQ(paste(), 0);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kGridLocked)});

    messages_.shown.clear();
    SETGLBDISPLAYGRIDLAYERLOCK(0);
    // A hidden layer is no obstacle, unlike a locked one. The paste turns it on, tells the user
    // and goes ahead.
    SETGLBDISPLAYGRIDLAYER(0);
    EXPECT_EQ(paste(), kCopyCells);
    EXPECT_EQ(GETGLBDISPLAYGRIDLAYER(), 1);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kLayersShown)});
}

TEST_F(Pasting, ThreeRungsIntoATwoRungDiagramGiveTheCellsMessage)
{
    ASSERT_GT(place("NO CONTACT", 2, 1), 0);
    ASSERT_GT(place("NO CONTACT", 4, 1), 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {4, kHorizontal, 1}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    // Rungs 2 to 4 make a block three rungs high, one more than the diagram will have once it is
    // cut to two. If the copied area were lower, the refusal below would prove nothing.
    ASSERT_GE(clipboard().cells->area.RungsSpanned, 3);
    ClearAllSelections();
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    const rw::DIAGRAMSIZE before = size;
    // The size record and the cell index array are changed together, here and in the restore, so
    // that the two agree on the number of rungs when the paste looks for room.
    size.Rungs = 2;
    SETDLLDIAGRAMSIZESTRUCTURE(size);
    SIZELADINDEXARRAY(2, size.Columns);
    EXPECT_EQ(paste(), 0);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kNoCellArea)});
    // Only EXPECTs stand between the shrinking and this restore, so a mismatch above can't skip
    // it.
    SETDLLDIAGRAMSIZESTRUCTURE(before);
    SIZELADINDEXARRAY(before.Rungs, before.Columns);
}

TEST_F(Pasting, ACrossoverAboveTheEnginesMostIsCutToIt)
{
    for (int32_t rung = 2; rung <= 5; ++rung) SetCellConnectingLine(rung, kHorizontal, 2, 1, -1, -1, 1, 1, 1, 0);
    for (int32_t column = 2; column <= 4; ++column) SetCellConnectingLine(3, kHorizontal, column, 1, -1, -1, 1, 1, 1, 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 2}, {5, kHorizontal, 4}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    ClearAllSelections();
    CopyDataFile file = clipboard();
    CopyDataCells& c = *file.cells;
    ASSERT_GE(c.area.RungsSpanned, 3);
    ASSERT_GE(c.area.Plane1Cells, 2);
    // Rungs of the block count from 1. A block whose first plane is 1 starts partway through its
    // first rung, without that rung's plane 0 cells, so the crossover is put on the second rung
    // instead.
    const int32_t blockRung = c.area.FirstPlane == 1 ? 2 : 1;
    c.crossover(1, blockRung) = 9;
    writeClipboard(file);
    ASSERT_EQ(paste(), kCopyCells);
    const rw::HighlightedArea& placed = highlightedArea();
    // The 9 written to the file must lie above the engine's maximum, or nothing would be cut and
    // the next check would say nothing about the limit.
    ASSERT_LT(GETXOVERMAXSELECTIONS(), 9);
    // Block rungs are turned into diagram rungs by adding FirstRung and taking off 1: block rung 2
    // of a block placed at rung 6 is rung 7. Note the order: crossover() takes the column first,
    // GETLADXOVER the rung.
    EXPECT_EQ(GETLADXOVER(placed.FirstRung + blockRung - 1, placed.FirstColumn), GETXOVERMAXSELECTIONS());
}

TEST_F(Pasting, PastedContactsBelongToThePastedCoilOnly)
{
    ASSERT_NO_FATAL_FAILURE(coilWithContacts(3));
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 8}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    ClearAllSelections();

    ASSERT_EQ(paste(), kCopyCells);
    const rw::HighlightedArea placed = highlightedArea();
    // Offsets are taken from the copied area, not from the selection's corners. With an area that
    // starts at rung 2 and a block placed at rung 6, the coil's rung is 6 + 2 - 2 = 6; columns
    // shift in the same way.
    const int32_t rung = placed.FirstRung + 2 - clipboard().cells->area.FirstRung;
    const int32_t shift = placed.FirstColumn - clipboard().cells->area.FirstColumn;
    // Only the contacts in columns 1 and 2 were inside the selection, so the new coil lists two,
    // while the coil copied still has three.
    EXPECT_EQ(GETTOTALASSIGNMENTS(rung, kHorizontal, 8 + shift), 2);
    EXPECT_EQ(GETTOTALASSIGNMENTS(2, kHorizontal, 8), 3) << "the coil copied keeps its own";
    const int32_t pointer = GETLADINDEXASSIGNMENTPTR(rung, kHorizontal, 8 + shift);
    EXPECT_NE(pointer, GETLADINDEXASSIGNMENTPTR(2, kHorizontal, 8));
    // A coil's cell holds the positive number of its assignment list and its contacts hold the
    // same number negated: 7 on the coil means -7 on each contact. Matching the new pointer shows
    // that the pasted contacts left the old coil's list.
    for (int32_t column : {1, 2}) EXPECT_EQ(GETLADINDEXASSIGNMENTPTR(rung, kHorizontal, column + shift), -pointer);
}

// Extra lines (bits 0, 2, 4, 6 of ShortBits), line bytes and stale joint
// marks, from a fixed seed, on the cells of a rectangle.
void scatterLinesAndStaleJoints(int32_t firstRung, int32_t lastRung, int32_t lastColumn, uint32_t seed)
{
    joint_test::scatterLines(firstRung, lastRung, lastColumn, seed, 0xFF, 0x0F);
}

std::vector<joint_test::CellMarks> jointMarksOfEveryCell()
{
    return joint_test::everyCellMarks(kEmptyDiagramRungs, kEmptyDiagramColumns);
}

TEST_F(Pasting, APastedBlockGivesItsCellsAndTheirNeighboursTheJointsOfTheirLines)
{
    // Contacts and wires with extra lines and stale marks, copied; pasted
    // among empty cells that hold lines and stale marks of their own.
    for (int32_t column : {1, 3}) ASSERT_GT(place("NO CONTACT", 3, column), 0);
    for (int32_t column : {2, 4}) SetCellConnectingLine(3, kHorizontal, column, 1, -1, -1, 1, 1, 1, 0);
    SetCellConnectingLine(3, kVertical, 2, 1, -1, -1, 1, 1, 1, 0);
    // The scatter reaches one rung and one column beyond the selection, so the block's edge cells
    // also had marked neighbours when they were copied. The fixed seeds make a failure repeatable.
    scatterLinesAndStaleJoints(1, 9, 8, 7);
    // Seven by seven: its middle cells are no neighbours of its edge cells.
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {8, kHorizontal, 7}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    ClearAllSelections();
    // The block will fill rungs 20 to 26 and columns 3 to 9. Lines and stale marks are spread past
    // that on every side, so the cells around the block need new joints too.
    scatterLinesAndStaleJoints(18, 28, 11, 11);
    ASSERT_EQ(PasteFromDataFile(copyDataFilePath(), 5, 20, 3, 1, false), kCopyCells);
    ASSERT_EQ(std::pair(highlightedArea().FirstRung, highlightedArea().FirstColumn), std::pair(20, 3));
    // Taken before the loop below, which changes the marks in the engine itself. The order can't
    // be swapped.
    const std::vector<joint_test::CellMarks> pasted = jointMarksOfEveryCell();

    // What refreshing each pasted cell and its neighbours in turn gives (the
    // lines are final once the cells are placed).
    for (const CellPosition& at : HighlightedBlockCells(highlightedArea())) {
        rw::LADINDEX cell{};
        GETLADINDEX(at.rung, at.plane, at.column, cell);
        // The reset works on the local copy, so the cell must be written back before the two calls
        // that follow, which find the cell in the engine by its position.
        RESETSYMBOLLINESHORTBITSLONG(cell);
        SETLADINDEX(at.rung, at.plane, at.column, cell);
        SETSYMBOLLINESHORTBITS(at.rung, at.plane, at.column);
        SETADJOININGSYMBOLLINESHORTBITS(at.rung, at.plane, at.column);
    }
    const std::vector<joint_test::CellMarks> cellByCell = jointMarksOfEveryCell();
    for (size_t k = 0; k < pasted.size(); ++k) {
        // The marks run rung by rung, with two planes per rung and all columns per plane. With 10
        // columns, k = 23 is rung 23 / 20 + 1 = 2 and column 23 % 10 + 1 = 4. The plane isn't
        // printed.
        const auto rung = static_cast<int32_t>(k / (2 * kEmptyDiagramColumns)) + 1;
        const auto column = static_cast<int32_t>(k % kEmptyDiagramColumns) + 1;
        EXPECT_EQ(pasted[k], cellByCell[k]) << "rung " << rung << " column " << column;
    }
}

TEST_F(Pasting, ThirteenSetsAndFourPastedMakeTwoWithOneMessageAndTheTransformersAreStillTried)
{
    int32_t r = 0, c = 0;
    ASSERT_EQ(SETPOWERPOINTS(1, 0, 2, 2, nullptr, 0, 1, r, c), 0);
    std::vector<CellPosition> cells;
    int32_t positions[12] = {};
    GETPOWERPOINTCELLPOSITIONS(1, positions);
    // Each position is a rung, plane and column triple, and a rung of 0 marks an unused entry.
    // Letting one in would pull the selection's top corner down to rung 0.
    for (int k = 0; k < 4; ++k)
        if (positions[3 * k] > 0) cells.push_back({positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]});
    ASSERT_EQ(SETXFMR(4, 1, 0, 8, 1, 3, 0, 1, r, c), 0); // a single-phase transformer
    int32_t xfmrCells[9] = {};
    GETXFMRCELLPOSITIONS(1, xfmrCells);
    for (int k = 0; k < 3; ++k) cells.push_back({xfmrCells[3 * k], xfmrCells[3 * k + 1], xfmrCells[3 * k + 2]});
    int32_t top = 1000, bottom = 0, left = 1000, right = 0;
    for (const CellPosition& at : cells) {
        top = std::min(top, at.rung), bottom = std::max(bottom, at.rung);
        left = std::min(left, at.column), right = std::max(right, at.column);
    }
    // The rectangle spans the extreme cells of the set and the transformer together, so a single
    // copy takes both.
    ASSERT_EQ(block_test::selectBetween({top, kVertical, left}, {bottom, kVertical, right}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    ClearAllSelections();
    CopyDataFile file = clipboard();
    CopyDataCells& copied = *file.cells;
    // Four records and the placeholder in slot 0 make 5: one set of power points. The transformer
    // is counted in its own array, as 2 for the same reason.
    ASSERT_EQ(copied.powerPoints.size(), 5u);
    ASSERT_EQ(copied.transformers.size(), 2u);
    for (int k = 0; k < 3; ++k) {
        // Records, lines and wire styles are repeated together, since they belong to each other by
        // index. Three more rounds of entries 1 to 4 turn one set into four.
        for (size_t i = 1; i <= 4; ++i) copied.powerPoints.push_back(copied.powerPoints[i]);
        for (size_t i = 1; i <= 4; ++i) copied.powerPointLines.push_back(copied.powerPointLines[i]);
        for (size_t i = 1; i <= 4; ++i) copied.powerPointWireStyles.push_back(copied.powerPointWireStyles[i]);
    }
    writeClipboard(file);
    // Thirteen sets and transformers before the paste.
    for (int32_t k = 0; k < 11; ++k) ASSERT_EQ(SETPOWERPOINTS(1, 0, 10, 1, nullptr, 0, 1, r, c), 0) << k;
    const int32_t setsBefore = GETUBPOWERPOINT() / 4;

    ASSERT_EQ(paste(), kCopyCells);
    // Thirteen are there already: the first set, the transformer with its own set, and eleven
    // more. Fifteen is the most, so two of the four pasted sets fit.
    EXPECT_EQ(GETUBPOWERPOINT() / 4, setsBefore + 2);
    // Two sets are left over but give one message between them. The transformer message after it
    // shows that the paste went on to the transformers instead of stopping at the first limit.
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{std::string(pastemessage::kPowerPointSets),
                                                       std::string(pastemessage::kTransformers)}));
}

TEST_F(Pasting, ATextBoxFontIsAddedByNameAndPastedGroupsGetFreshNumbers)
{
    SIZEFONTTABLEARRAY(3);
    SETFONTNAME(1, "Arial");
    SETFONTNAME(2, "Courier New");
    SETFONTNAME(3, "Times New Roman");
    rectangles(3, 3, 5);
    rw::DRAWINGOBJECT box{};
    // The third rectangle is read back and changed into a text box, so it keeps its place and its
    // selected state. Group 0 takes it out of group 5, which leaves two grouped rectangles.
    ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 3, box);
    box.ObjectType = 10;
    box.GroupNumber = 0;
    box.Param1 = 3;
    box.Param2 = 10;
    box.Param4 = EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "LABEL", 0);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 3, box);
    ASSERT_EQ(CopySelection(), kCopyObjects);
    ClearAllSelections();

    // With the table cut to one font, the copied index 3 points at nothing. The paste has to go by
    // name: it adds Times New Roman as entry 2 and changes the box's Param1 from 3 to 2.
    SIZEFONTTABLEARRAY(1);
    SETFONTNAME(1, "Arial");
    ASSERT_EQ(paste(), kCopyObjects);
    ASSERT_EQ(GETUBDRAWINGOBJECTS(0), 6);
    rw::DRAWINGOBJECT pasted[3]{};
    for (int32_t i = 0; i < 3; ++i) ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, 4 + i, pasted[i]);
    EXPECT_EQ(pasted[2].ObjectType, 10);
    ASSERT_EQ(GETUBFONTTABLE(), 2);
    EXPECT_EQ(pasted[2].Param1, 2);
    // The engine writes into a buffer of fixed width, so it is filled with blanks first and
    // trimmed afterwards. Fifteen characters just hold the longest name here.
    char name[16] = "               ";
    GETFONTNAME(2, name);
    EXPECT_EQ(rw::le::trim(name), "Times New Roman");
    std::string text(static_cast<size_t>(GETDRAWINGTEXTLENGTH(0, pasted[2].Param4)), ' ');
    ACCESSDRAWINGTEXT(0, 0, pasted[2].Param4, text.data());
    EXPECT_EQ(text, "LABEL");
    // Both rectangles must share one group number, so the group survives, but it can't be 5, or
    // they would join the group they were copied from.
    EXPECT_EQ(pasted[0].GroupNumber, pasted[1].GroupNumber);
    EXPECT_GT(pasted[0].GroupNumber, 0);
    EXPECT_NE(pasted[0].GroupNumber, 5);
}

TEST_F(Pasting, TheObjectPastTheTenThousandthGivesItsMessageOnce)
{
    rectangles(9999, 3);
    ASSERT_EQ(CopySelection(), kCopyObjects);
    ClearAllSelections();
    ASSERT_EQ(paste(), kCopyObjects);
    // One of the three copies fits after the 9999 objects. The other two are dropped with a single
    // message, and the paste still reports success for the one placed.
    EXPECT_EQ(GETUBDRAWINGOBJECTS(0), 10000);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kObjectLimit)});
}

TEST_F(Pasting, AFileOfAnotherTypeOrANewerVersionIsRefused)
{
    copyTwoContacts();
    std::vector<uint8_t> bytes = clipboardBytes();
    ASSERT_GE(bytes.size(), 79u) << "the copy wrote its file";
    // The version is a four-byte float at offset 75, which is why the file must have at least 79
    // bytes. The rest stays a valid copy, so the refusal can only come from the version.
    rw::le::storeF32(bytes.data() + 75, 2.0f);
    std::ofstream(copyDataFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(paste(), -1);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kNewerVersion)});
    // A refused clipboard file also empties the paste state. A refused template doesn't, as the
    // template tests show.
    EXPECT_EQ(clipboardState().PasteContentKind, 0);
    EXPECT_EQ(codeAt(3, kHorizontal, 2), 0);
}

// The paste-status check reads the header's kind; while the clipboard holds
// nothing it waits for another instance's copy, without a ticking timer.
TEST_F(Pasting, ThePasteStatusFollowsTheClipboardFileWrittenByAnotherInstance)
{
    std::filesystem::remove(copyDataFilePath());
    StartPasteStatusCheck();
    EXPECT_EQ(clipboardState().PasteContentKind, 0);
    ASSERT_TRUE(PasteStatusCheckActive());

    // The smallest file that counts as copied objects: a proper header, a count of 1, and one
    // entry each in the object and reference arrays.
    CopyDataFile other;
    other.header = globalValues().fileHeader(rw::FileHeaderType::DiagramCopyData);
    other.objectCount = 1;
    other.objects.emplace();
    other.objects->objects.push_back(rw::DRAWINGOBJECT{});
    other.objects->references.push_back({});
    writeClipboard(other);
    // The check reacts while events are being processed, so the test has to let the event loop run
    // instead of reading the state at once.
    EXPECT_TRUE(event_pump::waitUntil([] { return clipboardState().PasteContentKind == kCopyObjects; },
                                      event_pump::kGenerousMs));
    EXPECT_FALSE(PasteStatusCheckActive()) << "one good read ends the check";

    // The state is cleared by hand after the check has ended, so only the direct call below can
    // set it again.
    clipboardState().PasteContentKind = 0;
    UpdatePasteStatus(true);
    EXPECT_EQ(clipboardState().PasteContentKind, kCopyObjects);
}

// --- templates ----------------------------------------------------------------------
class Templates : public Pasting {
protected:
    void SetUp() override
    {
        Pasting::SetUp();
        // The template location is part of the program's shared settings and changes when a
        // template is saved. It is kept here and put back in TearDown.
        savedSlot_ = programSettings().fileLocations[kTemplateFiles];
    }
    void TearDown() override
    {
        programSettings().fileLocations[kTemplateFiles] = savedSlot_;
        Pasting::TearDown();
    }
    std::string templatePath(const char* name) const { return (temporary_.temp() / name).string(); }
    void answerBrowser(const std::string& name) const
    {
        const std::string where = temporary_.temp().string();
        // Folder and name are captured by value, since the handler is called long after this
        // function has returned.
        SetFileBrowserHandler([where, name](const FileBrowserRequest&) {
            return FileBrowserAnswer{false, where, name};
        });
    }
    FileLocation savedSlot_;
};

TEST_F(Templates, NothingSelectedWritesHeaderAndPrologueAndInsertingItHasNothingToPaste)
{
    answerBrowser("EMPTY.TPL");
    SaveSelectionAsTemplate();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(kNothingInTemplateMessage)});
    const std::vector<uint8_t> bytes = fileBytes(templatePath("EMPTY.TPL"));
    // With nothing selected the file ends right after the prologue, with no cells or objects
    // behind it. Inserting it is therefore no format error and only reports that there is nothing
    // to paste.
    ASSERT_EQ(bytes.size(), rw::FileHeader::kSize + static_cast<size_t>(kCopyDataPrologueSize));
    EXPECT_EQ(rw::le::loadI16(bytes.data() + 73), 7);
    EXPECT_EQ(programSettings().fileLocations[kTemplateFiles].name, "EMPTY.TPL");

    messages_.shown.clear();
    InsertTemplateCommand();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kNothing)});
}

TEST_F(Templates, ASavedTemplateIsInsertedAtTheNextFreePlaceAsOftenAsWanted)
{
    ASSERT_GT(place("NO CONTACT", 2, 1), 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 1}), 0);
    answerBrowser("ONE.TPL");
    SaveSelectionAsTemplate();
    EXPECT_TRUE(messages_.shown.empty());
    ClearAllSelections();
    int32_t result = 0;
    InsertDiagramTemplate(result, temporary_.temp().string(), "ONE.TPL", 0, 0, 1);
    EXPECT_EQ(result, kCopyCells);
    const rw::HighlightedArea first = highlightedArea();
    // The selection left by the first insertion isn't cleared, which shows that a template can be
    // inserted repeatedly without any step in between.
    InsertDiagramTemplate(result, temporary_.temp().string(), "ONE.TPL", 0, 0, 1);
    EXPECT_EQ(result, kCopyCells);
    EXPECT_NE(std::pair(first.FirstRung, first.FirstColumn),
              std::pair(highlightedArea().FirstRung, highlightedArea().FirstColumn));
    EXPECT_EQ(LastUndoKind(), kUndoInsertTemplate);
}

TEST_F(Templates, CopyDataRenamedAsATemplateIsNotValidAndTheFailedInsertionCanBeUndone)
{
    copyTwoContacts();
    // The content is a valid copy file and only the name says template, so the refusal must come
    // from the file's header and not from its extension.
    std::filesystem::copy_file(copyDataFilePath(), templatePath("COPY.TPL"));
    answerBrowser("COPY.TPL");
    // A recognisable location is stored first, so the check below can tell that a failed insertion
    // doesn't replace the remembered template.
    programSettings().fileLocations[kTemplateFiles] = {"KEPT.TPL", "/kept", ""};
    InsertTemplateCommand();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(pastemessage::kNotValid)});
    EXPECT_EQ(clipboardState().PasteContentKind, kCopyCells) << "a broken template leaves the clipboard alone";
    EXPECT_EQ(programSettings().fileLocations[kTemplateFiles].name, "KEPT.TPL");
    EXPECT_TRUE(CurrentUndoHistory().canUndo);
    EXPECT_EQ(makeUndoCaptions().undoCaption(LastUndoKind()), "&Undo Insert Template");
}

TEST_F(Templates, ANewDiagramsTemplateIsPastedForcedWithNothingLeftSelected)
{
    ASSERT_GT(place("NO CONTACT", 2, 1), 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 1}), 0);
    answerBrowser("ONE.TPL");
    SaveSelectionAsTemplate();
    ClearAllSelections();
    clipboardState().PasteContentKind = 0; // nothing on the clipboard: a template paste is forced
    EXPECT_EQ(PasteNewDiagramTemplate(templatePath("ONE.TPL")), kCopyCells);
    EXPECT_EQ(highlightedArea().Present, 0) << "the new diagram starts without a selection";
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    // Every horizontal cell is searched because the test doesn't fix where the template lands. The
    // contact at (2, 1) matches itself, so one pasted contact gives 2.
    int32_t contacts = 0;
    for (int32_t rung = 1; rung <= size.Rungs; ++rung)
        for (int32_t column = 1; column <= size.Columns; ++column)
            contacts += codeAt(rung, kHorizontal, column) == codeAt(2, kHorizontal, 1) ? 1 : 0;
    EXPECT_EQ(contacts, 2) << "the template's contact and the first";
    EXPECT_EQ(PasteNewDiagramTemplate(templatePath("MISSING.TPL")), -1);
}

} // namespace
} // namespace relaywright
