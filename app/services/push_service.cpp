/*
 * Turns push messages, which are maps of strings, into notifications and navigation.
 * handlePushMessage deals with a message as it arrives and openFromNotification with one the user
 * tapped. Both refresh the system notices first and then sort the type in the same order: a type
 * with a route, a staff call, an order. For the remaining types the first shows a notification
 * without a route and the second opens nothing. Device registration is passed on to the desk
 * connection, and buildPushService ties the service to the provider container through callbacks.
 */
#include "app/services/push_service.h"

#include "app/auth/session_services.h"
#include "app/core/error_hooks/firebase_ready.h"
#include "app/services/bell_player.h"
#include "app/services/desk_connection.h"
#include "app/services/local_notification_service.h"
#include "app/services/system_status.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

namespace corvel {
namespace {

const QString pushNotificationTag = QStringLiteral("[notification] ");
const QString pushDefaultTitle = QStringLiteral("Corvel Staff");
const QString pushDefaultOrderBody = QStringLiteral("New order received");
const QString pushAttendanceRoute = QStringLiteral("/me/attendance");

struct PushTypeRoute {
  const char* type;
  const char* route;
};

// Searched from the top by exact type. SUPPORT_REPLY is absent because its route also depends on
// the scope; routeForPushType handles it. A new route here also needs an entry in routeProviders
// if its data should be refreshed on a tap.
constexpr auto pushTypeRoutes = std::to_array<PushTypeRoute>({
    {"LEAVE_DECISION", "/me/leave"},
    {"ATTENDANCE_DECISION", "/me/attendance"},
    {"ATTENDANCE_SHIFT_END_REMINDER", "/me/attendance"},
    {"ATTENDANCE_AUTO_CLOSED", "/me/attendance"},
    {"PAYSLIP_READY", "/me/payslips"},
    {"REVIEW_PUBLISHED", "/me/reviews"},
    {"TICKET_DECISION", "/me/tickets"},
    {"DELIVERY_READY", "/me/deliveries"},
    {"DELIVERY_ASSIGNED", "/me/deliveries"},
    {"TASK_ASSIGNED", "/me/tasks"},
    {"INVENTORY_LOW", "/inventory"},
    {"SHIFT_START_REMINDER", "/home"},
});

// Keeps a missing key apart from an empty value, which pushText does not. The support scope and
// the order id depend on that difference.
std::optional<QString> pushValue(const PushData& data, const QString& key) {
  const auto it = data.constFind(key);
  if (it == data.constEnd()) return std::nullopt;
  return *it;
}

QString pushText(const PushData& data, const char* key) { return data.value(QString::fromLatin1(key)); }

// Starts the notification without waiting for it, so callers carry on before it is shown. Without
// a notification service it does nothing.
void showPushNotification(const std::shared_ptr<LocalNotificationService>& notifications, QString body, QString route,
                          QString title, std::optional<QString> tag) {
  if (!notifications) return;
  platform::spawn(notifications->showNotification(std::move(body), std::move(route), std::move(title), std::move(tag)),
                  pushNotificationTag);
}

}  // namespace

const platform::Provider<std::shared_ptr<MessagingClient>> messagingClientProvider{
    [](platform::Ref) { return std::shared_ptr<MessagingClient>(); },
    {.name = QStringLiteral("messagingClientProvider")}};

std::chrono::milliseconds pushBackoff(int n) {
  // The clamp keeps the shift within 0 to 6, so a negative n counts as 0 and a large one cannot
  // overflow. For n = 5 the delay is 5 × 32 = 160 seconds; for n = 6 it is 5 × 64 = 320, which the
  // next line cuts to 300.
  const std::chrono::seconds delay{5 * (qint64(1) << std::clamp(n, 0, 6))};
  // The explicit type converts both durations to milliseconds, as std::min needs two arguments of
  // one type.
  return std::min<std::chrono::milliseconds>(delay, std::chrono::seconds(300));
}

std::optional<QString> routeForPushType(const QString& type, const std::optional<QString>& supportScope) {
  for (const PushTypeRoute& entry : pushTypeRoutes) {
    if (type == QLatin1String(entry.type)) return QString::fromLatin1(entry.route);
  }
  // A missing scope counts as the worker's, but a scope that is present and empty does not.
  if (type == QLatin1String("SUPPORT_REPLY") && (!supportScope || *supportScope == QLatin1String("worker"))) {
    return QStringLiteral("/me/support");
  }
  return std::nullopt;
}

QString withWorkplaceParam(const QString& type, const QString& route, const PushData& data) {
  const QString storeId = pushText(data, "store_id");
  if (type != QLatin1String("SHIFT_START_REMINDER") || storeId.isEmpty()) return route;
  const QChar separator = route.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  // Encoding keeps a character such as "&" in the id from splitting the query: "/home" with the id
  // "a&b" becomes "/home?cho_lam=a%26b".
  return route + separator + QStringLiteral("cho_lam=") + QString::fromLatin1(QUrl::toPercentEncoding(storeId));
}

bool isOrderPushType(const QString& type) {
  // A message without a "type" key reads as the empty type and so counts as an order.
  return type.isEmpty() || type == QLatin1String("NEW_ORDER") || type == QLatin1String("OVERDUE_ORDER");
}

QCoro::Task<> PushService::init() {
  if (started_) co_return;
  // Set before the wait below, so a second call made while the first is suspended returns at once.
  started_ = true;
  if (!parts_.backendAvailable) co_return;
  const bool available = co_await parts_.backendAvailable();
  // Without a back-end (always on the desktop): no client, no listeners, no registration.
  if (!available) co_return;
}

QCoro::Task<> PushService::registerDevice() {
  if (!parts_.deskConnection) co_return;
  // The local pointer keeps the desk connection alive while this coroutine is suspended.
  const std::shared_ptr<DeskConnection> desk = parts_.deskConnection();
  co_await desk->registerDesk();
}

QCoro::Task<> PushService::unregisterDevice() {
  if (!parts_.deskConnection) co_return;
  const std::shared_ptr<DeskConnection> desk = parts_.deskConnection();
  co_await desk->unregisterDesk();
}

bool PushService::isPushChannelActive() const {
  if (ready_ && permitted_ && currentToken_ && currentToken_ == registeredToken_) return true;
  // Asked anew on each call, so the answer follows the desk socket as it connects and drops.
  return parts_.deskConnection && parts_.deskConnection()->isConnected();
}

void PushService::refreshNoticesOnSystemPush(const PushData& data) {
  // The message is not used up here: handlePushMessage still goes on to show a SYSTEM_NOTICE as a
  // notification without a route.
  if (pushText(data, "type") == QLatin1String("SYSTEM_NOTICE") && parts_.refreshSystemStatus) {
    parts_.refreshSystemStatus();
  }
}

void PushService::openFromNotification(const PushData& data, const InvalidateNamedProvider& invalidate) {
  refreshNoticesOnSystemPush(data);
  const QString type = pushText(data, "type");
  if (const std::optional<QString> route = routeForPushType(type, pushValue(data, QStringLiteral("support_scope")))) {
    // Refreshes with the bare route, since the lookup is exact and would miss one with the
    // workplace query added. It runs before the callback so that the opened screen does not start
    // from old data.
    refreshForRoute(*route, invalidate);
    if (openRouteCallback()) openRouteCallback()(withWorkplaceParam(type, *route, data));
    return;
  }
  if (type == QLatin1String("STAFF_CALL")) {
    if (openRouteCallback()) openRouteCallback()(QStringLiteral("/tables"));
    return;
  }
  if (isOrderPushType(type)) {
    // The order id, or the reference id only when the message has no order id at all.
    const QString id = pushValue(data, QStringLiteral("order_id")).value_or(pushText(data, "ref_id"));
    // An order_id that is present but empty is not replaced by ref_id, so such a message opens
    // nothing.
    if (!id.isEmpty() && openOrderCallback()) openOrderCallback()(id);
  }
}

// The parameters are taken by value because a coroutine keeps its own copies in its frame;
// references could dangle after the first suspension.
QCoro::Task<> PushService::handlePushMessage(PushData data, std::optional<QString> body, std::optional<QString> title) {
  refreshNoticesOnSystemPush(data);
  const QString type = pushText(data, "type");
  const std::shared_ptr<LocalNotificationService> notifications =
      parts_.notifications ? parts_.notifications() : nullptr;
  const QString shownTitle = title.value_or(pushDefaultTitle);
  const QString refId = pushText(data, "ref_id");

  if (const std::optional<QString> route = routeForPushType(type, pushValue(data, QStringLiteral("support_scope")))) {
    // Attendance messages make the cached status stale as soon as they arrive, so it is
    // invalidated here without waiting for a tap.
    if (*route == pushAttendanceRoute && parts_.invalidateAttendanceStatus) parts_.invalidateAttendanceStatus();
    showPushNotification(notifications, body.value_or(QString()), withWorkplaceParam(type, *route, data), shownTitle,
                         std::nullopt);
    co_return;
  }
  // The tag joins the type and the reference id, so a repeated call with the ref_id "7" carries
  // the same tag, "STAFF_CALL:7".
  if (type == QLatin1String("STAFF_CALL")) {
    showPushNotification(notifications, body.value_or(QString()), QStringLiteral("/tables"), shownTitle,
                         QStringLiteral("STAFF_CALL:") + refId);
    co_return;
  }
  if (isOrderPushType(type)) {
    // While no push or desk channel is active the store socket's event notifies instead.
    if (!isPushChannelActive() || !notifications) co_return;
    const QString orderId = pushValue(data, QStringLiteral("order_id")).value_or(refId);
    // Fetched before the wait, so that afterwards only locals are used and the bell stays alive
    // through the suspension.
    const std::shared_ptr<BellPlayer> bell = parts_.bell ? parts_.bell() : nullptr;
    platform::spawn(notifications->showOrderNotification(body.value_or(pushDefaultOrderBody), orderId, shownTitle),
                    pushNotificationTag);
    const std::optional<bool> enabled = co_await notifications->notificationsEnabled();
    // Only where notifications are known to be off does the bell stand in for them.
    if (enabled == false && bell) bell->ringBell(QString::fromUtf8(newOrderBellReason));
    co_return;
  }
  // A tap on it only brings the window to the front.
  showPushNotification(notifications, body.value_or(QString()), QString(), shownTitle, type + QLatin1Char(':') + refId);
}

// ---- the provider ----------------------------------------------------------------------------

namespace {

void refreshSystemStatusOf(platform::ProviderContainer& container) {
  platform::spawn(container.notifier(systemStatusProvider).refreshSystemStatus(),
                  QStringLiteral("[thong-bao-he-thong] "));
}

std::shared_ptr<PushService> buildPushService(platform::Ref ref) {
  // Everything is read when it is used: the desk connection reaches the session, which reaches
  // these services.
  platform::ProviderContainer& container = ref.container();
  // The callbacks hold the container by reference and must not run after it is gone. The
  // designated initializers have to follow the order of the fields in PushServiceParts.
  auto service = std::make_shared<PushService>(PushServiceParts{
      .backendAvailable = [] { return firebaseReady(); },
      .deskConnection = [&container] { return container.read(deskConnectionProvider); },
      .notifications = [&container] { return container.read(localNotificationServiceProvider); },
      .bell = [&container] { return container.read(bellPlayerProvider); },
      .refreshSystemStatus = [&container] { refreshSystemStatusOf(container); },
      .invalidateAttendanceStatus =
          [&container] { container.read(sessionServicesProvider)->invalidateAttendanceStatus(); },
  });
  // The dispose hook holds only a weak pointer, so it does not prolong the service's life and does
  // nothing if the service has already gone.
  const std::weak_ptr<PushService> weak = service;
  ref.onDispose([weak] {
    if (const auto alive = weak.lock()) alive->dispose();
  });
  return service;
}

}  // namespace

const platform::Provider<std::shared_ptr<PushService>> pushServiceProvider{
    buildPushService, {.name = QStringLiteral("pushServiceProvider")}};

}  // namespace corvel
