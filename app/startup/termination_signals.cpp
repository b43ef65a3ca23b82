#include "app/startup/termination_signals.h"

#include "app/files/program_logs.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/shut_down.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace relaywright {

namespace {

int terminationPipe[2] = {-1, -1};
bool terminationRequested = false;

void onTerminationSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// Ends the process as the signal's default action does; like a crash, it
// leaves the auto-save file for the next start's recovery offer (a private
// temporary folder stays only when it holds one).
[[noreturn]] void endAsTerminated(int signal)
{
    LeaveTempFolder();
    EndLogBatching();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

// Every request to end the program writes the recovery file first; the first
// one then closes the main window as the close box would, and a later one
// (or one while nothing is left that would end the program) ends it at once.
void onTerminationRequest(int signal, bool programRunning)
{
    const bool first = !std::exchange(terminationRequested, true);
    if (AnswerTerminationRequest(programRunning, first) == TerminationStep::CloseWindow)
        mainWindow()->close();
    else endAsTerminated(signal);
}

// The session's end: the recovery file is written whether or not the
// session manager lets the program ask; when it may ask, the window closes
// as by its close box, and a close the user refused cancels the end.
void onSessionEnd(QSessionManager& manager, bool programRunning)
{
    if (AnswerTerminationRequest(programRunning, true) != TerminationStep::CloseWindow ||
        !manager.allowsInteraction())
        return;
    mainWindow()->close();
    if (mainWindow() && mainWindow()->isVisible()) manager.cancel();
    manager.release();
}

} // namespace

void AnswerTerminationSignals(QApplication& app, std::function<bool()> running)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [running] {
        char byte = 0;
        if (::read(terminationPipe[0], &byte, 1) == 1) onTerminationRequest(byte, running());
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app,
        [running](QSessionManager& manager) { onSessionEnd(manager, running()); }, Qt::DirectConnection);
}

} // namespace relaywright
