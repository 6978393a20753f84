#pragma once
// The app's route table: every page of the app, the transition it comes in with and what its route
// hands it. It constructs every screen, so it stands in the composition root, above every room
// whose screens it builds; the root's init function binds it to the router (bindRouteTable).

#include "platform/router/route.h"

#include <vector>

namespace corvel {

// The route table in declaration order. Its pages are built in their navigator and find the
// container and the text object in the window's scopes.
std::vector<platform::Route> appRoutes();

}  // namespace corvel
