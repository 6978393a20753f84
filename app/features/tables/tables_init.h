#pragma once
// The tables room's init function, which main calls once before the provider container exists:
// gives the shell whether a table has something unpaid (for its attention dot), and binds the
// tables, the session orders and the staff calls to their session resets, the pre-switch settle
// and the data group of tables.

namespace corvel {

void initTables();

}  // namespace corvel
