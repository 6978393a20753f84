#pragma once

namespace corvel {

// Binds the deliveries lists to the session resets and to their data group.
void initDeliveries();

}  // namespace corvel
