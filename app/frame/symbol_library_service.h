#pragma once
// What the dialogs call of the symbol library window before it exists: on
// activation each one hides the library's hover tool tip. This stand-in does
// nothing; the symbol library window replaces this header with its own.

namespace relaywright::frmSymbolLibrary {

inline void ResetToolTip() {}

} // namespace relaywright::frmSymbolLibrary
