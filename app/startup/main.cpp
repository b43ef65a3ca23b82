#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/shut_down.h"
#include "app/startup/startup.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int terminationPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window through the event loop, as the
// close box would, so the program ends cleanly.
void closeMainWindowOnTermination(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationPipe) != 0) return;
    auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminationPipe[0], &byte, 1);
        if (relaywright::frmmain* window = relaywright::mainWindow()) window->close();
        else QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Relaywright"));
    closeMainWindowOnTermination(app);

    const auto environment = relaywright::StartupEnvironment::ofProcess(argc, argv);
    if (relaywright::InitializeProgram(environment) != relaywright::StartupResult::Ready) return 1;
    const int result = QApplication::exec();
    relaywright::MainWindowUnload();
    relaywright::UnloadMainWindow();
    relaywright::ReleaseTempFolder();
    return result;
}
