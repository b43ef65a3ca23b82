#pragma once
// Whether the diagram may be changed now.

namespace relaywright {

// True while the power is off (off or disabled) and the project neither locks
// the diagram (permission flag 1) nor is in the troubleshooting access mode
// (flag 10).
bool CanChangeDiagram();

} // namespace relaywright
