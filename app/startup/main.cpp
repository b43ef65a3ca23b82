#include "app/files/program_logs.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/display_loss.h"
#include "app/startup/shut_down.h"
#include "app/startup/startup.h"
#include "shared/detached_work.h"
#include "shared/process_memory.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

int terminationPipe[2] = {-1, -1};
// Set once the start-up has handed the program over to the event loop.
bool startupReturned = false;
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
    relaywright::LeaveTempFolder();
    relaywright::EndLogBatching();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

bool programRunning()
{
    const relaywright::frmmain* window = relaywright::mainWindow();
    return startupReturned && window && window->isVisible();
}

// Every request to end the program writes the recovery file first; the first
// one then closes the main window as the close box would, and a later one
// (or one while nothing is left that would end the program) ends it at once.
void onTerminationRequest(int signal)
{
    const bool first = !std::exchange(terminationRequested, true);
    if (relaywright::AnswerTerminationRequest(programRunning(), first) == relaywright::TerminationStep::CloseWindow)
        relaywright::mainWindow()->close();
    else endAsTerminated(signal);
}

// The session's end: the recovery file is written whether or not the
// session manager lets the program ask; when it may ask, the window closes
// as by its close box, and a close the user refused cancels the end.
void onSessionEnd(QSessionManager& manager)
{
    if (relaywright::AnswerTerminationRequest(programRunning(), true) != relaywright::TerminationStep::CloseWindow ||
        !manager.allowsInteraction())
        return;
    relaywright::mainWindow()->close();
    if (relaywright::mainWindow() && relaywright::mainWindow()->isVisible()) manager.cancel();
    manager.release();
}

// SIGTERM and SIGINT reach the program through the event loop.
void closeMainWindowOnTermination(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        if (::read(terminationPipe[0], &byte, 1) == 1) onTerminationRequest(byte);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, onSessionEnd, Qt::DirectConnection);
}

int runProgram(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Relaywright"));
    closeMainWindowOnTermination(app);
    relaywright::WatchForDisplayLoss(programRunning);

    const auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    startupReturned = true;
    const int result = QApplication::exec();
    relaywright::MainWindowUnload();
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    rw::keepFreedMemory();
    // The clean-up of cut-off writes may still be at work on a stalled home.
    return rw::endOfMain(runProgram(argc, argv));
}
