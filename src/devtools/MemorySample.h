#pragma once
// The process's memory as the system and the allocator see it at one moment
// (Linux: /proc/self and glibc's malloc statistics), for long-session checks
// and the developer panel. Figures the system does not give stay at -1.

#include <cstdint>
#include <string>

struct MemorySample {
  std::int64_t rssKiB = -1;       // resident set
  std::int64_t pssKiB = -1;       // proportional set (shared pages split between their users)
  std::int64_t anonKiB = -1;      // resident and private to the process (heaps, stacks)
  std::int64_t fileKiB = -1;      // resident pages of mapped files (the program, libraries, fonts)
  std::int64_t shmemKiB = -1;     // resident shared memory (a window's pixels shared with the display)
  std::int64_t heapUsedKiB = -1;  // allocated through malloc and not yet freed
  std::int64_t heapFreeKiB = -1;  // freed but still held by the allocator (fragmentation)
  std::int64_t mmapKiB = -1;      // large blocks malloc mapped on their own

  static MemorySample Now();
  // "rss_kib=.. pss_kib=.. anon_kib=.. file_kib=.. shmem_kib=.. heap_used_kib=.. heap_free_kib=..
  // mmap_kib=.." (one log line's worth).
  std::string Fields() const;
};
