#pragma once

namespace corvel {

// Binds the leave providers to their session resets and their data group.
void initLeave();

}  // namespace corvel
