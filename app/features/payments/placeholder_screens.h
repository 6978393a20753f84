#pragma once
// Stand-ins for the screens of payments: the route table builds them before the real screens
// exist, under the final class names; the real screens replace them here.

#include "app/ui/placeholder_screen.h"

#include <QString>

namespace corvel {

class PaymentConfirmScreen final : public PlaceholderScreen {
  Q_OBJECT
 public:
  PaymentConfirmScreen(QString paymentId, QString orderId, QWidget* parent)
      : PlaceholderScreen(QStringLiteral("payment-confirm-screen"), {"Xác nhận thanh toán", "Confirm payment"}, parent),
        paymentId_(std::move(paymentId)),
        orderId_(std::move(orderId)) {}
  const QString& paymentId() const { return paymentId_; }
  const QString& orderId() const { return orderId_; }

 private:
  QString paymentId_;
  QString orderId_;
};

}  // namespace corvel
