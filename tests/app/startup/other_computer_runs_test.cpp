// Runs of another computer of a shared home, whose locks this computer does
// not see (a preload grants every lock, as NFS local_lock, CIFS nobrl and
// sshfs do) or where no lock is granted at all, with this computer's clock a
// minute ahead of the file server's (a preload of the clock): a run whose
// mark was touched lately on the server's clock keeps its folders and its
// recovery files through a start, a normal end and the clean-ups; a stale
// one's are offered and tidied. The marks are touched off the interface
// thread: a run whose interface thread is blocked stays live for another
// start, and an idle window answers while every call on its home stalls.
// A further preload makes a test's child another computer (its process
// table, its client's cache and dating of touches): its mark is on the
// server from its claim on, dated by the server's clock, and a run of it
// that stalled while its folder was taken goes on in a new one.

#include "app/files/app_folders.h"
#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "app/editing/new_diagram.h"
#include "app/display/diagram_modified.h"
#include "app/project/diagram_saving.h"
#include "app/project/legend_files.h"
#include "app/project/recovery_copy.h"
#include "app/startup/shut_down.h"
#include "shared/writer/file_replace.h"
#include "shared/writer/write_leftovers.h"
#include "tests/app/event_pump.h"
#include "tests/app/file_bytes.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/project/legend_test_support.h"
#include "tests/app/slow_folder_controls.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QThreadPool>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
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

std::string textInFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

// Another computer's start on `folder` (its own process table, its locks
// not seeing this run's), run to its end by the suite `child`, which finds
// the folder in `folderVariable`.
std::string runOtherComputer(const QString& child, const char* folderVariable, const fs::path& folder)
{
    QProcessEnvironment environment =
        foreignRunsEnvironment(QStringLiteral("own"), QStringLiteral(RW_FLOCK_RULES_LIBRARY) + QLatin1Char(':') +
                                                          QStringLiteral(RW_OTHER_COMPUTER_LIBRARY));
    for (const char* ownOnly : {"RW_CACHED_WRITES", "RW_CLIENT_DATED_TOUCHES", "RW_CLOCK_AHEAD_SECONDS"})
        environment.remove(QString::fromLatin1(ownOnly));
    environment.insert(QStringLiteral("RW_PROCESS_SPACE"), QStringLiteral("pid:[4026500002]"));
    environment.insert(QString::fromLatin1(folderVariable), QString::fromStdString(folder.string()));
    return testing::runTestSuiteInChild(child, environment, 240000);
}

// A run of another computer, as the preloads make the test's child one:
// its process table and its locks apart, and what else `variables` set.
std::string runAsOtherComputer(const QString& child, const QString& preloads,
                               const std::vector<std::pair<const char*, QString>>& variables)
{
    QProcessEnvironment environment = foreignRunsEnvironment(
        QStringLiteral("own"), preloads + QLatin1Char(':') + QStringLiteral(RW_OTHER_COMPUTER_LIBRARY));
    environment.insert(QStringLiteral("RW_PROCESS_SPACE"), QStringLiteral("pid:[4026500001]"));
    for (const auto& [name, value] : variables) environment.insert(QString::fromLatin1(name), value);
    return testing::runTestSuiteInChild(child, environment, 240000);
}

// Dates this run's mark in `folder` `ageSeconds` back on the file server's
// clock, as that many seconds without a touch would leave it.
void ageOwnMark(const fs::path& folder, int64_t ageSeconds)
{
    std::optional<RunMark> mark = markIn(folder);
    const std::optional<int64_t> serverNow = rw::fileServerSeconds(folder);
    ASSERT_TRUE(mark && serverNow);
    mark->touched = *serverNow - ageSeconds;
    {
        std::fstream file(folder / kTempFolderLockName, std::ios::binary | std::ios::in | std::ios::out);
        file << runMarkText(*mark);
    }
    ASSERT_NO_FATAL_FAILURE(dateOnServerClock(folder / kTempFolderLockName, ageSeconds));
}

// How long ago the mark in `folder` was touched, on the server's clock.
std::optional<int64_t> markAge(const fs::path& folder)
{
    const std::optional<RunMark> mark = markIn(folder);
    const std::optional<int64_t> serverNow = rw::fileServerSeconds(folder);
    struct stat status = {};
    if (!mark || !serverNow || ::stat((folder / kTempFolderLockName).c_str(), &status) != 0) return std::nullopt;
    return secondsSinceTouch(mark, status.st_mtim.tv_sec, *serverNow);
}

// This run's mark was last touched an hour ago; its interface thread then
// blocks, handling no event, while another computer's start (whose locks
// do not see this run's) claims the folder: the mark is touched all the
// same, so that start works in a private folder and offers nothing of this
// run's.
TEST(OtherComputerRuns, ARunWhoseInterfaceThreadIsBlockedStaysLiveForAnotherStart)
{
    const fs::path temp = foreignRunsFolder("other_computer_blocked");
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    SetRunMarkRefreshPeriod(std::chrono::milliseconds(20));
    writeForeignFile(temp / kAutoSaveFileName, "this run's edit");
    ASSERT_NO_FATAL_FAILURE(ageOwnMark(temp, 3600));

    // No event runs from here to the other start's end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(event_pump::kGenerousMs);
    std::optional<int64_t> age;
    do {
        age = markAge(temp);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while ((!age || *age > 60) && std::chrono::steady_clock::now() < deadline);
    EXPECT_LE(age.value_or(3600), 60) << "the mark was not touched while the interface thread was blocked";
    EXPECT_EQ(runOtherComputer(QStringLiteral("SecondComputerStartChild"), "RW_SECOND_START_FOLDER", temp), "");

    SetRunMarkRefreshPeriod(std::chrono::seconds(kRunMarkRefreshSeconds));
    ReleaseTempFolder();
    fs::remove_all(temp);
}

// Another computer's start finds the folder's run live: it works in a
// private folder, offers none of that run's files and leaves them.
TEST(SecondComputerStartChild, FindsTheRunLive)
{
    const fs::path temp = qEnvironmentVariable("RW_SECOND_START_FOLDER").toStdString();
    if (temp.empty()) GTEST_SKIP() << "runs in the child a test of OtherComputerRuns starts";
    const std::string mine = ClaimTempFolder(temp.string());
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_TRUE(TakeLeftRecoveryFiles().empty());
    FinishRecoveryOffer({}, "");
    ReleaseTempFolder();
    EXPECT_TRUE(fs::exists(temp / kAutoSaveFileName));
    EXPECT_FALSE(fs::exists(mine));
}

// A claim's mark is on the file server when the claim returns, and a touch
// is dated by the server: this run stands for a computer whose client keeps
// writes in its cache until they are flushed and dates a touch by its own
// clock, which is 90 s behind the server's. Another computer's start right
// after the claim, and again after a touch of a mark an hour old, finds
// the run live.
TEST(OtherComputerRuns, AClaimsMarkIsOnTheServerAtOnceAndATouchIsDatedByTheServer)
{
    const QString preloads = QStringLiteral(RW_FLOCK_RULES_LIBRARY) + QLatin1Char(':') +
                             QStringLiteral(RW_CLOCK_AHEAD_LIBRARY);
    EXPECT_EQ(runAsOtherComputer(QStringLiteral("CachingClientChild"), preloads,
                                 {{"RW_CLOCK_AHEAD_SECONDS", QStringLiteral("-90")},
                                  {"RW_CLIENT_DATED_TOUCHES", QStringLiteral("1")},
                                  {"RW_CACHED_WRITES", QString::fromLatin1(kTempFolderLockName)}}),
              "");
}

TEST(CachingClientChild, TheRunIsLiveToAnotherComputerFromItsClaimOn)
{
    if (qEnvironmentVariable("RW_CACHED_WRITES").isEmpty()) GTEST_SKIP() << "runs in the child a test starts";
    const fs::path temp = foreignRunsFolder("caching_client");
    SetRunMarkRefreshPeriod(std::chrono::hours(1)); // no touch but the test's
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    writeForeignFile(temp / kAutoSaveFileName, "this run's edit");
    EXPECT_EQ(runOtherComputer(QStringLiteral("SecondComputerStartChild"), "RW_SECOND_START_FOLDER", temp), "")
        << "a start during the first moments after the claim";

    ASSERT_NO_FATAL_FAILURE(ageOwnMark(temp, 3600));
    RefreshHeldFolders();
    EXPECT_LE(markAge(temp).value_or(3600), 5);
    EXPECT_EQ(runOtherComputer(QStringLiteral("SecondComputerStartChild"), "RW_SECOND_START_FOLDER", temp), "")
        << "a start after a touch dated 90 s back by this computer's clock";
    ReleaseTempFolder();
    fs::remove_all(temp);
}

// A run stopped for 80 s (a laptop suspended with the program open) while
// another computer's start takes its folder, declines the run's recovery
// file, edits and logs out; then the run goes on: before its next write it
// finds its folder taken and goes on in a new one, leaving the other run's
// files as they are; it edits and logs out. A later start offers every edit
// of both.
TEST(OtherComputerRuns, ARunStalledWhileAnotherComputerTookItsFolderGoesOnInANewOne)
{
    EXPECT_EQ(runAsOtherComputer(QStringLiteral("StalledRunChild"), QStringLiteral(RW_FLOCK_RULES_LIBRARY) +
                                                                        QLatin1Char(':') +
                                                                        QStringLiteral(RW_CLOCK_AHEAD_LIBRARY),
                                 {{"RW_STALLED_RUN", QStringLiteral("1")}}),
              "");
}

TEST(StalledRunChild, GoesOnInANewFolderAndEveryEditIsOffered)
{
    if (qEnvironmentVariable("RW_STALLED_RUN").isEmpty()) GTEST_SKIP() << "runs in the child a test starts";
    using SkipClock = void (*)(long);
    const auto skipClock = reinterpret_cast<SkipClock>(::dlsym(RTLD_DEFAULT, "rw_clock_skip_seconds"));
    ASSERT_TRUE(skipClock) << "the clock preload is not loaded";
    const fs::path temp = foreignRunsFolder("stalled_run");
    SetRunMarkRefreshPeriod(std::chrono::hours(1)); // no touch but those before a write
    std::vector<std::string> moves;
    SetTempFolderMovedHandler([&moves](const std::string& folder) { moves.push_back(folder); });
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    KeepTempFolderOwn();
    EXPECT_TRUE(moves.empty()) << "a plain run stays where it is";
    writeForeignFile(temp / kAutoSaveFileName, "before the stall");
    NoteRecoveryFileProject("ours.LAD");

    // Stopped for 80 s: its clocks move on, its mark is 80 s old on the server.
    skipClock(80);
    ASSERT_NO_FATAL_FAILURE(ageOwnMark(temp, 80));
    EXPECT_EQ(runOtherComputer(QStringLiteral("TakingComputerChild"), "RW_TAKEN_FOLDER", temp), "");
    const std::optional<RunMark> theirs = markIn(temp);

    KeepTempFolderOwn();
    ASSERT_EQ(moves.size(), 1u) << "no new folder before the write";
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_EQ(fs::path(moves[0]).parent_path(), temp);
    writeForeignFile(fs::path(moves[0]) / kAutoSaveFileName, "after the stall");
    NoteRecoveryFileProject("ours.LAD");
    KeepTempFolderOwn();
    EXPECT_EQ(moves.size(), 1u);
    LeaveTempFolder();
    SetTempFolderMovedHandler({});
    EXPECT_EQ(textInFile(temp / kAutoSaveFileName), "their edit");
    EXPECT_EQ(markIn(temp), theirs) << "the other run's mark is left as it is";

    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    std::multiset<std::string> edits;
    for (const std::string& file : offered) edits.insert(textInFile(file));
    EXPECT_EQ(edits, (std::multiset<std::string>{"their edit", "before the stall", "after the stall"}));
    FinishRecoveryOffer(offered, "");
    ReleaseTempFolder();
    fs::remove_all(temp);
}

// Another computer's start takes the stalled run's folder (its mark is
// stale), declines the recovery file it finds there, edits and logs out.
TEST(TakingComputerChild, TakesTheFolderAndLogsOut)
{
    const fs::path temp = qEnvironmentVariable("RW_TAKEN_FOLDER").toStdString();
    if (temp.empty()) GTEST_SKIP() << "runs in the child a test starts";
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string()) << "the stalled run's mark is stale";
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    ASSERT_EQ(offered, std::vector<std::string>{(temp / kAutoSaveFileName).string()});
    EXPECT_EQ(LeftRecoveryFileProject(offered[0]), "ours.LAD");
    FinishRecoveryOffer(offered, "");
    writeForeignFile(temp / kAutoSaveFileName, "their edit");
    LeaveTempFolder();
}

// A run's moves to a new folder (each after a stall while another
// computer's start took its folder) while the recovery copy's worker notes
// its project, at once, many times over: the notes use no lock being let
// go, none is written over the other computer's mark, and the run's marks
// name it.
TEST(OtherComputerRuns, NotesOfTheProjectDuringMovesToNewFoldersKeepEveryMark)
{
    EXPECT_EQ(runAsOtherComputer(QStringLiteral("NotesDuringMovesChild"), QStringLiteral(RW_FLOCK_RULES_LIBRARY) +
                                                                             QLatin1Char(':') +
                                                                             QStringLiteral(RW_CLOCK_AHEAD_LIBRARY),
                                 {{"RW_NOTES_DURING_MOVES", QStringLiteral("1")}}),
              "");
}

TEST(NotesDuringMovesChild, EveryMarkIsKept)
{
    if (qEnvironmentVariable("RW_NOTES_DURING_MOVES").isEmpty()) GTEST_SKIP() << "runs in the child a test starts";
    using SkipClock = void (*)(long);
    const auto skipClock = reinterpret_cast<SkipClock>(::dlsym(RTLD_DEFAULT, "rw_clock_skip_seconds"));
    ASSERT_TRUE(skipClock) << "the clock preload is not loaded";
    const fs::path temp = foreignRunsFolder("notes_during_moves");
    SetRunMarkRefreshPeriod(std::chrono::hours(1)); // no touch but those of the notes and the moves
    std::vector<std::string> moves;
    SetTempFolderMovedHandler([&moves](const std::string& folder) { moves.push_back(folder); });
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());

    constexpr int kMoves = 40;
    std::atomic<int> asked{0};
    std::atomic<int> noted{0};
    std::thread worker([&] {
        for (int move = 1; move <= kMoves; ++move) {
            while (asked.load() < move) std::this_thread::yield();
            for (const char* project : {"one.LAD", "two.LAD", "one.LAD"}) NoteRecoveryFileProject(project);
            noted.store(move);
        }
    });
    std::vector<fs::path> taken;
    fs::path own = temp;
    for (int move = 1; move <= kMoves; ++move) {
        // Stalled past the mark's life; another computer's start took the folder.
        skipClock(80);
        writeForeignFile(own / kTempFolderLockName, runMarkText(otherComputersMark()));
        taken.push_back(own);
        asked.store(move);
        KeepTempFolderOwn();
        const bool done = event_pump::waitUntil([&] { return noted.load() == move; }, event_pump::kGenerousMs);
        if (!done || moves.size() != static_cast<size_t>(move)) {
            ADD_FAILURE() << "move " << move << ": noted " << done << ", moves " << moves.size();
            asked.store(kMoves);
            break;
        }
        own = moves.back();
        const std::optional<RunMark> mark = markIn(own);
        EXPECT_TRUE(mark && isOwnMark(*mark)) << own;
    }
    worker.join();
    for (const fs::path& folder : taken) EXPECT_EQ(markIn(folder), otherComputersMark()) << folder;
    // A note after the end writes nothing.
    LeaveTempFolder();
    SetTempFolderMovedHandler({});
    NoteRecoveryFileProject("after.LAD");
    for (const fs::path& folder : taken) EXPECT_EQ(markIn(folder), otherComputersMark()) << folder;
    fs::remove_all(temp);
}

// What the exit handler of the child below needs, where no exit handler
// destroys it.
struct TouchStalledAtExit {
    void (*setDelay)(long) = nullptr;
    char lockFile[4096] = {};
    char agedMark[kRunMarkBytes] = {};
};
TouchStalledAtExit touchStalledAtExit;

bool lockFileHoldsAgedMark()
{
    char text[kRunMarkBytes] = {};
    const int fd = ::open(touchStalledAtExit.lockFile, O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd >= 0 ? ::pread(fd, text, sizeof text, 0) : -1;
    if (fd >= 0) ::close(fd);
    return got == static_cast<ssize_t>(sizeof text) && std::memcmp(text, touchStalledAtExit.agedMark, sizeof text) == 0;
}

// Registered before the claim, so it runs once the exit has destroyed what
// the claim made: the home answers again, and the touch that stalled goes
// on reading this run's mark and writes it.
void answerTheStalledTouchAtExit()
{
    touchStalledAtExit.setDelay(0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(event_pump::kGenerousMs);
    while (lockFileHoldsAgedMark()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fputs("the stalled touch never went on\n", stderr);
            std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A run's process ends while the thread that touches its marks (never
// joined) waits for a call on a stalled home, which answers while the
// process's exit handlers run: the touch goes on, and nothing it reads has
// been destroyed (the sanitizers would stop the child).
TEST(OtherComputerRuns, AnExitWhileATouchStallsLeavesTheTouchWhatItReads)
{
    const fs::path home = foreignRunsFolder("exit_while_touch_stalls") / "home";
    fs::create_directories(home);
    QProcessEnvironment environment = foreignRunsEnvironment(QString(), QStringLiteral(RW_SLOW_FOLDER_LIBRARY));
    environment.insert(QStringLiteral("RW_SLOW_FOLDER"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("RW_SLOW_DELAY_US"), QStringLiteral("0"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("TouchStalledAtExitChild"), environment, 240000), "");
    fs::remove_all(home.parent_path());
}

TEST(TouchStalledAtExitChild, TheTouchGoesOn)
{
    const std::string home = qEnvironmentVariable("RW_SLOW_FOLDER").toStdString();
    if (home.empty()) GTEST_SKIP() << "runs in the child a test of OtherComputerRuns starts";
    const slow_folder::Controls shim = slow_folder::controls();
    ASSERT_TRUE(shim.loaded()) << "the slow-folder shim is not preloaded";
    const std::string lockFile = (fs::path(home) / kTempFolderLockName).string();
    ASSERT_LT(lockFile.size(), sizeof touchStalledAtExit.lockFile);
    lockFile.copy(touchStalledAtExit.lockFile, lockFile.size());
    touchStalledAtExit.setDelay = shim.setDelay;
    ASSERT_EQ(std::atexit(answerTheStalledTouchAtExit), 0);

    SetRunMarkRefreshPeriod(std::chrono::hours(1));
    ASSERT_EQ(ClaimTempFolder(home), home);
    ASSERT_NO_FATAL_FAILURE(ageOwnMark(home, 3600));
    const std::string aged = textInFile(lockFile);
    ASSERT_EQ(aged.size(), sizeof touchStalledAtExit.agedMark);
    aged.copy(touchStalledAtExit.agedMark, aged.size());
    // The touch starts at once and stalls in its first call, the read of the mark.
    shim.setDelay(3600L * 1000 * 1000);
    const long before = shim.calls();
    SetRunMarkRefreshPeriod(std::chrono::milliseconds(1));
    ASSERT_TRUE(event_pump::waitUntil([&] { return shim.calls() > before; }, event_pump::kGenerousMs));
}

// A program stopped for 80 s after an edit (its copy written) while
// another computer's start takes its folder, declines the program's copy
// and ends normally (which removes what it set aside); the program goes on
// and is logged out with no edit since: the recovery file is written into
// the new folder it goes on in, which a later start offers. Its legend
// picture goes along: the recovery file and a save after the resume hold
// the picture's bytes.
TEST(OtherComputerRuns, AProgramResumedInANewFolderKeepsItsEditAndItsLegendPicture)
{
    const fs::path home = foreignRunsFolder("resumed_program") / "home";
    fs::create_directories(home);
    EXPECT_EQ(runAsOtherComputer(QStringLiteral("ResumedProgramChild"),
                                 QStringLiteral(RW_FLOCK_RULES_LIBRARY) + QLatin1Char(':') +
                                     QStringLiteral(RW_CLOCK_AHEAD_LIBRARY),
                                 {{"RW_RESUMED_HOME", QString::fromStdString(home.string())}}),
              "");
    fs::remove_all(home.parent_path());
}

bool holdsBytes(const std::vector<uint8_t>& file, const std::vector<uint8_t>& part)
{
    return !part.empty() && std::search(file.begin(), file.end(), part.begin(), part.end()) != file.end();
}

TEST(ResumedProgramChild, KeepsItsEditAndItsLegendPicture)
{
    const QString home = qEnvironmentVariable("RW_RESUMED_HOME");
    if (home.isEmpty()) GTEST_SKIP() << "runs in the child a test starts";
    using SkipClock = void (*)(long);
    const auto skipClock = reinterpret_cast<SkipClock>(::dlsym(RTLD_DEFAULT, "rw_clock_skip_seconds"));
    ASSERT_TRUE(skipClock) << "the clock preload is not loaded";
    testing::MessageRecorder messages;
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    ASSERT_NE(program.start(), nullptr);
    SetRunMarkRefreshPeriod(std::chrono::hours(1)); // no touch but those before a write
    const fs::path temp = appFolders().temporary;
    std::string legendPath = (fs::path(home.toStdString()) / "pictures.LEG").string();
    LegendWorkingCopy legend = legend_test::fixtureWorkingCopy();
    ASSERT_EQ(WriteLegendFile(legendPath, legend), "");
    int32_t code = 0;
    LegendFileSizes sizes{};
    ASSERT_EQ(LoadLegendFile(code, legendPath, sizes), 1);
    std::vector<uint8_t> picture;
    for (int32_t n = 1; n <= 9 && picture.empty(); ++n) picture = testing::readBytes(temp / GetBitmapTempFileName(n));
    ASSERT_FALSE(picture.empty()) << "the legend's picture files";
    SetDiagramModified();
    ASSERT_TRUE(event_pump::waitUntil([] { return RecoveryCopiesWritten() > 0 && RecoveryCopyWritten(); },
                                      event_pump::kGenerousMs));

    skipClock(80);
    ASSERT_NO_FATAL_FAILURE(ageOwnMark(temp, 80));
    EXPECT_EQ(runOtherComputer(QStringLiteral("DecliningComputerChild"), "RW_TAKEN_FOLDER", temp), "");

    EXPECT_EQ(AnswerTerminationRequest(true, true), TerminationStep::CloseWindow); // the logout, no edit since
    const fs::path moved = appFolders().temporary;
    ASSERT_EQ(moved.parent_path(), temp) << "goes on in a new folder";
    const fs::path recovery = NewestRecoveryFileIn(moved);
    ASSERT_FALSE(recovery.empty()) << "the edit is on disk where the program goes on";
    EXPECT_TRUE(holdsBytes(testing::readBytes(recovery), picture)) << "the picture, from memory";

    ASSERT_EQ(SaveDiagramToPath(home.toStdString() + "/", "resumed.LAD"), 0);
    EXPECT_TRUE(holdsBytes(testing::readBytes(fs::path(home.toStdString()) / "resumed.LAD"), picture));

    // A later start, the program gone as a logout's kill leaves it.
    LeaveTempFolder();
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    EXPECT_NE(std::find(offered.begin(), offered.end(), recovery.string()), offered.end()) << "the edit is offered";
    FinishRecoveryOffer(offered, "");
    SetRunMarkRefreshPeriod(std::chrono::seconds(kRunMarkRefreshSeconds));
    program.stop();
}

// Another computer's start takes the stalled program's folder, declines the
// copy it finds there and ends normally.
TEST(DecliningComputerChild, TakesTheFolderDeclinesAndEnds)
{
    const fs::path temp = qEnvironmentVariable("RW_TAKEN_FOLDER").toStdString();
    if (temp.empty()) GTEST_SKIP() << "runs in the child a test starts";
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string()) << "the stalled run's mark is stale";
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    ASSERT_EQ(offered.size(), 1u);
    FinishRecoveryOffer(offered, "");
    ReleaseTempFolder();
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
    const slow_folder::Controls shim = slow_folder::controls();
    ASSERT_TRUE(shim.loaded()) << "the slow-folder shim is not preloaded";
    const auto setDelay = shim.setDelay;
    const auto calls = shim.calls;
    testing::MessageRecorder messages;
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    ASSERT_NE(program.start(), nullptr);
    event_pump::settle();
    SetRunMarkRefreshPeriod(std::chrono::milliseconds(10));
    // Every call on the home now takes longer than an event's deadline
    // below: an event answered within it waited for no call.
    constexpr long kStallSeconds = 120;
    static_assert(event_pump::kGenerousMs < kStallSeconds * 1000 / 2);
    setDelay(kStallSeconds * 1000 * 1000);
    const long before = calls();
    StartRemovingCutOffWrites();
    // Both threads enter their first stalled call; the window meanwhile
    // handles every event it is given at once.
    ASSERT_TRUE(event_pump::waitUntil([&] { return calls() >= before + 2; }, event_pump::kGenerousMs));
    for (int event = 0; event < 20; ++event) {
        bool answered = false;
        QTimer::singleShot(0, mainWindow(), [&answered] { answered = true; });
        ASSERT_TRUE(event_pump::waitUntil([&answered] { return answered; }, event_pump::kGenerousMs))
            << "the window waited for a call on the home (event " << event << ")";
    }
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
