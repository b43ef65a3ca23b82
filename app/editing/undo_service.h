#pragma once
// One level of undo and one of redo, made of whole-diagram snapshots. An
// edit that can be undone first saves the diagram to "Undo_Dat.Tmp" in the
// temporary folder (RecordUndo); an edit that cannot clears both steps
// (ResetUndoRedo). Undo saves the present diagram as "Redo_Dat.Tmp" and
// reloads the undo snapshot; Redo does the reverse. The snapshots are
// ordinary diagram files without the text documents, so undo never touches
// the documents.
//
// The undo state decides whether Undo and Redo run; the Edit menu's items
// 127 and 128 only show it (captions of the edit kind, enabled while held).

#include <cstdint>
#include <string>

namespace relaywright {

struct UndoHistory {
    bool canUndo = false;
    bool canRedo = false;
    int32_t resets = 0;           // how many times the history was cleared
    int32_t lastRecordedKind = 0; // LastUndoKind: the kind of the last step recorded; 0 none
};

// Edit kinds with their own callers outside the editing code.
inline constexpr int32_t kUndoPasteKind = 3;

inline constexpr const char* kUndoSnapshotName = "Undo_Dat.Tmp";
inline constexpr const char* kRedoSnapshotName = "Redo_Dat.Tmp";

// Clears undo and redo (the snapshot files stay).
void ResetUndoRedo();
const UndoHistory& CurrentUndoHistory();
int32_t LastUndoKind();
// Sets the held steps without a snapshot (tests of callers that only look
// at the state).
void SetUndoAvailable(bool canUndo, bool canRedo);

// Shows the held steps on the Edit menu's items (after the menus are built).
void RefreshUndoRedoMenuItems();

// Saves the diagram as the undo step of `kind` before an edit; redo is
// dropped. A failed save is reported and leaves nothing to undo.
void RecordUndo(int32_t kind);
// Saves the diagram as the redo step of `kind`; undo is dropped.
void RecordRedo(int32_t kind);

// The Edit menu's Undo and Redo; each does nothing unless its step is held.
void UndoLastEdit();
void RedoLastEdit();

// The snapshot files of this run's temporary folder.
std::string undoSnapshotPath();
std::string redoSnapshotPath();
// Deletes both snapshot files (at shut-down).
void DeleteUndoSnapshots();

// The message of a snapshot save that failed (`redo` for the redo snapshot).
std::string undoSaveFailureMessage(const std::string& errorText, bool redo);

} // namespace relaywright
