#pragma once
// The menu room's init function, which main calls once before the provider container exists:
// binds the menu's lists and families to their session resets and to the "thucDon" data group.

namespace corvel {

void initMenu();

}  // namespace corvel
