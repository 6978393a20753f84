#pragma once
// The composition root's init function, which main calls once before the provider container
// exists: binds the route table to the router and the session's services to the session, and runs
// the init functions of the feature rooms, which bind what the lower rooms show of them. Calling it
// again does nothing.

namespace corvel {

void initRoot();

}  // namespace corvel
