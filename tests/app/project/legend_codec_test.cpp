// The legend file's codec: the fixture legend's bytes at the places the
// layout fixes, the round trip, and files that are refused whole: another
// kind, a newer version, every cut, inflated counts and lengths, bytes after
// the last picture, indexes out of range.

#include "app/project/legend_codec.h"

#include "app/tables/global_values.h"
#include "shared/le_codec.h"
#include "tests/app/project/legend_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace relaywright {
namespace {

using legend_test::fixtureWorkingCopy;

// Checks the legend codec in both directions against the fixture working copy.
// numberLegendForWriting turns the working copy into file content with table indexes,
// encodeLegendFile puts that content behind a header, and decodeLegendFile reads the bytes back.
// The layout tests look at fixed offsets; the refusal tests spoil good bytes or good content and
// expect the matching result code. The header comes from the shared template table, indexed by the
// file type.
rw::FileHeader legendHeader()
{
    return makeFileHeaderTemplates()[static_cast<size_t>(rw::FileHeaderType::Legend)];
}

std::vector<uint8_t> fixtureBytes()
{
    LegendWorkingCopy copy = fixtureWorkingCopy();
    return encodeLegendFile(numberLegendForWriting(copy), legendHeader());
}

// Numbering writes 1-based indexes into Param4, both in the content and back in the working copy,
// where 0 in a text box means no text. The captions are three blanks and "Drawn by": the blank one
// drops out, so "Drawn by" becomes text 1, not 2. Picture boxes keep their gaps: the second has no
// picture but still takes slot 2.
TEST(LegendCodec, TheWriterNumbersTextsWithoutGapsAndPictureBoxesBySlot)
{
    LegendWorkingCopy copy = fixtureWorkingCopy();
    const LegendFileContent content = numberLegendForWriting(copy);
    EXPECT_EQ(content.texts, std::vector<std::string>({"Drawn by"}));
    EXPECT_EQ(copy.objects[1].Param4, 0); // blanks only: no text
    EXPECT_EQ(copy.objects[5].Param4, 1);
    for (int32_t box = 0; box < 3; ++box) EXPECT_EQ(copy.objects[static_cast<size_t>(2 + box)].Param4, box + 1);
    EXPECT_EQ(content.objects[5].Param4, 1);
    EXPECT_FALSE(content.pictures[0].empty());
    EXPECT_TRUE(content.pictures[1].empty());
    EXPECT_FALSE(content.pictures[2].empty());
}

// The offsets are spelled out as numbers, so a shift in the layout shows up even when encoder and
// decoder shift together and the round trip still passes.
TEST(LegendCodec, TheFixtureIsWrittenInTheLayoutsOrder)
{
    const std::vector<uint8_t> bytes = fixtureBytes();
    LegendWorkingCopy copy = fixtureWorkingCopy();
    const LegendFileContent content = numberLegendForWriting(copy);
    const uint8_t* p = bytes.data();

    EXPECT_EQ(rw::le::loadText(p, 70), rw::le::loadText(legendHeader().encode().data(), 70));
    EXPECT_EQ(rw::le::loadI16(p + 73), 6);
    EXPECT_EQ(rw::le::floatBits(rw::le::loadF32(p + 75)), rw::le::floatBits(1.0f));
    EXPECT_EQ(rw::le::loadU32(p + 129), 0x4640E62Cu);
    for (size_t i = 133; i < 183; ++i) ASSERT_EQ(p[i], 0) << i;
    // Counts: eight objects, one text, two fonts; left, top, width, height.
    const std::vector<int16_t> counts{8, 1, 2, 100, 200, 400, 160};
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(rw::le::loadI16(p + 183 + 2 * i), counts[i]) << 183 + 2 * i;
    for (size_t i = 197; i < 247; ++i) ASSERT_EQ(p[i], 0) << i;
    // The first object at 247: group number 12, type 3, its corners and colours.
    EXPECT_EQ(rw::le::loadI16(p + 247), -7);
    EXPECT_EQ(rw::le::loadI16(p + 249), 12);
    // In the 36-byte record, bytes 5 and 7 hold Spare1 and Spare2, with the type between them.
    // Spare1 is 200, more than a signed byte can hold. The corners are 16-bit words from offset 8
    // on, Y2 being the one at 14.
    EXPECT_EQ(p[247 + 5], 200);
    EXPECT_EQ(p[247 + 6], 3);
    EXPECT_EQ(p[247 + 7], 5);
    EXPECT_EQ(rw::le::loadI16(p + 247 + 8), 100);
    EXPECT_EQ(rw::le::loadI16(p + 247 + 14), 359);
    EXPECT_EQ(rw::le::loadI32(p + 247 + 28), 0x000080);
    EXPECT_EQ(rw::le::loadI32(p + 247 + 32), 0xC0FFC0);

    // Texts after the eight objects: "Drawn by", then the trimmed font names.
    size_t at = 247 + 8 * 36;
    EXPECT_EQ(rw::le::loadI16(p + at), 8);
    EXPECT_EQ(rw::le::loadText(p + at + 2, 8), "Drawn by");
    at += 10;
    EXPECT_EQ(rw::le::loadI16(p + at), 5);
    EXPECT_EQ(rw::le::loadText(p + at + 2, 5), "Arial");
    // Each text is a 16-bit length and its characters, without a terminator. From 535, "Drawn by"
    // takes 10 bytes, Arial 7 and Times New Roman 17, so the picture table starts at 569.
    at += 7 + 2 + 15;
    ASSERT_EQ(at, legendPictureTableOffset(content));

    // Entries 1 and 3 as (1-based start, length); picture 3 right after picture 1.
    const size_t first = at + 72;
    const size_t length1 = content.pictures[0].size(), length3 = content.pictures[2].size();
    EXPECT_EQ(rw::le::loadI32(p + at), static_cast<int32_t>(first + 1));
    EXPECT_EQ(rw::le::loadI32(p + at + 4), static_cast<int32_t>(length1));
    // An empty slot is start 0 and length 0. Starts count from 1, so 0 can't be mistaken for a
    // real place.
    EXPECT_EQ(rw::le::loadI32(p + at + 8), 0);
    EXPECT_EQ(rw::le::loadI32(p + at + 12), 0);
    EXPECT_EQ(rw::le::loadI32(p + at + 16), static_cast<int32_t>(first + length1 + 1));
    EXPECT_EQ(rw::le::loadI32(p + at + 20), static_cast<int32_t>(length3));
    for (size_t slot = 3; slot < 9; ++slot) EXPECT_EQ(rw::le::loadI32(p + at + 8 * slot), 0);
    EXPECT_TRUE(std::equal(content.pictures[0].begin(), content.pictures[0].end(), p + first));
    EXPECT_TRUE(std::equal(content.pictures[2].begin(), content.pictures[2].end(), p + first + length1));
    EXPECT_EQ(bytes.size(), first + length1 + length3); // nothing follows
}

TEST(LegendCodec, ReadAndWrittenAgainGivesTheSameBytes)
{
    const std::vector<uint8_t> bytes = fixtureBytes();
    const LegendDecodeResult read = decodeLegendFile(bytes);
    ASSERT_EQ(read.code, kLegendRead);
    EXPECT_EQ(encodeLegendFile(read.content, legendHeader()), bytes);

    const LegendWorkingCopy original = fixtureWorkingCopy();
    ASSERT_EQ(read.content.objects.size(), original.objects.size());
    const rw::DRAWINGOBJECT& frame = read.content.objects[0];
    EXPECT_EQ(frame.Flags, -7);
    EXPECT_EQ(frame.Spare1, 200);
    EXPECT_EQ(frame.LineStyle, 2);
    EXPECT_EQ(frame.FillColor, 0xC0FFC0);
    EXPECT_EQ(frame.Options, 0); // options word and handle are not stored
    EXPECT_EQ(frame.Handle, 0);
    EXPECT_EQ(read.content.fontNames, std::vector<std::string>({"Arial", "Times New Roman"}));
    EXPECT_EQ((LegendFileSizes{100, 200, 400, 160}), read.content.sizes);
}

TEST(LegendCodec, ALegendWithoutObjectsTextsOrPicturesRoundTrips)
{
    LegendFileContent empty;
    empty.sizes = {0, 0, 0, 0};
    const std::vector<uint8_t> bytes = encodeLegendFile(empty, legendHeader());
    // The 72-byte picture table, nine entries of 8 bytes, is written even when there is no
    // picture.
    EXPECT_EQ(bytes.size(), 247u + 72u);
    const LegendDecodeResult read = decodeLegendFile(bytes);
    ASSERT_EQ(read.code, kLegendRead);
    EXPECT_TRUE(read.content == empty);
}

// The version is refused in one direction: 1.01 lies above the 1.0 the writer stores, while 0.9 is
// still read.
TEST(LegendCodec, AnotherKindOfFileOrANewerVersionIsRefused)
{
    struct Case {
        const char* what;
        size_t offset;
        std::function<void(uint8_t*)> change;
        int32_t code;
    };
    const std::vector<Case> cases{
        {"wrong tag", 129, [](uint8_t* p) { rw::le::storeF32(p, 12345.5f); }, kNotALegend},
        {"wrong type", 73, [](uint8_t* p) { rw::le::storeI16(p, 5); }, kNotALegend},
        {"version 1.01", 75, [](uint8_t* p) { rw::le::storeF32(p, 1.01f); }, kNewerLegend},
        {"version 0.9", 75, [](uint8_t* p) { rw::le::storeF32(p, 0.9f); }, kLegendRead},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = fixtureBytes();
        c.change(bytes.data() + c.offset);
        EXPECT_EQ(decodeLegendFile(bytes).code, c.code) << c.what;
    }
}

// Even a cut before the type word at 73 or the tag at 129 counts as damage, not as another kind of
// file, so the length has to be judged before those fields. The content must come back without
// objects, not half filled.
TEST(LegendCodec, EveryCutOfTheFileIsRefusedAsDamaged)
{
    const std::vector<uint8_t> bytes = fixtureBytes();
    for (size_t length = 0; length < bytes.size(); ++length) {
        const LegendDecodeResult read = decodeLegendFile({bytes.data(), length});
        ASSERT_EQ(read.code, kLegendDamaged) << length;
        ASSERT_EQ(read.errorNumber, kInputPastEnd) << length;
        ASSERT_TRUE(read.content.objects.empty());
    }
}

TEST(LegendCodec, InflatedCountsAndLengthsAndExtraBytesAreRefused)
{
    LegendWorkingCopy copy = fixtureWorkingCopy();
    // Taken from the unspoiled content, so table + 4 is the length of entry 1, table + 8 the start
    // of entry 2 and table + 20 the length of entry 3.
    const size_t table = legendPictureTableOffset(numberLegendForWriting(copy));
    struct Case {
        const char* what;
        size_t offset;
        std::function<void(uint8_t*)> change;
    };
    // A picture entry has to be zero in both parts or give both a start and a length. Start 1 in
    // the empty slot 2, or length 0 beside the start of picture 3, is refused.
    const std::vector<Case> cases{
        {"one object more", 183, [](uint8_t* p) { rw::le::storeI16(p, 9); }},
        {"many objects more", 183, [](uint8_t* p) { rw::le::storeI16(p, 32767); }},
        {"a negative object count", 183, [](uint8_t* p) { rw::le::storeI16(p, -1); }},
        {"one text more", 185, [](uint8_t* p) { rw::le::storeI16(p, 2); }},
        {"one font more", 187, [](uint8_t* p) { rw::le::storeI16(p, 3); }},
        {"the most texts and fonts", 185, [](uint8_t* p) { rw::le::storeI16(p, 32767), rw::le::storeI16(p + 2, 32767); }},
        {"a text longer than the file", 247 + 8 * 36, [](uint8_t* p) { rw::le::storeI16(p, 30000); }},
        {"a negative text length", 247 + 8 * 36, [](uint8_t* p) { rw::le::storeI16(p, -2); }},
        {"a picture one byte longer", table + 20, [](uint8_t* p) { rw::le::storeI32(p, rw::le::loadI32(p) + 1); }},
        {"a picture of 2 GiB", table + 4, [](uint8_t* p) { rw::le::storeI32(p, 0x7FFFFFFF); }},
        {"a present picture of no bytes", table + 20, [](uint8_t* p) { rw::le::storeI32(p, 0); }},
        {"a picture entry more", table + 8, [](uint8_t* p) { rw::le::storeI32(p, 1); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = fixtureBytes();
        c.change(bytes.data() + c.offset);
        const LegendDecodeResult read = decodeLegendFile(bytes);
        EXPECT_EQ(read.code, kLegendDamaged) << c.what;
        EXPECT_EQ(read.errorNumber, kInputPastEnd) << c.what;
    }
    std::vector<uint8_t> longer = fixtureBytes();
    longer.push_back(0);
    EXPECT_EQ(decodeLegendFile(longer).code, kLegendDamaged) << "a byte after the last picture";
}

// These files have consistent sizes, but an object points outside a table, hence the other error
// number. The fixture has one text and two fonts, so text index 2 and font index 3 are the first
// values too high.
TEST(LegendCodec, IndexesOutsideTheirTablesAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(LegendWorkingCopy&)> change;
        // Numbering overwrites Param4, so a bad index must be put in after it, while added objects
        // must go in before it to be part of the content.
        std::function<void(LegendFileContent&)> afterNumbering;
    };
    const auto none = [](auto&) {};
    const std::vector<Case> cases{
        {"a text index beyond the texts", none, [](LegendFileContent& c) { c.objects[5].Param4 = 2; }},
        {"a negative text index", none, [](LegendFileContent& c) { c.objects[5].Param4 = -1; }},
        {"a font index beyond the fonts", none, [](LegendFileContent& c) { c.objects[1].Param1 = 3; }},
        {"a page count font beyond the fonts", none, [](LegendFileContent& c) { c.objects[6].Param1 = 3; }},
        {"picture slot 10", none, [](LegendFileContent& c) { c.objects[2].Param4 = 10; }},
        {"ten picture boxes",
         [](LegendWorkingCopy& w) {
             for (int i = 0; i < 7; ++i) w.objects.push_back(legend_test::legendObject(kLegendPictureBox, 0, 0, 9, 9));
         },
         [](LegendFileContent& c) {
             // Three fixture boxes and seven more make ten for nine slots. Setting Param4 to 0
             // takes the slot numbers out of play, so the refusal has to come from the number of
             // boxes.
             for (rw::DRAWINGOBJECT& o : c.objects)
                 if (o.ObjectType == kLegendPictureBox) o.Param4 = 0;
         }},
    };
    for (const Case& c : cases) {
        LegendWorkingCopy copy = fixtureWorkingCopy();
        c.change(copy);
        LegendFileContent content = numberLegendForWriting(copy);
        c.afterNumbering(content);
        const LegendDecodeResult read = decodeLegendFile(encodeLegendFile(content, legendHeader()));
        EXPECT_EQ(read.code, kLegendDamaged) << c.what;
        EXPECT_EQ(read.errorNumber, kSubscriptOutOfRange) << c.what;
    }
}

} // namespace
} // namespace relaywright
