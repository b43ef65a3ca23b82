#pragma once
// Saving a project file: the engine writes the diagram (SAVEDIAGRAM); the
// program decides where, hands it the four text documents as temporary
// files, keeps the troubleshooting marks out of the file and reports
// failures. The periodic auto-save writes the same file into the temporary
// folder ("autosave.tmp"), and the File menu's recovery command loads it.
//
// Window steps (status text, selections, caption, busy pointer) go through
// `diagramLoadWindowSteps()`, so all of this runs headless.

#include "app/files/file_routines.h"
#include "app/files/temp_files.h"
#include "app/project/diagram_image.h"
#include "shared/content_digest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

// The auto-save file of this run's temporary folder.
std::string autoSaveFilePath();

// What the auto-save keeps for the run (nothing of it survives a restart).
struct AutoSaveStatus {
    bool InProgress = false;       // while AutoSaveDiagram writes
    std::string ProjectName;       // entry 1's name at the last auto-save
    std::string TimeStamp;         // "<time> on <date>" of the last auto-save
    bool switchedOffForRun = false; // a failure switched it off until the next start
    bool AutoSaveFileFound = false; // an auto-save file lies in the temporary folder (found at start or written)
};
AutoSaveStatus& autoSaveStatus();

// The clock of the auto-save delay: seconds since local midnight. The
// engine's clock unless a test installs its own; answers the previous one.
using AutoSaveClock = float (*)();
AutoSaveClock SetAutoSaveClock(AutoSaveClock clock);
float autoSaveTimeOfDay();
// Starts the auto-save delay anew from now.
void RestartAutoSaveDelay();
// True once `AutoSaveDelay` minutes have passed since the delay started
// (across midnight too).
bool AutoSaveDelayRunOut();

// The project file as this run last read or wrote it (`stamp`, nothing when
// there was none, and the digest of its bytes the engine took as they
// passed its last read or write: called right after it). A save over that file first
// checks that it is still so: when another program or instance wrote other
// bytes into it or replaced it by others since, the save asks whether to
// replace it (No keeps the file on disk as it is; Save As can keep both). A
// changed stamp over the same bytes asks nothing. Saves to any other path,
// the auto-save among them, do not ask. `digest` (when given) is that of
// the bytes the file held with `stamp`, taken with it, where the engine read
// something else (a cut-off save's whole version read in the file's place).
void RememberProjectFileOnDisk(const std::string& path, std::optional<FileStamp> stamp,
                               std::optional<rw::ContentDigest> digest = std::nullopt);
// The stamp of the diagram file the engine last read (as it opened it) or
// wrote (before its write let go of the file): what a later write of another
// program is told from.
FileStamp diagramFileStamp();

// Save: forwards to SaveDiagramFile.
int32_t SaveDiagramToPath(const std::string& folder, const std::string& name);
// Saves the project; an empty folder or name asks for them (Save As passes
// two empty texts). 0 when the file was written; -1 when it was not (refused
// older-format warning, cancelled name prompt, or a failure, reported).
int32_t SaveDiagramFile(const std::string& folder, const std::string& name);

// Writes the auto-save file when the circuit is off, the diagram changed
// since the last auto-save and the delay has run out.
void AutoSaveDiagram();

// Writes the auto-save file now, as the auto-save writes it, whatever the
// auto-save setting, the delay and the power switch: what a request from
// outside to end the program does first, so the next start offers the
// recovery as after a crash (a program in a private temporary folder
// writes it there), its project noted for that offer. The diagram is taken
// as the user has it (`DiagramImageAsTheUserHasIt`); when this run's
// background recovery copy on disk holds those bytes, nothing is written:
// the next start offers the copy. Nothing is written while an auto-save is
// being written, or when the diagram is unchanged (neither modified flag
// set). False when the write failed (nothing is shown; the auto-save
// modified flag stays set).
bool WriteRecoveryFile();

// The diagram's file as the user has the diagram, in memory: inside
// `HOLDDIAGRAMTABLES` the open in-place editors store their texts, a running
// circuit's cells are shown as its switch-off would leave them
// (`SwitchOffHeldCells`) and the save tidies the held copy;
// `PUTBACKDIAGRAMTABLES` then gives the user's tables back unchanged (also
// in a drag, a press, a modal dialog or a run). Nothing when the copy could
// not be held or the save refused it.
std::optional<std::vector<uint8_t>> DiagramImageAsTheUserHasIt();
// The same in parts, the documents' stored bytes apart (as they were made
// last: an unchanged document is not made into bytes again), for a writer
// that makes the file whole off the interface thread.
std::optional<DiagramImageParts> DiagramImagePartsAsTheUserHasIt();

// Whether this run auto-saves at all: the setting is on and no failure
// switched it off.
bool AutoSaveActive();
// The auto-save timer's check: AutoSaveDiagram when auto-save is active, a
// poll tick would reach its tail (diagram view, no press or drag) and no
// modal window is open.
void AutoSaveTimerTick();
// When the auto-save has something to check, in milliseconds from now: the
// delay left (0 once it has run out) while auto-save is active, the circuit
// is off and the diagram changed since the last auto-save; else nothing.
std::optional<int> AutoSaveWaitMs();
// The timer that runs AutoSaveTimerTick (end of start-up on, unload off),
// and with it the background recovery copy (recovery_copy.h).
// It sleeps until there is something to check: each change of the diagram,
// of the delay's start or of the power switch wakes it (WakeAutoSave) for
// the time AutoSaveWaitMs tells; a check that could not save looks again a
// second later. An idle program with nothing to save has no timer running.
void StartAutoSaveTimer();
void StopAutoSaveTimer();
void WakeAutoSave();
// The interval the timer is armed for; nothing while it sleeps.
std::optional<int> AutoSaveTimerInterval();

// The run went on in a new temporary folder (temp_folder_lock.h): it has no
// auto-save file there yet (the next auto-save writes one while the diagram
// is unsaved), its legend pictures are written there from memory and the
// recovery copy is written there at once. `from` is the folder it left.
void TempFolderMoved(const std::string& from, const std::string& to);

// The File menu's command: offers to load the last auto-save file.
void RecoverAutoSaveFile();

// The texts the user reads.
std::string olderFormatQuestion();
// A failed save's message; `keptWhole`: a whole version is kept for the next
// open, this save's or an earlier cut-off one (the writer's error says which).
std::string saveFailureMessage(const std::string& errorText, bool keptWhole = false);
std::string autoSaveFailureMessage(const std::string& errorText);
std::string recoveryQuestion(const std::string& projectName, const std::string& timeStamp);

} // namespace relaywright
