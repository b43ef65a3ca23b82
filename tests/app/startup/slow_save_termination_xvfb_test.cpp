// The real program on a private X server, its project on a slow network
// share (every call on the share delayed 50 ms, as a loaded NFS server
// answers): a logout's SIGTERM while Ctrl+S is writing, SIGKILL one second
// later. The edit survives, in the saved file or in the recovery file: the
// save reaches its rename within a few calls, and the termination that
// waited behind it then finds the diagram saved. Skipped where no Xvfb or no
// X11 headers exist.

#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>

#include <QThread>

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

TEST_F(ProgramUnderX, ALogoutDuringASaveToASlowShareKeepsTheEdit)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("slow_save_x_");
    const fs::path home = t.folder / "home";
    const fs::path share = t.folder / "share";
    const fs::path plan = share / "plan.lad";
    const fs::path recovery = home / "Documents/ZPK Software/Relaywright/Temp/autosave.tmp";
    fs::create_directories(share);
    program_test::useFolders(t);
    {
        testing::MessageRecorder messages;
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        bench::buildLargeDiagram(10, 8);
        ASSERT_EQ(SaveDiagramToPath(share.string() + "/", "plan.lad"), 0);
        emptyEngineTables();
    }
    const int seedSymbols = symbolCellsIn(plan);
    ASSERT_GT(seedSymbols, 0);
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();
    relaywright::testing::answerFirstStartQuestions(QString::fromStdString(home.string()));
    std::ofstream(home / "Documents/ZPK Software/Relaywright/Program Files/General.ini", std::ios::app)
        << "[Auto Save]\r\nEnabled=0\r\n";
    {
        const SlowFolderForChildren slowShare(share, 50);
        startProgram(QString::fromStdString(home.string()), true, {QString::fromStdString(plan.string())});
    }
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(waitPastNotices([&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }))
        << "the start-up did not complete";
    x_.typeKey(*mainWindow(), "a", false, true);
    x_.typeKey(*mainWindow(), "x", false, true);
    ASSERT_TRUE(waitFor(program_, [&] {
        return fs::exists(home / "Documents/ZPK Software/Relaywright/Program Files/CopyData.dat") && !question();
    })) << "the cut did not happen";

    x_.typeKey(*mainWindow(), "s", false, true);
    ASSERT_TRUE(waitFor(program_, [&] { return holdsASaveUnderWay(share); }, 20000)) << "the save did not start";
    program_.terminate();
    // The session manager's second, not a wait for the program: what it has
    // not written by then is lost.
    QThread::msleep(1000);
    program_.kill();
    ASSERT_TRUE(waitForEnd(program_));

    const int saved = symbolCellsIn(plan);
    const int recovered = symbolCellsIn(recovery);
    EXPECT_TRUE((saved >= 0 && saved < seedSymbols) || (recovered >= 0 && recovered < seedSymbols))
        << "the edit is lost: the file holds " << saved << " symbol cells, the recovery file " << recovered
        << ", the diagram before the cut " << seedSymbols;
    EXPECT_GE(saved, 0) << "the project file is damaged";
}

} // namespace
} // namespace relaywright
