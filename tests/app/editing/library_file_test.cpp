// Positioned reads of library files: the header check with its messages, the
// directory found from the count, and the refusal of files whose counts,
// positions or lengths point outside them.

#include "app/editing/library_file.h"
#include "app/editing/library_messages.h"
#include "shared/code_page.h"
#include "shared/le_codec.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using library_test::EngineSymbolTables;
using library_test::librarySymbol;
using library_test::lineObject;
namespace symlib = rw::symlib;

// Builds a two-symbol library in memory, writes it or an altered copy to the test folder and reads
// it back by path or through a LibraryFile handle. The expected offsets follow one layout: a
// 133-byte header, a 50-byte description, the symbol records, a 237-byte line, the directory
// entries and a two-byte count at the very end. Because the directory is located from that final
// count, the tests damage the tail or the first entry and check that reading a symbol then reports
// an error and returns no bytes.
class LibraryFileTest : public EngineSymbolTables {
protected:
    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::vector<uint8_t> twoSymbolLibrary() const
    {
        return symlib::encodeLibrary("  Test Library  ",
                                     {librarySymbol("Alpha", 10, 24, {lineObject(1, 0, 5), lineObject(2, 0, 6)}),
                                      librarySymbol(" Beta ", 7, 7, {lineObject(1, 0, 5)})});
    }
};

TEST_F(LibraryFileTest, HeaderCheckAcceptsTheProductTitleInAnyCaseAndTrimsTheName)
{
    std::vector<uint8_t> bytes = twoSymbolLibrary();
    // Overwrites just the 70-byte title field at the start, so type, tag and description stay as
    // encoded and the letter case alone is on trial.
    rw::le::storeText(bytes.data(), "the relaywright symbol library", 70);
    writeFile("lower.slb", bytes);
    std::string name;
    EXPECT_TRUE(CheckFileHeader(path("lower.slb"), 3, name));
    EXPECT_EQ(name, "Test Library");
    EXPECT_FALSE(CheckFileHeader(path("lower.slb"), 4, name)); // another file type
    EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryFileTest, HeaderCheckRefusals)
{
    std::vector<uint8_t> library = twoSymbolLibrary();
    std::vector<uint8_t> wrongTag = library;
    // The float at 129 takes the last four bytes of the 133-byte header, so the 132-byte file
    // below stops one byte short of a full header.
    rw::le::storeF32(wrongTag.data() + 129, 12345.5f);
    std::vector<uint8_t> otherTitle = library;
    rw::le::storeText(otherTitle.data(), "Another Program", 70);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool message;
    } cases[] = {
        {"short.slb", std::vector<uint8_t>(library.begin(), library.begin() + 132), false},
        {"tag.slb", wrongTag, false},
        {"title.slb", otherTitle, false},
        // Ends inside the description: a damaged file, reported.
        {"cut.slb", std::vector<uint8_t>(library.begin(), library.begin() + 150), true},
    };
    for (const auto& c : cases) {
        messages.clear();
        writeFile(c.name, c.bytes);
        std::string name;
        EXPECT_FALSE(CheckFileHeader(path(c.name), 3, name)) << c.name;
        EXPECT_EQ(messages.size(), c.message ? 1u : 0u) << c.name;
    }
    // The messages are cleared at the start of each round, so what remains here belongs to the
    // last case; cut.slb has to stay last in the table.
    EXPECT_NE(messages.at(0).find("An unknown error has occurred while accessing the file " +
                                  rw::codepage::toUpper(path("cut.slb")) + ". Error "),
              std::string::npos);
    std::string name;
    EXPECT_FALSE(CheckFileHeader(path("missing.slb"), 3, name));
}

TEST_F(LibraryFileTest, ALockedFileOffersRetryAndCancelGivesFalse)
{
    writeFile("locked.slb", twoSymbolLibrary());
    std::filesystem::permissions(folder / "locked.slb", std::filesystem::perms::none);
    // An account that ignores file modes can still open the file, in which case no locked-file
    // message would appear and the test would prove nothing.
    if (LibraryFile(path("locked.slb"), "rb")) GTEST_SKIP() << "running with rights that ignore file modes";
    answer = kAnswerRetry;
    int retries = 0;
    // Answers Retry to the first two boxes and Cancel to the third, so three messages show that
    // each Retry led to a new attempt and that Cancel ended the loop.
    user::SetMessageBoxHandler([&](const user::MessageBoxRequest& request) {
        messages.push_back(request.text.toStdString());
        styles.push_back(request.type);
        return ++retries < 3 ? kAnswerRetry : user::IDCANCEL;
    });
    std::string name;
    EXPECT_FALSE(CheckFileHeader(path("locked.slb"), 3, name));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "The file " + rw::codepage::toUpper(path("locked.slb")) +
                               " is currently in use by another user or is locked.");
    EXPECT_EQ(styles[0], kMessageRetryCancel | kMessageIconWarning);
}

TEST_F(LibraryFileTest, DirectoryIsFoundFromTheCountInEitherFormat)
{
    writeFile("lib.slb", twoSymbolLibrary());
    LibraryFile file(path("lib.slb"), "rb");
    int32_t error = 0;
    // The two records are 235 and 199 bytes long; the 36 bytes between them are the one extra
    // drawing object of Alpha. The sum is 1330, so the directory starts at 1330 - 474 - 2 = 854
    // and its second entry at 1091.
    const int64_t size = 183 + 235 + 199 + 237 + 2 * 237 + 2;
    EXPECT_EQ(ReadLibrarySymbolCount(file.get(), error), 2);
    EXPECT_EQ(GetLibraryDirectoryStart(file.get(), error), size - 2 * 237 - 2);
    // With the flag set the same arithmetic uses the 37-byte entries of the old format. The file
    // itself holds 237-byte entries, so this checks the calculation and not the content found
    // there.
    EXPECT_EQ(GetLibraryDirectoryStart(file.get(), error, true), size - 2 * 37 - 2);
    EXPECT_EQ(GetLibraryDirectoryEntryOffset(error, file.get(), 2), size - 237 - 2);
    EXPECT_EQ(GetLibraryDirectorySize(file.get()), 2 * 237);
    EXPECT_EQ(std::ftell(file.get()), 0); // positions restored

    // The vector is filled from index 1, so entries[2] is the second symbol and slot 0 holds no
    // entry.
    std::vector<DirectoryEntry> entries;
    int32_t count = 0;
    ReadLibraryDirectory(file.get(), entries, count, error);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(rw::le::trim(entries[2].name), "Beta");

    int32_t index = 0;
    // The result is the file offset of the directory entry, not of the symbol's record. Blanks
    // around the name and letter case are ignored, and a miss sets both the result and the index
    // to 0.
    EXPECT_EQ(FindSymbolInLibraryByName(file.get(), "  BETA", index, error), size - 237 - 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(FindSymbolInLibraryByName(file.get(), "Gamma", index, error), 0);
    EXPECT_EQ(index, 0);

    int32_t percent = 0;
    std::vector<double> progress;
    // The level counts drawing objects, two in Alpha and one in Beta. Progress starts at 10 and
    // spreads 20 over the two entries: 10 + 20 * 1/2 = 20, then 10 + 20 * 2/2 = 30.
    EXPECT_EQ(GetLibraryFillLevel(file.get(), percent, 10, 20, error, [&](double p) { progress.push_back(p); }), 3);
    EXPECT_EQ(percent, 0); // 3 of 32767
    EXPECT_EQ(progress, (std::vector<double>{20, 30}));
}

TEST_F(LibraryFileTest, HostileCountsPositionsAndLengthsAreRefused)
{
    const std::vector<uint8_t> good = twoSymbolLibrary();
    const size_t directory = good.size() - 2 * 237 - 2;
    const auto withCount = [&](int16_t count) {
        std::vector<uint8_t> b = good;
        rw::le::storeI16(&b.at(b.size() - 2), count);
        return b;
    };
    // Patches a 32-bit field of the first directory entry; offset 29 holds the record's position
    // and offset 33 its length.
    const auto withEntryField = [&](size_t field, int32_t value) {
        std::vector<uint8_t> b = good;
        rw::le::storeI32(b.data() + directory + field, value);
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool directoryReads;
    } cases[] = {
        {"huge_count", withCount(30000), false},
        {"negative_count", withCount(-5), false},
        {"position_in_header", withEntryField(29, 10), true},
        {"position_past_end", withEntryField(29, 100000), true},
        {"negative_length", withEntryField(33, -1), true},
        {"length_into_directory", withEntryField(33, 5000), true},
    };
    for (const auto& c : cases) {
        writeFile(c.name, c.bytes);
        LibraryFile file(path(c.name), "rb");
        std::vector<DirectoryEntry> entries;
        int32_t count = 0, error = 0;
        ReadLibraryDirectory(file.get(), entries, count, error);
        // A bad count makes the directory itself unreadable, whereas a bad position or length goes
        // unnoticed until the symbol is read. That later read has to fail in all six cases.
        EXPECT_EQ(error == 0, c.directoryReads) << c.name;
        DirectoryEntry entry;
        std::vector<uint8_t> bytes;
        ReadLibrarySymbolBytes(file.get(), 1, entry, bytes, error);
        EXPECT_EQ(error, -1) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
    }

    // One byte cannot hold the two-byte count, which shows as a count of -1 with error still 0, so
    // callers have to look at both values.
    writeFile("tiny", {7});
    LibraryFile tiny(path("tiny"), "rb");
    std::vector<DirectoryEntry> entries;
    int32_t count = 0, error = 0;
    ReadLibraryDirectory(tiny.get(), entries, count, error);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(error, 0);
}

TEST_F(LibraryFileTest, EntriesWriteBackByteExactly)
{
    writeFile("lib.slb", twoSymbolLibrary());
    LibraryFile file(path("lib.slb"), "r+b");
    int32_t error = 0;
    ASSERT_EQ(std::fseek(file.get(), GetLibraryDirectoryEntryOffset(error, file.get(), 1), SEEK_SET), 0);
    DirectoryEntry entry;
    ASSERT_EQ(ReadLibraryDirectoryEntry(file.get(), entry), 0);
    entry.searchWords = "RENAMED";
    // Reading moved the file position past entry 1, so writing without this seek would overwrite
    // entry 2. The C library also requires a positioning call when an update stream switches
    // between reading and writing, hence the third seek below.
    ASSERT_EQ(std::fseek(file.get(), GetLibraryDirectoryEntryOffset(error, file.get(), 1), SEEK_SET), 0);
    ASSERT_EQ(WriteLibraryDirectoryEntry(file.get(), entry), 0);
    ASSERT_EQ(std::fseek(file.get(), GetLibraryDirectoryEntryOffset(error, file.get(), 1), SEEK_SET), 0);
    DirectoryEntry again;
    ASSERT_EQ(ReadLibraryDirectoryEntry(file.get(), again), 0);
    EXPECT_EQ(rw::le::trim(again.searchWords), "RENAMED");
    EXPECT_EQ(again.position, entry.position);
}

} // namespace
} // namespace relaywright
