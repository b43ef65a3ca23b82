/*
 * Keeps save requests in one static record that lives as long as the program, so entries from
 * different editors pile up until a caller clears them.
 */
#include "app/symbols/editor/editor_stand_ins.h"

#include "app/commands/commands_stand_ins.h"
#include "app/symbols/editor/symbol_editor_window.h"

namespace relaywright::standin {

SymbolEditorOwnerCalls& symbolEditorOwnerCalls()
{
    static SymbolEditorOwnerCalls calls;
    return calls;
}

// The error argument is left as the caller set it.
void SaveSymbolToLibrary(frmSymbolEditor&, const std::string& path, const std::string& name, int32_t&)
{
    symbolEditorOwnerCalls().saves.push_back({path, name});
    CommandNotAvailable("Save");
}

void ShowSaveSymbolAs(frmSymbolEditor& editor)
{
    ++symbolEditorOwnerCalls().saveAsDialogs;
    CommandNotAvailable("Save As");
    editor.SaveCanceled = -1;
}

} // namespace relaywright::standin
