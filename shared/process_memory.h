#pragma once
// How a process of this program keeps the memory it frees.

namespace rw {

// Memory handed back stays with the process for its next allocation rather
// than going back to the system to be asked for (and faulted in) anew: an
// export builds and frees a drawing of tens of megabytes each time, and fresh
// pages, not the work, are then what the user waits for. The process keeps
// at most what it once used at a time. Call first thing in main().
void keepFreedMemory();

} // namespace rw
