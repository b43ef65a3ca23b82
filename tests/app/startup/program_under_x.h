// The real program on a private X server, as the tests of its end drive it:
// started with a home folder of the test's own, its windows found by title,
// its questions answered by key, and the waits that notice its end.
#pragma once

#include "app/editing/undo_service.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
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

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace relaywright {

namespace fs = std::filesystem;

inline constexpr int kWaitMs = 60000;
inline const std::string kMainTitle = "The Relaywright     Project File";

// Waits for `done`, sleeping in the program's wait so its end is noticed.
inline bool waitFor(QProcess& program, const std::function<bool()>& done, int milliseconds = kWaitMs)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        if (program.state() == QProcess::NotRunning) return done();
        program.waitForFinished(50);
    }
    return true;
}

// What a user does between an edit and the logout: `milliseconds` of other
// work while `program` runs (the scenario's time, not a wait for the
// program), cut short once `settled` holds: the program then has nothing
// left to do that the logout would find.
inline void letTheUserWait(QProcess& program, int milliseconds, const std::function<bool()>& settled)
{
    waitFor(program, settled, milliseconds);
}

// Waits for the program's end. One that has ended already, as a waitFor()
// may have seen it end, counts as ended: Qt's waitForFinished answers false
// for a process that is no longer running.
inline bool waitForEnd(QProcess& program, int milliseconds = kWaitMs)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(milliseconds);
}

// Ends the program as a session manager ends it at a logout: SIGTERM, then
// SIGKILL when it has not ended within the second it is given.
inline bool logOut(QProcess& program)
{
    program.terminate();
    if (!program.waitForFinished(1000)) program.kill();
    return waitForEnd(program);
}

// The environment of a program on the X server `x` with the home folder
// `home` (the desktop's own folder settings left out).
inline QProcessEnvironment environmentInHome(const relaywright::testing::XSession& x, const QString& home)
{
    QProcessEnvironment environment = relaywright::testing::environmentOnXServer(x);
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    return environment;
}

inline bool logHolds(const fs::path& log, const char* line)
{
    QFile file(QString::fromStdString(log.string()));
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

inline bool startupLogHolds(const fs::path& home, const char* line)
{
    return logHolds(home / "Documents/ZPK Software/Relaywright/Program Files/Relaywright Startup Log.txt", line);
}

// When the calls on a slowed folder begin to be delayed: from the program's
// start, or once the test signals it (slowFromNow), as where the start is
// not what the test is about.
enum class SlowFrom { Start, Signal };

// The environment that delays every call on `folder` by `delayMs` in the
// programs a test starts (the shim is preloaded; it names no symbol of the
// sanitizers').
inline QProcessEnvironment slowFolder(const fs::path& folder, int delayMs, SlowFrom from = SlowFrom::Start)
{
    QProcessEnvironment slow;
    slow.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_SLOW_FOLDER_LIBRARY));
    slow.insert(QStringLiteral("RW_SLOW_FOLDER"), QString::fromStdString(folder.string()));
    slow.insert(QStringLiteral("RW_SLOW_DELAY_US"), QString::number(delayMs * 1000));
    if (from == SlowFrom::Signal) slow.insert(QStringLiteral("RW_SLOW_FROM_SIGNAL"), QStringLiteral("1"));
    slow.insert(QStringLiteral("ASAN_OPTIONS"),
                qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    return slow;
}

// The delay of a program started with SlowFrom::Signal begins: the program
// makes no further call undelayed (the signal is handled before it runs on).
inline void slowFromNow(QProcess& program) { ::kill(static_cast<pid_t>(program.processId()), SIGUSR2); }


inline void emptyEngineTables()
{
    SIZELADINDEXARRAY(0, 0);
    library_test::emptySymbolTables();
    SIZEPOWERPOINTARRAY(0);
}

// A new diagram written as the auto-save file a crashed program leaves.
inline void plantAutoSaveFile(const program_test::TestFolders& t, const fs::path& temp)
{
    program_test::useFolders(t);
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    ASSERT_EQ(SaveDiagramToPath(t.folder.string() + "/", "seed.rwb"), 0);
    emptyEngineTables();
    fs::create_directories(temp);
    fs::copy_file(t.folder / "seed.rwb", temp / "autosave.tmp");
}

// The cells of the loaded diagram that hold a symbol.
inline int symbolCells()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    int cells = 0;
    for (int32_t r = 1; r <= size.Rungs; ++r)
        for (int32_t c = 1; c <= size.Columns; ++c)
            for (int32_t p = 0; p <= 1; ++p) cells += GETLADINDEXSYMBOLPTR(r, p, c) != 0;
    return cells;
}


using testing::XSession;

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
        QProcessEnvironment environment = environmentInHome(x_, home);
        environment.insert(addedEnvironment_);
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

    // Asks the main window to close until the save question shows: the
    // program drops a close made while it still acts on an earlier answer.
    bool closeUntilItAsks()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::optional<XSession::Window> window = mainWindow();
            if (!window) return false;
            x_.requestClose(*window);
            if (waitFor(program_, [this] { return question().has_value(); }, 3000)) return true;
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

    // A diagram (10 by 8 cells unless told) opened by the program with the auto-save
    // off, and everything in it cut (select all, cut): an edit only a
    // recovery file can keep.
    struct EditedPlan {
        fs::path home, dataRoot;
        int seedSymbols = 0;
        fs::path file;
    };
    EditedPlan startEditingAPlan(const program_test::TestFolders& t)
    {
        const EditedPlan plan = preparePlan(t, t.folder);
        startAndCut(plan);
        return plan;
    }
    // The plan of `rungs` by `columns` saved as "plan.lad" in `folder`, the home's first start
    // answered with the auto-save off, and the X server up.
    EditedPlan preparePlan(const program_test::TestFolders& t, const fs::path& folder, int16_t rungs = 10,
                           int16_t columns = 8)
    {
        EditedPlan plan{t.folder / "home", t.folder / "home/Documents/ZPK Software/Relaywright", 0, folder / "plan.lad"};
        program_test::useFolders(t);
        fs::create_directories(folder);
        {
            testing::MessageRecorder messages;
            EXPECT_EQ(StartNewDiagram(0, 0), 0);
            bench::buildLargeDiagram(rungs, columns);
            plan.seedSymbols = symbolCells();
            EXPECT_EQ(SaveDiagramToPath(folder.string() + "/", "plan.lad"), 0);
            emptyEngineTables();
        }
        EXPECT_GT(plan.seedSymbols, 0);
        relaywright::testing::answerFirstStartQuestions(QString::fromStdString(plan.home.string()));
        fs::create_directories(plan.dataRoot / "Program Files");
        std::ofstream(plan.dataRoot / "Program Files/General.ini", std::ios::app) << "[Auto Save]\r\nEnabled=0\r\n";
        EXPECT_TRUE(x_.start(QString::fromStdString(t.folder.string()))) << x_.error();
        return plan;
    }
    // A first start fills the plan's data root and ends, so the next one is
    // warm; the programs started after it find the home at `delayMs` a call
    // once their start is done (startAndCut).
    void startWarmAndSlowed(const EditedPlan& plan, int delayMs)
    {
        startProgram(QString::fromStdString(plan.home.string()));
        ASSERT_TRUE(waitPastNotices([&] { return startedIn(plan.home); })) << "the first start did not complete";
        program_.terminate();
        ASSERT_TRUE(waitForEnd(program_));
        addedEnvironment_ = slowFolder(plan.home, delayMs, SlowFrom::Signal);
    }
    // The program started on the plan, and everything in it cut; a folder
    // slowed from a signal is slowed before the cut.
    void startAndCut(const EditedPlan& plan)
    {
        startProgram(QString::fromStdString(plan.home.string()), true, {QString::fromStdString(plan.file.string())});
        EXPECT_TRUE(program_.waitForStarted(10000));
        EXPECT_TRUE(waitPastNotices([&] { return startedIn(plan.home); })) << "the start-up did not complete";
        if (addedEnvironment_.contains(QStringLiteral("RW_SLOW_FROM_SIGNAL"))) slowFromNow(program_);
        if (!mainWindow()) {
            ADD_FAILURE() << "no main window";
            return;
        }
        x_.typeKey(*mainWindow(), "a", false, true);
        x_.typeKey(*mainWindow(), "x", false, true);
        // The cut's progress window closes once the cells are gone; its last
        // step is the undo snapshot, after which the program is idle.
        EXPECT_TRUE(waitFor(program_, [&] {
            return fs::exists(plan.dataRoot / "Program Files/CopyData.dat") &&
                   fs::exists(plan.dataRoot / "Temp" / kUndoSnapshotName) && !question();
        })) << "the cut did not happen";
    }
    // The program's main window shows and its start-up has completed.
    bool startedIn(const fs::path& home) const
    {
        return mainWindow() && startupLogHolds(home, "Intialize completed");
    }

    // The ended program's recovery file holds the cut, and the next start
    // offers it: the recovered diagram counts as changed, and a normal end
    // removes the file.
    void expectTheNextStartRecoversTheCut(const EditedPlan& plan)
    {
        const fs::path recovery = NewestRecoveryFileIn(plan.dataRoot / "Temp");
        ASSERT_FALSE(recovery.empty()) << "no recovery file";
        {
            testing::MessageRecorder messages;
            DiagramDataRead read;
            ASSERT_GT(LoadDiagramData(recovery.string(), read), 0.0f);
            EXPECT_LT(symbolCells(), plan.seedSymbols) << "the recovery file does not hold the cut";
            emptyEngineTables();
        }
        startProgram(QString::fromStdString(plan.home.string()));
        ASSERT_TRUE(program_.waitForStarted(10000));
        ASSERT_TRUE(answer("y", true)) << "the next start did not offer the recovery";
        ASSERT_TRUE(waitPastNotices([&] { return startedIn(plan.home); }));
        program_.terminate();
        ASSERT_TRUE(answer("n", true)) << "the recovered diagram did not count as changed";
        ASSERT_TRUE(waitForEnd(program_));
        EXPECT_EQ(program_.exitCode(), 0);
        EXPECT_TRUE(NewestRecoveryFileIn(plan.dataRoot / "Temp").empty()) << "a normal end removes it";
    }

    XSession x_;
    QProcess program_;
    // Added to the environment of every program startProgram starts.
    QProcessEnvironment addedEnvironment_;
};

} // namespace relaywright
