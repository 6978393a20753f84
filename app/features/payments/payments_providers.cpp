/*
 * Wires payments into the reactive container: the repository is built around the watched API
 * client, and the payments of an order are loaded through that repository, keyed by order id.
 */
#include "app/features/payments/payments_providers.h"

#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/payments/payments_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

QCoro::Task<QList<Payment>> loadOrderPayments(platform::Ref ref, QString orderId) {
  keepForSession(ref, orderPaymentsProvider(orderId));
  // The local shared_ptr keeps the repository alive while the request is pending, even if the
  // container lets go of its own.
  const std::shared_ptr<PaymentsRepository> repository = ref.read(paymentsRepositoryProvider);
  co_return co_await repository->listOrderPayments(orderId);
}

std::shared_ptr<PaymentsRepository> buildPaymentsRepository(platform::Ref ref) {
  return std::make_shared<PaymentsRepository>(*ref.watch(apiClientProvider));
}

}  // namespace

const platform::Provider<std::shared_ptr<PaymentsRepository>> paymentsRepositoryProvider{
    buildPaymentsRepository, {.name = QStringLiteral("paymentsRepositoryProvider")}};

const platform::FutureProviderFamily<QList<Payment>, QString> orderPaymentsProvider{
    loadOrderPayments, {.name = QStringLiteral("orderPaymentsProvider")}};

}  // namespace corvel
