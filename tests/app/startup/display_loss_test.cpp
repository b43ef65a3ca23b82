// The end after a lost display while a worker thread still writes through
// the shared writer (the background recovery copy on a slow home, the
// clean-up of cut-off writes): the program, a child of this test, sees Qt's
// warning and must end with Qt's status 1 at once, without the exit handlers
// that would destroy the writer's statics under the worker (the sanitizer
// build then reports a use after free and aborts). No X server is needed:
// the child raises the warning itself and then ends as Qt would.

#include "app/startup/display_loss.h"
#include "shared/detached_work.h"
#include "shared/writer/file_replace.h"
#include "tests/app/event_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolder = "RW_DISPLAY_LOSS_WRITER_FOLDER";
// How long the end of the child and its first write may take on a loaded machine.
constexpr int kEndWaitMs = 60000;

std::vector<uint8_t> copyBytes() { return std::vector<uint8_t>(64 * 1024, 'r'); }

// Trivially destroyed: the worker counts its writes until the process ends.
std::atomic<int> writesDone{0};

TEST(DisplayLoss, AProgramWhoseWorkerStillWritesEndsWithQtsStatusAndNothingTorn)
{
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), folder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DisplayLossChild.*"),
                                                          QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(kEndWaitMs)) << "the program went on after its display was lost";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the program crashed at its end";
    EXPECT_EQ(child.exitCode(), 1) << "not Qt's status after a lost display";
    std::ifstream copy(fs::path(folder.path().toStdString()) / "copy.tmp", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(copy), {}};
    EXPECT_EQ(bytes, copyBytes()) << "the copy on disk is torn";
}

TEST(DisplayLossChild, DISABLED_LosesItsDisplayWhileAWorkerWrites)
{
    if (qEnvironmentVariableIsEmpty(kChildFolder)) GTEST_SKIP() << "runs as the display loss test's child only";
    const fs::path file = fs::path(qEnvironmentVariable(kChildFolder).toStdString()) / "copy.tmp";
    WatchForDisplayLoss([] { return false; });
    rw::runDetached([file] {
        for (;;) {
            rw::writeFileReplacing(file, copyBytes(), nullptr, rw::FileFlush::Deferred);
            writesDone.fetch_add(1);
        }
    });
    ASSERT_TRUE(event_pump::waitUntil([] { return writesDone.load() >= 3; }, event_pump::kGenerousMs))
        << "the worker wrote nothing";
    // What Qt's event processing does when it finds the connection gone.
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::exit(1);
}

} // namespace
} // namespace relaywright
