// Two programs at once on a private X server, as in a class where a student
// opens a second window: the second works in a private temporary folder,
// auto-saves there at its delay (its minutes shortened), and writes its
// recovery file there when a session's end sends SIGTERM to both (SIGKILL
// following while they ask to save). The next starts, run in this process, offer both recoveries one
// after the other and bring both edits back. Skipped where no Xvfb or no X11
// headers exist.

#include "app/files/period_scale.h"
#include "app/files/temp_folder_lock.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/program_window_support.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::XSession;

// The programs' minutes run this many times faster: the auto-save test is
// about the folder the save goes to, not its minute (the delay's own tests
// hold the auto-save's clock).
constexpr int kPeriodScale = 20;

bool waitUntil(const std::function<bool()>& done, int milliseconds = kWaitMs)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

bool startupCompleted(const fs::path& dataRoot)
{
    QFile log(QString::fromStdString((dataRoot / "Program Files/Relaywright Startup Log.txt").string()));
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("Intialize completed");
}

// The one private folder inside `temp`, once there is one.
std::optional<fs::path> privateFolderIn(const fs::path& temp)
{
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, ignored))
        if (entry.path().filename().string().starts_with("Instance-")) return entry.path();
    return std::nullopt;
}

struct Shape {
    int32_t rungs = 0;
    int32_t symbols = 0;
};

// The diagram in the engine: its rungs and the cells that hold a symbol.
Shape engineDiagram()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    Shape shape{size.Rungs, 0};
    for (int32_t r = 1; r <= size.Rungs; ++r)
        for (int32_t c = 1; c <= size.Columns; ++c)
            for (int32_t p = 0; p <= 1; ++p) shape.symbols += GETLADINDEXSYMBOLPTR(r, p, c) != 0;
    return shape;
}

// The shape of the diagram in a file.
Shape fileDiagram(const fs::path& file)
{
    testing::MessageRecorder messages;
    DiagramDataRead read;
    if (LoadDiagramData(file.string(), read) <= 0.0f) return {};
    const Shape shape = engineDiagram();
    emptyEngineTables();
    return shape;
}

class TwoProgramsUnderX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
        t_ = program_test::prepareProgramTest("two_programs_x_");
        home_ = t_.folder / "home";
        dataRoot_ = home_ / "Documents/ZPK Software/Relaywright";
        temp_ = dataRoot_ / "Temp";
        // Two projects told apart by their rungs.
        program_test::useFolders(t_);
        testing::MessageRecorder messages;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(StartNewDiagram(0, 0), 0);
            bench::buildLargeDiagram(static_cast<int16_t>(8 + 4 * i), 6);
            seeds_[i] = engineDiagram();
            ASSERT_GT(seeds_[i].symbols, 0);
            ASSERT_EQ(SaveDiagramToPath(t_.folder.string() + "/", kNames[i]), 0);
            emptyEngineTables();
        }
        ASSERT_NE(seeds_[0].rungs, seeds_[1].rungs);
        testing::answerFirstStartQuestions(QString::fromStdString(home_.string()));
        ASSERT_TRUE(x_.start(QString::fromStdString(t_.folder.string()))) << x_.error();
    }
    void TearDown() override
    {
        for (QProcess& program : programs_) {
            if (program.state() == QProcess::NotRunning) continue;
            program.kill();
            program.waitForFinished(10000);
        }
    }

    void setAutoSave(const char* lines)
    {
        std::ofstream(dataRoot_ / "Program Files/General.ini", std::ios::app) << "[Auto Save]\r\n" << lines;
    }

    std::optional<XSession::Window> mainWindow(int i) const
    {
        return x_.findWindow(XSession::Kind::Normal, mainCaptionText(kNames[i]), true);
    }
    std::optional<XSession::Window> question() const
    {
        return x_.findWindow(XSession::Kind::Dialog, std::string(kProgramTitle), true);
    }

    // Starts program `i` on its project and waits until its start-up is done
    // (the start-up log is rewritten by each start, so one at a time).
    void start(int i)
    {
        QProcessEnvironment environment = environmentInHome(x_, QString::fromStdString(home_.string()));
        environment.insert(QString::fromLatin1(kPeriodScaleVariable), QString::number(kPeriodScale));
        QProcess& program = programs_[static_cast<size_t>(i)];
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/relaywright"),
                      {QString::fromStdString((t_.folder / kNames[i]).string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        // A notice meanwhile (a font the diagram names that this machine
        // lacks) is dismissed with Return.
        ASSERT_TRUE(waitUntil([&] {
            if (const std::optional<XSession::Window> box = question()) x_.typeKey(*box, "Return", false);
            return program.state() == QProcess::NotRunning || (mainWindow(i) && startupCompleted(dataRoot_));
        })) << kNames[i] << " did not start";
        ASSERT_EQ(program.state(), QProcess::Running) << kNames[i];
    }

    // Select all, cut: program `i`'s edit. The cut writes its copy first
    // and its progress window closes once the cells are gone.
    void cutEverything(int i)
    {
        const fs::path copy = dataRoot_ / "Program Files/CopyData.dat";
        fs::remove(copy);
        x_.typeKey(*mainWindow(i), "a", false, true);
        x_.typeKey(*mainWindow(i), "x", false, true);
        const bool cut = waitUntil([&] { return fs::exists(copy) && !question(); });
        if (!cut) x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "two_programs_no_cut.png"));
        ASSERT_TRUE(cut) << kNames[i] << ": no cut (copy written: " << fs::exists(copy)
                         << ", a message shown: " << question().has_value() << ")";
    }

    static constexpr std::array<const char*, 2> kNames = {"a.LAD", "b.LAD"};
    XSession x_;
    program_test::TestFolders t_;
    fs::path home_, dataRoot_, temp_;
    std::array<Shape, 2> seeds_{};
    std::array<QProcess, 2> programs_;
};

TEST_F(TwoProgramsUnderX, TheSecondAutoSavesAnEditIntoItsOwnFolderAtItsDelay)
{
    setAutoSave("Delay=1\r\n");
    start(0);
    start(1);
    const std::optional<fs::path> second = privateFolderIn(temp_);
    ASSERT_TRUE(second.has_value()) << "the second program has no private folder";
    cutEverything(1);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(*second / "autosave.tmp"); }))
        << "the second program never auto-saved";
    EXPECT_EQ(programs_[1].state(), QProcess::Running);
    const Shape saved = fileDiagram(*second / "autosave.tmp");
    EXPECT_EQ(saved.rungs, seeds_[1].rungs);
    EXPECT_EQ(saved.symbols, 0) << "the auto-save does not hold the cut";
    EXPECT_FALSE(fs::exists(temp_ / "autosave.tmp")) << "the unchanged first program auto-saved";
}

// A session's end with the auto-save off: each program holds its recovery
// file by the time its close asks to save (its background copy, or what
// SIGTERM wrote); the SIGKILL that follows leaves both. The next start offers the first program's and then, once it
// ended normally, the one after offers the second's.
TEST_F(TwoProgramsUnderX, BothEditsSurviveASessionsEndAndComeBackAtTheNextStarts)
{
    setAutoSave("Enabled=0\r\n");
    // Each edits while its window is the newest, as a user at it would.
    start(0);
    cutEverything(0);
    start(1);
    cutEverything(1);
    const std::optional<fs::path> second = privateFolderIn(temp_);
    ASSERT_TRUE(second.has_value()) << "the second program has no private folder";
    ASSERT_FALSE(fs::exists(temp_ / "autosave.tmp"));
    ASSERT_FALSE(fs::exists(*second / "autosave.tmp"));

    for (QProcess& program : programs_) program.terminate();
    // Each holds a recovery file by then: its background copy, or what the
    // signal wrote.
    EXPECT_TRUE(waitUntil([&] { return !NewestRecoveryFileIn(temp_).empty() && !NewestRecoveryFileIn(*second).empty(); }))
        << "a recovery file was not written";
    for (QProcess& program : programs_) {
        program.kill();
        ASSERT_TRUE(waitForEnd(program));
    }

    for (int i = 0; i < 2; ++i) {
        program_test::ProgramInHome next(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home_.string())});
        testing::MessageRecorder messages;
        messages.answer(msgbox::kResultYes);
        EXPECT_NE(next.start(), nullptr) << "start " << i;
        // One offer each: a start stops offering once a recovery is taken
        // (the first start's names its diagram, as two are left).
        EXPECT_EQ(std::count_if(messages.shown.begin(), messages.shown.end(),
                                [](const ProgramMessage& m) { return m.text.starts_with("Due to an unknown error"); }),
                  1)
            << "start " << i;
        const Shape recovered = engineDiagram();
        EXPECT_EQ(recovered.rungs, seeds_[static_cast<size_t>(i)].rungs) << "start " << i;
        EXPECT_EQ(recovered.symbols, 0) << "start " << i << " did not bring the edit back";
        next.stop();
    }
    EXPECT_FALSE(fs::exists(*second)) << "the second program's folder stays after its recovery was offered";
    EXPECT_TRUE(NewestRecoveryFileIn(temp_).empty());
}

} // namespace
} // namespace relaywright
