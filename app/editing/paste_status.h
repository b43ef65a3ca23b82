#pragma once
// The Paste command's enable state: the clipboard file's header read into
// PasteContentKind at start-up and, while the clipboard holds nothing, again
// whenever another instance copies.

namespace relaywright {

// Reads the clipboard file's header into PasteContentKind. A held mouse
// button (unless forced) puts the read off by 3 s (`timerPasteStatus`).
void UpdatePasteStatus(bool force);
// The start-up's check: once forced; while the clipboard holds nothing the
// check then stays on, reading the header again whenever the clipboard
// file's folder changes (another instance copying), until one read succeeds.
// It is event driven: nothing ticks while nothing changes.
void StartPasteStatusCheck();
// The interface state's part: the check stops, and goes on again when
// `allowed` (neither locked nor powered, a layer shown), it was started at
// start-up and the clipboard still holds nothing.
void UpdatePasteStatusTimer(bool allowed);
// Whether the check is on (tests).
bool PasteStatusCheckActive();
// Back to the state before the start-up's check: off and not started (the
// main window's unload, tests).
void ResetPasteStatusCheck();

} // namespace relaywright
