#pragma once
// The app's one configured ApiClient, its one network manager, and the session it asks for tokens
// and flags. Core declares the session (AuthSession); the session room puts its implementation in
// from its init function (setAuthSessionFactory), so that the two rooms never include each other.

#include "app/core/net/api_client.h"
#include "app/core/net/auth_session.h"
#include "platform/reactive/provider.h"

#include <QNetworkAccessManager>
#include <functional>
#include <memory>

namespace corvel {

// The one long-lived network manager of the app; every HTTP client shares it.
std::shared_ptr<QNetworkAccessManager> buildNetworkAccessManager(platform::Ref ref);
inline const platform::Provider<std::shared_ptr<QNetworkAccessManager>> networkAccessManagerProvider{
    buildNetworkAccessManager, {.name = QStringLiteral("networkAccessManagerProvider")}};

// How ApiClient is configured: the API base URL set at start, the tunnel suffixes, the 10 s
// connect time-out and the IPv6 cache reset. Tests put their own in.
ApiClientSettings buildApiClientSettings(platform::Ref ref);
inline const platform::Provider<ApiClientSettings> apiClientSettingsProvider{
    buildApiClientSettings, {.name = QStringLiteral("apiClientSettingsProvider")}};

using AuthSessionFactory = std::function<std::shared_ptr<AuthSession>(platform::Ref)>;
// Installs the maker of the session that ApiClient's interceptors use.
void setAuthSessionFactory(AuthSessionFactory factory);
std::shared_ptr<AuthSession> buildAuthSession(platform::Ref ref);
inline const platform::Provider<std::shared_ptr<AuthSession>> authSessionProvider{
    buildAuthSession, {.name = QStringLiteral("authSessionProvider")}};

// The one ApiClient of the app, never disposed; every repository reads it.
std::shared_ptr<ApiClient> buildApiClient(platform::Ref ref);
inline const platform::Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    buildApiClient, {.name = QStringLiteral("apiClientProvider")}};

// Forgets which hosts answered over IPv6, so that the next connection tests IPv6 again. Does
// nothing yet: the IPv6-first connection factory is not in place.
void clearIpv6Cache();

}  // namespace corvel
