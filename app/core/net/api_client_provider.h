#pragma once
// The app's one configured ApiClient, its one network manager, and the session it asks for tokens
// and flags. Core declares the session (AuthSession, authSessionProvider); the session room binds
// its implementation in its list of overrides (sessionOverrides), so that the two rooms never
// include each other.

#include "app/core/net/api_client.h"
#include "app/core/net/auth_session.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/required_provider.h"

#include <QNetworkAccessManager>
#include <memory>

namespace corvel {

// The one long-lived network manager of the app; every HTTP client shares it.
std::shared_ptr<QNetworkAccessManager> buildNetworkAccessManager(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<QNetworkAccessManager>> networkAccessManagerProvider;

// How ApiClient is configured: the API base URL set at start, the tunnel suffixes, the 10 s
// connect time-out and the IPv6 cache reset. Tests put their own in.
ApiClientSettings buildApiClientSettings(platform::Ref ref);
extern const platform::Provider<ApiClientSettings> apiClientSettingsProvider;

// The session that ApiClient's interceptors ask; the session room supplies it.
extern const platform::Provider<std::shared_ptr<AuthSession>> authSessionProvider;

// The one ApiClient of the app, never disposed; every repository reads it. Its completed writes
// mark their data groups in the one DataGroupRefresher.
std::shared_ptr<ApiClient> buildApiClient(platform::Ref ref);
extern const platform::Provider<std::shared_ptr<ApiClient>> apiClientProvider;

// Forgets which hosts answered over IPv6 (ipv6_preference.h), so that the next check tests IPv6
// again.
void clearIpv6Cache();

}  // namespace corvel
