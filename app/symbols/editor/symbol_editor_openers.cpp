/*
 * Opens the symbol editor for a new symbol or for the one selected in the library. NewSymbol and
 * EditSymbol hand their choice over through symbolEditorShared(), filled in before the editor is
 * built, and both end in runSymbolEditor. Each modal window runs through an installed handler if
 * there is one, otherwise through exec().
 */
#include "app/symbols/editor/symbol_editor_openers.h"

#include "app/symbols/editor/class_picker.h"
#include "app/symbols/editor/symbol_editor_model.h"
#include "app/symbols/editor/symbol_editor_window.h"
#include "app/symbols/editor/symbol_editor_reading.h"
#include "app/symbols/symbol_library_window.h"

namespace relaywright {

namespace {

ClassPickerHandler& classPickerHandler()
{
    static ClassPickerHandler handler;
    return handler;
}

SymbolEditorHandler& symbolEditorHandler()
{
    static SymbolEditorHandler handler;
    return handler;
}

QWidget* ownerWindow() { return frmSymbolLibrary::existing(); }

// Loads the editor, sets it up, shows it unless loading failed (its message
// has been shown), and unloads it.
void runSymbolEditor()
{
    frmSymbolEditor editor(ownerWindow());
    editor.Setup(EditSymbolClassType());
    if (!editor.LoadFailed) {
        if (symbolEditorHandler())
            symbolEditorHandler()(editor);
        else
            editor.exec();
    }
    // Runs on both paths, so a failed load is unloaded just like a finished session.
    editor.Unload();
}

} // namespace

void SetClassPickerHandler(ClassPickerHandler handler) { classPickerHandler() = std::move(handler); }
void SetSymbolEditorHandler(SymbolEditorHandler handler) { symbolEditorHandler() = std::move(handler); }

void NewSymbol()
{
    SymbolEditorShared& shared = symbolEditorShared();
    shared.NewSymbolFlag = true;
    shared.EditSymbolName.clear();
    {
        frmClassTypes picker(ownerWindow());
        if (classPickerHandler())
            classPickerHandler()(picker);
        else
            picker.exec();
    }
    // The picker reports through the shared flag, not a return value. Its block has ended, so it
    // is destroyed before the editor opens.
    if (shared.ClassPickerCanceled) return;
    runSymbolEditor();
}

void EditSymbol()
{
    std::string name = selectedLibrarySymbolName();
    if (name.empty()) return;
    SymbolEditorShared& shared = symbolEditorShared();
    shared.NewSymbolFlag = false;
    shared.EditSymbolName = std::move(name);
    runSymbolEditor();
}

} // namespace relaywright
