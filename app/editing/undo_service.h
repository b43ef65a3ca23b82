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
};

// Clears undo and redo.
void ResetUndoRedo();
const UndoHistory& CurrentUndoHistory();
// Marks an undo or redo step as held (the stand-in's only way to get one).
void SetUndoAvailable(bool canUndo, bool canRedo);

} // namespace relaywright
