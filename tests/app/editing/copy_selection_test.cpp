// Copying on the engine with the shipped library (no main window): the bytes
// of the clipboard file for objects alone, an empty block, power points,
// symbols used many times, assignments and common points half in the block,
// a block that goes round a paste unchanged, and every kind of drawing
// object a loaded diagram holds, read back and pasted.

#include "app/editing/cell_selection.h"
#include "app/editing/connecting_lines.h"
#include "app/editing/copy_selection.h"
#include "app/editing/diagram_data.h"
#include "app/editing/highlighted_area.h"
#include "app/editing/in_place_text.h"
#include "app/editing/paste_selection.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/app/editing/copy_paste_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {


// Two 16-bit values side by side in the prologue. The tests load them from the raw bytes, so the
// layout is checked without relying on the reader.
constexpr size_t kCellsFlagOffset = 233;
constexpr size_t kObjectCountOffset = 235;

// Adds nothing to its base, whose setup empties the clipboard state and moves the clipboard file
// into the test's own folder before each test.
class Copying : public copy_test::CopyPasteDiagram {};

TEST_F(Copying, ObjectsAloneGiveCellsFlagZeroKindOneAndRelativeGridReferences)
{
    rw::DRAWINGOBJECT o{};
    o.ObjectType = 3;
    // Status 1 marks the object as selected, which is what CopySelection looks for.
    o.Status = 1;
    o.X1 = 300, o.Y1 = 400, o.X2 = 380, o.Y2 = 450;
    SIZEDRAWINGOBJECTARRAY(0, 1);
    ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, 1, o);
    // Works from the objects already in the engine, so it has to follow the call that stores this
    // one.
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);
    rw::DrawingObjectGridReference before{};
    GETDRAWINGOBJECTGRIDREFERENCESTRUCTURE(1, before);
    // With the object on rung 1 or above, a stored absolute rung could hardly be told from a
    // relative one, so the test insists on a start further down.
    ASSERT_GT(before.Rung[0], 1);

    EXPECT_EQ(CopySelection(), kCopyObjects);
    EXPECT_EQ(clipboardState().PasteContentKind, kCopyObjects);
    const std::vector<uint8_t> bytes = clipboardBytes();
    // Guards the raw loads below, the last of which reads bytes 235 and 236.
    ASSERT_GT(bytes.size(), 300u);
    EXPECT_EQ(rw::le::loadI32(bytes.data() + kCopyDataContentKindOffset), kCopyObjects);
    EXPECT_EQ(rw::le::loadI16(bytes.data() + kCellsFlagOffset), 0);
    EXPECT_EQ(rw::le::loadI16(bytes.data() + kObjectCountOffset), 1);
    const CopyDataFile file = clipboard();
    EXPECT_FALSE(file.cells.has_value());
    ASSERT_TRUE(file.objects.has_value());
    ASSERT_EQ(file.objects->references.size(), 2u);
    const rw::DrawingObjectGridReference& stored = file.objects->references[1];
    // Either corner may be the upper or left one, so the smaller value is compared. Corners on
    // rungs 5 and 7, say, would be stored as 0 and 2.
    EXPECT_EQ(std::min(stored.Rung[0], stored.Rung[1]), 0);
    EXPECT_EQ(std::min(stored.Column[0], stored.Column[1]), 0);
    EXPECT_EQ(stored.Rung[1] - stored.Rung[0], before.Rung[1] - before.Rung[0]);
}

TEST_F(Copying, NothingSelectedCopiesNothingAndKeepsTheFile)
{
    // The stream is a temporary and closes at the end of this statement, so the seven bytes are on
    // disk before the copy runs.
    std::ofstream(copyDataFilePath()) << "earlier";
    clipboardState().PasteContentKind = kCopyCells;
    EXPECT_EQ(CopySelection(), 0);
    // The kind set above must survive along with the file, so that the earlier copy can still be
    // pasted.
    EXPECT_EQ(clipboardState().PasteContentKind, kCopyCells);
    EXPECT_EQ(clipboardBytes(), std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
}

TEST_F(Copying, AnEmptyBlockWritesEachListAsUpperBoundZeroWithOneEmptyRecord)
{
    // Both cells get connecting lines and no symbol, so there is something to select but no entry
    // for any of the lists.
    SetCellConnectingLine(2, kHorizontal, 2, 1, -1, -1, 1, 1, 1, 0);
    SetCellConnectingLine(2, kHorizontal, 3, 1, -1, -1, 1, 1, 1, 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 2}, {2, kHorizontal, 3}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    const CopyDataFile file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    ASSERT_TRUE(file.cells.has_value());
    const CopyDataCells& c = *file.cells;
    // A size of 1 is the empty record at index 0 alone; a real entry would make it 2.
    EXPECT_EQ(c.symbols.size(), 1u);
    EXPECT_EQ(c.drawPointers.size(), 1u);
    EXPECT_EQ(c.primitives.size(), 1u);
    EXPECT_EQ(c.texts, std::vector<std::string>{""});
    EXPECT_EQ(c.assignments.members.size(), 1u);
    EXPECT_EQ(c.assignments.sets.size(), 1u);
    EXPECT_EQ(c.commonPoints.sets.size(), 1u);
    EXPECT_EQ(c.powerPoints.size(), 1u);
    EXPECT_EQ(c.transformers.size(), 1u);
    // The symbol list starts right after the cells: an upper bound of 0 and 200 zero bytes.
    const std::vector<uint8_t> bytes = clipboardBytes();
    // One extra column and one extra rung for index 0, two planes, 61 bytes a cell. A block of two
    // columns and one rung takes 3 * 2 * 2 * 61 = 732 bytes.
    const size_t cells = static_cast<size_t>(c.area.ColumnsSpanned + 1) * 2 * (c.area.RungsSpanned + 1) * 61;
    // Another 152 bytes lie between the prologue and the first cell.
    const size_t symbols = rw::FileHeader::kSize + kCopyDataPrologueSize + 152 + cells;
    // Makes sure the 2 bytes of upper bound and the 200 of the empty record are there before they
    // are read.
    ASSERT_GT(bytes.size(), symbols + 202);
    EXPECT_EQ(rw::le::loadI16(bytes.data() + symbols), 0);
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<long>(symbols) + 2, bytes.begin() + static_cast<long>(symbols) + 202,
                            [](uint8_t b) { return b == 0; }));
}

TEST_F(Copying, PowerPointCellsAreZeroRecordsAndTheSetTravelsInItsList)
{
    int32_t firstRung = 0, firstColumn = 0;
    ASSERT_EQ(SETPOWERPOINTS(3, 0, 3, 3, nullptr, 0, 1, firstRung, firstColumn), 0);
    int32_t positions[12] = {};
    // Filled as up to four triples of rung, plane and column. A triple with rung 0 holds no point
    // and is passed over below.
    GETPOWERPOINTCELLPOSITIONS(1, positions);
    std::vector<CellPosition> points;
    for (int k = 0; k < 4; ++k)
        if (positions[3 * k] > 0) points.push_back({positions[3 * k], positions[3 * k + 1], positions[3 * k + 2]});
    // With a single point, selecting it would select the whole set, and the partial case could not
    // arise.
    ASSERT_GE(points.size(), 2u);

    // Part of the set: the message, nothing written, and the clipboard's kind kept.
    std::ofstream(copyDataFilePath()) << "earlier";
    clipboardState().PasteContentKind = kCopyObjects;
    ASSERT_EQ(block_test::selectBetween(points[0], points[0]), 0);
    // The refused copy returns the kind the clipboard already had, unlike a copy with nothing
    // selected, which returns 0.
    EXPECT_EQ(CopySelection(), kCopyObjects);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kPartialPowerPointSetMessage);
    // Seven bytes is the length of "earlier", so the file was not touched.
    EXPECT_EQ(clipboardBytes().size(), 7u);

    // Drops the single cell chosen for the refused copy, so the next selection stands on its own.
    ClearAllSelections();
    ASSERT_EQ(block_test::selectBetween(points.front(), points.back()), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    const CopyDataFile file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    for (const rw::LADINDEX& cell : file.cells->cells) EXPECT_EQ(cell.SymbolCode, 0);
    // The empty record plus the four records of one set; the list has four even when the set uses
    // fewer points.
    ASSERT_EQ(file.cells->powerPoints.size(), 5u);
    EXPECT_EQ(file.cells->powerPoints[1].PowerType, 3);
    // Stored as an offset from the first rung of the block, so a point on that rung gets 0.
    EXPECT_EQ(file.cells->powerPoints[1].Rung, positions[0] - file.cells->area.FirstRung);
}

TEST_F(Copying, ASymbolInTenCellsIsStoredOnce)
{
    for (int32_t column = 1; column <= 10; ++column) ASSERT_GT(place("NO CONTACT", 2, column), 0);
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 10}), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    const CopyDataFile file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    // The empty record and one symbol, although ten cells use it.
    ASSERT_EQ(file.cells->symbols.size(), 2u);
    const int32_t frames = GETCLASSMAXFRAMES(file.cells->symbols[1].Class);
    // Two pointers for each frame of the class, plus the empty one at index 0; a class of two
    // frames gives 5.
    EXPECT_EQ(file.cells->drawPointers.size(), static_cast<size_t>(2 * frames + 1));
    int32_t naming = 0;
    // Checks that the cells share the one record: all ten must carry code 1.
    for (const rw::LADINDEX& cell : file.cells->cells) naming += cell.SymbolCode == 1 ? 1 : 0;
    EXPECT_EQ(naming, 10);
}

TEST_F(Copying, ACoilWithTwoOfItsFourContactsGivesOneSetOfTwo)
{
    // An ASSERT inside the helper only leaves the helper, so without this wrapper the test would
    // go on with a half-built diagram.
    ASSERT_NO_FATAL_FAILURE(coilWithContacts(4));
    // The block covers rung 2 only: the coil and contacts 1 and 2 are in it, contacts 3 and 4 on
    // rung 5 are not.
    ASSERT_EQ(block_test::selectBetween({2, kHorizontal, 1}, {2, kHorizontal, 8}), 0);

    ASSERT_EQ(CopySelection(), kCopyCells);
    const CopyDataFile file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    const CopyDataCells& c = *file.cells;
    ASSERT_EQ(c.assignments.sets.size(), 2u);
    // First and Last are both part of the range, hence the + 1.
    EXPECT_EQ(c.assignments.sets[1].Last - c.assignments.sets[1].First + 1, 2);
    // Diagram positions become block positions counted from 1, so the first rung of the block is
    // 1.
    const int32_t blockRung = 2 - c.area.FirstRung + 1;
    // The coil holds the set number and its contact the same number negated, numbered afresh for
    // the file.
    EXPECT_EQ(c.cell(8 - c.area.FirstColumn + 1, kHorizontal, blockRung).AssignmentLink, 1);
    EXPECT_EQ(c.cell(1 - c.area.FirstColumn + 1, kHorizontal, blockRung).AssignmentLink, -1);
    EXPECT_EQ(c.assignments.members[1].ChildColumn, 1 - c.area.FirstColumn + 1);
}

TEST_F(Copying, ALoneCommonPointIsStoredWithoutReferenceAndAPairAsOneSet)
{
    // Takes the index just past the last symbol, so the array must grow before the structure can
    // be stored.
    const int32_t symbol = GETUBLADSYMBOL() + 1;
    SIZELADSYMBOLARRAY(symbol, 1);
    rw::LADSYMBOL common{};
    std::fill(std::begin(common.LibraryName), std::end(common.LibraryName), ' ');
    std::fill(std::begin(common.SymbolName), std::end(common.SymbolName), ' ');
    std::copy_n("COMMON", 6, common.SymbolName);
    common.Class = 6;
    SETLADSYMBOLSTRUCTURE(symbol, common);
    // One set of three: two members on rung 2 and one apart on rung 6, so that a block can hold
    // either one member or two.
    const CellPosition members[] = {{2, kHorizontal, 2}, {2, kHorizontal, 4}, {6, kHorizontal, 2}};
    SIZECOMMONPOINTARRAY(3, 0);
    SIZECOMMONPOINTPTRARRAY(1, 0);
    for (int32_t k = 0; k < 3; ++k) {
        const CellPosition& m = members[k];
        SETLADINDEXSYMBOLPTR(m.rung, m.plane, m.column, symbol);
        SETLADINDEXASSIGNMENTPTR(m.rung, m.plane, m.column, 1);
        SETCOMMONPOINTSTRUCTURE(k + 1, rw::COMMONPOINT{m.rung, m.plane, m.column});
    }
    // The set covers members 1 to 3, stored above at k + 1 because the engine counts them from 1.
    SETCOMMONPOINTPTRSTART(1, 1);
    SETCOMMONPOINTPTREND(1, 3);

    ASSERT_EQ(block_test::selectBetween(members[2], members[2]), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    CopyDataFile file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    // Only the empty set is left: a common point whose partners are all outside the block has
    // nothing to join, so its link is cleared to 0 as well.
    EXPECT_EQ(file.cells->commonPoints.sets.size(), 1u);
    for (const rw::LADINDEX& cell : file.cells->cells) EXPECT_EQ(cell.AssignmentLink, 0);

    ClearAllSelections();
    ASSERT_EQ(block_test::selectBetween(members[0], members[1]), 0);
    ASSERT_EQ(CopySelection(), kCopyCells);
    file = clipboard();
    ASSERT_TRUE(file.cells.has_value());
    ASSERT_EQ(file.cells->commonPoints.sets.size(), 2u);
    // Last minus First is 1 for two members; the third, on rung 6, was left out of the set.
    EXPECT_EQ(file.cells->commonPoints.sets[1].Last - file.cells->commonPoints.sets[1].First, 1);
}

TEST_F(Copying, ABlockFromRungOneColumnOnePastedIntoAnEmptyDiagramCopiesToTheSameBytes)
{
    ASSERT_GT(place("CR COIL", 1, 6), 0);
    ASSERT_GT(place("NO CONTACT", 1, 1), 0);
    ASSERT_GT(place("NO CONTACT", 2, 2), 0);
    SetCellConnectingLine(1, kHorizontal, 2, 1, -1, -1, 1, 1, 1, 0);
    CommitCellText(1, kHorizontal, 1, kDescriptionTextKind, "START");
    CommitCellText(1, kHorizontal, 6, 3, "CR1");
    rw::LADASSIGNMENT child{};
    child.ChildRung = 1, child.ChildPlane = kHorizontal, child.ChildColumn = 1;
    child.ChildClass = GETLADSYMBOLCLASS(GETLADINDEXSYMBOLPTR(1, kHorizontal, 1));
    ASSERT_GT(CREATEFIRSTASSIGNMENT(1, kHorizontal, 6, child), 0);
    ASSERT_EQ(block_test::selectBetween({1, kHorizontal, 1}, {2, kHorizontal, 6}), 0);
    // The file records where the block starts, so the bytes can only match if the block begins at
    // rung 1, column 1 both before and after the paste.
    ASSERT_EQ(highlightedArea().FirstRung, 1);
    ASSERT_EQ(highlightedArea().FirstColumn, 1);
    ASSERT_EQ(CopySelection(), kCopyCells);
    const std::vector<uint8_t> first = clipboardBytes();

    ClearAllSelections();
    // The selection is already cleared, so the cells to erase are taken from the area stored in
    // the clipboard file.
    for (const CellPosition& at : HighlightedBlockCells(clipboard().cells->area)) EraseCell(at.rung, at.plane, at.column);
    // Empties the assignment lists too, so the pasted set does not join sets left over from the
    // first diagram.
    SIZELADASSIGNMENTARRAY(0, 0);
    SIZELADASSIGNMENTPTRSARRAY(0, 0);
    ASSERT_EQ(PasteFromDataFile(copyDataFilePath(), 5, 1, 1, 1, false), kCopyCells);
    EXPECT_EQ(highlightedArea().FirstRung, 1);
    EXPECT_EQ(highlightedArea().FirstColumn, 1);
    // No new selection is made: the paste leaves its block highlighted, and this copy takes that.
    ASSERT_EQ(CopySelection(), kCopyCells);
    EXPECT_EQ(clipboardBytes(), first);
}

// Every kind of drawing object, as a diagram file brings it in (the loader
// keeps a text box without a font of its own, and one naming a text the
// pool lacks; it keeps kinds this program does not draw), selected and
// copied: the reader takes what the writer wrote, and a paste brings each.
TEST_F(Copying, EveryKindOfObjectALoadedDiagramHoldsIsReadBackAndPasted)
{
    SIZEDRAWINGTEXTARRAY(0, 1, 0);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(0, "NOTE", 1);
    // The font's number in the engine's table, kept because the pasted boxes are expected to carry
    // the same one.
    const int32_t courier = ADDFONTNAMETOFONTTABLE("Courier New");
    std::vector<rw::DRAWINGOBJECT> objects;
    for (int32_t type = 1; type <= 22; ++type) {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = type; // 12 and 22 name no kind this program draws
        o.X1 = 20 + 30 * type, o.Y1 = 40, o.X2 = o.X1 + 20, o.Y2 = 70;
        o.LineWidth = 1;
        objects.push_back(o);
    }
    // The combinations a text box can have: no font, both font and text, neither, and text 7,
    // which the pool of one text lacks.
    const struct {
        int32_t font, text;
    } boxes[] = {{0, 1}, {courier, 1}, {0, 0}, {courier, 7}};
    for (const auto& b : boxes) {
        // Index 9 holds type 10, the text box, since the types start at 1.
        rw::DRAWINGOBJECT box = objects[9];
        box.Param1 = b.font, box.Param4 = b.text, box.Param2 = 10;
        // There are 22 objects before the first box, so it moves down by 60 * 1, the next by 60 *
        // 2 and so on. Tops at 100, 160, 220 and 280 with a height of 20 keep the boxes apart.
        box.Y1 += 60 * static_cast<int32_t>(objects.size() - 21), box.Y2 = box.Y1 + 20;
        objects.push_back(box);
    }
    SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i)
        ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i + 1), objects[i]);
    SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(2);

    const std::string path = (temporary_.temp() / "objects.lad").string();
    int32_t reserved = 0, error = 0;
    std::string errorText(255, ' ');
    // Saving and loading again puts the objects in the state the loader leaves them in, which can
    // differ from the records stored directly.
    SAVEDIAGRAM(path.c_str(), "", "", "", "", "", reserved, error, errorText.data());
    ASSERT_EQ(error, 0);
    DiagramDataRead read;
    ASSERT_GT(ReadDiagramData(path, read), 0.0f);
    const int32_t loaded = GETUBDRAWINGOBJECTS(0);
    ASSERT_EQ(loaded, static_cast<int32_t>(objects.size())) << "the loader keeps every object";
    // Selects each object in the freshly loaded diagram, since the copy takes only selected ones.
    for (int32_t n = 1; n <= loaded; ++n) ACCESSDRAWINGOBJECTSTATUS(1, 0, n, 1);

    ASSERT_EQ(CopySelection(), kCopyObjects);
    const CopyDataFile file = clipboard();
    ASSERT_TRUE(file.objects.has_value());
    ASSERT_EQ(file.objects->objects.size(), objects.size() + 1);
    for (size_t i = 0; i < objects.size(); ++i) {
        const rw::DRAWINGOBJECT& copied = file.objects->objects[i + 1];
        EXPECT_EQ(copied.ObjectType, objects[i].ObjectType) << i;
        if (copied.ObjectType == 10) {
            // Box text 7 must have been brought within the stored list, because the reader refuses
            // a whole file over one text index out of range.
            EXPECT_LT(copied.Param4, static_cast<int32_t>(file.objects->texts.size())) << i;
        }
    }

    ClearAllSelections();
    ASSERT_EQ(PasteFromDataFile(copyDataFilePath(), 5, 1, 1, 1, false), kCopyObjects);
    std::vector<int32_t> kinds;
    std::vector<std::pair<std::string, int32_t>> pastedBoxes; // text and font of each pasted text box
    // Pasted objects are added after those already there, so everything above the loaded count
    // came from the paste.
    for (int32_t n = loaded + 1; n <= GETUBDRAWINGOBJECTS(0); ++n) {
        rw::DRAWINGOBJECT o{};
        ACCESSDRAWINGOBJECTSTRUCTURE(0, 0, n, o);
        if (o.Status == 4) continue; // the container the paste frames its objects with
        kinds.push_back(o.ObjectType);
        if (o.ObjectType != 10) continue;
        const std::string text = copy_test::drawingText(o.Param4);
        pastedBoxes.emplace_back(text, o.Param1);
    }
    std::vector<int32_t> expectedKinds;
    for (const rw::DRAWINGOBJECT& o : objects) expectedKinds.push_back(o.ObjectType);
    // Compares order as well as presence, including types 12 and 22, which are carried along
    // although they are not drawn.
    EXPECT_EQ(kinds, expectedKinds);
    // The box that named text 7 comes last: its text arrives empty but its font is kept.
    const std::vector<std::pair<std::string, int32_t>> expectedBoxes{
        {"", 0}, {"NOTE", 0}, {"NOTE", courier}, {"", 0}, {"", courier}};
    EXPECT_EQ(pastedBoxes, expectedBoxes) << "the lone text box of the kinds, then the four";
}

} // namespace
} // namespace relaywright
