#pragma once
// Opening what a tapped push message points to: the data behind its route is refreshed first, then
// the route opens; a staff call opens the tables and an order message the order. The desktop build
// has no push back-end, so nothing calls this there; its notification taps open routes directly.

#include "app/services/notification_taps.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace corvel {

// The push service's routing helpers that opening a message relies on. A message's data has text
// keys and values ("type", "support_scope", "order_id", "ref_id", …).
struct PushRouting {
  // Refreshes the system notices for a "SYSTEM_NOTICE" message.
  std::function<void(const QMap<QString, QString>& data)> refreshNoticesOnSystemPush;
  // The route of a message type; none when the type has none.
  std::function<std::optional<QString>(const QString& type, const std::optional<QString>& supportScope)>
      routeForPushType;
  // The route with the workplace parameter that the message calls for, if any.
  std::function<QString(const QString& type, const QString& route, const QMap<QString, QString>& data)>
      withWorkplaceParam;
  std::function<bool(const QString& type)> isOrderPushType;
};

// Invalidates the provider of that name (a family: every member).
using InvalidateNamedProvider = std::function<void(const QString& providerName)>;

// Invalidates the providers behind a notification route, in their order; a route not in the
// table (such as "/inventory") invalidates nothing. Exact comparison.
void refreshForRoute(const QString& route, const InvalidateNamedProvider& invalidate);

// Opens what the message points to through the tap callbacks (each may be unset).
void openFromNotification(const QMap<QString, QString>& data, const PushRouting& routing, const NotificationTaps& taps,
                          const InvalidateNamedProvider& invalidate);

}  // namespace corvel
