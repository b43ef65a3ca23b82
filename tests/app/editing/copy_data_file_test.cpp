// The clipboard file's writer and reader as plain functions: a file with
// every section reads back to the same bytes; a wrong type, a newer version,
// every truncation and every broken count, index or position is refused
// whole.

#include "app/editing/copy_data_file.h"

#include "app/records/stored_records.h"
#include "shared/le_codec.h"

#include <gtest/gtest.h>

#include <functional>

namespace relaywright {
namespace {

constexpr int32_t kFrames = 2; // every class has two frames here

int32_t twoFrames(int32_t) { return kFrames; }
int32_t noLineStyle(int32_t) { return 0; }

CopyDataReadContext context(int32_t type = 5)
{
    CopyDataReadContext c;
    c.expectedType = type;
    c.maxFramesOfClass = twoFrames;
    c.lineStyleOfClass = noLineStyle;
    return c;
}

rw::LADSYMBOL symbolNamed(const char* name, int32_t symbolClass, int32_t classType)
{
    rw::LADSYMBOL s{};
    std::fill(std::begin(s.LibraryName), std::end(s.LibraryName), ' ');
    std::fill(std::begin(s.SymbolName), std::end(s.SymbolName), ' ');
    std::copy_n(name, std::strlen(name), s.SymbolName);
    s.Class = symbolClass;
    s.ClassType = classType;
    s.FirstDrawRange = 1;
    return s;
}

template <class Set> rw::LADINDEX cellWith(Set set)
{
    rw::LADINDEX cell{};
    set(cell);
    return cell;
}

// A block of two rungs and three columns with a coil and its contact, a
// common point pair, a switch group pair, texts, a power point set, a
// transformer, a text box and a multi-cell symbol with one picture.
CopyDataFile sampleFile()
{
    CopyDataFile f;
    f.header = rw::FileHeader::make("The Relaywright Diagram Copy Data, by ZPK Software", rw::FileHeaderType::DiagramCopyData,
                                    kCopyDataVersion);
    f.cellsFlag = 1;
    f.objectCount = 1;
    f.symbolSize = {12, 14};
    CopyDataCells& c = f.cells.emplace();
    c.area = {};
    c.area.Present = 1, c.area.FirstRung = 3, c.area.FirstColumn = 2, c.area.FirstPlane = 1;
    c.area.ColumnsSpanned = 3, c.area.RungsSpanned = 2, c.area.Plane0Cells = 3, c.area.Plane1Cells = 3, c.area.Rows = 3;
    c.resize();
    c.symbols.push_back(symbolNamed("COIL", 7, 7));
    c.symbols.push_back(symbolNamed("COMMON", 6, 5));
    c.symbols.push_back(symbolNamed("SWITCH", 40, 2));
    for (int k = 0; k < 3 * 2 * kFrames; ++k) c.drawPointers.push_back({1, 1});
    c.symbols[2].FirstDrawRange = 1 + 2 * kFrames;
    c.symbols[3].FirstDrawRange = 1 + 4 * kFrames;
    rw::SYMBOLDRAWINGOBJECT line{};
    line.Kind = 1, line.X2 = 10;
    c.primitives.push_back(line);
    c.texts = {"", "CR1", "START"};
    c.cell(1, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 1; x.DescriptionText = 1; x.AssignmentLink = 1; });
    c.cell(2, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 1; x.IdBoxText1 = 2; x.AssignmentLink = -1; });
    c.cell(3, 1, 1) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 2; x.AssignmentLink = 1; });
    c.cell(3, 1, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 2; x.AssignmentLink = 1; });
    c.cell(1, 0, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 3; x.DeviceGroup = 1; });
    c.cell(2, 0, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = 3; x.DeviceGroup = 1; });
    c.cell(2, 1, 2) = cellWith([](rw::LADINDEX& x) { x.SymbolCode = -1; x.LTLine = 1; x.RBLine = 1; });
    c.crossover(1, 1) = 2;
    rw::LADASSIGNMENT child{};
    child.ChildRung = 1, child.ChildPlane = 1, child.ChildColumn = 2;
    c.assignments.members.push_back(child);
    c.assignments.sets.push_back({1, 1});
    c.commonPoints.members.push_back({1, 1, 3});
    c.commonPoints.members.push_back({2, 1, 3});
    c.commonPoints.sets.push_back({1, 2});
    c.groups[0].members.push_back({5, 2, 0, 1});
    c.groups[0].members.push_back({5, 2, 0, 2});
    c.groups[0].sets.push_back({1, 2});
    for (int k = 0; k < 4; ++k) {
        rw::POWERPOINT p{};
        p.PowerType = 1, p.PointCount = 2, p.Rung = 0, p.Plane = 0, p.Column = k, p.FlowColour = 0x0000FF;
        c.powerPoints.push_back(p);
        c.powerPointLines.push_back({1, 16});
        c.powerPointWireStyles.push_back({3, 4});
    }
    rw::XFMR x{};
    x.Rung = 1, x.Plane = 1, x.Column = 0, x.Kind = 4, x.WindingType = 1;
    std::fill_n(x.Label1, 4 * 7, ' ');
    x.Label1[0] = 'H', x.Label1[1] = '1';
    c.transformers.push_back(x);
    c.transformerFlowColours.push_back({1, 2, 3});
    c.transformerWireStyles.push_back({1, 2, 3, 4, 5, 6});

    CopyDataObjects& o = f.objects.emplace();
    rw::DRAWINGOBJECT box{};
    box.ObjectType = 10, box.Status = 1, box.Param1 = 2, box.Param4 = 2, box.GroupNumber = 4;
    box.X1 = 10, box.Y1 = 10, box.X2 = 60, box.Y2 = 30;
    o.objects.push_back(box);
    rw::DrawingObjectGridReference reference{};
    reference.Rung[0] = 3, reference.Column[0] = 2, reference.Rung[1] = 4, reference.Column[1] = 3;
    o.references.push_back(reference);
    o.texts = {"", "", "NOTE"};
    f.fonts = {"", "Arial", "Courier New"};

    rw::MULTICELLSYMBOL module{};
    std::fill(std::begin(module.Name), std::end(module.Name), ' ');
    module.StartRung = 1, module.StartColumn = 1, module.Width = 2, module.Height = 1;
    module.PictureRanges[0] = {1, 1};
    f.multiCell.symbols.push_back(module);
    rw::DRAWINGOBJECT picture = box;
    picture.Param4 = 1;
    f.multiCell.pictures = {rw::DRAWINGOBJECT{}, picture};
    rw::MCSOBJECTINFO info{};
    info.X1Offset = 4;
    f.multiCell.pictureInfos = {rw::MCSOBJECTINFO{}, info};
    f.multiCell.texts = {"", "TAG"};
    return f;
}

TEST(CopyDataFileFormat, AFileWithEverySectionReadsBackToTheSameBytes)
{
    const std::vector<uint8_t> bytes = encodeCopyDataFile(sampleFile());
    EXPECT_EQ(rw::le::loadI32(bytes.data() + kCopyDataContentKindOffset), kCopyCellsAndObjects);
    const CopyDataRead read = readCopyDataFile(bytes, context());
    ASSERT_EQ(read.status, CopyDataStatus::Ok);
    ASSERT_TRUE(read.file.cells && read.file.objects);
    EXPECT_EQ(read.file.cells->texts, (std::vector<std::string>{"", "CR1", "START"}));
    EXPECT_EQ(read.file.fonts[2], "Courier New");
    EXPECT_EQ(read.file.multiCell.texts[1], "TAG");
    EXPECT_EQ(encodeCopyDataFile(read.file), bytes);
}

TEST(CopyDataFileFormat, AnotherTypeANewerVersionAndAShortHeaderAreRefused)
{
    std::vector<uint8_t> bytes = encodeCopyDataFile(sampleFile());
    EXPECT_EQ(readCopyDataFile(bytes, context(7)).status, CopyDataStatus::WrongType);
    rw::le::storeF32(bytes.data() + 75, 2.0f);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::NewerVersion);
    rw::le::storeF32(bytes.data() + 75, 0.9f);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::Invalid);
    bytes.resize(200);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::TooShort);
}

TEST(CopyDataFileFormat, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    const std::vector<uint8_t> bytes = encodeCopyDataFile(sampleFile());
    const size_t prologueEnd = rw::FileHeader::kSize + kCopyDataPrologueSize;
    for (size_t size = prologueEnd; size < bytes.size(); ++size) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_EQ(readCopyDataFile(cut, context()).status, CopyDataStatus::Invalid) << size;
    }
}

TEST(CopyDataFileFormat, EveryBrokenIndexOrPositionRefusesTheWholeFile)
{
    using Break = std::function<void(CopyDataFile&)>;
    const std::pair<const char*, Break> cases[] = {
        {"symbol index", [](CopyDataFile& f) { f.cells->cell(1, 1, 1).SymbolCode = 4; }},
        {"text index", [](CopyDataFile& f) { f.cells->cell(1, 1, 1).DescriptionText = 3; }},
        {"assignment set", [](CopyDataFile& f) { f.cells->cell(1, 1, 1).AssignmentLink = 2; }},
        {"child's set", [](CopyDataFile& f) { f.cells->cell(2, 1, 1).AssignmentLink = -2; }},
        {"common-point set", [](CopyDataFile& f) { f.cells->cell(3, 1, 1).AssignmentLink = 2; }},
        {"switch-group set", [](CopyDataFile& f) { f.cells->cell(1, 0, 2).DeviceGroup = 2; }},
        {"draw pointers of a symbol", [](CopyDataFile& f) { f.cells->symbols[3].FirstDrawRange = 10; }},
        {"pointer range", [](CopyDataFile& f) { f.cells->drawPointers[2] = {1, 2}; }},
        {"set range", [](CopyDataFile& f) { f.cells->commonPoints.sets[1] = {1, 3}; }},
        {"member outside the block", [](CopyDataFile& f) { f.cells->assignments.members[1].ChildColumn = 4; }},
        {"member plane", [](CopyDataFile& f) { f.cells->groups[0].members[1].MemberPlane = 2; }},
        {"power points per set", [](CopyDataFile& f) { f.cells->powerPoints[1].PointCount = 5; }},
        {"power point offset", [](CopyDataFile& f) { f.cells->powerPoints[1].Column = -1; }},
        {"transformer offset", [](CopyDataFile& f) { f.cells->transformers[1].Rung = 3; }},
        {"block shape", [](CopyDataFile& f) { f.cells->area.Plane1Cells = 4; }},
        {"block rows", [](CopyDataFile& f) { f.cells->area.Rows = 9; }},
        {"text box text", [](CopyDataFile& f) { f.objects->objects[1].Param4 = 3; }},
        {"text box font", [](CopyDataFile& f) { f.objects->objects[1].Param1 = 3; }},
        {"grid reference", [](CopyDataFile& f) { f.objects->references[1].Rung[0] = -1; }},
        {"picture range", [](CopyDataFile& f) { f.multiCell.symbols[0].PictureRanges[0] = {1, 2}; }},
        {"picture text", [](CopyDataFile& f) { f.multiCell.pictures[1].Param4 = 2; }},
        {"multi-cell place", [](CopyDataFile& f) { f.multiCell.symbols[0].StartRung = 3; }},
    };
    for (const auto& [name, breakIt] : cases) {
        CopyDataFile file = sampleFile();
        breakIt(file);
        const CopyDataRead read = readCopyDataFile(encodeCopyDataFile(file), context());
        EXPECT_EQ(read.status, CopyDataStatus::Invalid) << name;
        EXPECT_FALSE(read.file.cells.has_value()) << name;
    }
}

TEST(CopyDataFileFormat, NothingSelectedIsHeaderAndPrologueOnly)
{
    CopyDataFile file;
    file.header = sampleFile().header;
    const std::vector<uint8_t> bytes = encodeCopyDataFile(file);
    EXPECT_EQ(bytes.size(), rw::FileHeader::kSize + static_cast<size_t>(kCopyDataPrologueSize));
    const CopyDataRead read = readCopyDataFile(bytes, context());
    EXPECT_EQ(read.status, CopyDataStatus::Ok);
    EXPECT_EQ(read.file.contentKind(), kCopyNothing);
}

} // namespace
} // namespace relaywright
