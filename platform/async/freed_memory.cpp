#include "platform/async/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvel::platform {

void returnFreedMemory() {
#if defined(__GLIBC__)
  // Every arena, not only the calling thread's: the memory was freed on several threads.
  malloc_trim(0);
#endif
}

}  // namespace corvel::platform
