#pragma once
// Where the session lets a navigation go: a pure function of the session as the router's redirect
// reads it at the moment of the navigation.

#include "app/auth/auth_status.h"
#include "app/auth/nav_entry.h"
#include "app/auth/staff.h"

#include <QString>
#include <optional>

namespace corvel {

// The location to go to instead of `location` (a path without its query), or none to stay.
std::optional<QString> redirectFor(bool hasStore, bool signedIn, const QString& location,
                                   const PermissionSet& permissions, AuthStatus authStatus, bool termsRequired);

}  // namespace corvel
