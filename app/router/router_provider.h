#pragma once
// The app's one router: the route table, the first location, the redirect by session, and what
// makes the router ask the redirect again.

#include "platform/reactive/provider.h"
#include "platform/router/router.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace corvel {

inline constexpr char firstLocation[] = "/splash";

// The location the router starts on: "/splash", unless the platform announced a launch route other
// than "/" (an empty one counts as "/").
QString initialLocationFor(const std::optional<QString>& launchRoute);

// The route the platform announced at launch; the desktop announces none.
inline const platform::Provider<std::optional<QString>> launchRouteProvider{
    [](platform::Ref) { return std::optional<QString>(); }, {.name = QStringLiteral("launchRouteProvider")}};

// Tells the router to run its redirect again: once for each change of the auth status, the current
// staff, the permission set or the terms flag (never at subscription time). It lives as long as
// the router provider's build that made it.
class RouterRefreshNotifier final : public QObject {
  Q_OBJECT
 public:
  explicit RouterRefreshNotifier(platform::Ref ref, QObject* parent = nullptr);

 Q_SIGNALS:
  void changed();
};

// The route table in declaration order. Builders of pages that need the container (the login
// screen) use `container`, which must outlive the routes.
std::vector<platform::Route> appRoutes(platform::ProviderContainer& container);

// The redirect callback: redirectFor on the session as it stands in `container`.
std::optional<QString> appRedirect(platform::ProviderContainer& container, const platform::RouterState& target);

std::shared_ptr<platform::Router> buildAppRouter(platform::Ref ref);

// Created on first read (by the root view) and kept as long as the container. It only reads the
// session inside its redirect, so it is never rebuilt.
inline const platform::Provider<std::shared_ptr<platform::Router>> routerProvider{
    buildAppRouter, {.name = QStringLiteral("routerProvider")}};

}  // namespace corvel
