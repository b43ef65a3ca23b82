// The real program on a private X server with a slow network folder (every
// call on it delayed 50 ms, as a loaded NFS server answers), ended as a
// logout ends it: SIGTERM, SIGKILL one second later. The edit survives:
// - the project on the slow share, the logout while Ctrl+S is writing: in
//   the saved file or in the recovery file (the save reaches its rename
//   within a few calls, and the termination that waited behind it then finds
//   the diagram saved);
// - the whole home slow, an unsaved edit: in the recovery file, which the
//   termination writes first, in a few calls.
// Skipped where no Xvfb or no X11 headers exist.

#include "tests/app/startup/program_under_x.h"

#include "app/editing/undo_service.h"

#include <gtest/gtest.h>


#include <cstdlib>

namespace relaywright {
namespace {

// The delay of every call on a folder, for the programs this test starts
// (the shim is preloaded; it names no symbol of the sanitizers').
class SlowFolderForChildren {
public:
    SlowFolderForChildren(const fs::path& folder, int delayMs)
    {
        const std::string shim = RW_SLOW_FOLDER_LIBRARY;
        EXPECT_TRUE(fs::exists(shim)) << shim;
        set("LD_PRELOAD", shim);
        set("RW_SLOW_FOLDER", folder.string());
        set("RW_SLOW_DELAY_US", std::to_string(delayMs * 1000));
        set("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS").toStdString() + ":verify_asan_link_order=0");
    }
    ~SlowFolderForChildren()
    {
        for (const auto& [name, value] : saved_)
            if (value) qputenv(name.c_str(), QByteArray::fromStdString(*value));
            else qunsetenv(name.c_str());
    }
    SlowFolderForChildren(const SlowFolderForChildren&) = delete;
    SlowFolderForChildren& operator=(const SlowFolderForChildren&) = delete;

private:
    void set(const std::string& name, const std::string& value)
    {
        const char* before = std::getenv(name.c_str());
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        qputenv(name.c_str(), QByteArray::fromStdString(value));
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool holdsASaveUnderWay(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".~rw") != std::string::npos) return true;
    return false;
}

// The symbol cells of the diagram file at `path`; -1 when it cannot be read.
int symbolCellsIn(const fs::path& path)
{
    testing::MessageRecorder messages;
    DiagramDataRead read;
    if (!fs::exists(path) || LoadDiagramData(path.string(), read) <= 0.0f) return -1;
    const int cells = symbolCells();
    emptyEngineTables();
    return cells;
}

// The program started on `plan` (a 10 x 8 diagram saved there first) with
// auto-save off and every call under a slow folder delayed 50 ms, then one
// edit (Ctrl+A, Ctrl+X).
class SlowFolderLogout : public ProgramUnderX {
protected:
    // The plan saved and the X server up: the symbol cells the plan holds.
    int prepare(const fs::path& home, const fs::path& plan)
    {
        {
            testing::MessageRecorder messages;
            EXPECT_EQ(StartNewDiagram(0, 0), 0);
            bench::buildLargeDiagram(10, 8);
            EXPECT_EQ(SaveDiagramToPath(plan.parent_path().string() + "/", plan.filename().string()), 0);
            emptyEngineTables();
        }
        EXPECT_TRUE(x_.start(QString::fromStdString(home.parent_path().string()))) << x_.error();
        relaywright::testing::answerFirstStartQuestions(QString::fromStdString(home.string()));
        std::ofstream(home / "Documents/ZPK Software/Relaywright/Program Files/General.ini", std::ios::app)
            << "[Auto Save]\r\nEnabled=0\r\n";
        return symbolCellsIn(plan);
    }

    // A first start fills the data root and ends, so the slow one is warm.
    void warmUp(const fs::path& home)
    {
        startProgram(QString::fromStdString(home.string()), true, {});
        ASSERT_TRUE(waitPastNotices([&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }))
            << "the first start did not complete";
        program_.terminate();
        ASSERT_TRUE(waitForEnd(program_));
    }

    void startSlowAndCut(const fs::path& home, const fs::path& plan, const fs::path& slowFolder)
    {
        {
            const SlowFolderForChildren slow(slowFolder, 50);
            startProgram(QString::fromStdString(home.string()), true, {QString::fromStdString(plan.string())});
        }
        ASSERT_TRUE(program_.waitForStarted(10000));
        ASSERT_TRUE(waitPastNotices([&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }))
            << "the start-up did not complete";
        x_.typeKey(*mainWindow(), "a", false, true);
        x_.typeKey(*mainWindow(), "x", false, true);
        // The cut's last step is its undo snapshot: the logout finds the
        // program idle with its edit.
        const fs::path data = home / "Documents/ZPK Software/Relaywright";
        ASSERT_TRUE(waitFor(program_, [&] {
            return fs::exists(data / "Program Files/CopyData.dat") && fs::exists(data / "Temp" / kUndoSnapshotName) &&
                   !question();
        })) << "the cut did not happen";
    }

};

TEST_F(SlowFolderLogout, ALogoutDuringASaveToASlowShareKeepsTheEdit)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_save_x_");
    const fs::path home = t.folder / "home";
    const fs::path share = t.folder / "share";
    const fs::path plan = share / "plan.lad";
    const fs::path recovery = home / "Documents/ZPK Software/Relaywright/Temp/autosave.tmp";
    fs::create_directories(share);
    program_test::useFolders(t);
    const int seedSymbols = prepare(home, plan);
    ASSERT_GT(seedSymbols, 0);
    ASSERT_NO_FATAL_FAILURE(startSlowAndCut(home, plan, share));

    x_.typeKey(*mainWindow(), "s", false, true);
    ASSERT_TRUE(waitFor(program_, [&] { return holdsASaveUnderWay(share); }, 20000)) << "the save did not start";
    ASSERT_TRUE(logOut(program_));

    const int saved = symbolCellsIn(plan);
    const int recovered = symbolCellsIn(recovery);
    EXPECT_TRUE((saved >= 0 && saved < seedSymbols) || (recovered >= 0 && recovered < seedSymbols))
        << "the edit is lost: the file holds " << saved << " symbol cells, the recovery file " << recovered
        << ", the diagram before the cut " << seedSymbols;
    EXPECT_GE(saved, 0) << "the project file is damaged";
}

TEST_F(SlowFolderLogout, ALogoutOnASlowHomeKeepsTheUnsavedEditInTheRecoveryFile)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_home_x_");
    const fs::path home = t.folder / "home";
    const fs::path plan = home / "plan.lad";
    fs::create_directories(home);
    const fs::path recovery = home / "Documents/ZPK Software/Relaywright/Temp/autosave.tmp";
    program_test::useFolders(t);
    const int seedSymbols = prepare(home, plan);
    ASSERT_GT(seedSymbols, 0);
    ASSERT_NO_FATAL_FAILURE(warmUp(home));
    ASSERT_NO_FATAL_FAILURE(startSlowAndCut(home, plan, home));

    ASSERT_TRUE(logOut(program_));

    const int recovered = symbolCellsIn(recovery);
    EXPECT_GE(recovered, 0) << "no whole recovery file";
    EXPECT_LT(recovered, seedSymbols) << "the recovery file does not hold the edit";
    EXPECT_EQ(symbolCellsIn(plan), seedSymbols) << "the project file changed without a save";
}

} // namespace
} // namespace relaywright
