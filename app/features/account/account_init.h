#pragma once
// The account room's init function, which main calls once before the provider container exists:
// gives the shell the position of the signed-in staff member (from the employee record), and binds
// the account providers to their session resets, switch settle and data group.

namespace corvel {

void initAccount();

}  // namespace corvel
