#pragma once
// The one way the shop records money: collect an order, confirm a payment, refund, check a table
// session out. It keeps no state; it works on the repository and the session checkout it was
// built with.

#include "platform/reactive/provider.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace corvel {

class PaymentsRepository;
class SessionCheckout;

class CashierService {
 public:
  // Without a session checkout, checkoutSession fails with a StateError.
  CashierService(std::shared_ptr<PaymentsRepository> payments, std::shared_ptr<SessionCheckout> sessions);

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
  std::shared_ptr<PaymentsRepository> payments_;
  std::shared_ptr<SessionCheckout> sessions_;
};

extern const platform::Provider<std::shared_ptr<CashierService>> cashierServiceProvider;

}  // namespace corvel
