// A lab's logout on a private X server: three windows of the real program,
// one edit each, get SIGTERM and SIGKILL one second later. The next start
// asks three questions, each naming its diagram; a start answered No to all
// and then killed leaves all three for the start after, which asks all three
// again: one comes back at its Yes, the two declined by the File menu's
// recovery command. A file declined at a start outlives that run's logout;
// with the whole home at 200 ms a call once the windows have started, edits
// ten seconds old outlive a logout through the background recovery copies. The same on a home that
// grants no lock at all (flock and fcntl
// refused by a preloaded library): the first window owns the temporary
// folder, its recovery comes back, and ended runs leave no folders behind.
// Skipped where no Xvfb or no X11 headers exist.

#include "app/files/temp_folder_lock.h"
#include "app/project/recovery_files.h"
#include "tests/app/program_window_support.h"
#include "tests/app/startup/program_under_x.h"

#include <gtest/gtest.h>

#include <QThread>

#include <algorithm>
#include <array>
#include <csignal>
#include <set>
#include <vector>

namespace relaywright {
namespace {

constexpr const char* kNoAnswerChild = "RW_RECOVERY_NO_TO_ALL_CHILD";

std::vector<fs::path> privateFoldersIn(const fs::path& temp)
{
    std::vector<fs::path> folders;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, ignored))
        if (entry.path().filename().string().starts_with("Instance-")) folders.push_back(entry.path());
    return folders;
}

int32_t loadedRungs()
{
    rw::DIAGRAMSIZE size{};
    GETDLLDIAGRAMSIZESTRUCTURE(size);
    return size.Rungs;
}

// A logout: SIGTERM, up to a second for the program to end by itself, then
// SIGKILL. The second is the session manager's, not a wait for the program.
// The start's questions that name a diagram, by the name they give.
std::vector<std::string> namedDiagrams(const std::vector<ProgramMessage>& shown)
{
    std::vector<std::string> names;
    for (const ProgramMessage& m : shown) {
        const size_t at = m.text.find("Diagram Name: ");
        if (m.text.starts_with("Due to an unknown error") && at != std::string::npos)
            names.push_back(m.text.substr(at + 14, m.text.find('\r', at) - at - 14));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class LabLogoutUnderX : public ProgramUnderX {
protected:
    void SetUp() override
    {
        if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
        t_ = program_test::prepareProgramTest("lab_logout_x_");
        home_ = t_.folder / "home";
        dataRoot_ = home_ / "Documents/ZPK Software/Relaywright";
        // Projects told apart by their rungs.
        program_test::useFolders(t_);
        testing::MessageRecorder messages;
        for (size_t i = 0; i < kNames.size(); ++i) {
            ASSERT_EQ(StartNewDiagram(0, 0), 0);
            bench::buildLargeDiagram(static_cast<int16_t>(6 + 3 * i), 6);
            rungs_[i] = loadedRungs();
            ASSERT_EQ(SaveDiagramToPath(t_.folder.string() + "/", kNames[i]), 0);
            emptyEngineTables();
        }
        testing::answerFirstStartQuestions(QString::fromStdString(home_.string()));
        std::ofstream(dataRoot_ / "Program Files/General.ini", std::ios::app) << "[Auto Save]\r\nEnabled=0\r\n";
        ASSERT_TRUE(x_.start(QString::fromStdString(t_.folder.string()))) << x_.error();
    }
    void TearDown() override
    {
        for (QProcess& program : windows_) {
            if (program.state() == QProcess::NotRunning) continue;
            program.kill();
            program.waitForFinished(10000);
        }
        ProgramUnderX::TearDown();
    }

    // Starts window `i` on its project (with `environment` added) and waits
    // for its start-up, answering No to a recovery question on the way.
    void startWindow(size_t i, const QProcessEnvironment& added = {})
    {
        QProcessEnvironment environment = environmentInHome(x_, QString::fromStdString(home_.string()));
        environment.insert(added);
        QProcess& program = windows_[i];
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        fs::remove(dataRoot_ / "Program Files/Relaywright Startup Log.txt");
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/relaywright"),
                      {QString::fromStdString((t_.folder / kNames[i]).string())});
        ASSERT_TRUE(program.waitForStarted(10000));
        const std::string caption = mainCaptionText(kNames[i]);
        ASSERT_TRUE(waitFor(program, [&] {
            // The recovery question (No) or a notice (a font this machine lacks).
            if (const std::optional<XSession::Window> box = question()) x_.typeKey(*box, "n", true);
            return x_.findWindow(XSession::Kind::Normal, caption, true) && startupLogHolds(home_, "Intialize completed");
        })) << kNames[i] << " did not start";
    }

    // Select all, cut: window `i`'s edit, done once its copy is written and
    // its progress window gone.
    void cutEverything(size_t i)
    {
        const fs::path copy = dataRoot_ / "Program Files/CopyData.dat";
        fs::remove(copy);
        const std::optional<XSession::Window> window =
            x_.findWindow(XSession::Kind::Normal, mainCaptionText(kNames[i]), true);
        ASSERT_TRUE(window.has_value());
        x_.typeKey(*window, "a", false, true);
        x_.typeKey(*window, "x", false, true);
        ASSERT_TRUE(waitFor(windows_[i], [&] { return fs::exists(copy) && !question(); })) << kNames[i] << ": no cut";
    }

    // The logout: SIGTERM to all, SIGKILL a second later to those still
    // there (the session manager's second, not a wait for the programs).
    void logOutAll()
    {
        for (QProcess& window : windows_) window.terminate();
        const QDeadlineTimer second(1000);
        for (QProcess& window : windows_)
            window.waitForFinished(static_cast<int>(std::max<qint64>(second.remainingTime(), 0)));
        for (QProcess& window : windows_) {
            if (window.state() != QProcess::NotRunning) window.kill();
            ASSERT_TRUE(waitForEnd(window));
        }
    }

    // Starts in this process, answers `answers` in turn, and checks which
    // project came back (by its rungs) and that it came back cut.
    std::optional<size_t> startHere(const std::vector<int32_t>& answers, testing::MessageRecorder& messages,
                                    program_test::ProgramInHome& program)
    {
        for (const int32_t answer : answers) messages.answer(answer);
        EXPECT_NE(program.start(), nullptr);
        for (size_t i = 0; i < kNames.size(); ++i)
            if (loadedRungs() == rungs_[i]) {
                EXPECT_EQ(symbolCells(), 0) << kNames[i] << " came back without its edit";
                return i;
            }
        return std::nullopt;
    }

    static constexpr std::array<const char*, 3> kNames = {"a.LAD", "b.LAD", "c.LAD"};
    program_test::TestFolders t_;
    fs::path home_, dataRoot_;
    std::array<int32_t, 3> rungs_{};
    std::array<QProcess, 3> windows_;
};

TEST_F(LabLogoutUnderX, ThreeWindowsEditsAreEachOfferedByNameKeptAfterNoAndBroughtBackByYes)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(startWindow(i));
        ASSERT_NO_FATAL_FAILURE(cutEverything(i));
    }
    ASSERT_NO_FATAL_FAILURE(logOutAll());

    // The next start, in a child so it can be killed: No to every question.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.string()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kNoAnswerChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LabLogoutChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    const fs::path asked = home_ / "questions_named";
    ASSERT_TRUE(waitFor(child, [&] { return fs::exists(asked); })) << "the child never got ready";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(waitForEnd(child));
    std::ifstream namesRead(asked);
    std::vector<std::string> names;
    for (std::string line; std::getline(namesRead, line);) names.push_back(line);
    EXPECT_EQ(names, (std::vector<std::string>{"a.LAD", "b.LAD", "c.LAD"}));

    // The start after asks all three again, by name: No, No, Yes brings the
    // third back (it becomes the run's own file, offered first); the File
    // menu's recovery command then brings back the two declined, each asked
    // by name in turn (after the save question, No).
    program_test::ProgramInHome next(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home_.string())});
    testing::MessageRecorder messages;
    std::set<size_t> recovered;
    const std::optional<size_t> started =
        startHere({msgbox::kResultNo, msgbox::kResultNo, msgbox::kResultYes}, messages, next);
    ASSERT_TRUE(started.has_value()) << "no project came back at the start";
    recovered.insert(*started);
    EXPECT_EQ(namedDiagrams(messages.shown), (std::vector<std::string>{"a.LAD", "b.LAD", "c.LAD"}));
    for (size_t declinedBefore = 1; declinedBefore < kNames.size(); ++declinedBefore) {
        messages.shown.clear();
        messages.answer(msgbox::kResultNo); // save the recovered diagram? No
        for (size_t i = 0; i < declinedBefore; ++i) messages.answer(msgbox::kResultNo);
        messages.answer(msgbox::kResultYes);
        RecoverAutoSaveFile();
        const int32_t rungs = loadedRungs();
        const auto back = std::find(rungs_.begin(), rungs_.end(), rungs);
        ASSERT_NE(back, rungs_.end()) << "the File menu brought back no project";
        EXPECT_EQ(symbolCells(), 0) << "it came back without its edit";
        recovered.insert(static_cast<size_t>(back - rungs_.begin()));
    }
    EXPECT_EQ(recovered.size(), kNames.size()) << "an edit came back twice, another not at all";
    next.stop();
    EXPECT_TRUE(privateFoldersIn(dataRoot_ / "Temp").empty()) << "a normal end deletes what the run kept";
    EXPECT_FALSE(fs::exists(dataRoot_ / "Temp/autosave.tmp"));
}

// The common lab path: a.LAD edited and logged out; the next start, with
// b.LAD, is answered No, b.LAD edited and logged out. Neither the declined
// file nor the edit is lost: the start after offers both, each by name, and
// each comes back at its Yes (the second through the File menu).
TEST_F(LabLogoutUnderX, AFileDeclinedAtTheStartOutlivesTheNextLogout)
{
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(startWindow(i)); // No to the question of a.LAD's file
        ASSERT_NO_FATAL_FAILURE(cutEverything(i));
        EXPECT_TRUE(logOut(windows_[i])) << "the SIGKILL left the program running";
    }

    program_test::ProgramInHome next(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home_.string())});
    testing::MessageRecorder messages;
    std::set<size_t> recovered;
    const std::optional<size_t> started = startHere({msgbox::kResultNo, msgbox::kResultYes}, messages, next);
    ASSERT_TRUE(started.has_value()) << "no project came back at the start";
    recovered.insert(*started);
    EXPECT_EQ(namedDiagrams(messages.shown), (std::vector<std::string>{"a.LAD", "b.LAD"}));
    for (int declinedBefore = 0; declinedBefore < 2 && recovered.size() < 2; ++declinedBefore) {
        messages.shown.clear();
        messages.answer(msgbox::kResultNo); // save the recovered diagram? No
        for (int i = 0; i < declinedBefore; ++i) messages.answer(msgbox::kResultNo);
        messages.answer(msgbox::kResultYes);
        RecoverAutoSaveFile();
        const auto back = std::find(rungs_.begin(), rungs_.end(), loadedRungs());
        ASSERT_NE(back, rungs_.end()) << "the File menu brought back no project";
        EXPECT_EQ(symbolCells(), 0) << "it came back without its edit";
        recovered.insert(static_cast<size_t>(back - rungs_.begin()));
    }
    EXPECT_EQ(recovered, (std::set<size_t>{0, 1}));
    next.stop();
    EXPECT_TRUE(privateFoldersIn(dataRoot_ / "Temp").empty()) << "a normal end deletes what the run kept";
}

// The whole home at 200 ms a call (from the end of each start on): three
// windows each cut their diagram, and the user goes on for ten seconds
// before the logout (or until every cut is on disk). Every window's
// background recovery copy is on disk by then, a recovery file with
// nothing left to write at the signal: the next start offers all three
// edits.
TEST_F(LabLogoutUnderX, OnAHomeAt200MsEditsTenSecondsOldOutliveTheLogout)
{
    // A first start fills the data root.
    ASSERT_NO_FATAL_FAILURE(startWindow(0));
    ASSERT_TRUE(logOut(windows_[0]));
    const QProcessEnvironment slow = slowFolder(home_, 200, SlowFrom::Signal);
    for (size_t i = 0; i < kNames.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(startWindow(i, slow));
        slowFromNow(windows_[i]);
        ASSERT_NO_FATAL_FAILURE(cutEverything(i));
    }
    // The diagrams (by their rungs) whose recovery file left holds the cut.
    const auto cutDiagrams = [&] {
        std::set<int32_t> cut;
        std::vector<fs::path> files = {NewestRecoveryFileIn(dataRoot_ / "Temp")};
        for (const fs::path& folder : privateFoldersIn(dataRoot_ / "Temp"))
            files.push_back(NewestRecoveryFileIn(folder));
        for (const fs::path& file : files) {
            testing::MessageRecorder messages;
            DiagramDataRead read;
            if (!fs::exists(file) || LoadDiagramData(file.string(), read) <= 0.0f) continue;
            if (symbolCells() == 0) cut.insert(loadedRungs());
            emptyEngineTables();
        }
        return cut;
    };
    const std::set<int32_t> everyDiagram(rungs_.begin(), rungs_.end());
    letTheUserWait(windows_[0], 10000, [&] { return cutDiagrams() == everyDiagram; });
    ASSERT_NO_FATAL_FAILURE(logOutAll());

    EXPECT_EQ(cutDiagrams(), everyDiagram) << "a recovery file left does not hold its window's cut";

    program_test::ProgramInHome next(program_test::ProgramInHome::ExistingHome{QString::fromStdString(home_.string())});
    testing::MessageRecorder messages;
    for (size_t i = 0; i < kNames.size(); ++i) messages.answer(msgbox::kResultNo);
    ASSERT_NE(next.start(), nullptr);
    EXPECT_EQ(namedDiagrams(messages.shown), (std::vector<std::string>{"a.LAD", "b.LAD", "c.LAD"}));
    next.stop();
}

TEST(LabLogoutChild, DISABLED_NoToEveryQuestionThenWaitToBeKilled)
{
    if (qEnvironmentVariableIsEmpty(kNoAnswerChild)) GTEST_SKIP() << "runs as the lab logout test's child only";
    const QString home = qEnvironmentVariable("HOME");
    program_test::ProgramInHome program(program_test::ProgramInHome::ExistingHome{home});
    testing::MessageRecorder messages;
    for (int i = 0; i < 3; ++i) messages.answer(msgbox::kResultNo);
    ASSERT_NE(program.start(), nullptr);
    {
        std::ofstream out(home.toStdString() + "/questions_named.part");
        for (const std::string& name : namedDiagrams(messages.shown)) out << name << "\n";
    }
    fs::rename(home.toStdString() + "/questions_named.part", home.toStdString() + "/questions_named");
    for (;;) QThread::msleep(100); // killed
}

// No locks at all: three runs, each killed at a logout after one edit. Each
// first window owns the temporary folder (no private folder, so no note that
// another may be running), each ended run's folder is judged ended, and the
// last edit comes back at a Yes.
TEST_F(LabLogoutUnderX, WithoutLocksTheFirstWindowOwnsTheFolderAndItsEditComesBack)
{
    QProcessEnvironment noLocks;
    noLocks.insert(QStringLiteral("RW_FLOCK_RULE"), QStringLiteral("none"));
    noLocks.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RW_FLOCK_RULES_LIBRARY));
    noLocks.insert(QStringLiteral("ASAN_OPTIONS"), qEnvironmentVariable("ASAN_OPTIONS") +
                                                       QStringLiteral(":detect_leaks=0:verify_asan_link_order=0"));
    const fs::path temp = dataRoot_ / "Temp";
    for (size_t run = 0; run < 3; ++run) {
        ASSERT_NO_FATAL_FAILURE(startWindow(0, noLocks)) << "run " << run;
        // The folders of the earlier runs' files this start declined (each
        // set aside, out of the way of this run's writes), none of its own.
        EXPECT_EQ(privateFoldersIn(temp).size(), run) << "run " << run << " did not own the temporary folder";
        ASSERT_NO_FATAL_FAILURE(cutEverything(0));
        EXPECT_TRUE(logOut(windows_[0])) << "the SIGKILL left the program running";
        EXPECT_FALSE(NewestRecoveryFileIn(temp).empty()) << "run " << run << " left no recovery file";
    }
    EXPECT_EQ(privateFoldersIn(temp).size(), 2u) << "ended runs' folders piled up";

    // The next start, without locks too, offers it: Yes brings the cut back.
    EditedPlan plan{home_, dataRoot_, 1, {}};
    addedEnvironment_ = noLocks;
    ASSERT_NO_FATAL_FAILURE(expectTheNextStartRecoversTheCut(plan));
}

} // namespace
} // namespace relaywright
