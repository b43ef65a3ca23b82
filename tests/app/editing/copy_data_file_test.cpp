// The clipboard file's writer and reader as plain functions: a file with
// every section reads back to the same bytes; a wrong type, a newer version,
// every truncation and every broken count, index or position is refused
// whole.

#include "app/editing/copy_data_file.h"

#include "shared/le_codec.h"
#include "tests/app/editing/copy_data_sample.h"

#include <gtest/gtest.h>

#include <functional>

namespace relaywright {
namespace {

using copy_test::kSampleFrames;

// Gives the same answer for whatever class is asked. It has to be the frame count the sample's
// draw pointers are laid out for, or the reader would look for runs of another length.
int32_t twoFrames(int32_t) { return kSampleFrames; }
int32_t noLineStyle(int32_t) { return 0; }

// The default of 5 matches the type in the sample's header, so a test passes another number only
// when it wants the type refused.
CopyDataReadContext context(int32_t type = 5)
{
    CopyDataReadContext c;
    c.expectedType = type;
    c.maxFramesOfClass = twoFrames;
    c.lineStyleOfClass = noLineStyle;
    return c;
}

TEST(CopyDataFileFormat, AFileWithEverySectionReadsBackToTheSameBytes)
{
    const std::vector<uint8_t> bytes = encodeCopyDataFile(copy_test::sampleCopyDataFile());
    // The sample fills both sections but sets no content kind, so the kind found in these bytes is
    // one the encoder worked out.
    EXPECT_EQ(rw::le::loadI32(bytes.data() + kCopyDataContentKindOffset), kCopyCellsAndObjects);
    const CopyDataRead read = readCopyDataFile(bytes, context());
    ASSERT_EQ(read.status, CopyDataStatus::Ok);
    ASSERT_TRUE(read.file.cells && read.file.objects);
    EXPECT_EQ(read.file.cells->texts, (std::vector<std::string>{"", "CR1", "START"}));
    EXPECT_EQ(read.file.fonts[2], "Courier New");
    EXPECT_EQ(read.file.multiCell.texts[1], "TAG");
    // Encoding the result again compares everything the writer puts out, including fields not
    // named above; a value lost or changed in reading shows as a byte difference.
    EXPECT_EQ(encodeCopyDataFile(read.file), bytes);
}

TEST(CopyDataFileFormat, AnotherTypeANewerVersionAndAShortHeaderAreRefused)
{
    std::vector<uint8_t> bytes = encodeCopyDataFile(copy_test::sampleCopyDataFile());
    EXPECT_EQ(readCopyDataFile(bytes, context(7)).status, CopyDataStatus::WrongType);
    // The version is a float at byte 75, patched in place, so each later step starts from what the
    // one before left in the buffer.
    rw::le::storeF32(bytes.data() + 75, 2.0f);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::NewerVersion);
    // A version can also be too low: 0.9 is not newer, so it comes back as Invalid and not as
    // NewerVersion.
    rw::le::storeF32(bytes.data() + 75, 0.9f);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::Invalid);
    // The buffer still holds version 0.9, so TooShort instead of Invalid shows that the length is
    // judged first. At 200 bytes the file ends before the cells flag at byte 233.
    bytes.resize(200);
    EXPECT_EQ(readCopyDataFile(bytes, context()).status, CopyDataStatus::TooShort);
}

TEST(CopyDataFileFormat, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    const std::vector<uint8_t> bytes = encodeCopyDataFile(copy_test::sampleCopyDataFile());
    const size_t prologueEnd = rw::FileHeader::kSize + kCopyDataPrologueSize;
    // Starts at the first length that holds header and prologue whole. From there on the prologue
    // announces sections that are cut off, which counts as Invalid and not as TooShort.
    for (size_t size = prologueEnd; size < bytes.size(); ++size) {
        // Each cut is a vector of its own, so a read past its end leaves the allocation instead of
        // landing in the rest of the full file.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_EQ(readCopyDataFile(cut, context()).status, CopyDataStatus::Invalid) << size;
    }
}

TEST(CopyDataFileFormat, EveryBrokenIndexOrPositionRefusesTheWholeFile)
{
    using Break = std::function<void(CopyDataFile&)>;
    // Each case spoils one value, often by the smallest step that leaves its range. The sample has
    // symbols 0 to 3, so code 4 is the first without a record. Its draw pointers end at 12 and a
    // symbol needs four, so a start of 9 fits (9 to 12) and 10 does not. There is one primitive,
    // so the range {1, 2} runs one too far.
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
        // A fresh sample for each case, since the break changes it and must not carry over into
        // the next one.
        CopyDataFile file = copy_test::sampleCopyDataFile();
        breakIt(file);
        const CopyDataRead read = readCopyDataFile(encodeCopyDataFile(file), context());
        EXPECT_EQ(read.status, CopyDataStatus::Invalid) << name;
        // Holds also for breaks in the objects or pictures: a caller never gets the good cells of
        // a bad file.
        EXPECT_FALSE(read.file.cells.has_value()) << name;
    }
}

TEST(CopyDataFileFormat, NothingSelectedIsHeaderAndPrologueOnly)
{
    CopyDataFile file;
    // The header must still be a real one, because the reader checks type and version even when
    // nothing follows.
    file.header = copy_test::sampleCopyDataFile().header;
    const std::vector<uint8_t> bytes = encodeCopyDataFile(file);
    EXPECT_EQ(bytes.size(), rw::FileHeader::kSize + static_cast<size_t>(kCopyDataPrologueSize));
    const CopyDataRead read = readCopyDataFile(bytes, context());
    EXPECT_EQ(read.status, CopyDataStatus::Ok);
    EXPECT_EQ(read.file.contentKind(), kCopyNothing);
}

} // namespace
} // namespace relaywright

namespace relaywright {
namespace {

// A version 1.7 file of one drawing object: the object in its 52-byte form
// (whose first 44 bytes are the older object), a grid reference, no texts, a
// font and no multi-cell symbols.
std::vector<uint8_t> objectFileOfVersion17(const rw::DRAWINGOBJECT& object)
{
    // Written field by field, since the order and width of each write is the old layout under
    // test.
    rw::le::Writer out;
    rw::FileHeader header = copy_test::sampleCopyDataFile().header;
    header.version = 1.7f;
    header.reserved = kCopyObjects;
    out.bytes(header.encode());
    out.fill(' ', 50);
    out.fill(0, 50);
    // The cells flag, 0 for no block, then the object count of 1.
    out.i16(0);
    out.i16(1);
    out.fill(0, 54);
    out.i16(1);
    out.i16(0);
    out.i16(0);
    // Lists are stored from index 0 with an empty record there, so the object itself becomes
    // record 1, where the test looks for it.
    for (const rw::DRAWINGOBJECT& o : {rw::DRAWINGOBJECT{}, object}) {
        rw::DrawingObjectPacked packed{};
        rw::narrow(o, packed);
        out.bytes(packed);
    }
    for (int k = 0; k < 2; ++k) out.bytes(rw::encodeWide(rw::DrawingObjectGridReference{}));
    out.i16(0); // the empty text
    // The font list: upper bound 1, then a length of 0 for the empty name at index 0, then length
    // and characters of "Arial".
    out.i16(1);
    out.i16(0);
    out.i16(5);
    out.text("Arial", 5);
    out.i32(0);
    return out.take();
}

TEST(CopyDataFileFormat, AnOlderVersionIsReadThroughItsOwnForms)
{
    rw::DRAWINGOBJECT box{};
    box.ObjectType = 3, box.X1 = 200, box.Y1 = 300, box.X2 = 260, box.Y2 = 340, box.ForeColor = 0x123456;
    const CopyDataRead read = readCopyDataFile(objectFileOfVersion17(box), context());
    ASSERT_EQ(read.status, CopyDataStatus::Ok);
    ASSERT_TRUE(read.file.objects.has_value());
    const rw::DRAWINGOBJECT& object = read.file.objects->objects[1];
    // Both axes move by 95: X1 goes from 200 to 105 and Y2 from 340 to 245, while the colour
    // passes unchanged.
    EXPECT_EQ(object.X1, 200 - 95) << "the old corners move onto the current grid";
    EXPECT_EQ(object.Y2, 340 - 95);
    EXPECT_EQ(object.ForeColor, 0x123456);
    EXPECT_EQ(read.file.fonts, (std::vector<std::string>{"", "Arial"}));
}

} // namespace
} // namespace relaywright
