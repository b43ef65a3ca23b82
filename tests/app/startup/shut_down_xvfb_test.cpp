// The real program on a private X server, closed the way a window manager
// closes it. A changed diagram comes from the crash recovery at start-up (an
// auto-save file left in its temporary folder, recovered with Yes). The first
// close asks to save and Cancel keeps the program running; the second close
// with No ends it with exit code 0 and an empty temporary folder. Writes the
// screen with the save question to shut_down_xvfb_save_question.png in the
// test temporary folder. Skipped where no Xvfb or no X11 headers exist.

#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/startup.h"
#include "app/startup/startup_services.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "tests/app/editing/library_test_support.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <functional>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::XSession;

constexpr int kWaitMs = 60000;
const std::string kMainTitle = "The Relaywright     Project File";

// Waits for `done`, sleeping in the program's wait so its end is noticed.
bool waitFor(QProcess& program, const std::function<bool()>& done, int milliseconds = kWaitMs)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        if (program.state() == QProcess::NotRunning) return done();
        program.waitForFinished(50);
    }
    return true;
}

bool logHolds(const fs::path& log, const char* line)
{
    QFile file(QString::fromStdString(log.string()));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

bool startupLogHolds(const fs::path& home, const char* line)
{
    return logHolds(home / "Documents/ZPK Software/Relaywright/Program Files/Relaywright Startup Log.txt", line);
}

// A new diagram written as the auto-save file a crashed program leaves.
void plantAutoSaveFile(const program_test::TestFolders& t, const fs::path& temp)
{
    program_test::useFolders(t);
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    ASSERT_EQ(SaveDiagramToPath(t.folder.string() + "/", "seed.rwb"), 0);
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
    fs::create_directories(temp);
    fs::copy_file(t.folder / "seed.rwb", temp / "autosave.tmp");
}

class ProgramUnderX : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(10000);
        }
    }

    void startProgram(const QString& home, bool firstStartAnswered = true, const QStringList& arguments = {})
    {
        if (firstStartAnswered) relaywright::testing::answerFirstStartQuestions(home);
        QProcessEnvironment environment = relaywright::testing::environmentOnXServer(x_);
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        program_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/relaywright"), arguments);
    }

    std::optional<XSession::Window> question() const
    {
        return x_.findWindow(XSession::Kind::Dialog, std::string(kProgramTitle), true);
    }
    std::optional<XSession::Window> mainWindow() const
    {
        return x_.findWindow(XSession::Kind::Normal, kMainTitle, false);
    }
    // Waits for the message box and answers it with the key; the key is
    // typed again while the box stays, as a box that has just appeared may
    // not have the input focus yet.
    bool answer(const char* key, bool alt)
    {
        if (!waitFor(program_, [this] { return question().has_value(); })) return false;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::optional<XSession::Window> box = question();
            if (!box) return true;
            x_.typeKey(*box, key, alt);
            if (waitFor(program_, [this] { return !question(); }, 3000)) return true;
        }
        return false;
    }

    // Waits for `done`, dismissing with Return any notice shown meanwhile
    // (a font the diagram names that this machine lacks).
    bool waitPastNotices(const std::function<bool()>& done)
    {
        return waitFor(program_, [&] {
            if (const std::optional<XSession::Window> box = question()) x_.typeKey(*box, "Return", false);
            return done();
        });
    }

    XSession x_;
    QProcess program_;
};

TEST_F(ProgramUnderX, WindowManagerCloseOfAChangedProgramAsksCancelKeepsItNoEndsIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("shut_down_x_");
    const fs::path home = t.folder / "home";
    const fs::path dataRoot = home / "Documents/ZPK Software/Relaywright";
    const fs::path temp = dataRoot / "Temp";
    plantAutoSaveFile(t, temp);
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();

    startProgram(QString::fromStdString(home.string()));
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the crash recovery question never came or stayed";
    ASSERT_TRUE(waitFor(program_, [&] {
        return mainWindow() && logHolds(dataRoot / "Program Files/Relaywright Startup Log.txt", "Intialize completed");
    })) << "the start-up did not complete";

    x_.requestClose(*mainWindow());
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    const QString picture = QString::fromStdString(::testing::TempDir() + "shut_down_xvfb_save_question.png");
    EXPECT_TRUE(x_.grabScreen().save(picture));
    ASSERT_TRUE(answer("Escape", false));
    program_.waitForFinished(1000);
    ASSERT_EQ(program_.state(), QProcess::Running) << "Cancel ended the program";
    EXPECT_TRUE(mainWindow().has_value());

    x_.requestClose(*mainWindow());
    ASSERT_TRUE(answer("n", true)) << "the second close did not ask";
    ASSERT_TRUE(program_.waitForFinished(kWaitMs));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_FALSE(fs::exists(temp / "autosave.tmp"));
}

// SIGTERM, as a session's logout or `kill` sends it, ends the program at any
// moment of its start-up: before the window is built, as it appears, while
// the first start asks its question and once the start-up is done (a close
// as the close box makes, exit code 0).
TEST_F(ProgramUnderX, TerminationEndsTheProgramAtEveryMomentOfTheStartUp)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_x_");
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();
    struct Moment {
        const char* name;
        bool firstStartAnswered;
        std::function<bool(const fs::path& home)> reached;
    };
    const Moment moments[] = {
        {"at launch", true, [](const fs::path&) { return true; }},
        {"while the main window is built", true,
         [](const fs::path& home) { return startupLogHolds(home, "Loading main form"); }},
        {"as the main window appears", true, [this](const fs::path&) { return mainWindow().has_value(); }},
        {"at the first start's question", false,
         [this](const fs::path&) {
             return x_.findWindow(XSession::Kind::Dialog, kLearningCenterTitle, true).has_value();
         }},
        {"after the start-up", true,
         [this](const fs::path& home) { return mainWindow() && startupLogHolds(home, "Intialize completed"); }},
    };
    int run = 0;
    for (const Moment& moment : moments) {
        const fs::path home = t.folder / ("home" + std::to_string(run++));
        startProgram(QString::fromStdString(home.string()), moment.firstStartAnswered);
        ASSERT_TRUE(program_.waitForStarted(10000)) << moment.name;
        ASSERT_TRUE(waitFor(program_, [&] { return moment.reached(home); })) << moment.name << " never came";
        program_.terminate();
        EXPECT_TRUE(program_.waitForFinished(kWaitMs)) << "SIGTERM " << moment.name << " left the program running";
        TearDown();
    }
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

// A SIGTERM while a close asks its save question leaves the question to the
// user; a second one ends the program, keeping the auto-save file for the
// recovery offer of the next start, as a crash would.
TEST_F(ProgramUnderX, SecondTerminationWhileTheCloseAsksEndsTheProgramKeepingTheAutoSave)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_ask_x_");
    const fs::path home = t.folder / "home";
    const fs::path temp = home / "Documents/ZPK Software/Relaywright/Temp";
    plantAutoSaveFile(t, temp);
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();

    startProgram(QString::fromStdString(home.string()));
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the crash recovery question never came or stayed";
    ASSERT_TRUE(waitFor(program_, [&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }));

    program_.terminate();
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    program_.terminate();
    ASSERT_TRUE(program_.waitForFinished(kWaitMs)) << "the second SIGTERM left the program running";
    EXPECT_TRUE(fs::exists(temp / "autosave.tmp"));
}

// The cells of the loaded diagram that hold a symbol.
int symbolCells()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    int cells = 0;
    for (int32_t r = 1; r <= size.Rungs; ++r)
        for (int32_t c = 1; c <= size.Columns; ++c)
            for (int32_t p = 0; p <= 1; ++p) cells += GETLADINDEXSYMBOLPTR(r, p, c) != 0;
    return cells;
}

void emptyEngineTables()
{
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
}

// A session's end with the auto-save off: SIGTERM writes the recovery file
// before the close asks to save, the SIGKILL that follows while it asks
// leaves that file, and the next start offers it with the edit in it.
TEST_F(ProgramUnderX, AnEditWithAutoSaveOffSurvivesTerminationAndTheKillAfterIt)
{
    if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    const program_test::TestFolders t = program_test::prepareProgramTest("terminate_kill_x_");
    const fs::path home = t.folder / "home";
    const fs::path dataRoot = home / "Documents/ZPK Software/Relaywright";
    program_test::useFolders(t);
    int seedSymbols = 0;
    {
        testing::MessageRecorder messages;
        ASSERT_EQ(StartNewDiagram(0, 0), 0);
        bench::buildLargeDiagram(10, 8);
        seedSymbols = symbolCells();
        ASSERT_EQ(SaveDiagramToPath(t.folder.string() + "/", "plan.lad"), 0);
        emptyEngineTables();
    }
    ASSERT_GT(seedSymbols, 0);
    relaywright::testing::answerFirstStartQuestions(QString::fromStdString(home.string()));
    std::ofstream(dataRoot / "Program Files/General.ini", std::ios::app) << "[Auto Save]\r\nEnabled=0\r\n";
    ASSERT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();

    startProgram(QString::fromStdString(home.string()), true, {QString::fromStdString((t.folder / "plan.lad").string())});
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(waitPastNotices([&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }));
    // Select all, cut: the copy is written first.
    x_.typeKey(*mainWindow(), "a", false, true);
    x_.typeKey(*mainWindow(), "x", false, true);
    // The cut's progress window closes once the cells are gone.
    ASSERT_TRUE(waitFor(program_, [&] { return fs::exists(dataRoot / "Program Files/CopyData.dat") && !question(); }))
        << "the cut did not happen";

    program_.terminate();
    ASSERT_TRUE(waitFor(program_, [this] { return question().has_value(); })) << "the close did not ask to save";
    program_.kill();
    ASSERT_TRUE(program_.waitForFinished(kWaitMs));
    const fs::path recovery = dataRoot / "Temp/autosave.tmp";
    ASSERT_TRUE(fs::exists(recovery));
    {
        testing::MessageRecorder messages;
        DiagramDataRead read;
        ASSERT_GT(LoadDiagramData(recovery.string(), read), 0.0f);
        EXPECT_LT(symbolCells(), seedSymbols) << "the recovery file does not hold the cut";
        emptyEngineTables();
    }

    // The next start offers it as after a crash.
    startProgram(QString::fromStdString(home.string()));
    ASSERT_TRUE(program_.waitForStarted(10000));
    ASSERT_TRUE(answer("y", true)) << "the next start did not offer the recovery";
    ASSERT_TRUE(waitPastNotices([&] { return mainWindow() && startupLogHolds(home, "Intialize completed"); }));
    program_.terminate();
    ASSERT_TRUE(answer("n", true)) << "the recovered diagram did not count as changed";
    ASSERT_TRUE(program_.waitForFinished(kWaitMs));
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_FALSE(fs::exists(recovery)) << "a normal end removes it";
}

} // namespace
} // namespace relaywright
