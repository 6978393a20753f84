#include "app/features/payments/cashier_service.h"

#include "app/features/payments/payments_providers.h"
#include "app/features/payments/payments_repository.h"
#include "app/features/tables/table_session_repository.h"
#include "app/features/tables/tables_providers.h"
#include "platform/reactive/provider_container.h"

#include <optional>

namespace corvel {
namespace {

std::optional<QString> pendingPaymentOf(const QList<Payment>& payments, const QString& method) {
  for (const Payment& payment : payments) {
    if (payment.status == QLatin1String("PENDING") && payment.method.toUpper() == method) return payment.id;
  }
  return std::nullopt;
}

std::shared_ptr<CashierService> buildCashierService(platform::Ref ref) { return std::make_shared<CashierService>(ref); }

}  // namespace

QCoro::Task<> CashierService::collectOrder(QString orderId, qint64 amount, QString method) {
  const QString word = method.toUpper();
  const std::shared_ptr<PaymentsRepository> repository = ref_.read(paymentsRepositoryProvider);
  const QList<Payment> payments = co_await repository->listOrderPayments(orderId);
  std::optional<QString> paymentId = pendingPaymentOf(payments, word);
  if (!paymentId) {
    const Payment created = co_await repository->createPayment(orderId, word, amount);
    paymentId = created.id;
  }
  co_await repository->confirmPayment(*paymentId, word);
}

QCoro::Task<> CashierService::confirmPayment(QString paymentId, QString transactionId) {
  const std::shared_ptr<PaymentsRepository> repository = ref_.read(paymentsRepositoryProvider);
  co_await repository->confirmPayment(std::move(paymentId), std::move(transactionId));
}

QCoro::Task<bool> CashierService::refund(QString paymentId, qint64 amount, QString reason, QString clientRequestId) {
  const std::shared_ptr<PaymentsRepository> repository = ref_.read(paymentsRepositoryProvider);
  co_return co_await repository->refundPayment(std::move(paymentId), amount, std::move(reason),
                                               std::move(clientRequestId));
}

QCoro::Task<> CashierService::checkoutSession(QString sessionId) {
  const std::shared_ptr<TableSessionRepository> repository = ref_.read(tableSessionRepositoryProvider);
  co_await repository->checkoutSession(std::move(sessionId));
}

const platform::Provider<std::shared_ptr<CashierService>> cashierServiceProvider{
    buildCashierService, {.name = QStringLiteral("cashierServiceProvider")}};

}  // namespace corvel
