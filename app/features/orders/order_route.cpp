/*
 * Turns an order id into a location and pushes it on the router found through the widget's
 * provider container.
 */
#include "app/features/orders/order_route.h"

#include "app/core/net/path_segment.h"
#include "app/router/router_provider.h"
#include "platform/async/spawn.h"
#include "platform/reactive/consumer.h"
#include "platform/router/router.h"

#include <QVariant>

namespace corvel {
namespace {

// Nobody needs what the detail page hands back.
QCoro::Task<> awaitOrderPage(QCoro::Task<QVariant> push) { (void)co_await push; }

}  // namespace

// The id "a/b" gives "/orders/a%2Fb", still two segments.
QString orderDetailLocation(const QString& orderId) { return QStringLiteral("/orders/") + pathSegment(orderId); }

void pushOrderDetail(const QWidget* view, const QString& orderId) {
  platform::ProviderContainer* container = platform::providerContainerOf(view);
  if (!container) return;
  const std::shared_ptr<platform::Router> router = container->read(routerProvider);
  if (!router) return;
  // The push is a task, and this function is no coroutine, so a spawned one awaits it and drops
  // its result.
  platform::spawn(awaitOrderPage(router->push(orderDetailLocation(orderId))), QStringLiteral("[orders] "));
}

}  // namespace corvel
