/*
 * Runs the shell routines against real scripts and files in temporary folders. Programs are
 * started as processes and leave a file as evidence that they ran, while documents and addresses
 * go through Qt's desktop services, where a recorder catches them. A recorder must therefore exist
 * before a call that may open something, or a real viewer could start. The remaining tests cover
 * how link targets are classified and that a timed wait keeps events running.
 */
#include "app/files/shell.h"

#include <cerrno>
#include <fstream>

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/files/paths.h"

using namespace relaywright;
namespace fs = std::filesystem;

namespace {

// Records what is handed to the desktop instead of starting a viewer: the
// browser's setSource slot receives the URL.
class DesktopRecorder {
public:
    // URL handlers are process-wide and set per scheme: only file and https are caught here, so a
    // test that opens another scheme needs it added in both loops.
    DesktopRecorder()
    {
        for (const char* scheme : {"file", "https"}) QDesktopServices::setUrlHandler(scheme, &browser, "setSource");
    }
    // The handlers go before the browser member is destroyed, so Qt is not left with a handler
    // pointing at a dead object.
    ~DesktopRecorder()
    {
        for (const char* scheme : {"file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    }
    // Holds only the latest URL, and is empty until one arrives.
    QUrl opened() const { return browser.source(); }

private:
    QTextBrowser browser;
};

std::string writeScript(const QTemporaryDir& dir, const std::string& body)
{
    const std::string path = dir.path().toStdString() + "/program.sh";
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is started.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

} // namespace

TEST(Shell, StartsAProgramWithAnArgumentListAndWaits)
{
    QTemporaryDir dir;
    const std::string out = dir.path().toStdString() + "/args.txt";
    // Each argument on its own line; the second would end the command in a shell.
    const std::string program = writeScript(dir, "sleep 0.2; for a in \"$@\"; do echo \"$a\"; done > '" + out + "'");
    // The script sleeps 0.2 s before writing, so the read below finds its output only if the call
    // waited. The blanks around the path must be trimmed for the program to be found.
    EXPECT_EQ(ShellExecuteOpen("  " + program + " ", "\"a b\" \";touch x\"", true), kShellProcessStarted);
    std::ifstream in(out);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, "a b\n;touch x\n");
}

TEST(Shell, DocumentsAndAddressesGoToTheDesktopWithoutWaiting)
{
    QTemporaryDir dir;
    const std::string document = dir.path().toStdString() + "/notes.txt";
    std::ofstream(document) << "x";
    DesktopRecorder desktop;
    // Asking to wait changes nothing for a document: there is no process to wait for.
    EXPECT_EQ(ShellExecuteOpen(document, "", true), kShellNoProcess);
    EXPECT_EQ(desktop.opened(), QUrl::fromLocalFile(QString::fromStdString(document)));
    EXPECT_EQ(ShellExecuteOpen("https://example.invalid/page", "", false), kShellNoProcess);
    EXPECT_EQ(desktop.opened(), QUrl("https://example.invalid/page"));
    EXPECT_EQ(ShellExecuteOpen(dir.path().toStdString() + "/missing.txt", "", false), ENOENT);
    EXPECT_EQ(ShellExecuteOpen("   ", "", false), ENOENT);
}

TEST(Shell, AHyperlinkStartsAProgramOnlyWhenAllowedAndNeverHandsItToTheDesktop)
{
    QTemporaryDir dir;
    const std::string marker = dir.path().toStdString() + "/ran";
    const std::string program = writeScript(dir, "touch '" + marker + "'");
    DesktopRecorder desktop;
    std::vector<std::string> asked;
    // The question gets the file name without its folder, and a refusal returns 0, not the -1 of
    // an empty target.
    EXPECT_EQ(OpenHyperlinkTarget(" " + program, [&](const std::string& name) {
                  asked.push_back(name);
                  return false;
              }),
              0);
    EXPECT_EQ(asked, std::vector<std::string>{"program.sh"});
    EXPECT_TRUE(desktop.opened().isEmpty());
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(OpenHyperlinkTarget(program, {}), 0) << "no question: not started";
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(OpenHyperlinkTarget("", {}), -1);
    const std::string document = dir.path().toStdString() + "/notes.txt";
    std::ofstream(document) << "x";
    // A document needs no permission, so it opens even with an empty callback.
    EXPECT_EQ(OpenHyperlinkTarget(document, {}), 0);
    EXPECT_EQ(desktop.opened(), QUrl::fromLocalFile(QString::fromStdString(document)));
}

TEST(Shell, HyperlinkTargetsAreAddressesFilesProgramsOrNothing)
{
    QTemporaryDir dir;
    const std::string notes = dir.path().toStdString() + "/notes.txt";
    std::ofstream(notes) << "x";
    // A bare program name counts as a program, while text with shell syntax around a command
    // matches nothing.
    const std::pair<std::string, LinkTargetKind> cases[] = {
        {"https://example.com/a b", LinkTargetKind::Unknown}, // not a valid address
        {"https://example.com/page", LinkTargetKind::Address},
        {"HTTP://example.com", LinkTargetKind::Address},
        {"mailto:someone@example.com", LinkTargetKind::Address},
        {"www.example.com", LinkTargetKind::Address},
        {"javascript:alert(1)", LinkTargetKind::Unknown},
        {"ftp:", LinkTargetKind::Unknown},
        {notes, LinkTargetKind::File},
        {"file://" + notes, LinkTargetKind::File},
        {"/bin/sh", LinkTargetKind::Program},
        {"sh", LinkTargetKind::Program},
        {"x; touch pwned", LinkTargetKind::Unknown},
        {"$(touch pwned)", LinkTargetKind::Unknown},
        {dir.path().toStdString() + "/missing.txt", LinkTargetKind::Unknown},
    };
    for (const auto& [target, kind] : cases) EXPECT_EQ(classifyHyperlinkTarget(target).kind, kind) << target;
    EXPECT_EQ(classifyHyperlinkTarget("www.example.com").opened, "http://www.example.com");
}

TEST(Shell, WaitSecondsLetsEventsRun)
{
    bool ran = false;
    // A zero timer fires only once events are processed, so the flag turns true only if the wait
    // runs them.
    QTimer::singleShot(0, [&ran] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    WaitSeconds(0.05f);
    EXPECT_TRUE(ran);
    // 0.05 s is 50 ms, so running events must not end the wait early.
    EXPECT_GE(clock.elapsed(), 50);
    WaitSeconds(-1.0f); // returns at once
}
