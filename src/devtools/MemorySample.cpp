/*
 * Reads each system figure separately from /proc/self, opening the file anew, and the heap figures
 * from one mallinfo2 call, then formats them as one line. The figures of a sample are therefore
 * taken moments apart.
 */
#include "devtools/MemorySample.h"

#include <malloc.h>

#include <fstream>
#include <sstream>

namespace {

// "Rss:   1234 kB" -> 1234 for the first line of `file` starting with `key`.
std::int64_t ReadKiB(const char* file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The key carries its colon, so "Pss:" does not stop at a line such as "Pss_Anon:".
    if (line.compare(0, key.size(), key) != 0) continue;
    std::istringstream fields(line.substr(key.size()));
    std::int64_t value = -1;
    fields >> value;
    // A failed extraction sets the value to 0, so the stream is asked and -1 returned instead.
    return fields ? value : -1;
  }
  return -1;
}

}  // namespace

MemorySample MemorySample::Now() {
  MemorySample s;
  s.rssKiB = ReadKiB("/proc/self/status", "VmRSS:");
  s.pssKiB = ReadKiB("/proc/self/smaps_rollup", "Pss:");
  s.anonKiB = ReadKiB("/proc/self/status", "RssAnon:");
  s.fileKiB = ReadKiB("/proc/self/status", "RssFile:");
  s.shmemKiB = ReadKiB("/proc/self/status", "RssShmem:");
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 heap = ::mallinfo2();
  // Blocks mapped on their own are not in uordblks and are added here, so mmap_kib is a part of
  // heap_used_kib.
  s.heapUsedKiB = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd) / 1024;
  s.heapFreeKiB = static_cast<std::int64_t>(heap.fordblks) / 1024;
  s.mmapKiB = static_cast<std::int64_t>(heap.hblkhd) / 1024;
#endif
  return s;
}

std::string MemorySample::Fields() const {
  std::ostringstream out;
  out << "rss_kib=" << rssKiB << " pss_kib=" << pssKiB << " anon_kib=" << anonKiB << " file_kib=" << fileKiB
      << " shmem_kib=" << shmemKiB << " heap_used_kib=" << heapUsedKiB
      << " heap_free_kib=" << heapFreeKiB << " mmap_kib=" << mmapKiB;
  return out.str();
}
