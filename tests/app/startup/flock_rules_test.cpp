// A program started while another runs, on a file system whose locks follow
// NFS's rule (an exclusive lock only on a file opened for writing) or that
// takes no lock at all. The rule comes from a library preloaded into a child
// that runs `FlockRulesRun` of this binary; run alone, that one skips.
// Under NFS's rule the second program starts in its private folder, saves,
// and the clean-ups take a killed save's old temporary file and a killed
// program's folder away; without locks it starts and saves all the same,
// takes the temporary file away by its age on the file server's clock, and
// leaves the folder, whose lock file names no run and was touched lately.

#include "app/files/app_folders.h"
#include "app/files/run_marks.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "tests/app/files/running_program_lock.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRuleVariable = "RW_FLOCK_RULE";

TEST(FlockRules, ASecondProgramStartsSavesAndCleansUpWhereverItsLocksHold)
{
    for (const char* rule : {"nfs", "none"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QString::fromLatin1(kRuleVariable), QString::fromLatin1(rule));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_FLOCK_RULES_LIBRARY));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":verify_asan_link_order=0"));
        EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("FlockRulesRun"), environment, 240000), "")
            << "under the rule " << rule;
    }
}

TEST(FlockRulesRun, ASecondProgram)
{
    const std::string rule = qEnvironmentVariable(kRuleVariable).toStdString();
    if (rule.empty()) GTEST_SKIP() << "runs in the child FlockRules starts";
    const bool locksHold = rule == "nfs";
    {
        // The rule is in force: a file opened for reading takes no lock.
        const int probe = ::open(::testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(probe, 0);
        const int result = ::flock(probe, LOCK_EX | LOCK_NB);
        const int error = errno;
        EXPECT_EQ(result, -1);
        EXPECT_EQ(error, locksHold ? EBADF : ENOLCK);
        ::close(probe);
    }
    program_test::ProgramInHome program;
    const fs::path home = program.homePath().toStdString();
    const fs::path temp = home / "Documents/ZPK Software/Relaywright/Temp";
    const fs::path projects = home / "projects";
    // The first program runs; a third was killed and left its folder; a save
    // killed an hour ago left its temporary file beside the project.
    fs::create_directories(temp / "Instance-killed");
    testing::RunningProgramLock first(temp);
    EXPECT_EQ(first.held(), locksHold);
    // Its mark names a process of this computer that no longer runs.
    const RunMark own = ownRunMark();
    std::ofstream(temp / "Instance-killed" / kTempFolderLockName)
        << runMarkText({own.bootId, own.processSpace, own.pid, own.startTicks + 1, ""});
    std::ofstream(temp / "Instance-killed" / "Undo_Dat.Tmp") << "x";
    fs::create_directories(projects);
    const fs::path cutOff = projects / "small.LAD.~rw12345678";
    std::ofstream(cutOff) << "a save cut off";
    fs::last_write_time(cutOff, fs::file_time_type::clock::now() - std::chrono::hours(1));

    testing::MessageRecorder messages;
    ASSERT_NE(program.start(), nullptr) << "the second program did not start";
    EXPECT_TRUE(TempFolderIsPrivate());
    const fs::path mine = appFolders().temporary;
    EXPECT_EQ(mine.parent_path(), temp);
    EXPECT_EQ(SaveDiagramToPath(projects.string() + "/", "small.LAD"), 0);
    for (const ProgramMessage& m : messages.shown) ADD_FAILURE() << m.text;
    EXPECT_TRUE(fs::is_regular_file(projects / "small.LAD"));
    EXPECT_FALSE(fs::exists(cutOff)) << "the killed save's old temporary file";
    EXPECT_FALSE(fs::exists(temp / "Instance-killed")) << "the killed program's folder";
    program.stop();
    EXPECT_FALSE(fs::exists(mine));
}

// Without any lock (flock and fcntl both refused), who runs is told by the
// marks in the lock files: a first claim owns the temporary folder; a folder
// marked by a process of this computer that still runs, or by another
// computer lately, stays; one whose process ended, or untouched for long,
// goes, or has its recovery file offered with the project its run noted.
TEST(FlockRules, WithoutLocksTheMarksTellWhoRuns)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kRuleVariable), QStringLiteral("none"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_FLOCK_RULES_LIBRARY));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("NoLocksRun"), environment, 240000), "");
}

void writeMark(const fs::path& folder, const RunMark& mark, std::chrono::seconds age)
{
    fs::create_directories(folder);
    std::ofstream(folder / kTempFolderLockName, std::ios::binary) << runMarkText(mark);
    fs::last_write_time(folder / kTempFolderLockName, fs::file_time_type::clock::now() - age);
}

TEST(NoLocksRun, MarksTellWhoRuns)
{
    if (qEnvironmentVariable(kRuleVariable) != QStringLiteral("none")) GTEST_SKIP() << "runs in the child";
    {
        struct flock range = {};
        range.l_type = F_WRLCK;
        const int probe = ::open(::testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_EQ(::fcntl(probe, F_SETLK, &range), -1);
        EXPECT_EQ(errno, ENOLCK) << "fcntl's locks are refused too";
        ::close(probe);
    }
    const fs::path temp = fs::path(::testing::TempDir()) / "no_locks_marks";
    fs::remove_all(temp);
    fs::create_directories(temp);
    const RunMark own = ownRunMark();
    QProcess sleeper; // a program of this computer that runs
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const RunMark running{own.bootId, own.processSpace, sleeper.processId(), processStartTicks(sleeper.processId()),
                          "running.LAD"};
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const RunMark gone{own.bootId, own.processSpace, ended.processId(), running.startTicks, "killed.LAD"};
    ASSERT_TRUE(ended.waitForFinished());
    const RunMark elsewhere{"another-computer", own.processSpace, 4242, 77, "elsewhere.LAD"};
    writeMark(temp / "Instance-running", running, std::chrono::hours(1));
    writeMark(temp / "Instance-gone", gone, std::chrono::seconds(0));
    std::ofstream(temp / "Instance-gone" / kAutoSaveFileName) << "the killed run's";
    writeMark(temp / "Instance-gone-empty", gone, std::chrono::seconds(0));
    writeMark(temp / "Instance-elsewhere", elsewhere, std::chrono::seconds(5));
    writeMark(temp / "Instance-elsewhere-old", elsewhere, std::chrono::minutes(10));

    // The first claim owns the folder: no note that another may be running.
    ASSERT_EQ(ClaimTempFolder(temp.string()), temp.string());
    EXPECT_FALSE(TempFolderIsPrivate());
    EXPECT_TRUE(fs::exists(temp / "Instance-running"));
    EXPECT_TRUE(fs::exists(temp / "Instance-elsewhere"));
    EXPECT_FALSE(fs::exists(temp / "Instance-gone-empty"));
    EXPECT_FALSE(fs::exists(temp / "Instance-elsewhere-old"));
    const std::vector<std::string> offered = TakeLeftRecoveryFiles();
    ASSERT_EQ(offered, std::vector<std::string>{(temp / "Instance-gone" / kAutoSaveFileName).string()});
    EXPECT_EQ(LeftRecoveryFileProject(offered[0]), "killed.LAD");
    FinishRecoveryOffer(offered, "");
    EXPECT_EQ(KeptRecoveryFiles(), offered);
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(temp / "Instance-gone")) << "declined, then a normal end";

    // Held by a run of this computer that goes on: a private folder.
    writeMark(temp, running, std::chrono::hours(1));
    const std::string mine = ClaimTempFolder(temp.string());
    EXPECT_TRUE(TempFolderIsPrivate());
    EXPECT_EQ(fs::path(mine).parent_path(), temp);
    ReleaseTempFolder();
    EXPECT_FALSE(fs::exists(mine));
    sleeper.kill();
    sleeper.waitForFinished();
    EXPECT_EQ(ClaimTempFolder(temp.string()), temp.string()) << "its program ended";
    EXPECT_FALSE(fs::exists(temp / "Instance-running"));
    ReleaseTempFolder();
    fs::remove_all(temp);
}

} // namespace
} // namespace relaywright
