#pragma once
// The background recovery copy. A moment after an edit the diagram as the
// user has it is taken in memory on the interface thread and a worker thread
// writes it beside the auto-save file (`kRecoveryCopyName`, whole and
// flushed before it replaces the previous copy). A request to end the
// program then finds its recovery file mostly written: when the copy on disk
// holds the diagram as it is, one rename puts it in the auto-save file's
// place. The auto-save file, its delay and the File menu's command are not
// touched by the copy; a normal end deletes it with the other "*.tmp" files.

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

inline constexpr const char* kRecoveryCopyName = "recovery_copy.tmp";
// How long the diagram must rest after an edit before it is copied, and how
// long a stream of edits may put the copy off at most.
inline constexpr int kRecoveryCopyRestMs = 1000;
inline constexpr int kRecoveryCopyLongestWaitMs = 3000;

// The worker and the copy's timer, for the time the program runs (started
// with the auto-save timer, stopped at the unload: a write under way is
// waited for).
void StartRecoveryCopies();
void StopRecoveryCopies();
// An edit: a copy is due once the diagram rests.
void NoteRecoveryCopyDue();
// Arms the copy's timer when a copy is due (the power switch or a save may
// have held it back).
void WakeRecoveryCopy();
// Takes the copy now when one is due and can be taken (the circuit off, no
// auto-save being written): what the timer does.
void TakeRecoveryCopy();

// Puts `image` (the diagram's file as it is now) at `target`: by a rename of
// the copy on disk when that holds these bytes (a write of them under way is
// waited for), else written whole beside `target` and renamed over it.
// Answers "" when done, else why not.
std::string PlaceRecoveryImage(const std::vector<uint8_t>& image, const std::string& target);

// For tests: whether the worker has written the last copy taken (none
// pending, none under way), and how many copies it has written.
bool RecoveryCopyWritten();
int RecoveryCopiesWritten();

} // namespace relaywright
