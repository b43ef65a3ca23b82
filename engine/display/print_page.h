#pragma once
// The ladder grid drawn into a printer or preview page: the cells of a plane-0
// and a plane-1 range at the 100 % geometry of a display entry, in the
// printing colour scheme, with every line drawn as straight pieces (dashes of
// 4 and gaps of 4 pixels) so that dashes print alike on every device.

#include <cstdint>

namespace rw16 {

inline constexpr int32_t kPrintDash = 4;
inline constexpr int32_t kPrintGap = 4;
// A short connecting line stops this many pixels early (the 100 % centre offset).
inline constexpr int32_t kPrintShortening = 15;

} // namespace rw16
