/*
 * Runs the manifest code from text to list to comparison: records are parsed into entries, one
 * folder's entries become list rows, and an entry is checked against a real file or a row's text.
 * Entry and row lists share one rule, that slot 0 is an empty placeholder, so real items start at
 * 1 and 0 can mean a sub-folder row or a failed search.
 */
#include "app/help/file_manifest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace relaywright {
namespace {

// Size 10 and this time match the file that the comparison test writes, so an entry from here
// compares equal until a test changes a field.
ManifestEntry entryIn(const std::string& folder, const std::string& name)
{
    return {name, 10, "2026-03-05T10:15:30", folder, 0, "1.0"};
}

// Starts at 1 to pass over the placeholder row. A file row shows its entry's index, as in
// "one.dat#1"; a sub-folder row shows 0, as in "b#0".
std::vector<std::string> keysOf(const std::vector<ManifestListItem>& items)
{
    std::vector<std::string> keys;
    for (size_t i = 1; i < items.size(); ++i) keys.push_back(items[i].displayName + "#" + std::to_string(items[i].entry));
    return keys;
}

TEST(FileManifest, ListsAFoldersFilesAndEachSubFolderOnce)
{
    const std::vector<ManifestEntry> entries = {
        {}, entryIn("\\a", "one.dat"), entryIn("\\a\\b", "two.dat"), entryIn("\\a\\b\\c", "three.dat"),
        entryIn("\\a", "Skip.me"), entryIn("\\z", "other.dat")};
    std::vector<ManifestListItem> items;
    // Folder b gives one row although two entries lie beneath it, and the blanks around the folder
    // name do not matter.
    ListManifestFolder(entries, " \\a ", items, 0, false, false, "");
    EXPECT_EQ(keysOf(items), (std::vector<std::string>{"one.dat#1", "b#0", "Skip.me#4"}));
    ListManifestFolder(entries, "\\a", items, 1, false, true, " skip.ME ,x");
    EXPECT_EQ(keysOf(items), (std::vector<std::string>{"one#1"}));
    // Sub-folders alone this time. The earlier row is gone, so each call refills the list; with
    // the fourth argument true b comes twice.
    ListManifestFolder(entries, "\\a", items, 2, true, false, "");
    EXPECT_EQ(keysOf(items), (std::vector<std::string>{"b#0", "b#0"}));
    ListManifestFolder(entries, "\\a", items, 3, false, false, "");
    EXPECT_EQ(items.size(), 1u);
    // The name matches trimmed and in either case, but the number after it must be equal too: 1
    // against 2 finds nothing.
    EXPECT_EQ(FindManifestListItem({{}, {"x", "ONE.DAT", 1}}, {"", " one.dat ", 1}), 1);
    EXPECT_EQ(FindManifestListItem({{}, {"x", "ONE.DAT", 1}}, {"", "one.dat", 2}), 0);
}

TEST(FileManifest, ReadsRecordsOfSixItemsAndRefusesACutRecord)
{
    std::vector<ManifestEntry> entries;
    // Quotes keep the comma inside a name, unquoted items lose their outer blanks, a trailing
    // comma gives an empty sixth item, and the blank last line adds no entry.
    ASSERT_TRUE(parseManifestText("\"\\a\",\"one, two.dat\",120,\"3/5/2026 10:15:30 AM\",7,\"1.2.3.4\"\r\n"
                                  "\\b , plain.dat , 5 , 2026-03-05T10:15:30 , 0 , \r\n\r\n",
                                  entries)
                    .succeeded());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].folderPath, "\\a");
    EXPECT_EQ(entries[1].fileName, "one, two.dat");
    EXPECT_EQ(entries[1].size, 120);
    EXPECT_EQ(entries[1].carried, 7);
    EXPECT_EQ(entries[1].version, "1.2.3.4");
    EXPECT_EQ(entries[2].fileName, "plain.dat");
    EXPECT_EQ(entries[2].version, "");
    // The second record stops after three items. The good record before it is dropped as well,
    // leaving just the placeholder.
    const ErrorInfo cut = parseManifestText("\\a,one.dat,1,2026-03-05,0,1.0\n\\a,two.dat,1", entries);
    EXPECT_EQ(cut.number, 62);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(ReadManifestFile("/nonexistent/manifest.dat", entries).number, ENOENT);
}

TEST(FileManifest, ComparesFilesAndItemsByDateThenSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("f.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    const std::string name = path.toStdString();
    SetFileTimes(name, "", "2026-03-05T10:15:30");
    EXPECT_EQ(QFileInfo(path).lastModified(), QDateTime(QDate(2026, 3, 5), QTime(10, 15, 30)));
    EXPECT_EQ(GetFileVersionText(name, false), "");

    ManifestEntry entry = entryIn("\\a", "f.dat");
    EXPECT_EQ(CompareFileWithManifestEntry(entry, name), 0);
    entry.size = 11;
    EXPECT_EQ(CompareFileWithManifestEntry(entry, name), -2);
    // The size is still 11 here, yet the result is -5 and not -2: the date is judged before the
    // size.
    entry.dateTime = "3/5/2026 10:15:31 AM";
    EXPECT_EQ(CompareFileWithManifestEntry(entry, name), -5);
    entry.dateTime = "2026-03-05T10:15:29";
    EXPECT_EQ(CompareFileWithManifestEntry(entry, name), -6);
    EXPECT_EQ(CompareFileWithManifestEntry(entry, name + ".missing"), -1);

    entry = entryIn("\\a", "f.dat");
    // Each literal is split after \x01 because a hex escape takes in following hex digits;
    // "\x0110" would be read as one escape.
    const struct {
        const char* text;
        int32_t expected;
    } items[] = {
        {"f.dat\x01" "10\x01" "2026-03-05T10:15:30", 0}, {"f.dat\x01" "11\x01" "2026-03-05T10:15:30", -2},
        {"f.dat\x01" "10\x01" "2026-03-05T10:15:00", -3}, {"f.dat\x01" "10\x01" "2026-03-06T00:00:00", -4},
        {"\x01" "10\x01" "2026-03-05T10:15:30", -1},      {"f.dat\x01" "10", -1},
    };
    for (const auto& item : items) EXPECT_EQ(CompareManifestEntryWithItemText(entry, item.text), item.expected);
}

} // namespace
} // namespace relaywright
