/*
 * Holds one server-side flag for the signed-in staff member's store and flips it on request.
 * Building watches the staff provider, so a change there reads the flag again, while the
 * repository is fetched without being watched. A toggle goes through the same repository and takes
 * the state from data through loading to the reply or the error.
 */
#include "app/shell/accepting_orders.h"

#include "app/auth/current_store.h"
#include "app/auth/session_state.h"
#include "app/core/session_scope/keep_for_session.h"
#include "app/shell/store_settings_repository.h"
#include "platform/async/guard.h"
#include "platform/reactive/provider_container.h"

namespace corvel {

QCoro::Task<std::optional<bool>> AcceptingOrdersNotifier::build() {
  const platform::Ref ref = this->ref();
  keepForSession(ref, acceptingOrdersProvider);
  const std::optional<QString> storeId = storeIdOf(ref.watch(currentStaffProvider));
  if (!storeId) co_return std::nullopt;
  const std::shared_ptr<StoreSettingsRepository> repository = ref.read(storeSettingsRepositoryProvider);
  co_return co_await repository->fetchAcceptingOrders(*storeId);
}

QCoro::Task<AcceptingOrdersNotifier::Outcome> AcceptingOrdersNotifier::toggleAcceptingOrders() {
  using Value = platform::AsyncValue<std::optional<bool>>;
  // Taken before the wait, since this notifier may be gone when the reply arrives.
  const auto self = platform::guardOf(this);
  const CurrentStaff current = ref().read(currentStaffProvider);
  if (!current.staff) co_return Outcome::unchanged;
  const Value held = state();
  // While a write runs the state is loading, not data, so a second call ends here and sends
  // nothing.
  if (!held.isData() || !held.value()) co_return Outcome::unchanged;
  const bool wanted = !*held.value();
  setState(Value::loading());
  Value result = Value::loading();
  try {
    // The lookup sits inside the try, so its throw ends as a failed outcome, just like a failed
    // write.
    const QString storeId = storeIdOf(current).value();  // throws NoStoreJoinedException without a store
    const std::shared_ptr<StoreSettingsRepository> repository = ref().read(storeSettingsRepositoryProvider);
    result = Value::data(co_await repository->setAcceptingOrders(storeId, wanted));
  } catch (...) {
    result = Value::failure(std::current_exception());
  }
  // A rebuild meanwhile (a reset, a refresh of the store's data) replaced this notifier: the new one
  // reads the flag itself, but the outcome is still this write's.
  const Outcome outcome = result.hasError() ? Outcome::failed : (*result.value() ? Outcome::opened : Outcome::closed);
  // Comes after the outcome is worked out, because it moves the result away.
  if (self) setState(std::move(result));
  co_return outcome;
}

const platform::AsyncNotifierProvider<AcceptingOrdersNotifier> acceptingOrdersProvider{
    {.name = QStringLiteral("acceptingOrdersProvider")}};

const platform::NotifierProvider<StoreClosedCountNotifier> storeClosedCountProvider{
    {.name = QStringLiteral("storeClosedCountProvider")}};

}  // namespace corvel
