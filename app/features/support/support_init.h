#pragma once

namespace corvel {

// Binds the support inbox to the session resets and fills the sign-in screen's support contact
// card.
void initSupport();

}  // namespace corvel
