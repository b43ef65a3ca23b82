// Library symbols entering the engine: appended with 2F draw-pointer ranges,
// inserted at a position with the cells renumbered, replacing a diagram
// symbol in place; version-1.0 libraries upgraded on first use; failed loads
// leave the tables as they were.

#include "app/editing/library_loading.h"
#include "app/editing/library_messages.h"
#include "app/editing/library_upgrade.h"
#include "shared/le_codec.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace relaywright {
namespace {

using library_test::EngineSymbolTables;
using library_test::librarySymbol;
using library_test::lineObject;
namespace symlib = rw::symlib;

// Writes libraries to a test folder, loads symbols from them into the engine's global tables and
// reads those tables back. A symbol entry points to its first draw range, a block of two ranges
// per frame, and each range gives the first and last drawing object of one frame and variant. The
// two classes here differ in frame count, so a symbol takes six ranges or four, and the tests use
// that to follow how the tables grow, shift and shrink. Other tests cover cells that refer to
// symbols by index, the upgrade of old files and the separate picture table.
constexpr int16_t kRelayType = 7, kStandardRelay = 7; // 3 frames
constexpr int16_t kContactType = 10, kNoContact = 24;  // 2 frames

// Engine text fields have a fixed width and no terminator, so the width must be passed. Leading
// blanks are kept because they are part of the stored name.
std::string trimmed(const char* field, size_t width) { return rw::le::trimRight(std::string(field, width)); }

struct TableSizes {
    int32_t symbols, ranges, draws;
    bool operator==(const TableSizes&) const = default;
};
// A snapshot taken before and after a failed load; equal sizes show that no partly loaded symbol,
// range or object was left behind.
TableSizes tableSizes() { return {GETUBLADSYMBOL(), GETUBLADDRAWPTRS(), GETUBLADDRAW()}; }

rw::PTRRANGE range(int32_t n)
{
    rw::PTRRANGE r{};
    GETLADDRAWPTRSSTRUCTURE(n, r);
    return r;
}

class LibraryLoading : public EngineSymbolTables {
protected:
    void writeLibrary(const std::string& name, const std::vector<symlib::LibrarySymbol>& symbols,
                      const std::string& description = "TEST LIBRARY")
    {
        writeFile(name, symlib::encodeLibrary(description, symbols));
    }

    // Gives the new engine index, or -1 on failure. Starting at -99 proves that the loader sets
    // the index itself: it must be 0 exactly when the result reports a failure.
    int32_t load(const std::string& name, int32_t index, bool skipCheck = false)
    {
        int32_t newIndex = -99;
        const int32_t result = LoadSymbolFromLibrary(folderText(), name, index, newIndex, skipCheck);
        EXPECT_EQ(newIndex == 0, result != 0);
        return result == 0 ? newIndex : -1;
    }
};

TEST_F(LibraryLoading, AppendsTheEntryItsRangesPerFrameAndVariantAndItsPrimitives)
{
    symlib::LibrarySymbol relay = librarySymbol("  Relay One ", kRelayType, kStandardRelay,
                                                {lineObject(1, 0, 3), lineObject(1, 0, 4), lineObject(3, 1, 5)});
    relay.record.mapByte = 9;
    rw::SymbolProperties properties{};
    std::memset(properties.Text1, ' ', sizeof properties.Text1 * 2);
    std::memcpy(properties.Text1, "first text", 10);
    properties.Setting2 = 1;
    properties.Value3 = -7;
    properties.AmperageRating = 2.5f;
    properties.Version = 1.0f;
    rw::narrow(properties, relay.record.properties);
    writeLibrary("lib.slb", {librarySymbol("Other", kContactType, kNoContact, {lineObject(1, 0, 1)}), relay});

    // The 2 is the position in the library file and the 1 the position in the engine, whose table
    // was still empty.
    ASSERT_EQ(load("lib.slb", 2), 1);
    rw::LADSYMBOL symbol{};
    GETLADSYMBOLSTRUCTURE(1, symbol);
    EXPECT_EQ(trimmed(symbol.LibraryName, 56), "TEST LIBRARY");
    // The name is padded to 32 characters, 11 of text and 21 blanks, and its two leading blanks
    // survive the load.
    EXPECT_EQ(std::string(symbol.SymbolName, 32), "  Relay One" + std::string(21, ' '));
    EXPECT_EQ(symbol.ClassType, kRelayType);
    EXPECT_EQ(symbol.Class, kStandardRelay);
    EXPECT_EQ(symbol.FirstDrawRange, 1);
    EXPECT_EQ(symbol.MapValue, 9);
    EXPECT_EQ(trimmed(symbol.Text1, 40), "first text");
    EXPECT_EQ(symbol.Setting2, 1);
    EXPECT_EQ(symbol.Value3, -7);
    EXPECT_EQ(symbol.AmperageRating, 2.5f);

    ASSERT_EQ(GETUBLADDRAWPTRS(), 6); // 2 x 3 frames
    // The range of a frame and variant is 2 * (frame - 1) + variant + 1. The two objects of frame
    // 1, variant 0 fall into range 1, and the one of frame 3, variant 1 into 2 * 2 + 1 + 1 = 6. An
    // empty range is 0 to -1, so a loop from First to Last does nothing.
    const std::pair<int16_t, int16_t> expected[] = {{1, 2}, {0, -1}, {0, -1}, {0, -1}, {0, -1}, {3, 3}};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(range(i + 1).First, expected[i].first) << i;
        EXPECT_EQ(range(i + 1).Last, expected[i].second) << i;
    }
    ASSERT_EQ(GETUBLADDRAW(), 3);
    rw::SYMBOLDRAWINGOBJECT primitive{};
    GETLADDRAWSTRUCTURE(3, primitive);
    EXPECT_EQ(primitive.Kind, 2);
    EXPECT_EQ(primitive.X1, 5);
    EXPECT_EQ(primitive.Y2, 30);

    // Loading it again appends a second entry; avoiding that is the caller's business.
    ASSERT_EQ(load("lib.slb", 2), 2);
    // The second copy shares nothing with the first: its ranges follow the six existing ones and
    // its objects the three existing ones.
    EXPECT_EQ(GETLADSYMBOLDRAWPTR(2), 7);
    EXPECT_EQ(range(7).First, 4);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryLoading, ASymbolWithoutObjectsHasEmptyRangesOnly)
{
    writeLibrary("lib.slb", {librarySymbol("Empty", kRelayType, kStandardRelay, {})});
    ASSERT_EQ(load("lib.slb", 1), 1);
    // The six ranges exist even without objects, so finding a range from frame and variant works
    // the same for an empty symbol.
    ASSERT_EQ(GETUBLADDRAWPTRS(), 6);
    for (int32_t i = 1; i <= 6; ++i) EXPECT_EQ(range(i).Last, -1);
    EXPECT_EQ(GETUBLADDRAW(), 0);
}

TEST_F(LibraryLoading, ObjectsOutOfOrderOrOfFramesTheClassLacksStayInTheirOwnRanges)
{
    // A hostile record: ungrouped objects, a frame beyond the class's two, a variant 5.
    writeLibrary("lib.slb", {librarySymbol("Odd", kContactType, kNoContact,
                                           {lineObject(2, 0, 1), lineObject(1, 0, 2), lineObject(9, 0, 3),
                                            lineObject(2, 0, 4), lineObject(1, 5, 6)})});
    ASSERT_EQ(load("lib.slb", 1), 1);
    // Frame 9 and variant 5 are dropped, leaving three of five objects. They are regrouped by
    // range: object 1 is frame 1's with X1 = 2, and objects 2 and 3 are those of frame 2, which is
    // range 3. Copying them in file order would mix the frames.
    ASSERT_EQ(GETUBLADDRAW(), 3);
    rw::SYMBOLDRAWINGOBJECT p{};
    GETLADDRAWSTRUCTURE(range(1).First, p);
    EXPECT_EQ(range(1).Last - range(1).First, 0);
    EXPECT_EQ(p.X1, 2); // frame 1's own object
    EXPECT_EQ(range(3).First, 2);
    EXPECT_EQ(range(3).Last, 3);
}

TEST_F(LibraryLoading, FailedLoadsShowTheirMessageAndChangeNothing)
{
    writeLibrary("lib.slb", {librarySymbol("A", kContactType, kNoContact, {lineObject(1, 0, 1)})});
    // One good load first, so that the sizes compared below are not zero and a table emptied by a
    // failed load would be noticed too.
    ASSERT_EQ(load("lib.slb", 1), 1);
    const TableSizes before = tableSizes();

    std::vector<uint8_t> cut = symlib::encodeLibrary("CUT", {librarySymbol("A", kContactType, kNoContact,
                                                                           {lineObject(1, 0, 1)})});
    // The first record starts at 183, and its object count follows a four-byte float and one byte.
    // The directory still looks sound, so the load fails only once the record itself is examined.
    rw::le::storeI16(cut.data() + 183 + 5, 400); // n beyond the record's length
    writeFile("cut.slb", cut);
    writeFile("text.slb", std::vector<uint8_t>(600, 'x'));
    const struct {
        const char* file;
        int32_t index;
        std::string message;
    } cases[] = {
        {"text.slb", 1, "The file '" + (folder / "text.slb").string() +
                            "' is either not a valid library file or the file is corrupted."},
        {"missing.slb", 1, "The file '" + (folder / "missing.slb").string() +
                               "' is either not a valid library file or the file is corrupted."},
        {"lib.slb", 2, "An unknown error has occurred while extracting a symbol from the library [lib.slb]."},
        {"lib.slb", 0, "An unknown error has occurred while extracting a symbol from the library [lib.slb]."},
        {"cut.slb", 1, "An unknown error has occurred while extracting a symbol from the library [cut.slb]."},
    };
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_EQ(load(c.file, c.index), -1) << c.file;
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(styles[0], kMessageOk | kMessageIconWarning);
        EXPECT_EQ(tableSizes(), before) << c.file;
    }
}

// The number 10 is both the entry taken from the library and the engine index where it goes, which
// is why the library needs ten symbols. Old entries 10 to 40 move up by one, and cells that refer
// to them must follow or they would show the symbol before their own.
TEST_F(LibraryLoading, InsertingAtTenOfFortyRenumbersTheCellsAtAndAboveIt)
{
    std::vector<symlib::LibrarySymbol> symbols;
    for (int i = 1; i <= 10; ++i)
        symbols.push_back(librarySymbol("LIB " + std::to_string(i), kContactType, kNoContact, {lineObject(1, 0, i)}));
    writeLibrary("SYS_LIB.SLB", symbols);
    SIZELADSYMBOLARRAY(40, 0);
    for (int32_t n = 1; n <= 40; ++n) {
        rw::LADSYMBOL entry{};
        const std::string name = "OLD " + std::to_string(n);
        std::memcpy(entry.SymbolName, name.data(), name.size());
        SETLADSYMBOLSTRUCTURE(n, entry);
    }
    SIZELADINDEXARRAY(3, 3);
    rw::DIAGRAMSIZE size{3, 3};
    SETDLLDIAGRAMSIZESTRUCTURE(size);
    // Pairs of a cell's code before and after the insertion. Codes from 10 upward gain one, while
    // 9, 1, 0 and the negative code stay as they are. The six cells fill two groups of three: code
    // 40, at i = 4, goes to (2, 1, 2).
    const int32_t codes[][2] = {{10, 11}, {9, 9}, {0, 0}, {1, 1}, {40, 41}, {-2, -2}};
    for (size_t i = 0; i < std::size(codes); ++i)
        SETLADINDEXSYMBOLPTR(1 + static_cast<int32_t>(i) / 3, 1, 1 + static_cast<int32_t>(i) % 3, codes[i][0]);

    ASSERT_EQ(InsertLibrarySymbolAt(folderText(), "SYS_LIB.SLB", 10), 0);
    EXPECT_EQ(GETUBLADSYMBOL(), 41);
    rw::LADSYMBOL entry{};
    GETLADSYMBOLSTRUCTURE(10, entry);
    EXPECT_EQ(trimmed(entry.SymbolName, 32), "LIB 10");
    GETLADSYMBOLSTRUCTURE(11, entry);
    // The old names are followed by zero bytes, not blanks, so just their six written characters
    // are compared.
    EXPECT_EQ(trimmed(entry.SymbolName, 32).substr(0, 6), "OLD 10");
    GETLADSYMBOLSTRUCTURE(41, entry);
    EXPECT_EQ(trimmed(entry.SymbolName, 32).substr(0, 6), "OLD 40");
    for (size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(GETLADINDEXSYMBOLPTR(1 + static_cast<int32_t>(i) / 3, 1, 1 + static_cast<int32_t>(i) % 3),
                  codes[i][1])
            << "cell of code " << codes[i][0];
}

TEST_F(LibraryLoading, ReplacingKeepsTheIndexDropsTheOldPictureAndRefreshesTheMapValue)
{
    symlib::LibrarySymbol replacement =
        librarySymbol("NEW", kRelayType, kStandardRelay, {lineObject(1, 0, 20), lineObject(3, 0, 21)});
    replacement.record.mapByte = 12;
    writeLibrary("lib.slb", {librarySymbol("OLD", kContactType, kNoContact, {lineObject(1, 0, 1),
                                                                              lineObject(2, 0, 2)}),
                             librarySymbol("KEEP", kContactType, kNoContact, {lineObject(1, 0, 3)}), replacement});
    ASSERT_EQ(load("lib.slb", 1), 1);
    ASSERT_EQ(load("lib.slb", 2), 2);
    SIZELADINDEXARRAY(2, 2);
    rw::DIAGRAMSIZE size{2, 2};
    SETDLLDIAGRAMSIZESTRUCTURE(size);
    SETLADINDEXSYMBOLPTR(1, 1, 1, 1);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 2);

    // Puts library entry 3 in place of engine symbol 1. The index must not change, because the
    // cells refer to it.
    ReplaceDiagramSymbolWithLibraryVersion(folderText(), "lib.slb", 1, 3, false);
    EXPECT_EQ(GETUBLADSYMBOL(), 2);
    rw::LADSYMBOL entry{};
    GETLADSYMBOLSTRUCTURE(1, entry);
    EXPECT_EQ(trimmed(entry.SymbolName, 32), "NEW");
    // The old symbol gives up two objects and four ranges and the new one brings two and six: 3 -
    // 2 + 2 = 3 objects and 8 - 4 + 6 = 10 ranges.
    EXPECT_EQ(GETUBLADDRAW(), 3); // KEEP's one and NEW's two
    EXPECT_EQ(GETUBLADDRAWPTRS(), 4 + 6); // KEEP's and NEW's ranges
    rw::SYMBOLDRAWINGOBJECT p{};
    // Removing the old picture may move the remaining ranges and objects, so both symbols are
    // followed through their draw pointers and not through fixed numbers.
    GETLADDRAWSTRUCTURE(range(GETLADSYMBOLDRAWPTR(1)).First, p);
    EXPECT_EQ(p.X1, 20);
    GETLADDRAWSTRUCTURE(range(GETLADSYMBOLDRAWPTR(2)).First, p);
    EXPECT_EQ(p.X1, 3);
    rw::LADINDEX cell{};
    GETLADINDEX(1, 1, 1, cell);
    // The cell that shows the replaced symbol takes over its new map byte; the cell that refers to
    // symbol 2 keeps its state.
    EXPECT_EQ(cell.MapState, 12);
    GETLADINDEX(2, 1, 2, cell);
    EXPECT_EQ(cell.MapState, 0);
}

// A version-1.0 library: 37-byte entries, 52-byte objects, 106-byte properties.
std::vector<uint8_t> oldLibrary(const std::vector<std::pair<std::string, int32_t>>& symbols)
{
    rw::le::Writer out;
    out.bytes(symlib::libraryHeader(symlib::kOldLibraryVersion).encode());
    out.text("OLD LIBRARY", 50);
    std::vector<symlib::DirectoryEntry> entries;
    for (const auto& [name, x] : symbols) {
        // Positions in the directory count from 1. The first record follows 133 + 50 bytes and so
        // has position 184; the length is filled in once the record has been written.
        symlib::DirectoryEntry entry{name, kContactType, kNoContact, static_cast<int32_t>(out.size() + 1), 0, ""};
        out.f32(1.0f);
        out.u8(3);
        out.i16(1);
        // An empty object slot comes before the real objects and is not part of the count of 1.
        // The record is thus 4 + 1 + 2 + 52 + 52 + 106 = 217 bytes long, and the second one starts
        // at 184 + 217 = 401.
        out.fill(0, 52);
        const rw::DrawingObjectV11 object = lineObject(1, 0, x);
        out.bytes(object);
        out.fill(0xEE, 16); // the fields the current form drops
        out.text("text one", 40);
        out.text("text two", 40);
        out.fill(0, 8);
        for (int16_t v : {1, 2, 3, 4, 5}) out.i16(v);
        out.i32(6);
        out.i32(7);
        entry.length = static_cast<int32_t>(out.size() + 1) - entry.position;
        entries.push_back(entry);
    }
    out.bytes(symlib::indexHeaderLine());
    for (const auto& entry : entries) {
        const auto bytes = symlib::encodeEntry(entry);
        // An old entry is the first 37 bytes of a current one; what is cut off is the 200
        // characters of search words.
        out.bytes(std::span(bytes).first(37));
    }
    out.i16(static_cast<int16_t>(entries.size()));
    return out.take();
}

TEST_F(LibraryLoading, AnOldLibraryIsUpgradedOnFirstUseAfterABackup)
{
    const std::filesystem::path libraries = folder / "Symbol Libraries";
    std::filesystem::create_directories(libraries);
    {
        // The stream is a temporary that closes at the end of its statement, so the whole file is
        // on disk before the loader opens it.
        const std::vector<uint8_t> bytes = oldLibrary({{"FIRST", 4}, {"SECOND", 8}});
        std::ofstream(libraries / "old.slb", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    int32_t index = 0;
    // Loads the second symbol on purpose: records change length in the upgrade, so it is found
    // only if its position was worked out anew.
    ASSERT_EQ(LoadSymbolFromLibrary(libraries.string(), "old.slb", 2, index, false), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadLibraryFileHeader((libraries / "old.slb").string()).version, 1.1f);
    EXPECT_TRUE(std::filesystem::exists(folder / "Symbol Libraries Backup" / "old.slb.Backup(1)"));
    EXPECT_FALSE(std::filesystem::exists(libraries / "old.slb.backup"));

    rw::LADSYMBOL entry{};
    GETLADSYMBOLSTRUCTURE(index, entry);
    EXPECT_EQ(trimmed(entry.SymbolName, 32), "SECOND");
    // Values present in the old record carry over, such as Setting5, Value2 and the map byte 3.
    // Setting6 and Version have no counterpart there and become zero.
    EXPECT_EQ(entry.Setting5, 5);
    EXPECT_EQ(entry.Setting6, 0);
    EXPECT_EQ(entry.Value2, 7);
    EXPECT_EQ(entry.Version, 0.0f);
    EXPECT_EQ(entry.MapValue, 3);
    rw::SYMBOLDRAWINGOBJECT p{};
    GETLADDRAWSTRUCTURE(range(entry.FirstDrawRange).First, p);
    EXPECT_EQ(p.X1, 8);

    LibraryFile file((libraries / "old.slb").string(), "rb");
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rw::le::trim(entries[1].name), "FIRST");
    EXPECT_EQ(entries[1].searchWords, std::string(200, ' '));
    // Closed before the next upgrade works on the same file, so that this handle does not stand in
    // its way.
    file.close();

    // A second run backs up again and stops: the file is current.
    EXPECT_EQ(UpgradeLibraryFormat(libraries.string(), "old.slb", (folder / "Symbol Libraries Backup").string()),
              kNotUpgraded);
    EXPECT_TRUE(std::filesystem::exists(folder / "Symbol Libraries Backup" / "old.slb.Backup(2)"));
}

TEST_F(LibraryLoading, PictureTableHoldsTheFirstFrameOfEverySymbol)
{
    writeLibrary("lib.slb", {librarySymbol("A", kContactType, kNoContact, {lineObject(1, 0, 1), lineObject(2, 0, 2)}),
                             librarySymbol("B", kContactType, kNoContact, {lineObject(2, 0, 3)}),
                             librarySymbol("C", kContactType, kNoContact, {lineObject(1, 0, 4), lineObject(1, 0, 5)})});
    LibraryFile file((folder / "lib.slb").string(), "rb");
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    std::vector<rw::PTRRANGE> ranges;
    LoadLibraryPicturesIntoEngine(file.get(), -1, -1, count, ranges, entries);
    // The ranges count from 1, which makes four slots for three symbols. A gives one object and
    // loses that of frame 2, B has nothing in frame 1 and gets an empty range, and C takes objects
    // 2 and 3. An empty symbol still keeps its slot, so range and directory entry share an index.
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[1].First, 1);
    EXPECT_EQ(ranges[1].Last, 1);
    EXPECT_EQ(ranges[2].Last, -1);
    EXPECT_EQ(ranges[3].First, 2);
    EXPECT_EQ(ranges[3].Last, 3);
    rw::SYMBOLDRAWINGOBJECT p{};
    GETLIBPICDATASTRUCTURE(3, p);
    EXPECT_EQ(p.X1, 5);
}

} // namespace
} // namespace relaywright
