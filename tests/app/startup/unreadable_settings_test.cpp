// Settings files that are there but cannot be read (every read failing with
// EIO, as a soft-mounted network home answers on a time-out): a run through
// them never rewrites them from the empty image it fell back to. Its start,
// its own writes and its end leave "Relaywright.ini", "General.ini" and
// "Symbol Library Tabs.dat" byte for byte, every section and tab kept; the
// start-up log and the status text say so once for each file. The failing
// reads come from a library preloaded into a child that runs
// `UnreadableSettingsRun` of this binary; run alone, that one skips.

#include "app/display/main_view_state.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "platform/profile/profile.h"
#include "tests/app/event_pump.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_window_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace relaywright {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFailingReads = "RW_FAILING_READS";
constexpr const char* kChildVariable = "RW_UNREADABLE_SETTINGS_CHILD";

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UnreadableSettings, AFileThatCannotBeReadIsNeverRewrittenFromAnEmptyImage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_FAILING_READS_LIBRARY));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
    EXPECT_EQ(testing::runTestSuiteInChild(QStringLiteral("UnreadableSettingsRun"), environment, 240000), "");
}

// Reads of the files named fail from now on ("" : none).
void failReadsOf(const char* names) { ::setenv(kFailingReads, names, 1); }

TEST(UnreadableSettingsRun, TheProfileLeavesAnUnreadableFileAsItIs)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "runs in the child UnreadableSettings starts";
    const fs::path folder = fs::path(::testing::TempDir()) / "unreadable_profile";
    fs::create_directories(folder);
    const fs::path file = folder / "Unreadable.ini";
    const std::string text = "[Diagram Printer]\nCopies=3\n[Main Form]\nLeft=450\n";
    std::ofstream(file, std::ios::binary) << text;
    int told = 0;
    profile::setUnreadableFileHandler([&](const fs::path& path, int error) {
        EXPECT_EQ(path, file);
        EXPECT_EQ(error, EIO);
        ++told;
    });
    failReadsOf("Unreadable.ini");
    EXPECT_EQ(profile::readString(file, "Main Form", "Left", "none"), "none");
    EXPECT_FALSE(profile::writeString(file, "Main Form", "Left", "99"));
    EXPECT_FALSE(profile::writeString(file, "Diagram Printer", std::nullopt, std::nullopt));
    {
        const profile::Batch batch;
        EXPECT_FALSE(profile::writeString(file, "Main Form", "Top", "1"));
        EXPECT_EQ(profile::readString(file, "Main Form", "Top", "none"), "none");
    }
    // Readable again, it is still left alone for the rest of the run: what
    // this run fell back to is not what the file holds.
    failReadsOf("");
    EXPECT_EQ(profile::readString(file, "Main Form", "Left"), "450");
    EXPECT_FALSE(profile::writeString(file, "Main Form", "Left", "99"));
    EXPECT_EQ(contents(file), text);
    EXPECT_EQ(told, 1) << "told once for the file";
    profile::setUnreadableFileHandler(nullptr);
    fs::remove_all(folder);
}

TEST(UnreadableSettingsRun, ARunThroughUnreadableSettingsLeavesEverySectionAndTab)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "runs in the child UnreadableSettings starts";
    testing::MessageRecorder messages;
    program_test::ProgramInHome program;
    const auto runOnce = [&](const std::function<void()>& whileRunning) {
        frmmain* window = program.start(1024, 768);
        ASSERT_NE(window, nullptr);
        whileRunning();
        window->close();
        ASSERT_TRUE(event_pump::waitUntil([&] { return !window->isVisible(); }, event_pump::kGenerousMs));
        MainWindowUnload();
        program.stop();
    };
    // A first run leaves the files a warm home holds; the user's own keys
    // and tabs are added to them.
    runOnce([] {});
    const fs::path programFiles = program.homePath().toStdString() + "/Documents/ZPK Software/Relaywright/Program Files";
    std::ofstream(programFiles / "Relaywright.ini", std::ios::binary | std::ios::app)
        << "[Labels Printer]\r\nPaper=9\r\n[Notes Printer]\r\nOrientation=2\r\n";
    std::ofstream(programFiles / "Symbol Library Tabs.dat", std::ios::binary) << "All,;Motors,MOTOR;Lamps,LAMP PILOT\r\n";
    std::map<std::string, std::string> before;
    for (const char* name : {"Relaywright.ini", "General.ini", "Symbol Library Tabs.dat"})
        before[name] = contents(programFiles / name);

    failReadsOf("Relaywright.ini|General.ini|Symbol Library Tabs.dat");
    runOnce([] {
        // The run writes keys of its own, as a dialog's placement does.
        WriteIniValue(MainSettingsFile(), "Print Preview", "Zoom", "2");
        WriteIniValue(GeneralSettingsFile(), "MRUs", "Line 1", "/somewhere/plan.LAD");
        SetStatusText(0);
        EXPECT_NE(StatusPanelText().find("Relaywright.ini"), std::string::npos) << StatusPanelText();
        EXPECT_NE(StatusPanelText().find("Symbol Library Tabs.dat"), std::string::npos) << StatusPanelText();
    });
    failReadsOf("");

    for (const auto& [name, text] : before) EXPECT_EQ(contents(programFiles / name), text) << name;
    const std::string log = contents(programFiles / "Relaywright Startup Log.txt");
    for (const char* name : {"/Relaywright.ini (", "/General.ini (", "/Symbol Library Tabs.dat ("}) {
        const size_t first = log.find(name);
        EXPECT_NE(first, std::string::npos) << name << " is not in the log:\n" << log;
        EXPECT_EQ(log.find(name, first + 1), std::string::npos) << name << " is logged more than once";
    }
}

} // namespace
} // namespace relaywright
