#pragma once
// The app's route table: every page of the app, the transition it comes in with and what its route
// hands it. It constructs every screen, so it stands in the composition root, above every room
// whose screens it builds; the root's init function binds it to the router (bindRouteTable).

#include "platform/reactive/provider_container.h"
#include "platform/router/route.h"

#include <vector>

namespace corvel {

// The route table in declaration order. Builders of pages that need the container (the login
// screen) use `container`, which must outlive the routes.
std::vector<platform::Route> appRoutes(platform::ProviderContainer& container);

}  // namespace corvel
