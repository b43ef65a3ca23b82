#pragma once
// Opening the symbol editor from the library window: New Symbol (after the
// class picker) and Edit Symbol (the selected symbol; also the grid's double
// click). Tests answer the two modal windows through handlers that run in
// place of exec().

#include <functional>

namespace relaywright {

class frmClassTypes;
class frmSymbolEditor;

// File > "New Symbol...": a new symbol of the class the picker gives.
void NewSymbol();
// Edit > "Edit Symbol...": the selected symbol (nothing without one).
void EditSymbol();

using ClassPickerHandler = std::function<void(frmClassTypes&)>;
using SymbolEditorHandler = std::function<void(frmSymbolEditor&)>;
// Installed handlers run instead of the windows' exec(); nullptr restores it.
void SetClassPickerHandler(ClassPickerHandler handler);
void SetSymbolEditorHandler(SymbolEditorHandler handler);

} // namespace relaywright
