/*
 * Routes two kinds of store event to notifications and ignores the rest. onStoreEvent() makes its
 * checks synchronously, then spawns a task that owns its data, so the caller's event may go as
 * soon as it returns. Failures of those tasks are logged under the notification tag.
 */
#include "app/services/store_event_notices.h"

#include "app/auth/session_state.h"
#include "app/core/l10n/app_localizations.h"
#include "app/services/bell_player.h"
#include "app/services/local_notification_service.h"
#include "app/services/notification_texts.h"
#include "app/services/push_service.h"
#include "app/services/staff_call_notice.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

// Discards the bool, which is false when the event had no call id, to give spawn() a task without
// a result.
QCoro::Task<> showStaffCall(const AppLocalizations* texts, std::shared_ptr<LocalNotificationService> notifications,
                            nlohmann::json data) {
  (void)co_await showStaffCallNotification(texts, std::move(notifications), std::move(data));
}

// All parameters are values, because the task outlives the call that spawned it and uses the
// service and the bell after suspending.
QCoro::Task<> notifyNewOrder(std::shared_ptr<LocalNotificationService> notifications, std::shared_ptr<BellPlayer> bell,
                             QString body, QString orderId, QString title) {
  co_await notifications->showOrderNotification(std::move(body), std::move(orderId), std::move(title));
  // Empty means the setting is unknown. It does not compare equal to false, so the bell stays
  // silent then, just as for true.
  const std::optional<bool> enabled = co_await notifications->notificationsEnabled();
  // Only where notifications are known to be off does the bell stand in for them.
  if (enabled == false) bell->ringBell(QString::fromUtf8(newOrderBellReason));
}

}  // namespace

void onStoreEvent(platform::ProviderContainer& container, const AppLocalizations* texts, const WsEvent& event) {
  switch (event.type) {
    case WsEventType::staffCall:
      // Permissions are read for each event, so a change applies from the next call on.
      if (!canSeeStaffCalls(container.read(permissionsProvider))) return;
      platform::spawn(showStaffCall(texts, container.read(localNotificationServiceProvider), event.data),
                      QStringLiteral("[notification] "));
      return;
    case WsEventType::newOrder: {
      // Orders fall back to English without a text object, unlike staff calls, which fall back to
      // Vietnamese.
      static const AppLocalizationsEn english;
      const AppLocalizations& l10n = texts ? *texts : english;
      // The push or desk message about the same order notifies instead.
      if (container.read(pushServiceProvider)->isPushChannelActive()) return;
      const std::optional<QString> orderId = event.text("order_id");
      // An empty id counts as missing: without an order to point to, nothing is shown and no bell
      // rings.
      if (!orderId || orderId->isEmpty()) return;
      // The texts are resolved to strings here, so the task keeps no reference to l10n.
      platform::spawn(notifyNewOrder(container.read(localNotificationServiceProvider),
                                     container.read(bellPlayerProvider), l10n.text(notification_texts::newOrderBody),
                                     *orderId, l10n.text(notification_texts::newOrderTitle)),
                      QStringLiteral("[notification] "));
      return;
    }
    default: return;
  }
}

}  // namespace corvel
