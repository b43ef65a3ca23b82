#pragma once
// The open's wait for another program's save in place of the file, once its
// read (which answers at once, MARKNEXTLOADSAVESHOWNATONCE) said the file is
// being saved: the looks for the save's mark beside the file
// (rw::waitWhileSaveShown) run on a thread of their own that nobody joins (a
// stalled home may hold one for minutes), while the interface's event loop
// turns, so the windows repaint and the timers run. A moment into a wait
// that found such a save, a window says that another program is saving the
// file, the wait's time on its bar, with a Cancel button that ends the
// wait. The window never waits on the file.

#include <string>

namespace relaywright {

// How long a wait that found a save runs before its window shows (a save
// that ends at once shows none).
inline constexpr int kSaveShownWindowDelayMs = 300;

// True when no save of another program shows at the file at `path` (any
// more), where one may (a file a save in place may be at, on a file system
// where marks are left): the file is to be read again, once. False for any
// other file (the read's error is another), and when a save still shows at
// the end of the wait or the user cancelled it.
bool WaitForAnotherProgramsSave(const std::string& path);

} // namespace relaywright
