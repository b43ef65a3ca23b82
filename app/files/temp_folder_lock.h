#pragma once
// One running program owns the data root's temporary folder: it holds a lock
// file there, keeps its auto-save file there and is the one that offers to
// recover an auto-save file left by a run that did not end. A program
// started while another runs works in a private temporary folder of its own
// (documents, pictures, undo snapshots), removed when it ends; it offers no
// recovery and does not auto-save. A start removes the private folders of
// runs that no longer go on.

#include <string>

namespace relaywright {

inline constexpr const char* kTempFolderLockName = "relaywright.lock";
// What the status text adds in a program that works in a private folder.
inline constexpr const char* kPrivateTempFolderNote = " (another Relaywright is running: no auto-save here)";

// Claims `sharedFolder` (which must exist). Answers the folder this run
// works in: `sharedFolder` itself when the lock was taken, else a new
// private folder inside it; "" when neither could be had.
std::string ClaimTempFolder(const std::string& sharedFolder);
// True while this run works in a private temporary folder.
bool TempFolderIsPrivate();
// A normal end: the owner deletes its auto-save file and drops the lock; a
// private folder is removed with its contents.
void ReleaseTempFolder();
// An early end (the program ended from outside): as ReleaseTempFolder, but
// the owner keeps its auto-save file for the next start's recovery offer.
void LeaveTempFolder();
// Removes the private folders ("Instance-…") inside `sharedFolder` of runs
// that ended without removing theirs (killed, or cut off). A running
// program holds its private folder locked from its creation on, and a
// folder whose lock cannot be taken stays. ClaimTempFolder does this first.
void RemoveEndedInstanceFolders(const std::string& sharedFolder);

} // namespace relaywright
