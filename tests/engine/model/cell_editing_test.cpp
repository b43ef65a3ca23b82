/*
 * Checks what happens to cells, and to the texts they point to, when cells are erased, texts are
 * deleted, texts are searched and cells are described. Cells hold indexes into shared 1-based text
 * arrays, so removing one text means renumbering the cells that point above it. A part that spans
 * several cells, marked here by symbol code -4, uses the same fields for other data and must be
 * left out of that. The text arrays, drawing arrays, search hits and service table are shared
 * engine state, which the fixture puts back after each test.
 */
#include "engine/model/cell_editing.h"

#include "engine/model/configuration.h"
#include "engine/model/drawing_layer.h"
#include "engine/model/model_services.h"
#include "engine/model/texts_and_fonts.h"
#include "engine/rw16.h"
#include "tests/engine/model/small_diagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rw16;
using small_diagram::SmallDiagram;

namespace {

// Field number of the description for DELETESYMBOLTEXTINARRAY. ID boxes 1 to 4 follow it as fields
// 3 to 6, so ID box 3 is field 5.
constexpr int32_t kDescription = 2;

// Fills slots 1 to the number of values. Slot 0 exists but gets no text, because index 0 in a cell
// means that it has no text.
void setTexts(TextArray& texts, const std::vector<std::string>& values)
{
    texts.dim(0, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) *texts.at(static_cast<int32_t>(i) + 1) = values[i];
}

// The four ID-box indexes of a cell, types 1..4.
std::vector<int32_t> idBoxes(int32_t r, int32_t p, int32_t c)
{
    std::vector<int32_t> out;
    for (int32_t type = 1; type <= 4; ++type) out.push_back(GETLADINDEXIDBOXPTR(type, r, p, c));
    return out;
}

void setIdBoxes(int32_t r, int32_t p, int32_t c, const std::vector<int32_t>& values)
{
    for (int32_t type = 1; type <= 4; ++type) SETLADINDEXIDBOXPTR(type, r, p, c, values[static_cast<size_t>(type - 1)]);
}

class CellEditing : public SmallDiagram {
protected:
    // The service table must be restored because a test replaces entries with its own lambdas,
    // which would otherwise answer for later tests. The copy is taken while the fixture is
    // constructed, before a test body can change it.
    void TearDown() override
    {
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SIZEDRAWINGOBJECTARRAY(kDiagramObjectSet, 0);
        SIZEDRAWINGTEXTARRAY(kDiagramObjectSet, 0, 0);
        ACCESSSEARCH(0, nullptr, 0, hit_);
        modelServices() = savedServices_;
        SmallDiagram::TearDown();
    }
    rw::SEARCHHIT hit_{};
    // The services the engine installed at load, put back after the fakes.
    const ModelServices savedServices_ = modelServices();
};

} // namespace

TEST_F(CellEditing, EraseKeepsOnlyTheSavedLineCodes)
{
    rw::LADINDEX cell{};
    cell.SymbolCode = 14;
    cell.LTLine = 0x21;
    cell.RBLine = 0x35;
    cell.DescriptionText = 3;
    SETLADINDEX(2, 1, 2, cell);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    ERASECELLSTRUCTURE(2, 1, 2);
    // The high half of each line byte moves down to the low half, so 0x21 becomes 0x02 and 0x35
    // becomes 0x03. The symbol, the description and the rest of the record become zero.
    PackedCell expected{};
    expected[rw::LadIndexOffset::LTLine] = 0x02;
    expected[rw::LadIndexOffset::RBLine] = 0x03;
    EXPECT_EQ(*ladderCell(2, 1, 2), expected);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
}

TEST_F(CellEditing, DeletingADescriptionLowersTheIndexesAboveIt)
{
    setTexts(descriptionTexts(), {"a", "b", "c", "d"});
    // Text 3 is about to go: the cell that held it gets 0, index 4 drops to 3, and index 2 lies
    // below the gap and stays. Text "d" slides from slot 4 to slot 3, so the lowered index still
    // reaches the same text.
    SETLADINDEXDESCRIPTIONPTR(1, 0, 1, 3);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 1, 4);
    SETLADINDEXDESCRIPTIONPTR(2, 0, 2, 2);
    SETLADINDEXSYMBOLPTR(3, 0, 3, -4); // a multi-cell part keeps its fields
    SETLADINDEXDESCRIPTIONPTR(3, 0, 3, 4);
    DELETESYMBOLTEXTINARRAY(1, 0, 1, kDescription);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(1, 0, 1), 0);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(1, 1, 1), 3);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(2, 0, 2), 2);
    EXPECT_EQ(GETLADINDEXDESCRIPTIONPTR(3, 0, 3), 4);
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 3);
    EXPECT_EQ(textAt(descriptionTexts(), 3), "d");
}

TEST_F(CellEditing, DeletingAnIdBoxTextRenumbersAllFourIdBoxesButNotFlowReferences)
{
    setTexts(idBoxTexts(), {"t1", "t2", "t3", "t4", "t5"});
    setIdBoxes(1, 0, 1, {1, 2, 3, 5});
    setIdBoxes(2, 1, 2, {4, 5, 2, -1});
    SETLADINDEXSYMBOLPTR(4, 0, 4, -4);
    setIdBoxes(4, 0, 4, {5, 1, 4, 3}); // flow reference of a picture item
    DELETESYMBOLTEXTINARRAY(1, 0, 1, 5); // ID box 3 of the cell: text 3
    // With text 3 gone, 5 becomes 4 and 4 becomes 3 in whichever box they stand, while 2 and -1
    // are not above the gap and stay.
    EXPECT_EQ(idBoxes(1, 0, 1), (std::vector<int32_t>{1, 2, 0, 4}));
    EXPECT_EQ(idBoxes(2, 1, 2), (std::vector<int32_t>{3, 4, 2, -1}));
    EXPECT_EQ(idBoxes(4, 0, 4), (std::vector<int32_t>{5, 1, 4, 3}));

    // A multi-cell part's own fields are no text indexes: nothing is deleted.
    DELETEALLCELLTEXT(4, 0, 4);
    EXPECT_EQ(idBoxes(4, 0, 4), (std::vector<int32_t>{5, 1, 4, 3}));
    EXPECT_EQ(GETUBIDBOXTEXT(), 4);

    // DELETEALLCELLTEXT: description and ID boxes 1 and 2; boxes 3 and 4 stay.
    DELETEALLCELLTEXT(2, 1, 2);
    // The cell held texts 3 and 4, so the array shrinks from 4 to 2. Cell (1, 0, 1) also held 4: a
    // delete clears only the index of the cell it is called for and lowers the larger ones
    // elsewhere, so that 4 becomes 3 and an equal index is left as it is.
    EXPECT_EQ(idBoxes(2, 1, 2), (std::vector<int32_t>{0, 0, 2, -1}));
    EXPECT_EQ(idBoxes(1, 0, 1), (std::vector<int32_t>{1, 2, 0, 3}));
    EXPECT_EQ(GETUBIDBOXTEXT(), 2);
}

// Text deletes held back (DEFERCELLTEXTDELETES) leave the arrays and every
// cell's indexes as the same deletes one by one leave them: shared indexes,
// stray ones past the array (whose delete fails), -1 and a multi-cell part
// among them, the calls nested.
TEST_F(CellEditing, HeldTextDeletesLeaveWhatTheDeletesOneByOneLeave)
{
    struct State {
        std::vector<std::string> descriptions, idTexts;
        std::vector<int32_t> cells;
    };
    const auto prepare = [] {
        setTexts(descriptionTexts(), {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"});
        setTexts(idBoxTexts(), {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"});
        // Each row is rung, plane, column and index. Cells (1, 1, 1) and (2, 0, 2) share text 5,
        // and indexes 12 and 9 lie past the eight texts.
        const int32_t descriptions[][4] = {{1, 0, 1, 2}, {1, 1, 1, 5}, {2, 0, 2, 5}, {2, 1, 3, 7},
                                           {3, 0, 1, 12}, {3, 1, 2, 9}, {5, 0, 5, 8}, {6, 1, 6, 1}};
        for (const auto& d : descriptions) SETLADINDEXDESCRIPTIONPTR(d[0], d[1], d[2], d[3]);
        setIdBoxes(1, 0, 1, {1, 2, 3, 9});
        setIdBoxes(2, 0, 2, {3, 4, -1, 0});
        setIdBoxes(3, 1, 2, {6, 10, 8, 7});
        setIdBoxes(5, 0, 5, {8, 5, 2, 1});
        SETLADINDEXSYMBOLPTR(4, 0, 4, -4);
        setIdBoxes(4, 0, 4, {5, 1, 4, 3}); // flow references of a picture item
    };
    const auto deletes = [] {
        // Each step is rung, plane, column and field, and the order matters. Once description 2 is
        // gone, the two cells sharing 5 both hold 4; the delete for (2, 0, 2) removes "d5", and
        // the one for (1, 1, 1) then removes "d6", which has slid into slot 4.
        const int32_t steps[][4] = {{1, 0, 1, 2}, {1, 0, 1, 5}, {2, 0, 2, 2}, {1, 1, 1, 2}, {3, 0, 1, 2},
                                    {3, 1, 2, 3}, {3, 1, 2, 4}, {3, 1, 2, 2}, {1, 0, 1, 3}, {4, 0, 4, 3},
                                    {5, 0, 5, 6}, {2, 0, 2, 3}, {1, 0, 1, 6}};
        for (const auto& step : steps) DELETESYMBOLTEXTINARRAY(step[0], step[1], step[2], step[3]);
    };
    // Takes in the texts and the indexes of every cell on rungs 1 to 6, not just the edited ones,
    // so a wrong renumbering anywhere there shows up.
    const auto state = [] {
        State now;
        for (int32_t n = 0; n <= GETUBDESCRIPTIONTEXT(); ++n) now.descriptions.push_back(textAt(descriptionTexts(), n));
        for (int32_t n = 0; n <= GETUBIDBOXTEXT(); ++n) now.idTexts.push_back(textAt(idBoxTexts(), n));
        for (int32_t r = 1; r <= 6; ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t c = 1; c <= 6; ++c) {
                    now.cells.push_back(GETLADINDEXDESCRIPTIONPTR(r, p, c));
                    for (const int32_t index : idBoxes(r, p, c)) now.cells.push_back(index);
                }
        return now;
    };
    prepare();
    deletes();
    const State oneByOne = state();
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 5) << "three deletes, two stray ones failed";

    // Writes the same texts and indexes again, so the held run starts where the first run did.
    prepare();
    // Holds nest: two starts need two ends, and only the last end applies the deletes. Until then
    // the array keeps its eight texts.
    DEFERCELLTEXTDELETES(1);
    DEFERCELLTEXTDELETES(1);
    deletes();
    DEFERCELLTEXTDELETES(0);
    EXPECT_EQ(GETUBDESCRIPTIONTEXT(), 8) << "the inner end applies nothing";
    DEFERCELLTEXTDELETES(0);
    EXPECT_EQ(state().descriptions, oneByOne.descriptions);
    EXPECT_EQ(state().idTexts, oneByOne.idTexts);
    EXPECT_EQ(state().cells, oneByOne.cells);
}

TEST_F(CellEditing, SearchFindsEachMatchingCellOnceAndTextBoxes)
{
    setTexts(descriptionTexts(), {"  motor STARTER ", "pump"});
    setTexts(idBoxTexts(), {"M1 start", "xx"});
    SETLADINDEXDESCRIPTIONPTR(1, 0, 2, 1);
    SETLADINDEXIDBOXPTR(2, 1, 0, 2, 1); // same cell matches twice: one hit
    SETLADINDEXIDBOXPTR(1, 2, 0, 1, 1);
    SETLADINDEXIDBOXPTR(1, 3, 1, 3, 2);
    SETLADINDEXSYMBOLPTR(3, 0, 1, -4); // a flow reference is not a text index
    SETLADINDEXIDBOXPTR(1, 3, 0, 1, 1);
    *rungUsageTable().at(0) = {0, 0, 1, 1, 6, 6};

    SIZEDRAWINGOBJECTARRAY(kDiagramObjectSet, 2);
    SIZEDRAWINGTEXTARRAY(kDiagramObjectSet, 1, 0);
    EDITELEMENTINDRAWINGTEXTSTRINGARRAYPROCEDURE(kDiagramObjectSet, "Start button", 1);
    rw::DRAWINGOBJECT box{};
    box.ObjectType = kTextBoxObject;
    box.Param4 = 1;
    ACCESSDRAWINGOBJECTSTRUCTURE(1, kDiagramObjectSet, 2, box);

    // Must be a writable buffer, because the search trims the text and turns it to upper case in
    // place. The later call passes the changed text on.
    char text[] = "  start ";
    EXPECT_EQ(ACCESSSEARCH(1, text, 0x3, hit_), 3);
    EXPECT_STREQ(text, "START");
    // Cell hits come first. A hit on a drawing object has rung -1 and carries the object's number
    // in its last field, here 2 for the text box.
    const std::vector<rw::SEARCHHIT> expected{{1, 0, 2}, {2, 0, 1}, {-1, 0, 2}};
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(ACCESSSEARCH(2, nullptr, n, hit_), 1);
        EXPECT_EQ(hit_, expected[static_cast<size_t>(n - 1)]) << n;
    }
    // Hits are numbered from 1 to 3, so 0 and 4 lie just outside. The nines show that a failed
    // read clears the hit and does not leave the old one in place.
    for (int32_t n : {0, 4}) {
        hit_ = {9, 9, 9};
        EXPECT_EQ(ACCESSSEARCH(2, nullptr, n, hit_), 0);
        EXPECT_EQ(hit_, (rw::SEARCHHIT{0, 0, 0}));
    }
    // Bit 0x1 alone searches the cells, so the text box drops out and two hits are left.
    EXPECT_EQ(ACCESSSEARCH(1, text, 0x1, hit_), 2);

    // A text of blanks is empty once trimmed. It finds nothing, and the three earlier hits do not
    // linger either.
    char blanks[] = "   ";
    EXPECT_EQ(ACCESSSEARCH(1, blanks, 0x3, hit_), 0);
    EXPECT_EQ(ACCESSSEARCH(3, nullptr, 0, hit_), 0);
}

TEST_F(CellEditing, CellInformationPairs)
{
    small_diagram::setSymbolClasses({{4, 17}});
    // Stand in for the multi-cell symbol services with one symbol of kind 3, whose block covers
    // (4, 1, 1) but not (6, 0, 6).
    modelServices().multiCellSymbolCount = [] { return 1; };
    modelServices().multiCellSymbolBlock = [](int32_t) { return MultiCellBlock{4, 1, 2, 1}; };
    modelServices().multiCellSymbolKind = [](int32_t) { return 3; };
    struct Case {
        int32_t code;
        CellAddress at;
        rw::CELLINFOPAIR pair;
    };
    // Codes 0 to 7 give -99 with the code itself, and 11 gives the pair set for its symbol. Code
    // -4 is looked up by position: inside the block it gives -4 and the kind, outside it gives
    // zeros, as -2 does.
    const Case cases[] = {{0, {1, 0, 1}, {-99, 0}},    {1, {1, 0, 2}, {-99, 1}},  {7, {1, 0, 3}, {-99, 7}},
                          {11, {1, 0, 4}, {4, 17}},     {-1, {1, 0, 5}, {-1, 0}},  {-2, {1, 0, 6}, {0, 0}},
                          {-4, {4, 1, 1}, {-4, 3}},     {-4, {6, 0, 6}, {0, 0}}};
    for (const Case& c : cases) {
        SETLADINDEXSYMBOLPTR(c.at.rung, c.at.plane, c.at.column, c.code);
        rw::CELLINFOPAIR pair{};
        EXPECT_EQ(GETINFOFORSYMBOLBYPOSITION(c.at.rung, c.at.plane, c.at.column, 0, pair.Kind, pair.Value), 1);
        EXPECT_EQ(pair, c.pair) << c.code;
    }

    // The area list keeps distinct pairs with a non-zero kind.
    rw::HighlightedArea row{};
    row.FirstRung = row.FirstColumn = 1;
    row.Plane0Cells = 6;
    row.Rows = 1;
    GETINFOFORHIGHLIGHTEDAREA(-1, row, 0, nullptr, 0);
    // Six cells give five pairs, since the -2 cell's pair has kind 0. A second pass over the same
    // row adds nothing because its pairs are already listed.
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(1, row, 0, nullptr, 0), 5);
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(1, row, 0, nullptr, 0), 5);
    SIZEDRAWINGOBJECTARRAY(kDiagramObjectSet, 2);
    rw::DRAWINGOBJECT selected{};
    selected.ObjectType = kLineObject;
    selected.Status = kObjectOnlySelected;
    ACCESSDRAWINGOBJECTSTRUCTURE(1, kDiagramObjectSet, 1, selected);
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(2, row, 0, nullptr, 0), 5);
    // With the third argument 1 the selected line is taken in too and adds a sixth pair; with 0 it
    // is left out.
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(2, row, 1, nullptr, 0), 6);
    std::vector<rw::CELLINFOPAIR> pairs(4, rw::CELLINFOPAIR{7, 7});
    // The limit of 3 counts entry 0, which comes back as zeros, so only the first two pairs are
    // copied. The result is still the full count of 6, and the fourth entry keeps its sevens.
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(3, row, 0, pairs.data(), 3), 6);
    EXPECT_EQ(pairs, (std::vector<rw::CELLINFOPAIR>{{0, 0}, {-99, 0}, {-99, 1}, {7, 7}}));
    GETINFOFORHIGHLIGHTEDAREA(-1, row, 0, nullptr, 0);
    EXPECT_EQ(GETINFOFORHIGHLIGHTEDAREA(4, row, 0, nullptr, 0), 0);
}
