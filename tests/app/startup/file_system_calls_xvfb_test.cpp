// The real program on a private X server, its file-system calls counted with
// strace: a warm start, its background listing included wherever it lands,
// makes few calls of its own under the home folder (the libraries' lookups
// there counted apart, beside a bare Qt program's), opening no file there
// more than three times, and writes no settings file; a Save As writes the main one at most once; the close of
// File > Exit makes few calls and, like SIGTERM, writes each settings file
// once (another window has changed them meanwhile) with few flushes, also
// after a long session; a Ctrl+S after one edit makes few calls, the
// load having read the file once, and nothing reads it back. Then file names in the code page's own bytes given as the
// one command-line argument open and save over themselves. Skipped where no
// Xvfb, no X11 headers or no strace exist.

#include "app/project/diagram_saving.h"
#include "app/project/start_new_diagram.h"
#include "bench/large_diagram.h"
#include "engine/rw16.h"
#include "platform/profile/profile.h"
#include "tests/app/first_start_answers.h"
#include "tests/app/message_recorder.h"
#include "tests/app/program_test_support.h"
#include "tests/app/startup/program_under_x.h"
#include "tests/app/x_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace relaywright {
namespace {

namespace fs = std::filesystem;
using testing::XSession;

// Longer than the other programs' waits: every call is traced.
constexpr int kTracedWaitMs = 90000;

// One call of a strace log ("-f -ttt -y": pid, seconds since the epoch, call).
struct Call {
    int pid = 0;
    double time = 0;
    std::string text;
};

std::vector<Call> readCalls(const fs::path& log)
{
    std::vector<Call> calls;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Call call;
        if (!(fields >> call.pid >> call.time)) continue;
        std::getline(fields, call.text);
        // A call split by another thread's is counted at its start.
        if (call.text.find("resumed>") != std::string::npos) continue;
        calls.push_back(std::move(call));
    }
    return calls;
}

bool startsWithAny(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text.rfind(std::string(" ") + name + "(", 0) == 0) return true;
    return false;
}

// The calls that move a file's bytes: their text holds the bytes, in which
// a path is no more than data.
bool movesBytes(const std::string& text)
{
    return startsWithAny(text, {"read", "write", "pread64", "pwrite64", "readv", "writev"});
}

// Whether the call names a path under `folder`, or works on a file or folder
// opened there ("-y" shows a descriptor as "3</its/path>").
bool callUnder(const std::string& text, const std::string& folder)
{
    if (!movesBytes(text) && text.find('"' + folder) != std::string::npos) return true;
    const size_t descriptor = text.find('<' + folder);
    if (descriptor == std::string::npos) return false;
    return !movesBytes(text) || descriptor < text.find(','); // a moving call's descriptor comes first
}

// The path an open names: its first quoted text, joined to the folder of the
// descriptor it is relative to; "" for another call.
std::string openedPath(const std::string& text)
{
    if (!startsWithAny(text, {"openat", "open", "creat"})) return {};
    const size_t quote = text.find('"');
    if (quote == std::string::npos) return {};
    const std::string path = text.substr(quote + 1, text.find('"', quote + 1) - quote - 1);
    if (path.empty() || path.front() == '/') return path;
    const size_t folder = text.find('<');
    if (folder == std::string::npos || folder > quote) return path;
    return text.substr(folder + 1, text.find('>', folder) - folder - 1) + "/" + path;
}

bool opensForReadingOnly(const std::string& text)
{
    return text.find("O_RDONLY") != std::string::npos && text.find("O_CREAT") == std::string::npos;
}

// The places in the home folder where the libraries under Qt look as any Qt
// program starts: fontconfig's configuration and caches, Xlib's resources,
// authority and compose table, the cursor and icon themes, Qt's and the
// desktop's configuration. Every other call under the home is the program's.
bool inLibrariesPlace(const std::string& text, const std::string& home)
{
    for (const char* place : {".config/", ".cache/", ".local/share/", ".fonts", ".fontconfig", ".Xdefaults",
                              ".Xauthority", ".XCompose", ".Xresources", ".icons/"})
        if (text.find('"' + home + place) != std::string::npos || text.find('<' + home + place) != std::string::npos)
            return true;
    return false;
}

// The program's work that comes with time, not with what it does: the
// start-up log's batches (a write a quarter second) and the run's lock file
// refreshed by a thread of its own.
bool comesWithTime(const Call& call, pid_t program)
{
    const std::string& t = call.text;
    if (startsWithAny(t, {"write", "pwrite64", "writev"}) && t.find("/Relaywright Startup Log.txt>") != std::string::npos)
        return true;
    return call.pid != program && t.find("/relaywright.lock") != std::string::npos;
}

// What a stretch of a run did to the settings files and the disk.
struct CallCounts {
    int mainReplaced = 0;    // renames onto Relaywright.ini
    int generalReplaced = 0; // renames onto General.ini
    int flushes = 0;
    int mainFlushes = 0;    // flushes of Relaywright.ini's replacement
    int generalFlushes = 0; // and of General.ini's
    int underDataRoot = 0; // calls naming a path under the data root (opens, status, renames, ...)
    int onDataRootFiles = 0; // calls on files opened there (reads, writes, seeks, closes)
    int underHome = 0; // calls naming a path under the home folder or on a file opened there
    int librariesUnderHome = 0; // of those, the libraries' lookups (inLibrariesPlace)
    int withTime = 0;           // of those, the program's work that comes with time (comesWithTime)
    // The program's own calls there: its data root, its files, the home's folders it makes.
    int ownUnderHome() const { return underHome - librariesUnderHome - withTime; }
    std::map<std::string, int> opens; // how often each file under the home folder was opened
    int mostOpens() const
    {
        int most = 0;
        for (const auto& [path, count] : opens) most = std::max(most, count);
        return most;
    }
    std::string mostOpened() const
    {
        std::string name;
        for (const auto& [path, count] : opens)
            if (count == mostOpens()) name = path;
        return name;
    }
};

// The calls between `from` and `to`; those under `home` are split by who
// makes them (the libraries' places looked for under `userHome`, by default
// `home`; the program's main thread `program`).
CallCounts countCalls(const std::vector<Call>& calls, double from, double to, const std::string& dataRoot,
                      const std::string& home = "/nowhere/", pid_t program = 0, std::string userHome = {})
{
    if (userHome.empty()) userHome = home;
    CallCounts counts;
    for (const Call& call : calls) {
        if (call.time < from || call.time >= to) continue;
        const std::string& t = call.text;
        if (t.find('"' + dataRoot) != std::string::npos) ++counts.underDataRoot;
        else if (t.find(dataRoot) != std::string::npos) ++counts.onDataRootFiles;
        if (callUnder(t, home)) {
            ++counts.underHome;
            if (inLibrariesPlace(t, userHome)) ++counts.librariesUnderHome;
            else if (comesWithTime(call, program)) ++counts.withTime;
        }
        // A file opened (a descriptor answered), not one looked for in vain.
        if (const std::string opened = openedPath(t); opened.rfind(home, 0) == 0 && t.rfind(") = -1") == std::string::npos)
            ++counts.opens[opened];
        if (startsWithAny(t, {"fsync", "fdatasync", "syncfs", "sync_file_range"})) {
            ++counts.flushes;
            counts.mainFlushes += t.find("/Relaywright.ini") != std::string::npos;
            counts.generalFlushes += t.find("/General.ini") != std::string::npos;
        }
        if (!startsWithAny(t, {"rename", "renameat", "renameat2"})) continue;
        // The target is the last path of the call.
        const size_t target = t.rfind(", \"");
        if (target == std::string::npos) continue;
        if (t.find("/Relaywright.ini\"", target) != std::string::npos) ++counts.mainReplaced;
        if (t.find("/General.ini\"", target) != std::string::npos) ++counts.generalReplaced;
    }
    return counts;
}

double secondsNow() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// The first call that names `text`, nothing when none does.
std::optional<Call> firstCallNaming(const std::vector<Call>& calls, const std::string& text)
{
    for (const Call& call : calls)
        if (call.text.find(text) != std::string::npos) return call;
    return std::nullopt;
}

// The time of the first call that names `text`.
double timeOfFirstCall(const std::vector<Call>& calls, const std::string& text)
{
    const std::optional<Call> call = firstCallNaming(calls, text);
    return call ? call->time : 0;
}

// The calls strace follows: the file system's, and the end of each thread.
const QString kTracedCalls = QStringLiteral("trace=%file,read,write,pread64,pwrite64,close,fstat,lseek,getdents64,"
                                            "ftruncate,fsync,fdatasync,syncfs,sync_file_range,flock,fcntl,fchmod,exit");

QStringList straceCommand(const fs::path& trace)
{
    return {QStringLiteral("strace"), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
            QStringLiteral("-ttt"), QStringLiteral("-s"), QStringLiteral("120"), QStringLiteral("-e"),
            kTracedCalls, QStringLiteral("-o"), QString::fromStdString(trace.string())};
}

// An argument that sh's printf turns into exactly these bytes.
QString printfBytes(const std::string& bytes)
{
    QString format;
    for (const unsigned char c : bytes) {
        if (c >= 0x80 || c == '%' || c == '\\' || c == '\'')
            format += QString::asprintf("\\%03o", c);
        else
            format += QLatin1Char(static_cast<char>(c));
    }
    return format;
}

class ProgramCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string reason = XSession::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) GTEST_SKIP() << "no strace";
        t_ = program_test::prepareProgramTest("program_calls_");
        home_ = t_.folder / "home";
        dataRoot_ = home_ / "Documents/ZPK Software/Relaywright";
        ASSERT_TRUE(x_.start(QString::fromStdString(t_.folder.string()))) << x_.error();
    }
    void TearDown() override
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(10000);
        }
    }

    // Starts the program (under strace writing `trace` when given), its one
    // argument made of `argumentBytes` by sh's printf when given, in `locale`.
    void startProgram(const fs::path& trace = {}, const std::string& argumentBytes = {},
                      const QString& locale = QStringLiteral("C.UTF-8"))
    {
        relaywright::testing::answerFirstStartQuestions(QString::fromStdString(home_.string()));
        program_.setProcessEnvironment(environmentIn(locale));
        program_.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString relaywright = QCoreApplication::applicationDirPath() + QStringLiteral("/relaywright");
        QStringList command;
        if (!trace.empty()) command << straceCommand(trace);
        // sh records its process number (the program's once it execs) and
        // turns the argument's escapes into its bytes.
        const QString script = QStringLiteral("echo $$ > '%1'; exec \"$0\" ${1:+\"$(printf \"$1\")\"}")
                                   .arg(QString::fromStdString((t_.folder / "pid").string()));
        command << QStringLiteral("/bin/sh") << QStringLiteral("-c") << script << relaywright;
        if (!argumentBytes.empty()) command << printfBytes(argumentBytes);
        program_.start(command.takeFirst(), command);
        ASSERT_TRUE(program_.waitForStarted(10000));
    }

    // The environment of a program in the test's home on its X server, in `locale`.
    QProcessEnvironment environmentIn(const QString& locale = QStringLiteral("C.UTF-8")) const
    {
        QProcessEnvironment environment = environmentInHome(x_, QString::fromStdString(home_.string()));
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_CTYPE"));
        environment.insert(QStringLiteral("LANG"), locale);
        return environment;
    }

    // The calls of the start's look through the program's folders for what
    // cut-off writes left: a thread begun once the event loop runs, so
    // before or after the window, that ends after its last folder, the
    // export folder. Nothing until the trace holds that thread's end.
    std::optional<std::vector<Call>> startListing(const std::vector<Call>& calls) const
    {
        const std::optional<Call> last = firstCallNaming(calls, '"' + (dataRoot_ / "Export").string() + '"');
        if (!last) return std::nullopt;
        const auto end = std::find_if(calls.begin(), calls.end(), [&](const Call& call) {
            return call.pid == last->pid && call.time >= last->time && startsWithAny(call.text, {"exit"});
        });
        if (end == calls.end()) return std::nullopt;
        std::vector<Call> listing;
        std::copy_if(calls.begin(), end, std::back_inserter(listing), [&](const Call& call) { return call.pid == last->pid; });
        return listing;
    }

    // The calls under the home folder of a bare Qt program's start (a window
    // with a menu bar and a text, painted once) in the same home, on the
    // same X server and traced alike: what the libraries under Qt look for
    // there as any Qt program starts. -1 when it did not run to its end.
    int bareQtCallsUnderHome()
    {
        const fs::path trace = t_.folder / "bare.strace";
        QProcess bare;
        bare.setProcessEnvironment(environmentIn());
        bare.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList command = straceCommand(trace);
        command << QCoreApplication::applicationDirPath() + QStringLiteral("/bare_qt_window");
        bare.start(command.takeFirst(), command);
        if (!bare.waitForStarted(10000) || !waitForEnd(bare, kTracedWaitMs) || bare.exitStatus() != QProcess::NormalExit)
            return -1;
        return countCalls(readCalls(trace), 0, 1e12, "/nowhere/", home_.string() + "/").underHome;
    }

    bool waitFor(const std::function<bool()>& done, int milliseconds = kTracedWaitMs)
    {
        return relaywright::waitFor(program_, done, milliseconds);
    }
    std::optional<XSession::Window> mainWindow() const { return x_.findWindow(XSession::Kind::Normal, kMainTitle, false); }
    std::optional<XSession::Window> dialog(const std::string& title, bool exact) const
    {
        return x_.findWindow(XSession::Kind::Dialog, title, exact);
    }
    bool startUpDone() const
    {
        QFile log(QString::fromStdString((dataRoot_ / "Program Files/Relaywright Startup Log.txt").string()));
        return mainWindow() && log.open(QIODevice::ReadOnly) && log.readAll().contains("Intialize completed");
    }
    // The program's own process (sh's, which exec'd it).
    pid_t programPid() const
    {
        std::ifstream in(t_.folder / "pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
    // Types `key` into the program's window until `done`; a key sent as a
    // window has just appeared may reach it before its focus does.
    bool typeUntil(const char* key, bool alt, bool control, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::optional<XSession::Window> window = mainWindow();
            if (!window) return false;
            x_.typeKey(*window, key, alt, control);
            if (waitFor(done, 5000)) return true;
        }
        return false;
    }
    // Both settings files changed behind the running program, as another
    // window's end changes them: its own end has its values to write back.
    void holdOtherValuesThanTheRun() const
    {
        const fs::path programFiles = dataRoot_ / "Program Files";
        ASSERT_TRUE(profile::writeString(programFiles / "Relaywright.ini", "Log", "Max Lines", "4321"));
        ASSERT_TRUE(profile::writeString(programFiles / "General.ini", "Auto Save", "Delay", "42"));
    }
    // A first start fills the data root and ends; the next one is warm.
    void warmUp()
    {
        startProgram();
        ASSERT_TRUE(waitFor([this] { return startUpDone(); })) << "the first start did not complete";
        program_.terminate();
        ASSERT_TRUE(waitForEnd(program_, kTracedWaitMs));
    }

    program_test::TestFolders t_;
    fs::path home_;
    fs::path dataRoot_;
    XSession x_;
    QProcess program_;
};

// A diagram saved by this process at `path`, with `rungs` x `columns` of
// circuits when given (the engine's tables emptied after, as the program
// under test loads its own).
void saveDiagramAt(const program_test::TestFolders& t, const fs::path& path, int32_t rungs = 0, int32_t columns = 0)
{
    program_test::useFolders(t);
    testing::MessageRecorder messages;
    ASSERT_EQ(StartNewDiagram(0, 0), 0);
    if (rungs > 0) bench::buildLargeDiagram(rungs, columns);
    ASSERT_EQ(SaveDiagramToPath(t.folder.string() + "/", "seed.lad"), 0);
    emptyEngineTables();
    fs::create_directories(path.parent_path());
    fs::rename(t.folder / "seed.lad", path);
}

TEST_F(ProgramCalls, AWarmStartASaveAsAndTheCloseWriteEachSettingsFileOnce)
{
    const fs::path plan = t_.folder / "plans" / "plan.lad";
    saveDiagramAt(t_, plan);
    warmUp();
    const fs::path trace = t_.folder / "warm.strace";
    startProgram(trace, plan.string());
    ASSERT_TRUE(waitFor([this] { return startUpDone(); }));
    ASSERT_TRUE(waitFor([&] { return startListing(readCalls(trace)).has_value(); })) << "the start's listing did not end";

    // File > Save Project As: the browser in the project's folder with its
    // name; Return, and Yes to replacing it.
    const auto browser = [this] { return dialog(" Save Project", true); };
    ASSERT_TRUE(typeUntil("f", true, false, [this] { return x_.findWindow(XSession::Kind::Menu, "", false).has_value(); }))
        << "Alt+F opened no menu";
    ASSERT_TRUE(typeUntil("a", false, false, [&] { return browser().has_value(); })) << "no Save As browser";
    const double saveAsStarted = secondsNow();
    const auto modified = fs::last_write_time(plan);
    const fs::path mainSettings = dataRoot_ / "Program Files/Relaywright.ini";
    const auto settingsModified = fs::last_write_time(mainSettings);
    x_.typeKey(*browser(), "Return", false);
    const bool saved = waitFor([&] {
        if (const auto question = dialog("The Relaywright", false)) x_.typeKey(*question, "y", true);
        return fs::last_write_time(plan) != modified && !browser();
    });
    if (!saved) x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "program_calls_save_as.png"));
    ASSERT_TRUE(saved) << "the Save As did not save";
    // The Save As's last write: the browser's placement in the main settings.
    ASSERT_TRUE(waitFor([&] { return fs::last_write_time(mainSettings) != settingsModified; }))
        << "the browser kept no placement";

    // The close File > Exit makes (CloseMainWindow closes the main window as
    // its close box does; the X menu cannot be reached by sent keys).
    const double exitStarted = secondsNow();
    holdOtherValuesThanTheRun();
    x_.requestClose(*mainWindow());
    ASSERT_TRUE(waitForEnd(program_, kTracedWaitMs)) << "the close did not end the program";
    EXPECT_EQ(program_.exitCode(), 0);

    const std::vector<Call> calls = readCalls(trace);
    const std::string root = dataRoot_.string();
    // The start reads the symbol library's tabs just after it has shown the
    // window (its log lines reach the disk in batches, a moment later).
    const double windowShown = timeOfFirstCall(calls, "/Symbol Library Tabs.dat");
    ASSERT_GT(windowShown, 0) << "the start read no library tabs";
    const std::string home = home_.string() + "/";
    // The browser shows once the start has returned to the event loop,
    // after everything the start writes.
    const CallCounts start = countCalls(calls, 0, saveAsStarted, root);
    const CallCounts toWindow = countCalls(calls, 0, windowShown, root, home, programPid());
    // The start's own calls: those before the window, and the start's
    // listing's wherever they land.
    const std::vector<Call> listing = startListing(calls).value_or(std::vector<Call>{});
    std::vector<Call> others;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(others),
                 [&](const Call& call) { return listing.empty() || call.pid != listing.front().pid; });
    const int startOwn = countCalls(others, 0, windowShown, root, home, programPid()).ownUnderHome() +
                         countCalls(listing, 0, 1e12, root, home, programPid()).ownUnderHome();
    const CallCounts saveAs = countCalls(calls, saveAsStarted, exitStarted, root);
    const CallCounts end = countCalls(calls, exitStarted, 1e12, root, home, programPid());
    const int bareQt = bareQtCallsUnderHome();
    std::printf("the start: %d calls of the program's own under the home, its listing included (before the window "
                "%d); the libraries' lookups there before the window %d, a bare Qt program's start %d; %d that "
                "came with time before the window (the log's batches, the lock's refresh); before the window %d calls under the home "
                "in all (under the data root %d, and %d on files opened there); most opens of one file %d (%s); "
                "Relaywright.ini replaced: start %d, Save As %d, exit %d; General.ini at exit %d; flushes at exit "
                "%d; the program's own calls under the home at exit %d\n",
                startOwn, toWindow.ownUnderHome(), toWindow.librariesUnderHome, bareQt, toWindow.withTime,
                toWindow.underHome, toWindow.underDataRoot, toWindow.onDataRootFiles,
                toWindow.mostOpens(), toWindow.mostOpened().c_str(), start.mainReplaced, saveAs.mainReplaced,
                end.mainReplaced, end.generalReplaced, end.flushes, end.ownUnderHome());
    // A network home pays a round trip a call: a start pays for each file it
    // needs once, and an end for the files it writes; each folder a file is
    // read from is asked once a run whether it takes the user's new files
    // (the one rule of which files are saved in place). The start's own calls,
    // with the libraries' 40 or so of a plain desktop, stay within 150; the
    // libraries' grow with the fonts and themes installed, as any Qt
    // program's do. A read judges the file it opened, links resolved, as
    // its writer does, which costs a few of the start's reads a call more.
    ASSERT_FALSE(listing.empty()) << "the trace holds no listing of the start";
    EXPECT_LE(startOwn, 124);
    ASSERT_GT(bareQt, 0) << "the bare Qt program did not run";
    EXPECT_LE(toWindow.librariesUnderHome, 2 * bareQt) << "the libraries look in the home more than for any Qt program";
    EXPECT_LE(toWindow.mostOpens(), 3) << toWindow.mostOpened();
    EXPECT_LE(end.ownUnderHome(), 80);
    EXPECT_EQ(start.mainReplaced, 0) << "a warm start wrote what the file holds";
    EXPECT_GE(saveAs.mainReplaced, 1) << "the browser kept no placement";
    EXPECT_LE(saveAs.mainReplaced, 1);
    EXPECT_EQ(end.mainReplaced, 1) << "the exit saved no settings, or saved them twice";
    EXPECT_EQ(end.generalReplaced, 1);
    EXPECT_LE(end.flushes, 10);
}

// A long session on a diagram (a block copied and pasted, a delete answered
// at its question), then File > Exit and No to saving it: the end flushes
// each settings file once. The warm start before it flushes nothing.
TEST_F(ProgramCalls, ALongSessionEndsWithOneFlushForEachSettingsFileAndAWarmStartWithNone)
{
    const fs::path plan = t_.folder / "plans" / "long.LAD";
    saveDiagramAt(t_, plan, 10, 8);
    warmUp();
    const fs::path trace = t_.folder / "long.strace";
    startProgram(trace, plan.string());
    ASSERT_TRUE(waitFor([this] { return startUpDone(); }));

    const fs::path copy = dataRoot_ / "Program Files/CopyData.dat";
    const fs::path undo = dataRoot_ / "Temp" / kUndoSnapshotName;
    const auto undoChanged = [&](fs::file_time_type before) {
        return fs::exists(undo) && fs::last_write_time(undo) != before && !dialog("", false);
    };
    // Every box on the way (the delete's question, a notice) is answered by
    // its default button.
    const auto answering = [&](const std::function<bool()>& done) {
        return [&, done] {
            if (const auto box = dialog("", false)) x_.typeKey(*box, "Return", false);
            return done();
        };
    };
    ASSERT_TRUE(typeUntil("a", false, true, [] { return true; }));
    ASSERT_TRUE(typeUntil("c", false, true, [&] { return fs::exists(copy) && !dialog("", false); })) << "no copy";
    // The copy is made once the start has returned to the event loop, after
    // everything the start writes.
    const double copied = secondsNow();
    const auto beforeDelete = fs::exists(undo) ? fs::last_write_time(undo) : fs::file_time_type{};
    ASSERT_TRUE(typeUntil("Delete", false, false, answering([&] { return undoChanged(beforeDelete); })))
        << "the delete did not happen";
    const auto beforePaste = fs::last_write_time(undo);
    ASSERT_TRUE(typeUntil("v", false, true, answering([&] { return undoChanged(beforePaste); })))
        << "the paste did not happen";
    ASSERT_TRUE(typeUntil("Escape", false, false, answering([&] { return !dialog("", false); })));

    const double exitStarted = secondsNow();
    holdOtherValuesThanTheRun();
    // The close, asked again while the program drops it (it still acts on
    // an earlier step); No to the save question, the default to any notice.
    int polls = 0, answers = 0;
    const bool ended = waitFor([&] {
        if (const auto box = dialog("", false)) {
            const bool no = answers++ % 2 == 0; // Alt+N, then Return for a box that stays
            x_.typeKey(*box, no ? "n" : "Return", no);
        } else if (const auto window = mainWindow(); window && polls++ % 40 == 0) {
            x_.requestClose(*window);
        }
        return program_.state() == QProcess::NotRunning;
    });
    if (!ended) x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "program_calls_long_exit.png"));
    ASSERT_TRUE(ended) << "the close did not end the program";

    const std::vector<Call> calls = readCalls(trace);
    const CallCounts start = countCalls(calls, 0, copied, dataRoot_.string());
    const CallCounts end = countCalls(calls, exitStarted, 1e12, dataRoot_.string());
    std::printf("warm start: settings files flushed %d times; the end of a long session: Relaywright.ini flushed "
                "%d, General.ini %d, %d flushes in all\n",
                start.mainFlushes + start.generalFlushes, end.mainFlushes, end.generalFlushes, end.flushes);
    EXPECT_EQ(start.mainFlushes + start.generalFlushes, 0);
    EXPECT_EQ(start.mainReplaced + start.generalReplaced, 0);
    EXPECT_EQ(end.mainFlushes, 1);
    EXPECT_EQ(end.generalFlushes, 1);
}

// One edit and Ctrl+S: the save pays for the file it writes. The load reads
// the file once, and nothing reads it back after the save.
TEST_F(ProgramCalls, ASaveAfterOneEditWritesTheFileAndReadsItNoMore)
{
    const fs::path plan = t_.folder / "plans" / "small.LAD";
    saveDiagramAt(t_, plan, 10, 8);
    warmUp();
    std::ofstream(dataRoot_ / "Program Files/General.ini", std::ios::app) << "[Auto Save]\r\nEnabled=0\r\n";
    const fs::path trace = t_.folder / "save.strace";
    startProgram(trace, plan.string());
    ASSERT_TRUE(waitFor([this] { return startUpDone(); }));

    // The edit: everything cut (the cut's progress window closes once the
    // cells are gone; its last write is its undo record, after the copy).
    ASSERT_TRUE(typeUntil("a", false, true, [] { return true; }));
    const QFileInfo undoRecord(QString::fromStdString((dataRoot_ / "Temp/Undo_Dat.Tmp").string()));
    ASSERT_TRUE(typeUntil("x", false, true, [&] {
        return fs::exists(dataRoot_ / "Program Files/CopyData.dat") && QFileInfo(undoRecord).size() > 0 &&
               !dialog("The Relaywright", false);
    })) << "the cut did not happen";
    const auto modified = fs::last_write_time(plan);
    const double saveStarted = secondsNow();
    ASSERT_TRUE(typeUntil("s", false, true, [&] { return fs::last_write_time(plan) != modified; }))
        << "Ctrl+S did not write the file";
    const double saved = secondsNow();
    x_.requestClose(*mainWindow());
    ASSERT_TRUE(waitForEnd(program_, kTracedWaitMs)) << "the close did not end the program";

    const std::vector<Call> calls = readCalls(trace);
    const std::string file = plan.string();
    const CallCounts save =
        countCalls(calls, saveStarted, saved, dataRoot_.string(), t_.folder.string() + "/", programPid(), home_.string() + "/");
    int loadReads = 0, readsAfterSave = 0;
    double replaced = 1e12;
    for (const Call& call : calls) {
        const std::string& t = call.text;
        if (startsWithAny(t, {"rename", "renameat", "renameat2"}) && t.rfind('"' + file + '"') != std::string::npos &&
            call.time >= saveStarted)
            replaced = std::min(replaced, call.time);
        const bool opensFile = openedPath(t) == file && opensForReadingOnly(t);
        if (opensFile && call.time < saveStarted) ++loadReads;
        if ((opensFile || (startsWithAny(t, {"read", "pread64", "readv"}) && t.find('<' + file + '>') != std::string::npos)) &&
            call.time > replaced)
            ++readsAfterSave;
    }
    std::printf("Ctrl+S: %d calls of the program's own under the home and the project's folder (%d of the libraries, "
                "%d that came with time); the file opened for reading %d times by the load, %d reads after the save\n",
                save.ownUnderHome(), save.librariesUnderHome, save.withTime, loadReads, readsAfterSave);
    ASSERT_LT(replaced, 1e12) << "the trace holds no save of the file";
    EXPECT_LE(save.ownUnderHome(), 30);
    EXPECT_EQ(loadReads, 1);
    EXPECT_EQ(readsAfterSave, 0);
}

TEST_F(ProgramCalls, TerminationWritesEachSettingsFileOnce)
{
    warmUp();
    const fs::path trace = t_.folder / "terminate.strace";
    startProgram(trace);
    ASSERT_TRUE(waitFor([this] { return startUpDone(); }));
    const double ending = secondsNow();
    holdOtherValuesThanTheRun();
    ASSERT_EQ(::kill(programPid(), SIGTERM), 0);
    ASSERT_TRUE(waitForEnd(program_, kTracedWaitMs)) << "SIGTERM did not end the program";
    EXPECT_EQ(program_.exitCode(), 0);

    const CallCounts end = countCalls(readCalls(trace), ending, 1e12, dataRoot_.string());
    std::printf("at SIGTERM: Relaywright.ini replaced %d, General.ini %d, flushes %d\n", end.mainReplaced,
                end.generalReplaced, end.flushes);
    EXPECT_EQ(end.mainReplaced, 1) << "the end saved no settings, or saved them twice";
    EXPECT_EQ(end.generalReplaced, 1);
    EXPECT_EQ(end.mainFlushes, 1);
    EXPECT_EQ(end.generalFlushes, 1);
    EXPECT_LE(end.flushes, 10);
}

// A name in the code page's own bytes (as an old archive or share leaves
// it), the one argument of the command line: the program opens it and a save
// writes it again under the same bytes, with no file of another name made.
TEST_F(ProgramCalls, ANameInCodePageBytesOpensFromTheCommandLineAndSavesOverItself)
{
    struct Case {
        const char* locale;
        std::string name; // its bytes on disk
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "\xCF\xF3\xF1\xEA.LAD"},   // "Пуск.LAD" in code page 1251
        {"C.UTF-8", "sch\xE9ma alt.LAD"},          // "schéma alt.LAD" in Windows-1252
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const fs::path folder = t_.folder / "plans";
        fs::remove_all(folder);
        const fs::path file = folder / c.name;
        saveDiagramAt(t_, file);
        const auto modified = fs::last_write_time(file);
        startProgram({}, file.string(), QString::fromLatin1(c.locale));
        ASSERT_TRUE(waitFor([this] { return startUpDone() || dialog("The Relaywright", true).has_value(); }));
        if (!startUpDone()) x_.grabScreen().save(QString::fromStdString(::testing::TempDir() + "program_calls_code_page.png"));
        ASSERT_TRUE(startUpDone()) << "a message came instead of the diagram";
        ASSERT_TRUE(typeUntil("s", false, true, [&] { return fs::last_write_time(file) != modified; }))
            << "the save did not write the file";
        EXPECT_FALSE(dialog(" Save", false)) << "the save asked for a name: the file was not opened";
        program_.terminate();
        ASSERT_TRUE(waitForEnd(program_, kTracedWaitMs));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{c.name});
    }
}

} // namespace
} // namespace relaywright
