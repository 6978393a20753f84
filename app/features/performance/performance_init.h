#pragma once

namespace corvel {

// Binds the reviews and ratings to the session resets and the data groups.
void initPerformance();

}  // namespace corvel
