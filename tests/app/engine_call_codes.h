#pragma once
// The codes the tests pass to the engine's flag and defect calls, one
// definition for every suite.

#include <cstdint>

namespace relaywright {

// The access calls' direction (ACCESSPERMISSIONFLAG, ACCESSPASSWORD): set.
inline constexpr int32_t kSet = 1;
// ACCESSPERMISSIONFLAG's flags.
inline constexpr int32_t kDiagramChangesFlag = 1;
inline constexpr int32_t kWorkbookFlag = 4;
inline constexpr int32_t kSimulationFlag = 6;
inline constexpr int32_t kAccessFlag = 10;

// ACCESSDIAGRAMMODIFIEDFLAG: read the modified flag.
inline constexpr int32_t kReadModified = 2;

// ACCESSLADINDEXDEFECTIVE: store or read a cell's defect, of its first contact set.
inline constexpr int32_t kStoreCode = 2;
inline constexpr int32_t kReadCode = -2;
inline constexpr int32_t kContactSet1 = 1;

} // namespace relaywright
