// Libraries found and listed by their internal name, in file-name order.

#include "app/dialogs/form_helpers.h"
#include "app/editing/library_listing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/standard_windows.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

using library_test::EngineSymbolTables;
namespace symlib = rw::symlib;

// Fills a folder with small libraries and checks how they are listed in a list box, found by
// internal name and shortened to a width. The files cover the selection rules: the .slb extension
// counts in any letter case, a .slb file with unusable content is passed over, and a valid library
// under another extension is ignored. The list box is held both as an object, so that its lines
// can be read, and as a window handle, which the listing code takes. Two further tests need no
// folder and call the text fitting and the directory lookup directly.
class LibraryListing : public EngineSymbolTables {
protected:
    void SetUp() override
    {
        EngineSymbolTables::SetUp();
        writeFile("b.SLB", symlib::encodeLibrary("Alpha", {}));
        writeFile("a.slb", symlib::encodeLibrary("  alpha", {}));
        writeFile("c.Slb", symlib::encodeLibrary("Beta", {}));
        writeFile("bad.slb", std::vector<uint8_t>(500, 'z'));
        writeFile("d.txt", symlib::encodeLibrary("Gamma", {}));
        box_ = std::make_shared<user::MemoryListBox>();
        list_ = user::RegisterWindow(box_);
    }
    void TearDown() override
    {
        user::UnregisterWindow(list_);
        EngineSymbolTables::TearDown();
    }

    std::shared_ptr<user::MemoryListBox> box_;
    user::HWND list_ = 0;
};

// The order a.slb, b.SLB, c.Slb puts "alpha" first, and the stale line must vanish. With e.slb and
// f.slb there are three libraries named Beta, which gives two warnings, one for each after the
// first; the duplicates are still listed, making five lines.
TEST_F(LibraryListing, ListsLibrariesByFileNameAndWarnsOfEachFurtherDuplicate)
{
    box_->lines = {"stale"};
    ListSymbolLibraries(list_, folderText(), kItemInternalName, true);
    EXPECT_EQ(box_->lines, (QStringList{"alpha", "Alpha", "Beta"}));
    EXPECT_TRUE(messages.empty()); // names compare exactly: "alpha" and "Alpha" differ
    messages.clear();

    writeFile("e.slb", symlib::encodeLibrary("Beta", {}));
    writeFile("f.slb", symlib::encodeLibrary("Beta", {}));
    ListSymbolLibraries(list_, folderText(), kItemInternalName, true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "There are two or more libraries being loaded that have the same name of BETA. Having the "
                           "same name may cause the symbols to be displayed incorrectly. Use the RENAME LIBRARY "
                           "feature in the FILE menu of the symbol library to rename one or more of the libraries.");
    messages.clear();
    ListSymbolLibraries(list_, folderText(), kItemInternalName, false);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(box_->lines.size(), 5);
}

TEST_F(LibraryListing, AnEmptyFolderMeansTheSymbolLibrariesFolderOfTheDataRoot)
{
    std::filesystem::create_directories(folder / "Symbol Libraries");
    std::filesystem::copy_file(folder / "c.Slb", folder / "Symbol Libraries" / "only.slb");
    // The folder argument is empty and the data root comes last. The root's own libraries must not
    // appear, so one line is expected and not four.
    ListSymbolLibraries(list_, "", kItemInternalName, false, folderText());
    EXPECT_EQ(box_->lines, (QStringList{"Beta"}));
}

TEST_F(LibraryListing, FileAndNameItemsAreFittedToHalfTheList)
{
    ListSymbolLibraries(list_, folderText(), kItemFileAndInternalName, false);
    // Both parts are cut separately: "a.slb" and "alpha" each become "a...", the internal name
    // standing in brackets.
    ASSERT_EQ(box_->lines.size(), 3);
    // A list without width leaves one character of each and the ellipsis.
    EXPECT_EQ(box_->lines[0], "a... [a...]");
}

TEST_F(LibraryListing, FindsTheFirstFileOfAnInternalName)
{
    // Unlike the duplicate warning, this search ignores letter case, so both a.slb and b.SLB match
    // and the first in file order wins. The file name comes back in its own spelling.
    EXPECT_EQ(FindLibraryFileByInternalName(" ALPHA ", folderText()), "a.slb");
    EXPECT_EQ(FindLibraryFileByInternalName("beta", folderText()), "c.Slb");
    EXPECT_EQ(FindLibraryFileByInternalName("Gamma", folderText()), ""); // not a .slb file
    EXPECT_EQ(FindLibraryFileByInternalName("zzz", folderText()), "");
}

TEST(FitTextToWidth, KeepsWhatFitsAndCutsWithAnEllipsis)
{
    const gdi::HFONT font = gdi::CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const std::string text = "Standard Library of Symbols";
    EXPECT_EQ(FitTextToWidth(font, text, 5000 * kTwipsPerPixel), text);
    // At least one character is kept even where nothing fits, so a result may be wider than asked
    // for.
    EXPECT_EQ(FitTextToWidth(font, text, 1 * kTwipsPerPixel), "S...");
    const std::string cut = FitTextToWidth(font, text, 80 * kTwipsPerPixel);
    // The exact cut depends on the font's metrics, so the test asks just for two or more
    // characters, the ellipsis and a true prefix of the text.
    ASSERT_GT(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(text.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
    gdi::DeleteObject(font);
}

TEST(FindDirectoryEntryByName, GivesTheIndexItsNegativeOrZero)
{
    std::vector<DirectoryEntry> entries(4);
    entries[1] = {"COIL", 7, 7, 0, 0, ""};
    entries[2] = {" Lamp  ", 4, 5, 0, 0, ""};
    entries[3] = {"LAMP", 4, 58, 0, 0, ""};
    EXPECT_EQ(FindDirectoryEntryByName(entries, "lamp", 4, 5), 2);
    // Entry 3 matches name, type and class exactly, yet the search stops at entry 2, whose class
    // is 5 and not 58. The negative index means the name is taken by a different class; 0 can mean
    // not found because slot 0 is unused.
    EXPECT_EQ(FindDirectoryEntryByName(entries, "LAMP", 4, 58), -2); // the first of that name decides
    EXPECT_EQ(FindDirectoryEntryByName(entries, "coil", -1, 0), -1);
    EXPECT_EQ(FindDirectoryEntryByName(entries, "motor", 18, 35), 0);
}

} // namespace
} // namespace relaywright
