#pragma once
// Gives the memory that the heap holds free back to the system. The C library's allocator keeps
// what a program frees for its next allocations, in one pool per thread that allocated: after a
// large piece of work (a reply of megabytes read into a list) that is memory the program no longer
// needs, yet counts as its own until handed back. Where the C library cannot do that (any but
// glibc) this does nothing.

namespace corvel::platform {

// Hands back the free pages of every pool of the heap, and from the first call on has blocks of a
// quarter of a megabyte or more mapped apart from the pools, so that such a block goes back as soon
// as it is freed. It costs a walk over the heap's free blocks, and the next allocations that need
// those pages take them from the system again: call it after a large piece of work has let go of
// its memory, not after every small one. A call within ten seconds of the last one that handed
// memory back does nothing. Any thread.
void returnFreedMemory();

}  // namespace corvel::platform
