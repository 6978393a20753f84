#pragma once
// The home room's init function, which the composition root calls once: binds the dashboard's
// providers to the session resets and its loaded ones to their data groups.

namespace corvel {

void initHome();

}  // namespace corvel
