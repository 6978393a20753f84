#pragma once

namespace corvel {

// Binds the task board and the requests to their session resets and their data groups.
void initRequests();

}  // namespace corvel
