/*
 * Loads class data into the engine's tables and checks both sides of the contract: a good file
 * fills every table, and a refused one returns an error number and leaves the earlier tables in
 * place. Test content is built by `smallClassData`, encoded to bytes, sometimes overwritten at a
 * computed offset, then loaded from memory or through a temporary file. The tables are shared by
 * the whole process, so the fixture resets them after each test. The last test compares the
 * shipped file with the conversion library's tables.
 */
#include "engine/model/class_data_file.h"

#include "engine/model/display_context.h"
#include "engine/model/file_routines.h"
#include "engine/model/runtime_errors.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/rw16convert/class_table.h"
#include "shared/le_codec.h"
#include "tests/engine/model/class_data_fixture.h"
#include "tests/engine/model/engine_text.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

using namespace rw16;
using namespace rw16::testing;
using rw::classdata::ClassDataFileContent;
using rw::classdata::encodeClassDataFile;

namespace {

class ClassDataFile : public ::testing::Test {
protected:
    // Replaces whatever a test loaded with the empty start-up classes, so the next test does not
    // see its frame counts.
    void TearDown() override { setUpSymbolClasses(); }
    ClassDataFiles files;
};

// Offsets inside the bytes of `smallClassData`.
size_t classCountOffset() { return 16 + 12 * 4; }

} // namespace

TEST_F(ClassDataFile, LoadsEveryPartOfTheFile)
{
    ClassDataFileContent content = smallClassData({0, 1, 3});
    content.classes[2].MapValue = 254;
    content.classes[2].LineCodeNumber = 1;
    content.classes[2].TextBoxUsage = 0x1F;
    // The last byte has its top bit set, so the 64-bit value is negative when read as signed; both
    // sides are therefore compared as unsigned. The differing end bytes would also reveal a
    // reversed order.
    const uint8_t menu[8] = {0x81, 0, 0x10, 0, 0, 0, 0, 0x80};
    std::memcpy(content.classes[2].MenuBits, menu, 8);
    ASSERT_EQ(LOADDLLDATAFILE(files.write(content).c_str()), 1);

    EXPECT_EQ(GETCLASSTYPE(2), 2);
    EXPECT_EQ(GETCLASSMAXFRAMES(2), 3);
    EXPECT_EQ(GETCLASSMAPVALUE(2), 254);
    EXPECT_EQ(GETCLASSLINESTYLE(2), 1);
    EXPECT_EQ(GETCLASSTEXTBOXUSAGE(2), 0x1F);
    // The eight menu bytes come back exactly as stored.
    EXPECT_EQ(static_cast<uint64_t>(GETCLASSMENUINFO(2)), rw::le::loadU64(menu));
    rw::CLASSRECORD record{};
    GETCLASSSTRUCTURE(2, record);
    EXPECT_EQ(std::memcmp(&record, &content.classes[2], sizeof record), 0);
    EXPECT_EQ(GETCLASSTYPE(3), 0); // beyond the table

    // The first argument selects reading (0) or writing (1), then come the text's position,
    // counted from 1, and the class. The write returns an empty text, and only the read after it
    // shows the new value. Position 7 and class 0 have no text and read as empty.
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 1, 2, nullptr)), "L2");
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 6, 1, nullptr)), "Terminal");
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(1, 2, 1, "Coil A2")), "");
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 2, 1, nullptr)), "Coil A2");
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 7, 1, nullptr)), "");
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 3, 0, nullptr)), "");

    // Spot i of the twelve is stored as (i, 100 + i), so the last one, (1, 0, 6), holds (11, 111)
    // and the first, (0, 0, 1), has x = 0. The last index counts from 1, which makes (0, 0, 0)
    // invalid, and the first index stops at 1.
    ASSERT_NE(testSpot(1, 0, 6), nullptr);
    EXPECT_EQ(testSpot(1, 0, 6)->x, 11);
    EXPECT_EQ(testSpot(1, 0, 6)->y, 111);
    EXPECT_EQ(testSpot(0, 0, 1)->x, 0);
    EXPECT_EQ(testSpot(2, 0, 1), nullptr);
    EXPECT_EQ(testSpot(0, 0, 0), nullptr);
    EXPECT_EQ(classDataWords().upper(), 1);
    EXPECT_EQ(*classDataWords().at(1), -8);

    ASSERT_EQ(lineCodes().upper(), 1);
    rw::LINECODE code{};
    GETSYMBOLLINECODESTRUCTURE(code, 1);
    EXPECT_EQ(code.Entries[4], 3);
}

TEST_F(ClassDataFile, TrailerMustRoundTo12346)
{
    const struct {
        // The trailer is compared after rounding: 12345.6 and 12346.4 both become 12346 and load,
        // while 12345.4 becomes 12345 and 12346.6 becomes 12347, which give result 2.
        float trailer;
        int32_t result;
    } cases[] = {{12345.543f, 1}, {12345.6f, 1}, {12346.4f, 1}, {12345.4f, 2}, {12346.6f, 2}, {0.0f, 2}};
    for (const auto& c : cases) {
        ClassDataFileContent content = smallClassData({0, 1});
        content.trailer = c.trailer;
        EXPECT_EQ(LOADDLLDATAFILE(files.write(content).c_str()), c.result) << c.trailer;
    }
}

TEST_F(ClassDataFile, MissingFileOrFolderGivesAnErrorNumber)
{
    EXPECT_EQ(LOADDLLDATAFILE(files.path("absent.dat").c_str()), runtimeerror::kFileNotFound);
    // An empty name yields the temporary folder itself, which exists but cannot be read as a file,
    // hence a different error from the absent one.
    EXPECT_EQ(LOADDLLDATAFILE(files.path("").c_str()), runtimeerror::kPathFileAccessError);
    EXPECT_EQ(LOADDLLDATAFILE(nullptr), runtimeerror::kFileNotFound);
}

TEST_F(ClassDataFile, ShortFileIsRefusedAtEveryLengthAndKeepsTheTables)
{
    // The tables start with class 2 at 4 frames, while the cut file has only classes 0 and 1.
    // Taking over any part of it would therefore change the bound or the frame count checked at
    // the end.
    ASSERT_EQ(loadSmallClassData({0, 2, 4}), 1);
    const std::vector<uint8_t> bytes = encodeClassDataFile(smallClassData({0, 5}));
    // Tries each proper prefix, from no bytes to one byte short, so a cut inside any field is
    // covered. The full length is left out because it would load.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(loadClassData(cut), runtimeerror::kInputPastEndOfFile) << length;
    }
    EXPECT_EQ(GETCLASSMAXFRAMES(2), 4);
    EXPECT_EQ(classRecords().upper(), 2);
}

TEST_F(ClassDataFile, HostileCountsAndLengthsAreRefusedBeforeAnyAllocation)
{
    const std::vector<uint8_t> good = encodeClassDataFile(smallClassData({0, 1}));
    // The class count sits at 64, after 16 header bytes and 12 spots of 4 bytes. Adding its own 4
    // bytes and two 68-byte class records puts the first text length at 64 + 4 + 136 = 204. A
    // change to `smallClassData` or to the record size moves these offsets.
    const size_t firstTextLength = classCountOffset() + 4 + 2 * 68;
    // Each row overwrites one 32-bit field of a good file. Counts too large for the remaining
    // bytes report the end of the file, negative bounds a subscript error, and a negative text
    // length an invalid argument. The spot bound uses -2 because -1 is a valid empty dimension.
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        int32_t error;
    } cases[] = {
        {"test-spot first bound", 4, 0x7FFFFFFF, runtimeerror::kInputPastEndOfFile},
        {"test-spot second bound", 8, 0x40000000, runtimeerror::kInputPastEndOfFile},
        {"test-spot points", 12, 0x7FFFFFFF, runtimeerror::kInputPastEndOfFile},
        {"negative test-spot bound", 4, -2, runtimeerror::kSubscriptOutOfRange},
        {"negative point count", 12, -1, runtimeerror::kSubscriptOutOfRange},
        {"class bound", classCountOffset(), 0x7FFFFFFF, runtimeerror::kInputPastEndOfFile},
        {"negative class bound", classCountOffset(), -7, runtimeerror::kSubscriptOutOfRange},
        {"text length", firstTextLength, 0x7FFFFFF0, runtimeerror::kInputPastEndOfFile},
        {"negative text length", firstTextLength, -1, runtimeerror::kInvalidArgument},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        rw::le::storeI32(bytes.data() + c.offset, c.value);
        EXPECT_EQ(LOADDLLDATAFILE(files.writeBytes(bytes).c_str()), c.error) << c.what;
    }
    // A huge word or line-code bound near the end.
    for (const size_t fromEnd : {size_t{4 + 2 * 24 + 4}, size_t{4 + 2 * 24 + 4 + 4 + 2 * 2}}) {
        // Counted back from the end: 4 trailer bytes, two line codes of 24 bytes and the 4-byte
        // bound itself give 56. The two 2-byte words and their own bound lie before that, giving
        // 64.
        std::vector<uint8_t> bytes = good;
        rw::le::storeI32(bytes.data() + bytes.size() - fromEnd, 0x7FFFFFFF);
        EXPECT_EQ(loadClassData(bytes), runtimeerror::kInputPastEndOfFile) << fromEnd;
    }
}

// Bounds that fit the file but that the format cannot mean: an extent that is
// no int32 count behind an empty one, more test spots than line ends, frame
// counts a cell cannot number (the symbol table doubles them).
TEST_F(ClassDataFile, MeaninglessBoundsAndFrameCountsAreRefused)
{
    // The first two values are upper bounds, so an extent is bound + 1: -1 means empty and
    // INT32_MAX would need 2^31, which no int32 holds. That is refused even when the other extent
    // is 0 and the product would hide it. For frames, 256 is the last accepted value, and
    // 0x40000001 doubled no longer fits in an int32.
    const struct {
        const char* what;
        int32_t first, second, points, frames, result;
    } cases[] = {
        {"second bound overflows behind an empty first", -1, INT32_MAX, 6, 1, runtimeerror::kSubscriptOutOfRange},
        {"first bound overflows before an empty second", INT32_MAX, -1, 6, 1, runtimeerror::kSubscriptOutOfRange},
        {"seven test spots", 0, 0, 7, 1, runtimeerror::kSubscriptOutOfRange},
        {"empty table with large bounds", 5, 9, 0, 1, kClassDataLoaded},
        {"most frames", 0, 0, 6, 256, kClassDataLoaded},
        {"one frame too many", 0, 0, 6, 257, runtimeerror::kSubscriptOutOfRange},
        {"frames past 2^30", 0, 0, 6, 0x40000001, runtimeerror::kSubscriptOutOfRange},
        {"negative frames", 0, 0, 6, -1, runtimeerror::kSubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        // Reloaded for every row, because a row that loads replaces the tables; the check for kept
        // tables relies on class 1 having 2 frames.
        ASSERT_EQ(loadSmallClassData({0, 2}), 1);
        ClassDataFileContent content = smallClassData({0, c.frames});
        content.spotFirstUpper = c.first;
        content.spotSecondUpper = c.second;
        content.spotPoints = c.points;
        // Worked out in 64 bits, since INT32_MAX + 1 would overflow an int32. Bounds 0 and 0 with
        // 6 points give 6 spots to write; an empty extent gives none.
        const int64_t spots = (int64_t{c.first} + 1) * (int64_t{c.second} + 1) * c.points;
        content.testSpots.assign(spots > 0 && spots < 64 ? static_cast<size_t>(spots) : 0, {1, 2});
        EXPECT_EQ(loadClassData(encodeClassDataFile(content)), c.result) << c.what;
        if (c.result != kClassDataLoaded) {
            EXPECT_EQ(GETCLASSMAXFRAMES(1), 2) << c.what << ": tables kept";
        }
    }
}

TEST_F(ClassDataFile, SetUpLeavesSeventyFourEmptyClasses)
{
    setUpSymbolClasses();
    // The bounds 0..73 make 74 entries, and the last one is checked to be readable and empty.
    EXPECT_EQ(classRecords().lower(), 0);
    EXPECT_EQ(classRecords().upper(), 73);
    EXPECT_EQ(GETCLASSMAXFRAMES(73), 0);
    EXPECT_EQ(takeEngineText(ACCESSSYMBOLCONNECTIONDESCRIPTION(0, 6, 73, nullptr)), "");
}

// The file the program ships is written from the same class table as the
// conversion library's predicates.
TEST_F(ClassDataFile, ShippedFileAgreesWithTheConversionLibrary)
{
    // The file is looked for beside the test program and the test is skipped when it is absent, so
    // a build without it does not fail here.
    const std::filesystem::path shipped =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / rw::classdata::kClassDataFileName;
    if (!std::filesystem::exists(shipped)) GTEST_SKIP() << "class data file not built: " << shipped;
    rw::ByteBuffer bytes;
    ASSERT_EQ(readWholeFile(shipped.string(), bytes, size_t{1} << 20), 0);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(rw::le::loadF32(bytes.data()), 1.0f); // the version the program checks at start-up
    ASSERT_EQ(LOADDLLDATAFILE(shipped.c_str()), 1);
    const auto rows = rw16convert::classTable();
    // Bounds are inclusive and start at 0, so n rows give an upper bound of n - 1. This comes
    // first because the loop reads the engine's classes by the numbers in the rows.
    ASSERT_EQ(classRecords().upper(), static_cast<int32_t>(rows.size()) - 1);
    for (const auto& row : rows) {
        EXPECT_EQ(GETCLASSTYPE(row.classNumber), row.classType);
        EXPECT_EQ(GETCLASSMAXFRAMES(row.classNumber), row.maxFrames);
        EXPECT_EQ(GETCLASSLINESTYLE(row.classNumber), row.lineCode);
        EXPECT_EQ(static_cast<uint64_t>(GETCLASSMENUINFO(row.classNumber)), row.menuBits);
    }
    EXPECT_EQ(lineCodes().upper(), static_cast<int32_t>(rw16convert::lineCodeTable().size()) - 1);
}
