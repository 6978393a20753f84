#pragma once
// What the session is built on: the token store, the bare client of the token refresh, and the
// scheduler that its waits (the refresh retries, the restore limit) run on.

#include "app/auth/token_store.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/reactive/provider.h"
#include "platform/reactive/required_provider.h"

#include <QPointer>
#include <memory>

class QNetworkAccessManager;

namespace corvel {

// The token store of the session. The program and the tests supply it (sessionOverrides): it needs
// the platform's secure store and preferences.
inline const platform::Provider<std::shared_ptr<TokenStore>> tokenStoreProvider =
    platform::requiredProvider<std::shared_ptr<TokenStore>>(QStringLiteral("tokenStoreProvider"));

// How the token refresh reaches the service: the app's one network manager and the base options
// of ApiClient, without any of its interceptors (no logger sees the refresh token).
struct RefreshClientSetup {
  QPointer<QNetworkAccessManager> network;
  platform::http::BaseOptions options;
};

RefreshClientSetup buildRefreshClientSetup(platform::Ref ref);
inline const platform::Provider<RefreshClientSetup> refreshClientSetupProvider{
    buildRefreshClientSetup, {.name = QStringLiteral("refreshClientSetupProvider")}};

// Where the session's waits run: Qt's timers unless a test puts a virtual scheduler in.
inline const platform::Provider<platform::Scheduler*> sessionSchedulerProvider{
    [](platform::Ref) { return &platform::systemScheduler(); },
    {.name = QStringLiteral("sessionSchedulerProvider")}};

}  // namespace corvel
