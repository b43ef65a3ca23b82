#pragma once
// One running program owns the data root's temporary folder: it holds the
// lock of a lock file there (a lock the system lets go when the program's
// process ends, on this computer or, on NFS, on any), keeps its auto-save
// file there and offers to recover an auto-save file left by a run that did
// not end. A program started while another runs works in a private
// temporary folder of its own (documents, pictures, undo snapshots and its
// own auto-save file), held by a lock file inside; a normal end removes it.
// Against other computers of a shared home (whose locks this computer may
// not see) a folder is held by the mark its program keeps in the lock file
// and refreshes off the interface thread (run_marks.h); a run that stalled
// longer than a mark lives looks before its next write whether another
// computer's start took its folder meanwhile, and goes on in a new one. A private
// folder left by a run that ended otherwise goes at a later start: at once
// when it holds no auto-save file, else once that file has been offered and
// the run that offered it ended normally.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr const char* kTempFolderLockName = "relaywright.lock";
// What the status text adds in a program that works in a private folder.
inline constexpr const char* kPrivateTempFolderNote =
    " (another Relaywright may be running: this one uses a temporary folder of its own)";

// Claims `sharedFolder` (which must exist). Answers the folder this run
// works in: `sharedFolder` itself when its lock was taken, else a new
// private folder inside it; "" when neither could be had. The private
// folders of ended runs that hold a recovery file are held from now on for
// the offer (TakeLeftRecoveryFiles), the others removed.
std::string ClaimTempFolder(const std::string& sharedFolder);
// True while this run works in a private temporary folder.
bool TempFolderIsPrivate();
// The auto-save files a start offers to recover, in the order it offers
// them: the shared folder's when this run owns it, then those left in the
// private folders of ended runs (those the claim found), newest first. Those
// folders are held (no other start offers them too) until
// FinishRecoveryOffer.
std::vector<std::string> TakeLeftRecoveryFiles();
// Ends the offer of the files in `offered`: every file offered stays, held
// by this run, until this run ends normally (then its folder goes) or ends
// otherwise (then the next start offers it again); files not offered are let
// go for a later start. The owned folder's own file, declined, is set aside
// into a new private folder held as an ended run's, so that no write of
// this run replaces it. The `accepted` file ("" for none) becomes this run's
// own auto-save file when this run has none then (its folder goes then);
// answers the path it has then.
std::string FinishRecoveryOffer(const std::vector<std::string>& offered, const std::string& accepted);
// The ended runs' recovery files this run holds since its start's offer,
// newest first: what the File menu's recovery command offers beside the
// run's own auto-save file.
std::vector<std::string> KeptRecoveryFiles();
// The project name a left or kept recovery file holds, as the run that wrote
// it noted it ("" when it had none, or none was noted).
std::string LeftRecoveryFileProject(const std::string& file);
// Notes the project whose diagram this run's own auto-save file now holds,
// for the offer of a later start (one write into the lock file).
void NoteRecoveryFileProject(const std::string& project);
// Before each write into this run's temporary folder: the folder is still
// its own; or, when a stall (a laptop suspended, a process stopped, a home
// that did not answer) let another computer's start take it, this run goes
// on in a private folder claimed now, without a question, leaving the other
// run's files (and the folders of ended runs it had kept) alone; the
// handler of SetTempFolderMovedHandler hears of the new folder before this
// returns. Asks nothing of the disk unless the run has stalled.
void KeepTempFolderOwn();
using TempFolderMovedHandler = std::function<void(const std::string& folder)>;
void SetTempFolderMovedHandler(TempFolderMovedHandler handler);
// Touches every lock file this run holds: what a thread of its own does
// every kRunMarkRefreshSeconds from the claim to the end, whatever the
// interface thread does, so a start that can judge a folder only by its
// lock file's age sees it held.
void RefreshHeldFolders();
// How often that thread touches them (a test shortens it).
void SetRunMarkRefreshPeriod(std::chrono::milliseconds period);
// A normal end: the run deletes its auto-save file and the folders of the
// ended runs' files it kept, and drops its lock; a private folder is removed
// with its contents.
void ReleaseTempFolder();
// An early end (the program ended from outside): as ReleaseTempFolder, but
// the auto-save file stays for the next start's recovery offer, and so do
// a private folder that holds one and the kept folders of ended runs.
void LeaveTempFolder();
// Removes the private folders ("Instance-…") inside `sharedFolder` of runs
// that ended without removing theirs (killed, or cut off), except those
// holding an auto-save file. A running program holds its private folder's
// lock file from the folder's creation on, and a folder whose program still
// runs stays. ClaimTempFolder does this first.
void RemoveEndedInstanceFolders(const std::string& sharedFolder);

} // namespace relaywright
