#pragma once
// ResizeHandleSet: the resize handles of one drawing object as the main
// program keeps them (220 bytes): eleven rectangles (left, top, right, bottom)
// and eleven present flags (1 = the handle exists); entry 0 of both is unused.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rw {

inline constexpr size_t kResizeHandleEntries = 11;

struct ResizeHandleSet {
    int32_t Rect[kResizeHandleEntries][4];
    int32_t Present[kResizeHandleEntries];
};
static_assert(sizeof(ResizeHandleSet) == 220 && std::is_standard_layout_v<ResizeHandleSet>);
static_assert(offsetof(ResizeHandleSet, Present) == 176);

} // namespace rw
