#include "engine/core/Heap.h"

// Any C library header defines __GLIBC__ for the checks below.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void Heap::MapLargeBlocksApart() {
#if defined(__GLIBC__)
    // Setting the thresholds also turns their raising off.
    ::mallopt(M_MMAP_THRESHOLD, kMapApartBytes);
    ::mallopt(M_TRIM_THRESHOLD, kKeepAtTopBytes);
#endif
}

bool Heap::ReturnFreePages() {
#if defined(__GLIBC__)
    return ::malloc_trim(0) != 0;
#else
    // Other allocators give their free pages back on their own.
    return false;
#endif
}

}  // namespace eng
