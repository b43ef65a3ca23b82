// What the program's file and project tests start from: the shipped class
// data, the installed fonts, the standard wire styles, and a fresh folder of
// the test's own whose "Temp" is the program's and the engine's temporary
// folder.
#pragma once

#include "app/editing/fonts.h"
#include "app/files/app_folders.h"
#include "app/tables/global_values.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace relaywright::program_test {

struct TestFolders {
    std::filesystem::path folder; // <test temp>/<prefix><test name>
    std::string program;          // the folder of the running binary
    AppFolders folders;           // data root and library beside the binary, temp in `folder`
};

// Loads the engine's shared data and makes the test's folder; the caller
// adjusts `folders` and then hands them over with `useFolders`.
inline TestFolders prepareProgramTest(const std::string& prefix)
{
    library_test::loadShippedClassData();
    EnumerateInstalledFonts();
    SetDefaultFontName(GetDefaultFontName());
    storeWireStylesInEngine(makeStandardWireStyles());
    TestFolders t;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    t.folder = std::filesystem::path(::testing::TempDir()) / (prefix + name);
    std::filesystem::remove_all(t.folder);
    std::filesystem::create_directories(t.folder / "Temp");
    t.program = QCoreApplication::applicationDirPath().toStdString();
    t.folders.dataRoot = t.program;
    t.folders.library = t.program + "/Library";
    t.folders.temporary = (t.folder / "Temp").string();
    return t;
}

inline void useFolders(const TestFolders& t)
{
    setAppFolders(t.folders);
    SETDLLPATHS(t.program.c_str(), t.folders.temporary.c_str());
}

// Root passes every permission check; for as long as this lives the
// file-system checks of this thread are made as an ordinary user.
class AsOrdinaryFileUser {
public:
    AsOrdinaryFileUser()
    {
        if (!root_) return;
        setfsgid(kNobody);
        setfsuid(kNobody);
    }
    ~AsOrdinaryFileUser()
    {
        if (!root_) return;
        setfsuid(0);
        setfsgid(0);
    }
    AsOrdinaryFileUser(const AsOrdinaryFileUser&) = delete;
    AsOrdinaryFileUser& operator=(const AsOrdinaryFileUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    const bool root_ = geteuid() == 0;
};

} // namespace relaywright::program_test
