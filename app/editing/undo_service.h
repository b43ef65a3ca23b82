#pragma once
// The undo service as the editing code calls it. Until undo and redo are
// built this stand-in only keeps whether a step is held, so callers and tests
// can see the history being cleared; the undo module replaces its body.

#include <cstdint>

namespace relaywright {

struct UndoHistory {
    bool canUndo = false;
    bool canRedo = false;
    int32_t resets = 0; // how many times the history was cleared
    int32_t lastRecordedKind = 0; // the kind of the last step recorded; 0 none
};

// Clears undo and redo.
void ResetUndoRedo();
const UndoHistory& CurrentUndoHistory();
// Marks an undo or redo step as held (the stand-in's only way to get one).
void SetUndoAvailable(bool canUndo, bool canRedo);

// Records the diagram's state as an undo step of `kind` before an edit (1
// deleting a symbol, 11 moving a block); redo is dropped.
void RecordUndo(int32_t kind);

} // namespace relaywright
