#include "app/startup/shut_down.h"

#include "app/circuit/power_switch.h"
#include "app/circuit/test_probe.h"
#include "app/editing/paste_status.h"
#include "app/editing/undo_service.h"
#include "app/files/app_folders.h"
#include "app/files/paths.h"
#include "app/files/temp_files.h"
#include "app/files/temp_folder_lock.h"
#include "app/mainwindow/clip_grab.h"
#include "app/printing/vector_objects.h"
#include "app/project/diagram_loading.h"
#include "app/project/diagram_saving.h"
#include "app/project/project_commands.h"
#include "app/project/recovery_copy.h"
#include "app/project/recovery_files.h"
#include "app/settings/program_state.h"
#include "app/settings/settings.h"
#include "app/startup/program_settings.h"
#include "app/symbols/symbol_library_services.h"
#include "engine/rw16.h"
#include "platform/user/user.h"

#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace relaywright {

namespace {

namespace fs = std::filesystem;

// How soon a close put off by an auto-save asks again.
constexpr int kCloseRetryMilliseconds = 50;

bool hasTmpExtension(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.ends_with(".tmp");
}

// Another run's recovery copy is no temporary of this run's: it stays for
// the offer of a later start.
bool isThisRunsTemporary(const std::string& name)
{
    if (IsRecoveryCopyName(name)) return name == OwnRecoveryCopyName();
    return hasTmpExtension(name) || IsExportBitmapFileName(name);
}

bool& closeUnderWay()
{
    static bool underWay = false;
    return underWay;
}

// Runs MainWindowQueryUnload for every close event of the window it watches.
// A close the window system asks for while one is under way (the save
// question up, or its answer being acted on) is dropped: Qt would take it
// as that close done and destroy the window, ending the program unasked.
class ShutDownWatcher : public QObject {
public:
    explicit ShutDownWatcher(QWidget& window) : QObject(&window), window_(&window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close) return false;
        if (watched != window_) return dropWhileClosing(*event);
        if (QWindow* nativeWindow = window_->windowHandle()) nativeWindow->installEventFilter(this);
        const QPointer<QWidget> window = window_;
        const bool mayClose = MainWindowQueryUnload([window] {
            QTimer::singleShot(kCloseRetryMilliseconds, window, [window] {
                if (window) window->close();
            });
        });
        if (mayClose) return false;
        event->ignore();
        return true;
    }

private:
    static bool dropWhileClosing(QEvent& event)
    {
        if (!closeUnderWay()) return false;
        event.ignore();
        return true;
    }

    QPointer<QWidget> window_;
};

// At a request to end: the recovery file before anything that touches the
// disk or lets events run (nothing written when the recovery copy in the
// run's folder holds the diagram). A running circuit is switched off in the
// engine alone for it; its state is then given back, so the close that
// follows switches it off as the user's press would (logs, windows).
void writeRecoveryFileFirst()
{
    const int32_t power = GETGLBPOWERSWITCH();
    SwitchOffInEngineOnly();
    WriteRecoveryFile();
    SETGLBPOWERSWITCH(power);
}

// What the session changed of the settings and the library tabs, written
// only after a complete start-up (an earlier end would write them before
// they were read); a file that could not be read before is tried again.
void saveSessionSettings()
{
    if (!programState().StartupCompleted) return;
    SaveSettings(programSettings());
    SaveSymbolLibraryTabs();
    WriteHeldSettings();
}

} // namespace

bool MainWindowQueryUnload(const std::function<void()>& retryLater)
{
    if (autoSaveStatus().InProgress) {
        if (retryLater) retryLater();
        return false;
    }
    const QScopedValueRollback<bool> underWay(closeUnderWay(), true);
    EndClipGrabMode();
    PowerOffBeforeClosing();
    return PromptToSaveChanges() != -1;
}

bool MainWindowCloseUnderWay() { return closeUnderWay(); }

TerminationStep AnswerTerminationRequest(bool programRunning, bool firstRequest)
{
    if (!programRunning) return TerminationStep::EndAtOnce;
    writeRecoveryFileFirst();
    return firstRequest && !closeUnderWay() ? TerminationStep::CloseWindow : TerminationStep::EndAtOnce;
}

void AnswerDisplayLoss(bool programRunning)
{
    if (programRunning) {
        writeRecoveryFileFirst();
        saveSessionSettings();
    }
    LeaveTempFolder();
}

void InstallShutDown(QWidget& window) { window.installEventFilter(new ShutDownWatcher(window)); }

void MainWindowUnload()
{
    programState().MainWindowTracking = false;
    ResetPasteStatusCheck();
    if (const auto& hide = diagramLoadWindowSteps().hideFindPanel) hide();
    // Any loop still polling ESC (GETESCKEY) stops; no key event is sent.
    user::SetEscapeCancelRequest(true);
    {
        // Each settings file reaches the disk in one write, and before
        // anything else the end does there.
        const IniBatch oneWriteAFile;
        saveSessionSettings();
    }
    // No copy is written into the folder once its files are deleted.
    StopRecoveryCopies();
    DeleteTempFiles(appFolders().temporary);
    UnloadTestProbeWindow();
}

void DeleteTempFiles(const std::string& folder)
{
    if (folder.empty()) return;
    std::error_code ignored;
    for (const char* name : {kUndoSnapshotName, kRedoSnapshotName, kAutoSaveFileName})
        fs::remove(toFileSystemPath(JoinPath(folder, name)), ignored);
    for (fs::directory_iterator it(toFileSystemPath(folder), ignored), end; !ignored && it != end; it.increment(ignored)) {
        std::error_code notFile;
        if (it->is_regular_file(notFile) && isThisRunsTemporary(it->path().filename().string()))
            fs::remove(it->path(), notFile);
    }
    DeleteUnusedTempFiles(folder, "pdf");
    DeleteUnusedTempFiles(folder, "rwb");
}

} // namespace relaywright
