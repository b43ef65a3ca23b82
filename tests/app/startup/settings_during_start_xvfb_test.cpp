// The settings a start writes while one of its questions waits, with the real
// program on a private X server: another window's File > Exit during the
// recovery question keeps its recent file and its option once the question
// is answered, and a start killed at the learning centre's question keeps
// the pending library merge's reset it made before it, so the merge is done
// once. Skipped where no Xvfb or no X11 headers exist.

#include "app/editing/library_edits.h"
#include "app/mainwindow/main_window.h"
#include "app/settings/settings.h"
#include "app/startup/shut_down.h"
#include "platform/profile/profile.h"
#include "tests/app/event_pump.h"
#include "tests/app/program_window_support.h"
#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>

#include <csignal>

namespace relaywright {
namespace {

class SettingsDuringStartUnderX : public ProgramUnderX {
protected:
    void SetUp() override
    {
        if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
        t_ = program_test::prepareProgramTest("settings_during_start_x_");
        home_ = t_.folder / "home";
        programFiles_ = home_ / "Documents/ZPK Software/Relaywright/Program Files";
        ASSERT_TRUE(x_.start(QString::fromStdString(t_.folder.string()))) << x_.error();
        // A first start fills the home; the next ones are warm.
        startProgram(home());
        ASSERT_TRUE(waitPastNotices([this] { return startedIn(home_); })) << "the first start did not complete";
        ASSERT_TRUE(logOut(program_));
    }

    QString home() const { return QString::fromStdString(home_.string()); }
    std::string setting(const char* file, const char* section, const char* key) const
    {
        return profile::readString(programFiles_ / file, section, key, "<none>");
    }
    std::optional<XSession::Window> learningCentreQuestion() const
    {
        return x_.findWindow(XSession::Kind::Dialog, kLearningCenterTitle, true);
    }

    program_test::TestFolders t_;
    fs::path home_, programFiles_;
};

TEST_F(SettingsDuringStartUnderX, AnotherWindowsExitDuringTheRecoveryQuestionKeepsItsWrites)
{
    plantAutoSaveFile(t_, home_ / "Documents/ZPK Software/Relaywright/Temp");
    startProgram(home());
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "no recovery question";

    // Another window of the same home runs and ends by File > Exit, with a
    // recent file and an option of its own.
    {
        testing::MessageRecorder messages;
        program_test::ProgramInHome other(program_test::ProgramInHome::ExistingHome{home()});
        frmmain* window = other.start();
        ASSERT_NE(window, nullptr);
        programSettings().recentFiles[0] = "/plans/other window.LAD";
        programSettings().app.ReverseMouseWheel = true;
        window->close();
        ASSERT_TRUE(event_pump::waitUntil([&] { return !window->isVisible(); }, event_pump::kGenerousMs));
        MainWindowUnload();
        other.stop();
    }
    ASSERT_EQ(setting("General.ini", "MRUs", "Line 1"), "/plans/other window.LAD");

    ASSERT_TRUE(answer("n", true)) << "the recovery question did not take its answer";
    ASSERT_TRUE(waitPastNotices([this] { return startedIn(home_); })) << "the start did not complete";
    // The File menu opens once the start has returned to the event loop.
    ASSERT_TRUE(waitFor(program_, [this] {
        if (const auto window = mainWindow()) x_.typeKey(*window, "f", true);
        return x_.findWindow(XSession::Kind::Menu, "", false).has_value();
    })) << "the File menu did not open";
    EXPECT_EQ(setting("General.ini", "MRUs", "Line 1"), "/plans/other window.LAD");
    EXPECT_EQ(setting("Relaywright.ini", "Mouse Wheel", "Reverse"), "True");
    ASSERT_TRUE(logOut(program_));
}

TEST_F(SettingsDuringStartUnderX, AStartKilledAtItsQuestionKeepsThePendingMergesReset)
{
    const fs::path libraries = home_ / "Documents/ZPK Software/Relaywright/Symbol Libraries";
    const auto symbol = [](const char* name) {
        return library_test::librarySymbol(name, 10, 24, {library_test::lineObject(1, 0, 1)});
    };
    const auto write = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    };
    write(libraries / "MINE.SLB", rw::symlib::encodeLibrary("MINE", {symbol("A")}));
    write(libraries / "NEWEST.SLB", rw::symlib::encodeLibrary("NEWEST", {symbol("B")}));
    const fs::path general = programFiles_ / "General.ini";
    ASSERT_TRUE(profile::writeString(general, "Merge Libraries", "Destination", "MINE.SLB"));
    ASSERT_TRUE(profile::writeString(general, "Merge Libraries", "Source", "NEWEST.SLB"));
    // The learning centre's question, which comes after the merge, not yet answered.
    ASSERT_TRUE(profile::writeString(general, "Learning Center Information", "Result", "0"));

    // Killed at the question, twice: the merge is made by the first start only.
    std::string mergedOnce;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        startProgram(home());
        ASSERT_TRUE(program_.waitForStarted(10000));
        ASSERT_TRUE(waitFor(program_, [this] { return learningCentreQuestion().has_value(); }))
            << "no learning centre question";
        ::kill(static_cast<pid_t>(program_.processId()), SIGKILL);
        ASSERT_TRUE(waitForEnd(program_));
        EXPECT_EQ(setting("General.ini", "Merge Libraries", "Destination"), "");
        EXPECT_EQ(setting("General.ini", "Merge Libraries", "Source"), "");
        const std::optional<LibraryImage> merged = ReadLibraryImage((libraries / "MINE.SLB").string());
        ASSERT_TRUE(merged.has_value());
        EXPECT_EQ(merged->count(), 2);
        std::ifstream in(libraries / "MINE.SLB", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (start == 0) mergedOnce = bytes;
        else EXPECT_EQ(bytes, mergedOnce) << "the library was merged again";
    }
}

} // namespace
} // namespace relaywright
