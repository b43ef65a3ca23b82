#pragma once
// The background recovery copy. A moment after an edit, whether the circuit
// runs or not, the diagram as the user has it is taken in memory on the
// interface thread, between two simulation passes, and a worker thread
// writes it beside the auto-save file, under a name of this run's own
// (`OwnRecoveryCopyName`, whole and flushed before it replaces the previous
// copy). The copy is a recovery file as the auto-save file is: a start
// after a crash, a kill or a cut-off logout offers the newest of the two a
// run left (temp_folder_lock.h). A request to end the program then has
// nothing to write when the copy in the run's folder holds the diagram as it
// is. A good save of the diagram removes the copy (the file holds it); a
// move to a new folder writes it anew there. The auto-save file, its delay
// and the File menu's command are not touched by the copy; a normal end
// deletes it with the other "*.tmp" files.
//
// The copy knows nothing of the save: what it writes comes from the source
// the auto-save hands it at its start.

#include "app/project/diagram_image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace relaywright {

// How long the diagram must rest after an edit before it is copied, and how
// long a stream of edits may put the copy off at most.
inline constexpr int kRecoveryCopyRestMs = 1000;
inline constexpr int kRecoveryCopyLongestWaitMs = 3000;

struct RecoveryCopySource {
    // Whether a copy may be taken now (beside the circuit being off).
    std::function<bool()> mayTake;
    // The diagram's file as the user has it, in parts the worker makes
    // whole; nothing when it could not be had.
    std::function<std::optional<DiagramImageParts>()> image;
    // The project the diagram is, noted for the next start's question.
    std::function<std::string()> project;
};

// The worker and the copy's timer, for the time the program runs (started
// with the auto-save timer, stopped at the unload: a write under way is
// waited for).
void StartRecoveryCopies(RecoveryCopySource source);
void StopRecoveryCopies();
// An edit: a copy is due once the diagram rests.
void NoteRecoveryCopyDue();
// Arms the copy's timer when a copy is due (the power switch or a save may
// have held it back).
void WakeRecoveryCopy();
// Takes the copy now when one is due and can be taken (no simulation pass
// under way, the source willing): what the timer does.
void TakeRecoveryCopy();
// The run went on in a new temporary folder: a copy waiting for the old one
// is dropped and one for the new folder is due at once.
void RecoveryCopyFolderMoved();
// A good save of the diagram: this run's copy is removed (by the worker,
// after any write under way), so a later start offers nothing the file holds.
void RetireRecoveryCopy();

// Whether this run's copy, in the folder the run has now (looked at first,
// KeepTempFolderOwn), holds `image` (the diagram's file as it is now). A
// write that would make it so is waited for, and so is any write under way;
// a copy waiting to start that would not is dropped.
bool RecoveryCopyHolds(const std::vector<uint8_t>& image);

// For tests: whether the worker has written the last copy taken (none
// pending, none under way), how many copies it has written, and where.
bool RecoveryCopyWritten();
int RecoveryCopiesWritten();
std::string RecoveryCopyPath();

} // namespace relaywright
