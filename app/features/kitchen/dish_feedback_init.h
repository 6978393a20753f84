#pragma once

namespace corvel {

// Binds the kitchen's dish ratings to the session resets and the data groups.
void initDishFeedback();

}  // namespace corvel
