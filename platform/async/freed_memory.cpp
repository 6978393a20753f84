#include "platform/async/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>

namespace corvel::platform {
namespace {

#if defined(__GLIBC__)
// From the first call on, blocks this large or larger are mapped apart from the pools, so that
// freeing one gives it straight back. glibc otherwise raises that size to the largest block freed
// so far (up to 32 MiB): the buffers of one reply of megabytes, once freed, make those of the
// next ones come from the pools, where they stay, freed but held.
constexpr int mappedApartBytes = 256 * 1024;
#endif

// A walk over the whole heap costs tens of milliseconds once it holds a few large replies, and
// the pages it gives back are taken again by the next reply: once in this time is enough.
constexpr std::chrono::seconds spacing(10);

}  // namespace

void returnFreedMemory() {
  static std::atomic<std::int64_t> lastNs{-1};
  const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count();
  std::int64_t last = lastNs.load();
  const bool due = last < 0 || now - last >= std::chrono::nanoseconds(spacing).count();
  if (!due || !lastNs.compare_exchange_strong(last, now)) return;
#if defined(__GLIBC__)
  static const bool mappedApart = mallopt(M_MMAP_THRESHOLD, mappedApartBytes) == 1;
  (void)mappedApart;
  // Every arena, not only the calling thread's: the memory was freed on several threads.
  malloc_trim(0);
#endif
}

}  // namespace corvel::platform
