#pragma once

namespace corvel {

// Binds the payments' providers to the session resets and the data groups, and the table card's
// cash payment.
void initPayments();

}  // namespace corvel
