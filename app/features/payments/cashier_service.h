#pragma once
// The one way the shop records money: collect an order, confirm a payment, refund. It keeps no
// state and reads the repository at each call.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {

class CashierService {
 public:
  explicit CashierService(platform::Ref ref) : ref_(std::move(ref)) {}

  // Confirms the order's first PENDING payment of the method (upper-cased), fetched afresh, or a
  // new one of `amount` when there is none; the method word goes as the transaction id. A failure
  // ends it unchanged: a payment created but not confirmed stays PENDING and the next collection
  // confirms it instead of creating another (a reused payment keeps its own amount).
  [[nodiscard]] QCoro::Task<> collectOrder(QString orderId, qint64 amount, QString method = QStringLiteral("CASH"));
  [[nodiscard]] QCoro::Task<> confirmPayment(QString paymentId, QString transactionId);
  // True when the service had already recorded this refund (the same client request id).
  [[nodiscard]] QCoro::Task<bool> refund(QString paymentId, qint64 amount, QString reason, QString clientRequestId);
  // Settles and closes a table session on the service.
  [[nodiscard]] QCoro::Task<> checkoutSession(QString sessionId);

 private:
  platform::Ref ref_;
};

extern const platform::Provider<std::shared_ptr<CashierService>> cashierServiceProvider;

}  // namespace corvel
