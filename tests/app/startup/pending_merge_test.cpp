/*
 * Checks that a library merge requested through two keys of the general settings file is carried
 * out at start-up, and that the request is gone afterwards whether the merge worked or failed. The
 * fixture points the program's folders and settings at the test folder, so plain file names in the
 * keys are found there, and puts the earlier folders back when a test ends.
 */
#include "app/startup/pending_merge.h"

#include "app/editing/library_edits.h"
#include "app/files/app_folders.h"
#include "app/settings/settings_ini.h"
#include "shared/le_codec.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

namespace symlib = rw::symlib;

class PendingMerge : public library_test::EngineSymbolTables {
protected:
    void SetUp() override
    {
        EngineSymbolTables::SetUp();
        savedFolders_ = appFolders();
        savedSettings_ = SettingsFolder();
        AppFolders folders = savedFolders_;
        folders.symbolLibraries = folderText();
        folders.symbolLibraryBackups = (folder / "Backup").string();
        folders.temporary = (folder / "Temp").string();
        setAppFolders(folders);
        SetSettingsFolder(folderText());
    }
    void TearDown() override
    {
        setAppFolders(savedFolders_);
        SetSettingsFolder(savedSettings_);
        EngineSymbolTables::TearDown();
    }
    std::string key(const char* name) const
    {
        // A missing key and a key stored with no value both read as "" here.
        return iniText(GetIniValue(GeneralSettingsFile(), "Merge Libraries", name, IniValue(std::string()), kIniText));
    }

private:
    AppFolders savedFolders_;
    std::string savedSettings_;
};

symlib::LibrarySymbol named(const std::string& name)
{
    return library_test::librarySymbol(name, 10, 24, {library_test::lineObject(1, 0, 1)});
}

TEST_F(PendingMerge, MergesOnceAndClearsBothKeys)
{
    writeFile("ALL.SLB", symlib::encodeLibrary("ALL SYMBOLS", {named("A")}));
    writeFile("NEWEST.SLB", symlib::encodeLibrary("NEWEST", {named("B")}));
    // The blanks around the name must not stop the merge from finding ALL.SLB.
    WriteIniValue(GeneralSettingsFile(), "Merge Libraries", "Destination", " ALL.SLB ");
    WriteIniValue(GeneralSettingsFile(), "Merge Libraries", "Source", "NEWEST.SLB");
    RunPendingLibraryMerge(nullptr);
    EXPECT_TRUE(messages.empty());
    // A and B have different names, so both remain and the count is 1 + 1 = 2.
    EXPECT_EQ(ReadLibraryImage(folderText() + "/ALL.SLB")->count(), 2);
    EXPECT_EQ(key("Destination"), "");
    EXPECT_EQ(key("Source"), "");

    WriteIniValue(GeneralSettingsFile(), "Merge Libraries", "Destination", "ALL.SLB");
    WriteIniValue(GeneralSettingsFile(), "Merge Libraries", "Source", "MISSING.SLB");
    RunPendingLibraryMerge(nullptr);
    ASSERT_EQ(messages.size(), 2u); // the merge's own, then the start-up's
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(messages[1].rfind("There was an error merging the newest symbol library", 0), 0u);
    EXPECT_EQ(key("Source"), "");
}

} // namespace
} // namespace relaywright
