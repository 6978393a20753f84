/*
 * Builds the app's router and keeps its redirect in step with the session. The route table has to
 * be bound before routerProvider is first read, because buildAppRouter calls it once while
 * building. From then on a session change travels through RouterRefreshNotifier to the router,
 * which asks appRedirect again, and that reads the session afresh from the container.
 */
#include "app/router/router_provider.h"

#include "app/auth/session_state.h"
#include "app/router/redirect_for.h"
#include "app/ui/motion_duration.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>

namespace corvel {
namespace {

using platform::RouterState;

// Null until bindRouteTable runs. As a local static it is ready even for a bind made during
// another file's static initialisation.
RouteTable& boundRouteTable() {
  static RouteTable table = nullptr;
  return table;
}

template <typename Kind>
void notifyOnChange(platform::Ref& ref, const platform::ProviderOf<Kind>& provider,
                    QPointer<RouterRefreshNotifier> notifier) {
  // The old and new values are ignored, since the redirect reads the session itself. The QPointer
  // turns a change arriving after the notifier's death into a no-op.
  ref.listen(provider, [notifier](const auto&, const auto&) {
    if (notifier) Q_EMIT notifier->changed();
  });
}

}  // namespace

QString initialLocationFor(const std::optional<QString>& launchRoute) {
  if (!launchRoute) return QString::fromLatin1(firstLocation);
  const QString announced = launchRoute->isEmpty() ? QStringLiteral("/") : *launchRoute;
  return announced == QLatin1String("/") ? QString::fromLatin1(firstLocation) : announced;
}

RouterRefreshNotifier::RouterRefreshNotifier(platform::Ref ref, QObject* parent) : QObject(parent) {
  // These four are the same providers appRedirect reads. One that is read there but not listened
  // to here could change without the redirect being asked again.
  const QPointer<RouterRefreshNotifier> self(this);
  notifyOnChange(ref, authStatusProvider, self);
  notifyOnChange(ref, currentStaffProvider, self);
  notifyOnChange(ref, permissionsProvider, self);
  notifyOnChange(ref, termsRequiredProvider, self);
}

void bindRouteTable(RouteTable table) { boundRouteTable() = table; }

std::optional<QString> appRedirect(platform::ProviderContainer& container, const RouterState& target) {
  const CurrentStaff current = container.read(currentStaffProvider);
  return redirectFor(current.hasStore(), current.signedIn(), target.path, container.read(permissionsProvider),
                     container.read(authStatusProvider), container.read(termsRequiredProvider));
}

std::shared_ptr<platform::Router> buildAppRouter(platform::Ref ref) {
  // The redirect keeps this pointer for the router's whole life, so the container must outlive the
  // router.
  platform::ProviderContainer* container = &ref.container();
  platform::RouterConfig config;
  if (const RouteTable table = boundRouteTable()) config.routes = table();
  config.initialLocation = initialLocationFor(ref.read(launchRouteProvider));
  config.redirect = [container](const RouterState& target) { return appRedirect(*container, target); };
  config.redirectLimit = 5;
  config.startWithWidget = true;
  auto router = std::make_shared<platform::Router>(std::move(config));
  router->setAnimationsEnabled(!systemReducedMotion());
  // The router is the parent and deletes the notifier with itself.
  auto* refresh = new RouterRefreshNotifier(ref, router.get());
  router->setRefreshSource(refresh, &RouterRefreshNotifier::changed);
  return router;
}

const platform::Provider<std::optional<QString>> launchRouteProvider{
    [](platform::Ref) { return std::optional<QString>(); }, {.name = QStringLiteral("launchRouteProvider")}};

const platform::Provider<std::shared_ptr<platform::Router>> routerProvider{buildAppRouter,
                                                                           {.name = QStringLiteral("routerProvider")}};

}  // namespace corvel
