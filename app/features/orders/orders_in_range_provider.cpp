/*
 * Loads the orders of one date range for the current staff's store, one family entry per key
 * string. The key is split into its two dates, which go to the repository together with the
 * store's id.
 */
#include "app/features/orders/orders_in_range_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/orders/orders_providers.h"
#include "app/features/orders/orders_repository.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<Order>> loadOrdersInRange(platform::Ref ref, QString key) {
  keepForSession(ref, ordersInRangeProvider(key));
  // Watched, so a change of staff runs the load again; the repository below is only read, so it
  // causes no rerun.
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!current.signedIn()) co_return QList<Order>{};
  // from is the text before the first bar, to the text up to a second one.
  const QStringList parts = key.split(QLatin1Char('|'));
  const QString from = parts.value(0);
  // value() gives an empty string past the end, so a key without a bar leaves this bound open.
  const QString to = parts.value(1);
  const std::shared_ptr<OrdersRepository> repository = ref.read(ordersRepositoryProvider);
  const std::optional<QString> storeId = storeIdOf(current);
  co_return co_await repository->fetchOrdersInRange(*storeId, from, to);
}

const platform::FutureProviderFamily<QList<Order>, QString> ordersInRangeProvider{
    loadOrdersInRange, {.name = QStringLiteral("ordersInRangeProvider"), .autoDispose = true}};

}  // namespace corvel
