#include "engine/model/configuration.h"
#include "engine/model/texts_and_fonts.h"
#include "shared/le_codec.h"
#include "tests/engine/model/multicell_fixture.h"

#include <QCoreApplication>

#include <cstring>
#include <filesystem>

using namespace rw16;
using namespace rw16::testing;

namespace {

using MultiCellLoad = MultiCellTest;
using MultiCellBlocks = MultiCellTest;
using MultiCellDelete = MultiCellTest;

// Offset of tag 24 in every file: header, four tagged values, tag 28 and the
// name, ten reserved values.
constexpr size_t kMainPictureTagOffset = 133 + 4 * 8 + 4 + 48 + 40;

int32_t cellField(CellAddress a, CellField f) { return cellValue(*ladderCell(a), f); }

// Nothing of a failed load may be left behind.
void expectDiagramUntouched()
{
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(1), 0);
    EXPECT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 0);
    EXPECT_EQ(GETUBDRAWINGTEXT(1), 0);
    EXPECT_EQ(fontTable().upper(), 0);
    for (int32_t r = 0; r <= cellTableRungs(); ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 0; c <= cellTableColumns(); ++c) {
                const PackedCell& cell = *ladderCell(r, p, c);
                ASSERT_TRUE(std::all_of(cell.begin(), cell.end(), [](uint8_t b) { return b == 0; }))
                    << r << "," << p << "," << c;
            }
}

} // namespace

TEST_F(MultiCellLoad, RefusedFilesChangeNothing)
{
    auto withHeader = [](int16_t type, float version) {
        mcs::McsDataFileContent c = smallComponent();
        c.header.fileType = type;
        c.header.version = version;
        return mcs::encodeMcsDataFile(c);
    };
    std::vector<uint8_t> badTag = mcs::encodeMcsDataFile(smallComponent());
    badTag[129] ^= 1;
    std::vector<uint8_t> wrongFirstTag = mcs::encodeMcsDataFile(smallComponent());
    rw::le::storeI32(wrongFirstTag.data() + 133, mcs::kHeightTag);
    std::vector<uint8_t> noMainPicture = mcs::encodeMcsDataFile(smallComponent());
    rw::le::storeI32(noMainPicture.data() + kMainPictureTagOffset, mcs::kEndTag);
    std::vector<uint8_t> noEndTag = mcs::encodeMcsDataFile(smallComponent());
    noEndTag.resize(noEndTag.size() - 4);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t kind;
        int32_t expected;
    };
    const std::vector<Case> cases{
        {"empty file", {}, mcs::kTerminalStrip, -1},
        {"another file type", withHeader(7, 1.0f), mcs::kTerminalStrip, -2},
        {"wrong file tag", badTag, mcs::kTerminalStrip, -2},
        {"newer version", withHeader(11, 1.01f), mcs::kTerminalStrip, -3},
        {"terminal strip asked as PLC module", withHeader(11, 1.0f), mcs::kPlcIoModule, -2},
        {"width tag missing", wrongFirstTag, mcs::kTerminalStrip, -4},
        {"main picture tag missing", noMainPicture, mcs::kTerminalStrip, -4},
        {"ends without an end tag", noEndTag, mcs::kTerminalStrip, -5},
        {"header cut short", std::vector<uint8_t>(100, 1), mcs::kTerminalStrip, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(writeBytes(c.bytes), c.kind).result, c.expected) << c.what;
        expectDiagramUntouched();
    }
    EXPECT_EQ(load(folder_.filePath("missing.TIO").toStdString()).result, -5);
    EXPECT_EQ(load(folder_.path().toStdString()).result, -5); // a folder
    expectDiagramUntouched();
}

TEST_F(MultiCellLoad, EveryTruncationFailsAndRollsBack)
{
    // A load that fails part way through the pictures or cell records leaves
    // no appended symbol, marked cells, objects, texts or fonts behind.
    const std::vector<uint8_t> whole = mcs::encodeMcsDataFile(smallComponent());
    for (size_t length = 1; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        ASSERT_EQ(load(writeBytes(cut)).result, -5) << length;
        expectDiagramUntouched();
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(load(writeBytes(whole)).result, 0);
}

TEST_F(MultiCellLoad, HostileCountsAreRefused)
{
    const std::vector<uint8_t> good = mcs::encodeMcsDataFile(smallComponent());
    const size_t count = kMainPictureTagOffset + 4;
    const size_t firstText = count + 4 + 4 * 14; // the text box's text length
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    for (const Case& c : {Case{"huge object count", count, 0x7fffffff}, Case{"text past the end", firstText, 1 << 20},
                          Case{"negative text length", firstText, -1}}) {
        std::vector<uint8_t> bytes = good;
        rw::le::storeI32(bytes.data() + c.offset, c.value);
        EXPECT_EQ(load(writeBytes(bytes)).result, -5) << c.what;
        expectDiagramUntouched();
    }
    // More objects than the picture set may hold.
    mcs::McsDataFileContent many = smallComponent();
    many.mainPicture.assign(kMostDrawingObjects + 1, pictureObject(1));
    EXPECT_EQ(load(write(many)).result, -5);
    expectDiagramUntouched();
}

TEST_F(MultiCellLoad, PlacesTheSymbolItsPicturesAndCells)
{
    addFontName("Courier");
    const Loaded l = load(write(smallComponent(2, 2)), mcs::kTerminalStrip, 3, 2);
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(l.symbol, 1);
    EXPECT_EQ(l.rung, 3);
    EXPECT_EQ(l.column, 2);

    const rw::MULTICELLSYMBOL s = symbol(1);
    EXPECT_EQ(std::string(s.Name, 48), "Test Strip" + std::string(38, ' '));
    EXPECT_EQ(s.StartRung, 3);
    EXPECT_EQ(s.StartColumn, 2);
    EXPECT_EQ(s.Width, 2);
    EXPECT_EQ(s.Height, 2);
    EXPECT_EQ(s.Tag29Value, 77);
    EXPECT_EQ(s.Kind, mcs::kTerminalStrip);
    EXPECT_EQ(s.PictureRanges[0].First, 1);
    EXPECT_EQ(s.PictureRanges[0].Last, 2);
    EXPECT_EQ(s.PictureRanges[1].First, 3);
    EXPECT_EQ(s.PictureRanges[1].Last, 3);
    EXPECT_EQ(s.PictureRanges[2].First, 0);
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);

    // Objects, their placement records and the text box's text and font.
    ASSERT_EQ(GETUBDRAWINGOBJECTS(1), 3);
    ASSERT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 3);
    const rw::DRAWINGOBJECT& text = *drawingObjects(1)->at(1);
    EXPECT_EQ(text.ObjectType, kTextBoxObject);
    EXPECT_EQ(text.Spare2, 7);
    EXPECT_EQ(textAt(*drawingTexts(1), text.Param4), "T100");
    EXPECT_EQ(textAt(fontTable(), text.Param1), "Arial");
    EXPECT_EQ(text.Param1, 2);
    rw::MCSOBJECTINFO info{};
    GETMULTICELLSYMBOLOBJECTINFOSTRUCTURE(2, info);
    EXPECT_EQ(info.X1Offset, 101);
    EXPECT_EQ(info.Y2Offset, 4);
    EXPECT_EQ(info.FlowColourFlag, 1);
    EXPECT_EQ(drawingObjects(1)->at(3)->ForeColor, 110);

    // Exactly the block's cells: plane 1 of rungs 3..5 in columns 2..3, plane 0
    // of rungs 4..5 in columns 2..4.
    EXPECT_EQ(cellsWithCode(kMultiCellSymbolCode), 3 * 2 + 2 * 3);
    for (CellAddress a : {CellAddress{3, 1, 2}, {5, 1, 3}, {4, 0, 4}, {5, 0, 2}})
        EXPECT_EQ(GETLADINDEXSYMBOLPTR(a.rung, a.plane, a.column), -4) << a.rung << a.plane << a.column;
    for (CellAddress a : {CellAddress{3, 0, 2}, {3, 1, 4}, {6, 0, 2}, {6, 1, 2}})
        EXPECT_EQ(GETLADINDEXSYMBOLPTR(a.rung, a.plane, a.column), 0) << a.rung << a.plane << a.column;

    // The cell records: offsets are 1-based; plane-0 records sit one rung lower.
    rw::LADINDEX first{};
    GETLADINDEX(3, 1, 2, first);
    EXPECT_EQ(first.PictureItemPlain, 1);
    EXPECT_EQ(first.WireIdText1, 0);
    EXPECT_EQ(first.WireIdText2, 1);
    EXPECT_EQ(first.IdBoxText2, 1);
    EXPECT_EQ(first.Property1, 5.0f);
    EXPECT_EQ(first.Property2, -6.0f);
    EXPECT_EQ(first.LTLine & 1, 1);
    EXPECT_EQ(first.RBLine, 0);
    EXPECT_EQ(first.PictureItem, 1); // chosen after the load: no wire meets the cell
    EXPECT_EQ(cellField({4, 0, 2}, cellfield::kRunState), 1);

    // The outline is stored twice.
    EXPECT_EQ(s.OutlineCopy[0], s.OutlineLeft);
    EXPECT_EQ(s.OutlineCopy[3], s.OutlineBottom);

    // A second load goes to the next free block and appends its objects.
    const Loaded second = load(write(smallComponent(2, 2)), mcs::kTerminalStrip, 3, 2);
    ASSERT_EQ(second.result, 0);
    EXPECT_EQ(second.symbol, 2);
    EXPECT_EQ(second.rung, 3);
    EXPECT_EQ(second.column, 5); // the plane-0 cells of column 4 are the first's
    EXPECT_EQ(symbol(2).PictureRanges[0].First, 4);
    EXPECT_EQ(symbol(2).PictureRanges[1].Last, 6);
}

TEST_F(MultiCellLoad, OddSizesItemsAndCellRecords)
{
    mcs::McsDataFileContent c = smallComponent(0, -3); // read as 1 x 1
    c.items.push_back({0, {pictureObject(120)}});  // item numbers outside 1..25:
    c.items.push_back({26, {pictureObject(121)}}); // read, their objects dropped
    c.cells = {
        {mcs::kItemChoiceTag, 1, 1, 1, {200, 25, 26, -1}}, // only 0..25 are stored
        {mcs::kItemChoiceTag, 1, 1, 2, {3, 3, 3, 3}},      // column 2 is outside a 1-wide block
        {mcs::kRunStateTag, 2, 0, 1, {1, 0, 0, 0}},        // rung r + 2 is outside
        {mcs::kLineTag, 1, 0, 2, {1, 1, 0, 0}},            // plane 0 of column c + 1 is inside
        {mcs::kItemXTag, 1, 1, 1, {9, 0, 0, 0}},           // out of order: ends the file
    };
    const Loaded l = load(write(c), mcs::kTerminalStrip, 2, 2);
    ASSERT_EQ(l.result, 0);
    const rw::MULTICELLSYMBOL s = symbol(1);
    EXPECT_EQ(s.Width, 1);
    EXPECT_EQ(s.Height, 1);
    // Width 1: one plane-1 column on rungs 2..3 and two plane-0 columns on rung 3.
    EXPECT_EQ(cellsWithCode(-4), 4);
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(3, 0, 3), -4);
    EXPECT_EQ(GETUBDRAWINGOBJECTS(1), 3);
    for (int32_t k = 2; k <= 25; ++k) EXPECT_EQ(s.PictureRanges[k].First, 0) << k;

    rw::LADINDEX cell{};
    GETLADINDEX(2, 1, 2, cell);
    EXPECT_EQ(cell.PictureItemPlain, 0);
    EXPECT_EQ(cell.PictureItemFirstSide, 25);
    EXPECT_EQ(cell.PictureItemSecondSide, 0);
    EXPECT_EQ(cell.PictureItemBothSides, 0);
    EXPECT_EQ(cell.Property1, 0.0f);
    EXPECT_EQ(GETLADINDEXHIGHLIGHT(2, 1, 3), 0);
    EXPECT_EQ(cellsWithCode(3), 0);
    EXPECT_EQ(cellField({4, 0, 2}, cellfield::kRunState), 0);
    EXPECT_EQ(GETLADINDEXLTLINE(3, 0, 3) & 1, 1);
    EXPECT_EQ(GETLADINDEXRBLINE(3, 0, 3) & 1, 1);
}

TEST_F(MultiCellLoad, NoFreeBlockAppendsNothing)
{
    makeDiagram(2, 2);
    // 2 x 1 needs three columns.
    EXPECT_EQ(load(write(smallComponent(2, 1))).result, -6);
    expectDiagramUntouched();
    EXPECT_EQ(load(write(smallComponent(1, 1))).result, 0);
}

TEST_F(MultiCellLoad, ProgramSampleFilesLoad)
{
    const std::filesystem::path bin = QCoreApplication::applicationDirPath().toStdString();
    struct Sample {
        const char* file;
        int32_t kind;
    };
    makeDiagram(60, 20);
    int32_t n = 0;
    for (const Sample& sample : {Sample{"Terminal Strips/Terminal Strip - 4 Terminals.TIO", mcs::kTerminalStrip},
                                 Sample{"PLC IO Modules/PLC Input Module - 8 Inputs.PIO", mcs::kPlcIoModule},
                                 Sample{"Variable Speed Drive Modules/Variable Speed Drive.VIO",
                                        mcs::kVariableSpeedDrive},
                                 Sample{"Soft Starter Modules/Soft Starter.SIO", mcs::kSoftStarter}}) {
        const std::string path = (bin / sample.file).string();
        EXPECT_EQ(load(path, sample.kind % 4 + 1).result, -2) << sample.file;
        const Loaded l = load(path, sample.kind, 2, 2);
        ASSERT_EQ(l.result, 0) << sample.file;
        EXPECT_EQ(l.symbol, ++n);
        const rw::MULTICELLSYMBOL s = symbol(n);
        EXPECT_EQ(s.Kind, sample.kind);
        EXPECT_GT(s.PictureRanges[0].Last, 0) << sample.file;
        EXPECT_GT(s.PictureRanges[1].Last, 0) << sample.file;
        int32_t covering = 0;
        EXPECT_EQ(ISCELLPARTOFMULTICELLSYMBOL(l.rung, 1, l.column, covering), 9);
        EXPECT_EQ(covering, n);
    }
}

TEST_F(MultiCellBlocks, FitAndFreeTests)
{
    makeDiagram(6, 5);
    struct Case {
        int32_t rung, column, width, height, expected;
    };
    for (const Case& c : {
             Case{1, 1, 1, 1, -1},
             Case{1, 4, 1, 1, -1},  // plane-0 cells end in the last column
             Case{1, 5, 1, 1, 0},   // they would pass it
             Case{1, 1, 5, 1, 0},   // w + 1 columns needed
             Case{1, 1, 4, 5, -1},  // the whole diagram
             Case{2, 1, 1, 5, 0},   // r + h past the last rung
             Case{0, -3, 1, 1, -1}, // start values below 1 count as 1
         })
        EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(c.rung, c.column, c.width, c.height), c.expected)
            << c.rung << " " << c.column << " " << c.width << " " << c.height;

    SETLADINDEXSYMBOLPTR(2, 0, 2, 12); // a symbol inside the 1 x 1 block at (1, 1)
    EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(1, 1, 1, 1), 0);
    EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(1, 2, 1, 1), 0);
    SETLADINDEXRBLINE(1, 1, 3, 1); // a line in the plane-1 cell at (1, 3)
    EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(1, 3, 1, 1), 0);
    EXPECT_EQ(ISAREANEEDEDFORMULTICELLSYMBOLEMPTY(2, 3, 1, 1), -1);

    int32_t rung = 0, column = 0;
    EXPECT_EQ(GETSTARTINGPOSITIONFORMULTICELLSYMBOL(1, 1, 1, 1, rung, column), 1);
    EXPECT_EQ(rung, 1); // forward along the rung first
    EXPECT_EQ(column, 4);
    EXPECT_EQ(GETSTARTINGPOSITIONFORMULTICELLSYMBOL(5, 4, 1, 1, rung, column), 1);
    EXPECT_EQ(rung, 5); // nothing fits forward: backward from the start
    EXPECT_EQ(column, 4);
    EXPECT_EQ(GETSTARTINGPOSITIONFORMULTICELLSYMBOL(1, 1, 4, 6, rung, column), 0);
}

TEST_F(MultiCellBlocks, PositionBitsAndHighlight)
{
    ASSERT_EQ(load(write(smallComponent(3, 3)), mcs::kTerminalStrip, 2, 2).result, 0);
    ASSERT_EQ(load(write(smallComponent(1, 2)), mcs::kTerminalStrip, 2, 7).result, 0);
    struct Case {
        int32_t rung, plane, column, bits, symbol;
    };
    for (const Case& c : {
             Case{2, 1, 2, 9, 1},   // top-left plane-1 cell: first column, first rung
             Case{2, 1, 3, 10, 1},  // inner column
             Case{2, 1, 4, 12, 1},  // last plane-1 column c + w - 1
             Case{3, 0, 5, 18, 1},  // plane-0 column c + w is an inner column
             Case{4, 0, 2, 33, 1},  // rung r + h - 1
             Case{5, 1, 4, 20, 1},  // rung r + h counts as inner
             Case{2, 0, 2, 0, 0},   // plane 0 of the first rung is not covered
             Case{3, 1, 7, 33, 2},  // one-column block: bit 0, not bit 2
             Case{3, 0, 8, 34, 2},
         }) {
        int32_t n = 0;
        EXPECT_EQ(ISCELLPARTOFMULTICELLSYMBOL(c.rung, c.plane, c.column, n), c.bits)
            << c.rung << c.plane << c.column;
        EXPECT_EQ(n, c.symbol);
    }

    EXPECT_EQ(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(2), 0);
    for (int32_t r = 2; r <= 4; ++r) SETLADINDEXHIGHLIGHT(r, 1, 7, 1);
    for (int32_t r = 3; r <= 4; ++r)
        for (int32_t c = 7; c <= 8; ++c) SETLADINDEXHIGHLIGHT(r, 0, c, 1);
    EXPECT_EQ(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(2), -1);
    SETLADINDEXHIGHLIGHT(4, 0, 8, 0);
    EXPECT_EQ(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(2), 0);
    EXPECT_EQ(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(3), 0);
}

TEST_F(MultiCellDelete, HighlightedSymbolsTakeExactlyTheirObjects)
{
    for (int32_t column : {1, 3, 5})
        ASSERT_EQ(load(write(smallComponent(1, 1)), mcs::kTerminalStrip, 1, column).result, 0);
    ASSERT_EQ(GETUBDRAWINGOBJECTS(1), 9);
    ASSERT_EQ(GETUBDRAWINGTEXT(1), 3);
    // Mark the third symbol's objects so they can be found after the move, and
    // put their corners inside the first symbol's outline: position must not
    // decide what goes.
    const rw::MULTICELLSYMBOL first = symbol(1);
    for (int32_t i = 7; i <= 9; ++i) {
        rw::DRAWINGOBJECT& o = *drawingObjects(1)->at(i);
        o.FillColor = 1000 + i;
        o.X1 = o.X2 = first.OutlineLeft + 1;
        o.Y1 = o.Y2 = first.OutlineTop + 1;
        mcsObjectInfos().at(i)->X1Offset = 2000 + i;
    }
    SETLADINDEXHIGHLIGHT(1, 1, 1, 1);
    SETLADINDEXHIGHLIGHT(1, 1, 3, 1);
    ACCESSDIAGRAMMODIFIEDFLAG(0);
    DELETEHIGHLIGHTEDMULTICELLSYMBOLS();

    ASSERT_EQ(GETUBMULTICELLSYMBOLS(), 1);
    const rw::MULTICELLSYMBOL left = symbol(1);
    EXPECT_EQ(left.StartColumn, 5);
    EXPECT_EQ(left.PictureRanges[0].First, 1);
    EXPECT_EQ(left.PictureRanges[0].Last, 2);
    EXPECT_EQ(left.PictureRanges[1].First, 3);
    EXPECT_EQ(left.PictureRanges[1].Last, 3);
    EXPECT_EQ(left.PictureRanges[2].First, 0);
    EXPECT_EQ(left.PictureRanges[2].Last, 0);
    ASSERT_EQ(GETUBDRAWINGOBJECTS(1), 3);
    ASSERT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(drawingObjects(1)->at(i)->FillColor, 1006 + i);
        EXPECT_EQ(mcsObjectInfos().at(i)->X1Offset, 2006 + i);
    }
    // The remaining text box still shows its own text.
    ASSERT_EQ(GETUBDRAWINGTEXT(1), 1);
    EXPECT_EQ(textAt(*drawingTexts(1), drawingObjects(1)->at(1)->Param4), "T100");
    EXPECT_NE(ACCESSDIAGRAMMODIFIEDFLAG(2), 0);
    // The covered cells are the main program's to erase.
    EXPECT_EQ(GETLADINDEXSYMBOLPTR(1, 1, 1), -4);
}

TEST_F(MultiCellDelete, HighlightedPictureObjectsKeepEveryRangeOnItsObjects)
{
    for (int32_t column : {1, 3})
        ASSERT_EQ(load(write(smallComponent(1, 1)), mcs::kTerminalStrip, 1, column).result, 0);
    for (int32_t i = 1; i <= 6; ++i) drawingObjects(1)->at(i)->FillColor = i;
    drawingObjects(1)->at(1)->Status = kObjectOnlySelected;      // symbol 1's text box
    drawingObjects(1)->at(3)->Status = kObjectSelectedWithOthers; // symbol 1's whole item 1
    drawingObjects(1)->at(5)->Status = kObjectGroupContainer;     // not highlighted
    DELETEHIGHLIGHTEDMCSDRAWOBJECTS();

    ASSERT_EQ(GETUBDRAWINGOBJECTS(1), 4);
    ASSERT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 4);
    const std::array<int32_t, 4> kept{2, 4, 5, 6};
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(drawingObjects(1)->at(i)->FillColor, kept[size_t(i - 1)]);
    EXPECT_EQ(symbol(1).PictureRanges[0].First, 1);
    EXPECT_EQ(symbol(1).PictureRanges[0].Last, 1);
    EXPECT_EQ(symbol(1).PictureRanges[1].First, 0);
    EXPECT_EQ(symbol(1).PictureRanges[1].Last, 0);
    EXPECT_EQ(symbol(2).PictureRanges[0].First, 2);
    EXPECT_EQ(symbol(2).PictureRanges[0].Last, 3);
    EXPECT_EQ(symbol(2).PictureRanges[1].First, 4);
    EXPECT_EQ(textAt(*drawingTexts(1), drawingObjects(1)->at(2)->Param4), "T100");
    EXPECT_EQ(GETUBDRAWINGTEXT(1), 1);
}

TEST_F(MultiCellTest, FontCompactionRenumbersPictureTextBoxes)
{
    addFontName("Unused");
    ASSERT_EQ(load(write(smallComponent())).result, 0);
    ASSERT_EQ(drawingObjects(1)->at(1)->Param1, 2);
    EXPECT_TRUE(isFontIndexUsed(2));
    updateFontTable();
    EXPECT_EQ(fontTable().upper(), 1);
    EXPECT_EQ(drawingObjects(1)->at(1)->Param1, 1);
    EXPECT_EQ(textAt(fontTable(), 1), "Arial");
}

TEST_F(MultiCellTest, RecordExportsAndLibraryPictureData)
{
    SIZEMULTICELLSYMBOLARRAY(2, 0);
    SIZEMULTICELLSYMBOLOBJECTINFOARRAY(3, 0);
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 2);
    EXPECT_EQ(GETUBMULTICELLSYMBOLOBJECTINFO(), 3);
    rw::MULTICELLSYMBOL record{};
    record.Kind = 4;
    record.PictureRanges[25] = {7, 8};
    SETMULTICELLSYMBOLSTRUCTURE(2, record);
    SETMULTICELLSYMBOLSTRUCTURE(3, record); // outside: ignored
    SIZEMULTICELLSYMBOLARRAY(3, 1);
    EXPECT_EQ(symbol(2).Kind, 4);
    EXPECT_EQ(symbol(2).PictureRanges[25].Last, 8);
    rw::MULTICELLSYMBOL untouched{};
    untouched.Kind = 9;
    GETMULTICELLSYMBOLSTRUCTURE(4, untouched);
    EXPECT_EQ(untouched.Kind, 9);

    SIZELIBPICDATAARRAY(2, 0);
    rw::SYMBOLDRAWINGOBJECT primitive{};
    primitive.Kind = 5;
    primitive.X2 = -300;
    SETLIBPICDATASTRUCTURE(2, primitive);
    rw::SYMBOLDRAWINGOBJECT back{};
    GETLIBPICDATASTRUCTURE(2, back);
    EXPECT_EQ(back.Kind, 5);
    EXPECT_EQ(back.X2, -300);
    // The address is element 0 of the packed 36-byte records.
    const auto* base = reinterpret_cast<const uint8_t*>(GETLIBPICDATAARRAYPTR());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(std::memcmp(base + 2 * 36, libraryPictureData().at(2)->data(), 36), 0);
}

TEST_F(MultiCellBlocks, HugeValuesStayInsideTheTables)
{
    // A record the main program stored with a huge block, and huge start
    // values: every routine answers at once and touches only the tables.
    SIZEMULTICELLSYMBOLARRAY(1, 0);
    rw::MULTICELLSYMBOL s{};
    s.StartRung = 2;
    s.StartColumn = 2;
    s.Width = 0x3fffffff;
    s.Height = 0x3fffffff;
    s.PictureRanges[0] = {1, 0x7fffffff};
    SETMULTICELLSYMBOLSTRUCTURE(1, s);
    for (int32_t r = 0; r <= cellTableRungs(); ++r)
        for (int32_t c = 0; c <= cellTableColumns(); ++c) SETLADINDEXHIGHLIGHT(r, 1, c, 1);
    EXPECT_EQ(ISENTIREMULTICELLSYMBOLHIGHLIGHTED(1), 0);
    EXPECT_EQ(SETALLMULTICELLSYMBOLPICTUREITEMPTRS(), 0);
    SETALLMULTICELLSYMBOLOBJECTVALUES();
    EXPECT_EQ(symbol(1).PictureRanges[0].Last, 0);
    SETALLMULTICELLSYMBOLOUTLINERECTS();
    int32_t rung = 0, column = 0;
    EXPECT_EQ(GETSTARTINGPOSITIONFORMULTICELLSYMBOL(0x7fffffff, 0x7fffffff, 1, 1, rung, column), 1);
    EXPECT_EQ(rung, 11); // the backward pass starts inside the diagram
    EXPECT_EQ(column, 7);
    DELETEHIGHLIGHTEDMULTICELLSYMBOLS();
    EXPECT_EQ(GETUBMULTICELLSYMBOLS(), 0);
}
