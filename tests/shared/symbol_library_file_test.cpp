// The library layout as the writer lays it down, checked byte by byte at the
// offsets the file format fixes.

#include "shared/le_codec.h"
#include "shared/symbol_library_file.h"

#include <gtest/gtest.h>

namespace rw::symlib {
namespace {

std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t length)
{
    return le::loadText(bytes.data() + offset, length);
}

LibrarySymbol symbolWithObjects(const std::string& name, size_t objects)
{
    // Position and length are not set here, as the encoders work them out. Byte 8 of each object
    // carries its number, so a test can tell where an object ended up.
    LibrarySymbol symbol;
    symbol.entry.name = name;
    symbol.entry.classType = 10;
    symbol.entry.symbolClass = 24;
    symbol.entry.searchWords = "CONTACT";
    symbol.record.mapByte = 7;
    for (size_t i = 0; i < objects; ++i) {
        DrawingObjectV11 object{};
        object[6] = 2; // a line
        object[8] = static_cast<uint8_t>(i);
        symbol.record.objects.push_back(object);
    }
    return symbol;
}

TEST(SymbolLibraryFile, AnEmptyLibraryIsHeaderDescriptionHeaderLineAndCount)
{
    const std::vector<uint8_t> bytes = encodeLibrary("MY LIBRARY", {});
    // 133 bytes of file header, 50 of description, 237 of index header line and 2 of count make
    // 422.
    ASSERT_EQ(bytes.size(), 422u);
    const auto header = FileHeader::decode(bytes);
    EXPECT_EQ(header->title, std::string(kLibraryTitle) + std::string(70 - std::string(kLibraryTitle).size(), ' '));
    EXPECT_EQ(header->fileType, 3);
    EXPECT_EQ(header->version, 1.1f);
    EXPECT_EQ(textAt(bytes, 133, 50), "MY LIBRARY" + std::string(40, ' '));
    EXPECT_EQ(textAt(bytes, 183, 237), std::string(kIndexHeaderText) + std::string(200, ' '));
    EXPECT_EQ(le::loadI16(bytes.data() + 420), 0);
}

TEST(SymbolLibraryFile, RecordsAreFoundFromTheCountAtTheEnd)
{
    const std::vector<uint8_t> bytes = encodeLibrary("L", {symbolWithObjects("FIRST", 0), symbolWithObjects("SECOND", 3)});
    const size_t count = static_cast<size_t>(le::loadI16(bytes.data() + bytes.size() - 2));
    ASSERT_EQ(count, 2u);
    // The directory can only be located backwards: the last two bytes give the count, and 237
    // bytes per entry lie before them. The index header line comes just ahead of the first entry.
    const size_t directory = bytes.size() - 237 * count - 2;
    EXPECT_EQ(textAt(bytes, directory - 237, 37), kIndexHeaderText);

    const DirectoryEntry first = decodeEntry(std::span<const uint8_t, 237>(bytes.data() + directory, 237));
    const DirectoryEntry second = decodeEntry(std::span<const uint8_t, 237>(bytes.data() + directory + 237, 237));
    EXPECT_EQ(first.name, "FIRST" + std::string(20, ' '));
    EXPECT_EQ(first.position, 184); // 1-based, right after the description
    // A record is 127 bytes plus 36 for each of n + 1 objects, so even n = 0 takes 163.
    EXPECT_EQ(first.length, 163);   // n = 0: one object
    EXPECT_EQ(second.position, 184 + 163);
    EXPECT_EQ(second.length, 127 + 36 * 4);
    EXPECT_EQ(second.searchWords, "CONTACT" + std::string(193, ' '));

    // Positions count from 1, hence the step back by one before slicing.
    const auto record = decodeRecord(std::span(bytes).subspan(static_cast<size_t>(second.position - 1),
                                                              static_cast<size_t>(second.length)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->format, 1.0f);
    EXPECT_EQ(record->mapByte, 7);
    ASSERT_EQ(record->objects.size(), 4u);
    // Three objects went in and four come out, with the extra one in front: the last object,
    // marked 2, is found at index 3.
    EXPECT_EQ(record->objects[3][8], 2);
}

TEST(SymbolLibraryFile, ARecordShorterThanItsObjectCountSaysIsRefused)
{
    const std::vector<uint8_t> record = encodeRecord(symbolWithObjects("S", 2).record);
    ASSERT_EQ(record.size(), recordLength(2));
    EXPECT_TRUE(decodeRecord(record));
    EXPECT_FALSE(decodeRecord(std::span(record).first(record.size() - 1)));
    // Three bytes end before the object count at offset 5, so the length has to be checked before
    // that count is read. A negative count is refused as well.
    EXPECT_FALSE(decodeRecord(std::span(record).first(3)));
    std::vector<uint8_t> negative = record;
    le::storeI16(negative.data() + 5, -1);
    EXPECT_FALSE(decodeRecord(negative));
}

TEST(SymbolLibraryFile, CopyDataIsEntryThenRecordPerSymbol)
{
    const std::vector<uint8_t> bytes = encodeCopyData({symbolWithObjects("A", 1), symbolWithObjects("B", 0)});
    EXPECT_EQ(FileHeader::decode(bytes)->fileType, 4);
    EXPECT_EQ(le::loadI16(bytes.data() + 133), 2);
    const DirectoryEntry a = decodeEntry(std::span<const uint8_t, 237>(bytes.data() + 135, 237));
    EXPECT_EQ(a.length, 199);
    // Records vary in length, so the second entry is reached only by stepping over the first
    // entry's 237 bytes and its record of 127 + 36 * 2 = 199.
    const DirectoryEntry b = decodeEntry(std::span<const uint8_t, 237>(bytes.data() + 135 + 237 + 199, 237));
    EXPECT_EQ(b.name.substr(0, 1), "B");
    EXPECT_EQ(bytes.size(), 135u + 237 + 199 + 237 + 163);
}

TEST(SymbolLibraryFile, FillLevelRoundsHalfToEvenAndIsFullOnlyWhenFull)
{
    const struct {
        int32_t objects;
        int32_t percent;
    } cases[] = {{0, 0}, {32767, 100}, {32766, 99}, {32603, 99}, {16383, 50}, {163, 0}, {164, 1}};
    for (const auto& c : cases) EXPECT_EQ(fillLevelPercent(c.objects), c.percent) << c.objects;
}

} // namespace
} // namespace rw::symlib
