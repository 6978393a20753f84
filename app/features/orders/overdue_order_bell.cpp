/*
 * Each timer tick reads the live orders, looks for one that has waited too long and rings through
 * the bell player unless the last ring is too recent.
 */
#include "app/features/orders/overdue_order_bell.h"

#include "app/features/orders/live_orders_provider.h"
#include "app/services/bell_player.h"
#include "platform/reactive/provider_container.h"

#include <algorithm>

namespace corvel {

OverdueOrderBell::OverdueOrderBell(platform::ProviderContainer& container, platform::Scheduler& scheduler,
                                   const platform::Clock& clock)
    : container_(container), scheduler_(scheduler), clock_(clock) {}

void OverdueOrderBell::start() {
  if (timer_.isActive()) return;
  timer_ = scheduler_.periodic(checkPeriod, [this] { check(); });
}

void OverdueOrderBell::check() {
  const platform::AsyncValue<OrderList> live = container_.read(liveOrdersProvider);
  // With no loaded value the empty list makes the test below false, so nothing rings.
  const OrderList orders = live.hasValue() ? live.value() : OrderList{};
  const QDateTime now = clock_.now();
  const qint64 overdueMs = std::chrono::milliseconds(overdueAfter).count();
  const bool anyOverdue = std::any_of(orders.begin(), orders.end(), [&](const Order& order) {
    // The limit is 60000 ms: an order aged 59999 ms does not count yet, one aged 60000 ms does.
    return order.isPending() && order.createdAt.isValid() && order.createdAt.msecsTo(now) >= overdueMs;
  });
  if (!anyOverdue) return;
  if (lastRing_ && lastRing_->msecsTo(now) < std::chrono::milliseconds(ringInterval).count()) return;
  // Set only when the bell rings, so quiet ticks do not push the next ring back.
  lastRing_ = now;
  container_.read(bellPlayerProvider)->ringBell(QString::fromUtf8(overdueOrderBellReason));
}

}  // namespace corvel
