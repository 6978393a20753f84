/*
 * Carries out the cashier's money operations by handing them to the payments repository and the
 * session checkout. Collecting an order is the one operation with steps of its own: it looks for a
 * pending payment, creates one if there is none, and then confirms it. The provider at the end
 * builds the service from these two dependencies.
 */
#include "app/features/payments/cashier_service.h"

#include "app/core/config/state_error.h"
#include "app/features/payments/payments_providers.h"
#include "app/features/payments/payments_repository.h"
#include "app/features/payments/session_checkout.h"
#include "platform/reactive/provider_container.h"

#include <optional>

namespace corvel {
namespace {

// Takes the first match in the order the list came in. method must already be upper case, since
// only the payment's side is converted here; the status is compared exactly.
std::optional<QString> pendingPaymentOf(const QList<Payment>& payments, const QString& method) {
  for (const Payment& payment : payments) {
    if (payment.status == QLatin1String("PENDING") && payment.method.toUpper() == method) return payment.id;
  }
  return std::nullopt;
}

std::shared_ptr<CashierService> buildCashierService(platform::Ref ref) {
  // Both dependencies are watched, so a change in either leads to a new service, while running
  // requests finish with the objects they hold.
  return std::make_shared<CashierService>(ref.watch(paymentsRepositoryProvider), ref.watch(sessionCheckoutProvider));
}

}  // namespace

CashierService::CashierService(std::shared_ptr<PaymentsRepository> payments, std::shared_ptr<SessionCheckout> sessions)
    : payments_(std::move(payments)), sessions_(std::move(sessions)) {}

// Each works on copies of the members taken before its first wait: the service may be rebuilt
// while a request runs.
QCoro::Task<> CashierService::collectOrder(QString orderId, qint64 amount, QString method) {
  // Converted once, so the lookup, the new payment and the confirmation share one spelling: "cash"
  // becomes "CASH" in all three.
  const QString word = method.toUpper();
  const std::shared_ptr<PaymentsRepository> repository = payments_;
  const QList<Payment> payments = co_await repository->listOrderPayments(orderId);
  std::optional<QString> paymentId = pendingPaymentOf(payments, word);
  if (!paymentId) {
    const Payment created = co_await repository->createPayment(orderId, word, amount);
    paymentId = created.id;
  }
  co_await repository->confirmPayment(*paymentId, word);
}

QCoro::Task<> CashierService::confirmPayment(QString paymentId, QString transactionId) {
  const std::shared_ptr<PaymentsRepository> repository = payments_;
  co_await repository->confirmPayment(std::move(paymentId), std::move(transactionId));
}

QCoro::Task<bool> CashierService::refund(QString paymentId, qint64 amount, QString reason, QString clientRequestId) {
  const std::shared_ptr<PaymentsRepository> repository = payments_;
  co_return co_await repository->refundPayment(std::move(paymentId), amount, std::move(reason),
                                               std::move(clientRequestId));
}

QCoro::Task<> CashierService::checkoutSession(QString sessionId) {
  const std::shared_ptr<SessionCheckout> sessions = sessions_;
  // The constructor accepts a null checkout, so it is tested here. The throw happens inside the
  // coroutine, and the caller meets it when awaiting the task.
  if (!sessions) throw StateError(QStringLiteral("a table session was checked out before the tables were set up"));
  co_await sessions->checkoutSession(std::move(sessionId));
}

const platform::Provider<std::shared_ptr<CashierService>> cashierServiceProvider{
    buildCashierService, {.name = QStringLiteral("cashierServiceProvider")}};

}  // namespace corvel
