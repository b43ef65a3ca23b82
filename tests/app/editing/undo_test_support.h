#pragma once
// A temporary folder of the test's own for the undo snapshots, put in place
// of the program's and taken away again.

#include "app/files/app_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace relaywright::undo_test {

class ScopedTempFolder {
public:
    ScopedTempFolder() : saved_(appFolders())
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::path(::testing::TempDir()) / ("undo_" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Temp");
        AppFolders folders = saved_;
        folders.temporary = (folder_ / "Temp").string();
        setAppFolders(folders);
    }
    ~ScopedTempFolder()
    {
        setAppFolders(saved_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    std::filesystem::path temp() const { return folder_ / "Temp"; }

private:
    AppFolders saved_;
    std::filesystem::path folder_;
};

} // namespace relaywright::undo_test
