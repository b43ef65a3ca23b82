#include "shared/process_memory.h"

#include <climits>

#include <malloc.h>

namespace rw {

void keepFreedMemory()
{
    constexpr int kLargestHeapBlock = 32 << 20; // the most glibc takes from its heap
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

} // namespace rw
