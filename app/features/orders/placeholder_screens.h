#pragma once
// Stand-ins for the screens of orders and deliveries: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/features/orders/order_history_screen.h"
#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

CORVEL_PLACEHOLDER_SCREEN(OrderQueueScreen, "order-queue-screen", "Đơn", "Orders")
CORVEL_PLACEHOLDER_SCREEN(DeliveriesScreen, "deliveries-screen", "Giao hàng", "Deliveries")

class OrderDetailScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  explicit OrderDetailScreen(QString orderId, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("order-detail-screen"), {"Chi tiết đơn", "Order details"}, parent),
        orderId_(std::move(orderId)) {}
  const QString& orderId() const { return orderId_; }

 private:
  QString orderId_;
};

}  // namespace corvel
