#include "app/features/orders/live_orders_provider.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/features/orders/orders_repository.h"
#include "app/services/store_events.h"
#include "platform/async/guard.h"
#include "platform/async/spawn.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<QList<Order>> loadLiveOrders(platform::Ref ref) {
  const CurrentStaff current = ref.watch(currentStaffProvider);
  if (!ref.watch(currentStaffIdProvider)) co_return QList<Order>{};
  const std::optional<QString> storeId = storeIdOf(current);
  if (!storeId) co_return QList<Order>{};
  const std::shared_ptr<OrdersRepository> repository = ref.read(ordersRepositoryProvider);
  co_return co_await repository->fetchActiveOrders(*storeId);
}

QCoro::Task<QList<Order>> LiveOrdersNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, liveOrdersProvider);
  ref.listen(storeSocketStateProvider,
             [this](const std::optional<WsConnectionState>& previous, const WsConnectionState& next) {
               if (next == WsConnectionState::connected && previous != WsConnectionState::connected) {
                 platform::spawn(reloadLiveOrders(), QStringLiteral("[orders] "));
               }
             });
  co_return co_await load_(ref);
}

QCoro::Task<> LiveOrdersNotifier::reloadLiveOrders() {
  const auto self = platform::guardOf(this);
  const bool held = state().hasValue();
  if (!held) setState(platform::AsyncValue<QList<Order>>::loading());
  platform::AsyncValue<QList<Order>> result = platform::AsyncValue<QList<Order>>::loading();
  try {
    QList<Order> orders = co_await load_(ref());
    result = platform::AsyncValue<QList<Order>>::data(std::move(orders));
  } catch (...) {
    result = platform::AsyncValue<QList<Order>>::failure(std::current_exception());
  }
  if (!self) co_return;
  if (result.hasError() && held) co_return;
  setState(std::move(result));
}

const platform::AsyncNotifierProvider<LiveOrdersNotifier> liveOrdersProvider{
    {.name = QStringLiteral("liveOrdersProvider")}};

}  // namespace corvel
