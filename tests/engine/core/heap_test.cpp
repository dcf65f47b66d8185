// The allocator's settings that keep a long session's size level: large blocks
// stay apart from the heap, and freed pages go back to the system.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Heap.h"

namespace {

#if defined(__GLIBC__)
std::int64_t ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    in >> size >> resident;
    return resident * 4;  // pages of 4 KiB
}

std::int64_t MappedApartBytes() { return static_cast<std::int64_t>(::mallinfo2().hblkhd); }

// Where the blocks are seen from outside, so the compiler cannot leave them out.
char* volatile escape = nullptr;

std::unique_ptr<char[]> Touched(size_t bytes) {
    auto block = std::make_unique<char[]>(bytes);
    for (size_t i = 0; i < bytes; i += 4096) block[i] = 1;
    escape = block.get();
    return block;
}
#endif

}  // namespace

TEST(Heap, LargeBlocksStayMappedApartAfterOthersWereFreed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc's allocator only";
#else
    if (!eng::Heap::GlibcAllocator()) GTEST_SKIP() << "glibc's allocator only (a sanitizer brings its own)";
    eng::Heap::MapLargeBlocksApart();
    // Left to itself, freeing a mapped 24 MiB block would raise the threshold
    // past every later picture's size and put them inside the heap.
    for (size_t picture : {size_t{16} << 20, size_t{8} << 20, static_cast<size_t>(eng::Heap::kMapApartBytes)}) {
        Touched(size_t{24} << 20).reset();
        const std::int64_t before = MappedApartBytes();
        auto block = Touched(picture);
        EXPECT_GE(MappedApartBytes() - before, static_cast<std::int64_t>(picture)) << picture << " bytes";
    }
#endif
}

TEST(Heap, FreedSmallBlocksGiveTheirPagesBack) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc's allocator only";
#else
    if (!eng::Heap::GlibcAllocator()) GTEST_SKIP() << "glibc's allocator only (a sanitizer brings its own)";
    // 48 MiB of small blocks (a scene's nodes and strings), then all freed but
    // one in 64: the pages stay mapped and resident until they are given back.
    std::vector<std::unique_ptr<char[]>> blocks;
    constexpr size_t kBlock = 1024;
    for (size_t i = 0; i < (size_t{48} << 20) / kBlock; ++i) blocks.push_back(Touched(kBlock));
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 != 0) blocks[i].reset();
    }
    const std::int64_t before = ResidentKiB();
    eng::Heap::ReturnFreePages();
    const std::int64_t after = ResidentKiB();
    EXPECT_GT(before - after, 24 * 1024) << "resident " << before << " KiB before, " << after << " KiB after";
#endif
}
