#pragma once
// The inventory room's init function, which main calls once before the provider container exists:
// binds the stock items to their session reset and data group.

namespace corvel {

void initInventory();

}  // namespace corvel
