#pragma once
// The data behind a notification route, refreshed before a tapped push message opens it
// (PushService::openFromNotification). The desktop build has no push back-end, so nothing calls
// this there; its notification taps open routes directly.

#include <QString>
#include <functional>

namespace corvel {

// Invalidates the provider of that name (a family: every member).
using InvalidateNamedProvider = std::function<void(const QString& providerName)>;

// Invalidates the providers behind a notification route, in their order; a route not in the
// table (such as "/inventory") invalidates nothing. Exact comparison.
void refreshForRoute(const QString& route, const InvalidateNamedProvider& invalidate);

}  // namespace corvel
