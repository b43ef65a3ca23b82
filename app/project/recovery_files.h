#pragma once
// The recovery files a run offers: at its start those left by runs that did
// not end (app/files/temp_folder_lock.h), and in the File menu's recovery
// command its own auto-save file and the left files it kept. Each question
// names the diagram its file holds and when the file was written.

#include <string>
#include <vector>

namespace relaywright {

struct RecoveryFileOnOffer {
    std::string path;
    std::string projectName; // "" when the diagram had none
    std::string timeStamp;   // "<time> on <date>" the file was written
    bool operator==(const RecoveryFileOnOffer&) const = default;
};

// A file a run that did not end left: the project its run noted, and the
// file's time.
RecoveryFileOnOffer DescribeLeftRecoveryFile(const std::string& path);

// What the File menu's recovery command offers, in order: this run's own
// auto-save file (named and dated as this run's last auto-save noted it; one
// not written in this run is described as a left file is), then the left
// files this run kept.
std::vector<RecoveryFileOnOffer> RecoveryFilesOnOffer();

// After the own auto-save file was written: notes its project for the next
// start's offer.
void NoteOwnRecoveryFileProject();

} // namespace relaywright
