#pragma once
// The orders room's init function, which main calls once before the provider container exists:
// gives the shell the waiting orders (for its attention dots) and the new-order alert, and binds
// the order lists to their session resets, the pre-switch settle and their data group.

namespace corvel {

void initOrders();

}  // namespace corvel
