#pragma once

namespace corvel {

// Binds the payments' providers to the session resets and the data groups.
void initPayments();

}  // namespace corvel
