#include "platform/async/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvel::platform {
namespace {

#if defined(__GLIBC__)
// From the first call on, blocks this large or larger are mapped apart from the pools, so that
// freeing one gives it straight back. glibc otherwise raises that size to the largest block freed
// so far (up to 32 MiB): the buffers of one reply of megabytes, once freed, make those of the
// next ones come from the pools, where they stay, freed but held.
constexpr int mappedApartBytes = 256 * 1024;
#endif

}  // namespace

void returnFreedMemory() {
#if defined(__GLIBC__)
  static const bool mappedApart = mallopt(M_MMAP_THRESHOLD, mappedApartBytes) == 1;
  (void)mappedApart;
  // Every arena, not only the calling thread's: the memory was freed on several threads.
  malloc_trim(0);
#endif
}

}  // namespace corvel::platform
