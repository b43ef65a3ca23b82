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

void RecordUndo(int32_t kind)
{
    history.canUndo = true;
    history.canRedo = false;
    history.lastRecordedKind = kind;
}

} // namespace relaywright
