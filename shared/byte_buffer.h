#pragma once
// A byte buffer whose growth leaves the new bytes unset (std::vector fills
// them with zeros): a whole file read into it is written once, by the read.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rw {

template <typename T> struct UnfilledAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    // An element made without a value is left unset.
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using ByteBuffer = std::vector<uint8_t, UnfilledAllocator<uint8_t>>;

} // namespace rw
