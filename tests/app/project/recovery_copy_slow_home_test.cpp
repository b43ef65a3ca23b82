// The background recovery copy's part on the interface thread on a home at
// 200 ms a call (the slow-folder shim preloaded into a child, its calls
// counted): the diagram with a legend of three pictures is taken in memory
// without a single call on the home, so an edit's copy never holds the
// window up; the image holds the pictures as their files do.

#include "app/files/run_marks.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_saving.h"
#include "app/project/legend_files.h"
#include "app/display/diagram_modified.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/project/legend_test_support.h"
#include "tests/app/slow_folder_controls.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSlowFolderVariable = "RW_SLOW_FOLDER";

TEST(RecoveryCopySlowHome, TheCopyOfADiagramWithThreeLegendPicturesMakesNoCallOnTheHome)
{
    const fs::path home = fs::path(::testing::TempDir()) / "recovery_copy_slow_home";
    fs::remove_all(home);
    fs::create_directories(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_SLOW_FOLDER_LIBRARY));
    environment.insert(QString::fromLatin1(kSlowFolderVariable), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("RW_SLOW_DELAY_US"), QStringLiteral("0"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("RecoveryCopySlowHomeChild"), environment, 240000), "");
    fs::remove_all(home);
}

TEST(RecoveryCopySlowHomeChild, TheImageIsTakenWithoutACallOnTheHome)
{
    const QString home = qEnvironmentVariable(kSlowFolderVariable);
    if (home.isEmpty()) GTEST_SKIP() << "runs in the child RecoveryCopySlowHome starts";
    const slow_folder::Controls shim = slow_folder::controls();
    ASSERT_TRUE(shim.loaded()) << "the slow-folder shim is not preloaded";
    const auto setDelay = shim.setDelay;
    const auto calls = shim.calls;
    testing::MessageRecorder messages;
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    ASSERT_NE(program.start(), nullptr);
    SetRunMarkRefreshPeriod(std::chrono::hours(1)); // no touch of the lock files meanwhile

    LegendWorkingCopy legend = legend_test::fixtureWorkingCopy();
    legend.pictureBoxBitmaps[1] = legend_test::bitmapFile(qRgb(160, 0, 0), 60, 30);
    std::string path = (fs::path(home.toStdString()) / "three.LEG").string();
    ASSERT_EQ(WriteLegendFile(path, legend), "");
    int32_t code = 0;
    LegendFileSizes sizes{};
    ASSERT_EQ(LoadLegendFile(code, path, sizes), 1);
    SetDiagramModified();
    event_pump::settle();

    setDelay(200 * 1000);
    const long before = calls();
    const std::optional<std::vector<uint8_t>> image = DiagramImageAsTheUserHasIt();
    const long during = calls() - before;
    setDelay(0);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(during, 0) << "calls on the home while the copy was taken";

    // The image taken again with the pictures read from their files holds
    // the same bytes.
    ForgetPictureFiles();
    EXPECT_EQ(DiagramImageAsTheUserHasIt(), image);
    SetRunMarkRefreshPeriod(std::chrono::seconds(kRunMarkRefreshSeconds));
    program.stop();
}

} // namespace
} // namespace relaywright
