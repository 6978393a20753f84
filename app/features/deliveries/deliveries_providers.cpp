/*
 * Defines how the delivery lists and their repository are made. A list is loaded per view word:
 * the loader looks at the current staff member, then asks the repository for that person's store.
 */
#include "app/features/deliveries/deliveries_providers.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/net/api_client_provider.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/deliveries/deliveries_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {
namespace {

QCoro::Task<QList<Delivery>> loadDeliveries(platform::Ref ref, QString view) {
  // Done ahead of the early return, so the empty list of a signed-out session is kept as well.
  keepForSession(ref, deliveriesProvider(view));
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.signedIn()) co_return QList<Delivery>{};
  // This local shares ownership of the repository until the reply is in.
  const std::shared_ptr<DeliveriesRepository> repository = ref.read(deliveriesRepositoryProvider);
  const std::optional<QString> storeId = storeIdOf(current);
  co_return co_await repository->fetchDeliveries(*storeId, view);
}

// The repository stores its ApiClient by value, copied here from the watched one.
std::shared_ptr<DeliveriesRepository> buildDeliveriesRepository(platform::Ref ref) {
  return std::make_shared<DeliveriesRepository>(*ref.watch(apiClientProvider));
}

}  // namespace

const platform::Provider<std::shared_ptr<DeliveriesRepository>> deliveriesRepositoryProvider{
    buildDeliveriesRepository, {.name = QStringLiteral("deliveriesRepositoryProvider")}};

const platform::FutureProviderFamily<QList<Delivery>, QString> deliveriesProvider{
    loadDeliveries, {.name = QStringLiteral("deliveriesProvider")}};

}  // namespace corvel
