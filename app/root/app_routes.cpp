/*
 * Builds the app's list of routes, in which a path is paired with a page transition and a builder
 * that makes the screen as a child of the given parent. A shared template covers screens that need
 * nothing more; other builders pass on a link opener or values from the navigation. The main rooms
 * go into one shell route, with the /me pages nested inside it, while sign-in, consent and the
 * order, payment and session pages are registered beside it and so open without that shell.
 */
#include "app/root/app_routes.h"

#include "app/auth/login/login_screen.h"
#include "app/auth/register_screen.h"
#include "app/features/account/delete_account_screen.h"
#include "app/features/account/deletion_request_screen.h"
#include "app/features/account/my_profile_screen.h"
#include "app/features/account/my_workplaces_screen.h"
#include "app/features/account/no_store_screen.h"
#include "app/features/account/profile_more_screen.h"
#include "app/features/account/terms_consent_screen.h"
#include "app/features/attendance/attendance_screen.h"
#include "app/features/attendance/placeholder_screens.h"
#include "app/features/deliveries/deliveries_screen.h"
#include "app/features/home/home_screen.h"
#include "app/features/inventory/inventory_screen.h"
#include "app/features/kitchen/kitchen_screen.h"
#include "app/features/kitchen/placeholder_screens.h"
#include "app/features/leave/leave_screen.h"
#include "app/features/leave/placeholder_screens.h"
#include "app/features/menu/menu_screen.h"
#include "app/features/orders/order_detail_screen.h"
#include "app/features/orders/order_queue_screen.h"
#include "app/features/orders/placeholder_screens.h"
#include "app/features/payments/collect_payment_screen.h"
#include "app/features/payments/payment_confirm_screen.h"
#include "app/features/payroll/payslips_screen.h"
#include "app/features/performance/my_reviews_screen.h"
#include "app/features/performance/performance_screen.h"
#include "app/features/requests/assigned_tasks_screen.h"
#include "app/features/requests/tickets_screen.h"
#include "app/features/shifts/my_shifts_screen.h"
#include "app/features/shifts/placeholder_screens.h"
#include "app/features/support/support_chat_screen.h"
#include "app/features/tables/placeholder_screens.h"
#include "app/features/tables/session_checkout_screen.h"
#include "app/features/tables/table_order_screen.h"
#include "app/features/tables/tables_screen.h"
#include "app/router/page_kinds.h"
#include "app/shell/build_shell.h"
#include "app/ui/open_external_link.h"
#include "app/ui/splash/splash_screen.h"

namespace corvel {
namespace {

using platform::PageTransition;
using platform::Route;
using platform::RouterState;

// The arguments are taken by value and moved in, so a caller that is done with them pays no copy;
// fields not set here, such as the child routes, keep their defaults.
Route route(QString path, PageTransition transition, platform::PageBuilder builder) {
  Route r;
  r.path = std::move(path);
  r.builder = std::move(builder);
  r.transition = std::move(transition);
  return r;
}

// A route whose screen takes nothing from the navigation but its parent.
template <typename Screen>
Route screenRoute(const char* path, PageTransition transition) {
  // The screen type is fixed by the template argument, so the builder captures nothing; Screen
  // needs a constructor that can take the parent alone. The path is read as Latin-1, which suits
  // the plain ASCII literals used below.
  return route(QString::fromLatin1(path), std::move(transition),
               [](const RouterState&, QWidget* parent) -> QWidget* { return new Screen(parent); });
}

}  // namespace

std::vector<Route> appRoutes() {
  // Captured by copy in the builders below: they run after this function has returned, when a
  // reference to this local would dangle.
  const LinkOpener linkOpener = [](const QString& url) { return openExternalLink(url); };

  std::vector<Route> routes;
  routes.push_back(screenRoute<SplashScreen>("/splash", splashPage()));
  routes.push_back(route(QStringLiteral("/login"), sharedAxisPage(),
                         [](const RouterState&, QWidget* parent) -> QWidget* { return new LoginScreen(parent); }));
  routes.push_back(route(QStringLiteral("/register"), sharedAxisPage(),
                         [linkOpener](const RouterState&, QWidget* parent) -> QWidget* {
                           return new RegisterScreen(linkOpener, parent);
                         }));
  routes.push_back(screenRoute<NoStoreScreen>("/no-store", fadeThroughPage()));
  // This path and /me/support begin with /me but are registered as full top-level paths, so these
  // two pages open outside the shell, unlike the children of /me below.
  routes.push_back(screenRoute<DeleteAccountScreen>("/me/account/identity-delete", zoomPage()));
  routes.push_back(screenRoute<SupportChatScreen>("/me/support", zoomPage()));
  routes.push_back(route(QStringLiteral("/consent"), fadeThroughPage(),
                         [linkOpener](const RouterState&, QWidget* parent) -> QWidget* {
                           return new TermsConsentScreen(linkOpener, parent);
                         }));

  Route me =
      route(QStringLiteral("/me"), fadeThroughPage(), [linkOpener](const RouterState&, QWidget* parent) -> QWidget* {
        return new ProfileMoreScreen(linkOpener, parent);
      });
  // Child paths have no leading slash and continue the parent's: "account/delete" under "/me"
  // answers to "/me/account/delete".
  me.routes = {
      screenRoute<DeletionRequestScreen>("account/delete", zoomPage()),
      route(QStringLiteral("profile"), zoomPage(),
            [linkOpener](const RouterState&, QWidget* parent) -> QWidget* {
              return new MyProfileScreen(linkOpener, parent);
            }),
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
  // The me route is moved from at the end of this list, so its children must be filled in by now
  // and it must not be used afterwards. /kitchen/feedback is a sibling of /kitchen with its full
  // path, not a child, and zooms in where the rooms around it fade through.
  routes.push_back(
      platform::shellRoute(buildShell, {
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

  // The list at /orders is inside the shell, this page outside it. For /orders/42 the builder
  // passes "42"; the name asked for must match the one after the colon in the path.
  routes.push_back(
      route(QStringLiteral("/orders/:orderId"), zoomPage(), [](const RouterState& state, QWidget* parent) -> QWidget* {
        return new OrderDetailScreen(state.pathParameter(QStringLiteral("orderId")), parent);
      }));
  // The fixed word stands in a different segment here than in the next route: /payments/collect/42
  // gives order "42", while /payments/7/confirm gives payment "7".
  routes.push_back(route(QStringLiteral("/payments/collect/:orderId"), zoomPage(),
                         [](const RouterState& state, QWidget* parent) -> QWidget* {
                           return new CollectPaymentScreen(state.pathParameter(QStringLiteral("orderId")), parent);
                         }));
  routes.push_back(route(QStringLiteral("/payments/:paymentId/confirm"), zoomPage(),
                         [](const RouterState& state, QWidget* parent) -> QWidget* {
                           // The order id comes from the query, not the path:
                           // /payments/7/confirm?orderId=42 gives payment "7" and order "42", and
                           // without the query part the order id is an empty string.
                           return new PaymentConfirmScreen(state.pathParameter(QStringLiteral("paymentId")),
                                                           state.queryParameter(QStringLiteral("orderId"), QString()),
                                                           parent);
                         }));
  routes.push_back(route(QStringLiteral("/sessions/:sessionId/checkout"), zoomPage(),
                         [](const RouterState& state, QWidget* parent) -> QWidget* {
                           return new SessionCheckoutScreen(state.pathParameter(QStringLiteral("sessionId")), parent);
                         }));
  routes.push_back(route(QStringLiteral("/sessions/:sessionId/order"), zoomPage(),
                         [](const RouterState& state, QWidget* parent) -> QWidget* {
                           // The extra value travels beside the path, so it may be absent or of
                           // another type. Testing for exactly QString matters because toString
                           // would also convert others: a number 5 would become "5", whereas here
                           // it gives an empty string.
                           const bool isText = state.extra.typeId() == QMetaType::QString;
                           return new TableOrderScreen(state.pathParameter(QStringLiteral("sessionId")),
                                                       isText ? state.extra.toString() : QString(), parent);
                         }));
  return routes;
}

}  // namespace corvel
