#include "engine/core/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

bool Heap::ReturnFreePages() {
#if defined(__GLIBC__)
    return ::malloc_trim(0) != 0;
#else
    // Other allocators give their free pages back on their own.
    return false;
#endif
}

}  // namespace eng
