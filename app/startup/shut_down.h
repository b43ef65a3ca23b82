#pragma once
// The end of the program, in two phases. Every close of the main window (its
// close box, File Exit, the window manager, SIGTERM) first asks
// MainWindowQueryUnload, which may refuse; once the event loop has ended,
// MainWindowUnload writes the settings (only after a complete start-up) and
// deletes the temporary files.

#include <functional>
#include <string>

class QWidget;

namespace relaywright {

// Whether the main window may close: a close during an auto-save is put off
// (`retryLater` asks again once it has ended, without waiting here); the
// clip-grab mode ends; a running circuit is switched off; then a changed
// diagram may be saved. False when the user cancelled or the save failed:
// the program goes on with the power off.
bool MainWindowQueryUnload(const std::function<void()>& retryLater);
// True while MainWindowQueryUnload runs (its save question may be showing).
bool MainWindowCloseUnderWay();
// What a request from outside to end the program (SIGTERM, SIGINT, the
// session's end) leads to once the recovery file is written.
enum class TerminationStep {
    CloseWindow, // close the main window as its close box does
    EndAtOnce,   // end the process now, the recovery file kept
};
// Answers a request from outside to end the program. The recovery file is
// written first (`WriteRecoveryFile`), before anything else touches the disk
// or runs events (a running circuit switched off in the engine alone for
// it, then switched off by the close as by a press), so the next start
// offers the edits as after a crash should the process be killed before the
// close is done; nothing is written when the background recovery copy in
// the run's folder holds the diagram (`RecoveryCopyHolds`). The settings follow at the close's unload. The first request while the program runs
// (`programRunning`: the start-up has handed it to the event loop and the
// main window shows) closes the window; a request during the start-up (when
// nothing is written), while a close is asking, or after an earlier request
// ends it at once.
TerminationStep AnswerTerminationRequest(bool programRunning, bool firstRequest);
// Answers a lost display (on the interface's thread, before Qt ends the
// process). Nothing that can run the event loop comes before the recovery
// file is written, as Qt would meet the broken connection there and end the
// process first: a running or tripped circuit is switched off in the engine
// alone (`SwitchOffInEngineOnly`), the recovery file written; then the
// settings and the library tabs are written as at a normal end (after a
// complete start-up), and the temporary folder is left with the recovery
// file in it. Only the folder is left while the program does not run.
void AnswerDisplayLoss(bool programRunning);

// Makes every close of `window` take MainWindowQueryUnload.
void InstallShutDown(QWidget& window);

// After the main window closed: stops recording its placement, raises the
// ESC cancel request (GETESCKEY reads ESC held from then on, without a key
// event), writes the settings when the start-up completed (first, in one
// write a file), stops the
// background recovery copy (a write under way is finished) and deletes the
// temporary files.
void MainWindowUnload();

// Deletes the program's temporary files in `folder`: the undo and redo
// snapshots, the auto-save file, every "*.tmp", the export's legend pictures
// ("_temp_export_bitmap_<n>.bmp") and the "pdf" and "rwb" placeholders never
// written. A written "pdf" or "rwb" file stays, and so does another run's
// recovery copy (for a later start's offer).
void DeleteTempFiles(const std::string& folder);

} // namespace relaywright
