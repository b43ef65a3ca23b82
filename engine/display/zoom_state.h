#pragma once
// Zoom of the three display entries: 0 and 1 the diagram windows, 2 the 100 %
// reference entry from which window geometry is derived.

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kReferenceEntry = 2;

// Zero for an entry outside 0..2.
float zoomFactor(int32_t entry);
int32_t zoomOrigin(int32_t entry);

} // namespace rw16
