// Settings files that are there but cannot be read (every read failing with
// EIO, as a soft-mounted network home answers on a time-out): a run through
// them never rewrites them from the empty image it fell back to. While they
// stay unreadable its start, its own writes and its end leave
// "Relaywright.ini", "General.ini" and "Symbol Library Tabs.dat" byte for
// byte; once they read again, the end merges what the run changed over them.
// The start-up log says so once for each file, and the user sees one message
// naming each file whole. The failing reads come from a library preloaded
// into a child that runs `UnreadableSettingsRun` of this binary; run alone,
// that one skips.

#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings_ini.h"
#include "app/startup/shut_down.h"
#include "app/symbols/symbol_library_state.h"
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
    for (const QString& suite : {QStringLiteral("UnreadableSettingsRun"), QStringLiteral("UnreadableSettingsProgram")})
        EXPECT_EQ(testing::runTestSuiteInChild(suite, environment, 240000), "");
}

// Reads of the files named fail from now on ("" : none).
void failReadsOf(const char* names) { ::setenv(kFailingReads, names, 1); }

TEST(UnreadableSettingsRun, TheProfileHoldsTheWritesOfAnUnreadableFileUntilItReadsAgain)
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
    EXPECT_FALSE(profile::writeHeldEdits());
    failReadsOf("");
    EXPECT_EQ(contents(file), text);
    // Readable again: the next write makes the held ones first, over the
    // file as it is.
    EXPECT_EQ(profile::readString(file, "Main Form", "Left"), "450");
    EXPECT_TRUE(profile::writeString(file, "Main Form", "Width", "7000"));
    EXPECT_EQ(contents(file), "[Main Form]\nLeft=99\nTop=1\nWidth=7000\n");
    EXPECT_EQ(told, 1) << "told once for the file";
    profile::setUnreadableFileHandler(nullptr);
    fs::remove_all(folder);
}

// The program in a home whose settings files hold the user's own keys and
// tabs besides those a first run leaves.
class UnreadableSettingsProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kChildVariable)) GTEST_SKIP() << "runs in the child UnreadableSettings starts";
        runOnce([] {});
        programFiles_ = program_.homePath().toStdString() + "/Documents/ZPK Software/Relaywright/Program Files";
        profile::writeString(programFiles_ / "Relaywright.ini", "Labels Printer", "Paper", "9");
        profile::writeString(programFiles_ / "Relaywright.ini", "Notes Printer", "Orientation", "2");
        std::ofstream(programFiles_ / "Symbol Library Tabs.dat", std::ios::binary)
            << "All,;Motors,MOTOR;Lamps,LAMP PILOT\r\n";
        // Values of the user's that differ from those a run falls back to.
        profile::writeString(programFiles_ / "Relaywright.ini", "Settings", "Measurement Scale", "1");
        profile::writeString(programFiles_ / "General.ini", "Auto Save", "Delay", "7");
        for (const char* name : kFiles) before_[name] = contents(programFiles_ / name);
    }
    void TearDown() override { failReadsOf(""); }

    void runOnce(const std::function<void()>& whileRunning)
    {
        frmmain* window = program_.start(1024, 768);
        ASSERT_NE(window, nullptr);
        whileRunning();
        window->close();
        ASSERT_TRUE(event_pump::waitUntil([&] { return !window->isVisible(); }, event_pump::kGenerousMs));
        MainWindowUnload();
        program_.stop();
    }
    // The run's own writes, as a dialog's placement and the recent files
    // make them, and a tab of its own.
    static void writeKeysOfTheRun()
    {
        WriteIniValue(MainSettingsFile(), "Print Preview", "Zoom", "2");
        WriteIniValue(GeneralSettingsFile(), "MRUs", "Line 1", "/somewhere/plan.LAD");
        symbolLibrary().tabs.push_back({"Relays", "RELAY COIL"});
    }

    static constexpr const char* kFiles[] = {"Relaywright.ini", "General.ini", "Symbol Library Tabs.dat"};
    testing::MessageRecorder messages_;
    program_test::ProgramInHome program_;
    fs::path programFiles_;
    std::map<std::string, std::string> before_;
};

TEST_F(UnreadableSettingsProgram, ARunThroughUnreadableSettingsLeavesEverySectionAndTab)
{
    messages_.shown.clear();
    failReadsOf("Relaywright.ini|General.ini|Symbol Library Tabs.dat");
    runOnce(writeKeysOfTheRun);
    failReadsOf("");

    for (const auto& [name, text] : before_) EXPECT_EQ(contents(programFiles_ / name), text) << name;
    const std::string log = contents(programFiles_ / "Relaywright Startup Log.txt");
    for (const char* name : {"/Relaywright.ini (", "/General.ini (", "/Symbol Library Tabs.dat ("}) {
        const size_t first = log.find(name);
        EXPECT_NE(first, std::string::npos) << name << " is not in the log:\n" << log;
        EXPECT_EQ(log.find(name, first + 1), std::string::npos) << name << " is logged more than once";
    }
    // One message, shown as the window shows, names each file whole.
    std::vector<std::string> notes;
    for (const ProgramMessage& m : messages_.shown)
        if (m.text.starts_with("These files could not be read")) notes.push_back(m.text);
    ASSERT_EQ(notes.size(), 1u);
    for (const char* name : kFiles)
        EXPECT_NE(notes[0].find("\r\n" + (programFiles_ / name).string() + "\r\n"), std::string::npos)
            << name << " is not named whole:\n" << notes[0];
}

TEST_F(UnreadableSettingsProgram, FilesThatReadAgainByTheEndGetTheRunsChangesAndKeepTheirOwn)
{
    failReadsOf("Relaywright.ini|General.ini|Symbol Library Tabs.dat");
    runOnce([] {
        writeKeysOfTheRun();
        failReadsOf("");
    });

    const auto setting = [&](const char* name, const char* section, const char* key) {
        return profile::readString(programFiles_ / name, section, key, "<none>");
    };
    EXPECT_EQ(setting("Relaywright.ini", "Print Preview", "Zoom"), "2");
    EXPECT_EQ(setting("General.ini", "MRUs", "Line 1"), "/somewhere/plan.LAD");
    EXPECT_EQ(setting("Relaywright.ini", "Labels Printer", "Paper"), "9");
    EXPECT_EQ(setting("Relaywright.ini", "Notes Printer", "Orientation"), "2");
    // What the run fell back to is not its change: the user's own values stay.
    EXPECT_EQ(setting("Relaywright.ini", "Settings", "Measurement Scale"), "1");
    EXPECT_EQ(setting("General.ini", "Auto Save", "Delay"), "7");
    EXPECT_EQ(contents(programFiles_ / "Symbol Library Tabs.dat"),
              "All,;Motors,MOTOR;Lamps,LAMP PILOT;Relays,RELAY COIL\r\n");
}

} // namespace
} // namespace relaywright
