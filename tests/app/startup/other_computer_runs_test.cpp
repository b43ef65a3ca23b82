// Runs of another computer of a shared home, whose locks this computer does
// not see (a preload grants every lock, as NFS local_lock, CIFS nobrl and
// sshfs do) or where no lock is granted at all, with this computer's clock a
// minute ahead of the file server's (a preload of the clock): a run whose
// mark was touched lately on the server's clock keeps its folders and its
// recovery files through a start, a normal end and the clean-ups; a stale
// one's are offered and tidied. The marks are touched off the interface
// thread: a run whose interface thread is blocked stays live for another
// start, and an idle window answers while every call on its home stalls.

#include "app/files/app_folders.h"
#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "app/startup/shut_down.h"
#include "shared/file_replace.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kForeignRuleVariable = "RW_FLOCK_RULE";
constexpr int kClockAheadSeconds = 60;

QProcessEnvironment foreignRunsEnvironment(const QString& rule, const QString& preloads)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kForeignRuleVariable), rule);
    environment.insert(QStringLiteral("LD_PRELOAD"), preloads);
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
    return environment;
}

fs::path foreignRunsFolder(const std::string& name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Dates `file` `ageSeconds` before now on the file system's own clock (the
// server's), whatever this process's clock says.
void dateOnServerClock(const fs::path& file, int64_t ageSeconds)
{
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0) << file;
    struct stat status = {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
    const struct timespec dated[2] = {status.st_atim, {status.st_mtim.tv_sec - ageSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), dated, 0), 0) << file;
}

void writeForeignFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::optional<RunMark> markIn(const fs::path& folder)
{
    std::ifstream in(folder / kTempFolderLockName, std::ios::binary);
    return readRunMark(std::string(std::istreambuf_iterator<char>(in), {}));
}

const RunMark& otherComputersMark()
{
    static const RunMark mark{"another-computer", "pid:[4026531836]", 4242, 77, "elsewhere.LAD"};
    return mark;
}

TEST(OtherComputerRuns, AFreshRunOfAnotherComputerIsKeptAStaleOneOfferedAndTidied)
{
    for (const char* rule : {"own", "none"}) {
        const QString preloads = QStringLiteral(RW_FLOCK_RULES_LIBRARY) + QLatin1Char(':') +
                                 QStringLiteral(RW_CLOCK_AHEAD_LIBRARY);
        QProcessEnvironment environment = foreignRunsEnvironment(QString::fromLatin1(rule), preloads);
        environment.insert(QStringLiteral("RW_CLOCK_AHEAD_SECONDS"), QString::number(kClockAheadSeconds));
        EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("OtherComputerRunsChild"), environment, 240000), "")
            << "under the rule " << rule;
    }
}

TEST(OtherComputerRunsChild, FreshKeptStaleOfferedAndTidied)
{
    const std::string rule = qEnvironmentVariable(kForeignRuleVariable).toStdString();
    if (rule.empty()) GTEST_SKIP() << "runs in the child OtherComputerRuns starts";
    const fs::path temp = foreignRunsFolder("other_computer_runs");
    {
        // The preloads are in force: this clock runs a minute ahead of the
        // file system's, and a lock is granted to each open file.
        const std::optional<int64_t> serverNow = rw::fileServerSeconds(temp);
        ASSERT_TRUE(serverNow.has_value());
        EXPECT_GE(static_cast<int64_t>(std::time(nullptr)) - *serverNow, kClockAheadSeconds - 1);
        const int first = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int second = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(::flock(first, LOCK_EX | LOCK_NB), rule == "own" ? 0 : -1);
        EXPECT_EQ(::flock(second, LOCK_EX | LOCK_NB), rule == "own" ? 0 : -1);
        ::close(first);
        ::close(second);
    }
    // Another computer's run owns the shared folder, its second window works
    // in a private one; both have auto-saved, and a save of theirs is under
    // way (nine and a half minutes since its last write, on the server's
    // clock; ten and a half on this one's).
    const fs::path theirs = temp / "Instance-theirs";
    fs::create_directories(theirs);
    for (const fs::path& folder : {temp, theirs}) {
        writeForeignFile(folder / kTempFolderLockName, runMarkText(otherComputersMark()));
        ASSERT_NO_FATAL_FAILURE(dateOnServerClock(folder / kTempFolderLockName, 1));
        writeForeignFile(folder / kAutoSaveFileName, "their edit");
    }
    writeForeignFile(theirs / "Undo_Dat.Tmp", "x");
    const fs::path underWay = temp / "General.ini.~rw12345678";
    const fs::path cutOff = temp / "Relaywright.ini.~rw87654321";
    writeForeignFile(underWay, "being written");
    writeForeignFile(cutOff, "cut off");
    ASSERT_NO_FATAL_FAILURE(dateOnServerClock(underWay, 9 * 60 + 30));
    ASSERT_NO_FATAL_FAILURE(dateOnServerClock(cutOff, 11 * 60));

    // A start, another start's clean-up, the clean-up of cut-off writes, a
    // normal end.
    const std::string mine = ClaimTempFolder(temp.string());
    EXPECT_TRUE(TempFolderIsPrivate()) << "the shared folder is the other computer's";
    EXPECT_EQ(fs::path(mine).parent_path(), temp);
    EXPECT_TRUE(TakeLeftRecoveryFiles().empty()) << "a live run's files are not offered";
    FinishRecoveryOffer({}, "");
    RemoveEndedInstanceFolders(temp.string());
    rw::removeStaleTemporariesIn(temp);
    DeleteTempFiles(mine);
    ReleaseTempFolder();
    for (const fs::path& folder : {temp, theirs}) {
        EXPECT_TRUE(fs::exists(folder / kAutoSaveFileName)) << folder;
        EXPECT_EQ(markIn(folder), otherComputersMark()) << folder;
    }
    EXPECT_TRUE(fs::exists(theirs / "Undo_Dat.Tmp"));
    EXPECT_TRUE(fs::exists(underWay)) << "young on the server's clock";
    EXPECT_FALSE(fs::exists(cutOff)) << "old on the server's clock";
    EXPECT_FALSE(fs::exists(mine));

    // The run ended otherwise two minutes ago: its files are offered, with
    // its project, and a normal end tidies them.
    for (const fs::path& folder : {temp, theirs})
        ASSERT_NO_FATAL_FAILURE(dateOnServerClock(folder / kTempFolderLockName, 120));
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    ASSERT_EQ(offered, (std::vector<std::string>{(temp / kAutoSaveFileName).string(),
                                                 (theirs / kAutoSaveFileName).string()}));
    for (const std::string& file : offered) EXPECT_EQ(LeftRecoveryFileProject(file), "elsewhere.LAD") << file;
    FinishRecoveryOffer(offered, "");
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(temp / kAutoSaveFileName));
    EXPECT_FALSE(fs::exists(theirs));
    fs::remove_all(temp);
}

// This run stands for one of another computer (its mark says so) whose
// last touch was an hour ago; its interface thread then blocks, handling no
// event, while another start (whose locks do not see this run's) claims the
// folder: the marks are touched all the same, so that start works in a
// private folder and offers nothing of this run's.
TEST(OtherComputerRuns, ARunWhoseInterfaceThreadIsBlockedStaysLiveForAnotherStart)
{
    const fs::path temp = foreignRunsFolder("other_computer_blocked");
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    SetRunMarkRefreshPeriod(std::chrono::milliseconds(20));
    writeForeignFile(temp / kAutoSaveFileName, "this run's edit");
    const fs::path lockFile = temp / kTempFolderLockName;
    {
        std::fstream mark(lockFile, std::ios::binary | std::ios::in | std::ios::out);
        mark << runMarkText(otherComputersMark());
    }
    ASSERT_NO_FATAL_FAILURE(dateOnServerClock(lockFile, 3600));

    // No event runs from here to the other start's end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(event_pump::kGenerousMs);
    std::optional<int64_t> age;
    do {
        struct stat status = {};
        const std::optional<int64_t> serverNow = rw::fileServerSeconds(temp);
        if (serverNow && ::stat(lockFile.c_str(), &status) == 0) age = *serverNow - status.st_mtim.tv_sec;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while ((!age || *age > 60) && std::chrono::steady_clock::now() < deadline);
    EXPECT_LE(age.value_or(3600), 60) << "the mark was not touched while the interface thread was blocked";
    QProcessEnvironment environment =
        foreignRunsEnvironment(QStringLiteral("own"), QStringLiteral(RW_FLOCK_RULES_LIBRARY));
    environment.insert(QStringLiteral("RW_BLOCKED_RUN_FOLDER"), QString::fromStdString(temp.string()));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("BlockedRunChild"), environment, 240000), "");

    SetRunMarkRefreshPeriod(std::chrono::seconds(kRunMarkRefreshSeconds));
    ReleaseTempFolder();
    fs::remove_all(temp);
}

TEST(BlockedRunChild, AnotherStartSeesTheRunLive)
{
    const fs::path temp = qEnvironmentVariable("RW_BLOCKED_RUN_FOLDER").toStdString();
    if (temp.empty()) GTEST_SKIP() << "runs in the child a test of OtherComputerRuns starts";
    const std::string mine = ClaimTempFolder(temp.string());
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_TRUE(TakeLeftRecoveryFiles().empty());
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    EXPECT_TRUE(fs::exists(temp / kAutoSaveFileName));
    EXPECT_FALSE(fs::exists(mine));
}

// The whole program, idle, while every call on its home stalls (a
// hard-mounted NFS home whose server went away): the window keeps handling
// its events well within one call's time, the marks' touch and the clean-up
// of cut-off writes stall on threads that the application's end does not
// wait for.
TEST(OtherComputerRuns, AnIdleWindowAnswersWhileItsHomeStalls)
{
    const fs::path home = foreignRunsFolder("stalled_home_idle") / "home";
    fs::create_directories(home);
    QProcessEnvironment environment = foreignRunsEnvironment(QString(), QStringLiteral(RW_SLOW_FOLDER_LIBRARY));
    environment.insert(QStringLiteral("RW_SLOW_FOLDER"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("RW_SLOW_DELAY_US"), QStringLiteral("0"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("StalledHomeChild"), environment, 240000), "");
    fs::remove_all(home.parent_path());
}

TEST(StalledHomeChild, TheWindowAnswers)
{
    const QString home = qEnvironmentVariable("RW_SLOW_FOLDER");
    if (home.isEmpty()) GTEST_SKIP() << "runs in the child a test of OtherComputerRuns starts";
    using SetDelay = void (*)(long);
    using Calls = long (*)();
    const auto setDelay = reinterpret_cast<SetDelay>(::dlsym(RTLD_DEFAULT, "rw_slow_folder_set_delay_us"));
    const auto calls = reinterpret_cast<Calls>(::dlsym(RTLD_DEFAULT, "rw_slow_folder_calls"));
    ASSERT_TRUE(setDelay && calls) << "the slow-folder shim is not preloaded";
    testing::MessageRecorder messages;
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    ASSERT_NE(program.start(), nullptr);
    event_pump::settle();
    SetRunMarkRefreshPeriod(std::chrono::milliseconds(10));
    constexpr long kStallSeconds = 120;
    QElapsedTimer stalled;
    stalled.start();
    setDelay(kStallSeconds * 1000 * 1000);
    const long before = calls();
    StartRemovingCutOffWrites();
    // Both threads enter their first stalled call; the window meanwhile
    // handles every event it is given at once.
    ASSERT_TRUE(event_pump::waitUntil([&] { return calls() >= before + 2; }, event_pump::kGenerousMs));
    for (int event = 0; event < 20; ++event) {
        bool answered = false;
        QTimer::singleShot(0, mainWindow(), [&answered] { answered = true; });
        EXPECT_TRUE(event_pump::waitUntil([&answered] { return answered; }, 10000)) << "event " << event;
    }
    EXPECT_LT(stalled.elapsed(), kStallSeconds * 1000 / 2) << "the window waited for a call on the home";
    // What the application's end waits for (Qt's own image work may be there
    // a moment).
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(event_pump::kGenerousMs))
        << "the end would wait for a stalled call";
    setDelay(0);
    SetRunMarkRefreshPeriod(std::chrono::seconds(kRunMarkRefreshSeconds));
    program.stop();
}

} // namespace
} // namespace relaywright
