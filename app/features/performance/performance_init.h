#pragma once

namespace corvel {

// Binds the reviews, the ratings and the scorecards to the session resets and the data groups.
void initPerformance();

}  // namespace corvel
