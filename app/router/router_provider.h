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

// Builds the route table in declaration order.
using RouteTable = std::vector<platform::Route> (*)();
// The table the router is built on. The composition root binds it from its init function (the
// table constructs every page, so it stands above the rooms of the pages); unbound, the router
// has no routes and shows its error page.
void bindRouteTable(RouteTable table);

// The redirect callback: redirectFor on the session as it stands in `container`.
std::optional<QString> appRedirect(platform::ProviderContainer& container, const platform::RouterState& target);

std::shared_ptr<platform::Router> buildAppRouter(platform::Ref ref);

// Created on first read (by the root view) and kept as long as the container. It only reads the
// session inside its redirect, so it is never rebuilt. It goes to its first location when the root
// view places its widget (Router::widget(parent)), so the first page is born inside the window.
inline const platform::Provider<std::shared_ptr<platform::Router>> routerProvider{
    buildAppRouter, {.name = QStringLiteral("routerProvider")}};

}  // namespace corvel
