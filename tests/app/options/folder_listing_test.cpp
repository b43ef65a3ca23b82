/*
 * Tests a table model of one folder's files, and the selection of a file list, against real files
 * in a temporary folder. A test writes its files, sets the folder and runs the event loop until
 * the listing says it is ready, because listing ends later than the call that starts it. Only then
 * are rows read, and what a row number means shifts with the pattern and the sort. Files added or
 * removed later are waited for in the same way, while a rename through the model shows at once.
 */
#include "app/options/folder_listing.h"

#include "app/options/file_browser_panes.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using event_pump::waitUntil;


class FolderListingTest : public ::testing::Test {
protected:
    // Declared before the listing and so destroyed after it: the folder still exists while the
    // listing goes away.
    QTemporaryDir dir;
    FolderListing listing{nullptr};

    void write(const QString& name, int bytes = 1) const
    {
        // The file closes when this helper returns, so the full size is on disk before a listing
        // starts. A failed open ends only the helper, not the test that called it.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    void list()
    {
        listing.setFolder(dir.path());
        ASSERT_TRUE(waitUntil([this] { return listing.isListed(); }, event_pump::kGenerousMs));
    }
    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < listing.rowCount(); ++row) shown << listing.fileName(row);
        return shown;
    }
};

TEST_F(FolderListingTest, ListsFilesInReadingOrderThroughThePattern)
{
    for (const char* name : {"plan 10.lad", "Plan 2.LAD", "a.lad", "notes.txt", ".hidden.lad", "noext"}) write(name);
    QDir(dir.path()).mkdir(QStringLiteral("folder.lad"));
    list();
    // Case is ignored and digits compare as numbers, so 2 comes before 10. The dot file and the
    // folder are left out, although both end in .lad.
    EXPECT_EQ(names(), (QStringList{"a.lad", "noext", "notes.txt", "Plan 2.LAD", "plan 10.lad"}));
    listing.setPattern(QStringLiteral("*.lad"));
    EXPECT_EQ(names(), (QStringList{"a.lad", "Plan 2.LAD", "plan 10.lad"}));
    listing.setPattern(QStringLiteral("*.*"));
    EXPECT_EQ(listing.rowCount(), 5); // "*.*" is every name
    EXPECT_EQ(listing.filePath(0), dir.filePath(QStringLiteral("a.lad")));
    EXPECT_EQ(listing.data(listing.index(0, FolderListing::kType)).toString(), QStringLiteral("LAD File"));
}

TEST_F(FolderListingTest, SortsByEachColumn)
{
    write(QStringLiteral("big.txt"), 5000);
    write(QStringLiteral("small.txt"), 10);
    write(QStringLiteral("middle.txt"), 2000);
    list();
    listing.sort(FolderListing::kSize, Qt::DescendingOrder);
    EXPECT_EQ(names(), (QStringList{"big.txt", "middle.txt", "small.txt"}));
    // 5000 bytes are about 4.9 times 1024 and show as a whole 5 KB.
    EXPECT_EQ(listing.data(listing.index(0, FolderListing::kSize)).toString(), QStringLiteral("5 KB"));
    listing.sort(FolderListing::kName, Qt::DescendingOrder);
    EXPECT_EQ(names(), (QStringList{"small.txt", "middle.txt", "big.txt"}));
}

TEST_F(FolderListingTest, AChangeInTheFolderListsItAgain)
{
    write(QStringLiteral("a.lad"));
    list();
    write(QStringLiteral("b.lad"));
    EXPECT_TRUE(waitUntil([this] { return listing.rowCount() == 2; }, event_pump::kGenerousMs));
    QFile::remove(dir.filePath(QStringLiteral("a.lad")));
    EXPECT_TRUE(waitUntil([this] { return names() == QStringList{"b.lad"}; }, event_pump::kGenerousMs));
}

TEST_F(FolderListingTest, RenamingInPlaceChecksTheNameAndNeverReplacesAFile)
{
    testing::MessageRecorder messages;
    write(QStringLiteral("a.lad"));
    write(QStringLiteral("b.lad"));
    list();
    const QModelIndex first = listing.index(0, FolderListing::kName);
    EXPECT_FALSE(listing.setData(first, QStringLiteral("c.lad"))); // read-only
    EXPECT_FALSE(listing.flags(first) & Qt::ItemIsEditable);
    listing.setReadOnly(false);
    EXPECT_TRUE(listing.flags(first) & Qt::ItemIsEditable);
    EXPECT_FALSE(listing.setData(first, QStringLiteral("b.lad")));
    EXPECT_FALSE(listing.setData(first, QStringLiteral("a/b.lad")));
    // Two messages for three refusals: the read-only one is silent.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].text, "The name 'b.lad' is already used in this folder.");
    EXPECT_NE(messages.shown[1].text.find("'a/b.lad'"), std::string::npos);
    EXPECT_TRUE(listing.setData(first, QStringLiteral(" c.lad ")));
    // The spaces around the typed name are gone. Row 0 keeps its place although b.lad sorts before
    // c.lad, since nothing has been listed again yet.
    EXPECT_EQ(listing.fileName(0), QStringLiteral("c.lad"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("c.lad"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("b.lad"))));
}

TEST_F(FolderListingTest, TheFileListKeepsItsSelectionWhenTheFolderIsListedAgain)
{
    write(QStringLiteral("b.lad"));
    FileList files(nullptr);
    files.setFolder(dir.path());
    ASSERT_TRUE(waitUntil([&] { return files.isListed(); }, event_pump::kGenerousMs));
    files.selectItem(0);
    int cleared = 0;
    // Set after the selection is made, so it counts only what the new listing causes. The new
    // a.lad sorts first and pushes b.lad from row 0 to row 1: the selection has to follow the
    // name, not the row.
    files.onSelectionCleared = [&] { ++cleared; };
    write(QStringLiteral("a.lad"));
    ASSERT_TRUE(waitUntil([&] { return files.count() == 2; }, event_pump::kGenerousMs));
    EXPECT_EQ(files.selectedPath(), dir.filePath(QStringLiteral("b.lad")));
    EXPECT_EQ(cleared, 0);
}

} // namespace
} // namespace relaywright
