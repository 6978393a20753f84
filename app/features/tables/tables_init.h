#pragma once
// The tables room's init function, which main calls once before the provider container exists:
// gives the shell whether a table has something unpaid (for its attention dot), and binds the
// tables to their session reset, the pre-switch settle and their data group.

namespace corvel {

void initTables();

}  // namespace corvel
