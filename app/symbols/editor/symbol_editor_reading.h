#pragma once
// Reading the library window's selected symbol for editing: its directory
// entry (search words, class) and record (objects, properties) from the
// library of slot 3 into the editor and the shared values.

#include <cstdint>
#include <string>

namespace relaywright {

class frmSymbolEditor;

// The library window's selected symbol's name, 25 characters; "" without one.
std::string selectedLibrarySymbolName();

// 0 done, non-zero failed (after its message: the library locked with Retry
// and Cancel, or the unknown-error message for a symbol that cannot be found
// or read). A stored version below 1 reads as 1.
int32_t LoadSymbolForEditing(frmSymbolEditor& editor);

} // namespace relaywright
