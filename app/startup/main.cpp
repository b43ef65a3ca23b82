#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/main_window.h"
#include "app/startup/display_loss.h"
#include "app/startup/shut_down.h"
#include "app/startup/startup.h"
#include "app/startup/termination_signals.h"
#include "shared/detached_work.h"
#include "shared/process_memory.h"

#include <QApplication>

namespace {

// Set once the start-up has handed the program over to the event loop.
bool startupReturned = false;

bool programRunning()
{
    const relaywright::frmmain* window = relaywright::mainWindow();
    return startupReturned && window && window->isVisible();
}

int runProgram(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Relaywright"));
    relaywright::AnswerTerminationSignals(app, programRunning);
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
