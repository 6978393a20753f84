#include "app/router/router_provider.h"

#include "app/auth/login/login_screen.h"
#include "app/auth/session_state.h"
#include "app/ui/splash/splash_screen.h"
#include "app/router/page_kinds.h"
#include "app/ui/placeholder_screen.h"
#include "app/router/redirect_for.h"
#include "app/shell/build_shell.h"
#include "app/ui/motion_duration.h"
#include "app/ui/open_external_link.h"
#include "platform/reactive/provider_container.h"

#include <QPointer>

namespace corvel {
namespace {

using platform::PageTransition;
using platform::Route;
using platform::RouterState;

Route route(QString path, PageTransition transition, platform::PageBuilder builder) {
  Route r;
  r.path = std::move(path);
  r.builder = std::move(builder);
  r.transition = std::move(transition);
  return r;
}

// A route whose screen takes nothing from the navigation.
template <typename Screen>
Route screenRoute(const char* path, PageTransition transition) {
  return route(QString::fromLatin1(path), std::move(transition),
               [](const RouterState&) -> QWidget* { return new Screen; });
}

template <typename Kind>
void notifyOnChange(platform::Ref& ref, const platform::ProviderOf<Kind>& provider,
                    QPointer<RouterRefreshNotifier> notifier) {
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
  const QPointer<RouterRefreshNotifier> self(this);
  notifyOnChange(ref, authStatusProvider, self);
  notifyOnChange(ref, currentStaffProvider, self);
  notifyOnChange(ref, permissionsProvider, self);
  notifyOnChange(ref, termsRequiredProvider, self);
}

std::vector<Route> appRoutes(platform::ProviderContainer& container) {
  platform::ProviderContainer* owner = &container;
  const LinkOpener linkOpener = [](const QString& url) { return openExternalLink(url); };

  std::vector<Route> routes;
  routes.push_back(screenRoute<SplashScreen>("/splash", splashPage()));
  routes.push_back(route(QStringLiteral("/login"), sharedAxisPage(),
                         [owner](const RouterState&) -> QWidget* { return new LoginScreen(*owner); }));
  routes.push_back(route(QStringLiteral("/register"), sharedAxisPage(),
                         [linkOpener](const RouterState&) -> QWidget* { return new RegisterScreen(linkOpener); }));
  routes.push_back(screenRoute<NoStoreScreen>("/no-store", fadeThroughPage()));
  routes.push_back(screenRoute<DeleteAccountScreen>("/me/account/identity-delete", zoomPage()));
  routes.push_back(screenRoute<SupportChatScreen>("/me/support", zoomPage()));
  routes.push_back(route(QStringLiteral("/consent"), fadeThroughPage(), [linkOpener](const RouterState&) -> QWidget* {
    return new TermsConsentScreen(linkOpener);
  }));

  Route me = screenRoute<ProfileMoreScreen>("/me", fadeThroughPage());
  me.routes = {
      screenRoute<DeletionRequestScreen>("account/delete", zoomPage()),
      screenRoute<MyProfileScreen>("profile", zoomPage()),
      screenRoute<MyWorkplacesScreen>("workplaces", zoomPage()),
      screenRoute<PayslipsScreen>("payslips", zoomPage()),
      screenRoute<MyShiftsScreen>("shifts", zoomPage()),
      screenRoute<AttendanceScreen>("attendance", zoomPage()),
      screenRoute<MyReviewsScreen>("reviews", zoomPage()),
      screenRoute<PerformanceScreen>("performance", zoomPage()),
      screenRoute<LeaveScreen>("leave", zoomPage()),
      screenRoute<TicketsScreen>("tickets", zoomPage()),
      screenRoute<DeliveriesScreen>("deliveries", zoomPage()),
      screenRoute<AssignedTasksScreen>("tasks", zoomPage()),
  };
  routes.push_back(platform::shellRoute(buildShell, {
                                                        screenRoute<HomeScreen>("/home", fadeThroughPage()),
                                                        screenRoute<OrderQueueScreen>("/orders", fadeThroughPage()),
                                                        screenRoute<OrderHistoryScreen>("/history", fadeThroughPage()),
                                                        screenRoute<TablesScreen>("/tables", fadeThroughPage()),
                                                        screenRoute<InventoryScreen>("/inventory", fadeThroughPage()),
                                                        screenRoute<KitchenScreen>("/kitchen", fadeThroughPage()),
                                                        screenRoute<DishFeedbackScreen>("/kitchen/feedback", zoomPage()),
                                                        screenRoute<MenuScreen>("/menu", fadeThroughPage()),
                                                        std::move(me),
                                                    }));

  routes.push_back(route(QStringLiteral("/orders/:orderId"), zoomPage(), [](const RouterState& state) -> QWidget* {
    return new OrderDetailScreen(state.pathParameter(QStringLiteral("orderId")));
  }));
  routes.push_back(route(QStringLiteral("/payments/collect/:orderId"), zoomPage(),
                         [](const RouterState& state) -> QWidget* {
                           return new CollectPaymentScreen(state.pathParameter(QStringLiteral("orderId")));
                         }));
  routes.push_back(route(QStringLiteral("/payments/:paymentId/confirm"), zoomPage(),
                         [](const RouterState& state) -> QWidget* {
                           return new PaymentConfirmScreen(state.pathParameter(QStringLiteral("paymentId")),
                                                           state.queryParameter(QStringLiteral("orderId"), QString()));
                         }));
  routes.push_back(route(QStringLiteral("/sessions/:sessionId/checkout"), zoomPage(),
                         [](const RouterState& state) -> QWidget* {
                           return new SessionCheckoutScreen(state.pathParameter(QStringLiteral("sessionId")));
                         }));
  routes.push_back(route(QStringLiteral("/sessions/:sessionId/order"), zoomPage(),
                         [](const RouterState& state) -> QWidget* {
                           const bool isText = state.extra.typeId() == QMetaType::QString;
                           return new TableOrderScreen(state.pathParameter(QStringLiteral("sessionId")),
                                                       isText ? state.extra.toString() : QString());
                         }));
  return routes;
}

std::optional<QString> appRedirect(platform::ProviderContainer& container, const RouterState& target) {
  const CurrentStaff current = container.read(currentStaffProvider);
  return redirectFor(current.hasStore(), current.signedIn(), target.path, container.read(permissionsProvider),
                     container.read(authStatusProvider), container.read(termsRequiredProvider));
}

std::shared_ptr<platform::Router> buildAppRouter(platform::Ref ref) {
  platform::ProviderContainer* container = &ref.container();
  platform::RouterConfig config;
  config.routes = appRoutes(*container);
  config.initialLocation = initialLocationFor(ref.read(launchRouteProvider));
  config.redirect = [container](const RouterState& target) { return appRedirect(*container, target); };
  config.redirectLimit = 5;
  auto router = std::make_shared<platform::Router>(std::move(config));
  router->setAnimationsEnabled(!systemReducedMotion());
  auto* refresh = new RouterRefreshNotifier(ref, router.get());
  router->setRefreshSource(refresh, &RouterRefreshNotifier::changed);
  return router;
}

}  // namespace corvel
