#include "app/editing/undo_service.h"

namespace relaywright {
namespace {
UndoHistory history;
}

void ResetUndoRedo()
{
    history.canUndo = false;
    history.canRedo = false;
    ++history.resets;
}

const UndoHistory& CurrentUndoHistory() { return history; }

void SetUndoAvailable(bool canUndo, bool canRedo)
{
    history.canUndo = canUndo;
    history.canRedo = canRedo;
}

} // namespace relaywright
