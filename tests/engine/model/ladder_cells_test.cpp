/*
 * Tests the ladder diagram's cell table: reading and writing packed fields, the joint bits where
 * extra lines meet, the scans for used rungs and columns, and the counts and highlights over
 * ranges of cells. The fixture stores a diagram size and creates the tables for it, tests write
 * cells through the engine's setters or directly, and the routines under test read the same
 * engine-wide tables. Cells are addressed by rung, plane and column, with an index 0 in front of
 * the first rung and column. Some tests replace functions in modelServices() with fakes, which
 * TearDown puts back.
 */
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/rw16.h"
#include "platform/rw16convert/rw16convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rw16;

namespace {

// A fresh R x C diagram with both tables created.
class LadderCells : public ::testing::Test {
protected:
    // Stores the size before anything is created, since SIZERUNGUSAGEARRAY takes no size of its
    // own. Tests call it again in the middle to get empty cells.
    void makeDiagram(int16_t rungs, int16_t columns)
    {
        SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{rungs, columns});
        SIZERUNGUSAGEARRAY();
        SIZELADXOVERARRAY(rungs, columns);
        SIZELADINDEXARRAY(rungs, columns);
    }
    void SetUp() override { makeDiagram(3, 3); }
    void TearDown() override
    {
        // savedServices_ is copied when the fixture is constructed, before a test body can install
        // a fake, so this restores the real functions for later tests.
        modelServices() = savedServices_;
        makeDiagram(0, 0);
    }
    // The services the engine installed at load, put back after the fakes.
    const ModelServices savedServices_ = modelServices();

    // Replaces the whole field. The even bits 0, 2, 4 and 6 are the cell's four extra lines, and
    // the odd bit above each one is its joint, so 0x01 is a line alone and 0x03 the same line
    // joined. The address must lie in the table because the pointer is used unchecked.
    static void setShortBits(CellAddress a, int32_t bits) { setCellValue(*ladderCell(a), cellfield::kShortBits, bits); }
    static int32_t shortBits(CellAddress a) { return cellValue(*ladderCell(a), cellfield::kShortBits); }
    // Marks the used area of the rung-usage table as the whole diagram.
    static void useWholeDiagram(int16_t rungs, int16_t columns)
    {
        *rungUsageTable().at(0) = {0, 0, 1, 1, rungs, columns};
        // The last four values are the first used column in plane 0 and in plane 1, then the last
        // used column in each. Record 0 instead holds the first rung and column and the last rung
        // and column of the whole area.
        for (int16_t r = 1; r <= rungs; ++r) *rungUsageTable().at(r) = {0, 0, 1, 1, columns, columns};
    }
};

} // namespace

TEST_F(LadderCells, TableBoundsAndBadAddresses)
{
    // Dimension 1 is the rungs, 2 the planes with upper bound 1, and 3 the columns. A dimension
    // that does not exist answers 0.
    EXPECT_EQ(GETUBLADINDEX(1), 3);
    EXPECT_EQ(GETUBLADINDEX(2), 1);
    EXPECT_EQ(GETUBLADINDEX(3), 3);
    EXPECT_EQ(GETUBLADINDEX(4), 0);
    EXPECT_EQ(GETUBLADXOVER(1), 3);
    EXPECT_EQ(GETUBLADXOVER(2), 3);

    // Each of these three writes misses in one coordinate: rung 4, plane 2 and column -1. They
    // must be dropped, and reading such a cell gives 0.
    SETLADINDEXSYMBOLPTR(4, 0, 1, 5);
    SETLADINDEXSYMBOLPTR(1, 2, 1, 5);
    SETLADINDEXSYMBOLPTR(1, 0, -1, 5);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(4, 0, 1), 0);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(1, 2, 1), 0);
    SETLADXOVER(3, 3, 2);
    SETLADXOVER(0, 1, 2);
    EXPECT_EQ(GETLADXOVER(3, 3), 2);
    EXPECT_EQ(GETLADXOVER(0, 1), 0);
    EXPECT_EQ(GETLADXOVER(4, 1), 0);

    // An upper bound of -1 leaves no rung at all, so even cell (0, 0, 0) is outside and reads as
    // 0.
    SIZELADINDEXARRAY(-1, 5);
    EXPECT_EQ(GETUBLADINDEX(1), -1);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(0, 0, 0), 0);
}

// A table made again over one that was written starts empty, small or large
// (a large one comes from fresh pages); a crossover table of no cells exists.
TEST(CellTablesCreate, EveryCreatedTableStartsEmpty)
{
    const PackedCell empty{};
    // Size 600 makes 601 x 2 x 601 = 722402 cells, because index 0 exists for rungs and columns as
    // well.
    for (const int32_t size : {3, 600}) {
        CellTables tables;
        ASSERT_TRUE(tables.create(size, size));
        // The last cell and the last crossover are written so that the second create has something
        // to clear at the far end of the storage.
        tables.cell(size, 1, size)->fill(0x5A);
        *tables.crossover(size, size) = 7;
        ASSERT_TRUE(tables.create(size, size));
        for (int32_t r = 0; r <= size; ++r)
            for (int32_t c = 0; c <= size; ++c)
                for (int32_t p : {0, 1}) ASSERT_EQ(*tables.cell(r, p, c), empty) << size << ": " << r << "," << c;
        EXPECT_EQ(*tables.crossover(size, size), 0) << size;
    }
    CellTables none;
    // Rung 0 with columns 0 to 5 still makes cells, while crossovers count from 1, so with no
    // rungs there is none to point to.
    EXPECT_TRUE(none.create(0, 5));
    EXPECT_NE(none.cell(0, 1, 5), nullptr);
    EXPECT_EQ(none.crossover(1, 1), nullptr);
}

TEST_F(LadderCells, FieldsStoreTheirPackedWidth)
{
    struct Case {
        void (*set)(int32_t, int32_t, int32_t, int32_t);
        int32_t (*get)(int32_t, int32_t, int32_t);
        int32_t stored;
        int32_t read;
    };
    // What comes back shows the width and sign of each field. A symbol of 70000 loses 65536 and
    // reads 4464, and -4 survives because the 16 bits are signed. A line of 300 keeps its low
    // byte, 44, and -1 in an unsigned byte reads 255.
    const Case cases[] = {
        {SETLADINDEXSYMBOLPTR, GETLADINDEXSYMBOLPTR, 70000, 4464},
        {SETLADINDEXSYMBOLPTR, GETLADINDEXSYMBOLPTR, -4, -4},
        {SETLADINDEXLTLINE, GETLADINDEXLTLINE, 300, 44},
        {SETLADINDEXRBLINE, GETLADINDEXRBLINE, 0xFF, 255},
        {SETLADINDEXASSIGNMENTPTR, GETLADINDEXASSIGNMENTPTR, -3, -3},
        {SETLADINDEXASSIGNMENT2PTR, GETLADINDEXASSIGNMENT2PTR, 0xFFFF, -1},
        {SETLADINDEXDESCRIPTIONPTR, GETLADINDEXDESCRIPTIONPTR, 17, 17},
        {SETLADINDEXHIGHLIGHT, GETLADINDEXHIGHLIGHT, 1, 1},
        {SETLADINDEXDEFECTIVE, GETLADINDEXDEFECTIVE, 0x12F, 0x2F},
        {SETLADINDEXENABLED, GETLADINDEXENABLED, -1, 255},
        {SETLADINDEXROTATED, GETLADINDEXROTATED, 2, 2},
        {SETLADINDEXBITPROPERTY, GETLADINDEXBITPROPERTY, 0x10010, 16},
        {SETLADINDEXSOUNDEFFECTINDEX, GETLADINDEXSOUNDEFFECTINDEX, 20, 20},
    };
    for (const Case& c : cases) {
        c.set(2, 1, 3, c.stored);
        EXPECT_EQ(c.get(2, 1, 3), c.read) << c.stored;
    }

    SETLADINDEXPROPERTY1(2, 1, 3, 2.5f);
    SETLADINDEXPROPERTY2(2, 1, 3, -1.25f);
    float value = 0;
    GETLADINDEXPROPERTY1(2, 1, 3, value);
    EXPECT_EQ(value, 2.5f);
    GETLADINDEXPROPERTY2(2, 1, 3, value);
    EXPECT_EQ(value, -1.25f);
    // Rung 9 is outside the table. The getter then writes 0 to its output and does not leave the
    // -1.25 from the call before.
    GETLADINDEXPROPERTY1(9, 1, 3, value);
    EXPECT_EQ(value, 0.0f);

    // The type selects one of four text fields, two for the id box and then two for the wire id.
    // Type 5 selects none, so its write is dropped and its read gives 0.
    for (int32_t type = 1; type <= 4; ++type) SETLADINDEXIDBOXPTR(type, 1, 0, 1, 10 * type);
    SETLADINDEXIDBOXPTR(5, 1, 0, 1, 99);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(1, 1, 0, 1), 10);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(4, 1, 0, 1), 40);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(5, 1, 0, 1), 0);
    rw::LADINDEX wide{};
    GETLADINDEX(1, 0, 1, wide);
    EXPECT_EQ(wide.IdBoxText1, 10);
    EXPECT_EQ(wide.IdBoxText2, 20);
    EXPECT_EQ(wide.WireIdText1, 30);
    EXPECT_EQ(wide.WireIdText2, 40);
}

TEST_F(LadderCells, WholeCellRoundTripTruncates)
{
    // The wide record goes into the packed cell and out again, so a field loses whatever its
    // packed form cannot hold. RunState keeps 123456, which would not fit in 16 bits.
    rw::LADINDEX wide{};
    wide.SymbolCode = 70000;
    wide.LTLine = 300;
    wide.RunState = 123456;
    wide.Property2 = 0.5f;
    wide.WireStyle6 = 7;
    SETLADINDEX(3, 1, 2, wide);
    rw::LADINDEX back{};
    GETLADINDEX(3, 1, 2, back);
    EXPECT_EQ(back.SymbolCode, 4464);
    EXPECT_EQ(back.LTLine, 44);
    EXPECT_EQ(back.RunState, 123456);
    EXPECT_EQ(back.Property2, 0.5f);
    EXPECT_EQ(back.WireStyle6, 7);
}

TEST_F(LadderCells, DefectByteOperations)
{
    uint8_t defect = 0x07;
    // Command 2 writes the value a into the three-bit field b: field 1 is bits 0 to 2 and field 2
    // is bits 3 to 5. Here 5 goes into field 2, and 0x28 with the old 0x07 makes 0x2F. Command -2
    // reads field a back.
    EXPECT_EQ(ACCESSDEFECTIVEVALUE(2, defect, 5, 2), 0);
    EXPECT_EQ(defect, 0x2F);
    EXPECT_EQ(ACCESSDEFECTIVEVALUE(-2, defect, 1, 0), 7);
    EXPECT_EQ(ACCESSDEFECTIVEVALUE(-2, defect, 2, 0), 5);

    struct Case {
        int32_t command, a, b;
        uint8_t before, after;
        int32_t result;
    };
    // Command 1 sets or clears bit a according to b, and -1 reads bit a. Values are cut to three
    // bits, so 0x0A in field 2 stores 2, giving 0x10. Bits above 7, a field 3 and unknown commands
    // change nothing and return 0.
    const Case cases[] = {
        {1, 6, 1, 0x00, 0x40, 0},  {1, 0, 0, 0x0F, 0x0E, 0},  {1, 8, 1, 0x00, 0x00, 0},
        {2, 3, 1, 0x3F, 0x3B, 0},  {2, 0x0A, 2, 0x00, 0x10, 0}, {2, 3, 3, 0x00, 0x00, 0},
        {-1, 3, 0, 0x08, 0x08, 1}, {-1, 2, 0, 0x08, 0x08, 0}, {-1, 9, 0, 0xFF, 0xFF, 0},
        {-2, 3, 0, 0xFF, 0xFF, 0}, {5, 1, 1, 0x12, 0x12, 0},  {0, 1, 1, 0x12, 0x12, 0},
    };
    for (const Case& c : cases) {
        uint8_t byte = c.before;
        EXPECT_EQ(ACCESSDEFECTIVEVALUE(c.command, byte, c.a, c.b), c.result) << c.command << " " << c.a;
        EXPECT_EQ(byte, c.after) << c.command << " " << c.a;
    }

    SETLADINDEXDEFECTIVE(1, 1, 1, 0x07);
    // The same commands applied to the byte inside a cell. With rung 7 there is no cell, and the
    // result is 0.
    EXPECT_EQ(ACCESSLADINDEXDEFECTIVE(2, 1, 1, 1, 5, 2), 0);
    EXPECT_EQ(GETLADINDEXDEFECTIVE(1, 1, 1), 0x2F);
    EXPECT_EQ(ACCESSLADINDEXDEFECTIVE(-2, 1, 1, 1, 2, 0), 5);
    EXPECT_EQ(ACCESSLADINDEXDEFECTIVE(-2, 7, 1, 1, 2, 0), 0);
}

// Each extra line of a cell faces one extra line of a cell of the other plane.
// With its own line present the joint bit above it is set; without it, the
// line byte on that side gets bit 3. Cell (2, p, 2) of a 3 x 3 diagram has
// every neighbour inside.
TEST_F(LadderCells, AllSixteenJointRules)
{
    // One rule: whether cell (2, plane, 2) has its own line at lineBit, which cell and bit face
    // it, and what the cell's three fields must hold afterwards.
    struct Rule {
        int32_t plane;
        bool ownLine;
        int32_t lineBit;
        CellAddress facing;
        int32_t facingBit;
        int32_t expectedShortBits;
        int32_t expectedLT;
        int32_t expectedRB;
    };
    // In the first rule the cell has line bit 0 and cell (1, 1, 1) has bit 4, so joint bit 1 is
    // added and 0x01 becomes 0x03. Without the own line the result is bit 3, value 8, in a line
    // byte: the LT byte for line bits 0 and 2, the RB byte for 4 and 6.
    const Rule rules[] = {
        // plane 0, rules 1-4: joint bits
        {0, true, 0, {1, 1, 1}, 4, 0x03, 0, 0},
        {0, true, 2, {1, 1, 2}, 0, 0x0C, 0, 0},
        {0, true, 4, {2, 1, 1}, 6, 0x30, 0, 0},
        {0, true, 6, {2, 1, 2}, 2, 0xC0, 0, 0},
        // plane 0, rules 5-8: the facing line ends on this cell's line
        {0, false, 0, {1, 1, 1}, 4, 0, 8, 0},
        {0, false, 2, {1, 1, 2}, 0, 0, 8, 0},
        {0, false, 4, {2, 1, 1}, 6, 0, 0, 8},
        {0, false, 6, {2, 1, 2}, 2, 0, 0, 8},
        // plane 1, rules 1-4
        {1, true, 0, {3, 0, 2}, 2, 0x03, 0, 0},
        {1, true, 2, {2, 0, 2}, 6, 0x0C, 0, 0},
        {1, true, 4, {3, 0, 3}, 0, 0x30, 0, 0},
        {1, true, 6, {2, 0, 3}, 4, 0xC0, 0, 0},
        // plane 1, rules 5-8
        {1, false, 2, {2, 0, 2}, 6, 0, 8, 0},
        {1, false, 0, {3, 0, 2}, 2, 0, 8, 0},
        {1, false, 6, {2, 0, 3}, 4, 0, 0, 8},
        {1, false, 4, {3, 0, 3}, 0, 0, 0, 8},
    };
    for (const Rule& rule : rules) {
        // A new diagram for each rule, so that bits left by the rule before cannot make this one
        // pass or fail.
        makeDiagram(3, 3);
        const CellAddress cell{2, rule.plane, 2};
        if (rule.ownLine) setShortBits(cell, 1 << rule.lineBit);
        setShortBits(rule.facing, 1 << rule.facingBit);
        SETSYMBOLLINESHORTBITS(cell.rung, cell.plane, cell.column);
        const auto what = ::testing::Message() << "plane " << rule.plane << " line bit " << rule.lineBit
                                               << (rule.ownLine ? " present" : " absent");
        EXPECT_EQ(shortBits(cell), rule.expectedShortBits) << what;
        EXPECT_EQ(GETLADINDEXLTLINE(2, rule.plane, 2), rule.expectedLT) << what;
        EXPECT_EQ(GETLADINDEXRBLINE(2, rule.plane, 2), rule.expectedRB) << what;
        EXPECT_EQ(shortBits(rule.facing), 1 << rule.facingBit) << what; // the neighbour is not touched

        // The same facing bit on a cell of the same plane never counts.
        const CellAddress samePlane{rule.facing.rung, rule.plane, rule.facing.column};
        // For facing cells at rung 2, column 2, changing the plane gives the tested cell itself.
        // Setting the bit there would overwrite its own lines, so there is nothing to check.
        if (samePlane == cell) continue;
        makeDiagram(3, 3);
        if (rule.ownLine) setShortBits(cell, 1 << rule.lineBit);
        setShortBits(samePlane, 1 << rule.facingBit);
        SETSYMBOLLINESHORTBITS(cell.rung, cell.plane, cell.column);
        EXPECT_EQ(shortBits(cell), rule.ownLine ? 1 << rule.lineBit : 0) << what;
    }
}

TEST_F(LadderCells, AdjoiningCellOrder)
{
    struct Case {
        CellAddress cell;
        int32_t rungs, columns;
        std::vector<CellAddress> order;
    };
    // A plane 0 cell (r, c) adjoins the plane 1 cells of rungs r - 1 and r in columns c - 1 and c.
    // A plane 1 cell adjoins the plane 0 cells of rungs r and r + 1 in columns c and c + 1. The
    // order is by rung, then column, and neighbours at index 0 or beyond the size are left out.
    const Case cases[] = {
        {{2, 0, 2}, 3, 3, {{1, 1, 1}, {1, 1, 2}, {2, 1, 1}, {2, 1, 2}}},
        {{1, 0, 2}, 3, 3, {{1, 1, 1}, {1, 1, 2}}},
        {{2, 0, 1}, 3, 3, {{1, 1, 1}, {2, 1, 1}}},
        {{1, 0, 1}, 3, 3, {{1, 1, 1}}},
        {{2, 1, 2}, 3, 3, {{2, 0, 2}, {2, 0, 3}, {3, 0, 2}, {3, 0, 3}}},
        {{3, 1, 2}, 3, 3, {{3, 0, 2}, {3, 0, 3}}},
        {{2, 1, 3}, 3, 3, {{2, 0, 3}, {3, 0, 3}}},
        {{3, 1, 3}, 3, 3, {{3, 0, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjoiningCells(c.cell, c.rungs, c.columns), c.order)
            << c.cell.rung << "," << c.cell.plane << "," << c.cell.column;
}

TEST_F(LadderCells, AdjoiningRecomputeClearsStaleBitsAndSetsNewOnes)
{
    // (2,1,2) has extra line 2 facing line 4 of (2,0,2); (2,1,1) holds stale joint bits.
    setShortBits({2, 1, 2}, 0x04);
    setShortBits({2, 0, 2}, 0x40);
    setShortBits({1, 1, 1}, 0xAA);
    SETLADINDEXLTLINE(1, 1, 1, 0x09);
    // Recomputes the plane 1 cells around (2, 0, 2). Cell (1, 1, 1) has no lines, so 0xAA drops to
    // 0 and its LT byte loses bit 3 but keeps bit 0. Cell (2, 1, 2) has bit 2 facing bit 6, so
    // 0x04 gains joint bit 3 and becomes 0x0C.
    SETADJOININGSYMBOLLINESHORTBITS(2, 0, 2);
    EXPECT_EQ(shortBits({1, 1, 1}), 0);
    EXPECT_EQ(GETLADINDEXLTLINE(1, 1, 1), 0x01);
    EXPECT_EQ(shortBits({2, 1, 2}), 0x0C);
}

TEST_F(LadderCells, RungOneVerticalCellNeverJoinsUpwards)
{
    // Every cell, index 0 included, has all four extra lines.
    for (int32_t r = 0; r <= 3; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 0; c <= 3; ++c) setShortBits({r, p, c}, 0x55);
    // Line bits 0 and 2 of a plane 0 cell face the rung above, which for rung 1 is index 0. Those
    // cells exist in the table and hold lines here, so reading them as neighbours would set joint
    // bits 1 and 3, the mask 0x0A.
    for (int32_t c = 1; c <= 3; ++c) {
        SETSYMBOLLINESHORTBITS(1, 0, c);
        EXPECT_EQ(shortBits({1, 0, c}) & 0x0A, 0) << c;
        EXPECT_EQ(GETLADINDEXLTLINE(1, 0, c) & 0x08, 0) << c;
    }
}

TEST_F(LadderCells, ResetShortBitsOnPackedAndWideCells)
{
    PackedCell cell{};
    cell[rw::LadIndexOffset::ShortBits] = 0xFF;
    cell[rw::LadIndexOffset::LTLine] = 0xFF;
    cell[rw::LadIndexOffset::RBLine] = 0x09;
    // Clears the four joint bits and bit 3 of both line bytes. The extra lines, 0x55, and the
    // other line bits have to survive.
    RESETSYMBOLLINESHORTBITS(cell.data());
    EXPECT_EQ(cell[rw::LadIndexOffset::ShortBits], 0x55);
    EXPECT_EQ(cell[rw::LadIndexOffset::LTLine], 0xF7);
    EXPECT_EQ(cell[rw::LadIndexOffset::RBLine], 0x01);

    rw::LADINDEX wide{};
    wide.ShortBits = 0xFF;
    wide.LTLine = 0x0F;
    // In the wide record the line fields are wider than a byte. Bit 3 alone goes, so 0x108 becomes
    // 0x100 and not 0.
    wide.RBLine = 0x108;
    RESETSYMBOLLINESHORTBITSLONG(wide);
    EXPECT_EQ(wide.ShortBits, 0x55);
    EXPECT_EQ(wide.LTLine, 0x07);
    EXPECT_EQ(wide.RBLine, 0x100);
}

TEST_F(LadderCells, EmptyDiagramScans)
{
    // The 9s show that a scan which finds nothing sets both outputs to 0 and does not leave them
    // as they were.
    int32_t a = 9, b = 9;
    EXPECT_EQ(GETFIRSTUSEDRUNG(a, b), 0);
    EXPECT_EQ(a + b, 0);
    a = b = 9;
    EXPECT_EQ(GETFIRSTUSEDCOL(a, b), 0);
    EXPECT_EQ(a + b, 0);
    a = b = 9;
    EXPECT_EQ(GETLASTUSEDCOL(a, b), 0);
    EXPECT_EQ(a + b, 0);
    a = b = 9;
    EXPECT_EQ(GETLASTUSEDRUNG(a, b, 0), 0);
    EXPECT_EQ(a + b, 0);
}

TEST_F(LadderCells, FirstAndLastUsedScanOrder)
{
    makeDiagram(5, 5);
    // A cell counts as used by its symbol, even a negative one, or by a line alone. The rung scans
    // return plane and column through the outputs, the column scans rung and plane.
    SETLADINDEXSYMBOLPTR(2, 1, 1, 7);
    SETLADINDEXLTLINE(2, 0, 4, 1);
    SETLADINDEXRBLINE(4, 0, 2, 1);
    SETLADINDEXSYMBOLPTR(4, 1, 5, -1);
    int32_t a = 0, b = 0;
    EXPECT_EQ(GETFIRSTUSEDRUNG(a, b), 2); // plane 0 before plane 1
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(GETFIRSTUSEDCOL(a, b), 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(GETLASTUSEDCOL(a, b), 5);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(GETLASTUSEDRUNG(a, b, 0), 4); // plane 1 before plane 0
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
}

TEST_F(LadderCells, LastUsedRungSkipsRungNumbersWithTheFlag)
{
    makeDiagram(5, 3);
    // Symbol 4 gets class 25, which makes it a rung number here, and every other symbol gets class
    // 3.
    modelServices().symbolClass = [](int32_t symbol) { return symbol == 4 ? 25 : 3; };
    SETLADINDEXSYMBOLPTR(2, 0, 1, 6);
    SETLADINDEXSYMBOLPTR(4, 1, 2, 4); // rung number
    SETLADINDEXSYMBOLPTR(3, 0, 3, -1); // wire cell code without lines
    int32_t plane = 0, column = 0;
    EXPECT_EQ(GETLASTUSEDRUNG(plane, column, 0), 4);
    // With the flag set, rung 4 holds just a rung number and rung 3 just a -1 without lines, so
    // both are passed over and the symbol in rung 2, column 1 is the last.
    EXPECT_EQ(GETLASTUSEDRUNG(plane, column, -1), 2);
    EXPECT_EQ(column, 1);

    SETLADINDEXRBLINE(5, 1, 3, 1); // a line in plane 1 of the last rung counts whatever the flag
    EXPECT_EQ(GETLASTUSEDRUNG(plane, column, 0), 5);
    EXPECT_EQ(GETLASTUSEDRUNG(plane, column, 1), 5);
    EXPECT_EQ(plane, 1);
    EXPECT_EQ(column, 3);
}

TEST_F(LadderCells, ScansStayInsideTheSmallerOfDiagramAndTable)
{
    SETLADINDEXSYMBOLPTR(3, 1, 3, 8);
    // The main program may store a larger size before it re-creates the table.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{50, 40});
    int32_t a = 0, b = 0;
    EXPECT_EQ(GETLASTUSEDRUNG(a, b, 0), 3);
    EXPECT_EQ(GETLASTUSEDCOL(a, b), 3);
    EXPECT_EQ(SYMBOLPTREXIST(8), 1);
    EXPECT_EQ(ISRUNGOCCUPIED(3, 1, 0), 1);
    // Rung 30 is within the stored size of 50 but not in the table of 3, so it counts as empty and
    // no cell is read.
    EXPECT_EQ(ISRUNGOCCUPIED(30, 1, 0), 0);
    EXPECT_EQ(ISCOLUMNOCCUPIED(1, 30, 0), 0);
    // A smaller diagram size hides the cells beyond it.
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{2, 3});
    EXPECT_EQ(GETLASTUSEDRUNG(a, b, 0), 0);
    EXPECT_EQ(SYMBOLPTREXIST(8), 0);
}

TEST_F(LadderCells, OccupancyCounts)
{
    // The fakes add two grid reference entries to rung 2 and one to column 3. They count only when
    // the last argument is not 0.
    modelServices().gridReferenceRungEntries = [](int32_t rung) { return rung == 2 ? 2 : 0; };
    modelServices().gridReferenceColumnEntries = [](int32_t column) { return column == 3 ? 1 : 0; };
    SETLADINDEXSYMBOLPTR(2, 0, 1, 5);
    SETLADINDEXLTLINE(2, 0, 3, 1);
    SETLADINDEXRBLINE(2, 1, 3, 1);
    // Columns 1 and 3 of plane 0 are used, one by a symbol and one by a line, which makes 2. The
    // flag adds the two grid entries for 4, and a plane 2 does not exist.
    EXPECT_EQ(ISRUNGOCCUPIED(2, 0, 0), 2);
    EXPECT_EQ(ISRUNGOCCUPIED(2, 0, -1), 4);
    EXPECT_EQ(ISRUNGOCCUPIED(2, 1, 0), 1);
    EXPECT_EQ(ISRUNGOCCUPIED(2, 2, 0), 0);
    EXPECT_EQ(ISCOLUMNOCCUPIED(0, 3, 0), 1);
    EXPECT_EQ(ISCOLUMNOCCUPIED(0, 3, -1), 2);
    EXPECT_EQ(ISCOLUMNOCCUPIED(0, 2, -1), 0);

    SETLADINDEXSYMBOLPTR(3, 1, 3, 5);
    EXPECT_EQ(SYMBOLPTREXIST(5), 2);
    EXPECT_EQ(SYMBOLPTREXIST(0), 0); // empty cells hold 0 but are not counted
    EXPECT_EQ(SYMBOLPTREXIST(-1), 0);
}

TEST_F(LadderCells, TransformerIntersections)
{
    makeDiagram(6, 6);
    // A vertical transformer in plane 1 of column 2, rungs 2..4; a horizontal
    // one in plane 0 of rung 5, columns 4..6.
    SETLADINDEXSYMBOLPTR(2, 1, 2, -2);
    SETLADINDEXSYMBOLPTR(3, 1, 2, 3);
    SETLADINDEXSYMBOLPTR(4, 1, 2, -3);
    SETLADINDEXSYMBOLPTR(5, 0, 4, -2);
    SETLADINDEXSYMBOLPTR(5, 0, 5, 6);
    SETLADINDEXSYMBOLPTR(5, 0, 6, -3);
    EXPECT_EQ(DOESRUNGINTERSECTXFMRS(3), 2);
    // Rung 2 holds just the end cell of the vertical transformer, and touching an end already
    // counts as intersecting.
    EXPECT_NE(DOESRUNGINTERSECTXFMRS(2), 0);
    EXPECT_EQ(DOESRUNGINTERSECTXFMRS(5), 0); // the horizontal one lies in rung 5
    EXPECT_EQ(DOESRUNGINTERSECTXFMRS(1), 0);
    EXPECT_EQ(DOESCOLUMNINTERSECTXFMRS(5), 2);
    EXPECT_EQ(DOESCOLUMNINTERSECTXFMRS(2), 0); // the vertical one stands in column 2
    // Column 7 lies beyond the six columns and answers 0.
    EXPECT_EQ(DOESCOLUMNINTERSECTXFMRS(7), 0);
}

TEST_F(LadderCells, CountsAndPropertiesOverTheUsedArea)
{
    // Symbol 1 has class type 5 and class 7; symbol 2 class type 5, class 8;
    // symbol 3 class type 6, class 7.
    modelServices().symbolClassType = [](int32_t s) { return s == 3 ? 6 : s <= 2 ? 5 : -1; };
    modelServices().symbolClass = [](int32_t s) { return s == 2 ? 8 : s <= 3 ? 7 : -1; };
    SETLADINDEXSYMBOLPTR(1, 0, 1, 1);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 2);
    SETLADINDEXSYMBOLPTR(3, 0, 3, 3);
    SETLADINDEXSYMBOLPTR(3, 1, 3, 9); // no such symbol
    // The fakes answer class type 5 and class 7 for -1 and for 0 too. The totals below are
    // therefore right only if cells without a real symbol are skipped before the class is asked
    // for.
    SETLADINDEXSYMBOLPTR(3, 1, 1, -1);
    useWholeDiagram(3, 3);
    EXPECT_EQ(GETTOTALOFCLASSTYPE(5, -1), 2);
    EXPECT_EQ(GETTOTALOFCLASSTYPE(-1, 7), 2);
    // A cell counts when it meets either condition: symbols 1 and 2 by type, symbols 1 and 3 by
    // class. An argument of -1 means no condition, so two of them match nothing, not even symbol
    // 9, whose classes are -1.
    EXPECT_EQ(GETTOTALOFCLASSTYPE(5, 7), 3); // symbol 1 matches both, counted once
    EXPECT_EQ(GETTOTALOFCLASSTYPE(-1, -1), 0);

    // Writes 3 to the cells whose symbol has class type 5. Symbol 3 has type 6, so its cell keeps
    // 0.
    SETALLPROPERTY1(5, 3);
    float value = 0;
    GETLADINDEXPROPERTY1(2, 1, 2, value);
    EXPECT_EQ(value, 3.0f);
    GETLADINDEXPROPERTY1(3, 0, 3, value);
    EXPECT_EQ(value, 0.0f);

    // Only the used area counts: rung 2 alone, plane 1 columns 2..2.
    *rungUsageTable().at(0) = {0, 0, 2, 1, 2, 3};
    *rungUsageTable().at(2) = {0, 0, -1, 2, -1, 2};
    EXPECT_EQ(GETTOTALOFCLASSTYPE(5, -1), 1);
    // An upper bound of -1 takes away record 0 as well, so no used area is known and the count is
    // 0.
    rungUsageTable().dim(0, -1);
    EXPECT_EQ(GETTOTALOFCLASSTYPE(5, -1), 0);
}

TEST_F(LadderCells, ConversionLibraryReadsTransformerCellsThroughTheEngine)
{
    makeDiagram(5, 5);
    // A transformer in horizontal cells: first cell, picture, last cell down one column.
    SETLADINDEXSYMBOLPTR(1, 1, 2, -2);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 4);
    SETLADINDEXSYMBOLPTR(3, 1, 2, -3);
    // The two addresses are the ends of the transformer. They belong together only while the cell
    // between them holds a picture.
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(1, 1, 2, 3, 1, 2), 1);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 0); // no picture in the middle: not one transformer
    EXPECT_EQ(ARECELLSPARTOFSAMEXFMR(1, 1, 2, 3, 1, 2), 0);
}

// Rows of cells count down the table (cell (r, p) is row 2 r + p): the
// highlight goes on the rows from the first cell's to the last cell's in the
// columns given, cut to the table, and the count says how many it marked.
TEST_F(LadderCells, HighlightRowsMarkTheRowsBetweenTheirEndsInsideTheTable)
{
    struct Case {
        const char* name;
        int32_t firstRung, firstPlane, lastRung, lastPlane, firstColumn, lastColumn;
    };
    // From (1, 1) to (3, 0) is rows 3 to 6, which in two columns makes 8 cells. Past the end, rows
    // 6 to 19 are cut to 6 to 9 and columns 3 to 9 to 3 and 4, again 8. The reversed ends, rows 7
    // to 4, mark nothing. Column 0 can be marked too.
    const std::vector<Case> cases{
        {"whole rungs", 2, 0, 3, 1, 1, 4},
        {"from a horizontal row to a vertical one", 1, 1, 3, 0, 2, 3},
        {"one row", 4, 1, 4, 1, 0, 4},
        {"past the table's last rung and column", 3, 0, 9, 1, 3, 9},
        {"ends the wrong way round", 3, 1, 2, 0, 1, 4},
    };
    for (const Case& c : cases) {
        makeDiagram(4, 4);
        const int32_t set = SETLADINDEXHIGHLIGHTROWS(c.firstRung, c.firstPlane, c.lastRung, c.lastPlane,
                                                     c.firstColumn, c.lastColumn, 1);
        int32_t expected = 0;
        // Works out the expected mark for every cell, index 0 included, so a mark outside the
        // range fails as surely as a missing one.
        for (int32_t r = 0; r <= 4; ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t col = 0; col <= 4; ++col) {
                    const int32_t row = 2 * r + p;
                    const bool inside = row >= 2 * c.firstRung + c.firstPlane && row <= 2 * c.lastRung + c.lastPlane &&
                                        col >= c.firstColumn && col <= c.lastColumn;
                    expected += inside ? 1 : 0;
                    EXPECT_EQ(GETLADINDEXHIGHLIGHT(r, p, col), inside ? 1 : 0) << c.name << " " << r << p << col;
                }
        EXPECT_EQ(set, expected) << c.name;
    }
}
