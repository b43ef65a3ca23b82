/*
 * Edits symbol library files in a test folder by pasting, deleting, copying, merging, creating and
 * describing, and checks what is left on disk. Libraries are built with the symlib encoders,
 * changed through the functions under test, and then compared byte for byte with a freshly encoded
 * library or read back through their directory. Refusals are checked by their result, by the
 * recorded messages and by the file staying as it was. The file access hooks and the clipboard
 * flag outlive a single test, so the fixture resets them. The merge tests build on the same
 * fixture and add a count of changed symbols.
 */
#include "app/editing/library_edits.h"
#include "app/editing/library_merge.h"
#include "shared/le_codec.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/file_bytes.h"
#include "tests/app/program_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace relaywright {
namespace {

namespace symlib = rw::symlib;
using library_test::EngineSymbolTables;

// Differs on purpose from the "PUMPS" that context() passes: messages of pasting and deleting name
// the library by the context, those of merging by this description from the file.
constexpr const char* kDescription = "PUMPS AND VALVES";

// A symbol with `objects` line objects and the version as its properties' last float.
symlib::LibrarySymbol symbol(const std::string& name, int32_t objects, float version = 1.0f, int16_t symbolClass = 1)
{
    // The running number goes into each line object, so the objects of one symbol differ and a
    // mix-up would show in the bytes.
    std::vector<rw::DrawingObjectV11> lines;
    for (int32_t i = 0; i < objects; ++i) lines.push_back(library_test::lineObject(0, 0, i));
    symlib::LibrarySymbol s = library_test::librarySymbol(name, 2, symbolClass, lines);
    // The search words contain the name, so a test can see whether they travelled with the symbol.
    s.entry.searchWords = "WORDS OF " + name;
    rw::le::storeF32(s.record.properties.data() + s.record.properties.size() - 4, version);
    return s;
}

// Changes the entry's name alone. The search words keep the old name, just as they do when a paste
// makes a name unique: "PUMP_1" still has "WORDS OF PUMP".
symlib::LibrarySymbol renamed(symlib::LibrarySymbol s, const std::string& name)
{
    s.entry.name = name;
    return s;
}

class LibraryEdits : public EngineSymbolTables {
protected:
    void TearDown() override
    {
        // Empty hooks bring back the normal file access; a hook that refuses everything would
        // otherwise make the following tests fail.
        SetLibraryFileAccess({});
        SetLibraryClipboardFilled(false);
        EngineSymbolTables::TearDown();
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string library(const std::string& name, const std::vector<symlib::LibrarySymbol>& symbols) const
    {
        writeFile(name, symlib::encodeLibrary(kDescription, symbols));
        return path(name);
    }
    // Copy data is what a paste reads: a header, then at kHeaderSize a 16-bit count of the
    // symbols, which one test falsifies.
    std::string copyData(const std::string& name, const std::vector<symlib::LibrarySymbol>& symbols) const
    {
        writeFile(name, symlib::encodeCopyData(symbols));
        return path(name);
    }
    // The first value is the library's name in messages, the second the folder that receives the
    // library as it was before a paste.
    LibraryEditContext context() const { return {"PUMPS", (folder / "Temp").string(), {}, -1, 0}; }
    std::vector<uint8_t> bytes(const std::string& file) const { return testing::readBytes(file); }
    std::vector<std::string> names(const std::string& file) const
    {
        std::vector<std::string> result;
        // Entries count from 1 and element 0 is skipped. A file that cannot be read as a library
        // gives an empty list, so a comparison of names fails instead of reaching into a missing
        // image.
        const auto image = ReadLibraryImage(file);
        for (int32_t i = 1; image && i <= image->count(); ++i)
            result.push_back(rw::le::trim(image->entries[static_cast<size_t>(i)].name));
        return result;
    }
};

// A directory entry's length must be its record's: a negative one is no
// wildcard (one let a damaged library be read far outside its bytes).
TEST_F(LibraryEdits, AnEntryWhoseLengthIsNotItsRecordsIsADamagedLibrary)
{
    const std::vector<uint8_t> good = symlib::encodeLibrary(kDescription, {symbol("PUMP", 2), symbol("VALVE", 1)});
    ASSERT_TRUE(ParseLibraryImage(good));
    // The directory stands at the end of the file, followed only by the count, so with two symbols
    // the first entry begins two entries and one count before the end.
    const size_t firstEntry = good.size() - symlib::kCountSize - 2 * symlib::kEntrySize;
    for (const int32_t length : {-1, -16776981, 0, 1000}) {
        // Each length is tried on a fresh copy of a library that was just shown to parse, so the
        // changed length alone can cause the refusal.
        std::vector<uint8_t> bytes = good;
        symlib::DirectoryEntry entry = symlib::decodeEntry(std::span(bytes).subspan(firstEntry).first<symlib::kEntrySize>());
        entry.length = length;
        const auto encoded = symlib::encodeEntry(entry);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(firstEntry));
        EXPECT_FALSE(ParseLibraryImage(bytes)) << length;
    }
}

TEST_F(LibraryEdits, PastedNamesAreMadeUniqueAndRecordsAppended)
{
    const auto pump = symbol("PUMP", 2), valve = symbol("VALVE", 1);
    const std::string lib = library("L.SLB", {pump, valve});
    const std::string copy = copyData("SL_Copy.TMP", {symbol("PUMP", 3), symbol("pump", 1)});
    // Position 0 appends after the last symbol, while position 1, used in the next test, inserts
    // before the first.
    EXPECT_EQ(PasteSymbolsIntoLibrary(copy, lib, 0, context()), kPasted);
    // Names are compared without regard to case but keep their spelling. "PUMP" becomes "PUMP_1";
    // "pump" then clashes with "PUMP", and "pump_1" with the symbol just pasted, so it ends as
    // "pump_2".
    const auto expected = symlib::encodeLibrary(
        kDescription, {pump, valve, renamed(symbol("PUMP", 3), "PUMP_1"), renamed(symbol("pump", 1), "pump_2")});
    EXPECT_EQ(bytes(lib), expected);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "Temp" / "Library Before Paste.Slb"));

    const std::string longName(25, 'A');
    const std::string held = library("H.SLB", {symbol(longName, 1)});
    EXPECT_EQ(PasteSymbolsIntoLibrary(copyData("C.TMP", {symbol(longName, 1)}), held, 0, context()), kPasted);
    // The suffix must not make the name longer than 25 characters, so the name is cut to 23 before
    // the two characters of "_1" are added.
    EXPECT_EQ(names(held), (std::vector<std::string>{longName, std::string(23, 'A') + "_1"}));
}

TEST_F(LibraryEdits, PasteBeforeTheFirstShowsFirstWithRecordsAfterTheLast)
{
    const std::string lib = library("L.SLB", {symbol("A", 1), symbol("B", 2)});
    const auto before = ReadLibraryImage(lib);
    EXPECT_EQ(PasteSymbolsIntoLibrary(copyData("C.TMP", {symbol("X", 4), symbol("Y", 0)}), lib, 1, context()), kPasted);
    const auto after = ReadLibraryImage(lib);
    ASSERT_TRUE(after);
    EXPECT_EQ(names(lib), (std::vector<std::string>{"X", "Y", "A", "B"}));
    // Only the directory changes its order. The old records stay where they were, and the new ones
    // begin where the index header stood, the + 1 being there because positions count from 1. Y
    // follows directly on X.
    EXPECT_EQ(after->entries[3].position, before->entries[1].position);
    EXPECT_EQ(after->entries[1].position, before->indexHeaderStart() + 1);
    EXPECT_EQ(after->entries[2].position, after->entries[1].position + after->entries[1].length);
    EXPECT_EQ(after->entries[1].searchWords.substr(0, 10), "WORDS OF X");
}

TEST_F(LibraryEdits, DeleteOrderDoesNotMatterAndTheLastLeavesAnEmptyLibrary)
{
    std::vector<symlib::LibrarySymbol> symbols;
    for (int32_t i = 1; i <= 6; ++i) symbols.push_back(symbol("S" + std::to_string(i), i));
    const std::string first = library("A.SLB", symbols), second = library("B.SLB", symbols);
    // The current symbol is 6, and two symbols before it are deleted, so it must become 4 to mean
    // the same symbol.
    int32_t current = 6;
    EXPECT_TRUE(DeleteSymbolsFromLibrary(first, {5, 3}, context(), &current));
    EXPECT_TRUE(DeleteSymbolsFromLibrary(second, {3, 5}, context()));
    EXPECT_EQ(current, 4);
    // The numbers refer to the library before the deletion, in whatever order they come. If 3 went
    // first and the rest were not adjusted, 5 would hit S6 instead of S5.
    EXPECT_EQ(bytes(first), symlib::encodeLibrary(kDescription, {symbols[0], symbols[1], symbols[3], symbols[5]}));
    EXPECT_EQ(bytes(second), bytes(first));

    const std::string only = library("O.SLB", {symbol("ONLY", 3)});
    EXPECT_TRUE(DeleteSymbolsFromLibrary(only, {1}, context()));
    EXPECT_EQ(bytes(only).size(), symlib::kEmptyLibrarySize);
    EXPECT_EQ(bytes(only), symlib::encodeLibrary(kDescription, {}));
}

// A library the user may not write (an administrator's shared one, read
// only) is left byte for byte and the user hears why, though the folder
// would let a new file replace it.
TEST_F(LibraryEdits, ALibraryTheUserMayNotWriteIsLeftAsItIsAndTheUserTold)
{
    const std::string lib = library("Shared.SLB", {symbol("A", 1), symbol("B", 2)});
    const std::vector<uint8_t> before = bytes(lib);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    // Permission bits do not hold root back, so under root the library is handed to another user
    // id and the deletion is run as an ordinary user.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(lib.c_str(), 65534, 65534), 0);
    }
    std::filesystem::permissions(lib, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
    // Starts as true, so the false checked below must come from the call.
    bool deleted = true;
    {
        // The guard covers just the deletion; the file is read back after its scope has ended.
        const program_test::AsOrdinaryFileUser user;
        deleted = DeleteSymbolsFromLibrary(lib, {1}, context());
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(bytes(lib), before);
    EXPECT_EQ(messages, (std::vector<std::string>{"The library [PUMPS] is currently in use by another user or is "
                                                  "locked. Unable to delete symbols at this time."}));
}

TEST_F(LibraryEdits, CopyWritesTheListedSymbolsAndPastesBackWhole)
{
    const std::string lib = library("L.SLB", {symbol("A", 1), symbol("B", 2), symbol("C", 3)});
    const std::string copy = path("SL_Copy.TMP");
    // The list's order is kept: 3 before 1 gives C before A, both in the copy and after the paste.
    EXPECT_EQ(WriteLibraryCopyWithProgress(lib, copy, {3, 1}, context()), 0);
    EXPECT_TRUE(LibraryClipboardFilled());
    const std::string other = library("E.SLB", {});
    EXPECT_EQ(PasteSymbolsIntoLibrary(copy, other, 0, context()), kPasted);
    // Equal bytes show that names, search words, properties and objects all survive the way
    // through the copy file.
    EXPECT_EQ(bytes(other), symlib::encodeLibrary(kDescription, {symbol("C", 3), symbol("A", 1)}));
}

TEST_F(LibraryEdits, APasteThatWouldFillTheLibraryIsRefusedUnchanged)
{
    // 32767 objects in all fit; one more does not.
    const std::string lib = library("TRASH_CA.SLB", {symbol("BIG", 32000)});
    const auto before = bytes(lib);
    const std::string trash = copyData("DEL_DAT.TMP", {symbol("X", 768)});
    // 32000 + 768 = 32768 is one object too many. The library and the context are the same in both
    // refused pastes, so it is the data file, here DEL_DAT.TMP, that decides between the trash
    // can's message and the ordinary one.
    EXPECT_EQ(PasteSymbolsIntoLibrary(trash, lib, 0, context()), kPasteTrashFull);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("The TRASH CAN does not have enough free space", 0), 0u);
    EXPECT_EQ(PasteSymbolsIntoLibrary(copyData("SL_Copy.TMP", {symbol("X", 768)}), lib, 0, context()), kPasteFailed);
    EXPECT_EQ(messages.back().rfind("The PUMPS library does not have enough free space", 0), 0u);
    EXPECT_EQ(bytes(lib), before);
    // 32000 + 767 = 32767 just fits, so the limit itself is allowed. This paste comes last because
    // it changes the library.
    EXPECT_EQ(PasteSymbolsIntoLibrary(copyData("S.TMP", {symbol("X", 767)}), lib, 0, context()), kPasted);
}

TEST_F(LibraryEdits, BadOrMissingDataLeavesTheLibraryUntouched)
{
    const std::string lib = library("L.SLB", {symbol("A", 1)});
    const auto before = bytes(lib);
    auto data = symlib::encodeCopyData({symbol("X", 2)});
    rw::le::storeI16(data.data() + symlib::kHeaderSize, 2); // announces a record the file lacks
    writeFile("BAD.TMP", data);
    // Data that can be opened but is damaged and data that cannot be opened give different
    // results, so a caller can tell the two apart.
    EXPECT_EQ(PasteSymbolsIntoLibrary(path("BAD.TMP"), lib, 0, context()), kPasteFailed);
    EXPECT_EQ(PasteSymbolsIntoLibrary(path("MISSING.TMP"), lib, 0, context()), kPasteNotOpened);

    auto broken = before;
    // The last entry begins one entry before the two bytes of the count, and its length field lies
    // 33 bytes into it. With a single symbol it is also the first entry.
    rw::le::storeI32(broken.data() + broken.size() - 2 - symlib::kEntrySize + 33, 9999); // record length
    writeFile("B.SLB", broken);
    EXPECT_FALSE(DeleteSymbolsFromLibrary(path("B.SLB"), {1}, context()));
    EXPECT_EQ(bytes(path("B.SLB")), broken);
    // The library has one symbol, so number 2 does not exist; the call is refused rather than
    // deleting what it can.
    EXPECT_FALSE(DeleteSymbolsFromLibrary(lib, {2}, context()));
    EXPECT_EQ(bytes(lib), before);
    // Two failed pastes and two failed deletions, with one message each.
    EXPECT_EQ(messages.size(), 4u);
}

TEST_F(LibraryEdits, LockedLibrariesAndFailedWritesChangeNothing)
{
    const std::string lib = library("L.SLB", {symbol("A", 1), symbol("B", 2)});
    // A is newer here and N is missing from the library, so a merge would have work to do and
    // unchanged bytes really mean that it was stopped.
    const std::string source = library("S.SLB", {symbol("A", 1, 2.0f), symbol("N", 1)});
    const auto before = bytes(lib);
    const std::string copy = copyData("C.TMP", {symbol("X", 1)});
    const MergeFolders folders{(folder / "Backup").string(), (folder / "Temp").string()};
    int32_t count = 0;

    // The first hook is asked before a library is used, and a false means locked. The second is
    // left empty, so writing would work as usual.
    SetLibraryFileAccess({[](const std::string&) { return false; }, {}});
    EXPECT_EQ(PasteSymbolsIntoLibrary(copy, lib, 0, context()), kPasteNotOpened);
    EXPECT_EQ(messages.back(), "The library [PUMPS] is currently in use by another user or is locked. Unable to "
                               "access it at this time.");
    EXPECT_FALSE(DeleteSymbolsFromLibrary(lib, {1}, context()));
    EXPECT_EQ(MergeSymbolLibraries(lib, source, count, folders), kMergeNotRead);
    EXPECT_FALSE(WriteLibraryDescription(path("L.SLB"), "NEW", "PUMPS"));
    EXPECT_EQ(bytes(lib), before);

    // Now the library opens but the write fails. The paste reports kPasteFailed instead of
    // kPasteNotOpened, while the merge gives the same result for both, with a count of 0.
    SetLibraryFileAccess({{}, [](const std::string&, std::span<const uint8_t>) { return false; }});
    EXPECT_EQ(PasteSymbolsIntoLibrary(copy, lib, 0, context()), kPasteFailed);
    EXPECT_FALSE(DeleteSymbolsFromLibrary(lib, {1}, context()));
    EXPECT_EQ(MergeSymbolLibraries(lib, source, count, folders), kMergeNotRead);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bytes(lib), before);
}

TEST_F(LibraryEdits, NewLibrariesAndDescriptions)
{
    const std::string starters = copyData("new_lib.dat", {symbol("START", 2)});
    // Blanks around the file name are trimmed. The same starter symbols are offered as for the
    // next library, yet the trash can is created empty.
    EXPECT_TRUE(CreateSymbolLibraryFile(folderText(), " TRASH_CA ", ".SLB", "TRASH CAN", true, starters, context()));
    EXPECT_EQ(bytes(path("TRASH_CA.SLB")), symlib::encodeLibrary("TRASH CAN", {}));
    EXPECT_TRUE(CreateSymbolLibraryFile(folderText(), "MINE", ".SLB", " My Own ", true, starters, context()));
    EXPECT_EQ(bytes(path("MINE.SLB")), symlib::encodeLibrary("My Own", {symbol("START", 2)}));

    const std::string fifty(50, 'D');
    // The blanks around the description are dropped before its length matters: 54 characters come
    // in and all fifty letters are kept. The symbols are not touched.
    EXPECT_TRUE(WriteLibraryDescription(path("MINE.SLB"), "  " + fifty + "  ", "My Own"));
    EXPECT_EQ(bytes(path("MINE.SLB")), symlib::encodeLibrary(fifty, {symbol("START", 2)}));

    // A file whose extension is in lower case keeps its name.
    std::filesystem::rename(path("MINE.SLB"), path("mine.slb"));
    EXPECT_TRUE(WriteLibraryDescription(path("mine.slb"), "Renamed", fifty));
    EXPECT_EQ(bytes(path("mine.slb")), symlib::encodeLibrary("Renamed", {symbol("START", 2)}));
    EXPECT_FALSE(std::filesystem::exists(path("MINE.SLB")));
}

TEST_F(LibraryEdits, ShiftMovesBytesWithoutShortening)
{
    std::vector<uint8_t> data{1, 2, 3, 4, 5};
    // Offsets count from 0. The bytes from offset 3 on, 4 and 5, move two places up; the data
    // grows to seven bytes, and the old places keep their values.
    ShiftFileContents(data, 3, 2);
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 4, 5}));
    // The bytes from offset 4 on, 5 4 5, move down to offset 1. The size stays seven and the old
    // tail remains, so cutting off the end is left to the caller.
    ShiftFileContents(data, 4, -3);
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 5, 4, 5, 5, 4, 5}));
}

// ---- merging ----

class LibraryMerge : public LibraryEdits {
protected:
    MergeResult merge(const std::string& destination, const std::string& source)
    {
        return MergeSymbolLibraries(destination, source, count,
                                    {(folder / "Backup").string(), (folder / "Temp").string()});
    }
    // Starts at -1, so a merge that changes nothing and reports 0 can be told from one that does
    // not set the count.
    int32_t count = -1;
};

TEST_F(LibraryMerge, NewerSymbolsReplaceAndMissingOnesAreAdded)
{
    const std::string destination = library("D.SLB", {symbol("PUMP", 2, 1.0f), symbol("VALVE", 1, 1.0f)});
    // Equal versions are not copied, so merging a library with its like succeeds without a change.
    EXPECT_EQ(merge(destination, library("SELF.SLB", {symbol("PUMP", 2, 1.0f), symbol("VALVE", 1, 1.0f)})), kMerged);
    EXPECT_EQ(count, 0);

    const auto replacement = symbol("pump", 1, 2.0f); // one object fewer
    const std::string source =
        library("S.SLB", {replacement, symbol("VALVE", 3, 1.0f), symbol("VALVE", 1, 1.0f, 7), symbol("NEW", 1)});
    const auto before = bytes(destination);
    EXPECT_EQ(merge(destination, source), kMerged);
    // One symbol is replaced and two are added. The VALVE with three objects is passed over
    // because its version is not newer. The VALVE of class 7 counts as a different symbol and gets
    // the name "VALVE_1".
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(std::filesystem::exists(folder / "Backup" / "D.SLB.Backup(2)"));
    // The replaced symbol keeps the destination's spelling "PUMP", although its record and search
    // words come from "pump".
    EXPECT_EQ(names(destination), (std::vector<std::string>{"PUMP", "VALVE", "VALVE_1", "NEW"}));
    const auto merged = ReadLibraryImage(destination);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->version(1), 2.0f);
    EXPECT_EQ(merged->upperBound(1), 1);
    EXPECT_EQ(merged->entries[1].searchWords.substr(0, 13), "WORDS OF pump");
    EXPECT_EQ(merged->entries[3].symbolClass, 7);
    // PUMP loses one object, which makes the file 36 bytes shorter. Each of the two added symbols
    // has one object and brings a directory entry and a record.
    const auto added = 2 * (symlib::kEntrySize + symlib::recordLength(1));
    EXPECT_EQ(bytes(destination).size(), before.size() - 36 + added);
}

TEST_F(LibraryMerge, AFullDestinationKeepsWhatFitted)
{
    const std::string destination = library("D.SLB", {symbol("BIG", 32000)});
    const std::string source = library("S.SLB", {symbol("A", 500), symbol("B", 500), symbol("C", 1)});
    EXPECT_EQ(merge(destination, source), kMerged);
    // A fits, 32000 + 500 = 32500, but B would make 33000 and exceed 32767. C would still fit with
    // its one object but is not added either, so the merge stops at the first symbol without room,
    // keeps A and still returns kMerged.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names(destination), (std::vector<std::string>{"BIG", "A"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The library 'PUMPS AND VALVES' does not have enough free space to support the number of "
                           "symbols that you are trying update or add from the other library.\n\nOne or more symbols "
                           "were not updated or added.");
}

TEST_F(LibraryMerge, FilesThatAreNoLibrariesAreRefused)
{
    writeFile("X.SLB", std::vector<uint8_t>(500, 1));
    const std::string good = library("D.SLB", {});
    // The good library takes each role in turn, so the file of equal bytes is the cause of both
    // refusals, and the result tells which side was at fault.
    EXPECT_EQ(merge(path("X.SLB"), good), kMergeDestinationNotLibrary);
    EXPECT_EQ(merge(good, path("X.SLB")), kMergeSourceNotLibrary);
    EXPECT_EQ(messages.back(), "The file '" + path("X.SLB") + "' is either not a valid library file or the file is "
                                                              "corrupted.");
}

} // namespace
} // namespace relaywright
