// A program started while another runs, on a file system whose locks follow
// NFS's rule (an exclusive lock only on a file opened for writing) or that
// takes no lock at all. The rule comes from a library preloaded into a child
// that runs `FlockRulesRun` of this binary; run alone, that one skips.
// Under NFS's rule the second program starts in its private folder, saves,
// and the clean-ups take a killed save's old temporary file and a killed
// program's folder away; without locks it starts and saves all the same,
// and leaves both, as nothing shows that their writers are gone.

#include "app/files/app_folders.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "tests/app/files/running_program_lock.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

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
    std::ofstream(temp / "Instance-killed" / kTempFolderLockName) << "";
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
    EXPECT_NE(fs::exists(cutOff), locksHold) << "the killed save's old temporary file";
    EXPECT_NE(fs::exists(temp / "Instance-killed"), locksHold) << "the killed program's folder";
    program.stop();
    EXPECT_FALSE(fs::exists(mine));
}

} // namespace
} // namespace relaywright
