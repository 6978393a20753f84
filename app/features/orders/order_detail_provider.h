#pragma once
// One order of the store, fetched by its id and kept current from the store events while it is
// held. The writes on that order go to the service and leave the held value alone: the caller (or
// the data group refresh after the write) reloads it.

#include "app/features/orders/cancel_order_choice.h"
#include "app/features/orders/order.h"
#include "app/services/store_events.h"
#include "platform/reactive/notifier.h"
#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace corvel {

// The status an order's lines take when the order takes `orderStatus`: PREPARING for PREPARING,
// READY for READY and COMPLETED, CANCELLED for CANCELLED, none for any other status.
std::optional<QString> itemStatusForOrderStatus(const QString& orderStatus);

class OrderDetailNotifier final : public platform::AsyncNotifier<Order> {
 public:
  explicit OrderDetailNotifier(QString orderId) : orderId_(std::move(orderId)) {}

  // Keeps the member for the session, applies every store event, then fetches the order.
  [[nodiscard]] QCoro::Task<Order> build() override;

  // POST "/orders/{id}/cancel" with the choice; a failure reaches the caller.
  [[nodiscard]] QCoro::Task<> cancel(CancelOrderChoice choice);
  // PATCH "/orders/{id}/status" with {"status": status}.
  [[nodiscard]] QCoro::Task<> setStatus(QString status);
  // PATCH "/order-items/{itemId}/status" with {"status": status}; the order id is not sent.
  [[nodiscard]] QCoro::Task<> setItemStatus(QString itemId, QString status);

  // Patches the held order with one store event about it. An event for another order, one that
  // arrives while no order is held, or one whose fields are not texts changes nothing.
  void applyOrderDetailEvent(const WsEvent& event);

  const QString& orderId() const { return orderId_; }

 private:
  QString orderId_;
};

extern const platform::AsyncNotifierProviderFamily<OrderDetailNotifier, QString> orderDetailProvider;

}  // namespace corvel
